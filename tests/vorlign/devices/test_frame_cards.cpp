// The cards of a video matrix frame: the card base's record, fallbacks and
// rail events, the matrix card's redundancy word, rails and fan, the power
// supply's readings, the input and output cards without their variants, and
// the power-management command.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "FrameControllerTestSupport.h"
#include "WindowRecorder.h"

using namespace fctest;

namespace {

// The alarm pane and main frame of one test.
struct EventPane {
  vktest::MainFrameRecorder frame;
  vktest::WindowRecorder pane;
  vktest::FakeDeviceServices services;
  // Takes the services object, so it has to be declared after it. Members are destroyed in reverse
  // order, so the scope ends while the services object still exists.
  vktest::ScopedDeviceServices scope{services};
  EventPane() { services.alarmPane = pane.Hwnd(); }
  // Pumps the pane first, so alarms still waiting in its queue are counted. The result covers
  // everything recorded since the last pane.Clear(), so a test that checks step by step has to
  // clear in between.
  std::vector<std::string> Events() {
    pane.PumpAll();
    std::vector<std::string> texts;
    for (const auto& p : pane.Posted_())
      if (p.msg == vkmsg::UM_INSERT_ALARM) texts.push_back(p.text);
    return texts;
  }
};

// A card of the base with rails V1, V2 and V4 (V3 absent) and its status
// word at record offset 36.
class RailCard : public CVkFrameControllerSubBoard {
 public:
  void RequestBoardData() override {}
  std::string GetBoardTypeName() const override { return "Rails"; }
  std::string GetBoardName() const override { return "Rails"; }
  // The base reaches the stored rail bits through this override. The rail tests put their word at
  // the same offset, 36, so the two have to change together.
  bool GetBoardStatus(uint16_t& word) const override { return ReadWord(36, word); }
  std::string GetRail1Text() const override { return "+3.3V"; }
  std::string GetRail2Text() const override { return "+5.0V"; }
  std::string GetRail4Text() const override { return "+4.5V"; }
};

// An infoAt of 0 means that no second word is written, so this helper cannot place an info word at
// record offset 0. WithStatus(3, 36, 0x71, 38, 0x0A23), for example, fills both offsets 36 and 38.
PeerBytes WithStatus(uint32_t kind, size_t statusAt, uint16_t status, size_t infoAt = 0, uint16_t info = 0) {
  Card c;
  c.kind = kind;
  c.words = {{statusAt, status}};
  if (infoAt != 0) c.words.push_back({infoAt, info});
  return CardRecord(c);
}

}  // namespace

TEST(FrameCards, BaseWithoutAndWithARecord) {
  auto card = std::make_shared<CVkFrameControllerOutputOption>();
  // Prefilled with a value that is not zero, so that a call which leaves the word alone can be
  // told from one that writes 0. Success without a record therefore does not mean that the word
  // was filled in.
  uint16_t word = 0xBEEF;
  EXPECT_TRUE(card->GetBoardStatus(word));
  EXPECT_EQ(word, 0xBEEF) << "left unchanged";
  EXPECT_FALSE(card->IsPoweredOn());
  EXPECT_EQ(card->GetSubInfoEntityType(), 0);
  EXPECT_EQ(card->GetRail2Text(), "N/A");
  EXPECT_TRUE(card->AreRailsNormal());
  EXPECT_EQ(card->GetDeviceType(), DeviceType::FrameControllerOutputOption);
  EXPECT_EQ(card->GetGUID(), "") << "no active frame controller above it";
  EXPECT_EQ(card->GetSerialNumber(), "");
  EXPECT_EQ(card->GetIPAddress(), "");

  Card c;
  c.kind = 51;
  // The return value tells the two paths apart: the first record gives a non-null result, while a
  // later one is copied into the record already held and gives null.
  const auto first = card->SetBoardData(AsRecord(CardRecord(c)));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(card->IsPoweredOn());
  EXPECT_EQ(card->GetSubInfoEntityType(), 51);
  c.flags |= 0x20;  // powered off
  EXPECT_EQ(card->SetBoardData(AsRecord(CardRecord(c))), nullptr) << "copied in place";
  EXPECT_FALSE(card->IsPoweredOn());
  EXPECT_TRUE(card->HasBoardData());
}

