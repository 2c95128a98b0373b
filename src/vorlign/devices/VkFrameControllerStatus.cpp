// The frame controller's status notifications: which handler a notification
// runs, what each handler fetches, stores and posts, and the alarm events of
// fans, syncs, SFP modules and output lock rates.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ByteOrder.h"
#include "vkshared/P2MessageType.h"
#include "vkshared/SfpVendorCrc.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkDiscoveryServices.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/EventText.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkSFPVenderManager.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkFrameController.h"
#include "vorlign/devices/VkFrameControllerInputParser.h"
#include "vorlign/devices/VkFrameControllerOutputParser.h"
#include "vorlign/devices/VkHAFramecontroller.h"
#include "vorlign/devices/VkMatrixFrame.h"

namespace {

// Status bits of "Stat change notify" that select a handler.
namespace Bit {
constexpr uint32_t DualChange = 0x20000000;
constexpr uint32_t Temperature = 0x20000;
constexpr uint32_t PowerRail = 0x40000;
constexpr uint32_t CardChange = 0x100000;
constexpr uint32_t Signal = 0x80;
constexpr uint32_t Fan = 0x80000;
constexpr uint32_t Sfp = 0x4;
constexpr uint32_t Sync1 = 0x1000;
constexpr uint32_t Sync2 = 0x800;
constexpr uint32_t PhysicalSwitch = 0x4000000;
constexpr uint32_t Parameter = 0x400;
constexpr uint32_t MatrixDual = 0x2;
constexpr uint32_t Changeover = 0x1;
constexpr uint32_t Suppress = 0x8000000;  // keeps the last three from running
}  // namespace Bit

using Handler = void (CVkFrameController::*)(uint32_t, uint32_t);
struct HandlerRow {
  uint32_t bit;
  Handler handler;
};

// The row order is the priority, since the dispatcher stops at the first row whose bit is set.
// Moving a row changes which handler wins when a notification carries several bits.
constexpr HandlerRow kFirstHandlers[] = {
    {Bit::DualChange, &CVkFrameController::HandleDualChgStatusChange},
    {Bit::Temperature, &CVkFrameController::HandleTemperatureChange},
    {Bit::PowerRail, &CVkFrameController::HandlePowerRailChange},
    {Bit::CardChange, &CVkFrameController::HandleCardChange},
    {Bit::Signal, &CVkFrameController::HandleSignalChange},
    {Bit::Fan, &CVkFrameController::HandleFanStatus},
    {Bit::Sfp, &CVkFrameController::HandleSFPChange},
    {Bit::Sync1, &CVkFrameController::HandleSync1Status},
    {Bit::Sync2, &CVkFrameController::HandleSync2Status},
    {Bit::PhysicalSwitch, &CVkFrameController::HandlePhysicalSwitch},
};
// Tried only when no row of the first table matched and the Suppress bit is clear.
constexpr HandlerRow kLastHandlers[] = {
    {Bit::Parameter, &CVkFrameController::HandleParameterChange},
    {Bit::MatrixDual, &CVkFrameController::HandleMatrixDualChange},
    {Bit::Changeover, &CVkFrameController::HandleChangeoverModeChange},
};

// Fixed severities of the SFP events; the fan, sync, aspect and lock-rate events take theirs from
// the alarm catalogue instead.
constexpr int32_t kMinor = 2;
constexpr int32_t kEvent = 3;

// The lists of the SFP check, in the order their events go out.
struct SfpList {
  // Also the index into the lists that CheckSFPBoardStatus fills.
  int alarm;  // IVkFrameControllerIOParser::SFPAlarm
  int32_t eventId;
};
constexpr SfpList kSfpLists[] = {
    {IVkFrameControllerIOParser::SFP_ALARM_TEMPERATURE, vkevent::SfpOverTemperature},
    {IVkFrameControllerIOParser::SFP_ALARM_VOLTAGE_HIGH, vkevent::SfpVoltageHigh},
    {IVkFrameControllerIOParser::SFP_ALARM_VOLTAGE_LOW, vkevent::SfpVoltageLow},
    {IVkFrameControllerIOParser::SFP_ALARM_POWER_HIGH, vkevent::SfpPowerHigh},
    {IVkFrameControllerIOParser::SFP_ALARM_POWER_LOW, vkevent::SfpPowerLow},
    {IVkFrameControllerIOParser::SFP_ALARM_WRONG_TYPE, vkevent::SfpWrongType},
};

// Most handlers split the type word this way: the low half is the board class, the high half the
// board number. 0x0003002E is class 46, board 3.
uint16_t LowHalf(uint32_t word) { return static_cast<uint16_t>(word & 0xFFFF); }
uint16_t HighHalf(uint32_t word) { return static_cast<uint16_t>(word >> 16); }

// The catalogue's type for an event, used as its severity; CheckLockRateBoardStatus takes 0 to
// mean that the event is not wanted.
int32_t CatalogueType(int32_t eventId) { return VkDiscovery::DiscoveryAlarms().GetAlarmType(eventId); }

std::string EventText(int32_t eventId, std::initializer_list<EventTextArgument> arguments) {
  return FormatEventText(VkDiscovery::DiscoveryAlarms().GetAlarmText(eventId), arguments);
}

// A raise-once test: a true test with its flag clear adds the number to the
// list and sets the flag; a false test clears the flag.
void RaiseOnce(IVkFrameControllerIOParser& parser, int alarm, int key, bool test, std::vector<int>& list) {
  // Clearing on a false test arms the alarm again, so a condition that goes away and returns is
  // reported a second time.
  if (!test) {
    parser.SetSFPAlarmFlag(alarm, key, false);
  } else if (!parser.GetSFPAlarmFlag(alarm, key)) {
    // Keys count from 0, the numbers in the event text from 1.
    list.push_back(key + 1);
    parser.SetSFPAlarmFlag(alarm, key, true);
  }
}

}  // namespace

