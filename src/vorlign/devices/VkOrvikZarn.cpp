/*
 * Drives one controller of the frame over P2, with each reply routed through a table to a handler
 * chosen by fetch mode. In a scan a handler stores its reply and sends the next request: network
 * parameters, sub info, subentity status, alias, board data, board parameters, crosspoints, SFP
 * status where the profile has it, then the matrix configuration. Notifications and single replies
 * keep the same records current between scans. The records live in the Pelto two levels up the
 * tree, so a controller that is not attached finds null there and the store steps skip it.
 */
#include "vorlign/devices/VkOrvikZarn.h"

#include <algorithm>
#include <cstring>

#include "platform/Ansi.h"
#include "platform/ByteOrder.h"
#include "platform/Messages.h"
#include "platform/Net.h"
#include "platform/Text.h"
#include "vkshared/P2BoardRecords.h"
#include "vkshared/P2MessageType.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkDiscoveryServices.h"
#include "vorlign/core/DeviceDescriptions.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkOrvikHAPelto.h"
#include "vorlign/devices/VkOrvikHAZarn.h"
#include "vorlign/devices/VkOrvikMatrix.h"
#include "vorlign/devices/VkOrvikSubBoard.h"
#include "vorlign/devices/VkOrvikSubBoards.h"

// {boot, app, CPLD, redboot version ids, scan mode, SFP step, board update with parameters,
//  take type, take entry stride, outputs per frame, controller positions}
const CVkOrvikZarn::Profile CVkOrvikZarn::kZarnProfile = {11, 12,  13, 0, 1, true, false, P2Msg::TakePhysicalSwitch,
                                                          5,  512, 16};
// Against the Zarn profile, the crosspoint reply leads straight to the matrix configuration, a
// board notification also fetches the parameters, and a redundant Pelto sits 20 / 2 = 10 positions
// up instead of 16 / 2 = 8.
const CVkOrvikZarn::Profile CVkOrvikZarn::kSaltor1500Profile = {
    46, 43, 44, 37, 0, false, true, P2Msg::TakePhysicalSyncSwitch, 6, 1536, 20};

namespace {

// Both flags must also be set in kNotificationMask, or the controller does not register for them:
// 0x641E0500 holds 0x100 and 0x40000000.
constexpr uint32_t kFlagCard = 0x100;
constexpr uint32_t kFlagMatrixConfiguration = 0x40000000;

}  // namespace

// --- construction -------------------------------------------------------------------------------

CVkOrvikZarn::CVkOrvikZarn() : CVkOrvikZarn(kZarnProfile) {
  SetDeviceType(DeviceType::OrvikZarn);
  SetAlias("Saltor1000");
}

// Keeps a pointer and no copy, so the profile must outlive the controller; the two static ones do.
// The device type and alias are set in the default constructor only, so a class that passes its
// own profile has to set them itself.
CVkOrvikZarn::CVkOrvikZarn(const Profile& profile) : profile_(&profile) {}

CVkDevicePtr CVkOrvikZarn::GetSystemDevice() const { return GetHAPelto(); }

CVkOrvikZarn::~CVkOrvikZarn() = default;

// --- tree -----------------------------------------------------------------------------------------

std::shared_ptr<CVkOrvikHAZarn> CVkOrvikZarn::GetHAZarn() const {
  return std::dynamic_pointer_cast<CVkOrvikHAZarn>(GetParent());
}

// Climbs from the controller to its pair and from there to the Pelto. The other tree getters build
// on this one, so a missing link at either level makes them null too.
std::shared_ptr<CVkOrvikPelto> CVkOrvikZarn::GetPelto() const {
  auto pair = GetHAZarn();
  CLogFile::GetInstance()->WriteLog(2, "CVkOrvikZarn::GetPelto GetHAZarn is 0x%08x",
                                    static_cast<unsigned>(reinterpret_cast<uintptr_t>(pair.get())));
  if (!pair) return nullptr;
  CVkDevicePtr parent = pair->GetParent();
  CLogFile::GetInstance()->WriteLog(2, "CVkOrvikZarn::GetPelto pHAZarn->GetParentDevice() is 0x%08x",
                                    static_cast<unsigned>(reinterpret_cast<uintptr_t>(parent.get())));
  return std::dynamic_pointer_cast<CVkOrvikPelto>(parent);
}