TEST(FrameCards, SyncStatesAndCrosspointLookups) {
  // Bits 0 and 4 decide. Bit 0 alone is good, both together (0x11) are bad, and without bit 0
  // there is no sync, whatever bit 4 says. The 0xFF00 row shows that bits 8 to 15 play no part.
  struct {
    uint32_t word;
    int state;
    const char* text;
  } cases[] = {{0x10, 0, "No Sync"}, {0x01, 1, "Good Sync"}, {0x11, 2, "Bad Sync"}, {0xFF00, 0, "No Sync"}};
  for (const auto& k : cases) {
    EXPECT_EQ(GetSyncState(k.word), k.state) << k.word;
    EXPECT_EQ(GetSyncStateText(k.word), k.text) << k.word;
  }
  FCSwitchMap map;
  // An output without an entry reads as input 0, so a caller cannot tell it from an entry that
  // holds 0.
  EXPECT_EQ(GetSwitchInput(map, 3), 0);
  SetSwitchInput(map, 3, 9);
  // A second assignment to the same output replaces the first, so the lookup gives 7 and not 9.
  SetSwitchInput(map, 3, 7);
  EXPECT_EQ(GetSwitchInput(map, 3), 7);
}

// The two calls look at a change from opposite ends. RaiseRailAlarms takes the new word and
// compares it with the stored one as the old state; RaiseRailAlarmsSince takes the old word and
// treats the stored one as the new state. Bits 4 to 7 stand for V1 to V4, and a set bit means that
// the rail is up.
TEST(FrameCards, RailEventsOfTheCardBase) {
  EventPane events;
  auto card = std::make_shared<RailCard>();
  card->RaiseRailAlarms(0x00);
  EXPECT_TRUE(events.Events().empty()) << "no record: no stored word";

  card->SetBoardData(AsRecord(WithStatus(1, 36, 0xF0)));
  card->RaiseRailAlarms(0xF0);
  EXPECT_TRUE(events.Events().empty()) << "same word";
  // 0xF0 and 0xD0 differ in 0x20 alone, which is the V2 bit, so one event is expected.
  card->RaiseRailAlarms(0xD0);  // V2 1 -> 0
  EXPECT_EQ(events.Events(), std::vector<std::string>{"V2 failed"});
  events.pane.Clear();
  // V2 is reported a second time because raising alarms does not store the word passed in: the
  // comparison still starts from the record's 0xF0, not from the 0xD0 of the call before.
  card->RaiseRailAlarms(0x00);  // V1, V2, V4 go down; V3 does not exist
  EXPECT_EQ(events.Events(), (std::vector<std::string>{"V1 failed", "V2 failed", "V4 failed"}));
  events.pane.Clear();
  card->SetBoardData(AsRecord(WithStatus(1, 36, 0x10)));
  // The stored word is now 0x10 and the old one 0x00, so bit 4 went from 0 to 1, which is a
  // recovery of V1.
  card->RaiseRailAlarmsSince(0x00);
  EXPECT_EQ(events.Events(), std::vector<std::string>{"V1 recovered"});
  EXPECT_EQ(events.pane.Posted_()[0].device, card);
}

TEST(FrameCards, NoEventWithoutMainFrameOrPane) {
  vktest::WindowRecorder pane;
  vktest::FakeDeviceServices services;
  vktest::ScopedDeviceServices scope{services};
  services.alarmPane = pane.Hwnd();
  auto card = std::make_shared<RailCard>();
  card->SetBoardData(AsRecord(WithStatus(1, 36, 0xF0)));
  // The same change from 0xF0 to 0x00 gives three events in the test of the card base, so the
  // silence here comes from the absent main frame and not from the words.
  card->RaiseRailAlarms(0x00);  // no main frame
  // Without pumping, a message still in the queue would go unnoticed and the count of 0 would
  // prove nothing.
  pane.PumpAll();
  EXPECT_EQ(pane.Count(vkmsg::UM_INSERT_ALARM), 0u);
}

