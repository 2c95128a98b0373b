// Status notifications of a frame controller fed frame by frame: which
// handler a notification runs, what it requests and posts, and the fan,
// sync, SFP, lock-rate and aspect events with their texts and severities.
#include <gtest/gtest.h>

#include <map>

#include "FrameControllerTestSupport.h"
#include "LogText.h"
#include "TestSupport.h"
#include "WindowRecorder.h"
#include "vorlign/communication/VkDiscoveryServices.h"
#include "vorlign/core/EventMessageTable.h"
#include "vorlign/core/VkSFPVenderManager.h"
#include "vorlign/devices/VkFrameControllerInputParser.h"
#include "vorlign/devices/VkFrameControllerOutputParser.h"

using namespace fctest;

namespace {

// The catalogue: the event texts, and types of 1 unless set.
class CatalogueAlarms : public VkDiscovery::IDiscoveryAlarms {
 public:
  // Registers itself as the process-wide alarm source and the destructor sets it back to null, so
  // two of these must not be alive at once: the first to go would unregister the other.
  explicit CatalogueAlarms(platform::HWND pane) : pane_(pane) { VkDiscovery::SetDiscoveryAlarms(this); }
  ~CatalogueAlarms() override { VkDiscovery::SetDiscoveryAlarms(nullptr); }
  platform::HWND GetAlarmPaneWindow() override { return pane_; }
  // The SFP tests expect types 2 and 3 without an entry in the map, so the types of those events
  // do not come from here. The lock-rate event does follow the map.
  int32_t GetAlarmType(int32_t code) override {
    auto it = types.find(code);
    return it == types.end() ? 1 : it->second;
  }
  std::string GetAlarmText(int32_t code) override { return std::string(GetEventMessageFormat(code)); }
  // A test fills this before it delivers the record that raises the event; type 0 for 402038 keeps
  // that event from being posted.
  std::map<int32_t, int32_t> types;

 private:
  platform::HWND pane_;
};

// One UM_INSERT_ALARM message reduced to the fields the tests compare. The device is compared as a
// pointer, so an event posted for the wrong card fails even when its text is right.
struct Alarm {
  int32_t id;
  std::string text;
  int32_t type;
  CVkDevicePtr device;
  bool operator==(const Alarm&) const = default;
};

// GoogleTest picks this up to print mismatched alarms readably instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const Alarm& a) {
  return os << a.id << " \"" << a.text << "\" type " << a.type << " device " << a.device.get();
}

// The 12-byte body of a notification. For card events the type word packs the board over the
// class, so 0x20001 is board 2 of class 1; fan events put the fan number there instead, and matrix
// redundancy the board alone.
PeerBytes Notify(uint32_t type, uint32_t value, uint32_t bits) {
  PeerBytes p;
  Put32(p, 0, type);
  Put32(p, 4, value);
  Put32(p, 8, bits);
  return p;
}

// Own record offsets of the SFP limits (after the 20 header bytes).
struct SfpLimits {
  // The defaults are the extremes of each value, so no reading crosses them and a test sets just
  // the limits it wants to see crossed.
  uint16_t tempHigh = 0x7FFF, voltHigh = 0xFFFF, voltLow = 0, rxLow = 0, rxHigh = 0xFFFF, txLow = 0, txHigh = 0xFFFF;
};
PeerBytes OwnWithLimits(const Own& own, const SfpLimits& l) {
  PeerBytes b = OwnRecord(own);
  // The limits begin at byte 459 of the record and run through byte 472 as seven 16-bit words.
  const size_t r = 20 + 439;
  // The order is not uniform: voltage has its high limit before the low one, while rx and tx have
  // the low limit first.
  for (auto [at, v] : std::initializer_list<std::pair<size_t, uint16_t>>{{0, l.tempHigh},
                                                                         {2, l.voltHigh},
                                                                         {4, l.voltLow},
                                                                         {6, l.rxLow},
                                                                         {8, l.rxHigh},
                                                                         {10, l.txLow},
                                                                         {12, l.txHigh}})
    Put16(b, r + at, v);
  return b;
}

// One SFP module entry: vendor code, temperature, voltage, then power and
// status of its two channels (status 0x0200: no signal).
struct Module {
  // The defaults describe a fitted module with both signals present. Tests override single fields,
  // so a record differs from the previous one just where an event is wanted.
  uint16_t vendor = 0x1234, temperature = 0x1A80, voltage = 33000, power0 = 5000, status0 = 0, power1 = 5000,
           status1 = 0;
};
// A fiber card's record; its module entries start at word firstWord counted from offset 36.
PeerBytes FiberCard(uint32_t kind, uint16_t model, uint16_t firstWord, const std::vector<Module>& modules,
                    size_t moduleCount) {
  Card c;
  c.kind = kind, c.board = 1, c.model = model, c.inputCount = 16, c.outputCount = 16;
  for (size_t m = 0; m < moduleCount; ++m) {
    // Slots beyond the given modules are written as empty: code 0xFFFF, zero readings and no
    // signal on both channels.
    const Module e = m < modules.size() ? modules[m] : Module{0xFFFF, 0, 0, 0, 0x0200, 0, 0x0200};
    // An entry takes 7 words, 14 bytes. With firstWord 2 the first module of an input card starts
    // at 36 + 4 = 40 and the second at 54; with firstWord 10 an output card's first module starts
    // at 56.
    const size_t at = 36 + 2 * (firstWord + 7 * m);
    const uint16_t words[] = {e.vendor, e.temperature, e.voltage, e.power0, e.status0, e.power1, e.status1};
    for (size_t w = 0; w < 7; ++w) c.words.push_back({at + 2 * w, words[w]});
  }
  return CardRecord(c);
}
// Model 280 carries 18 module slots and the default model 8. Switching to it also makes the card
// take another parser, which the SFP tests use to check that old state is dropped.
PeerBytes FiberInput(const std::vector<Module>& modules, uint16_t model = 140) {
  return FiberCard(1, model, 2, modules, model == 280 ? 18 : 8);
}
PeerBytes FiberOutput(const std::vector<Module>& modules) { return FiberCard(2, 156, 10, modules, 8); }