std::shared_ptr<CVkOrvikHAPelto> CVkOrvikZarn::GetHAPelto() const {
  auto pelto = GetPelto();
  return pelto ? pelto->GetHAPelto() : nullptr;
}

std::shared_ptr<CVkOrvikSubBoards> CVkOrvikZarn::GetSubBoards() const {
  auto pair = GetHAPelto();
  return pair ? pair->GetSubBoards() : nullptr;
}

std::shared_ptr<CVkOrvikMatrix> CVkOrvikZarn::GetOrvikMatrix() const {
  auto pair = GetHAPelto();
  return pair ? pair->GetOrvikMatrix() : nullptr;
}

// Without a Pelto the result is an empty map, so callers need no null test.
CVkOrvikPelto::SwitchMap CVkOrvikZarn::GetPhysicalRouterStatus() const {
  auto pelto = GetPelto();
  return pelto ? pelto->GetSwitchMap() : CVkOrvikPelto::SwitchMap{};
}

// --- identity ------------------------------------------------------------------------------------------

std::string CVkOrvikZarn::GetBootVersionText() const {
  return FormatVersion(GetVersionValue(GetProfile().bootVersionId));
}
std::string CVkOrvikZarn::GetAppVersionText() const {
  return FormatVersion(GetVersionValue(GetProfile().appVersionId));
}
std::string CVkOrvikZarn::GetCPLDVersionText() const {
  return FormatVersion(GetVersionValue(GetProfile().cpldVersionId));
}
std::string CVkOrvikZarn::GetRedbootVersionText() const {
  const int id = GetProfile().redbootVersionId;
  return id == 0 ? std::string() : FormatVersion(GetVersionValue(id));
}

// Each frame takes two positions, one per controller, and the redundant Pelto's controllers sit
// half the position count higher. With the Zarn profile, output offset 1024 gives frame 1024 / 512
// = 2; a redundant controller in a redundant Pelto is then at 2 * 2 + 1 + 8 = 13. A block size of
// 0 counts as frame 0 and avoids the division.
int CVkOrvikZarn::GetControllerOffset() const {
  const int block = GetIOBlockSize();
  const int frame = block == 0 ? 0 : GetOutputOffset() / block;
  return 2 * frame + (IsRedundantController() ? 1 : 0) + (IsRedundantPelto() ? GetMAXControllerCount() / 2 : 0);
}

// Takes the whole position off the last number of the address: at position 13, a last number of 45
// becomes 32, the same for every controller of the system.
std::string CVkOrvikZarn::GetOrvikBaseIP() const {
  return platform::net::ShiftLastNumber(GetIPAddress(), -GetControllerOffset());
}

// Takes off only the controller and Pelto shares and leaves the frame's share in. In the example
// above the shift is 1 + 8 = 9, so 45 becomes 36, which is the system base 32 plus 4 for frame 2.
std::string CVkOrvikZarn::GetPeltoBaseIP() const {
  const int shift = (IsRedundantController() ? 1 : 0) + (IsRedundantPelto() ? GetMAXControllerCount() / 2 : 0);
  return platform::net::ShiftLastNumber(GetIPAddress(), -shift);
}

// Gives 1 only when a matrix at this system's base address, discovered or in IP conflict, already
// holds a pair with this controller's base IP under the Pelto at this position. Anything else
// gives 0, an exception included. The first matrix that matches by address decides; later ones are
// not looked at.
int CVkOrvikZarn::FindDiscoverdZarn() const {
  VK_TRY
    const std::string base = GetOrvikBaseIP();
    const std::string pairBase = CVkP2Controller::GetBaseIP();
    for (const auto& device : CVkOrvikMatrix::GetRegistryDevices()) {
      if (!device || device->GetDeviceType() != DeviceType::OrvikMatrix) continue;
      if (!device->IsDiscovered() && !device->IsIPConflict()) continue;
      if (!platform::EqualsNoCase(device->GetIPAddress(), base)) continue;
      auto matrix = std::dynamic_pointer_cast<CVkOrvikMatrix>(device);
      auto pelto = matrix ? matrix->GetPeltoDevByIP(GetControllerOffset()) : nullptr;
      if (!pelto) return 0;
      CVkDeviceList children;
      pelto->GetChildren(children);
      for (const auto& child : children)
        if (auto pair = std::dynamic_pointer_cast<CVkP2HADevice>(child))
          if (platform::EqualsNoCase(pair->GetBaseIP(), pairBase)) return 1;
      return 0;
    }
    return 0;
  VK_CATCH_RETURN("CVkOrvikZarn::FindDiscoverdZarn()", 0)
}