// --- dispatch ----------------------------------------------------------------------------------------

void CVkFrameController::HandleStatusChangeNotify(const uint8_t* payload, uint32_t length) {
  VK_TRY
    const platform::PayloadReader r(payload, length);
    const uint32_t type = r.BE32(P2StatChange::kWord0);
    const uint32_t value = r.BE32(P2StatChange::kWord1);
    const uint32_t bits = r.BE32(P2StatChange::kFlags);
    // At most one handler runs for a notification. Bits 0x20080 hold Temperature and Signal, and
    // only the temperature handler is called.
    for (const HandlerRow& row : kFirstHandlers) {
      if ((bits & row.bit) == 0) continue;
      (this->*row.handler)(type, value);
      return;
    }
    // Suppress is looked at after the first table, so 0x8000080 still runs the signal handler
    // while 0x8000001 runs nothing.
    if ((bits & Bit::Suppress) != 0) return;
    for (const HandlerRow& row : kLastHandlers) {
      if ((bits & row.bit) == 0) continue;
      (this->*row.handler)(type, value);
      return;
    }
  VK_CATCH_VOID("CVkFrameController::HandleStatusChangeNotify()")
}

// Null when there is no pair or the class is not one of these four, the frame controller's own
// class included. Callers must test the result.
std::shared_ptr<CVkFrameControllerSubBoard> CVkFrameController::FindCard(uint32_t boardClass, uint16_t board) const {
  auto pair = GetPair();
  if (!pair) return nullptr;
  switch (boardClass) {
    case FCBoardKind::Input:
      return pair->GetInputCard(board);
    case FCBoardKind::Output:
      return pair->GetOutputCard(board);
    case FCBoardKind::Matrix:
      return pair->GetMatrixCard(board);
    case FCBoardKind::Power:
      return pair->GetPowerCard(board);
    default:
      return nullptr;
  }
}

void CVkFrameController::LogBoardNotice(const char* handler, uint16_t boardClass, uint16_t board) const {
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "FC[%s]:%s type=%d, nId=%d", GetIPAddress().c_str(), handler,
                                    boardClass, board);
}

// --- the handlers -----------------------------------------------------------------------------------------

void CVkFrameController::HandleDualChgStatusChange(uint32_t type, uint32_t) {
  VK_TRY
    if (type != 0) {
      // The new status is stored before the notices go out, so a receiver that looks it up finds
      // the new one. A type of 0 skips both storing and posting but still starts the rediscovery.
      SetRedundancyStatus(type);
      PostStatChangeNotify(GetParent(), Bit::DualChange, 0, 0);
      PostToMainFrame(vkmsg::UM_P2_DUAL_CHANGE, shared_from_this());
    }
    StartRediscovery();
  VK_CATCH_VOID("CVkFrameController::HandleDualChgStatusChange()")
}

void CVkFrameController::HandleTemperatureChange(uint32_t type, uint32_t value) {
  VK_TRY
    const uint16_t boardClass = LowHalf(type);
    const uint16_t board = HighHalf(type);
    LogBoardNotice("HandleTemperatureChange", boardClass, board);
    // The board data is requested even when no alarm pane is open; only the messages below depend
    // on the pane.
    FetchOtherBoardData(boardClass, board);
    // Only 0x80000000 exactly means not hot; any other value, 0 included, is posted as 1.
    const platform::LPARAM hot = value != 0x80000000u ? 1 : 0;
    const platform::HWND pane = DeviceServices().GetAlarmPaneWindow();
    if (pane == 0) return;
    switch (boardClass) {
      case FCBoardKind::Input:
      case FCBoardKind::Output:
      case FCBoardKind::Matrix:
        if (auto card = FindCard(boardClass, board)) PostDeviceMessage(pane, vkmsg::UM_TEMPERATURE_CHANGE, card, hot);
        break;
      case FCBoardKind::FrameController:
        if (auto pair = GetParent()) PostDeviceMessage(pane, vkmsg::UM_TEMPERATURE_CHANGE, pair, hot);
        break;
      case FCBoardKind::Power:
        // A power supply reports through the pair and a message of its own, not through its card
        // as the input, output and matrix classes do.
        if (auto pair = GetParent()) PostDeviceMessage(pane, vkmsg::UM_POWER_TEMPERATURE_CHANGE, pair, hot);
        break;
      default:
        break;
    }
  VK_CATCH_VOID("CVkFrameController::HandleTemperatureChange()")
}

