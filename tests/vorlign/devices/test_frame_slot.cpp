// Wen frames and slots without a network: where the frame-controller card is,
// how frames and slots name themselves and their files, what goes to which
// connection, and how a slot fills its description.
#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

#include "WenDeviceTestSupport.h"

namespace {

using namespace vktest;
namespace P = VkProtocol;
namespace fs = std::filesystem;

// Starting values other tests build on: no view protocol, no slots counted, and a slot without a
// model counts as empty.
TEST(WenFrame, NewFrameAndSlotHaveTheirTypesAndInitialValues) {
  CVkFrame frame;
  EXPECT_EQ(frame.GetDeviceType(), DeviceType::Frame);
  EXPECT_FALSE(frame.IsLastSlotEmpty());
  EXPECT_EQ(frame.GetTotalSlots(), 0);
  EXPECT_EQ(frame.GetIncludedSlots(), 0);
  EXPECT_EQ(frame.GetRack(), "");
  EXPECT_EQ(frame.GetElevation(), "");
  EXPECT_EQ(frame.GetViewProtocol(), nullptr);
  CVkSlot slot;
  EXPECT_EQ(slot.GetDeviceType(), DeviceType::Slot);
  EXPECT_TRUE(slot.IsEmpty());
  EXPECT_EQ(slot.GetGUID(), "");
  EXPECT_EQ(slot.GetDisplayName(), "");
}

// Two ways lead to the card. With an empty last slot it is the second child by position; otherwise
// it is the child whose number equals the included count, looked for from the end.
TEST(WenFrame, FrameSlotFollowsTheLastSlotRule) {
  struct Case {
    const char* what;
    std::vector<SlotSpec> slots;
    int32_t included;
    bool lastEmpty;
    int32_t expectedSlot;  // 0: none
  };
  // The rows with an empty last slot give counts such as 1 or 3 while the answer is slot 2, so the
  // count plays no part there. With a single child there is no second one, hence none. In the
  // two-child row the second child is itself the empty slot and is still returned.
  const std::vector<Case> cases = {
      {"last empty, one child", {{1, ""}}, 1, true, 0},
      {"controller in the last slot", {{1, "A"}, {2, "HFC-600"}}, 2, false, 2},
      {"last empty, two children, last without card", {{1, "A"}, {2, ""}}, 1, true, 2},
      {"last empty, three children: the second", {{1, "A"}, {2, "HFC-600"}, {3, ""}}, 3, true, 2},
      {"controller by included count", {{1, "A"}, {2, "B"}, {21, "HFC-600"}}, 21, false, 21},
      {"included count names no slot", {{1, "A"}, {2, "B"}}, 7, false, 0},
      {"searched from the last child", {{5, "A"}, {3, "B"}, {5, "C"}}, 5, false, 5},
  };
  for (const auto& c : cases) {
    auto frame = MakeFrame(c.slots, c.included);
    EXPECT_EQ(frame->IsLastSlotEmpty(), c.lastEmpty) << c.what;
    // For these frames, as MakeFrame leaves them, both questions have the same answer.
    EXPECT_EQ(frame->IsSlotsReady(), c.lastEmpty) << c.what;
    auto card = frame->GetFrameSlot();
    if (c.expectedSlot == 0) {
      EXPECT_EQ(card, nullptr) << c.what;
      // Without a card the texts are empty. This differs from a card without model and version,
      // whose type is "_".
      EXPECT_EQ(frame->GetBDXType(), "") << c.what;
      EXPECT_EQ(frame->GetModel(), "") << c.what;
      continue;
    }
    ASSERT_TRUE(card) << c.what;
    EXPECT_EQ(card->GetSlotNumber(), c.expectedSlot) << c.what;
  }
  // From the last child: the later of two slots numbered 5 ("C").
  auto frame = MakeFrame({{5, "A"}, {3, "B"}, {5, "C"}}, 5);
  // The slot number cannot tell the two apart, so the model shows which one was picked.
  EXPECT_EQ(frame->GetFrameSlot()->GetModel(), "C");
  EXPECT_EQ(frame->GetModel(), "C");
}

// The flag is a latch. Adding a filled slot 3 behind the empty slot 2 and checking again leaves it
// true, so the choice of the frame's card does not change either.
TEST(WenFrame, LastSlotEmptyIsSetOnceAndNeverCleared) {
  auto frame = MakeFrame({{1, "A"}, {2, ""}}, 2);
  ASSERT_TRUE(frame->IsLastSlotEmpty());
  auto card = std::make_shared<CVkSlot>();
  card->SetSlotNumber(3);
  card->SetModel("X");
  frame->AddChildDevice(card);
  frame->CheckSlotsReady();
  EXPECT_TRUE(frame->IsLastSlotEmpty());
  EXPECT_FALSE(std::make_shared<CVkFrame>()->IsLastSlotEmpty());
  auto noChildren = std::make_shared<CVkFrame>();
  // With no children there is no last slot to look at, and the flag stays false.
  noChildren->CheckLastSlotEmpty();
  EXPECT_FALSE(noChildren->IsLastSlotEmpty());
}

// Only the counts 21 and 19 bring a name, and only when the alias is still empty: 20 gives "", and
// "Rack A" with 21 stays "Rack A". The alias is set first here, since the count is what fills it
// in.
TEST(WenFrame, IncludedSlotsNameAFrameWithoutAlias) {
  struct Case {
    int32_t count;
    std::string alias;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {21, "", "Harnwell 600"}, {19, "", "Harnwell 500"}, {20, "", ""},        {0, "", ""},
      {21, "Rack A", "Rack A"}, {19, "Studio", "Studio"}, {7, "Mine", "Mine"},
  };
  for (const auto& c : cases) {
    auto frame = std::make_shared<CVkFrame>();
    frame->SetAlias(c.alias);
    frame->SetIncludedSlots(c.count);
    EXPECT_EQ(frame->GetAlias(), c.expected) << c.count << " " << c.alias;
    EXPECT_EQ(frame->GetIncludedSlots(), c.count);
  }
  auto frame = std::make_shared<CVkFrame>();
  // Naming the controller slot sets the included count too, so the name follows in the same way.
  frame->SetControllerSlot(21);
  EXPECT_EQ(frame->GetIncludedSlots(), 21);
  EXPECT_EQ(frame->GetAlias(), "Harnwell 600");
}

// Both frames hold the same two cards and aliases. The empty third slot alone decides whether the
// card's alias replaces the frame's own.
TEST(WenFrame, AliasIsTheCardsWhenTheLastSlotIsEmpty) {
  auto frame = MakeFrame({{1, "A"}, {2, "HFC-600"}, {3, ""}}, 3);
  frame->SetAlias("Frame own");
  frame->GetSlot(2)->SetAlias("Card alias");
  EXPECT_EQ(frame->GetAlias(), "Card alias");
  auto other = MakeFrame({{1, "A"}, {2, "HFC-600"}}, 2);
  other->SetAlias("Frame own");
  other->GetSlot(2)->SetAlias("Card alias");
  EXPECT_EQ(other->GetAlias(), "Frame own");
  // The last slot empty but no card: the frame's own.
  auto lone = MakeFrame({{1, ""}}, 1);
  lone->SetAlias("Lone");
  EXPECT_EQ(lone->GetAlias(), "Lone");
}

// Blanks at the end of a model are ignored, but case and length count: "hfc-600" and "HFC-6000"
// are both refused.
TEST(WenFrame, FrameControllerCardModelsAreOneTable) {
  EXPECT_TRUE(CVkFrame::IsFrameControllerCardModel("HFC-600"));
  EXPECT_TRUE(CVkFrame::IsKnownCardModel("HFC-MINI"));
  EXPECT_TRUE(CVkFrame::IsFrameControllerCardModel("HFC-500R  "));
  for (const char* model : {"", "HFC", "hfc-600", "HFC-6000", "SDI-IN"})
    EXPECT_FALSE(CVkFrame::IsFrameControllerCardModel(model)) << model;
}

// The text also names the description file. Blanks and tabs are cut from the end of the model
// only, so "  Lead" keeps its front, and the version stops at the first colon: "1.2.3:45:6" gives
// "1.2.3", ":9" gives nothing.
TEST(WenSlot, BDXTypeJoinsModelAndVersionUpToTheColon) {
  struct Case {
    std::string model, version, expected;
  };
  const std::vector<Case> cases = {
      {"SDI-IN   ", "1.2.3:45", "SDI-IN_1.2.3"},
      {"SDI-IN", "1.2.3", "SDI-IN_1.2.3"},
      {"SDI-IN \t", "1.2.3", "SDI-IN_1.2.3"},
      {"SDI-IN", "1.2.3:45:6", "SDI-IN_1.2.3"},
      {"SDI-IN", ":9", "SDI-IN_"},
      {"", "", "_"},
      {"  Lead", "2", "  Lead_2"},
  };
  for (const auto& c : cases) {
    CVkSlot slot;
    slot.SetModel(c.model);
    slot.SetVersion(c.version);
    EXPECT_EQ(slot.GetBDXType(), c.expected) << "[" << c.model << "] [" << c.version << "]";
  }
}

// "N/A" needs both to be empty. A card with a model but no alias answers "", so the two cases can
// be told apart.
TEST(WenSlot, AliasBecomesNAWithoutAliasAndModel) {
  struct Case {
    std::string alias, model, expected;
  };
  const std::vector<Case> cases = {
      {"", "", "N/A"},
      {"", "SDI-IN", ""},
      {"Cam 1", "", "Cam 1"},
      {"Cam 1", "SDI-IN", "Cam 1"},
  };
  for (const auto& c : cases) {
    auto slot = std::make_shared<CVkSlot>();
    slot->SetAlias(c.alias);
    slot->SetModel(c.model);
    EXPECT_EQ(slot->GetAlias(), c.expected) << c.alias << "/" << c.model;
  }
  // From then on, also after a card arrives.
  auto slot = std::make_shared<CVkSlot>();
  // The result is dropped on purpose: asking is what stores "N/A" in the slot, so a getter changes
  // the object here. Reading the alias before the model is set therefore has a lasting effect.
  slot->GetAlias();
  slot->SetModel("SDI-IN");
  EXPECT_EQ(slot->GetAlias(), "N/A");
}

TEST(WenSlot, IdentityTexts) {
  auto frame = MakeFrame({{4, "SDI-IN", "1.0:7"}, {5, "SDI-IN", "1.0"}, {6, "", ""}}, 5, "{F-1}", "10.0.0.7");
  auto s4 = frame->GetSlot(4);
  auto s5 = frame->GetSlot(5);
  auto s6 = frame->GetSlot(6);
  EXPECT_EQ(s4->GetGUID(), "{F-1}_4");
  EXPECT_EQ(s4->GetDisplayName(), "10.0.0.7-4");
  EXPECT_EQ(s4->GetSlotIdText(), "4");
  EXPECT_EQ(s4->GetFrame(), frame);
  EXPECT_TRUE(s6->IsEmpty());
  EXPECT_FALSE(s5->IsEmpty());

  auto same = std::make_shared<CVkSlot>();
  same->SetSlotNumber(4);
  same->SetModel("SDI-IN");
  same->SetVersion("1.0:7");
  // Same board means same model and the same full version. "1.0:7" and "1.0" share one description
  // type but are different boards, and the model is compared with its case.
  EXPECT_TRUE(s4->IsSameBoard(*same));
  same->SetVersion("1.0");
  EXPECT_FALSE(s4->IsSameBoard(*same));
  same->SetVersion("1.0:7");
  same->SetModel("sdi-in");
  EXPECT_FALSE(s4->IsSameBoard(*same));
  EXPECT_FALSE(s5->IsSameBoard(*s4));
  // An unknown number gives a null pointer, not an empty slot.
  EXPECT_EQ(frame->GetSlot(9), nullptr);
}

TEST(WenSlot, AutoSavePathIsBuiltOnceInTheSaveFolder) {
  auto frame = MakeFrame({{5, "SDI-IN", "1.0"}}, 5, "ABCD-1234");
  auto slot = frame->GetSlot(5);
  const fs::path save = CVkWorkSpace::GetInstance()->GetSavePath();
  EXPECT_EQ(slot->GetAutoSaveFilePath(), (save / "ABCD-1234-5.xml").string());
  // The first call above has already stored the path, so a new GUID no longer moves the file.
  // Anything that changes the GUID has to come before the first question for the path.
  frame->SetGUID("OTHER");
  EXPECT_EQ(slot->GetAutoSaveFilePath(), (save / "ABCD-1234-5.xml").string());
  // A slot without a frame has no GUID to build from and answers an empty path.
  EXPECT_EQ(std::make_shared<CVkSlot>()->GetAutoSaveFilePath(), "");
}

// The GUID becomes part of a file name, so separators, blanks, colons and bytes outside ASCII each
// turn into an underscore, while letters, digits, dots, hyphens and underscores stay. "ÄB" gives
// two underscores because the first letter is two bytes in UTF-8.
TEST(WenSlot, AutoSavePathStaysInTheSaveFolderWhateverTheGuid) {
  const fs::path save = CVkWorkSpace::GetInstance()->GetSavePath();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"../../etc/x", ".._.._etc_x-3.xml"},
      {"..\\up", ".._up-3.xml"},
      {"/abs", "_abs-3.xml"},
      {"a b:c", "a_b_c-3.xml"},
      {"ÄB", "__B-3.xml"},
      {"7F3A09C2-1B2C-4D5E-8F90-A1B2C3D4E5F6", "7F3A09C2-1B2C-4D5E-8F90-A1B2C3D4E5F6-3.xml"},
      {"10.0.0.7_HA", "10.0.0.7_HA-3.xml"},
  };
  for (const auto& [guid, file] : cases) {
    auto frame = MakeFrame({{3, "X", "1"}}, 3, guid);
    const fs::path path = frame->GetSlot(3)->GetAutoSaveFilePath();
    EXPECT_EQ(path, save / file) << guid;
    // Adding "x" before taking the parent makes both sides comparable, whether or not the save
    // path ends in a separator. Dots left in the name are harmless to the folder only because no
    // separator remains next to them.
    EXPECT_EQ(path.lexically_normal().parent_path(), (save / "x").lexically_normal().parent_path()) << guid;
  }
  // The frame answers its card's.
  auto frame = MakeFrame({{1, "A", "1"}, {2, "HFC-600", "1"}}, 2, "F");
  EXPECT_EQ(frame->GetAutoSaveFilePath(), (save / "F-2.xml").string());
  EXPECT_EQ(std::make_shared<CVkFrame>()->GetAutoSaveFilePath(), "");
}