// --- requests ---------------------------------------------------------------------------------------------

void CVkOrvikZarn::SendMatrixConfigRequest() { SendRequest(P2Msg::RequestOrvikMatrixConfig, nullptr, 0); }

// In single mode both the ACK and the NAK of this message start a board scan, so the boards are
// read back even when the configuration was refused.
void CVkOrvikZarn::SendSetOrvikMatrixConfiguration(const p2_present_orvik_matrix_configuration& configuration) {
  SendRequest(P2Msg::PresentOrvikMatrixConfig, configuration.bytes, sizeof(configuration.bytes));
}

void CVkOrvikZarn::RegisterNotifications() { RegisterStatusNotify(kNotificationMask); }

// The mode is set before the request goes out. In the other order the first reply could still be
// taken as a single one, and nothing would ask for the next board.
void CVkOrvikZarn::StartBoardScan() {
  SetFetchMode(2);
  SendBoardDataRequest(1, 1);
}

// The offset counts from 0 but the request numbers outputs from 1, so offset 1024 asks from output
// 1025 on.
void CVkOrvikZarn::RequestAllPhysicalRouterStatus() {
  SendMultiRouterStatusRequest(GetLevelStrobe(), static_cast<uint16_t>(GetOutputOffset() + 1), GetOutputCount());
}

void CVkOrvikZarn::RequestBoardUpdate(uint16_t board) {
  RequestBoardData(board);
  if (GetProfile().boardUpdateParams) RequestBoardParamData(board);
}

// --- takes ------------------------------------------------------------------------------------------------------

void CVkOrvikZarn::TakeSwitch(uint16_t output, uint16_t input, uint8_t strobe) {
  VK_TRY
    SendTake({FcTakeSwitchData{output, input, 0}}, &strobe, GetProfile().takeType, GetProfile().takeEntryStride, 3,
             "Command Type: Zarn Take Switch, Device IP: %s, Switch Numbers: %d,\r\n%s \n");
  VK_CATCH_VOID("CVkOrvikZarn::TakeSwitch()")
}

// Message type and entry stride come from the profile, as in TakeSwitch: ten takes fill 50 bytes
// of entries on a Zarn and 60 on a Saltor1500.
void CVkOrvikZarn::TakeSwitches(const std::vector<FcTakeSwitchData>& list) {
  VK_TRY
    SendTake(list, nullptr, GetProfile().takeType, GetProfile().takeEntryStride, 5,
             "Command Type: Zarn Take Switch, Device IP: %s, Switch Numbers: %d\r\n%s \n");
  VK_CATCH_VOID("CVkOrvikZarn::TakeSwitches()")
}

// What each reply does, by fetch mode: single (replies are stored) and scan
// (each reply is stored and the next request of the chain goes out).
const std::vector<CVkOrvikZarn::ReplyRow>& CVkOrvikZarn::Replies() {
  using C = CVkOrvikZarn;
  // Built once and shared by all controllers. A null step means that the reply is ignored in that
  // mode: network parameters, for instance, move only a scan forward.
  static const std::vector<ReplyRow> table = {
      {P2Msg::Ack, &C::OnAckSingle, nullptr},
      {P2Msg::Nak, &C::OnNakSingle, &C::OnNakScan},
      {P2Msg::PresentSubInfo, nullptr, &C::HandlePresentSubInfo},
      {P2Msg::PresentSubentityStat, &C::StoreSubentityStatus, &C::ScanSubentityStatus},
      {P2Msg::StatChangeNotify, &C::HandleStatChange, &C::HandleStatChange},
      {P2Msg::PresentMultiPhysicalRouterStat, &C::StoreCrosspoints, &C::HandleScanRouterStatus},
      {P2Msg::PresentNetParams, nullptr, &C::HandlePresentNetParams},
      {P2Msg::PresentSfpStat, &C::StoreSfpStatus, &C::ScanSfpStatus},
      {P2Msg::PresentBoardData, &C::HandleBoardDataSingle, &C::ScanBoardData},
      {P2Msg::PresentBoardParamData, &C::StoreBoardParams, &C::ScanBoardParams},
      {P2Msg::PresentOrvikMatrixConfig, &C::OnMatrixConfigurationSingle, &C::ScanMatrixConfiguration},
      {P2Msg::PresentAlias, &C::HandlePresentAlias, &C::HandlePresentAlias},
  };
  return table;
}