void CVkFrameController::HandlePowerRailChange(uint32_t type, uint32_t value) {
  VK_TRY
    const uint16_t boardClass = LowHalf(type);
    const uint16_t board = HighHalf(type);
    switch (boardClass) {
      case FCBoardKind::Input:
      case FCBoardKind::Output:
      case FCBoardKind::Matrix: {
        // A plain request: the fetch kind stays as it is.
        RequestBoardData(boardClass, board, 0);
        auto card = FindCard(boardClass, board);
        if (!card) return;
        // The alarms are raised before SetBoardStatus replaces the card's status with the new
        // word; keep this order.
        card->RaiseRailAlarms(LowHalf(value));
        card->SetBoardStatus(LowHalf(value));
        PostStatChangeNotify(card, Bit::PowerRail, 0, 0);
        break;
      }
      case FCBoardKind::Power: {
        FetchOtherBoardData(boardClass, board);
        auto card = FindCard(boardClass, board);
        if (!card) return;
        // The test for an active card lets the disconnect go out once, however often the same
        // value is repeated.
        if (value == 0x1000000u && card->IsActive()) {
          card->SetActive(false);
          PostToMainFrame(vkmsg::UM_DEVICE_DISCONNECT, card);
        }
        const platform::HWND pane = DeviceServices().GetAlarmPaneWindow();
        // The flag is 1 for 0x40000 exactly; every other value, the one for a disconnect included,
        // posts 0.
        if (pane != 0) PostDeviceMessage(pane, vkmsg::UM_POWER_SUPPLY_CHANGE, card, value == 0x40000u ? 1 : 0);
        break;
      }
      default:
        break;
    }
  VK_CATCH_VOID("CVkFrameController::HandlePowerRailChange()")
}

