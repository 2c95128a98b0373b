// Parameter alarms of the cards in a frame: the judgement, the walk that turns
// a card's reports on at the device, the 5-second repeat filter, the user's
// definitions and what a card replacement does to them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "TestSupport.h"
#include "WenTestPeer.h"
#include "WenUiTestSupport.h"
#include "platform/Clock.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/uiinterfaces/VkParaAlarmTools.h"

namespace {

using namespace vktest;

// The returned definition belongs to the caller until it is moved into a board's set. Type 0 is a
// case of its own: a card definition of that type never fires when a report is judged, so tests
// that want an alarm pass another type.
std::unique_ptr<VkAlarm::CVkBDXAlarmData> SlotAlarmDefinition(const std::string& code, const std::string& op,
                                                              const std::string& threshold, int32_t type,
                                                              const std::string& message = "alarm") {
  auto d = std::make_unique<VkAlarm::CVkBDXAlarmData>(code);
  d->SetOperator(op);
  d->SetValue(threshold);
  d->SetType(type);
  d->SetMessage(message);
  return d;
}

// Slot 3 (a card) and slot 21 (the controller) of a frame at 10.3.0.1;
// ready adds an empty last slot, which makes slot 21 the frame slot.
std::shared_ptr<CVkFrame> AlarmFrame(bool ready, const std::string& ip = "10.3.0.1") {
  std::vector<SlotSpec> slots = {{3, "SDI-IN", "1.2"}, {21, "HFC-600", "2.0"}};
  if (ready) slots.push_back({5, "", "", false});
  auto frame = MakeFrame(slots, 21, "{FRAME-AL}", ip);
  frame->GetSlot(3)->SetAlias("In 3");
  frame->GetSlot(21)->SetAlias("Ctrl");
  return frame;
}

// The entry is filed under the GUIDs of the frame and the slot in the singleton manager, which
// keeps ownership. The returned pointer is only borrowed and must not be used once the board's
// alarms are dropped.
VkAlarm::CVkAlarmData* AddUserDefinition(const std::shared_ptr<CVkFrame>& frame, const std::shared_ptr<CVkSlot>& slot,
                                         const std::string& code, const std::string& op, const std::string& threshold,
                                         int32_t type) {
  auto* board =
      VkAlarm::CVkAlarmDataManager::GetInstance()->AddFrameAlarm(frame->GetGUID())->AddBoardAlarm(slot->GetGUID());
  auto* d = board->AddAlarmData(code);
  d->SetOperator(op);
  d->SetValue(threshold);
  d->SetType(type);
  d->SetMessage("user " + code);
  return d;
}

TEST(SlotAlarms, Judgement) {
  WenUiEnv env;
  env.services.paneTemplate = CardPane();
  auto pane = env.services.CreateBDXPane("T");
  struct Case {
    const char* code;
    const char* op;
    const char* threshold;
    const char* value;
    bool fires;
  };
  // The code decides how value and threshold are compared. 3001 works on whole numbers, so 5.7
  // loses its fraction and equals 5. C001 works on text, so "4" is greater than "30". 5001 stays
  // quiet although 31 is above 30, and an unknown operator is false and not an error.
  for (Case c : {Case{"B001", "Greater", "30", "30.5", true}, Case{"B001", "Greater", "30", "29.9", false},
                 Case{"5001", "Greater", "30", "31", false}, Case{"3001", "Equal", "5", "5.7", true},
                 Case{"3001", "less", "5", "12", false}, Case{"C001", "Greater", "30", "4", true},
                 Case{"C001", "NoEqual", "abc", "abd", true}, Case{"B001", "Bogus", "1", "2", false}}) {
    SCOPED_TRACE(std::string(c.code) + " " + c.op + " " + c.threshold + " <- " + c.value);
    // The type is 2 in every row, so only code, operator, threshold and value can change the
    // outcome.
    EXPECT_EQ(CVkParaAlarmTools::IsConditionMet(*pane, *SlotAlarmDefinition(c.code, c.op, c.threshold, 2), c.value),
              c.fires);
  }
  EXPECT_EQ(CVkParaAlarmTools::GetWatchParaNames(*pane), (std::vector<std::string>{"A001", "B001", "3001", "5001"}))
      << "LOCAL names left out, each name once, in order";
}

// The frame and its main connection to the scripted device.
struct NetAlarmFrame {
  // The peer comes first because the constructor body needs its port. Members go in reverse order,
  // so the peer also outlives the frame and the protocol.
  WenTestPeer peer;
  // With the empty last slot, slot 21 counts as the frame slot, which is why its alarm is later
  // reported with the frame as its device.
  std::shared_ptr<CVkFrame> frame = AlarmFrame(true, "127.0.0.1");
  std::shared_ptr<VkProtocol::CVkProtocolWen> protocol = std::make_shared<VkProtocol::CVkProtocolWen>();
  NetAlarmFrame() {
    auto transport = std::make_unique<VkCommunication::CVkComEthernet>();
    transport->SetHostAndPort("127.0.0.1", peer.Port());
    protocol->AttachCommunication(std::move(transport));
    frame->WireProtocol(*protocol);
    frame->SetProtocol(protocol);
  }
  // The body runs before any member is destroyed, so the connection is closed while the peer still
  // exists.
  ~NetAlarmFrame() { frame->Disconnect(); }
};

TEST(SlotAlarms, OnlineFrameReadsAndNotifiesAtTheDevice) {
  WenUiEnv env;
  env.services.paneTemplate = CardPane();
  // The key is model and version joined by an underscore, here those of the card in slot 21. Slot
  // 3 holds another model, so these definitions do not apply to it.
  VkAlarm::CVkBoardBDXAlarm bdx("HFC-600_2.0");
  bdx.AppendAlarmData(SlotAlarmDefinition("B001", "Greater", "30", 2, "Too hot"));
  bdx.AppendAlarmData(SlotAlarmDefinition("3001", "Equal", "1", 0));
  env.services.bdxAlarm = &bdx;
  NetAlarmFrame n;
  ASSERT_EQ(n.frame->Connect(), S_OK);
  ASSERT_TRUE(n.peer.Accept());
  // An offline frame sends no request, so without this the walk would leave the peer with nothing
  // to serve.
  n.frame->SetActive(true);
  const std::map<std::string, std::string> values = {{"A001", "Ctrl"}, {"B001", "45"}, {"3001", "1"}, {"5001", "0"}};
  // Only reads of slot 21 get an answer: "get 21.B001" is met with "[get 21.B001 = 45]". The
  // handler holds a reference to values, which must therefore live until StopServing.
  n.peer.StartServing([&values](const std::string& line) -> std::vector<std::string> {
    for (const auto& [name, value] : values)
      if (line == "get 21." + name + "\r\n") return {"[get 21." + name + " = " + value + "]\n"};
    return {};
  });

  env.Frames().RequestAlarmNotify(n.frame, 1);
  n.peer.StopServing();
  // The notify lines need no answer: read what is still on its way. The
  // connection asks once per name, so the definitions' own requests of names
  // the pane asked for already send nothing more.
  std::vector<std::string> lines = n.peer.ServedLines();
  // Nine lines are due: a get and a notify for each of four names, and one more get. A failed read
  // ends the loop early, and the comparison below then shows which lines are absent.
  while (lines.size() < 9) {
    auto line = n.peer.ReadLine();
    if (!line) break;
    lines.push_back(*line);
  }
  // The pane's names come first, in pane order, each read before its reports are turned on. The
  // last get belongs to the B001 definition; the 3001 definition, of type 0, adds no line.
  const std::vector<std::string> expected = {
      "get 21.A001\r\n",    "notify 21.A001\r\n", "get 21.B001\r\n",    "notify 21.B001\r\n", "get 21.3001\r\n",
      "notify 21.3001\r\n", "get 21.5001\r\n",    "notify 21.5001\r\n", "get 21.B001\r\n",
  };
  EXPECT_EQ(lines, expected);

  env.alarmPane.PumpAll();
  auto alarms = env.alarmPane.Of(vkmsg::UM_INSERT_ALARM);
  // B001 at 45 is above 30 and fires once, though it is asked for twice. 3001 at 1 also meets its
  // condition, but its definition has type 0.
  ASSERT_EQ(alarms.size(), 1u);
  EXPECT_EQ(alarms[0].device, n.frame) << "the controller card's alarm is the frame's";
  EXPECT_EQ(alarms[0].alarmType, 2);
  EXPECT_EQ(alarms[0].message, "Too hot");
  EXPECT_EQ(alarms[0].texts, (std::vector<std::string>{"{FRAME-AL}", "127.0.0.1", "Ctrl"}));
}

TEST(SlotAlarms, RepeatFilterOnTheClock) {
  WenUiEnv env;
  int64_t now = 1000;  // whole seconds of the wall clock
  // The source reads now by reference, so adding to now moves the clock without any waiting.
  platform::clock::ScopedSource wallClock([&now] { return platform::clock::TimePoint(std::chrono::seconds(now)); });
  auto frame = AlarmFrame(false);
  auto slot = frame->GetSlot(3);
  // Both definitions watch B001, so the filter has to tell alarms apart by more than the parameter
  // code.
  auto hot = SlotAlarmDefinition("B001", "Greater", "30", 3, "Hot");
  auto cold = SlotAlarmDefinition("B001", "Less", "5", 1, "Cold");
  // This skips the judgement and hands the definition straight to the filter, so no value is
  // needed.
  auto raise = [&](const VkAlarm::CVkAlarmData& d) { env.Slots().UpdateSlotParaAlarm(slot, d); };

  raise(*hot);
  now += 4;
  raise(*hot);  // within 5 s: not again
  now += 1;
  // 1005 is exactly 5 seconds after the alarm raised at 1000, so the limit itself passes. The
  // attempt dropped at 1004 did not restart the period, or only 1 second would have gone by.
  raise(*hot);   // 5 s later: again
  raise(*cold);  // another alarm passes at once
  // No time has passed since the last Hot, so it gets through only because Cold took its place:
  // the filter remembers just the latest alarm of the slot.
  raise(*hot);   // and the first counts as new again
  env.Slots().ClearAlarmParaMap();
  raise(*hot);
  env.Slots().UpdateSlotParaAlarm(frame, *hot);  // a frame is no slot
  env.alarmPane.PumpAll();
  auto alarms = env.alarmPane.Of(vkmsg::UM_INSERT_ALARM);
  // Raised are Hot at 1000, Hot at 1005, Cold, Hot after Cold, and Hot after the map was cleared.
  // The repeat at 1004 and the call with the frame add nothing.
  ASSERT_EQ(alarms.size(), 5u);
  EXPECT_EQ(alarms[0].device, slot);
  EXPECT_EQ(alarms[0].texts, (std::vector<std::string>{"{FRAME-AL}_3", "10.3.0.1-3", "In 3"}));
  EXPECT_EQ(alarms[2].message, "Cold");

  // Without an alarm pane nothing is raised and nothing remembered.
  env.Slots().ClearAlarmParaMap();
  env.services.alarmPane = 0;
  raise(*hot);
  env.services.alarmPane = env.alarmPane.Hwnd();
  // The clock still stands at 1005. Had the attempt without a pane been remembered, this one would
  // be dropped as a repeat and the total would stay at 5.
  raise(*hot);
  env.alarmPane.PumpAll();
  EXPECT_EQ(env.alarmPane.Of(vkmsg::UM_INSERT_ALARM).size(), 6u);
}

TEST(SlotAlarms, ReportsAreJudgedAgainstBothSetsOfDefinitions) {
  WenUiEnv env;
  env.services.paneTemplate = CardPane();
  VkAlarm::CVkBoardBDXAlarm bdx("SDI-IN_1.2");
  bdx.AppendAlarmData(SlotAlarmDefinition("3001", "Equal", "1", 0, "never"));
  bdx.AppendAlarmData(SlotAlarmDefinition("B001", "Greater", "30", 2, "Too hot"));
  env.services.bdxAlarm = &bdx;
  auto frame = AlarmFrame(false);
  auto slot = frame->GetSlot(3);
  AddUserDefinition(frame, slot, "3002", "Greater", "10", 0);

  VK_PARA_PAIR typeZero{"3001", "1"};
  // 3001 at 1 does meet "Equal 1", so the type alone holds this alarm back.
  EXPECT_EQ(env.Slots().AlarmRefreshUIHandle(slot, &typeZero), 1) << "a card definition of type 0 is not judged";
  VK_PARA_PAIR user{"3002", "20"};
  EXPECT_EQ(env.Slots().AlarmRefreshUIHandle(slot, &user), 0) << "a user definition of type 0 is";
  VK_PARA_PAIR hot{"B001", "31"};
  // The alarm is raised, yet the result is 1. Only the user definition that fired gave 0, so 1
  // must not be read as "no alarm".
  EXPECT_EQ(env.Slots().AlarmRefreshUIHandle(slot, &hot), 1);
  EXPECT_EQ(env.Slots().AlarmRefreshUIHandle(slot, nullptr), 1);
  env.alarmPane.PumpAll();
  auto alarms = env.alarmPane.Of(vkmsg::UM_INSERT_ALARM);
  ASSERT_EQ(alarms.size(), 2u);
  EXPECT_EQ(alarms[0].message, "user 3002");
  EXPECT_EQ(alarms[0].alarmType, 0);
  EXPECT_EQ(alarms[1].message, "Too hot");
}

TEST(SlotAlarms, ReplacementsKeepOrDropTheUsersAlarms) {
  WenUiEnv env;
  env.services.paneTemplate = CardPane();
  TempDir dir;
  const auto file = dir / "AlarmDefine.xml";
  // The manager is a singleton, so the path set here stays in force until the last line of the
  // test puts it back.
  VkAlarm::CVkAlarmDataManager::GetInstance()->SetFilePath(file);
  auto frame = AlarmFrame(false);
  auto protocol = std::make_shared<RecordingProtocol>();
  frame->SetProtocol(protocol);
  frame->SetActive(true);
  auto slot = frame->GetSlot(3);
  AddUserDefinition(frame, slot, "3002", "Greater", "10", 2);
  // Adding a frame that is already known returns the existing entry, so the user definition made
  // above is found through this pointer.
  auto* frameAlarm = VkAlarm::CVkAlarmDataManager::GetInstance()->AddFrameAlarm(frame->GetGUID());

  env.Slots().SameDevReplaceUIHandle(slot);
  EXPECT_NE(frameAlarm->GetBoardAlarm(slot->GetGUID()), nullptr);
  size_t requests = 0;
  // Each comparison adds 0 or 1, which counts the notify requests among whatever else was
  // recorded.
  for (const auto& call : protocol->Commands()) requests += call.code == VkProtocol::WEN_IOCTRL_REQUEST_NOTIFY;
  EXPECT_EQ(requests, 5u) << "four pane names and the user's definition";
  EXPECT_FALSE(std::filesystem::exists(file));

  protocol->Clear();
  env.Slots().UnSameDevReplaceUIHandle(slot);
  EXPECT_EQ(frameAlarm->GetBoardAlarm(slot->GetGUID()), nullptr);
  EXPECT_TRUE(std::filesystem::exists(file));
  size_t cancels = 0;
  for (const auto& call : protocol->Commands()) cancels += call.code == VkProtocol::WEN_IOCTRL_CANCEL_NOTIFY;
  // The user's 3002 is cancelled along with the four pane names, so the names have to be gathered
  // before the board's definitions are dropped.
  EXPECT_EQ(cancels, 5u);
  VkAlarm::CVkAlarmDataManager::GetInstance()->SetFilePath({});
}

TEST(SlotAlarms, WalksStopOnceTheProgramCloses) {
  WenUiEnv env;
  env.services.paneTemplate = CardPane();
  auto frame = AlarmFrame(false);
  auto protocol = std::make_shared<RecordingProtocol>();
  frame->SetProtocol(protocol);
  frame->SetActive(true);
  env.Frames().RequestAlarmNotify(frame, 1);
  // This first walk proves that the set-up does send requests, without which the empty lists below
  // would mean nothing.
  EXPECT_FALSE(protocol->Commands().empty());

  protocol->Clear();
  CVkWorkSpace::GetInstance()->SetAppClosing(1);
  env.Frames().RequestAlarmNotify(frame, 1);
  EXPECT_TRUE(protocol->Commands().empty());

  // The frame goes offline before the closing flag is lifted, so in the last walk only the offline
  // state can explain the silence. The flag is program-wide and has to be reset for later tests.
  frame->SetActive(false);
  CVkWorkSpace::GetInstance()->SetAppClosing(0);
  env.Frames().RequestAlarmNotify(frame, 1);
  EXPECT_TRUE(protocol->Commands().empty()) << "an offline frame asks nothing";
}

}  // namespace