void CVkOrvikZarn::DispatchReply(uint32_t type, Bytes p, size_t n, bool scan) {
  for (const auto& row : Replies()) {
    if (row.type != type) continue;
    const Step step = scan ? row.scan : row.single;
    // A call through a pointer to a virtual handler still reaches a subclass's override, so the
    // table need not change for one.
    if (step) (this->*step)(p, n);
    return;
  }
}

void CVkOrvikZarn::OnAckSingle(Bytes p, size_t n) {
  if (platform::PayloadReader(p, n).BE32(P2Answer::kType) == P2Msg::PresentOrvikMatrixConfig) StartBoardScan();
}

void CVkOrvikZarn::OnNakSingle(Bytes p, size_t n) {
  HandleNak(platform::PayloadReader(p, n).BE32(P2Answer::kType), false);
}
void CVkOrvikZarn::OnNakScan(Bytes p, size_t n) {
  HandleNak(platform::PayloadReader(p, n).BE32(P2Answer::kType), true);
}

// The store step is the same as in single mode; only the request after it makes this a scan step.
// The other Scan steps are built the same way.
void CVkOrvikZarn::ScanSubentityStatus(Bytes p, size_t n) {
  StoreSubentityStatus(p, n);
  RequestAlias();
}

void CVkOrvikZarn::ScanSfpStatus(Bytes p, size_t n) {
  StoreSfpStatus(p, n);
  SendMatrixConfigRequest();
}

// Sending the received number back with mode 2 asks for the board after it. The walk needs no
// board count: it ends when the request is refused, and HandleNak then goes on to the parameters.
void CVkOrvikZarn::ScanBoardData(Bytes p, size_t n) {
  HandleBoardDataScan(p, n);
  SendBoardDataRequest(platform::PayloadReader(p, n).BE16(P2BoardRecord::kBoardNumber), 2);
}

void CVkOrvikZarn::ScanBoardParams(Bytes p, size_t n) {
  StoreBoardParams(p, n);
  SendBoardParamDataRequest(platform::PayloadReader(p, n).BE16(P2BoardRecord::kBoardNumber), 2);
}

// The result is not needed here, because a changed configuration has already started the scan.
// That scan ends with another configuration request, whose reply then arrives in
// ScanMatrixConfiguration.
void CVkOrvikZarn::OnMatrixConfigurationSingle(Bytes p, size_t n) { HandleMatrixConfiguration(p, n); }

void CVkOrvikZarn::ScanMatrixConfiguration(Bytes p, size_t n) {
  // A new port configuration starts a board scan; the fetch ends once that
  // scan is through (once per fetch), so its replies are all taken as scan
  // steps whatever the load.
  if (HandleMatrixConfiguration(p, n) && !rescanning_.exchange(true)) return;
  // Reached when the configuration is unchanged or the fetch has used its one rescan. In the usual
  // case the first reply differs and starts the rescan, and the second equals the stored one and
  // comes here. Clearing the flag gives the next fetch its own rescan.
  rescanning_ = false;
  EndFetchChain();
}

void CVkOrvikZarn::HandleNak(uint32_t refused, bool scan) {
  if (!scan) {
    if (refused == P2Msg::PresentOrvikMatrixConfig) StartBoardScan();
    return;
  }
  // In a scan a refusal is a step forward and not a failure: it marks the end of a list or an item
  // the controller does not offer, and the next request of the chain goes out.
  switch (refused) {
    case P2Msg::RequestSubInfo:
      HandleSubInfoNak();
      break;
    case P2Msg::RequestSfpStat:
      SendMatrixConfigRequest();
      break;
    case P2Msg::RequestBoardData:
      SendBoardParamDataRequest(1, 1);
      break;
    case P2Msg::RequestBoardParamData:
      RequestAllPhysicalRouterStatus();
      break;
    // The configuration is the last step, so its refusal ends the fetch just as an unchanged one
    // does.
    case P2Msg::RequestOrvikMatrixConfig:
      EndFetchChain();
      break;
    case P2Msg::RequestAlias:
      HandleAliasNak();
      break;
    default:
      break;
  }
}