// The model is part of the path, so one with a separator gives no path at all. The two counters
// show that the refusal comes before any pane is created or file loaded.
TEST(WenSlot, ModelLeavingTheBDXFolderGivesNoPane) {
  FakeDeviceServices services;
  ScopedDeviceServices scope(services);
  for (const char* model : {"../x", "a/b", "..\\x"}) {
    auto frame = MakeFrame({{3, model, "1.0"}}, 3);
    auto slot = frame->GetSlot(3);
    EXPECT_EQ(slot->GetBDXPath(), "") << model;
    EXPECT_EQ(slot->GetBDXPane(), nullptr) << model;
  }
  EXPECT_EQ(services.created.load(), 0);
  EXPECT_EQ(services.loads.load(), 0);
  auto frame = MakeFrame({{3, "SDI-IN", "1.0"}}, 3);
  // The counter-example: an ordinary model gives the type plus ".xml" in the folder for
  // descriptions, and a pane.
  EXPECT_EQ(frame->GetSlot(3)->GetBDXPath(),
            (CVkWorkSpace::GetInstance()->GetBDXFilesPath() / "SDI-IN_1.0.xml").string());
  EXPECT_TRUE(frame->GetSlot(3)->GetBDXPane());
}

// The refused model is not silent: the alarm pane gets the same message as for a description file
// that failed.
TEST(WenSlot, ModelLeavingTheBDXFolderIsReportedAsAFailedDescription) {
  ParaReceivers receivers;
  auto frame = MakeFrame({{3, "../x", "1.0"}}, 3);
  EXPECT_EQ(frame->GetSlot(3)->GetBDXPane(), nullptr);
  ASSERT_TRUE(receivers.alarmPane.WaitForCount(1));
  EXPECT_EQ(receivers.alarmPane.Posted_()[0].msg, vkmsg::UM_BDX_FILE_FAILED);
}

