// The replies and notifications a standalone audio controller receives, on a
// built box: the first byte chooses the 128R box (bit 0), the standby member
// (bit 1) and the scan (bit 2); then messages follow as {type u16, payload
// length u16, payload}, delivered as the protocol would.
// Reaches: CVkOrvikZarnBase::HandleRecvMsg CVkOrvikSAZarn::DispatchReply CVkOrvikSAZarn::HandleNak
// Reaches: CVkOrvikSAZarn::ScanNetParams CVkOrvikSAZarn::ScanSubInfo CVkOrvikSAZarn::ScanSubentityStatus
// Reaches: CVkOrvikSAZarn::ScanBoardData CVkOrvikSAZarn::ScanBoardParams CVkOrvikSAZarn::ScanCrosspoints
// Reaches: CVkOrvikSAZarn::ScanSfpStatus CVkOrvikSAZarn::HandlePresentAlias CVkOrvikSAZarn::StoreBoardData
// Reaches: CVkOrvikSAZarn::StoreBoardParams CVkOrvikSAZarn::HandleBoardDataSingle CVkOrvikZarnBase::HandleStatChange
// Reaches: CVkOrvikZarnBase::HandleCardChange
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzP2Protocol.h"
#include "FuzzSupport.h"
#include "platform/ByteOrder.h"
#include "platform/Messages.h"
#include "vkshared/P2Records.h"
#include "vorlign/devices/VkOrvikSAHAZarn.h"
#include "vorlign/devices/VkOrvikSAMatrix.h"
#include "vorlign/devices/VkOrvikSASubBoard.h"
#include "vorlign/devices/VkOrvikSAZarn.h"

namespace {

p2_announce_data Record(uint32_t status, uint16_t size) {
  p2_announce_data r{};
  platform::PutBE32(r.bytes + 0, 2);
  platform::PutBE32(r.bytes + 4, 7);
  platform::PutBE32(r.bytes + 46, status);
  platform::PutBE16(r.bytes + 66, size);
  platform::PutBE16(r.bytes + 68, size);
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  platform::QueueTarget& mainFrame = vkfuzz::DroppingMainFrame();
  vkfuzz::Input in(data, size);
  const uint8_t head = in.Byte();
  const bool large = head & 1;

  auto matrix = std::make_shared<CVkOrvikSAMatrix>();
  matrix->SetMatrixType(large ? 1 : 0);
  auto pair = std::make_shared<CVkOrvikSAHAZarn>();
  matrix->AddChildDevice(pair);
  std::shared_ptr<CVkOrvikSAZarn> members[2];
  std::shared_ptr<vkfuzz::SilentProtocol> protocols[2];
  const uint32_t status[2] = {0x8000 | 0x1000 | 0x0100, 0x4000 | 0x2000 | 0x0100};
  for (int i = 0; i < 2; ++i) {
    members[i] = std::make_shared<CVkOrvikSAZarn>();
    members[i]->SetEntityRecord(Record(status[i], large ? 128 : 64));
    members[i]->SetIPAddress(i == 0 ? "10.2.1.20" : "10.2.1.21");
    members[i]->SetDelayRunner([](std::chrono::milliseconds, std::function<void()> work) { work(); });
    protocols[i] = std::make_shared<vkfuzz::SilentProtocol>();
    members[i]->WireProtocol(*protocols[i]);
    members[i]->SetProtocol(protocols[i]);
    pair->AddChildDevice(members[i]);
    members[i]->SetActive(true);
    members[i]->SetFetchMode(head & 4 ? 2 : 1);
  }
  matrix->InitSubBoards();
  for (CVkDevicePtr d : {CVkDevicePtr(matrix), CVkDevicePtr(pair)}) d->SetActive(true);
  auto& protocol = protocols[(head >> 1) & 1];

  vkfuzz::DeliverMessages(in, *protocol);
  // The boards' texts read what the records left.
  for (uint16_t n = 2; n <= 3; ++n)
    if (auto board = matrix->FindSubBoard(n)) {
      board->GetPortNamesText();
      board->GetSerialNumber();
      board->GetAlteraVersionString();
    }
  matrix->Disconnect();
  mainFrame.PumpAll();
  return 0;
}
