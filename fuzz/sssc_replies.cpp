// A small-scale chassis with its controller pair: the active controller (of
// the one-board or the two-board class, its entity record partly from the
// input) receives the input's P2 replies as its protocol would deliver them,
// and the chassis builds its I/O boards from them. Then the chassis, its
// boards (board controllers) and the pair answer what the windows and the
// device database ask of them.
// Reaches: CVkSystemController::HandleRecvMsg CVkSystemController::HandlePresentSubInfo
// Reaches: CVkHASystemcontroller::BuildChassisBoards CVkSystemController::HandleSubStatusDataPresent
// Reaches: CVkSystemController::HandleBoardDataPresent CVkSystemController::HandleBoardParamDataPresent
// Reaches: CVkSystemController::HandleBoardSfpDataPresent CVkSystemController::HandleStatChangeNotify
// Reaches: CVkSSSC::GetAlias CVkSSSC::GetVersionInfo CVkSSSC::GetCPLDVersionString CVkSSSC::GetBoardData
// Reaches: CVkSSSC::FindChildByGUID CVkSSSCSubBoard::GetOffsetInfo CVkSSSCSubBoard::GetFPGAVersionString
// Reaches: CVkHASystemcontroller::FindChassisSubBoard
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzP2Protocol.h"
#include "FuzzSupport.h"
#include "platform/Ansi.h"
#include "platform/ByteOrder.h"
#include "vkshared/P2BoardRecords.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSSSC.h"
#include "vorlign/devices/VkSSSCSubBoard.h"
#include "vorlign/devices/VkSystemController.h"
#include "vorlign/registry/VkDBDeviceLoader.h"

namespace {

// An active primary controller of the class; bytes from offset 8 (serial,
// addresses, status, counts) may come from the input.
p2_announce_data ChassisRecord(uint32_t entityClass, std::string_view patch) {
  p2_announce_data r{};
  platform::PutBE32(r.bytes + 0, entityClass);
  platform::PutBE32(r.bytes + 4, 1);
  platform::ansi::FillField(r.bytes + 8, 32, "SSSC-FUZZ", true);
  platform::PutBE32(r.bytes + 46, 0x0100 | 0x1000 | 0x8000);
  std::memcpy(r.bytes + 8, patch.data(), std::min(patch.size(), sizeof(r.bytes) - 8));
  // Keep it the active primary, so the replies reach the chassis's boards.
  r.bytes[48] |= 0x90;
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  platform::QueueTarget& mainFrame = vkfuzz::DroppingMainFrame();
  vkfuzz::Input in(data, size);
  const uint8_t head = in.Byte();
  const uint32_t entityClass = (head & 1) ? 13 : 9;
  const std::string_view patch = in.Take(in.Byte());

  auto chassis = std::make_shared<CVkSSSC>();
  chassis->SetIPAddress("10.0.9.20");
  auto pair = std::make_shared<CVkHASystemcontroller>();
  pair->SetEntityClass(static_cast<int32_t>(entityClass));
  auto member = std::make_shared<CVkSystemController>();
  member->SetEntityRecord(ChassisRecord(entityClass, patch));
  member->SetIPAddress("10.0.9.21");
  member->SetDiscovered(true);
  auto protocol = vkfuzz::WireSilent(*member);
  chassis->AddChildDevice(pair);
  pair->AddChildDevice(member);
  member->SetActive(true);
  pair->SetActive(true);
  if (head & 2) {
    // A board the device database left, offline, before the replies come.
    auto stored = std::make_shared<CVkSSSCSubBoard>();
    stored->SetBoardKey(head >> 2);
    chassis->AddChildDevice(stored);
  }
  pair->CreateConfiguration(entityClass == 9 ? 4 : 5);

  vkfuzz::DeliverMessages(in, *protocol);

  std::string text;
  text += chassis->GetAlias() + chassis->GetSerialNumber() + chassis->GetGUID() + chassis->GetOffsetInfo();
  text += chassis->GetControllerCPLDVersionString() + chassis->GetBDXType();
  text += CVkSSSC::GetControllerModelText(head);
  std::vector<std::string> addresses;
  chassis->GetIPArray(addresses);
  for (int version : {21, 22, 23, 45}) chassis->GetVersionInfo(text, version);
  (void)chassis->GetMaxInputs();
  (void)chassis->GetMaxOutputs();
  (void)chassis->GetBoardCount();
  (void)chassis->GetSCEntityType();
  (void)chassis->GetSCEntitySubtype();
  std::vector<uint8_t> cpld(CVkSSSC::kCPLDVersionSize);
  chassis->GetCPLDVersionString(cpld.data());
  for (int i = 0; i < chassis->CountSubBoards(); ++i) {
    auto board = chassis->GetSubBoard(i);
    if (!board) continue;
    text += board->GetGUID() + board->GetOffsetInfo() + board->GetFPGAVersionString() + board->GetSerialNumber();
    text += board->GetBDXType() + board->GetMACAddress();
    (void)board->GetP2EntityType();
    (void)board->GetP2EntitySubtype();
    (void)board->GetStatusWord();
    (void)board->GetEntityField50();
    (void)board->GetEntityField54();
    (void)board->GetEntityField58();
    board->AddStatusBits(0x1000);
    p2_present_board_data boardData{};
    chassis->GetBoardData(&boardData, static_cast<uint16_t>(board->GetBoardKey()));
    p2_present_board_parameter_data parameters{};
    chassis->GetBoardParameterData(&parameters, static_cast<uint16_t>(board->GetBoardKey()));
    (void)chassis->FindChildByGUID(board->GetGUID());
    (void)pair->FindChassisSubBoard(static_cast<uint16_t>(board->GetBoardKey()));
  }
  // The chassis as the device database writes it, and read back.
  {
    CVkDBDeviceLoader loader;
    const std::string file = loader.SaveDevicesToString({chassis});
    if (file.empty()) __builtin_trap();
  }
  pair->Disconnect();
  mainFrame.PumpAll();
  return 0;
}