// Only a success is remembered. A null answer is not stored, so a file that turns up later is
// still found.
TEST(WenSlot, BoardAlarmDefinitionsAreAskedAgainUntilLoadedThenKept) {
  FakeDeviceServices services;
  ScopedDeviceServices scope(services);
  auto frame = MakeFrame({{1, "A", "1"}, {2, "HFC-600", "2.0:1"}}, 2);
  auto card = frame->GetSlot(2);
  // The file cannot be read yet: null, and every need asks again.
  EXPECT_EQ(card->GetBaordBDXAlarm(), nullptr);
  EXPECT_EQ(frame->GetBaordBDXAlarm(), nullptr);
  // Two loads, one for the card and one through the frame, and both with the card's path and type:
  // the frame keeps no record of its own.
  ASSERT_EQ(services.alarmLoads.size(), 2u);
  for (const auto& load : services.alarmLoads) {
    EXPECT_EQ(load.second, "HFC-600_2.0");
    EXPECT_EQ(load.first, card->GetBDXPath());
  }

  // Once it can be read, the record is kept and not asked for again.
  services.bdxAlarm = reinterpret_cast<VkAlarm::CVkBoardBDXAlarm*>(&services);  // only handed back
  EXPECT_EQ(card->GetBaordBDXAlarm(), services.bdxAlarm);
  // Taking the record away from the services proves that the next answers come from the slot and
  // not from another load.
  services.bdxAlarm = nullptr;
  EXPECT_EQ(card->GetBaordBDXAlarm(), reinterpret_cast<VkAlarm::CVkBoardBDXAlarm*>(&services));
  EXPECT_EQ(frame->GetBaordBDXAlarm(), reinterpret_cast<VkAlarm::CVkBoardBDXAlarm*>(&services));
  // Two failed loads and the one that succeeded; the three calls after that success added none.
  EXPECT_EQ(services.alarmLoads.size(), 3u);
}

