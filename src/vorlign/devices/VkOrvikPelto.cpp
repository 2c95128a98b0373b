/*
 * Stores the latest records of a frame's boards, raises events when a new record shows a fault or,
 * for I/O boards, a recovery, and hands connection and send calls to the Zarn pair that is its
 * first child. SetBoardData sends board 1, the object's own board, to SetOwnBoardData and compares
 * other boards through the frame's sub-board devices. Both paths read the old state before storing
 * the new record, because the own status getters decode from that store. The matrix configuration,
 * switch map and SFP block share dataLock_. Serialize checks a whole saved entry before passing
 * its records through SetBoardData and sending them.
 */
#include "vorlign/devices/VkOrvikPelto.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "corvane/model/Archive.h"
#include "corvane/model/OrvikBoardData.h"
#include "platform/ByteOrder.h"
#include "platform/Net.h"
#include "vorlign/communication/VkDiscoveryServices.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/EventText.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/devices/OrvikAddress.h"
#include "vorlign/devices/VkOrvikHAPelto.h"
#include "vorlign/devices/VkOrvikHAZarn.h"
#include "vorlign/devices/VkOrvikSubBoard.h"
#include "vorlign/devices/VkOrvikSubBoards.h"
#include "vorlign/devices/VkOrvikZarn.h"