// A frame with a recording main frame and alarm pane, its own record
// stored and its card tree built.
struct StatusFrame : Fed {
  vktest::MainFrameRecorder mainFrame;
  vktest::WindowRecorder pane;
  // Member order matters from here: the scope refers to the services and the catalogue takes the
  // pane's handle, so both must be declared after what they use and are destroyed before it.
  vktest::FakeDeviceServices services;
  vktest::ScopedDeviceServices scope{services};
  CatalogueAlarms catalogue{pane.Hwnd()};
  // The path names no real file, so no module code is known to this manager. The SFP tests that
  // keep it expect no wrong-type event for their made-up codes.
  CVkSFPVenderManager noVenders{std::filesystem::path("no-such-dir") / "SFPVender.xml"};

  explicit StatusFrame(const Own& own = Own{}, const SfpLimits& limits = SfpLimits{}) {
    services.alarmPane = pane.Hwnd();
    // Set before the first card record is delivered, because the module checks run while a record
    // is taken in.
    member->SetSFPVenderManager(&noVenders);
    Build(own);
    StoreOwn(own, limits);
  }
  void StoreOwn(const Own& own, const SfpLimits& limits = SfpLimits{}) {
    // The record is delivered as the answer to this request, so the fetch has to come first.
    member->FetchOwnBoardData();
    Deliver(P2Msg::PresentBoardData, OwnWithLimits(own, limits));
    // Moves the controller on from fetching its own record to a single-card fetch, the state in
    // which the tests deliver their card records. The request it sends is then discarded by
    // Sent().
    member->FetchOtherBoardData(1, 1);
    Sent();
    mainFrame.PumpAll();
    mainFrame.Clear();
  }
  // Forgets what reached the main frame so far.
  void ClearMain() {
    // Pumping comes first because posted messages wait in the queue; clearing alone would leave
    // them to turn up in the next check.
    mainFrame.PumpAll();
    mainFrame.Clear();
  }
  void Note(uint32_t type, uint32_t value, uint32_t bits) {
    Deliver(P2Msg::StatChangeNotify, Notify(type, value, bits));
  }
  // A card record as the reply of a single fetch.
  void CardReply(const PeerBytes& record) {
    // Both arguments are read back from the record's own header, so request and reply name the
    // same card. The request stays in the sent list, so a test that checks Sent() afterwards has
    // to empty it first.
    member->FetchOtherBoardData(static_cast<uint16_t>(platform::GetBE32(record.data() + 2)),
                                platform::GetBE16(record.data()));
    Deliver(P2Msg::PresentBoardData, record);
  }
  // Reading also empties the pane, so a call returns what was raised since the previous one.
  // Messages of other kinds are dropped with it; a test that wants those reads the pane directly.
  std::vector<Alarm> Alarms() {
    pane.PumpAll();
    std::vector<Alarm> out;
    for (const auto& p : pane.Posted_())
      if (p.msg == vkmsg::UM_INSERT_ALARM) out.push_back({p.eventId, p.text, p.alarmType, p.device});
    pane.Clear();
    return out;
  }
  // The UM_P2_REFRESH codes posted to the main frame, with their device.
  std::vector<std::pair<uint32_t, CVkDevicePtr>> Refreshes() {
    // Unlike Alarms() this leaves the recorder as it is, so the codes add up until ClearMain() is
    // called.
    mainFrame.PumpAll();
    std::vector<std::pair<uint32_t, CVkDevicePtr>> out;
    for (const auto& p : mainFrame.Posted_())
      if (p.msg == vkmsg::UM_P2_REFRESH) out.push_back({p.code, p.device});
    return out;
  }
};

}  // namespace

// --- dispatch ---------------------------------------------------------------------------------------------

TEST(FrameStatus, OneNotificationRunsTheHandlerOfItsFirstBit) {
  // Requests are written as number, class/board and a last field. The card handlers take class and
  // board from the type word, but the parameter row takes its board from the high half of the
  // value: type 2 with 0x30000 requests 2/3.
  const struct {
    const char* what;
    uint32_t type, value, bits;
    std::vector<std::string> sent;
  } cases[] = {
      {"signal before SFP", 0x10001, 0x0005, 0x80 | 0x4, {}},
      {"SFP alone", 0x10001, 0, 0x4, {"276 1/1/0"}},
      {"0x8000000 keeps the parameter handler from running", 0x2, 0x30000, 0x8000000 | 0x400, {}},
      {"parameter change", 0x2, 0x30000, 0x400, {"293 2/3/0"}},
      {"parameter change of another class", 0x1, 0x30000, 0x400, {}},
      {"temperature before power rail", 0x20002, 0, 0x20000 | 0x40000, {"276 2/2/0"}},
      {"lock bit selects nothing", 0x10002, 0, 0x8000000, {}},
      {"no bit", 0x10002, 0, 0, {}},
      {"SFP of a matrix card", 0x10003, 0, 0x4, {}},
  };
  for (const auto& c : cases) {
    // A fresh frame for each row, so that no request or state carries over. In the temperature row
    // both handlers would send the same request, so a single entry shows that one of them ran.
    StatusFrame f;
    f.Note(c.type, c.value, c.bits);
    EXPECT_EQ(f.Sent(), c.sent) << c.what;
  }
  StatusFrame f;
  // An empty sent list alone does not show that the signal handler ran; the refresh with code 0x80
  // does.
  f.Note(0x10001, 0x0005, 0x80 | 0x4);
  EXPECT_EQ(f.Refreshes(), (std::vector<std::pair<uint32_t, CVkDevicePtr>>{{0x80, f.frame->GetInputCard(1)}}));
  EXPECT_FALSE(f.frame->GetInputCard(1)->HasBoardData()) << "no record: the signal has nowhere to go";

  // A short notification reads as no bits.
  f.Deliver(P2Msg::StatChangeNotify, PeerBytes{0, 0, 0, 1, 0, 0});
  EXPECT_TRUE(f.Sent().empty());
}