void CVkFrameController::HandleCardChange(uint32_t type, uint32_t value) {
  VK_TRY
    if (CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return;
    // The card settles first; the receive thread does not wait for it.
    std::weak_ptr<CVkDevice> weak = shared_from_this();
    // The delayed call holds only a weak pointer, so waiting does not keep the controller alive;
    // if it is gone by then, the change is dropped. Type and value are captured by copy because
    // the notification is long finished when the call runs.
    RunAfterDelay(kCardChangeWait, [weak, type, value] {
      if (auto self = std::static_pointer_cast<CVkFrameController>(weak.lock())) self->CardChangeAfterWait(type, value);
    });
  VK_CATCH_VOID("CVkFrameController::HandleCardChange()")
}

// Second half of HandleCardChange, run after the wait. A removed card is set inactive and
// announced, a present one has its data fetched, and the pair is told in either case.
void CVkFrameController::CardChangeAfterWait(uint32_t type, uint32_t value) {
  VK_TRY
    const uint16_t boardClass = LowHalf(type);
    const uint16_t board = HighHalf(type);
    bool known = true;
    bool removed = false;
    switch (boardClass) {
      case FCBoardKind::Input:
      case FCBoardKind::Output:
        // Input and output cards need the exact value, matrix and power cards only the bit:
        // 0x1000001 removes a matrix card but not an input card.
        removed = value == 0x1000000u;
        break;
      case FCBoardKind::Matrix:
      case FCBoardKind::Power:
        removed = (value & 0x1000000u) != 0;
        break;
      default:
        known = false;
        break;
    }
    if (known) {
      auto card = FindCard(boardClass, board);
      if (removed) {
        // An inactive card was already announced as gone, so a repeated removal posts no second
        // disconnect and fetches nothing.
        if (card && card->IsActive()) {
          card->SetActive(false);
          PostToMainFrame(vkmsg::UM_DEVICE_DISCONNECT, card);
          FetchOtherBoardData(boardClass, board);
          PostStatChangeNotify(card, Bit::CardChange, boardClass, board);
          PostStatChangeNotify(card->GetParent(), Bit::CardChange, boardClass, board);
        }
      } else if (card) {
        FetchOtherBoardData(boardClass, board);
      }
    }
    // Reached for unknown classes and absent cards too, so the pair hears of each change that gets
    // this far.
    PostStatChangeNotify(GetParent(), Bit::CardChange, boardClass, board);
  VK_CATCH_VOID("CVkFrameController::HandleCardChange()")
}

void CVkFrameController::HandleSignalChange(uint32_t type, uint32_t value) {
  VK_TRY
    if (LowHalf(type) != FCBoardKind::Input) return;
    auto pair = GetPair();
    auto card = pair ? pair->GetInputCard(HighHalf(type)) : nullptr;
    if (!card) return;
    // The value is the card's whole signal word: the ports whose signal it
    // changes are found by comparing, and each is named to the pages.
    const int ports = card->GetInputCount();
    std::vector<bool> before(static_cast<size_t>(ports));
    // The flags must be saved before SetPortSignal overwrites the word they are read from;
    // afterwards there would be nothing to compare with.
    for (int p = 0; p < ports; ++p) before[static_cast<size_t>(p)] = card->GetPortFlag(p);
    card->SetPortSignal(1, LowHalf(value));
    bool named = false;
    for (int p = 0; p < ports; ++p) {
      if (card->GetPortFlag(p) == before[static_cast<size_t>(p)]) continue;
      // One refresh for each port whose flag flipped, with the port as last argument.
      PostP2Refresh(card, Bit::Signal, 1, LowHalf(value), p);
      named = true;
    }
    // The word may change without flipping a flag; the card then gets a single notice that names
    // no port.
    if (!named) PostStatChangeNotify(card, Bit::Signal, 1, LowHalf(value));
  VK_CATCH_VOID("CVkFrameController::HandleSignalChange()")
}

void CVkFrameController::HandleFanStatus(uint32_t type, uint32_t value) {
  VK_TRY
    const int fan = LowHalf(type);
    // Fans count from 1 in the notification but from 0 in the record, hence the fan - 1 below. Fan
    // 0 and numbers beyond the frame or the record are ignored.
    if (fan == 0 || fan > GetFanCount() || fan > static_cast<int>(FCOwnRecord::kMaxFans)) return;
    const uint16_t newPowers = LowHalf(value);
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "FC[%s]:HandleFanStatus nFanID=%d, nId=%d nNewPowers=%d",
                                      GetIPAddress().c_str(), fan, HighHalf(type), newPowers);
    // Read the old bits before SetFanWord replaces them; the masks below depend on the difference.
    const uint16_t oldPowers = LowHalf(GetFanWord(fan - 1));
    SetFanWord(fan - 1, value);
    // Only bits that changed are reported. From 0x0003 to 0x0006 the set mask is 0x0004, an error
    // for supply 3, and the clear mask is 0x0001, an all-clear for supply 1.
    const uint16_t setMask = static_cast<uint16_t>(newPowers & ~oldPowers);
    const uint16_t clearMask = static_cast<uint16_t>(oldPowers & ~newPowers);
    if (clearMask != 0) InsertFanAlarm(clearMask, fan, true);
    if (setMask != 0) InsertFanAlarm(setMask, fan, false);
    auto frame = GetMatrixFrame();
    // Bit 31 is the fan's good bit. It and bit 30 are tested apart from the supply bits, and the 0
    // passed to InsertFanAlarm makes the event speak of the fan as a whole.
    const bool good = (value & 0x80000000u) != 0;
    if (frame) frame->SetFanStatus(static_cast<uint16_t>(fan - 1), good);
    if (!good) InsertFanAlarm(0, fan, false);
    if ((value & 0x40000000u) != 0) InsertFanAlarm(0, fan, true);
    PostStatChangeNotify(GetParent(), Bit::Fan, 0, 0);
  VK_CATCH_VOID("CVkFrameController::HandleFanStatus()")
}

void CVkFrameController::HandleSFPChange(uint32_t type, uint32_t) {
  VK_TRY
    const uint16_t boardClass = LowHalf(type);
    const uint16_t board = HighHalf(type);
    LogBoardNotice("HandleSFPChange", boardClass, board);
    // Only input and output cards are fetched again; the handler posts no notice itself.
    if (boardClass == FCBoardKind::Input || boardClass == FCBoardKind::Output) FetchOtherBoardData(boardClass, board);
  VK_CATCH_VOID("CVkFrameController::HandleSFPChange()")
}

void CVkFrameController::HandleSync1Status(uint32_t type, uint32_t value) {
  HandleSyncStatus(type, value, FCOwnRecord::kSync1Status, Bit::Sync1, "Sync1");
}

void CVkFrameController::HandleSync2Status(uint32_t type, uint32_t value) {
  HandleSyncStatus(type, value, FCOwnRecord::kSync2Status, Bit::Sync2, "Sync2");
}