// --- scan steps
// -------------------------------------------------------------------------------------------------------

void CVkOrvikZarn::HandlePresentNetParams(const uint8_t* payload, size_t length) {
  // This reply opens the chain. A fetch broken off during its rescan would leave the flag set, and
  // a new configuration in this fetch would then get no rescan.
  rescanning_ = false;
  // The base goes first, since the subnet and gateway handed to the matrix below are read back
  // from this object.
  CVkP2Controller::HandlePresentNetParams(payload, length);
  if (auto matrix = GetOrvikMatrix()) {
    matrix->SetSubNet(GetSubNet());
    matrix->SetGateway(GetGateway());
  }
  SendSubInfoRequest(1, GetProfile().scanMode);
}

void CVkOrvikZarn::HandlePresentSubInfo(const uint8_t* payload, size_t length) {
  // Only the info of board 1 is kept as the controller's own, but the chain goes on whatever the
  // number.
  if (platform::PayloadReader(payload, length).BE16(kSubInfoBoardNumber) == 1) SetSubInfo(payload, length);
  SendSubentityStatusRequest(1, GetProfile().scanMode);
}

void CVkOrvikZarn::HandleSubInfoNak() { SendSubentityStatusRequest(1, GetProfile().scanMode); }

void CVkOrvikZarn::HandlePresentAlias(const uint8_t* payload, size_t length) {
  // The alias ends at its NUL or at the payload's end.
  ApplyAlias(platform::ansi::ReadField(payload, length));
  // Called for an empty alias too, which ApplyAlias ignores; otherwise an unnamed controller would
  // stop the chain.
  AfterAlias();
}

void CVkOrvikZarn::HandleAliasNak() { AfterAlias(); }

void CVkOrvikZarn::AfterAlias() {
  if (IsActiveController()) {
    if (auto boards = GetSubBoards()) boards->SetActive(true);
    // The first board is asked for in the profile's mode; ScanBoardData then uses mode 2 for those
    // that follow.
    SendBoardDataRequest(1, GetProfile().scanMode);
  } else {
    // The records are kept in the Pelto above both members, so the active one's scan serves the
    // standby as well.
    EndFetchChain();
  }
}

void CVkOrvikZarn::HandleScanRouterStatus(const uint8_t* payload, size_t length) {
  StoreCrosspoints(payload, length);
  // Both ways meet at the configuration request, because the SFP reply and its refusal each send
  // it.
  if (GetProfile().sfpStep)
    SendSfpStatusRequest(1, 0);
  else
    SendMatrixConfigRequest();
}

// --- storing
// ------------------------------------------------------------------------------------------------------------

void CVkOrvikZarn::StoreSubentityStatus(Bytes p, size_t n) {
  if (platform::PayloadReader(p, n).BE16(0) != 1) return;
  // Read before the new block overwrites the old state. Without an earlier block the supply counts
  // as good, so a first status that is bad raises PowerSupplyError, while a first one that is good
  // raises nothing.
  const bool old = statusValid_.load() ? IsPowerSupplyOK() : true;
  StoreStatusBlock(p, n);
  statusValid_ = 1;
  const bool now = IsPowerSupplyOK();
  PostStatChangeNotifyToPair(P2_REFRESH_AUDIO_SUBENTITY, 0, 0);
  PostStatChangeNotify(GetHAPelto(), P2_REFRESH_AUDIO_SUBENTITY, 0, 0);
  if (now && !old) RaiseEvent(vkevent::PowerSupplyRecovered);
  if (old && !now) RaiseEvent(vkevent::PowerSupplyError);
}

void CVkOrvikZarn::StoreSwitch(uint16_t output, uint16_t input) {
  if (auto pelto = GetPelto()) pelto->SetSwitch(output, input);
}