// The value is the card's whole signal word: each port it changes is named
// in a refresh of its own, which keeps the class and the word as arguments.
TEST(FrameStatus, SignalChangeReachesTheInputCard) {
  StatusFrame f;
  Card in;
  in.kind = 1, in.board = 2, in.inputCount = 16;
  f.CardReply(CardRecord(in));
  f.Sent();
  f.ClearMain();
  // The card object stays the same through the steps, so its stored word is the starting point of
  // the next row.
  auto card = f.frame->GetInputCard(2);
  // {value word, ports named}; each row starts from the word before it.
  const struct {
    uint32_t word;
    std::vector<int32_t> ports;
  } steps[] = {
      {0x00000006, {1, 2}},  // ports 1 and 2 on
      {0x00000026, {5}},     // port 5 on
      {0x00000024, {1}},     // port 1 off
      {0x00000024, {-1}},    // nothing changes: one refresh, no port
      {0x00010021, {0, 2}},  // port 0 on, port 2 off; the high half is not the word
  };
  // The ports named are the bits in which the new word differs from the stored one. From 0x26 to
  // 0x24 the difference is 0x02, port 1; from 0x24 to 0x21 it is 0x05, ports 0 and 2, named in
  // ascending order.
  for (const auto& step : steps) {
    f.ClearMain();
    f.Note(0x20001, step.word, 0x80);
    f.mainFrame.PumpAll();
    std::vector<int32_t> named;
    for (const auto& p : f.mainFrame.Posted_()) {
      if (p.msg != vkmsg::UM_P2_REFRESH) continue;
      EXPECT_EQ(p.code, 0x80u);
      EXPECT_EQ(p.device, card);
      EXPECT_EQ(p.value, 1u);
      // The high half is masked off: 0x00010021 arrives as 0x0021.
      EXPECT_EQ(p.flags, step.word & 0xFFFF);
      named.push_back(p.port);
    }
    EXPECT_EQ(named, step.ports) << std::hex << step.word;
    // The stored flags must equal the whole word after the step, including the ports that were not
    // named.
    for (int port = 0; port < 16; ++port) EXPECT_EQ(card->GetPortFlag(port), ((step.word >> port) & 1) != 0) << port;
  }
  f.ClearMain();
  f.Note(0x20002, 0x00000006, 0x80);  // class 2: not a signal
  EXPECT_TRUE(f.Refreshes().empty());
}

TEST(FrameStatus, TemperatureChangesGoToTheAlarmPane) {
  // Bit 31 of the value means the temperature is normal again, which gives lParam 0; the other
  // values used here give 1. Class 46 on board 0 is the controller itself and reports on the pair,
  // as does a power supply, which has a message of its own.
  const struct {
    uint32_t type, value;
    uint32_t msg;
    int device;  // 0 none, 1 the card, 2 the pair
    platform::LPARAM hot;
  } cases[] = {
      {0x10001, 1, vkmsg::UM_TEMPERATURE_CHANGE, 1, 1},
      {0x10002, 0x80000000, vkmsg::UM_TEMPERATURE_CHANGE, 1, 0},
      {0x10003, 5, vkmsg::UM_TEMPERATURE_CHANGE, 1, 1},
      {46, 5, vkmsg::UM_TEMPERATURE_CHANGE, 2, 1},
      {0x10005, 0x80000000, vkmsg::UM_POWER_TEMPERATURE_CHANGE, 2, 0},
      {0x10004, 5, 0, 0, 0},
      {0x90001, 5, 0, 0, 0},  // no input card 9
  };
  for (const auto& c : cases) {
    StatusFrame f;
    f.Note(c.type, c.value, 0x20000);
    const uint16_t cls = c.type & 0xFFFF, board = static_cast<uint16_t>(c.type >> 16);
    // The card is fetched again in every row, even where no message reaches the pane because the
    // class has none or the card does not exist.
    EXPECT_EQ(f.Sent(), std::vector<std::string>{"276 " + std::to_string(cls) + "/" + std::to_string(board) + "/0"});
    f.pane.PumpAll();
    if (c.device == 0) {
      EXPECT_TRUE(f.pane.Posted_().empty()) << c.type;
      continue;
    }
    ASSERT_EQ(f.pane.Posted_().size(), 1u) << c.type;
    const auto& p = f.pane.Posted_()[0];
    EXPECT_EQ(p.msg, c.msg) << c.type;
    EXPECT_EQ(p.lParam, c.hot) << c.type;
    // Rows with device 2 keep the pair; the others look up the card by class and board.
    CVkDevicePtr expected = f.pair;
    if (c.device == 1) {
      expected = cls == 1   ? CVkDevicePtr(f.frame->GetInputCard(board))
                 : cls == 2 ? CVkDevicePtr(f.frame->GetOutputCard(board))
                            : CVkDevicePtr(f.frame->GetMatrixCard(board));
    }
    EXPECT_EQ(p.device, expected) << c.type;
  }
}