// The frame is a temporary and is gone after this line, so the slot has to find its definitions
// without it.
TEST(WenSlot, BoardAlarmDefinitionsAskedFromManyThreadsGiveTheOneRecord) {
  FakeDeviceServices services;
  services.bdxAlarm = reinterpret_cast<VkAlarm::CVkBoardBDXAlarm*>(&services);  // only handed back
  ScopedDeviceServices scope(services);
  auto slot = MakeFrame({{4, "B", "1"}}, 4)->GetSlot(4);
  std::vector<std::thread> threads;
  std::array<VkAlarm::CVkBoardBDXAlarm*, 4> got{};
  // The index is captured by value, as the loop variable moves on while the threads run. Each
  // thread writes its own element, so the array needs no lock, and it is read only after the
  // joins.
  for (size_t i = 0; i < got.size(); ++i) threads.emplace_back([&, i] { got[i] = slot->GetBaordBDXAlarm(); });
  for (auto& t : threads) t.join();
  for (auto* record : got) EXPECT_EQ(record, services.bdxAlarm);
  const size_t asked = services.alarmLoads.size();
  // Threads that ask at the same moment may each load, so only a lower bound is fixed. After the
  // joins the record is stored and the number must not grow.
  EXPECT_GE(asked, 1u);
  EXPECT_EQ(slot->GetBaordBDXAlarm(), services.bdxAlarm);
  EXPECT_EQ(services.alarmLoads.size(), asked);
}