void CVkOrvikZarn::StoreSfpStatus(Bytes p, size_t n) {
  if (auto pelto = GetPelto()) pelto->SetStatusBlock(P2RecordFromPayload<p2_present_sfp_data>(p, n));
  PostStatChangeNotify(GetHAPelto(), P2_REFRESH_SFP_STATUS, 0, 0);
}

void CVkOrvikZarn::StoreBoardParams(Bytes p, size_t n) {
  const auto record = P2RecordFromPayload<p2_present_board_parameter_data>(p, n);
  const uint16_t board = platform::PayloadReader(record.bytes).BE16(P2BoardRecord::kBoardNumber);
  if (auto pelto = GetPelto()) pelto->SetBoardParamData(board, record);
  // Board 1 has no device among the I/O boards, which count from 2. Its changes are told to the
  // two pairs, those of another board to that board's device.
  if (board == 1) {
    PostStatChangeNotify(GetHAPelto(), P2_REFRESH_BOARD_PARAMETERS, 0, 0);
    PostStatChangeNotifyToPair(P2_REFRESH_BOARD_PARAMETERS, 0, 1);
    return;
  }
  auto boards = GetSubBoards();
  if (auto device = boards ? boards->GetBoard(board) : nullptr)
    PostStatChangeNotify(device, P2_REFRESH_BOARD_PARAMETERS, 0, board);
}

// Brings the stored record, the board device and the main window in line after a single reply. The
// order matters: look up the old record, store the new one, take a changed board down, set its
// fields, and bring it up last.
void CVkOrvikZarn::HandleBoardDataSingle(Bytes p, size_t n) {
  const auto record = P2RecordFromPayload<p2_present_board_data>(p, n);
  const uint16_t board = platform::PayloadReader(record.bytes).BE16(P2BoardRecord::kBoardNumber);
  auto pelto = GetPelto();
  if (board == 1) {
    if (pelto) pelto->SetBoardData(1, record);
    PostStatChangeNotify(GetOrvikMatrix(), P2_REFRESH_RECORDS, 0, static_cast<uint32_t>(GetControllerOffset()));
    PostStatChangeNotify(GetHAPelto(), P2_REFRESH_RECORDS, 0, 1);
    PostStatChangeNotifyToPair(P2_REFRESH_RECORDS, 0, 1);
    PostStatChangeNotifyToPair(P2_REFRESH_AUDIO_SUBENTITY, 0, 1);
    return;
  }
  p2_present_board_data stored{};
  // Asked before the new record is stored, since afterwards one would always be found. It decides
  // at the end whether the board is announced as reconnected or as new.
  const bool known = pelto && pelto->GetBoardData(board, &stored) == 0;
  if (pelto) pelto->SetBoardData(board, record);
  PostStatChangeNotify(GetHAPelto(), P2_REFRESH_RECORDS, 0, 0);
  // A record without the present flag is stored but leaves the device as it is; FinishCardChange
  // takes a removed board offline.
  if (!IsBoardPresent(record)) return;
  auto boards = GetSubBoards();
  auto device = boards ? boards->GetBoard(board) : nullptr;
  if (!device) return;
  const CVkOrvikSubBoard::Fields now = CVkOrvikSubBoard::FieldsOf(record);
  const CVkOrvikSubBoard::Fields was = device->GetFields();
  const bool changed = now.type != was.type || now.inputStart != was.inputStart || now.inputCount != was.inputCount ||
                       now.outputStart != was.outputStart || now.outputCount != was.outputCount;
  // Another type in the same slot is another board. When an active board goes from type 37 to 38
  // it is set inactive and disconnected here, and the test at the end finds it inactive and
  // announces it again.
  if (device->IsActive() && now.type != was.type) {
    device->SetActive(false);
    // Sent, so the main frame has taken the board down before it comes back.
    platform::HWND frame = CVkWorkSpace::GetInstance()->GetMainFrame();
    if (frame != 0)
      platform::SendMessage(frame, vkmsg::UM_DEVICE_DISCONNECT, reinterpret_cast<platform::WPARAM>(device.get()), 0,
                            platform::MakePayload(DeviceRef{device}));
  }
  // Set after the disconnect, so the window takes the board down while it still has its old type,
  // and before the notifications, so their receivers read the new values.
  device->SetFields(now);
  PostStatChangeNotify(device, P2_REFRESH_RECORDS, 0, board);
  if (changed) PostStatChangeNotify(device, P2_REFRESH_BOARD_IDENTITY, 0, board);
  PostStatChangeNotify(boards, P2_REFRESH_RECORDS, 0, board);
  if (!device->IsActive()) {
    device->SetActive(true);
    PostToMainFrame(known ? vkmsg::UM_DEVICE_RECONNECT : vkmsg::UM_NEW_DEVICE_FOUND, device);
  }
}

