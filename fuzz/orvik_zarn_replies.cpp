// The replies and notifications a Zarn controller receives, on a built frame
// of the audio system: the first byte chooses a Zarn or a Saltor1500 (bit 0),
// the standby member (bit 1) and the scan (bit 2); then messages follow as
// {type u16, payload length u16, payload}, delivered as the protocol would.
// Reaches: CVkOrvikZarnBase::HandleRecvMsg CVkOrvikZarn::DispatchReply CVkOrvikZarn::HandleNak
// Reaches: CVkOrvikZarn::HandlePresentNetParams CVkOrvikZarn::HandlePresentSubInfo CVkOrvikZarn::HandlePresentAlias
// Reaches: CVkOrvikZarn::HandleScanRouterStatus CVkOrvikZarn::StoreSubentityStatus CVkOrvikZarn::StoreSfpStatus
// Reaches: CVkOrvikZarn::StoreBoardParams CVkOrvikZarn::HandleBoardDataSingle CVkOrvikZarn::HandleBoardDataScan
// Reaches: CVkOrvikZarn::HandleMatrixConfiguration CVkOrvikZarnBase::StoreCrosspoints
// Reaches: CVkOrvikZarnBase::HandleStatChange CVkOrvikZarnBase::HandleRedundancyChange
// Reaches: CVkOrvikZarn::HandlePhysicalSwitch CVkOrvikZarnBase::HandleCardChange
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzP2Protocol.h"
#include "FuzzSupport.h"
#include "platform/ByteOrder.h"
#include "platform/Messages.h"
#include "vkshared/P2Records.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/communication/VkProtocolP2.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkOrvikHAPelto.h"
#include "vorlign/devices/VkOrvikHAZarn.h"
#include "vorlign/devices/VkOrvikMatrix.h"
#include "vorlign/devices/VkOrvikPelto.h"
#include "vorlign/devices/VkOrvikSaltor1500.h"
#include "vorlign/devices/VkOrvikZarn.h"

namespace {

p2_announce_data Record(uint32_t subtype, uint32_t status) {
  p2_announce_data r{};
  platform::PutBE32(r.bytes + 0, 2);
  platform::PutBE32(r.bytes + 4, subtype);
  platform::PutBE32(r.bytes + 46, status);
  platform::PutBE16(r.bytes + 68, 512);
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  platform::QueueTarget& mainFrame = vkfuzz::DroppingMainFrame();
  vkfuzz::Input in(data, size);
  const uint8_t head = in.Byte();
  const bool saltor = head & 1;

  auto matrix = std::make_shared<CVkOrvikMatrix>();
  matrix->SetIPAddress("10.1.1.10");
  matrix->SetEnhanced(saltor);
  auto peltoPair = std::make_shared<CVkOrvikHAPelto>();
  peltoPair->SetIPAddress("10.1.1.10");
  peltoPair->SetBoardCount(saltor ? 24 : 8);
  matrix->AddChildDevice(peltoPair);
  std::shared_ptr<CVkOrvikPelto> pelto =
      saltor ? std::make_shared<CVkOrvikEPelto>() : std::make_shared<CVkOrvikPelto>();
  pelto->SetPositionBits(0x8000);
  peltoPair->AddChildDevice(pelto);
  auto zarnPair = std::make_shared<CVkOrvikHAZarn>();
  pelto->AddChildDevice(zarnPair);
  peltoPair->InitSubBoards();
  std::shared_ptr<CVkOrvikZarn> members[2];
  std::shared_ptr<vkfuzz::SilentProtocol> protocols[2];
  const uint32_t status[2] = {0x8000 | 0x1000 | 0x0100, 0x4000 | 0x2000 | 0x0100};
  for (int i = 0; i < 2; ++i) {
    members[i] = saltor ? std::make_shared<CVkOrvikSaltor1500>() : std::make_shared<CVkOrvikZarn>();
    members[i]->SetEntityRecord(Record(saltor ? 9 : 7, status[i]));
    members[i]->SetIPAddress(i == 0 ? "10.1.1.10" : "10.1.1.11");
    members[i]->SetDelayRunner([](std::chrono::milliseconds, std::function<void()> work) { work(); });
    protocols[i] = std::make_shared<vkfuzz::SilentProtocol>();
    members[i]->WireProtocol(*protocols[i]);
    members[i]->SetProtocol(protocols[i]);
    zarnPair->AddChildDevice(members[i]);
    members[i]->SetActive(true);
    members[i]->SetFetchMode(head & 4 ? 2 : 1);
  }
  for (CVkDevicePtr d : {CVkDevicePtr(matrix), CVkDevicePtr(peltoPair), CVkDevicePtr(pelto), CVkDevicePtr(zarnPair)})
    d->SetActive(true);
  auto& protocol = protocols[(head >> 1) & 1];

  vkfuzz::DeliverMessages(in, *protocol);
  matrix->Disconnect();
  mainFrame.PumpAll();
  return 0;
}