TEST(FrameStatus, PowerRailChangesOfCardsAndSupplies) {
  StatusFrame f;
  Card out;
  // The rail bits are 4 to 7 of the word at offset 36. Clearing bit 5 turns 0xF0 into 0xD0, the
  // value sent below.
  out.kind = 2, out.board = 1, out.outputCount = 16, out.words = {{36, 0x00F0}};  // all four rails good
  f.CardReply(CardRecord(out));
  f.Sent();
  // Empties the pane, so that the single alarm expected below can only come from the notification.
  f.Alarms();
  f.ClearMain();
  f.Note(0x10002, 0x000000D0, 0x40000);  // V2 (bit 5) fails
  EXPECT_EQ(f.Sent(), std::vector<std::string>{"276 2/1/0"});
  EXPECT_EQ(f.member->GetFetchKind(), CVkFrameController::kFetchSingleCard) << "the fetch kind stays";
  auto card = f.frame->GetOutputCard(1);
  uint16_t status = 0;
  // The notified word is stored in the card at once, without waiting for the reply to the new
  // fetch.
  ASSERT_TRUE(card->GetBoardStatus(status));
  EXPECT_EQ(status, 0x00D0);
  auto alarms = f.Alarms();
  ASSERT_EQ(alarms.size(), 1u);
  EXPECT_EQ(alarms[0].id, 402009);
  EXPECT_EQ(f.Refreshes(), (std::vector<std::pair<uint32_t, CVkDevicePtr>>{{0x40000, card}}));

  // A power supply: 0x1000000 takes the active supply off, 0x40000 is a recovery.
  Card p;
  p.kind = 5, p.board = 1;
  // Stored straight into the pair, so the supply exists and is active without a request or an
  // event of its own.
  f.pair->SetPowerCardData(1, AsRecord(CardRecord(p)));
  auto supply = f.frame->GetPowerCard(1);
  ASSERT_TRUE(supply->IsActive());
  f.ClearMain();
  f.Note(0x10005, 0x1000000, 0x40000);
  EXPECT_EQ(f.Sent(), std::vector<std::string>{"276 5/1/0"});
  EXPECT_FALSE(supply->IsActive());
  f.mainFrame.PumpAll();
  EXPECT_EQ(f.mainFrame.Count(vkmsg::UM_DEVICE_DISCONNECT), 1u);
  f.Note(0x10005, 0x40000, 0x40000);
  f.pane.PumpAll();
  std::vector<std::pair<CVkDevicePtr, platform::LPARAM>> changes;
  // The pane was not cleared between the two notifications, so both changes are read here in
  // order: lParam 0 for the loss, 1 for the recovery.
  for (const auto& m : f.pane.Posted_())
    if (m.msg == vkmsg::UM_POWER_SUPPLY_CHANGE) changes.push_back({m.device, m.lParam});
  EXPECT_EQ(changes, (std::vector<std::pair<CVkDevicePtr, platform::LPARAM>>{{supply, 0}, {supply, 1}}));
  f.mainFrame.PumpAll();
  EXPECT_EQ(f.mainFrame.Count(vkmsg::UM_DEVICE_DISCONNECT), 1u) << "an inactive supply is not taken off again";
}

// --- fans and syncs ------------------------------------------------------------------------------------------

TEST(FrameStatus, FanWordChangeRaisesTheSupplyAndFanEvents) {
  Own own;
  // Bit 31 marks a good fan and the low bits name the supplies that report an error with it, bit 0
  // being supply 1. Fan 3 therefore starts as good, with an error from supply 1.
  own.fans = {0x80000000, 0x80000000, 0x80000001};
  StatusFrame f(own);
  // From 0x80000001 to 0x00000002 three things change: supply 1 no longer reports (402020), supply
  // 2 now does (402019) and the good bit is gone (402017).
  f.Note(3, 0x00000002, 0x80000);
  EXPECT_EQ(f.Alarms(), (std::vector<Alarm>{
                            {402020, "Power Supply 1 reporting fan 3 status - OK", 1, f.pair},
                            {402019, "Power Supply 2 reporting fan 3 error.", 1, f.pair},
                            {402017, "Check fan 3 status.", 1, f.pair},
                        }));
  // Fans are numbered from 1 in notifications and texts but from 0 in the stored words and the
  // status map, so fan 3 is index 2.
  EXPECT_EQ(f.member->GetFanWord(2), 0x00000002u);
  bool good = true;
  EXPECT_TRUE(f.frame->GetFanStatusMap().GetFlag(2, good) && !good);
  EXPECT_EQ(f.Refreshes(), (std::vector<std::pair<uint32_t, CVkDevicePtr>>{{0x80000, f.pair}}));
  EXPECT_NE(vktest::LogText().find("FC[10.0.0.21]:HandleFanStatus nFanID=3, nId=0 nNewPowers=2"), std::string::npos);

  // Good again with "status OK": the fan is good and 402018 follows.
  f.Note(3, 0xC0000002, 0x80000);
  EXPECT_EQ(f.Alarms(), (std::vector<Alarm>{{402018, "Fan 3 status: OK", 1, f.pair}}));
  EXPECT_TRUE(f.frame->GetFanStatusMap().GetFlag(2, good) && good);

  // Fan 0 and fans beyond the count are ignored.
  f.ClearMain();
  for (uint32_t fan : {0u, 4u, 43u}) f.Note(fan, 0, 0x80000);
  EXPECT_TRUE(f.Alarms().empty());
  EXPECT_TRUE(f.Refreshes().empty());
}