// --- the frame's card answers for the frame ---------------------------------------

TEST(WenFrame, OperationsGoToTheFrameCard) {
  FakeDeviceServices services;
  services.paneTemplate.contents = {{"1001", 1, "0"}};
  ScopedDeviceServices scope(services);
  auto frame = MakeFrame({{1, "A", "1"}, {2, "HFC-600", "3.1:2"}}, 2);
  auto main = std::make_shared<RecordingProtocol>();
  frame->SetProtocol(main);
  EXPECT_EQ(frame->GetBDXType(), "HFC-600_3.1");
  // The frame hands out its card's pane itself, not a second one loaded from the same file.
  EXPECT_EQ(frame->GetBDXPane(), frame->GetSlot(2)->GetBDXPane());
  EXPECT_EQ(frame->GetModel(), "HFC-600");

  // Outside tiled mode the card talks on the frame's view connection: none yet.
  std::string value;
  // A main protocol is set, yet the request fails and nothing is recorded on it: there is no
  // falling back from the view connection to the main one.
  EXPECT_EQ(frame->RequestNotify("1001"), E_FAIL);
  EXPECT_EQ(frame->GetPara("1001", value), E_FAIL);
  EXPECT_TRUE(main->Commands().empty());

  auto none = std::make_shared<CVkFrame>();
  P::WenValueMap values;
  // The calls are made while this table is being filled, all on a frame without children. Each
  // must end in E_FAIL and not reach for a card that is not there.
  const std::vector<std::pair<const char*, int>> failing = {
      {"notify", none->RequestNotify("1001")}, {"notify list", none->RequestNotify(P::StringVec{"1001"})},
      {"cancel", none->CancelNotify("1001")},  {"cancel list", none->CancelNotify(P::StringVec{"1001"})},
      {"cancel all", none->CancelAllNotify()}, {"set", none->SetPara("1001", "1", 0)},
      {"get many", none->GetPara(values)},     {"get", none->GetPara("1001", value)},
  };
  for (const auto& [what, result] : failing) EXPECT_EQ(result, E_FAIL) << what;
  EXPECT_EQ(none->GetBDXPane(), nullptr);
  EXPECT_EQ(none->GetHelpFilePath(), "");
}

TEST(WenFrame, PerSlotRequestsWithoutMainProtocolFail) {
  FakeDeviceServices services;
  services.paneTemplate.contents = {{"1001", 1, "0"}};
  ScopedDeviceServices scope(services);
  auto frame = MakeFrame({{3, "A", "1"}}, 3);
  auto slot = frame->GetSlot(3);
  std::string value;
  // The parameter is in the description, so the missing main protocol is the reason left for these
  // failures.
  EXPECT_EQ(frame->RequestNotify(slot.get(), "1001"), E_FAIL);
  EXPECT_EQ(frame->CancelNotify(slot.get(), "1001"), E_FAIL);
  EXPECT_EQ(frame->SetPara(slot.get(), "1001", "1", 0), E_FAIL);
  EXPECT_EQ(frame->GetPara(slot.get(), "1001", value), E_FAIL);
  // Connecting and disconnecting without a protocol is a quiet no-op that returns 0, while the
  // requests above report an error.
  EXPECT_EQ(frame->Connect(), 0);
  EXPECT_EQ(frame->Disconnect(), 0);
  EXPECT_EQ(frame->IsConnectionValid(), 0);
  EXPECT_EQ(frame->ViewConnect(), 0);
  EXPECT_EQ(frame->ViewDisconnect(), 0);
}