namespace {

// States of an I/O board that the Pelto compares.
struct BoardStates {
  // These defaults stand for a board without an earlier record. A flag that starts false cannot go
  // bad, so a first record raises no WentBad event, but each supply or fan flag that is good in it
  // counts as a recovery.
  bool temperatureNormal = false;
  bool power1 = false;
  bool power2 = false;
  bool fan1 = false;
  bool fan2 = false;
  // 3 is the good value of these rails. A board whose first record has v1p2 at 2 therefore goes
  // from 3 to 2 and raises its failure at once.
  int vio1 = 3;
  int vio2 = 3;
  int v1p2 = 3;
  int v3p3 = 3;
  int v24 = 3;
  // Follows another rule than the rails above: 0 is the fault and other values are good. Starting
  // at 1 lets a first record with 0 raise BoardPower2V5Failed.
  int lastRail = 1;
};

// Takes a snapshot by value, so SetBoardData can call it before and after storing a record and
// compare the two, although both come from the same device object.
BoardStates ReadStates(const CVkOrvikSubBoard& board) {
  BoardStates s;
  s.temperatureNormal = board.IsTemperatureNormal();
  s.power1 = board.IsPowerSupply1OK();
  s.power2 = board.IsPowerSupply2OK();
  s.fan1 = board.IsFan1OK();
  s.fan2 = board.IsFan2OK();
  s.vio1 = board.GetVIO1Status();
  s.vio2 = board.GetVIO2Status();
  s.v1p2 = board.Get1pt2VStatus();
  s.v3p3 = board.Get3pt3VStatus();
  s.v24 = board.Get24VStatus();
  s.lastRail = board.Get2pt5VStatus();
  return s;
}

// Which rows of the I/O board table apply.
enum BoardRowFilter { kAll, kStandardOnly, kRails, kRailsStandardOnly };

// One row of the I/O board comparison: the event and when it is raised.
struct BoardAlarmRow {
  // Serves both as the posted event code and as the key for its text in CatalogueText.
  int32_t code;
  // SetBoardData skips the two StandardOnly kinds when this Pelto is enhanced and the two Rails
  // kinds when the board is a MADI board. kRailsStandardOnly thus needs a standard Pelto and a
  // board that is not MADI.
  BoardRowFilter filter;
  // The rows use lambdas without captures, which convert to this plain function pointer. A lambda
  // that captured anything would not fit here.
  bool (*raised)(const BoardStates& old, const BoardStates& now);
};

// Tests for the change and not the state, so a lasting fault is reported once: the values true,
// false, false give one event, at the second record.
bool WentBad(bool old, bool now) { return old && !now; }
bool WentGood(bool old, bool now) { return !old && now; }
// A value other than 3 is a failure, and a move between two bad values counts again: 3 to 1
// raises, 1 to 1 does not, 1 to 2 raises, 2 to 3 does not.
bool RailFailed(int old, int now) { return now != 3 && now != old; }

// Rows are tested from top to bottom and one record may raise several, so the row order is the
// order of posting. If power1 goes bad and v1p2 drops from 3 to 0 together, BoardSupply1FanError
// is posted before BoardPower1V2Failed.
constexpr BoardAlarmRow kBoardAlarms[] = {
    {vkevent::BoardOverTemperature, kAll,
     [](const BoardStates& o, const BoardStates& n) { return WentBad(o.temperatureNormal, n.temperatureNormal); }},
    {vkevent::BoardSupply1FanError, kAll,
     [](const BoardStates& o, const BoardStates& n) { return WentBad(o.power1, n.power1); }},
    {vkevent::BoardSupply1FanOk, kAll,
     [](const BoardStates& o, const BoardStates& n) { return WentGood(o.power1, n.power1); }},
    {vkevent::BoardSupply2FanError, kStandardOnly,
     [](const BoardStates& o, const BoardStates& n) { return WentBad(o.power2, n.power2); }},
    {vkevent::BoardCheckFan2, kStandardOnly,
     [](const BoardStates& o, const BoardStates& n) { return WentBad(o.fan2, n.fan2); }},
    {vkevent::BoardPower3V3Failed, kStandardOnly,
     [](const BoardStates& o, const BoardStates& n) { return RailFailed(o.v3p3, n.v3p3); }},
    {vkevent::BoardSupply2FanOk, kAll,
     [](const BoardStates& o, const BoardStates& n) { return WentGood(o.power2, n.power2); }},
    {vkevent::BoardCheckFan1, kAll, [](const BoardStates& o, const BoardStates& n) { return WentBad(o.fan1, n.fan1); }},
    {vkevent::BoardFan1Ok, kAll, [](const BoardStates& o, const BoardStates& n) { return WentGood(o.fan1, n.fan1); }},
    {vkevent::BoardFan2Ok, kAll, [](const BoardStates& o, const BoardStates& n) { return WentGood(o.fan2, n.fan2); }},
    {vkevent::BoardVio1Failed, kRails,
     [](const BoardStates& o, const BoardStates& n) { return RailFailed(o.vio1, n.vio1); }},
    {vkevent::BoardVio2Failed, kRailsStandardOnly,
     [](const BoardStates& o, const BoardStates& n) { return RailFailed(o.vio2, n.vio2); }},
    {vkevent::BoardPower24VFailed, kRailsStandardOnly,
     [](const BoardStates& o, const BoardStates& n) { return RailFailed(o.v24, n.v24); }},
    {vkevent::BoardPower1V2Failed, kAll,
     [](const BoardStates& o, const BoardStates& n) { return RailFailed(o.v1p2, n.v1p2); }},
    {vkevent::BoardPower2V5Failed, kAll,
     [](const BoardStates& o, const BoardStates& n) { return n.lastRail == 0 && n.lastRail != o.lastRail; }},
};

// The Pelto's own decoded states.
struct OwnStates {
  std::string powerText;
  // Compared by CompareOwnStandard, where 3 is good for the first five and only 0 is a fault for
  // v2p5.
  int vio1 = 0, vio2 = 0, v1p2 = 0, v3p3 = 0, v24 = 0, v2p5 = 0;
  // Compared by CompareOwnEnhanced, where 1 is the good value.
  int e1p0 = 0, e2p5 = 0, e3p3 = 0, serdes1 = 0, serdes2 = 0;
  int temperature = 0;
  // Index 0 holds link 1, and a value of 0 means the link is down.
  int links[4] = {0, 0, 0, 0};
};

// Fills both the standard and the enhanced fields through the one layout the flag selects. Each
// compare method must read just the fields that belong to the layout it asked for.
OwnStates DecodeOwn(const p2_present_board_data& record, bool enhanced) {
  p2_present_board_data copy = record;
  const COrvikBoardData v(static_cast<int>(platform::PayloadReader(copy.bytes).BE32(P2BoardRecord::kBoardType)),
                          copy.bytes + P2BoardRecord::kData, enhanced ? 1 : 0, 0);
  OwnStates s;
  s.vio1 = v.GetVIO1Status();
  s.vio2 = v.GetVIO2Status();
  s.v1p2 = v.Get1pt2VStatus();
  s.v3p3 = v.Get3pt3VStatus();
  s.v24 = v.Get24VStatus();
  s.v2p5 = v.Get2pt5VStatus();
  s.e1p0 = v.GetEPelto1p0Status();
  s.e2p5 = v.GetEPelto2p5Status();
  s.e3p3 = v.GetEPelto3p3Status();
  s.serdes1 = v.GetEPeltoSerdes1Status();
  s.serdes2 = v.GetEPeltoSerdes2Status();
  s.temperature = v.GetBoardTemp();
  // The view counts links from 1 and the array from 0, so link 4 lands in links[3].
  for (int link = 1; link <= 4; ++link) s.links[link - 1] = v.GetPeltoFiberLinkStatus(link);
  return s;
}

std::string CatalogueText(int32_t code) { return VkDiscovery::DiscoveryAlarms().GetAlarmText(code); }

// Indexed like OwnStates::links, so the order here must stay link 1 to link 4.
constexpr int32_t kLinkDownCodes[] = {vkevent::Link1Down, vkevent::Link2Down, vkevent::Link3Down, vkevent::Link4Down};

}  // namespace

// --- construction ------------------------------------------------------------------------------

CVkOrvikPelto::CVkOrvikPelto() {
  SetDeviceType(DeviceType::OrvikPelto);
  SetAlias("Pelto");
}

CVkOrvikPelto::~CVkOrvikPelto() = default;

CVkOrvikEPelto::CVkOrvikEPelto() {
  // The base constructor has already run and set the plain Pelto type, so this call replaces it.
  SetDeviceType(DeviceType::OrvikEPelto);
  SetAlias("Pelto");
  SetPortCount(24);
  p2_present_sfp_data block{};
  // RefillSfpFromOwnRecord writes bytes 0 and 1 and the entries from byte 4 on, but never bytes 2
  // and 3. This 4 has to be set here and then stays until SetStatusBlock replaces the whole block.
  platform::PutBE16(block.bytes + 2, 4);
  SetStatusBlock(block);
}

CVkOrvikEPelto::~CVkOrvikEPelto() = default;

// --- tree -----------------------------------------------------------------------------------------

std::shared_ptr<CVkOrvikHAPelto> CVkOrvikPelto::GetHAPelto() const {
  // Gives null both without a parent and with a parent of another type, so callers test the result
  // before use.
  return std::dynamic_pointer_cast<CVkOrvikHAPelto>(GetParent());
}