TEST(FrameStatus, StartUpCheckOfSyncsAndFans) {
  // Syncs are checked before fans. A sync word of 0x11 is reported, while 0x01 and 0x00 raise
  // nothing at start-up. Fan events depend on their neighbours: three failed fans in a row give
  // just the event of fan 1, but the good fan 2 of the first row lets fan 3 raise again.
  const struct {
    std::vector<uint32_t> fans;
    uint32_t sync1, sync2;
    std::vector<std::pair<int32_t, std::string>> events;
  } cases[] = {
      {{0x00000000, 0xC0000000, 0x00000000},
       0x01,
       0x11,
       {{402022, "Sync2Sync status: Bad"}, {402017, "Check fan 1 status."}, {402017, "Check fan 3 status."}}},
      {{0x00000000, 0x00000000, 0x00000000},
       0x11,
       0x00,
       {{402022, "Sync1Sync status: Bad"}, {402017, "Check fan 1 status."}}},
      // Good without "status OK": the supply text of the word, or 402017 without supply bits;
      // key 1 is cleared by the fan after one that raised.
      {{0x80000005, 0x80000000, 0x80000000},
       0x01,
       0x01,
       {{402019, "Power Supply 1,3 reporting fan 1 error."}, {402017, "Check fan 3 status."}}},
  };
  for (const auto& c : cases) {
    Own own;
    own.fans = c.fans;
    own.sync1 = c.sync1;
    own.sync2 = c.sync2;
    StatusFrame f(own);
    f.member->CheckInitialSyncAndFans();
    std::vector<std::pair<int32_t, std::string>> got;
    for (const auto& a : f.Alarms()) {
      got.push_back({a.id, a.text});
      EXPECT_EQ(a.device, f.pair);
    }
    EXPECT_EQ(got, c.events) << c.fans[0];
    auto map = f.frame->GetFanStatusMap();
    for (size_t i = 0; i < c.fans.size(); ++i) {
      bool good = false;
      EXPECT_TRUE(map.GetFlag(static_cast<int>(i), good));
      // The map follows bit 31 alone: fan 1 of the last row raises a supply error and still counts
      // as good.
      EXPECT_EQ(good, (c.fans[i] & 0x80000000u) != 0) << i;
    }
  }
}

TEST(FrameStatus, SyncNotificationsOfTheControllerItself) {
  StatusFrame f;
  // Bit 0x1000 announces sync 1 and 0x800 sync 2. The value is the new status: 0x11 is bad, 0x01
  // good and 0x00 no sync.
  f.Note(46, 0x11, 0x1000);
  EXPECT_EQ(f.Alarms(), (std::vector<Alarm>{{402022, "Sync1Sync status: Bad", 1, f.pair}}));
  EXPECT_EQ(f.member->GetSync1Status(), 0x11u);
  f.Note(46, 0x01, 0x800);
  f.Note(46, 0x00, 0x800);
  EXPECT_EQ(f.Alarms(), (std::vector<Alarm>{{402021, "Sync2Sync status: Good", 1, f.pair},
                                            {402023, "Sync2Sync status: No Sync", 1, f.pair}}));
  // Three refreshes, because the main frame was not cleared since the first notification.
  EXPECT_EQ(f.Refreshes(),
            (std::vector<std::pair<uint32_t, CVkDevicePtr>>{{0x1000, f.pair}, {0x800, f.pair}, {0x800, f.pair}}));
  f.ClearMain();
  f.Note(46 + 0x10000, 0x11, 0x1000);  // board 1: not the controller
  EXPECT_TRUE(f.Alarms().empty());
  EXPECT_TRUE(f.Refreshes().empty());
  EXPECT_EQ(f.member->GetSync1Status(), 0x11u);
}

// --- SFP modules ------------------------------------------------------------------------------------------------

TEST(FrameStatus, SfpModulesInsertedAndRemoved) {
  StatusFrame f;
  auto card = f.frame->GetInputCard(1);
  f.CardReply(FiberInput({Module{}, Module{}}));
  EXPECT_TRUE(f.Alarms().empty()) << "a first record has nothing to compare";

  // Just the module code changes. The readings and signals stay at their defaults, so no power or
  // signal event mixes with the removal.
  f.CardReply(FiberInput({Module{}, Module{0xFFFF}}));
  EXPECT_EQ(f.Alarms(), (std::vector<Alarm>{{402024, "SFP(2) module is removed.", 2, card}}));
  f.CardReply(FiberInput({Module{}, Module{0xFFFF}}));
  EXPECT_TRUE(f.Alarms().empty()) << "still no module";
  // 0xD256 also counts as no module, yet it differs from 0xFFFF, so the removal is reported a
  // second time. The next code, 0x4321, is then an insertion.
  f.CardReply(FiberInput({Module{}, Module{0xD256}}));
  EXPECT_EQ(f.Alarms(), (std::vector<Alarm>{{402024, "SFP(2) module is removed.", 2, card}}))
      << "another code: compared as a change";
  f.CardReply(FiberInput({Module{}, Module{0x4321}}));
  EXPECT_EQ(f.Alarms(), (std::vector<Alarm>{{402025, "The SFP(2) module is inserted.", 3, card}}));

  // Another model: no insert or remove event.
  f.CardReply(FiberInput({Module{0xFFFF}}, 280));
  EXPECT_TRUE(f.Alarms().empty());
  EXPECT_EQ(card->GetParserKind(), 4);
}

