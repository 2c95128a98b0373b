/*
 * Runs the fetch scan of a standalone router controller as a chain of replies: in scan mode most
 * replies are stored and then trigger the next request. The order is network parameters,
 * sub-information, subentity status, board data, board parameters, crosspoints, SFP status and
 * alias. The two board walks end when the device refuses a request, so HandleNak is part of the
 * normal path. Outside a scan the same replies are stored without a follow-up request. Data lands
 * in the matrix found through the parent pair, and steps that need the matrix check for null
 * first.
 */
#include "vorlign/devices/VkOrvikSAZarn.h"

#include "platform/Ansi.h"
#include "platform/ByteOrder.h"
#include "vkshared/P2BoardRecords.h"
#include "vkshared/P2MessageType.h"
#include "vkshared/messages.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkOrvikSAHAZarn.h"
#include "vorlign/devices/VkOrvikSASubBoard.h"

namespace {

// Reads the board number straight from the payload, big-endian, so a scan step can name the board
// it just received in its next request.
uint16_t BoardOf(const uint8_t* p, size_t n) { return platform::PayloadReader(p, n).BE16(P2BoardRecord::kBoardNumber); }

}  // namespace

CVkOrvikSAZarn::CVkOrvikSAZarn() { SetDeviceType(DeviceType::OrvikSAZarn); }

CVkOrvikSAZarn::~CVkOrvikSAZarn() = default;

void CVkOrvikSAZarn::RegisterNotifications() { RegisterStatusNotify(kNotificationMask); }

// --- tree -----------------------------------------------------------------------------------------

std::shared_ptr<CVkOrvikSAHAZarn> CVkOrvikSAZarn::GetHAZarn() const {
  // Null both when there is no parent and when the parent is of another type; GetSAMatrix and the
  // alias step rely on that instead of checking the parent themselves.
  return std::dynamic_pointer_cast<CVkOrvikSAHAZarn>(GetParent());
}

std::shared_ptr<CVkOrvikSAMatrix> CVkOrvikSAZarn::GetSAMatrix() const {
  auto pair = GetHAZarn();
  return pair ? pair->GetSAMatrix() : nullptr;
}

CVkOrvikSAMatrix::SwitchMap CVkOrvikSAZarn::GetSwitchMap() const {
  auto matrix = GetSAMatrix();
  // Without a matrix the caller gets an empty map, never an error.
  return matrix ? matrix->GetSwitchMap() : CVkOrvikSAMatrix::SwitchMap{};
}

// --- requests and takes ------------------------------------------------------------------------------

void CVkOrvikSAZarn::RequestAllPhysicalRouterStatus() {
  SendMultiRouterStatusRequest(GetLevelStrobe(), 1, GetOutputCount());
}

void CVkOrvikSAZarn::TakePhysicalSwitch(const std::vector<FcTakeSwitchData>& list) {
  // The strobe pointer is null here, whereas TakeSwitch passes its caller's strobe; message type
  // and entry list are otherwise built the same way.
  VK_TRY
    SendTake(list, nullptr, P2Msg::TakePhysicalSwitch, 5, 5,
             "Command Type: Zarn Take Switch, Device IP: %s, Switch Numbers: %d\r\n%s \n");
  VK_CATCH_VOID("CVkOrvikSAZarn::TakePhysicalSwitch()")
}

void CVkOrvikSAZarn::TakeSwitch(uint16_t output, uint16_t input, uint8_t strobe) {
  // Wraps the single crosspoint in a one-entry list with a third field of 0. The strobe goes by
  // address of the parameter, so that pointer is valid only until this call returns.
  VK_TRY
    SendTake({FcTakeSwitchData{output, input, 0}}, &strobe, P2Msg::TakePhysicalSwitch, 5, 3,
             "Command Type: Zarn Take Switch, Device IP: %s, Switch Numbers: %d,\r\n%s \n");
  VK_CATCH_VOID("CVkOrvikSAZarn::TakeSwitch()")
}

// --- replies ---------------------------------------------------------------------------------------------