// Looks at the first child only. A Zarn pair further back in the list is not found, and the
// methods that delegate then fall back to their default results.
std::shared_ptr<CVkOrvikHAZarn> CVkOrvikPelto::GetHAZarn() const {
  CVkDeviceList children;
  GetChildren(children);
  if (children.empty() || !children.front() || children.front()->GetDeviceType() != DeviceType::OrvikHAZarn)
    return nullptr;
  return std::dynamic_pointer_cast<CVkOrvikHAZarn>(children.front());
}

// Looked up again on each call and not kept, so requests follow the pair when its active Zarn
// changes.
std::shared_ptr<CVkOrvikZarn> CVkOrvikPelto::GetActiveZarn() const {
  auto pair = GetHAZarn();
  return pair ? pair->GetActiveZarn() : nullptr;
}

int CVkOrvikPelto::IsRedundantPelto() const {
  auto pair = GetHAZarn();
  return pair ? pair->IsRedundantPelto() : 0;
}

// The result 0 can be a real offset or mean that there is no active Zarn.
uint16_t CVkOrvikPelto::GetOutputOffset() const {
  auto zarn = GetActiveZarn();
  return zarn ? zarn->GetOutputOffset() : 0;
}

std::string CVkOrvikPelto::GetBaseIP() const {
  VK_TRY
    auto pair = GetHAZarn();
    if (!pair) return std::string();
    // The primary controller uses the pair's base address as it is, the other one moves back by
    // half the controller count. With a count of 4 the shift is -4 / 2 = -2, so a last number of
    // 12 becomes 10.
    return platform::net::ShiftLastNumber(pair->GetBaseIP(), IsPrimaryController() ? 0 : -GetMAXControllerCount() / 2);
  VK_CATCH_RETURN("CVkOrvikPelto::GetBaseIP()", std::string())
}

// The suffix tells the two Peltos of one parent apart: a parent GUID of X gives X_1 for the
// redundant one and X_0 for the other. Without a Zarn pair the suffix is 0, and without a parent
// the GUID is empty.
std::string CVkOrvikPelto::GetGUID() const {
  CVkDevicePtr parent = GetParent();
  if (!parent) return std::string();
  return parent->GetGUID() + "_" + (IsRedundantPelto() ? "1" : "0");
}

// A child's GUID reaches up to the fourth underscore. For a_b_c_d_e the child a_b_c_d is looked
// for and given the full GUID to search below itself, while a_b_c_d returns the child itself. With
// fewer than three underscores the GUID cannot name a child.
CVkDevicePtr CVkOrvikPelto::FindChildByGUID(const std::string& guid) const {
  VK_TRY
    if (orvik::NthUnderscore(guid, 3) == std::string::npos) return nullptr;
    const size_t fourth = orvik::NthUnderscore(guid, 4);
    const std::string prefix = fourth == std::string::npos ? guid : guid.substr(0, fourth);
    CVkDeviceList children;
    GetChildren(children);
    for (const auto& child : children) {
      if (!child || child->GetGUID() != prefix) continue;
      return fourth == std::string::npos ? child : child->FindChildByGUID(guid);
    }
    return nullptr;
  VK_CATCH_RETURN("CVkOrvikPelto::FindChildByGUID()", nullptr)
}

// Compares by identity with the parent's active Pelto. Without a parent or an active Pelto the
// pointer is null and the answer is Standby.
std::string CVkOrvikPelto::GetRedundancyStateText() const {
  auto pair = GetHAPelto();
  auto active = pair ? pair->GetActivePelto() : nullptr;
  return active.get() == this ? "Active" : "Standby";
}

// --- delegation ------------------------------------------------------------------------------------

int CVkOrvikPelto::Connect() {
  // Without a Zarn pair, Connect and Disconnect return 1 while CheckActive and IsConnectionValid
  // return 0, so callers should not read the four results alike.
  auto pair = GetHAZarn();
  return pair ? pair->Connect() : 1;
}

int CVkOrvikPelto::Disconnect() {
  auto pair = GetHAZarn();
  return pair ? pair->Disconnect() : 1;
}

int CVkOrvikPelto::CheckActive() {
  auto pair = GetHAZarn();
  return pair ? pair->CheckActive() : 0;
}

int CVkOrvikPelto::IsConnectionValid() {
  auto pair = GetHAZarn();
  return pair ? pair->IsConnectionValid() : 0;
}

int CVkOrvikPelto::CheckActiveBySync() {
  auto pair = GetHAZarn();
  return pair ? pair->CheckActive() : 0;
}

int CVkOrvikPelto::SendP2TCPMessage(std::unique_ptr<P2Message> message) {
  VK_TRY
    auto zarn = GetActiveZarn();
    // Without an active Zarn the message goes with the pointer: freed here.
    return zarn ? zarn->SendP2TCPMessage(std::move(message)) : E_FAIL;
  VK_CATCH_RETURN("CVkOrvikPelto::SendP2TCPMessage()", E_FAIL)
}