TEST(FrameStatus, SfpThresholdsAreRaisedOnceAsRanges) {
  SfpLimits limits;
  // The hot modules read 0x5000, above this limit, and the default 0x1A80 stays below it.
  limits.tempHigh = 0x4600;
  StatusFrame f(Own{}, limits);
  auto card = f.frame->GetInputCard(1);
  const Module hot{0x1234, 0x5000}, cool{};
  f.CardReply(FiberInput({hot, hot, hot, cool, hot}));
  // Unlike insertions, a crossed limit is reported from the first record on. Modules over the
  // limit share one event, with their numbers counted from 1.
  EXPECT_EQ(f.Alarms(), (std::vector<Alarm>{{402028, "Over temperature - SFP(s): [1 - 3], [5]", 2, card}}));
  f.CardReply(FiberInput({hot, hot, hot, cool, hot}));
  EXPECT_TRUE(f.Alarms().empty()) << "the same state raises nothing";
  // Module 1 cooling down raises nothing but clears its flag. That is why the next record reports
  // [1] again and leaves out modules 2, 3 and 5, whose flags are still set.
  f.CardReply(FiberInput({cool, hot, hot, cool, hot}));
  EXPECT_TRUE(f.Alarms().empty());
  f.CardReply(FiberInput({hot, hot, hot, cool, hot}));
  EXPECT_EQ(f.Alarms(), (std::vector<Alarm>{{402028, "Over temperature - SFP(s): [1]", 2, card}}));

  // A new parser starts with clear flags.
  f.CardReply(FiberInput({hot}, 280));
  EXPECT_EQ(f.Alarms(), (std::vector<Alarm>{{402028, "Over temperature - SFP(s): [1]", 2, card}}));
}

TEST(FrameStatus, SfpVoltagePowerAndSignalOfOneCheck) {
  SfpLimits limits;
  limits.voltHigh = 34000, limits.voltLow = 31000, limits.rxHigh = 8000, limits.rxLow = 3000;
  StatusFrame f(Own{}, limits);
  auto card = f.frame->GetInputCard(1);
  Module m{};
  // The baseline: 33000 lies between 31000 and 34000, and 5000 between 3000 and 8000.
  f.CardReply(FiberInput({m, m, m}));
  EXPECT_TRUE(f.Alarms().empty());

  Module high = m, low = m, channel5 = m;
  high.voltage = 35000;
  low.voltage = 30000;
  // The third module holds channel indexes 4 and 5. Signal texts print the index itself,
  // channel(4), while power texts count from 1, so index 5 appears as [6].
  channel5.power1 = 9000;     // channel index 5: power over
  channel5.status0 = 0x0200;  // channel index 4: signal lost
  f.CardReply(FiberInput({high, low, channel5}));
  EXPECT_EQ(f.Alarms(), (std::vector<Alarm>{
                            {402027, "No signal - SFP channel(4)", 2, card},
                            {402029, "Voltage over threshold - SFP(s): [1]", 2, card},
                            {402030, "Voltage under threshold - SFP(s): [2]", 2, card},
                            {402031, "Channel power over threshold - SFP(s): [6]", 2, card},
                        }));
  channel5.status0 = 0;
  channel5.power1 = 1000;  // under
  // The voltages are still out of range but already flagged, so just the returned signal and the
  // swing from over to under are reported.
  f.CardReply(FiberInput({high, low, channel5}));
  EXPECT_EQ(f.Alarms(), (std::vector<Alarm>{
                            {402026, "Signal detected - SFP channel(4)", 3, card},
                            {402032, "Channel power under threshold - SFP(s): [6]", 2, card},
                        }));

  // Channels whose power alarms were switched off still report their signal.
  card->SetIgnorePower(5);
  // 9000 is above 8000 after a reading that was under, the kind of change that would otherwise
  // raise 402031 again.
  channel5.power1 = 9000;
  channel5.status1 = 0x0200;
  f.CardReply(FiberInput({high, low, channel5}));
  EXPECT_EQ(f.Alarms(), (std::vector<Alarm>{{402027, "No signal - SFP channel(5)", 2, card}}));
}

TEST(FrameStatus, SfpModuleOfTheWrongType) {
  // Declared before the frame because the controller is handed a pointer to it; this way the
  // manager outlives the frame.
  CVkSFPVenderManager venders(std::filesystem::path(VK_TEST_DATA_DIR) / "sfp" / "SFPVender.xml");
  SfpLimits limits;
  // The wrong module reads zero power, below both low limits, so the missing power event shows
  // that the module was left out of the power check.
  limits.txLow = 3000, limits.rxLow = 3000;
  StatusFrame f(Own{}, limits);
  f.member->SetSFPVenderManager(&venders);
  auto output = f.frame->GetOutputCard(1);
  // 0x1A2B receives (rx): wrong in an output card; no power event for it.
  const Module rx{0x1A2B, 0x1A80, 33000, 0, 0, 0, 0};
  // A code that raises no wrong-type event; its power of 5000 is also within the limits.
  const Module unknown{0x5555, 0x1A80, 33000, 5000, 0, 5000, 0};
  f.CardReply(FiberOutput({unknown, rx}));
  EXPECT_EQ(f.Alarms(), (std::vector<Alarm>{{402033, "Wrong type of SFP for the board - SFP(s): [2]", 2, output}}));
  f.CardReply(FiberOutput({unknown, rx}));
  EXPECT_TRUE(f.Alarms().empty()) << "raised once";

  // 0x7F3E does not receive: wrong in an input card; 0x1A2B is right there.
  auto input = f.frame->GetInputCard(1);
  // The module that was wrong in the output card is fitted second here and is not listed, so the
  // verdict depends on the kind of card.
  f.CardReply(FiberInput({Module{0x7F3E}, Module{0x1A2B}}));
  EXPECT_EQ(f.Alarms(), (std::vector<Alarm>{{402033, "Wrong type of SFP for the board - SFP(s): [1]", 2, input}}));
}

// --- lock rates, card changes, redundancy -----------------------------------------------------------------------

