// The frame controller's replies: a frame with its pair and an active
// member whose card tree is built receives the input's messages as its
// protocol would deliver them, in the start-up fetch or, by the first
// byte, in a single fetch of its own record or of a card. Status
// notifications run their handlers (a card change without its wait) and
// the start-up check of syncs and fans can follow.
// Reaches: CVkFrameController::HandleRecvMsg CVkFrameController::HandleStartUpMessage
// Reaches: CVkFrameController::StoreOwnRecord CVkFrameController::StoreCardRecord
// Reaches: CVkFrameController::StoreCrosspoints CVkFrameController::StoreConfidence
// Reaches: CVkFrameController::HandleSingleFetchMessage CVkFrameController::HandlePresentFetchOtherBoardData
// Reaches: CVkFrameController::HandlePresentSingleVideoData CVkFrameController::HandleStatusChangeNotify
// Reaches: CVkFrameController::HandleTemperatureChange CVkFrameController::HandlePowerRailChange
// Reaches: CVkFrameController::HandleCardChange CVkFrameController::HandleSignalChange
// Reaches: CVkFrameController::HandleFanStatus CVkFrameController::HandleSFPChange
// Reaches: CVkFrameController::HandleSyncStatus CVkFrameController::HandleParameterChange
// Reaches: CVkFrameController::CheckInitialSyncAndFans
#include <cstdint>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FuzzP2Protocol.h"
#include "FuzzSupport.h"
#include "platform/Ansi.h"
#include "platform/ByteOrder.h"
#include "platform/Messages.h"
#include "vkshared/P2Records.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/communication/VkProtocolP2.h"
#include "vorlign/core/VkSFPVenderManager.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkFrameController.h"
#include "vorlign/devices/VkHAFramecontroller.h"
#include "vorlign/devices/VkMatrixFrame.h"

namespace {

// An active primary frame controller with redundant matrices.
p2_announce_data Record() {
  p2_announce_data r{};
  platform::PutBE32(r.bytes + 0, 2);
  platform::PutBE32(r.bytes + 4, 2);
  platform::ansi::FillField(r.bytes + 8, 32, "FC-FUZZ", true);
  platform::PutBE32(r.bytes + 46, 0x0100 | 0x1000 | 0x8000);
  platform::PutBE16(r.bytes + 68, 8);
  platform::PutBE32(r.bytes + 76, 0x40000);
  return r;
}

// Two cards of each kind, eight matrices, one power supply.
p2_frame_controller_board_data OwnRecord() {
  p2_frame_controller_board_data r{};
  r.bytes[131] = 1;
  platform::PutBE16(r.bytes + 453, 2);
  platform::PutBE16(r.bytes + 455, 2);
  platform::PutBE16(r.bytes + 461, 8);
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  platform::QueueTarget& mainFrame = vkfuzz::DroppingMainFrame();
  vkfuzz::Input in(data, size);
  const uint8_t head = in.Byte();

  auto frame = std::make_shared<CVkMatrixFrame>();
  auto pair = std::make_shared<CVkHAFrameController>();
  auto member = std::make_shared<CVkFrameController>();
  member->SetEntityRecord(Record());
  member->SetIPAddress("10.0.0.21");
  auto protocol = std::make_shared<vkfuzz::SilentProtocol>();
  member->WireProtocol(*protocol);
  member->SetProtocol(protocol);
  pair->AddChildDevice(member);
  frame->AddChildDevice(pair);
  frame->BuildCardTree(OwnRecord());
  if (head & 0x01) member->FetchOwnBoardData();
  if (head & 0x02) member->FetchOtherBoardData(1, 1);
  if (head & 0x04) member->BeginDownload();
  static const CVkSFPVenderManager noVenders(vkfuzz::Home::Root() / "no-SFPVender.xml");
  member->SetSFPVenderManager(&noVenders);
  member->SetDelayRunner([](std::chrono::milliseconds, std::function<void()> work) { work(); });

  vkfuzz::DeliverMessages(in, *protocol);
  if (head & 0x08) member->CheckInitialSyncAndFans();
  (void)frame->GetSwitchMap();
  (void)pair->GetForceLockText(1, 0);
  (void)pair->GetLastOutputNumber();
  mainFrame.PumpAll();
  return 0;
}