// Writes board type 1 into a copy, so the caller's request keeps its own type. It goes to the Zarn
// pair and not just to the active Zarn; without a pair nothing is sent.
void CVkOrvikPelto::SendFlashTransferRequest(const P2FlashTransferRequest& request) {
  VK_TRY
    P2FlashTransferRequest copy = request;
    platform::PutBE16(copy.data() + P2FlashRequest::kBoardType, 1);
    if (auto pair = GetHAZarn()) pair->SendFlashTransferRequest(copy);
  VK_CATCH_VOID("CVkOrvikPelto::SendFlashTransferRequest()")
}

void CVkOrvikPelto::BeginDownload() {
  if (auto zarn = GetActiveZarn()) zarn->BeginDownload();
}

void CVkOrvikPelto::EndDownload() {
  if (auto zarn = GetActiveZarn()) zarn->EndDownload();
}

// --- board records ----------------------------------------------------------------------------------

int CVkOrvikPelto::GetBoardData(uint16_t board, p2_present_board_data* out) const {
  // Returns 0 when a record was found, which ReadOwnRecord relies on. Board 0 is refused here with
  // -1, and the setters ignore it, so nothing is stored under that number.
  return board == 0 ? -1 : boardData_.GetData(board, out);
}

int CVkOrvikPelto::GetBoardParamData(uint16_t board, p2_present_board_parameter_data* out) const {
  return board == 0 ? -1 : boardParams_.GetData(board, out);
}

void CVkOrvikPelto::SetBoardParamData(uint16_t board, const p2_present_board_parameter_data& record) {
  if (board != 0) boardParams_.SetData(board, &record);
}

// Stores a board's record and posts an event for each table row whose condition holds between the
// old and new states. The events carry the sub-board device and not this Pelto.
void CVkOrvikPelto::SetBoardData(uint16_t board, const p2_present_board_data& record) {
  VK_TRY
    if (board == 0) return;
    // The own board has no sub-board device to compare through. It returns here because
    // SetOwnBoardData does the storing and comparing itself.
    if (board == 1) {
      SetOwnBoardData(record);
      return;
    }
    auto pair = GetHAPelto();
    auto boards = pair ? pair->GetSubBoards() : nullptr;
    auto device = boards ? boards->GetBoard(board) : nullptr;
    BoardStates old;
    p2_present_board_data stored{};
    // Must run before SetData below, or old and new would be read from the same record and no
    // change would be seen. If no earlier record exists, old keeps its defaults. A device implies
    // a pair, so pair needs no test of its own.
    if (device && pair->GetBoardData(board, &stored) == 0) old = ReadStates(*device);
    boardData_.SetData(board, &record);
    // The record is kept even when the frame has no device for the board; only the comparison is
    // left out.
    if (!device) return;
    const BoardStates now = ReadStates(*device);
    const bool enhanced = IsEPelto();
    const bool madi = CVkOrvikSubBoard::IsMadiBoard(device->GetBoardType());
    for (const auto& row : kBoardAlarms) {
      if ((row.filter == kStandardOnly || row.filter == kRailsStandardOnly) && enhanced) continue;
      if ((row.filter == kRails || row.filter == kRailsStandardOnly) && madi) continue;
      if (!row.raised(old, now)) continue;
      // The text counts boards one lower than the record does, so board 2 is shown as 1.
      PostAlarmRecord(row.code, FormatEventText(CatalogueText(row.code), {board - 1}), device);
    }
  VK_CATCH_VOID("CVkOrvikPelto::SetBoardData()")
}

// The old text and old record are fetched before StoreOwnRecord, because GetPowerStatusText
// decodes whatever is stored at that moment. Without an earlier record the old text is ERROR and
// the old record is all zeros.
void CVkOrvikPelto::SetOwnBoardData(const p2_present_board_data& record) {
  VK_TRY
    const std::string oldText = GetPowerStatusText();
    p2_present_board_data old{};
    ReadOwnRecord(old);
    StoreOwnRecord(record);
    CompareOwnStandard(old, record, oldText, GetPowerStatusText());
  VK_CATCH_VOID("CVkOrvikPelto::SetOwnBoardData()")
}

// Keeps the same order as the base method but compares through the enhanced layout, then rebuilds
// the SFP block, which the base method does not touch.
void CVkOrvikEPelto::SetOwnBoardData(const p2_present_board_data& record) {
  VK_TRY
    const std::string oldText = GetPowerStatusText();
    p2_present_board_data old{};
    ReadOwnRecord(old);
    StoreOwnRecord(record);
    CompareOwnEnhanced(old, record, oldText, GetPowerStatusText());
    RefillSfpFromOwnRecord(record);
  VK_CATCH_VOID("CVkOrvikEPelto::SetOwnBoardData()")
}

