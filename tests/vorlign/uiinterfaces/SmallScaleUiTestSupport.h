#pragma once
// Small-scale chassis under their UI objects: a chassis around a controller
// pair of entity class 9 or 13 whose members sit on recording protocols.
#include <string>

#include "SysCtrlUiTestSupport.h"
#include "vorlign/devices/VkSSSC.h"
#include "vorlign/devices/VkSSSCSubBoard.h"
#include "vorlign/uiinterfaces/VkSSSCSubBoardUIInterface.h"
#include "vorlign/uiinterfaces/VkSSSCUIInterface.h"

namespace sssctest {

using sctest::kActive;
using sctest::kPrimary;
using sctest::kRedundant;
using sctest::kStandby;

// The next address of a dotted one.
inline std::string NextAddress(const std::string& ip) {
  const size_t dot = ip.rfind('.') + 1;
  return ip.substr(0, dot) + std::to_string(std::stoi(ip.substr(dot)) + 1);
}

// An announce record of a small-scale controller: sub type 2 ("Tarvo 3"
// for class 9), the MAC's last byte and the chassis's input and output counts.
inline p2_announce_data Record(uint32_t entityClass, const std::string& serial, uint32_t status, uint8_t mac,
                               uint16_t inputs = 32, uint16_t outputs = 16) {
  p2_announce_data r = vktest::AnnounceRecord(entityClass, 2, serial, status);
  r.bytes[45] = mac;
  platform::PutBE16(r.bytes + 78, inputs);
  platform::PutBE16(r.bytes + 80, outputs);
  return r;
}

struct Chassis {
  std::shared_ptr<CVkSSSC> chassis = std::make_shared<CVkSSSC>();
  std::shared_ptr<CVkHASystemcontroller> pair = std::make_shared<CVkHASystemcontroller>();
  sctest::RecordedMember primary, redundant;
  // A primary member (active) at ip and, when asked, a redundant one
  // (standby) at the next address.
  Chassis(uint32_t entityClass, const std::string& ip, bool withRedundant = true, const std::string& serial = "SS-P",
          uint8_t mac = 0x10) {
    pair->SetEntityClass(static_cast<int32_t>(entityClass));
    chassis->AddChildDevice(pair);
    primary = sctest::AddMember(pair, Record(entityClass, serial, kPrimary | kActive, mac), ip);
    primary.controller->SetResponseTimeout(std::chrono::milliseconds(50));
    if (withRedundant) {
      redundant =
          sctest::AddMember(pair, Record(entityClass, serial + "-R", kRedundant | kStandby, mac + 1), NextAddress(ip));
      redundant.controller->SetResponseTimeout(std::chrono::milliseconds(50));
    }
    pair->SetActive(true);
  }
  ~Chassis() { pair->StopPairWorker(); }
};

}  // namespace sssctest