void CVkOrvikSAZarn::DispatchReply(uint32_t type, Bytes p, size_t n, bool scan) {
  // Change notices are taken before the mode is looked at, so they are handled during a scan too
  // and never advance it.
  if (type == P2Msg::StatChangeNotify) {
    HandleStatChange(p, n);
    return;
  }
  if (!scan) {
    // Single mode: store; Naks are ignored.
    switch (type) {
      case P2Msg::PresentSubentityStat:
        StoreSubentityStatus(p, n);
        break;
      case P2Msg::PresentMultiPhysicalRouterStat:
        StoreCrosspoints(p, n);
        break;
      case P2Msg::PresentBoardData:
        HandleBoardDataSingle(p, n);
        break;
      case P2Msg::PresentBoardParamData:
        StoreBoardParams(p, n);
        break;
      case P2Msg::PresentAlias:
        HandlePresentAlias(p, n);
        break;
      default:
        break;
    }
    return;
  }
  // In scan mode the order of steps lives in the Scan methods and HandleNak, not in this switch. A
  // new step must be linked from the reply before it and, if the device may refuse it, from
  // HandleNak as well.
  switch (type) {
    case P2Msg::Nak:
      HandleNak(platform::PayloadReader(p, n).BE32(P2Answer::kType));
      break;
    case P2Msg::PresentNetParams:
      ScanNetParams(p, n);
      break;
    case P2Msg::PresentSubInfo:
      ScanSubInfo(p, n);
      break;
    case P2Msg::PresentSubentityStat:
      ScanSubentityStatus(p, n);
      break;
    case P2Msg::PresentBoardData:
      ScanBoardData(p, n);
      break;
    case P2Msg::PresentBoardParamData:
      ScanBoardParams(p, n);
      break;
    case P2Msg::PresentMultiPhysicalRouterStat:
      ScanCrosspoints(p, n);
      break;
    case P2Msg::PresentSfpStat:
      ScanSfpStatus(p, n);
      break;
    case P2Msg::PresentAlias:
      HandlePresentAlias(p, n);
      break;
    default:
      break;
  }
}

// Only these Naks move the scan on; any other leaves it to the watchdog.
void CVkOrvikSAZarn::HandleNak(uint32_t refused) {
  // A refusal starts the step after the refused one. For board data and board parameters this is
  // how the walk normally ends: after the last board the next request is refused, and the scan
  // goes on to parameters or crosspoints.
  switch (refused) {
    case P2Msg::RequestBoardData:
      SendBoardParamDataRequest(1, 1);
      break;
    case P2Msg::RequestBoardParamData:
      RequestAllPhysicalRouterStatus();
      break;
    case P2Msg::RequestSfpStat:
      RequestAlias();
      break;
    default:
      break;
  }
}

// --- scan steps --------------------------------------------------------------------------------------------

void CVkOrvikSAZarn::ScanNetParams(Bytes p, size_t n) {
  HandlePresentNetParams(p, n);
  // The base has already stored the parameters, so the getters return the new values that are
  // copied to the matrix. A missing matrix skips the copy but not the next request.
  if (auto matrix = GetSAMatrix()) {
    matrix->SetSubNet(GetSubNet());
    matrix->SetGateway(GetGateway());
  }
  SendSubInfoRequest(1, 1);
}

void CVkOrvikSAZarn::ScanSubInfo(Bytes p, size_t n) {
  // Only the information of board 1 is kept; a reply for another board is dropped, yet the scan
  // still moves on.
  if (platform::PayloadReader(p, n).BE16(kSubInfoBoardNumber) == 1) SetSubInfo(p, n);
  SendSubentityStatusRequest(1, 0);
}

void CVkOrvikSAZarn::ScanSubentityStatus(Bytes p, size_t n) {
  StoreSubentityStatus(p, n);
  // Asked after the new status is stored. A controller that is not active ends its scan here, so
  // it requests no board data, crosspoints or alias.
  if (!IsActiveController()) {
    EndFetchChain();
    return;
  }
  // The sub-boards are initialised before the first board request, so that the replies that follow
  // find them prepared.
  if (auto matrix = GetSAMatrix()) matrix->InitSubBoards();
  SendBoardDataRequest(1, 1);
}

void CVkOrvikSAZarn::ScanBoardData(Bytes p, size_t n) {
  StoreBoardData(p, n);
  // Continues from the board just received: a reply for board 3 sends (3, 2), and so on until a
  // Nak for this request type hands over to the parameter walk.
  SendBoardDataRequest(BoardOf(p, n), 2);
}

void CVkOrvikSAZarn::ScanBoardParams(Bytes p, size_t n) {
  StoreBoardParams(p, n);
  // Same walk as for board data; its closing Nak leads to the crosspoint request.
  SendBoardParamDataRequest(BoardOf(p, n), 2);
}

void CVkOrvikSAZarn::ScanCrosspoints(Bytes p, size_t n) {
  StoreCrosspoints(p, n);
  SendSfpStatusRequest(1, 0);
}

void CVkOrvikSAZarn::ScanSfpStatus(Bytes p, size_t n) {
  if (auto matrix = GetSAMatrix()) matrix->SetSfpStatus(P2RecordFromPayload<p2_present_sfp_data>(p, n));
  RequestAlias();
}

void CVkOrvikSAZarn::HandlePresentAlias(Bytes p, size_t n) {
  // The alias ends at its NUL or at the payload's end; stored, nothing sent.
  const std::string alias = platform::ansi::ReadField(p, n);
  auto pair = GetHAZarn();
  // The alias belongs to the pair, not to this module. An empty one leaves the pair's present
  // alias alone, but the chain is ended either way.
  if (pair && !alias.empty()) pair->SetAlias(alias);
  EndFetchChain();
}