void CVkOrvikPelto::CompareOwnStandard(const p2_present_board_data& oldRecord, const p2_present_board_data& newRecord,
                                       const std::string& oldText, const std::string& newText) {
  const OwnStates o = DecodeOwn(oldRecord, false);
  const OwnStates n = DecodeOwn(newRecord, false);
  // Needs the object to be owned by a shared_ptr already, so an own board record must not be set
  // from a constructor.
  CVkDevicePtr self = shared_from_this();
  auto raise = [&self](int32_t code) { PostAlarmRecord(code, CatalogueText(code), self); };
  // Fires on the step from OK to ERROR. A first record that is already bad does not raise it,
  // since the old text is ERROR too; the single rail checks below still run.
  if (newText != "OK" && newText != oldText) raise(vkevent::PowerRailFailed);
  if (RailFailed(o.vio1, n.vio1)) raise(vkevent::Vio1Failed);
  if (RailFailed(o.vio2, n.vio2)) raise(vkevent::Vio2Failed);
  if (RailFailed(o.v1p2, n.v1p2)) raise(vkevent::Power1V2Failed);
  if (RailFailed(o.v3p3, n.v3p3)) raise(vkevent::Power3V3Failed);
  if (RailFailed(o.v24, n.v24)) raise(vkevent::Power24VFailed);
  if (n.v2p5 == 0 && n.v2p5 != o.v2p5) raise(vkevent::Power2V5Failed);
  // The limit matches IsTemperatureNormal, which is true below 100. Each new value at or above it
  // raises again: 99 to 100 raises, 100 to 100 does not, 100 to 101 does.
  if (n.temperature >= 100 && n.temperature != o.temperature) raise(vkevent::OverTemperature);
  for (int i = 0; i < 3; ++i)
    if (n.links[i] == 0 && o.links[i] != 0) raise(kLinkDownCodes[i]);
}

void CVkOrvikPelto::CompareOwnEnhanced(const p2_present_board_data& oldRecord, const p2_present_board_data& newRecord,
                                       const std::string& oldText, const std::string& newText) {
  const OwnStates o = DecodeOwn(oldRecord, true);
  const OwnStates n = DecodeOwn(newRecord, true);
  CVkDevicePtr self = shared_from_this();
  auto raise = [&self](int32_t code) { PostAlarmRecord(code, CatalogueText(code), self); };
  // Has the form of RailFailed, but with 1 as the good value: 1 to 0 raises, 0 to 0 does not.
  auto failed = [](int old, int now) { return now != 1 && now != old; };
  if (newText != "OK" && newText != oldText) raise(vkevent::PowerRailFailed);
  if (failed(o.e1p0, n.e1p0)) raise(vkevent::EnhancedPower1V0Failed);
  if (failed(o.e2p5, n.e2p5)) raise(vkevent::EnhancedPower2V5Failed);
  if (failed(o.e3p3, n.e3p3)) raise(vkevent::EnhancedPower3V3Failed);
  if (failed(o.serdes1, n.serdes1)) raise(vkevent::EnhancedSerdes1Failed);
  if (failed(o.serdes2, n.serdes2)) raise(vkevent::EnhancedSerdes2Failed);
  if (n.temperature >= 100 && n.temperature != o.temperature) raise(vkevent::OverTemperature);
  // Raised only when a link goes from up to down, so a link that stays down is not reported again.
  for (int i = 0; i < 4; ++i)
    if (n.links[i] == 0 && o.links[i] != 0) raise(kLinkDownCodes[i]);
}

// Reads the bytes through the enhanced layout whatever board type the record names, so it suits
// just the enhanced Pelto's own record.
void CVkOrvikPelto::RefillSfpFromOwnRecord(const p2_present_board_data& record) {
  p2_present_board_data copy = record;
  const COrvikBoardData view(0, copy.bytes + P2BoardRecord::kData, 1, 0);
  // Held across all four entries so that a reader never gets a half-filled block. The mutex is not
  // recursive, so GetStatusBlock and SetStatusBlock must not be called from here.
  std::lock_guard<std::mutex> g(dataLock_);
  sfp_.bytes[0] = record.bytes[0];
  sfp_.bytes[1] = record.bytes[1];
  for (int i = 0; i < 4; ++i) {
    uint16_t w[4] = {0, 0, 0, 0};
    view.GetEPeltoSFPStatus(i, w[0], w[1], w[2], w[3]);
    // The block holds wavelength, temperature, rx and tx power in that order;
    // the words are placed as stored, without swapping.
    const uint16_t entry[4] = {w[2], w[3], w[1], w[0]};
    // Entries are 8 bytes each and start at byte 4: entry 0 fills bytes 4 to 11 and entry 3 fills
    // bytes 28 to 35.
    std::memcpy(sfp_.bytes + 4 + 8 * i, entry, sizeof(entry));
  }
}

// --- frame data -----------------------------------------------------------------------------------------

void CVkOrvikPelto::SetOrvikMatrixConfiguration(const p2_present_orvik_matrix_configuration& configuration) {
  std::lock_guard<std::mutex> g(dataLock_);
  matrixConfig_ = configuration;
}

p2_present_orvik_matrix_configuration CVkOrvikPelto::GetMatrixConfiguration() const {
  std::lock_guard<std::mutex> g(dataLock_);
  return matrixConfig_;
}

// Compares and stores under one lock, so no other write can slip in between. Returns true only
// when the bytes differ, which tells the caller whether anything changed.
bool CVkOrvikPelto::ReplaceMatrixConfiguration(const p2_present_orvik_matrix_configuration& configuration) {
  std::lock_guard<std::mutex> g(dataLock_);
  if (std::memcmp(matrixConfig_.bytes, configuration.bytes, sizeof(configuration.bytes)) == 0) return false;
  matrixConfig_ = configuration;
  return true;
}

// An output without an entry gives 0, the same as an output stored with input 0. GetSwitchMap
// shows the difference.
uint16_t CVkOrvikPelto::GetSwitchInput(uint16_t output) const {
  std::lock_guard<std::mutex> g(dataLock_);
  auto it = switches_.find(output);
  return it == switches_.end() ? 0 : it->second;
}