// The scan's shorter form of the single handler: it posts no refresh notifications and sends no
// disconnect when the type changes.
void CVkOrvikZarn::HandleBoardDataScan(Bytes p, size_t n) {
  const auto record = P2RecordFromPayload<p2_present_board_data>(p, n);
  const uint16_t board = platform::PayloadReader(record.bytes).BE16(P2BoardRecord::kBoardNumber);
  auto boards = GetSubBoards();
  auto device = boards && board != 1 ? boards->GetBoard(board) : nullptr;
  if (device && IsBoardPresent(record)) {
    device->SetFields(CVkOrvikSubBoard::FieldsOf(record));
    if (!device->IsActive()) {
      device->SetActive(true);
      auto peltoPair = GetHAPelto();
      // While the Pelto pair is inactive, the board becomes active without a message of its own.
      if (peltoPair && peltoPair->IsActive()) PostToMainFrame(vkmsg::UM_DEVICE_RECONNECT, device);
    }
  }
  // Stored for board 1, absent boards and numbers without a device as well, so the Pelto holds
  // what the scan read.
  if (auto pelto = GetPelto()) pelto->SetBoardData(board, record);
}

bool CVkOrvikZarn::HandleMatrixConfiguration(Bytes p, size_t n) {
  const auto configuration = P2RecordFromPayload<p2_present_orvik_matrix_configuration>(p, n);
  const platform::PayloadReader matrix(configuration.bytes);
  auto pelto = GetPelto();
  // An equal configuration must stop here. Each scan ends by asking for the configuration, so
  // starting one for an unchanged reply would go round without end.
  if (!pelto || !pelto->ReplaceMatrixConfiguration(configuration)) return false;
  StartBoardScan();
  PostStatChangeNotify(GetHAPelto(), P2_REFRESH_MATRIX_CONFIGURATION, 0, 0);
  auto boards = GetSubBoards();
  const int count = boards ? boards->GetBoardCount() : 0;
  for (int i = 0; i < count; ++i) {
    // Entry 0 of the configuration belongs to board 2, so entry 3 describes board 5.
    auto device = boards->GetBoard(static_cast<uint16_t>(i + 2));
    if (!device) continue;
    // An active board keeps the type from its own record; only an inactive one takes the
    // configured type. The index is also held below the fixed number of entries, which the count
    // of devices does not guarantee.
    if (!device->IsActive() && static_cast<size_t>(i) < P2BoardRecord::kMatrixEntries) {
      const size_t entry = P2BoardRecord::MatrixEntryAt(static_cast<size_t>(i));
      device->SetBoardType(matrix.BE32(entry + P2BoardRecord::kMatrixEntryType));
      if (matrix.BE32(entry + P2BoardRecord::kMatrixEntryMarker) != 0)
        PostStatChangeNotify(device, P2_REFRESH_BOARD_MARKER, 0, 0);
    }
    PostStatChangeNotify(device, P2_REFRESH_BOARD_IDENTITY, 0, 0);
  }
  return true;
}

// --- notifications
// ----------------------------------------------------------------------------------------------------------

bool CVkOrvikZarn::HandleOtherNotification(uint32_t flags, uint32_t first, uint32_t second) {
  if (flags & kFlagCard) {
    // The standby reports the flag as handled but does nothing, which leaves the card to the
    // active controller.
    if (IsActiveController()) HandleCardChange(first, second);
    return true;
  }
  if (flags & kFlagMatrixConfiguration) {
    // Only asks for the configuration; whether the boards are scanned again is decided when the
    // reply is compared with the stored one.
    SendMatrixConfigRequest();
    return true;
  }
  return false;
}