TEST(WenSlot, RequestsTravelOnTheViewConnectionOutsideTiledMode) {
  FakeDeviceServices services;
  services.paneTemplate.contents = {{"1001", 1, "0"}, {"1002", 2, "a"}};
  ScopedDeviceServices scope(services);
  WorkModeScope mode(0, 0);
  auto frame = MakeFrame({{3, "A", "1"}}, 3);
  auto slot = frame->GetSlot(3);
  // Without a view connection nothing is sent.
  std::string value;
  EXPECT_EQ(slot->RequestNotify("1001"), E_FAIL);
  EXPECT_EQ(slot->SetPara("1001", "1", 0), E_FAIL);
  EXPECT_EQ(slot->CheckActive(), 0);
  EXPECT_EQ(slot->GetProtocol(), nullptr);
  // Outside tiled mode a slot's Disconnect leaves the frame's connections alone.
  auto main = std::make_shared<RecordingProtocol>();
  main->connected = true;
  frame->SetProtocol(main);
  // The main protocol is connected and must stay so: the slot may not close a connection it shares
  // with the others.
  EXPECT_EQ(slot->Disconnect(), E_FAIL);
  EXPECT_TRUE(main->Commands().empty());
  EXPECT_TRUE(main->connected);
}

TEST(WenSlot, TiledModeUsesTheSlotsOwnConnection) {
  FakeDeviceServices services;
  services.paneTemplate.contents = {{"1001", 1, "0"}, {"1002", 2, "a"}};
  ScopedDeviceServices scope(services);
  WorkModeScope mode(0, 1);
  auto frame = MakeFrame({{3, "A", "1"}}, 3, "F");
  auto slot = frame->GetSlot(3);
  auto own = std::make_shared<RecordingProtocol>();
  // The slot gets its own protocol directly, so it does not have to make one, and every command
  // below lands in this recorder.
  slot->SetProtocol(own);
  own->getAnswer = "9";
  std::string value;
  P::WenValueMap values{{"1001", ""}};
  EXPECT_EQ(slot->Connect(), 0);
  EXPECT_EQ(slot->RequestNotify("1001"), 0);
  EXPECT_EQ(slot->RequestNotify(P::StringVec{"1001", "1002"}), 0);
  EXPECT_EQ(slot->CancelNotify("1001"), 0);
  EXPECT_EQ(slot->CancelNotify(P::StringVec{"1002"}), 0);
  EXPECT_EQ(slot->CancelAllNotify(), 0);
  EXPECT_EQ(slot->SetPara("1001", "5", 1), 0);
  EXPECT_EQ(slot->SetPara("1002", "on", 0), 0);
  // Refused before it reaches the protocol, since the name is not in the description. That is why
  // the list of codes has just two SET_VALUE entries.
  EXPECT_EQ(slot->SetPara("9999", "x", 0), E_FAIL);
  EXPECT_EQ(slot->GetPara("1001", value), 0);
  EXPECT_EQ(slot->GetPara(values), 0);
  // Answered without a command, so it has no entry in the list below either.
  EXPECT_EQ(slot->CheckActive(), 1);
  EXPECT_EQ(slot->Disconnect(), 0);
  auto calls = own->Commands();
  const std::vector<uint32_t> codes = {
      P::WEN_IOCTRL_CONNECT,       P::WEN_IOCTRL_REQUEST_NOTIFY,     P::WEN_IOCTRL_REQUEST_NOTIFY_LIST,
      P::WEN_IOCTRL_CANCEL_NOTIFY, P::WEN_IOCTRL_CANCEL_NOTIFY_LIST, P::WEN_IOCTRL_CANCEL_ALL_NOTIFY,
      P::WEN_IOCTRL_SET_VALUE,     P::WEN_IOCTRL_SET_VALUE,          P::WEN_IOCTRL_GET_VALUE,
      P::WEN_IOCTRL_GET_VALUES,    P::WEN_IOCTRL_DISCONNECT};
  // Must be an ASSERT, because the following lines index into the calls up to position 10.
  ASSERT_EQ(calls.size(), codes.size());
  for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(calls[i].code, codes[i]) << i;
  // The device id is the slot's GUID, frame GUID "F" plus slot number 3; the host is the frame's
  // address.
  EXPECT_EQ(calls[0].deviceId, "F_3");
  EXPECT_EQ(calls[0].host, "10.1.2.3");
  for (size_t i = 1; i < 5; ++i) EXPECT_EQ(calls[i].prefix, "3") << i;
  EXPECT_EQ(calls[6].value, "5");
  EXPECT_EQ(calls[6].flag, 1);
  // Call 7 is the set of 1002, a kind 2 value, and is quoted. Call 6 for 1001 has the bare number.
  EXPECT_EQ(calls[7].value, "\"on\"");
  EXPECT_EQ(value, "9");
  // The recorder answers a list with name and value joined, so this shows that the map was filled
  // in place for the key that was asked.
  EXPECT_EQ(values.at("1001"), "1001=9");
}

// --- the description's contents -------------------------------------------------------

FakePane SlotPane() {
  // The defaults are short marks such as "a0" and "s0", so a value that was not replaced by the
  // card's identity can be recognised at once.
  FakePane pane;
  pane.contents = {
      {"LOCAL.ALIAS", 2, "a0"},     {"1001", 1, "7"},           {"LOCAL.CARDSERNO", 2, "s0"},
      {"LOCAL.CARDSWREV", 2, "r0"}, {"LOCAL.CARDALIAS", 2, ""}, {"LOCAL.CARDMODEL", 2, "m0"},
      {"LOCAL.OTHER", 2, "o0"},     {"1002", 2, "Off"},
  };
  return pane;
}