TEST(FrameStatus, LockRateChangesOfOutputPorts) {
  for (int32_t type : {2, 0}) {
    StatusFrame f;
    // Set before the records arrive. The type reaches the posted alarm, so the first pass expects
    // 2 there.
    f.catalogue.types[402038] = type;
    Card out;
    out.kind = 2, out.board = 2, out.outputCount = 3, out.words = {{38, 0x000A}, {40, 0x0016}};
    f.CardReply(CardRecord(out));
    EXPECT_TRUE(f.Alarms().empty());
    // Just the word at 38 changes, from 0x000A to 0x0080, which gives one event for one output.
    // The word at 40 keeps its value and raises nothing.
    out.words = {{38, 0x0080}, {40, 0x0016}};
    f.CardReply(CardRecord(out));
    auto card = f.frame->GetOutputCard(2);
    if (type == 0) {
      EXPECT_TRUE(f.Alarms().empty()) << "the catalogue leaves the event out";
      continue;
    }
    EXPECT_EQ(f.Alarms(),
              (std::vector<Alarm>{{402038, "The output[1]'s lock rate has changed from 270 to Unlocked.", 2, card}}));
    out.model = 30;  // another card: no comparison
    out.words = {{38, 0x000A}};
    f.CardReply(CardRecord(out));
    EXPECT_TRUE(f.Alarms().empty());
  }
}

TEST(FrameStatus, CardChangeWaitsOnATimerAndSeparatesChangesFromRemovals) {
  StatusFrame f;
  std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> timers;
  // Collects the delayed work instead of running it, so the test decides when a timer fires and
  // does not have to wait three seconds.
  f.member->SetDelayRunner([&](std::chrono::milliseconds d, std::function<void()> w) {
    timers.push_back({d, std::move(w)});
  });
  Card matrix;
  matrix.kind = 3, matrix.board = 1, matrix.flags = 0x40009100;
  f.pair->SetMatrixCardData(1, AsRecord(CardRecord(matrix)));
  Card in;
  in.kind = 1, in.board = 1;
  f.pair->SetInputCardData(1, AsRecord(CardRecord(in)));

  // Both cards get the same value, 0x1000001, to show the two rules: an input card compares the
  // whole word with 0x1000000, while a matrix card tests the bit.
  f.Note(0x10001, 0x1000001, 0x100000);
  f.Note(0x10003, 0x1000001, 0x100000);
  ASSERT_EQ(timers.size(), 2u);
  EXPECT_EQ(timers[0].first, std::chrono::milliseconds(3000));
  EXPECT_TRUE(f.Sent().empty()) << "the receive thread goes on at once";

  timers[0].second();  // input card: the whole word is not 0x1000000, a change
  EXPECT_EQ(f.Sent(), std::vector<std::string>{"276 1/1/0"});
  EXPECT_TRUE(f.frame->GetInputCard(1)->IsActive());
  EXPECT_EQ(f.Refreshes(), (std::vector<std::pair<uint32_t, CVkDevicePtr>>{{0x100000, f.pair}}));
  f.ClearMain();

  timers[1].second();  // matrix card: the bit is set, a removal
  auto card = f.frame->GetMatrixCard(1);
  EXPECT_FALSE(card->IsActive());
  EXPECT_EQ(f.Sent(), std::vector<std::string>{"276 3/1/0"});
  // A removal refreshes from the inside out: the card, its parent, then the pair. A change, as
  // above, refreshes the pair alone.
  EXPECT_EQ(f.Refreshes(), (std::vector<std::pair<uint32_t, CVkDevicePtr>>{
                               {0x100000, card}, {0x100000, card->GetParent()}, {0x100000, f.pair}}));
  EXPECT_EQ(f.mainFrame.Count(vkmsg::UM_DEVICE_DISCONNECT), 1u);

  // A removed card that is already inactive is left alone; class 4 refreshes the pair only.
  f.ClearMain();
  f.Note(0x10003, 0x1000000, 0x100000);
  f.Note(0x10004, 0x1000000, 0x100000);
  // Starts at 2 because the first two timers have already been run.
  for (size_t i = 2; i < timers.size(); ++i) timers[i].second();
  EXPECT_TRUE(f.Sent().empty());
  EXPECT_EQ(f.Refreshes(), (std::vector<std::pair<uint32_t, CVkDevicePtr>>{{0x100000, f.pair}, {0x100000, f.pair}}));

  // Without a main frame nothing waits.
  timers.clear();
  CVkWorkSpace::GetInstance()->SetMainFrame(0);
  f.Note(0x10001, 0x1000000, 0x100000);
  EXPECT_TRUE(timers.empty());
  // The workspace is a singleton, so the handle is put back before the test ends.
  CVkWorkSpace::GetInstance()->SetMainFrame(f.mainFrame.Hwnd());
}