TEST(FrameCards, MatrixCardRedundancyWord) {
  auto card = std::make_shared<CVkFrameControllerMatrix>();
  EXPECT_EQ(card->GetStatusWord(), 0x8000u);
  EXPECT_EQ(card->GetRedundancyStateText(), "Single");
  // The 0x8000 reported without a record is a fallback, not a base to which bits are added: the
  // result is 0x4000 and not 0xC000.
  card->AddStatusBits(0x4000);
  EXPECT_EQ(card->GetStatusWord(), 0x4000u);
  card->SetStatusWord(0x1100);
  EXPECT_EQ(card->GetStatusWord(), 0x4000u) << "nothing without a record";

  // With 0x0100 set, 0x1000 makes the card active and 0x2000 makes it standby; with neither of
  // them the text is N/A. A word of 0 reads as Single, the same text as for a card without a
  // record.
  struct {
    uint32_t status;
    const char* text;
  } cases[] = {{0x1100, "Active"}, {0x2100, "Standby"}, {0x0100, "N/A"}, {0x0000, "Single"}};
  for (const auto& k : cases) {
    Card c;
    c.kind = 3;
    c.flags = k.status;
    card->SetBoardData(AsRecord(CardRecord(c)));
    EXPECT_EQ(card->GetStatusWord(), k.status);
    EXPECT_EQ(card->GetRedundancyStateText(), k.text) << k.status;
  }
  card->SetStatusWord(0x2100);
  EXPECT_EQ(card->GetRedundancyStateText(), "Standby");
  auto stored = card->GetBoardData();
  // The word takes four bytes, so 0x2100 is stored as 00 00 21 00 at offsets 14 to 17 and its 0x21
  // lands at 16.
  EXPECT_EQ(stored->bytes[16], 0x21) << "stored big-endian at offset 14";
}

TEST(FrameCards, MatrixCardTypesRailsAndFan) {
  // The low four bits of the status select the card type, and with it the rail voltages, name and
  // image. Bits 4 to 6 report V1 to V3 as good when set, while bit 7 reports a fan alarm when set.
  // In the first row, 0x11 is type 1 with V1 up and V2 down, hence +5.0V and Alarm. A rail the
  // type does not have shows N/A and counts as normal, but for the unknown types 5 and 9 every
  // rail counts as not normal.
  struct Case {
    uint16_t status;
    const char *v1, *v2, *v3, *fan;
    bool n1, n2, n3, n4;
    const char* name;
    int image;
  } cases[] = {
      {0x01 | 0x10, "+5.0V", "Alarm", "N/A", "N/A", true, false, true, true, "Matrix 3[Analog]", 0},
      {0x00 | 0x70, "+3.3V", "+2.5V", "+28.0V", "N/A", true, true, true, true, "Matrix 3[HD matrix]", 23},
      {0x02 | 0xF0, "+2.5V", "+1.2V", "+28.0V", "Alarm", true, true, true, false, "Matrix 3[128R Digital]", 22},
      {0x08 | 0x70, "+2.5V", "+1.2V", "+28.0V", "Fan OK", true, true, true, true, "Matrix 3[3G 144X]", 78},
      {0x05 | 0x70, "N/A", "N/A", "N/A", "N/A", false, false, false, false, "Matrix 3", 0},
      {0x09 | 0x70, "N/A", "N/A", "N/A", "N/A", false, false, false, false, "Matrix 3", 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.status);
    auto card = std::make_shared<CVkFrameControllerMatrix>();
    card->SetBoardNumber(3);
    // One info word carries two readings: the high byte 0x0A is the version, shown as 10.0, and
    // the low byte 0x23 is the temperature.
    card->SetBoardData(AsRecord(WithStatus(3, 36, k.status, 38, 0x0A23)));
    EXPECT_EQ(card->GetRail1Text(), k.v1);
    EXPECT_EQ(card->GetRail2Text(), k.v2);
    EXPECT_EQ(card->GetRail3Text(), k.v3);
    EXPECT_EQ(card->GetRail4Text(), k.fan);
    EXPECT_EQ(card->IsRail1Normal(), k.n1);
    EXPECT_EQ(card->IsRail2Normal(), k.n2);
    EXPECT_EQ(card->IsRail3Normal(), k.n3);
    EXPECT_EQ(card->IsRail4Normal(), k.n4);
    // The fan counts as the fourth rail here, so the 0xF2 row is not normal although its three
    // voltages are good.
    EXPECT_EQ(card->AreRailsNormal(), k.n1 && k.n2 && k.n3 && k.n4);
    EXPECT_EQ(card->GetBoardName(), k.name);
    EXPECT_EQ(card->GetImageType(), k.image);
    EXPECT_EQ(card->GetTemperature(), 0x23);
    std::string version;
    EXPECT_TRUE(card->GetVersionInfo(version, 0));
    EXPECT_EQ(version, "10.0");
  }
  auto fresh = std::make_shared<CVkFrameControllerMatrix>();
  fresh->SetBoardNumber(2);
  EXPECT_EQ(fresh->GetBoardName(), "Matrix 2") << "type 9 without a record names the card by its type text";
  EXPECT_EQ(fresh->GetRail1Text(), "N/A");
  // Prefilled to show that a failed call leaves the caller's string as it was, so the return value
  // has to be checked before the text is used.
  std::string version = "kept";
  EXPECT_FALSE(fresh->GetVersionInfo(version, 0));
  EXPECT_EQ(version, "kept");
  EXPECT_FALSE(fresh->IsPortA());
  EXPECT_EQ(fresh->GetBDXType(), "Framecontroller_Matrix_1.0.1");
}