TEST(WenSlot, PaneTakesLocalDefaultsAndTheCardsIdentity) {
  FakeDeviceServices services;
  services.paneTemplate = SlotPane();
  ScopedDeviceServices scope(services);
  WorkModeScope mode(0);
  auto frame = MakeFrame({{3, "SDI-IN", "1.2:9"}}, 3);
  auto main = std::make_shared<RecordingProtocol>();
  main->connected = true;
  frame->SetProtocol(main);
  auto slot = frame->GetSlot(3);
  // Alias and serial number have to be set before the pane is first asked for, as the description
  // is filled at that point.
  slot->SetAlias("Cam 1");
  slot->SetCardSerialNumber("SN42");
  auto pane = slot->GetBDXPane();
  ASSERT_TRUE(pane);
  auto& p = FakeDeviceServices::Pane(*pane);
  struct Row {
    const char* name;
    const char* value;
    const char* defaultValue;
  };
  // Entries known from the card get its value as value and default, even where the file has its
  // own. LOCAL.OTHER takes its default as value. Numbered ones stay without a value and keep only
  // the default, as their value belongs to the device.
  const std::vector<Row> rows = {
      {"LOCAL.ALIAS", "Cam 1", "Cam 1"},
      {"LOCAL.CARDSERNO", "SN42", "SN42"},
      {"LOCAL.CARDSWREV", "1.2:9", "1.2:9"},
      {"LOCAL.CARDALIAS", "Cam 1", "Cam 1"},
      {"LOCAL.CARDMODEL", "SDI-IN", "SDI-IN"},
      {"LOCAL.OTHER", "o0", "o0"},
      {"1001", "", "7"},
      {"1002", "", "Off"},
  };
  for (const auto& r : rows) {
    ASSERT_TRUE(p.Find(r.name)) << r.name;
    EXPECT_EQ(p.Find(r.name)->value, r.value) << r.name;
    EXPECT_EQ(p.Find(r.name)->defaultValue, r.defaultValue) << r.name;
  }
  // Outside demonstration mode nothing is sent.
  EXPECT_TRUE(main->Commands().empty());
}

// Of the eight entries, the six LOCAL ones are left out and the two numbered ones are sent in the
// order of the description.
TEST(WenSlot, DemonstrationModeSendsEachOtherDefaultOnceThroughTheFrame) {
  FakeDeviceServices services;
  services.paneTemplate = SlotPane();
  ScopedDeviceServices scope(services);
  WorkModeScope mode(1);
  auto frame = MakeFrame({{3, "SDI-IN", "1.2"}}, 3);
  auto main = std::make_shared<RecordingProtocol>();
  // Work goes over the frame's main protocol here; no view connection is opened in this test.
  main->connected = true;
  frame->SetProtocol(main);
  auto pane = frame->GetSlot(3)->GetBDXPane();
  ASSERT_TRUE(pane);
  auto calls = main->Commands();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].code, P::WEN_IOCTRL_SET_VALUE);
  EXPECT_EQ(calls[0].prefix, "3");
  EXPECT_EQ(calls[0].name, "1001");
  EXPECT_EQ(calls[0].value, "7");
  EXPECT_EQ(calls[0].flag, 0);
  // The kind decides the form: "7" of kind 1 goes out bare, "Off" of kind 2 in quotes.
  EXPECT_EQ(calls[1].name, "1002");
  EXPECT_EQ(calls[1].value, "\"Off\"");
}

// --- online and offline ---------------------------------------------------------------