void CVkOrvikZarn::HandlePhysicalSwitch(uint32_t input, uint32_t output) {
  auto pelto = GetPelto();
  CLogFile::GetInstance()->WriteLog(2, "CVkOrvikHAZarn::HandlePhysicalSwitch GetPhysicalRouterStatus is 0x%08x",
                                    static_cast<unsigned>(reinterpret_cast<uintptr_t>(pelto.get())));
  CVkOrvikZarnBase::HandlePhysicalSwitch(input, output);
}

void CVkOrvikZarn::FinishCardChange(uint16_t board, uint32_t code) {
  VK_TRY
    auto boards = GetSubBoards();
    auto device = boards ? boards->GetBoard(board) : nullptr;
    if (!device) return;
    if (code == kBoardRemoved) {
      // A repeated removal ends here, so the window gets one disconnect and no new requests go
      // out.
      if (!device->IsActive()) return;
      auto pelto = GetPelto();
      p2_present_board_data record{};
      if (pelto && pelto->GetBoardData(board, &record) == 0) {
        // Clears just the present bit and keeps the rest of the record. When the board comes back,
        // HandleBoardDataSingle still finds a record and announces a reconnect instead of a new
        // device.
        platform::PutBE32(
            record.bytes + P2BoardRecord::kFlags,
            platform::PayloadReader(record.bytes).BE32(P2BoardRecord::kFlags) & ~P2BoardRecord::kFlagPresent);
        pelto->SetBoardData(board, record);
        PostStatChangeNotify(GetHAPelto(), P2_REFRESH_RECORDS, 0, 0);
      }
      device->SetActive(false);
      PostToMainFrame(vkmsg::UM_DEVICE_DISCONNECT, device);
    }
    // A removal passes through here too. If its fresh record still lacks the present flag, the
    // handler stores it and leaves the device offline.
    RequestBoardData(board);
    RequestBoardParamData(board);
    SendMatrixConfigRequest();
  VK_CATCH_VOID("CVkOrvikZarn::HandleCardChange()")
}

// --- alias
// ------------------------------------------------------------------------------------------------------------------

void CVkOrvikZarn::ApplyAlias(const std::string& alias) {
  if (alias.empty()) return;
  // The standby does not spread its alias. If it differs from the partner's, the standby takes the
  // partner's and writes it to its own hardware.
  if (!IsActiveController()) {
    auto partner = GetPartnerController();
    if (partner && partner->GetAlias() != alias) {
      const std::string theirs = partner->GetAlias();
      SetAlias(theirs);
      SendSetAlias(theirs);
    }
    return;
  }
  auto pair = GetHAZarn();
  if (!pair) return;
  pair->SetAlias(alias);
  auto matrix = GetOrvikMatrix();
  if (!matrix || matrix->GetAlias() == alias) return;
  auto lead = matrix->GetLeadZarnPair();
  // A pair at a lower position outranks this one: with the lead at 0 and this pair at 2, the
  // system's alias is kept. The lead itself fails the test and goes on to rename the matrix.
  // Compared as unsigned, a negative offset counts as very high.
  if (lead && static_cast<unsigned>(lead->GetControllerOffset()) < static_cast<unsigned>(pair->GetControllerOffset())) {
    // The system's alias wins: take it and tell both controllers.
    const std::string systemAlias = matrix->GetAlias();
    // Naming the base class bypasses any override of SetAlias in the pair; the two controllers are
    // told one by one below.
    pair->CVkP2Device::SetAlias(systemAlias);
    SetAlias(systemAlias);
    SendSetAlias(systemAlias);
    auto partner = GetPartnerController();
    if (partner && partner->IsActive()) {
      partner->SetAlias(systemAlias);
      partner->SendSetAlias(systemAlias);
    }
    return;
  }
  // With no lead pair, or none below this one, the alias read here becomes the system's.
  matrix->SetAlias(alias);
  PostStatChangeNotify(matrix, P2_REFRESH_ALIAS, 0, 0);
}

// shared_from_this needs a controller that a shared_ptr already owns, so no event can be raised
// from a constructor.
void CVkOrvikZarn::RaiseEvent(int32_t code) {
  PostSystemEvent(code, shared_from_this(), VkDiscovery::DiscoveryAlarms().GetAlarmText(code));
}