TEST(FrameCards, MatrixCardFanAndRailEvents) {
  EventPane events;
  auto card = std::make_shared<CVkFrameControllerMatrix>();
  card->SetBoardData(AsRecord(WithStatus(3, 36, 0x02 | 0x70)));
  // The fan bit works the other way round from the rail bits: 0x80 going from 0 to 1 is the
  // failure, and going from 1 to 0 is the recovery.
  card->RaiseRailAlarms(0x02 | 0xF0);  // fan 0 -> 1
  EXPECT_EQ(events.Events(), std::vector<std::string>{"Matrix fan failed"});
  events.pane.Clear();
  card->SetBoardData(AsRecord(WithStatus(3, 36, 0x02 | 0x70)));
  card->RaiseRailAlarmsSince(0x02 | 0xF0);  // fan 1 -> 0
  EXPECT_EQ(events.Events(), std::vector<std::string>{"Matrix fan OK"});
  events.pane.Clear();
  // All-good reference of the frame's rail check: rails that are down.
  card->SetBoardData(AsRecord(WithStatus(3, 36, 0x02 | 0x20)));
  // The stored 0x22 lacks 0x10 and 0x40 of the reference 0x70, so V1 and V3 are reported. V2 and
  // the fan bit agree in both words, and the differing type bits raise no event.
  card->RaiseRailAlarmsSince(0x70);
  EXPECT_EQ(events.Events(), (std::vector<std::string>{"V1 failed", "V3 failed"}));
}