// Returns a copy, so the caller can walk through it without holding the lock.
CVkOrvikPelto::SwitchMap CVkOrvikPelto::GetSwitchMap() const {
  std::lock_guard<std::mutex> g(dataLock_);
  return switches_;
}

void CVkOrvikPelto::SetSwitch(uint16_t output, uint16_t input) {
  std::lock_guard<std::mutex> g(dataLock_);
  switches_[output] = input;
}

void CVkOrvikPelto::GetStatusBlock(p2_present_sfp_data* out) const {
  if (!out) return;
  std::lock_guard<std::mutex> g(dataLock_);
  *out = sfp_;
}

void CVkOrvikPelto::SetStatusBlock(const p2_present_sfp_data& block) {
  std::lock_guard<std::mutex> g(dataLock_);
  sfp_ = block;
}

// --- own board status -------------------------------------------------------------------------------------

bool CVkOrvikPelto::ReadOwnRecord(p2_present_board_data& record) const { return boardData_.GetData(1, &record) == 0; }

// Common path of the own board getters: fetch record 1, lay the view for this Pelto's layout over
// it and let the caller's function read one value. The view points into a local record, so that
// function must return a value and not keep the view. T comes from the fallback alone, which is
// why text getters pass a std::string and not a literal.
template <class T, class F>
T CVkOrvikPelto::OwnValue(T fallback, F read) const {
  p2_present_board_data record{};
  if (!ReadOwnRecord(record)) return fallback;
  const COrvikBoardData view(static_cast<int>(platform::PayloadReader(record.bytes).BE32(P2BoardRecord::kBoardType)),
                             record.bytes + P2BoardRecord::kData, IsEPelto() ? 1 : 0, 0);
  return read(view);
}

int32_t CVkOrvikPelto::GetSubInfoEntityType() const {
  p2_present_board_data record{};
  return ReadOwnRecord(record)
             ? static_cast<int32_t>(platform::PayloadReader(record.bytes).BE32(P2BoardRecord::kBoardType))
             : 0;
}

int CVkOrvikPelto::GetBoardTemperature() const {
  return OwnValue(0, [](const COrvikBoardData& v) { return int(v.GetBoardTemp()); });
}
// False without a record, while GetBoardTemperature then gives 0, so the two do not agree until a
// first record is stored.
bool CVkOrvikPelto::IsTemperatureNormal() const {
  return OwnValue(false, [](const COrvikBoardData& v) { return v.GetBoardTemp() < 100; });
}
int CVkOrvikPelto::GetVIO1Status() const {
  return OwnValue(0, [](const COrvikBoardData& v) { return int(v.GetVIO1Status()); });
}
int CVkOrvikPelto::GetVIO2Status() const {
  return OwnValue(0, [](const COrvikBoardData& v) { return int(v.GetVIO2Status()); });
}
int CVkOrvikPelto::Get1pt2VStatus() const {
  return OwnValue(0, [](const COrvikBoardData& v) { return int(v.Get1pt2VStatus()); });
}
int CVkOrvikPelto::Get3pt3VStatus() const {
  return OwnValue(0, [](const COrvikBoardData& v) { return int(v.Get3pt3VStatus()); });
}
int CVkOrvikPelto::Get24VStatus() const {
  return OwnValue(0, [](const COrvikBoardData& v) { return int(v.Get24VStatus()); });
}
int CVkOrvikPelto::Get2pt5VStatus() const {
  return OwnValue(0, [](const COrvikBoardData& v) { return int(v.Get2pt5VStatus()); });
}
int CVkOrvikPelto::GetEPelto1p0Status() const {
  return OwnValue(0, [](const COrvikBoardData& v) { return int(v.GetEPelto1p0Status()); });
}
int CVkOrvikPelto::GetEPelto2p5Status() const {
  return OwnValue(0, [](const COrvikBoardData& v) { return int(v.GetEPelto2p5Status()); });
}
int CVkOrvikPelto::GetEPelto3p3Status() const {
  return OwnValue(0, [](const COrvikBoardData& v) { return int(v.GetEPelto3p3Status()); });
}
int CVkOrvikPelto::GetEPeltoSerdes1Status() const {
  return OwnValue(0, [](const COrvikBoardData& v) { return int(v.GetEPeltoSerdes1Status()); });
}
int CVkOrvikPelto::GetEPeltoSerdes2Status() const {
  return OwnValue(0, [](const COrvikBoardData& v) { return int(v.GetEPeltoSerdes2Status()); });
}

std::string CVkOrvikPelto::GetPowerStatusText() const {
  return OwnValue(std::string("ERROR"), [](const COrvikBoardData& v) {
    // Five rails must read exactly 3, while the 2.5 V state only has to differ from 0. A 24 V
    // state of 2 is enough for ERROR, and so is a missing record, through the fallback.
    const bool ok = v.GetVIO1Status() == 3 && v.GetVIO2Status() == 3 && v.Get1pt2VStatus() == 3 &&
                    v.Get3pt3VStatus() == 3 && v.Get24VStatus() == 3 && v.Get2pt5VStatus() != 0;
    return std::string(ok ? "OK" : "ERROR");
  });
}