TEST(WenSlot, DeviceOnlineTakesTheAliasAndAsksForItsNotification) {
  struct Case {
    const char* what;
    std::string answer;
    int32_t result;
    std::string expectedAlias;
    bool posted;
  };
  // An error can come as a failed call or as a successful one with an error text for a value. Both
  // must leave the alias "Old" and post nothing.
  const std::vector<Case> cases = {
      {"read", "Cam 9", 0, "Cam 9", true},
      {"error value", "$Error_Value", 0, "Old", false},
      {"failed read", "Cam 9", E_FAIL, "Old", false},
  };
  for (const auto& c : cases) {
    ParaReceivers receivers;
    receivers.services.paneTemplate.aliasName = "ALIAS";
    WorkModeScope mode(0);
    auto frame = MakeFrame({{3, "SDI-IN", "1.2"}}, 3);
    auto main = std::make_shared<RecordingProtocol>();
    main->connected = true;
    main->getAnswer = c.answer;
    main->result = c.result;
    frame->SetProtocol(main);
    auto slot = frame->GetSlot(3);
    slot->SetAlias("Old");
    slot->DeviceOnline();
    EXPECT_EQ(slot->GetAlias(), c.expectedAlias) << c.what;
    auto calls = main->Commands();
    // Two commands in all three rows: the read, then the request for notification, which does not
    // depend on how the read ended.
    ASSERT_EQ(calls.size(), 2u) << c.what;
    EXPECT_EQ(calls[0].code, P::WEN_IOCTRL_GET_VALUE) << c.what;
    EXPECT_EQ(calls[0].prefix, "3");
    EXPECT_EQ(calls[0].name, "ALIAS");
    EXPECT_EQ(calls[1].code, P::WEN_IOCTRL_REQUEST_NOTIFY) << c.what;
    EXPECT_EQ(calls[1].name, "ALIAS");
    receivers.viewPane.PumpAll();
    ASSERT_EQ(receivers.viewPane.Posted_().size(), c.posted ? 1u : 0u) << c.what;
    if (c.posted) {
      const auto& m = receivers.viewPane.Posted_()[0];
      EXPECT_EQ(m.msg, vkmsg::UM_RECEIVE_PARA);
      EXPECT_EQ(m.device, slot);
      EXPECT_EQ(m.name, "ALIAS");
      EXPECT_EQ(m.value, "Cam 9");
    }
    // Offline: the notification is cancelled.
    main->Clear();
    slot->DeviceOnline(kDeviceOffline);
    calls = main->Commands();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, P::WEN_IOCTRL_CANCEL_NOTIFY);
    EXPECT_EQ(calls[0].name, "ALIAS");
  }
}

// Two separate reasons for doing nothing: the description names no alias parameter, or the program
// is in demonstration mode.
TEST(WenSlot, DeviceOnlineDoesNothingInDemonstrationModeOrWithoutAliasParameter) {
  FakeDeviceServices services;
  ScopedDeviceServices scope(services);
  auto frame = MakeFrame({{3, "SDI-IN", "1.2"}}, 3);
  auto main = std::make_shared<RecordingProtocol>();
  main->connected = true;
  frame->SetProtocol(main);
  auto slot = frame->GetSlot(3);
  {
    WorkModeScope mode(0);
    slot->DeviceOnline();  // the pane names no alias parameter
    slot->DeviceOnline(kDeviceOffline);
  }
  services.paneTemplate.aliasName = "ALIAS";
  // A fresh frame, so that its slot loads the description after the alias name was put into the
  // template.
  auto other = MakeFrame({{3, "SDI-IN", "1.3"}}, 3);
  other->SetProtocol(main);
  {
    WorkModeScope mode(1);
    other->GetSlot(3)->DeviceOnline();
    other->GetSlot(3)->DeviceOnline(kDeviceOffline);
  }
  EXPECT_TRUE(main->Commands().empty());
}

// Normally the call goes to each online child in order. With an empty last slot it goes to the
// frame's card alone, and to nobody when that card is offline, even though slot 1 is online.
TEST(WenFrame, DeviceOnlineReachesTheOnlineSlots) {
  FakeDeviceServices services;
  services.paneTemplate.aliasName = "ALIAS";
  ScopedDeviceServices scope(services);
  WorkModeScope mode(0);
  struct Case {
    const char* what;
    std::vector<SlotSpec> slots;
    int32_t included;
    std::vector<std::string> prefixes;  // of the alias reads, in order
  };
  const std::vector<Case> cases = {
      {"every online child", {{1, "A", "1"}, {2, "B", "1", false}, {3, "C", "1"}}, 3, {"1", "3"}},
      {"last empty: only the card", {{1, "A", "1"}, {2, "HFC-600", "1"}, {3, ""}}, 3, {"2"}},
      {"last empty, card offline", {{1, "A", "1"}, {2, "HFC-600", "1", false}, {3, ""}}, 3, {}},
  };
  for (const auto& c : cases) {
    auto frame = MakeFrame(c.slots, c.included);
    auto main = std::make_shared<RecordingProtocol>();
    main->connected = true;
    frame->SetProtocol(main);
    frame->DeviceOnline();
    std::vector<std::string> prefixes;
    // Each slot that is reached sends a read and a notification request; counting only the reads
    // gives one prefix per slot.
    for (const auto& call : main->Commands())
      if (call.code == P::WEN_IOCTRL_GET_VALUE) prefixes.push_back(call.prefix);
    EXPECT_EQ(prefixes, c.prefixes) << c.what;
    main->Clear();
    frame->DeviceOnline(kDeviceOffline);
    prefixes.clear();
    for (const auto& call : main->Commands())
      if (call.code == P::WEN_IOCTRL_CANCEL_NOTIFY) prefixes.push_back(call.prefix);
    // Going offline reaches the same slots in the same order, here seen by their cancelled
    // notifications.
    EXPECT_EQ(prefixes, c.prefixes) << c.what;
  }
}

}  // namespace