TEST(FrameCards, PowerSupplyReadings) {
  auto power = std::make_shared<CVkFrameControllerPower>();
  power->SetBoardNumber(1);
  EXPECT_EQ(power->GetBoardName(), "Power 1");
  EXPECT_EQ(power->GetCurrent(), 0);
  EXPECT_FALSE(power->IsCurrentNormal());
  // A power supply without a record counts as not normal, unlike the output option card, whose
  // rails are normal without one.
  EXPECT_FALSE(power->AreRailsNormal());

  // The current is normal up to a raw value of 263. The last row has bits 10 to 15 set as well;
  // they are masked off, leaving 200. That record stays in the card, and the readings after the
  // loop are taken from it.
  struct {
    uint16_t current;
    bool normal;
  } currents[] = {{264, false}, {263, true}, {0xFC00 | 200, true}};
  for (const auto& k : currents) {
    Card c;
    c.kind = 5;
    c.words = {{38, 0x0001}, {50, k.current}, {48, 1000}, {42, 691}, {46, 0xFC00 | 691}, {40, 541}, {52, 0x0328}};
    power->SetBoardData(AsRecord(CardRecord(c)));
    EXPECT_EQ(power->IsCurrentNormal(), k.normal) << k.current;
  }
  const double x = 200;
  // With the raw value 200 this is 4 + 13.908 - 0.16834, about 17.74. EXPECT_DOUBLE_EQ tolerates a
  // few units in the last place, so reordering the terms does no harm by itself.
  EXPECT_DOUBLE_EQ(power->GetCurrent(), x * x * 0.0001 + x * 0.06954 - 0.16834);
  EXPECT_DOUBLE_EQ(power->GetVoltage(), 1000 / 34.5561);
  EXPECT_TRUE(power->IsVoltageNormal());
  EXPECT_DOUBLE_EQ(power->GetPower(), power->GetCurrent() * power->GetVoltage());
  EXPECT_DOUBLE_EQ(power->GetFeed1Voltage(), 691 / 34.5561);
  EXPECT_DOUBLE_EQ(power->GetFeed2Voltage(), 691 / 34.5561) << "bits 10-15 ignored";
  EXPECT_DOUBLE_EQ(power->GetFeed1Auxiliary(), 0.5);
  EXPECT_EQ(power->GetBoardTypeName(), "AC Power");
  EXPECT_EQ(power->GetBoardName(), "Power 1[AC Power]");
  EXPECT_TRUE(power->AreRailsNormal());
  // The temperature is the low byte of the word at offset 52: 0x0328 gives 0x28.
  EXPECT_EQ(power->GetTemperature(), 0x28);
  EXPECT_TRUE(power->IsTemperatureNormal());
  EXPECT_EQ(power->GetRail1Text(), "N/A");
  EXPECT_TRUE(power->IsRail1Normal());

  // The low bits pick the type: 1 is AC, 3 is DC, and 4 is unknown, which also makes the rails
  // abnormal. Bit 15 selects the port: 0x8001 is still an AC supply, but no longer on port A.
  struct {
    uint16_t status;
    const char* type;
    bool rails;
    bool portA;
  } kinds[] = {{0x0003, "DC Power", true, true}, {0x0004, "Unknown", false, true}, {0x8001, "AC Power", true, false}};
  for (const auto& k : kinds) {
    power->SetBoardData(AsRecord(WithStatus(5, 38, k.status)));
    EXPECT_EQ(power->GetBoardTypeName(), k.type) << k.status;
    EXPECT_EQ(power->AreRailsNormal(), k.rails) << k.status;
    EXPECT_EQ(power->IsPortA(), k.portA) << k.status;
  }
  // The info offset of 0 leaves the status as the one word written, so the voltage reads as 0. The
  // lower limit of 960 corresponds to about 27.8 after division by 34.5561.
  power->SetBoardData(AsRecord(WithStatus(5, 38, 0x0001, 0, 0)));
  EXPECT_FALSE(power->IsVoltageNormal()) << "0 is below 960";
}