std::string CVkOrvikEPelto::GetPowerStatusText() const {
  return OwnValue(std::string("ERROR"), [](const COrvikBoardData& v) {
    // In the enhanced layout a state is good when it is not 0, and the five standard rails are not
    // looked at.
    const bool ok = v.GetEPelto1p0Status() && v.GetEPelto2p5Status() && v.GetEPelto3p3Status() &&
                    v.GetEPeltoSerdes1Status() && v.GetEPeltoSerdes2Status();
    return std::string(ok ? "OK" : "ERROR");
  });
}

std::string CVkOrvikPelto::GetSyncReferenceText() const {
  return OwnValue(std::string(), [](const COrvikBoardData& v) { return GetSignalFormatName(v.GetSyncReference()); });
}

std::string CVkOrvikEPelto::GetSyncReferenceText() const {
  // The enhanced layout's header base puts the sync byte at 0x10B.
  return CVkOrvikPelto::GetSyncReferenceText();
}

std::string CVkOrvikPelto::GetBoardTypeName() const {
  p2_present_board_data record{};
  if (!ReadOwnRecord(record)) return std::string();
  // The leading :: is needed. Without it the name would find this member, which takes no argument,
  // instead of the free function.
  return ::GetBoardTypeName(platform::PayloadReader(record.bytes).BE32(P2BoardRecord::kBoardType));
}

// This and the other version texts are empty without an own record, so empty means not known yet
// and 0 is a version that was read.
std::string CVkOrvikPelto::GetPeltoCPLDVersionText() const {
  return OwnValue(std::string(), [](const COrvikBoardData& v) { return std::to_string(v.GetPeltoCPLDVersion()); });
}
std::string CVkOrvikPelto::GetPeltoV2VersionText() const {
  return OwnValue(std::string(), [](const COrvikBoardData& v) { return std::to_string(v.GetPeltoV2Version()); });
}
std::string CVkOrvikPelto::GetPeltoV4VersionText() const {
  return OwnValue(std::string(), [](const COrvikBoardData& v) { return std::to_string(v.GetPeltoV4Version()); });
}

std::string CVkOrvikPelto::GetSerialNumber() const {
  return OwnValue(std::string(), [](const COrvikBoardData& v) { return v.GetSerialNumber(); });
}

std::string CVkOrvikEPelto::GetSerialNumber() const { return CVkOrvikPelto::GetSerialNumber(); }

// The result is true on every path and says nothing about success. Without an own record, text
// stays as the caller passed it, so it should be set beforehand.
bool CVkOrvikPelto::GetVersionInfo(std::string& text, int versionId) const {
  p2_present_board_data record{};
  if (!ReadOwnRecord(record)) return true;
  if (versionId != 14) {
    text = "0";
    return true;
  }
  const COrvikBoardData v(0, record.bytes + P2BoardRecord::kData, 0, 0);
  // Revisions 5 and 2 give 5.2.0.
  text = std::to_string(v.GetPRIFPGARevision()) + "." + std::to_string(v.GetExpBoardRevision()) + ".0";
  return true;
}

bool CVkOrvikEPelto::GetVersionInfo(std::string& text, int versionId) const {
  p2_present_board_data record{};
  if (!ReadOwnRecord(record)) return true;
  if (versionId != 14) {
    text = "0";
    return true;
  }
  const COrvikBoardData v(0, record.bytes + P2BoardRecord::kData, 1, 0);
  // The enhanced layout supplies a single number here, so version 7 gives 7.0.0.
  text = std::to_string(v.GetEPeltoFPAGVersion()) + ".0.0";
  return true;
}

// --- requests ------------------------------------------------------------------------------------------------

void CVkOrvikPelto::FetchOwnBoardData() {
  if (auto zarn = GetActiveZarn()) zarn->RequestBoardData(1);
}

// Sets the fetch mode before sending the request, which RequestOrvikMatrixConfiguration does not
// do. The Zarn is looked up once so that both calls reach the same one.
void CVkOrvikPelto::FetchOrvikMtxConfiguration() {
  if (auto zarn = GetActiveZarn()) {
    zarn->SetFetchMode(1);
    zarn->SendMatrixConfigRequest();
  }
}

void CVkOrvikPelto::RequestOrvikMatrixConfiguration() {
  if (auto zarn = GetActiveZarn()) zarn->SendMatrixConfigRequest();
}

void CVkOrvikPelto::RequestBoardSfpData(uint16_t board, uint32_t mode) {
  if (auto zarn = GetActiveZarn()) zarn->SendSfpStatusRequest(board, mode);
}

// Only sends. The stored matrixConfig_ stays as it is until SetOrvikMatrixConfiguration or
// ReplaceMatrixConfiguration is called.
void CVkOrvikPelto::SendSetOrvikMatrixConfiguration(const p2_present_orvik_matrix_configuration& configuration) {
  if (auto zarn = GetActiveZarn())
    zarn->SendP2TCPMessage(
        P2Message::Create(P2Msg::PresentOrvikMatrixConfig, configuration.bytes, sizeof(configuration.bytes)));
}

void CVkOrvikPelto::SendSetBoardParameterData(const p2_present_board_parameter_data& record) {
  if (auto zarn = GetActiveZarn())
    zarn->SendP2TCPMessage(P2Message::Create(P2Msg::PresentBoardParamData, record.bytes, sizeof(record.bytes)));
}

// --- alarms ---------------------------------------------------------------------------------------------------

void CVkOrvikPelto::PostAlarmRecord(int32_t code, const std::string& text, const CVkDevicePtr& device) {
  // PostSystemEvent takes the device before the text, the reverse of this method's order.
  PostSystemEvent(code, device, text);
}