void CVkFrameController::HandleSyncStatus(uint32_t type, uint32_t value, size_t offset, uint32_t code,
                                          const char* input) {
  VK_TRY
    // Only the controller's own syncs (class 46, board 0).
    if (type != FCBoardKind::FrameController) return;
    // The record is written before the notice goes out, so that a page reading the sync state on
    // the notice gets the new value.
    WriteRecordLong(offset, value);
    PostStatChangeNotify(GetParent(), code, 0, 0);
    InsertSyncAlarm(input, GetSyncState(value));
  VK_CATCH_VOID("CVkFrameController::HandleSyncStatus()")
}

void CVkFrameController::HandlePhysicalSwitch(uint32_t, uint32_t value) {
  VK_TRY
    const uint16_t output = HighHalf(value);
    const uint16_t input = LowHalf(value);
    auto frame = GetMatrixFrame();
    if (frame) frame->SetSwitchInput(output, input);
    PostStatChangeNotify(GetParent(), Bit::PhysicalSwitch, output, input);
    // The pair is notified even without a matrix frame, but the output card can only be found
    // through the frame.
    if (auto card = frame ? frame->GetOutputCardOfOutput(output) : nullptr)
      PostStatChangeNotify(card, Bit::PhysicalSwitch, output, input);
  VK_CATCH_VOID("CVkFrameController::HandlePhysicalSwitch()")
}

void CVkFrameController::HandleParameterChange(uint32_t type, uint32_t value) {
  VK_TRY
    if (LowHalf(type) != FCBoardKind::Output) return;
    // Here the board number comes from the high half of the value, not of the type as in most
    // handlers.
    const uint16_t board = HighHalf(value);
    LogBoardNotice("HandleParameterChange", FCBoardKind::Output, board);
    RequestVideoData(FCBoardKind::Output, board, 0);
  VK_CATCH_VOID("CVkFrameController::HandleParameterChange()")
}

void CVkFrameController::HandleMatrixDualChange(uint32_t type, uint32_t value) {
  VK_TRY
    const uint16_t number = LowHalf(type);
    auto pair = GetPair();
    auto card = pair ? pair->GetMatrixCard(number) : nullptr;
    if (!card) return;
    // The old word keeps its bits outside the role mask and the value is laid over them. Old role
    // bits must be cleared first, otherwise a card that changed roles would carry both.
    card->SetStatusWord(value | (card->GetStatusWord() & ~uint32_t{P2_STATUS_ROLE_BITS}));
    PostStatChangeNotify(card, Bit::MatrixDual, FCBoardKind::Matrix, number);
    // The pair needs no test here, since a card was found through it.
    PostStatChangeNotify(pair->GetMatrixContainer(), Bit::MatrixDual, FCBoardKind::Matrix, number);
    PostToMainFrame(vkmsg::UM_P2_DUAL_CHANGE, card);
  VK_CATCH_VOID("CVkFrameController::HandleMatrixDualChange()")
}

void CVkFrameController::HandleChangeoverModeChange(uint32_t type, uint32_t) {
  VK_TRY
    if (auto pair = GetPair()) pair->SetChangeoverWord(type);
    PostStatChangeNotify(GetParent(), Bit::Changeover, 0, 0);
  VK_CATCH_VOID("CVkFrameController::HandleChangeoverModeChange()")
}

void CVkFrameController::HandleLockChange(uint32_t type, uint32_t) {
  VK_TRY
    const uint16_t boardClass = LowHalf(type);
    const uint16_t board = HighHalf(type);
    LogBoardNotice("HandleLockChange", boardClass, board);
    // A lock change matters only for output cards, whose data is fetched again; other classes are
    // just logged.
    if (boardClass == FCBoardKind::Output) FetchOtherBoardData(boardClass, board);
  VK_CATCH_VOID("CVkFrameController::HandleLockChange()")
}

// --- own record writes ---------------------------------------------------------------------------------------

void CVkFrameController::WriteRecordLong(size_t offset, uint32_t value) {
  // The lock keeps a reader that takes it too from seeing a half-written word, and being recursive
  // it may already be held by the caller. A write that would pass the end of the record is dropped
  // without a sign.
  std::lock_guard<std::recursive_mutex> g(StateLock());
  if (offset + 4 <= sizeof(record_.bytes)) platform::PutBE32(record_.bytes + offset, value);
}

void CVkFrameController::SetFanWord(int fan, uint32_t word) {
  if (fan < 0 || fan >= static_cast<int>(FCOwnRecord::kMaxFans)) return;
  // Each fan entry takes 6 bytes with its status word 2 bytes in, so fan index 2 is written at
  // kFans + 14. The index counts from 0.
  WriteRecordLong(FCOwnRecord::kFans + 6 * static_cast<size_t>(fan) + 2, word);
}

// --- start-up check -----------------------------------------------------------------------------------------------