TEST(FrameCards, InputAndOutputCardsWithoutTheirVariants) {
  auto input = std::make_shared<CVkFrameControllerInput>();
  input->SetBoardNumber(4);
  input->SetStartPort(49);
  input->SetEndPort(64);
  EXPECT_EQ(input->GetFirstInput(), 49);
  EXPECT_EQ(input->GetLastInput(), 64);
  EXPECT_EQ(input->GetBoardName(), "Input 4");
  // The port range joins the name together with the type text: while the text is empty the card is
  // plain "Input 4", although its ports are already set.
  input->SetTypeText("HD input");
  EXPECT_EQ(input->GetBoardName(), "Input 4[HD input][Inputs:49-64]");
  EXPECT_EQ(input->GetParserKind(), 0);
  EXPECT_EQ(input->GetParser(), nullptr);
  EXPECT_EQ(input->GetBDXType(), "");
  EXPECT_FALSE(input->IsRail1Normal());
  EXPECT_EQ(input->GetRail3Text(), "N/A");
  EXPECT_FALSE(input->IsPortA());
  EXPECT_FALSE(input->GetPortFlag(0));
  uint16_t word = 5;
  // An input card reports failure when it has no record, whereas the output option card returns
  // true and leaves the word unchanged.
  EXPECT_FALSE(input->GetBoardStatus(word));
  EXPECT_FALSE(input->SetBoardStatus(1));
  std::string version = "kept";
  EXPECT_FALSE(input->GetVersionInfo(version, 0));
  EXPECT_EQ(version, "kept");
  // Made while the card still has no parser. The call has to return quietly in that state, so no
  // expectation follows it.
  input->SetPortSignal(0, 1);
  Card c;
  c.kind = 1;
  c.inputOffset = 32;
  c.inputCount = 16;
  // The record replaces the ports set by hand. Its offset counts from zero and the card's ports
  // from one: offset 32 with 16 inputs becomes 33 to 48.
  input->SetBoardData(AsRecord(CardRecord(c)));
  EXPECT_EQ(input->GetFirstInput(), 33);
  EXPECT_EQ(input->GetLastInput(), 48);
  EXPECT_EQ(input->GetParserKind(), 1) << "the first record brings the parser";

  // Added out of order and with 5 given twice, the channels are kept sorted and without
  // duplicates: 2, 5, 9. Access by index relies on that order.
  for (uint16_t ch : {9, 2, 5}) input->SetIgnorePower(ch);
  input->SetIgnorePower(5);
  EXPECT_EQ(input->GetIgnorePowerCount(), 3);
  EXPECT_EQ(input->GetIgnorePowerAt(0), 2);
  EXPECT_EQ(input->GetIgnorePowerAt(2), 9);
  EXPECT_EQ(input->GetIgnorePowerAt(3), 0) << "index out of range";
  input->RemoveIgnorePower(2);
  EXPECT_FALSE(input->IsIgnorePower(2));
  EXPECT_TRUE(input->IsIgnorePower(9));

  auto output = std::make_shared<CVkFrameControllerOutput>();
  output->SetBoardNumber(2);
  EXPECT_EQ(output->GetBoardName(), "Output 2");
  EXPECT_FALSE(output->Is3GCard());
  EXPECT_EQ(output->GetPortStatusText(0), "") << "no parser";
  EXPECT_FALSE(output->IsAspectChangeSupported());
  Card o;
  o.kind = 2;
  o.outputOffset = 16;
  o.outputCount = 16;
  o.words = {{54, 0x8000}};
  // The record also brings the output card its parser, so the port status changes from an empty
  // text to N/A.
  output->SetBoardData(AsRecord(CardRecord(o)));
  output->SetTypeText("3G BNC");
  EXPECT_EQ(output->GetBoardName(), "Output 2[3G BNC][Outputs:17-32]");
  EXPECT_TRUE(output->Is3GCard());
  EXPECT_EQ(output->GetPortStatusText(0), "N/A");
  EXPECT_EQ(output->GetSwitchedInput(17), 0) << "no frame above it";
}

TEST(FrameCards, RecordTestsOfTheCardModel) {
  auto rec = [](uint16_t model, size_t wordAt, uint16_t word) {
    Card c;
    c.model = model;
    c.words = {{wordAt, word}};
    return AsRecord(CardRecord(c));
  };
  // Two records match if their models are equal and, for some models, bit 15 of one word agrees as
  // well: the word at 40 for the input test with model 30, the word at 54 for the output test with
  // model 44. Bit 0 is ignored, as the pair 0x8000 and 0x8001 shows, and model 140 does not look
  // at the word at 40.
  struct {
    p2_present_board_data a, b;
    bool sameInput, sameOutput;
  } cases[] = {
      {rec(30, 40, 0x8000), rec(30, 40, 0x0000), false, true}, {rec(30, 40, 0x8000), rec(30, 40, 0x8001), true, true},
      {rec(44, 54, 0x8000), rec(44, 54, 0x0000), true, false}, {rec(140, 40, 0x8000), rec(140, 40, 0x0000), true, true},
      {rec(140, 0, 0), rec(280, 0, 0), false, false},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(IsSameInputModel(&k.a, &k.b), k.sameInput);
    EXPECT_EQ(IsSameOutputModel(&k.a, &k.b), k.sameOutput);
  }
  const auto r = rec(30, 40, 0x8000);
  EXPECT_FALSE(IsSameInputModel(nullptr, &r));
  EXPECT_FALSE(IsSameOutputModel(&r, nullptr));
  EXPECT_TRUE(IsInput3GCard(&r));
  EXPECT_FALSE(IsInput3GCard(nullptr));
  EXPECT_FALSE(IsOutput3GCard(&r));
  EXPECT_TRUE(IsOutput3GCard(&cases[2].a));
  // The low four bits hold the type, so 0xF7 gives 7 and the upper bits are masked off.
  const auto typed = rec(0, 36, 0x00F7);
  EXPECT_EQ(GetInputBoardType(&typed), 7);
}