// --- settings -----------------------------------------------------------------------------------------------------

int CVkOrvikPelto::CarriedLayout(uint16_t board) const {
  // Chooses the record layout for CarrySettings. Board 1 is this Pelto itself, so the container is
  // not asked and IsEPelto decides; it also decides for a board without a device.
  auto pair = GetHAPelto();
  auto boards = pair && board != 1 ? pair->GetSubBoards() : nullptr;
  auto device = boards ? boards->GetBoard(board) : nullptr;
  if (device) return device->IsEnhanced() ? 1 : 0;
  return IsEPelto() ? 1 : 0;
}

namespace vkorvikpelto {

// A frame's settings entry read whole: the board count (little-endian), that
// many parameter records and nothing after them, each record for a board of
// the frame's container. Zero-filled records stand for boards that had no
// parameters when saved and are passed over. Empty on success, else why not.
std::string ReadSettingsEntry(corvane::Archive& archive, const CVkOrvikSubBoards& boards,
                              std::vector<p2_present_board_parameter_data>& records) {
  // On a fault the records read so far stay in the vector, so a caller must drop them when the
  // returned text is not empty.
  records.clear();
  uint8_t le[4];
  if (archive.Read(le, sizeof(le)) != sizeof(le)) return "it ends before its board count";
  const uint32_t count = platform::PayloadReader(le).LE32(0);
  // The count comes from the archive and is not used to reserve memory. One that is too large ends
  // at the first short read: a count of 5 with two records gives "it ends after 2 of its 5
  // boards".
  for (uint32_t i = 0; i < count; ++i) {
    p2_present_board_parameter_data params{};
    if (archive.Read(params.bytes, sizeof(params.bytes)) != sizeof(params.bytes))
      return "it ends after " + std::to_string(i) + " of its " + std::to_string(count) + " boards";
    // Has to come before the board lookup, since a zero record would be looked up as board 0 and
    // could make the whole entry fail.
    if (std::all_of(std::begin(params.bytes), std::end(params.bytes), [](uint8_t b) { return b == 0; })) continue;
    const uint16_t board = platform::PayloadReader(params.bytes).BE16(P2BoardRecord::kBoardNumber);
    if (!boards.GetBoard(board)) return "board " + std::to_string(board) + " is not a board of the frame";
    records.push_back(params);
  }
  // Reading one more byte must yield nothing. Otherwise the count and the records disagree and the
  // entry is refused.
  uint8_t extra = 0;
  if (archive.Read(&extra, 1) != 0) return "it holds bytes after its last board";
  return {};
}

}  // namespace vkorvikpelto

// Saves or restores the board parameters of the frame, depending on the archive's direction.
// Returns 1 when done and 0 when the frame has no boards, the entry is refused or an exception is
// caught.
int CVkOrvikPelto::Serialize(corvane::Archive& archive) {
  auto pair = GetHAPelto();
  auto boards = pair ? pair->GetSubBoards() : nullptr;
  if (!boards || boards->GetBoardCount() == 0) return 0;
  VK_TRY
    if (archive.IsStoring()) {
      // The count must equal the number of children written below, as ReadSettingsEntry refuses an
      // entry with too few or too many records.
      const uint32_t count = static_cast<uint32_t>(boards->GetBoardCount());
      // Written byte by byte, lowest first, so the entry does not depend on the machine's byte
      // order: 300 is stored as 44, 1, 0, 0.
      const uint8_t le[4] = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
      archive.Write(le, 4);
      CVkDeviceList children;
      boards->GetChildren(children);
      for (const auto& child : children) {
        auto board = std::dynamic_pointer_cast<CVkOrvikSubBoard>(child);
        p2_present_board_parameter_data record{};
        // A board without parameters still gets a zero record, which keeps the count right and is
        // passed over on loading. The reset also clears anything a failed read may have left.
        if (!board || pair->GetBoardParamData(board->GetBoardNumber(), &record) != 0) record = {};
        archive.Write(record.bytes, sizeof(record.bytes));
      }
      return 1;
    }
    // Checked whole first: a short or foreign entry stores and sends nothing.
    std::vector<p2_present_board_parameter_data> records;
    if (const std::string fault = vkorvikpelto::ReadSettingsEntry(archive, *boards, records); !fault.empty()) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_WARNING, "The settings of frame [%d] are not restored: %s.",
                                        pair->GetFrameNumber(), fault.c_str());
      return 0;
    }
    for (const p2_present_board_parameter_data& params : records) {
      const uint16_t board = platform::PayloadReader(params.bytes).BE16(P2BoardRecord::kBoardNumber);
      SetBoardParamData(board, params);
      p2_present_board_data data{};
      // Starts from the board's present record so that its other contents survive the merge; with
      // none stored, the settings go into a zero record.
      if (GetBoardData(board, &data) != 0) data = {};
      COrvikBoardData::CarrySettings(params, data, CarriedLayout(board));
      // Goes through the normal path, so restored settings are compared with the old state and can
      // raise events like any new record.
      SetBoardData(board, data);
      // Comes after the local stores are updated. Without an active Zarn nothing is sent, but the
      // restored values remain stored here.
      SendSetBoardParameterData(params);
    }
    return 1;
  VK_CATCH_RETURN("CVkOrvikPelto::Serialize()", 0)
}