void CVkFrameController::CheckInitialSyncAndFans() {
  // Raises events for conditions that already exist at start-up, for which no change notification
  // would come. For the syncs only state 2, the bad one, is reported; good and absent syncs stay
  // silent.
  VK_TRY
    if (GetSyncState(GetSync1Status()) == 2) InsertSyncAlarm("Sync1", 2);
    if (GetSyncState(GetSync2Status()) == 2) InsertSyncAlarm("Sync2", 2);
    auto pair = GetPair();
    auto frame = GetMatrixFrame();
    // Keys 0 and 1 of the pair are shared by all fans of the frame.
    auto flag = [&](uint32_t key) { return pair ? pair->GetConditionFlag(key) != 0 : false; };
    auto setFlag = [&](uint32_t key, bool on) {
      if (pair) pair->SetConditionFlag(key, on ? 1 : 0);
    };
    const int fans = GetFanCount();
    for (int i = 0; i < fans; ++i) {
      const uint32_t w = GetFanWord(i);
      const bool good = (w & 0x80000000u) != 0;
      if (!good) {
        if (!flag(0)) {
          InsertFanAlarm(0, i + 1, false);
          setFlag(0, true);
        }
      } else {
        setFlag(0, false);
      }
      // The frame learns the state of each fan, whether or not an event was raised; it counts from
      // 0 while the events count from 1.
      if (frame) frame->SetFanStatus(static_cast<uint16_t>(i), good);
      if (good && (w & 0x40000000u) == 0 && !flag(1)) {
        InsertFanAlarm(w, i + 1, false);
        setFlag(1, true);
      } else {
        setFlag(1, false);
      }
    }
  VK_CATCH_VOID("CVkFrameController::CheckInitialSyncAndFans()")
}

// --- card checks
// ------------------------------------------------------------------------------------------------------

const CVkSFPVenderManager* CVkFrameController::Venders() const {
  // A set stored in venders_ takes precedence over the shared instance. The pointer is loaded
  // once, so the one tested is the one returned.
  const CVkSFPVenderManager* set = venders_.load();
  return set != nullptr ? set : CVkSFPVenderManager::GetInstance();
}