TEST(FrameCards, PowerManagementGoesThroughThePair) {
  FrameTree tree;
  auto protocol = std::make_shared<vktest::RecordingP2Protocol>();
  tree.member->SetProtocol(protocol);
  Own own;
  tree.Build(own);
  auto matrix = tree.frame->GetMatrixCard(2);
  auto input = tree.frame->GetInputCard(1);
  ASSERT_NE(matrix, nullptr);
  ASSERT_NE(input, nullptr);
  // The matrix card sends the board argument, here 5, although its own number is 2. The input card
  // puts its own number 1 in the first word and drops the 7. The other two arguments end up in the
  // last two words.
  matrix->SetPowerManagement(3, 1, 5);
  input->SetPowerManagement(1, 0, 7);
  ASSERT_EQ(protocol->sent.size(), 2u);
  const PeerBytes matrixPayload = {0x00, 0x05, 0x00, 0x00, 0x00, 0x03, 0x00, 0x01};
  const PeerBytes inputPayload = {0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00};
  EXPECT_EQ(protocol->sent[0].first, P2Msg::SetPowerManagement);
  EXPECT_EQ(protocol->sent[0].second, matrixPayload);
  EXPECT_EQ(protocol->sent[1].second, inputPayload) << "the card's own number whatever the board argument";

  // Flash requests carry the card's number at 0 and 16.
  P2FlashTransferRequest request{};
  // A marker outside the two number fields, which shows that the rest of the request goes out as
  // the caller filled it.
  request[5] = 0x42;
  matrix->SendFlashTransferRequest(request);
  ASSERT_EQ(protocol->sent.size(), 3u);
  EXPECT_EQ(protocol->sent[2].first, P2Msg::FlashTransferReq);
  const PeerBytes flash = {0x00, 0x02, 0, 0, 0, 0x42, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x02};
  EXPECT_EQ(protocol->sent[2].second, flash);

  // Identity through the frame-controller pair.
  tree.member->SetMACAddress("00-1B-2C-3D-4E-5F");
  EXPECT_EQ(matrix->GetGUID(), "00-1B-2C-3D-4E-5F_2");
  EXPECT_EQ(matrix->GetSerialNumber(), tree.pair->GetSerialNumber() + "_2");
  EXPECT_EQ(matrix->GetMainDevice(), matrix);
  // The card passes the download state on to the controller, so it is the member that reports it,
  // not the card.
  matrix->BeginDownload();
  EXPECT_TRUE(tree.member->IsDownloading());
  matrix->EndDownload();
  EXPECT_FALSE(tree.member->IsDownloading());
  input->RequestBoardData();
  ASSERT_EQ(protocol->sent.size(), 4u);
  EXPECT_EQ(protocol->sent[3].second, (PeerBytes{0, 1, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(tree.member->GetFetchKind(), CVkFrameController::kFetchSingleCard);
}

// Records arrive on one thread while another reads the cards.
TEST(FrameCards, CardsReadWhileRecordsArrive) {
  auto card = std::make_shared<CVkFrameControllerMatrix>();
  std::atomic<bool> stop{false};
  // The lambda holds the card and the flag by reference, so the thread has to be joined before
  // they go out of scope. No ASSERT may stand before the join: returning with a joinable thread
  // would end the process through std::terminate.
  std::thread reader([&] {
    while (!stop.load()) {
      (void)card->GetBoardName();
      (void)card->GetRail1Text();
      (void)card->GetStatusWord();
      auto copy = card->GetBoardData();
      if (copy) (void)copy->bytes[36];
    }
  });
  // The low byte runs through all 256 values several times, so the reader meets known and unknown
  // card types as well as changing rail bits while records are being replaced.
  for (int i = 0; i < 2000; ++i) card->SetBoardData(AsRecord(WithStatus(3, 36, static_cast<uint16_t>(i & 0xFF))));
  stop = true;
  reader.join();
  EXPECT_TRUE(card->HasBoardData());
}