TEST(FrameStatus, RedundancySwitchesCrosspointsAndChangeover) {
  StatusFrame f;
  int rediscoveries = 0;
  f.services.rediscovery = [&] { ++rediscoveries; };
  // With these type bits the controller becomes standby and the main frame is told of the dual
  // change; a type of 0 further down brings just the rediscovery.
  f.Note(0x2000 | 0x8000, 0, 0x20000000);
  EXPECT_EQ(rediscoveries, 1);
  EXPECT_TRUE(f.member->IsStandbyController());
  f.mainFrame.PumpAll();
  EXPECT_EQ(f.mainFrame.Count(vkmsg::UM_P2_DUAL_CHANGE), 1u);
  EXPECT_EQ(f.Refreshes(), (std::vector<std::pair<uint32_t, CVkDevicePtr>>{{0x20000000, f.pair}}));
  f.ClearMain();
  f.Note(0, 0, 0x20000000);
  EXPECT_EQ(rediscoveries, 2) << "a full discovery whatever the type word";
  EXPECT_TRUE(f.Refreshes().empty());

  // A crosspoint: the frame's map, the pair and the output card that holds output 5.
  Card out;
  // The card holds outputs 4 to 7, so output 5 belongs to it and output 9 does not.
  out.kind = 2, out.board = 2, out.outputOffset = 4, out.outputCount = 4;
  f.pair->SetOutputCardData(2, AsRecord(CardRecord(out)));
  // The value packs the output over the input: output 5 is switched to input 3.
  f.Note(0, (5u << 16) | 3, 0x4000000);
  EXPECT_EQ(f.frame->GetSwitchInput(5), 3);
  EXPECT_EQ(f.Refreshes(), (std::vector<std::pair<uint32_t, CVkDevicePtr>>{{0x4000000, f.pair},
                                                                           {0x4000000, f.frame->GetOutputCard(2)}}));
  f.ClearMain();
  f.Note(0, (9u << 16) | 3, 0x4000000);
  EXPECT_EQ(f.Refreshes().size(), 1u) << "no card holds output 9";
  f.ClearMain();

  // Matrix card redundancy: the value word over the old word without its role bits.
  Card matrix;
  matrix.kind = 3, matrix.board = 2, matrix.flags = 0x40009100;
  f.pair->SetMatrixCardData(2, AsRecord(CardRecord(matrix)));
  auto card = f.frame->GetMatrixCard(2);
  // The type word is the board number alone here. The old word 0x40009100 loses 0x1000, gains
  // 0x2000 from the value and becomes 0x4000A100.
  f.Note(2, 0x2000, 0x2);
  EXPECT_EQ(card->GetStatusWord(), 0x4000A100u);
  f.mainFrame.PumpAll();
  EXPECT_EQ(f.mainFrame.Count(vkmsg::UM_P2_DUAL_CHANGE), 1u);
  EXPECT_EQ(f.Refreshes(),
            (std::vector<std::pair<uint32_t, CVkDevicePtr>>{{0x2, card}, {0x2, f.frame->GetMatrixContainer()}}));
  f.ClearMain();
  f.Note(9, 0x2000, 0x2);
  EXPECT_TRUE(f.Refreshes().empty()) << "no matrix card 9";

  // Bit 31 of the type word carries the mode; the same notification without it switches the mode
  // off again.
  f.Note(0x80000000, 0, 0x1);
  EXPECT_TRUE(f.pair->IsChangeoverModeEnabled());
  EXPECT_EQ(f.Refreshes(), (std::vector<std::pair<uint32_t, CVkDevicePtr>>{{0x1, f.pair}}));
  f.ClearMain();
  f.Note(0, 0, 0x1);
  EXPECT_FALSE(f.pair->IsChangeoverModeEnabled());
}

TEST(FrameStatus, LockChangeAndAlarmTexts) {
  StatusFrame f;
  // Called directly because the dispatch runs no handler for the lock bit. Class 2 fetches the
  // card again, 0x30002 being board 3, while class 1 sends nothing.
  f.member->HandleLockChange(0x30002, 0);
  f.member->HandleLockChange(0x30001, 0);
  EXPECT_EQ(f.Sent(), std::vector<std::string>{"276 2/3/0"});
  EXPECT_NE(vktest::LogText().find("FC[10.0.0.21]:HandleLockChange type=2, nId=3"), std::string::npos);

  // The numbers are given in ascending order. Two neighbours already form a range, and an empty
  // list gives an empty text without brackets.
  const struct {
    std::vector<int> numbers;
    const char* text;
  } ranges[] = {
      {{1, 2, 3, 5}, "[1 - 3], [5]"}, {{}, ""}, {{7}, "[7]"}, {{1, 3, 4}, "[1], [3 - 4]"}, {{6, 7}, "[6 - 7]"}};
  for (const auto& r : ranges) EXPECT_EQ(CVkFrameController::FormatNumberRanges(r.numbers), r.text);

  // Bit n stands for supply n + 1, so 0x8000 is supply 16. Without a bit even the "Power Supply"
  // prefix is left out.
  const struct {
    uint16_t bits;
    const char* text;
  } supplies[] = {{0x0005, "Power Supply 1,3"}, {0, ""}, {0x8000, "Power Supply 16"}, {0x0003, "Power Supply 1,2"}};
  for (const auto& s : supplies) EXPECT_EQ(CVkFrameController::GetPowerFanAlamrString(s.bits), s.text);

  Own own;
  // The low bits 0x0006 name supplies 2 and 3; bit 31 plays no part in the text. The index counts
  // from 0, so with one fan index 1 is past the end and gives an empty text.
  own.fans = {0x80000006};
  f.StoreOwn(own);
  EXPECT_EQ(f.member->GetPowerFanAlarmText(0), "Power Supply 2,3");
  EXPECT_EQ(f.member->GetPowerFanAlarmText(1), "");
}

// --- the alarm pane is missing ------------------------------------------------------------------------------------

TEST(FrameStatus, WithoutAnAlarmPaneNothingIsPosted) {
  Own own;
  own.fans = {0x00000000};
  StatusFrame f(own);
  // Taken away after construction, while the catalogue still returns the recorder's handle, so a
  // post made through that handle would show up in the pane.
  f.services.alarmPane = 0;
  f.Note(1, 0, 0x80000);
  f.Note(0x10002, 0, 0x20000);
  f.member->CheckInitialSyncAndFans();
  f.pane.PumpAll();
  EXPECT_TRUE(f.pane.Posted_().empty());
  // The temperature change still fetches the card again, so a missing pane suppresses the messages
  // but not the request.
  EXPECT_EQ(f.Sent(), std::vector<std::string>{"276 2/1/0"});
}