// --- storing ---------------------------------------------------------------------------------------------------

void CVkOrvikSAZarn::StoreSubentityStatus(Bytes p, size_t n) {
  // A block that is not stored posts no refresh; in a scan the caller still carries on.
  if (!StoreStatusBlock(p, n)) return;
  PostStatChangeNotifyToPair(P2_REFRESH_AUDIO_SUBENTITY, 0, 0);
  PostStatChangeNotify(GetSAMatrix(), P2_REFRESH_AUDIO_SUBENTITY, 0, 0);
}

void CVkOrvikSAZarn::StoreSwitch(uint16_t output, uint16_t input) {
  if (auto matrix = GetSAMatrix()) matrix->SetSwitch(output, input);
}

void CVkOrvikSAZarn::StoreBoardData(Bytes p, size_t n) {
  const auto record = P2RecordFromPayload<p2_present_board_data>(p, n);
  const uint16_t board = platform::PayloadReader(record.bytes).BE16(P2BoardRecord::kBoardNumber);
  auto matrix = GetSAMatrix();
  if (!matrix) return;
  // Board 1 is the matrix's own record; other numbers go to its sub-boards. Unlike
  // HandleBoardDataSingle this posts no refresh and changes no active state.
  if (board == 1)
    matrix->SetBoardData(record);
  else
    matrix->SetSubBoardData(board, record);
}

void CVkOrvikSAZarn::StoreBoardParams(Bytes p, size_t n) {
  const auto record = P2RecordFromPayload<p2_present_board_parameter_data>(p, n);
  const uint16_t board = platform::PayloadReader(record.bytes).BE16(P2BoardRecord::kBoardNumber);
  auto matrix = GetSAMatrix();
  if (board == 1) {
    if (matrix) matrix->SetBoardParamData(record);
    PostStatChangeNotify(matrix, P2_REFRESH_BOARD_PARAMETERS, 0, 0);
    PostStatChangeNotifyToPair(P2_REFRESH_BOARD_PARAMETERS, 0, 1);
    return;
  }
  // A number with no matching sub-board is dropped without a notification.
  if (auto device = matrix ? matrix->FindSubBoard(board) : nullptr) {
    device->SetBoardParamData(record);
    PostStatChangeNotify(device, P2_REFRESH_BOARD_PARAMETERS, 0, board);
  }
}

void CVkOrvikSAZarn::HandleBoardDataSingle(Bytes p, size_t n) {
  const auto record = P2RecordFromPayload<p2_present_board_data>(p, n);
  const uint16_t board = platform::PayloadReader(record.bytes).BE16(P2BoardRecord::kBoardNumber);
  auto matrix = GetSAMatrix();
  if (board == 1) {
    if (matrix) matrix->SetBoardData(record);
    PostStatChangeNotify(matrix, P2_REFRESH_RECORDS, 0, 1);
    PostStatChangeNotifyToPair(P2_REFRESH_RECORDS, 0, 1);
    return;
  }
  auto device = matrix ? matrix->FindSubBoard(board) : nullptr;
  if (!device) return;
  // Must be read before SetBoardData, because afterwards it would no longer tell whether the board
  // had a record earlier. That answer chooses between the reconnect and the new-device message
  // below.
  const bool known = device->HasBoardData();
  device->SetBoardData(record);
  PostStatChangeNotify(device, P2_REFRESH_RECORDS, 0, board);
  const bool present = IsBoardPresent(record);
  // Announces a board only on the change from inactive to active, so repeated records for a
  // running board refresh it without another message to the main frame.
  if (present && !device->IsActive()) {
    device->SetActive(true);
    PostToMainFrame(known ? vkmsg::UM_DEVICE_RECONNECT : vkmsg::UM_NEW_DEVICE_FOUND, device);
  }
}

// --- card changes --------------------------------------------------------------------------------------------------

void CVkOrvikSAZarn::FinishCardChange(uint16_t board, uint32_t code) {
  VK_TRY
    auto matrix = GetSAMatrix();
    auto device = matrix ? matrix->FindSubBoard(board) : nullptr;
    if (!device) return;
    if (code == kBoardRemoved) {
      // A second removal notice for an inactive board stops here, with no further disconnect
      // message or requests.
      if (!device->IsActive()) return;
      device->SetActive(false);
      PostToMainFrame(vkmsg::UM_DEVICE_DISCONNECT, device);
    }
    // Reached after a removal as well as for other codes. This method never sets a board active;
    // HandleBoardDataSingle does that when the requested record shows the board present.
    RequestBoardData(board);
    RequestBoardParamData(board);
  VK_CATCH_VOID("CVkOrvikSAZarn::HandleCardChange()")
}