// Compares the card's present parser with one built over the old record, module by module. Changes
// of module and signal become events at once, while threshold alarms are collected and sent as one
// event per kind at the end. Without an old record only the thresholds and the module type are
// checked.
void CVkFrameController::CheckSFPBoardStatus(uint16_t boardClass, uint16_t board,
                                             const p2_present_board_data* oldRecord) {
  VK_TRY
    const bool input = boardClass == FCBoardKind::Input;
    if (!input && boardClass != FCBoardKind::Output) return;
    auto pair = GetPair();
    if (!pair) return;
    std::shared_ptr<CVkFrameControllerIOCard> card;
    std::shared_ptr<IVkFrameControllerIOParser> parser;
    std::shared_ptr<IVkFrameControllerIOParser> oldParser;
    if (input) {
      auto in = pair->GetInputCard(board);
      if (in) parser = in->GetParser();
      if (oldRecord) oldParser = CreateInputParser(oldRecord);
      card = in;
    } else {
      auto out = pair->GetOutputCard(board);
      if (out) parser = out->GetParser();
      if (oldRecord) oldParser = CreateOutputParser(oldRecord);
      card = out;
    }
    if (!card || !parser) return;
    const int kind = parser->GetParserKind();
    // Only the two fiber kinds carry SFP modules; the cast below then reaches their SFP readings.
    if (kind != 3 && kind != 4) return;
    const auto* sfp = dynamic_cast<const CVkFrameControllerSubbaordSFP*>(parser.get());
    if (!sfp) return;
    // A card replaced by one of another kind has a different module layout, so comparing slot by
    // slot would mean nothing and the whole check is left out.
    if (oldRecord && (!oldParser || oldParser->GetParserKind() != kind)) return;
    // A cast of a null pointer gives null, so a missing old record simply leaves oldSfp null.
    const auto* oldSfp = dynamic_cast<const CVkFrameControllerSubbaordSFP*>(oldParser.get());

    std::vector<int> lists[IVkFrameControllerIOParser::SFP_ALARM_COUNT];
    // Input cards are measured against the receive limits, output cards against the transmit
    // limits.
    const uint16_t powerHigh = input ? GetSFPRxPowerHighThreshold() : GetSFPTxPowerHighThreshold();
    const uint16_t powerLow = input ? GetSFPRxPowerLowThreshold() : GetSFPTxPowerLowThreshold();
    const CVkSFPVenderManager* venders = Venders();
    for (int m = 0; m < sfp->GetModuleCount(); ++m) {
      const uint16_t code = sfp->GetVendorCode(m);
      if (oldSfp && oldSfp->GetVendorCode(m) != code) {
        // The new code alone decides the event: valid means inserted, otherwise removed. Swapping
        // one valid module for another with a different code therefore reports an insertion and no
        // removal.
        const bool inserted = IsValidSfpVendorCrc(code);
        const int32_t id = inserted ? vkevent::SfpInserted : vkevent::SfpRemoved;
        InsertAlarm(card, EventText(id, {m + 1}), id, inserted ? kEvent : kMinor);
      }
      // Without a valid vendor code there is no module to judge, so the readings of the slot are
      // not tested.
      if (!IsValidSfpVendorCrc(code)) continue;
      using P = IVkFrameControllerIOParser;
      RaiseOnce(*parser, P::SFP_ALARM_TEMPERATURE, m, sfp->IsTemperatureHigh(m, GetSFPTempHighThreshold()),
                lists[P::SFP_ALARM_TEMPERATURE]);
      RaiseOnce(*parser, P::SFP_ALARM_VOLTAGE_HIGH, m, sfp->IsVoltageHigh(m, GetSFPVoltageHighThreshold()),
                lists[P::SFP_ALARM_VOLTAGE_HIGH]);
      RaiseOnce(*parser, P::SFP_ALARM_VOLTAGE_LOW, m, sfp->IsVoltageLow(m, GetSFPVoltageLowThreshold()),
                lists[P::SFP_ALARM_VOLTAGE_LOW]);
      const SFPVenderRecord* vendor = venders ? venders->FindVender(code) : nullptr;
      // An input card needs a receiving module and an output card one that is not. A vendor code
      // the manager does not know is never called wrong.
      const bool wrongType = vendor != nullptr && (input ? !vendor->rx : vendor->rx);
      if (wrongType) {
        if (!parser->GetSFPAlarmFlag(P::SFP_ALARM_WRONG_TYPE, m)) {
          lists[P::SFP_ALARM_WRONG_TYPE].push_back(m + 1);
          parser->SetSFPAlarmFlag(P::SFP_ALARM_WRONG_TYPE, m, true);
        }
        // A module of the wrong type gets no power or signal checks, as its channels do not fit
        // the card's direction.
        continue;
      }
      parser->SetSFPAlarmFlag(P::SFP_ALARM_WRONG_TYPE, m, false);
      // Each module has two channels: module index 3 owns channels 6 and 7, which appear as 7 and
      // 8 in the power lists.
      for (int c = 2 * m; c <= 2 * m + 1; ++c) {
        // An ignored channel keeps its power flags untouched, but its signal change is still
        // looked at.
        if (!card->IsIgnorePower(static_cast<uint16_t>(c))) {
          RaiseOnce(*parser, P::SFP_ALARM_POWER_HIGH, c, sfp->IsPowerHigh(c, powerHigh),
                    lists[P::SFP_ALARM_POWER_HIGH]);
          RaiseOnce(*parser, P::SFP_ALARM_POWER_LOW, c, sfp->IsPowerLow(c, powerLow), lists[P::SFP_ALARM_POWER_LOW]);
        }
        // Signal events need both an input card and an old record, because output parsers keep no
        // port flag and a change needs something to compare with.
        if (input && oldParser) {
          const bool now = parser->GetPortFlag(c);
          if (now != oldParser->GetPortFlag(c)) {
            const int32_t id = now ? vkevent::SfpSignalDetected : vkevent::SfpNoSignal;
            InsertAlarm(card, EventText(id, {c}), id, now ? kEvent : kMinor);
          }
        }
      }
    }
    // One event for each kind with new entries, in table order; conditions whose flag was already
    // set are not in the lists.
    for (const SfpList& list : kSfpLists) {
      if (lists[list.alarm].empty()) continue;
      InsertAlarm(card, EventText(list.eventId, {FormatNumberRanges(lists[list.alarm])}), list.eventId, kMinor);
    }
  VK_CATCH_VOID("CVkFrameController::CheckSFPBoardStatus()")
}

void CVkFrameController::CheckLockRateBoardStatus(uint16_t boardClass, uint16_t board,
                                                  const p2_present_board_data* oldRecord) {
  VK_TRY
    if (boardClass != FCBoardKind::Output) return;
    const int32_t severity = CatalogueType(vkevent::OutputLockRateChanged);
    // A catalogue type of 0 switches the check off before any parser is built; otherwise it serves
    // as the severity of each event.
    if (severity == 0) return;
    auto pair = GetPair();
    auto card = pair ? pair->GetOutputCard(board) : nullptr;
    if (!card || !oldRecord) return;
    // The old record gets a parser of its own, picked from its own model code, while the new texts
    // come from the card. The card must therefore hold the new record before this runs.
    auto oldParser = CreateOutputParser(oldRecord);
    if (!oldParser) return;
    const int ports = card->GetOutputCount();
    for (int i = 0; i < ports; ++i) {
      const std::string before = oldParser->GetPortStatusText(i);
      const std::string now = card->GetPortStatusText(i);
      // The texts are compared, not the raw bytes, so a change from 0x80 to 0x90 raises nothing:
      // both read "Unlocked".
      if (before == now) continue;
      InsertAlarm(card, EventText(vkevent::OutputLockRateChanged, {i + 1, before, now}), vkevent::OutputLockRateChanged,
                  severity);
    }
  VK_CATCH_VOID("CVkFrameController::CheckLockRateBoardStatus()")
}

