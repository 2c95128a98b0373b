#pragma once
// Helpers of the standalone audio router tests: the controllers' entity
// records written byte by byte, and a built box (matrix, pair, two
// controllers on recording protocols).
#include <memory>
#include <string>

#include "OrvikTestSupport.h"
#include "vorlign/devices/VkOrvikSAHAZarn.h"
#include "vorlign/devices/VkOrvikSAMatrix.h"
#include "vorlign/devices/VkOrvikSASubBoard.h"
#include "vorlign/devices/VkOrvikSAZarn.h"

namespace vktest {

// Entity record of a standalone controller: class 2, subtype 7, inputs (66)
// and outputs (68) both the box's size, strobe 0x0103 (70).
inline p2_announce_data SARecord(uint32_t status, uint16_t size, const std::string& serial = "SAZARN") {
  p2_announce_data r = AnnounceRecord(2, 7, serial, status, size, size);
  r.bytes[70] = 0x01;
  r.bytes[71] = 0x03;
  return r;
}

// A box as discovery and its UI object build it, members on recording protocols.
struct SABox {
  std::shared_ptr<CVkOrvikSAMatrix> matrix = std::make_shared<CVkOrvikSAMatrix>();
  std::shared_ptr<CVkOrvikSAHAZarn> pair = std::make_shared<CVkOrvikSAHAZarn>();
  std::shared_ptr<CVkOrvikSAZarn> active, standby;
  std::shared_ptr<RecordingP2Protocol> activeProtocol, standbyProtocol;

  explicit SABox(bool large = false, const std::string& baseIp = "10.2.1.20") {
    matrix->SetMatrixType(large ? 1 : 0);
    matrix->AddChildDevice(pair);
    const uint16_t size = large ? 128 : 64;
    auto member = [&](uint32_t status, const std::string& ip, std::shared_ptr<RecordingP2Protocol>& protocol) {
      auto z = std::make_shared<CVkOrvikSAZarn>();
      z->SetEntityRecord(SARecord(status, size));
      z->SetIPAddress(ip);
      z->SetDiscovered(true);
      protocol = std::make_shared<RecordingP2Protocol>();
      protocol->connected = true;
      z->WireProtocol(*protocol);
      z->SetProtocol(protocol);
      pair->AddChildDevice(z);
      return z;
    };
    active = member(kZarnPrimaryActive, baseIp, activeProtocol);
    standby = member(kZarnRedundantStandby, OrvikBranch::orvikShift(baseIp, 1), standbyProtocol);
  }

  void AllOnline() {
    for (CVkDevicePtr d : {CVkDevicePtr(matrix), CVkDevicePtr(pair), CVkDevicePtr(active), CVkDevicePtr(standby)})
      d->SetActive(true);
  }
};

}  // namespace vktest