// --- alarm records ---------------------------------------------------------------------------------------------------

void CVkFrameController::InsertAlarm(const CVkDevicePtr& device, const std::string& message, int32_t eventId,
                                     int32_t severity) {
  // The other Insert functions and both card checks end here, so this is the one place where
  // alarms leave the controller.
  PostSystemEvent(eventId, device, message, severity);
}

// Any supply bit in the low half makes the event name those supplies; with none set it speaks of
// the whole fan. The high half is dropped, so a complete fan word may be passed. The flag chooses
// between the all-clear and the error, and the fan counts from 1.
void CVkFrameController::InsertFanAlarm(uint32_t bits, int fan, bool flag) {
  VK_TRY
    const uint16_t powers = LowHalf(bits);
    int32_t id = 0;
    std::string text;
    if (powers != 0) {
      id = flag ? vkevent::SupplyFanOk : vkevent::SupplyFanError;
      text = EventText(id, {GetPowerFanAlamrString(powers), fan});
    } else {
      id = flag ? vkevent::FanOk : vkevent::CheckFan;
      text = EventText(id, {fan});
    }
    InsertAlarm(GetPairDevice(), text, id, CatalogueType(id));
  VK_CATCH_VOID("CVkFrameController::InsertFanAlarm()")
}

void CVkFrameController::InsertSyncAlarm(const std::string& input, int state) {
  // State 1 is good, 2 is bad and anything else counts as no sync. The input name is put straight
  // before the catalogue text with no separator added here.
  VK_TRY
    const int32_t id = state == 1 ? vkevent::SyncGood : state == 2 ? vkevent::SyncBad : vkevent::SyncNone;
    InsertAlarm(GetParent(), input + EventText(id, {}), id, CatalogueType(id));
  VK_CATCH_VOID("CVkFrameController::InsertSyncAlarm()")
}

void CVkFrameController::InsertAspectAlarm(const CVkFrameControllerOutput& card) {
  VK_TRY
    const int32_t id = vkevent::OutputNoAspectChange;
    // The event is filed under the pair and names the card only by its board number in the text.
    InsertAlarm(GetParent(), EventText(id, {card.GetBoardNumber()}), id, CatalogueType(id));
  VK_CATCH_VOID("CVkFrameController::InsertAspectAlarm()")
}

// --- texts
// --------------------------------------------------------------------------------------------------------------

std::string CVkFrameController::GetPowerFanAlamrString(uint16_t bits) {
  std::string text;
  // Bit k stands for supply k + 1, so 0x0005 gives "Power Supply 1,3". With no bit set the text
  // stays empty and gets no prefix.
  for (int k = 0; k < 16; ++k)
    if ((bits & (1u << k)) != 0) text += std::to_string(k + 1) + ",";
  while (!text.empty() && text.back() == ',') text.pop_back();
  return text.empty() ? text : "Power Supply " + text;
}

std::string CVkFrameController::GetPowerFanAlarmText(int fan) const {
  // The fan counts from 0 here, unlike in InsertFanAlarm; outside the record the text is empty.
  if (fan < 0 || fan >= static_cast<int>(FCOwnRecord::kMaxFans)) return {};
  return GetPowerFanAlamrString(LowHalf(GetFanWord(fan)));
}

// Joins runs of consecutive numbers: 1, 2, 3, 5 becomes "[1 - 3], [5]". The numbers should come in
// ascending order, as the module loop delivers them; a duplicate or a step back starts a new
// bracket. An empty list gives an empty text.
std::string CVkFrameController::FormatNumberRanges(const std::vector<int>& numbers) {
  std::string text;
  // Large enough for two integers of full length with sign, brackets and separator, about 30
  // characters.
  char run[48];
  for (size_t i = 0; i < numbers.size();) {
    size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (j == i)
      std::snprintf(run, sizeof(run), "[%d], ", numbers[i]);
    else
      std::snprintf(run, sizeof(run), "[%d - %d], ", numbers[i], numbers[j]);
    text += run;
    // The loop header has no step of its own; this jump past the finished run is what moves it on
    // and ends it.
    i = j + 1;
  }
  while (!text.empty() && (text.back() == ',' || text.back() == ' ')) text.pop_back();
  return text;
}
