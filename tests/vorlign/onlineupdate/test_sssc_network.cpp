// Small-scale change items through the small-scale queue to scripted
// controller pairs of entity class 9 and 13 on 127.0.0.1: the order of the
// queue, superseded items, the payload of each class's layout, a level the
// controller refuses, and a pair without an active member.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "ChangeTakingController.h"
#include "QueueTestSupport.h"
#include "SSSCTestSupport.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateCompItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateDKListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateLevItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSysParamItem.h"

using namespace outest;

namespace {

// Takes every change message and the commit silently.
vktest::ScriptedP2Peer::Script TakingSmallScaleChanges() {
  // The base script answers whatever is not handled below. A copy of it is captured in the
  // returned function, which can therefore outlive this call.
  auto base = sctest::SystemControllerScript(sctest::SubInfo("SC-1", {{45, 0x0200}}));
  return [base](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<vktest::PeerBytes> {
    // An empty reply leaves the change unanswered, but the device still records the frame, and
    // Changes() picks it out later with the same type range.
    if (f.type == kCommitConfig || (f.type >= 25 && f.type <= 105)) return {};
    if (f.type == SCMsg::RequestPing) return {vktest::PeerFrame(SCMsg::PresentPing)};
    return base(f);
  };
}

// Declaration order matters: uiScope takes ui, and the pair in n is built on device, so each must
// come after what it uses. Destruction runs in reverse, so uiThread goes first, and the queue goes
// before the model, pair and device it works with.
struct SmallController {
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices uiScope{ui};
  vktest::MainFrameRecorder frame;
  vktest::ScriptedP2Peer device{TakingSmallScaleChanges()};
  sctx::NetworkPair n;
  std::shared_ptr<CSCCommonCfg> model;
  qtest::ScriptedView view;
  qtest::FrameFake mainFrame;
  COnlineUpdateQueue q{true};
  std::optional<sctest::PumpedUiThread> uiThread;

  explicit SmallController(uint32_t entityClass) : n{device, entityClass, "SC-1", "10.0.0.21"} {
    n.pair->QueuePairCheck(nullptr);
    // If the device is never reported, the constructor stops with model null and uiThread empty.
    // Each test therefore checks model before anything else, as Settle() dereferences uiThread.
    if (!frame.WaitFor(vkmsg::UM_NEW_DEVICE_FOUND)) return;
    n.pair->CreateConfiguration(entityClass == 13 ? SC_CONFIGURE_MELKO : SC_CONFIGURE_TARVO);
    model = n.pair->GetConfiguration();
    model->SetOnlineUpdating(1);
    q.SetController(n.pair);
    q.SetView(&view);
    // Items given to mainFrame.AddOnlineUpdateItem reach q through this pointer, so the tests
    // queue their changes by way of the frame and not on the queue directly.
    mainFrame.ssscPane = &q;
    uiThread.emplace();
  }
  // Runs what was handed to the UI thread until the send has its outcome.
  void Settle() {
    // Call this after OnSendUpdate() and before looking at the queue, the view or the model. A
    // commit frame reaching the device does not yet mean that the queue has dealt with the
    // outcome; that work is run by the pump on the calling thread.
    while (q.IsAwaitingDelivery()) {
      uiThread->Pump();
      std::this_thread::yield();
    }
  }
  // The change messages and commits that arrived, in order.
  std::vector<vktest::ScriptedP2Peer::Frame> Changes() {
    // The list covers the whole life of the device, not just the last send. After a second send
    // the earlier frames still lead, so new ones are found by continuing the index.
    std::vector<vktest::ScriptedP2Peer::Frame> out;
    for (const auto& f : device.Frames())
      if (f.type == kCommitConfig || (f.type >= 25 && f.type <= 105)) out.push_back(f);
    return out;
  }
};

p2_com_level_data SSSCStoredLevel(uint16_t id, const std::string& nick) {
  auto r = Record<p2_com_level_data>(id);
  r.levelNumber = id;
  Put(r.nickName, nick);
  Put(r.name, "Level " + nick);
  // Both counts have two differing bytes and appear in the payload as 02 00 01 80, which pins down
  // their order on the wire.
  r.numInputs = 0x0200;
  r.numOutputs = 0x0180;
  r.chopMode = 1;
  Put(r.description, "analogue");
  return r;
}

// A level payload of the layout: id, name, nickname, inputs, outputs, chop
// mode, description.
Bytes LevelPayload(uint32_t entityClass, uint16_t id, const std::string& name, const std::string& nick,
                   const std::string& description) {
  // Class 13 puts the name at 4 where class 9 has it at 2, and the fields up to the chop mode keep
  // that shift of two bytes. The description moves by 20, from 49 to 69, which is also the
  // difference in length, 325 against 305.
  if (entityClass == 13)
    return Payload(325, {{0, Be16s({id})},
                         {4, Text(name)},
                         {36, Text(nick)},
                         {44, {0x02, 0x00, 0x01, 0x80}},
                         {48, {0x01}},
                         {69, Text(description)}});
  return Payload(305, {{0, Be16s({id})},
                       {2, Text(name)},
                       {34, Text(nick)},
                       {42, {0x02, 0x00, 0x01, 0x80}},
                       {46, {0x01}},
                       {49, Text(description)}});
}

class SSSCNetwork : public testing::TestWithParam<uint32_t> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(BothClasses, SSSCNetwork, testing::Values(9u, 13u));

TEST_P(SSSCNetwork, AddedLevelWithItsUpdateAndComponentArriveInQueueOrderThenTheCommit) {
  const uint32_t cls = GetParam();
  SmallController c(cls);
  ASSERT_NE(c.model, nullptr);
  auto level = SSSCStoredLevel(2, "VID");
  ASSERT_EQ(c.model->Config_Set_LevelData(&level), 0);

  CSSSCOnlineUpdateLevItem added;
  // The item takes its values now, while the description is still "analogue". The model says
  // "digital" by the time of sending, yet the first frame must carry the older text, so an added
  // item sends what it was created with.
  added.InitAddItem(&level);
  c.mainFrame.AddOnlineUpdateItem(added, 1, true);

  Put(level.description, "digital");
  ASSERT_EQ(c.model->Config_Set_LevelData(&level), 0);
  CSSSCOnlineUpdateLevItem updated;
  updated.InitUpdateItem(&level);
  // Index 6 is the description's flag; index 1, used in the next test, is the name's.
  updated.changed[6] = 1;
  updated.oldValues.description = "analogue";
  updated.newValues.description = "digital";
  c.mainFrame.AddOnlineUpdateItem(updated, 1, true);

  auto comp = Record<p2_com_component_data>(5);
  comp.compType = 3;
  // The component belongs to the level added above, so it has to reach the controller after that
  // level.
  comp.levelId = 2;
  comp.strobe = 1;
  Put(comp.name, "Frame");
  Put(comp.nickName, "FR");
  CSSSCOnlineUpdateCompItem component;
  component.InitAddItem(&comp);
  c.mainFrame.AddOnlineUpdateItem(component, 1, true);

  c.q.OnSendUpdate();
  // Waiting for the commit is enough for all frames, because it is sent last on an ordered stream.
  // Settle() then lets the queue finish, without which the IsEmpty() check could come too early.
  c.device.AwaitFrames(kCommitConfig, 1);
  c.Settle();
  const auto frames = c.Changes();
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[0].type, 28u);
  EXPECT_EQ(frames[0].payload, LevelPayload(cls, 2, "Level VID", "VID", "analogue"));
  EXPECT_EQ(frames[1].type, 28u);
  EXPECT_EQ(frames[1].payload, LevelPayload(cls, 2, "Level VID", "VID", "digital"));
  EXPECT_EQ(frames[2].type, 32u);
  // Only the class 9 layout is expected to show the level id, as 00 02 at offset 63. Class 13 has
  // the name at that offset, and its strobe word sits at 107 instead of 69.
  if (cls == 13)
    EXPECT_EQ(
        frames[2].payload,
        Payload(365,
                {{0, {0x00, 0x05}}, {2, {0, 0, 0, 3}}, {63, Text("Frame")}, {95, Text("FR")}, {107, {0x00, 0x01}}}));
  else
    EXPECT_EQ(frames[2].payload, Payload(327, {{0, {0x00, 0x05}},
                                               {2, {0, 0, 0, 3}},
                                               {23, Text("Frame")},
                                               {55, Text("FR")},
                                               {63, {0x00, 0x02}},
                                               {69, {0x00, 0x01}}}));
  EXPECT_EQ(frames[3].type, kCommitConfig);
  EXPECT_TRUE(frames[3].payload.empty());
  EXPECT_TRUE(c.q.IsEmpty());
}

TEST_P(SSSCNetwork, OfTwoUpdatesOfOneAttributeOnlyTheSecondArrivesWithTheModelsOtherValues) {
  const uint32_t cls = GetParam();
  SmallController c(cls);
  ASSERT_NE(c.model, nullptr);
  auto level = SSSCStoredLevel(1, "AUD");
  ASSERT_EQ(c.model->Config_Set_LevelData(&level), 0);

  CSSSCOnlineUpdateLevItem first;
  first.InitUpdateItem(&level);
  first.changed[1] = 1;
  first.oldValues.name = "Level AUD";
  first.newValues.name = "Audio";
  c.mainFrame.AddOnlineUpdateItem(first, 1, true);
  // Copying keeps the id, operation and flag, so both items change the same attribute of the same
  // level. The second one's old value is the first one's new value, as in two edits made in a row.
  CSSSCOnlineUpdateLevItem second = first;
  second.oldValues.name = "Audio";
  second.newValues.name = "Audio main";
  c.mainFrame.AddOnlineUpdateItem(second, 1, true);
  Put(level.name, "Audio main");
  ASSERT_EQ(c.model->Config_Set_LevelData(&level), 0);

  c.q.OnSendUpdate();
  c.device.AwaitFrames(kCommitConfig, 1);
  c.Settle();
  const auto frames = c.Changes();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].type, 28u);
  // The nickname and description are in neither item, so they come from the model, which was given
  // the final name before the send.
  EXPECT_EQ(frames[0].payload, LevelPayload(cls, 1, "Audio main", "AUD", "analogue"));
  EXPECT_EQ(frames[1].type, kCommitConfig);
}

TEST_P(SSSCNetwork, ALevelTheControllerRefusesStaysQueuedAndItsUndoRestoresTheModel) {
  const uint32_t cls = GetParam();
  SmallController c(cls);
  ASSERT_NE(c.model, nullptr);
  // Set level answered in order: the first taken, the second refused.
  auto levels = std::make_shared<std::atomic<int>>(0);
  auto base = TakingSmallScaleChanges();
  // The replies depend on arrival order: the first set-level frame is acknowledged and the second
  // refused. Both level updates are queued as audio, then video, so the refusal falls on level 2.
  // The counter is shared between copies of the script and atomic because the device may call it
  // outside the test's thread.
  c.device.SetScript([base, levels](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<vktest::PeerBytes> {
    if (f.type != 28) return base(f);
    const bool refuse = ++*levels == 2;
    // The first word of the reply names the message type being answered, 28, and the second is
    // zero only for the acknowledgement.
    return {vktest::PeerFrame(refuse ? SCMsg::Nak : SCMsg::Ack, vktest::PeerWords32({28, refuse ? 9u : 0u}))};
  });
  auto audio = SSSCStoredLevel(1, "AUD");
  auto video = SSSCStoredLevel(2, "VID");
  for (auto* level : {&audio, &video}) {
    // The level is stored twice, first with the old description and then with the new one, so the
    // model already holds the change when the item is queued and undo has something to revert.
    ASSERT_EQ(c.model->Config_Set_LevelData(level), 0);
    Put(level->description, "digital");
    ASSERT_EQ(c.model->Config_Set_LevelData(level), 0);
    CSSSCOnlineUpdateLevItem updated;
    updated.InitUpdateItem(level);
    updated.changed[6] = 1;
    updated.oldValues.description = "analogue";
    updated.newValues.description = "digital";
    c.mainFrame.AddOnlineUpdateItem(updated, 1, true);
  }
  ASSERT_EQ(c.q.Root().Children().size(), 2u);
  // The text is taken before the send, since the accepted item leaves the list and the refused one
  // moves from index 1 to index 0.
  const std::string refused =
      c.q.Root().Children()[1]->item->GetOperationText() + ": " + c.q.Root().Children()[1]->item->GetDescription();
  // Set beforehand so that the check after the send can show the mark staying at 1 while a refused
  // change is still queued.
  c.model->SetModified(1);

  c.q.OnSendUpdate();
  // The commit goes out even though one level was refused, so the accepted change does not wait
  // for the other.
  c.device.AwaitFrames(kCommitConfig, 1);
  c.Settle();
  ASSERT_EQ(c.view.boxes.size(), 1u);
  EXPECT_EQ(c.view.boxes[0].text,
            "The system controller refused these updated items; they stay in the list:\n" + refused);
  ASSERT_EQ(c.q.Root().Children().size(), 1u);
  EXPECT_EQ(
      c.q.Root().Children()[0]->item->GetOperationText() + ": " + c.q.Root().Children()[0]->item->GetDescription(),
      refused);
  EXPECT_EQ(c.model->IsModified(), 1);
  // Only the item for level 2 is left to undo. Level 1 has gone from the queue and must keep
  // "digital".
  c.q.OnUndoUpdate();
  EXPECT_TRUE(c.q.IsEmpty());
  EXPECT_STREQ(c.model->Config_Get_Level(2)->description, "analogue") << "the controller's value again";
  EXPECT_STREQ(c.model->Config_Get_Level(1)->description, "digital") << "taken by the controller";
}

TEST_P(SSSCNetwork, PairWithoutAnActiveMemberGivesZeroAndNothingArrives) {
  SmallController c(GetParam());
  ASSERT_NE(c.model, nullptr);
  CSSSCOnlineUpdateLevItem first;
  first.SetOperation(ONLINE_UPDATE_DELETED);
  first.id = 1;
  CSSSCOnlineUpdateLevItem second = first;
  second.id = 2;
  // Only the first item is queued. The second is kept back to be sent by hand at the end, as a
  // marker with a different id.
  c.mainFrame.AddOnlineUpdateItem(first, 1, true);

  const uint32_t word = c.n.member->GetStatusWord();
  // Clearing this one bit leaves the pair without an active controller while the connection stays
  // up, so the same link can carry the marker once the word is restored.
  c.n.member->SetStatusWord(word & ~P2_STATUS_ACTIVE);
  ASSERT_EQ(c.n.pair->GetActiveController(), nullptr);
  EXPECT_FALSE(first.SendUpdate(c.n.pair.get()));
  c.q.OnSendUpdate();
  EXPECT_FALSE(c.q.IsEmpty()) << "the queue is kept";

  // The stream is ordered: had anything been sent, it would arrive first.
  c.n.member->SetStatusWord(word);
  ASSERT_TRUE(second.SendUpdate(c.n.pair.get()));
  c.device.AwaitFrames(29, 1);
  const auto frames = c.Changes();
  ASSERT_EQ(frames.size(), 1u);
  // A deletion uses the full level length of its class but is expected to fill in just the id. Id
  // 2 in the only frame proves that neither attempt for level 1 sent anything.
  EXPECT_EQ(frames[0].payload, Payload(GetParam() == 13 ? 325 : 305, {{0, {0x00, 0x02}}}));
}

// The system parameters as the model holds them, as the layout sends them.
Bytes SysParamPayload(uint32_t entityClass, uint16_t chopRate, const std::string& sync1) {
  // Class 13 sends the first serial port's protocol, the 2 at offset 54, and the behavior word at
  // 90. Class 9 has the behavior word at 34, ahead of the sync flags, and no protocol is expected
  // in its 56 bytes.
  if (entityClass == 13)
    return Payload(94, {{0, Text("Studio")},
                        {32, Be16s({chopRate})},
                        {36, {1, 1}},
                        {38, Text(sync1)},
                        {46, Text("REF2")},
                        {54, {0x00, 0x00, 0x00, 0x02}},
                        {90, {0x00, 0x00, 0x00, 0x05}}});
  return Payload(56, {{0, Text("Studio")},
                      {32, Be16s({chopRate})},
                      {34, {0x00, 0x00, 0x00, 0x05}},
                      {38, {1, 1}},
                      {40, Text(sync1)},
                      {48, Text("REF2")}});
}

TEST_P(SSSCNetwork, ChopRateAndSyncNameChangesBothArriveWholeThenTwoChopRatesAsOne) {
  const uint32_t cls = GetParam();
  SmallController c(cls);
  ASSERT_NE(c.model, nullptr);
  // Writing through this reference changes the model at once, so there is no Config_Set call
  // before the items are queued.
  auto& sys = *c.model->GetSystemParamData();
  Put(sys.name, "Studio");
  sys.chopRate = 10;
  sys.syncRef1Valid = sys.syncRef2Valid = 1;
  Put(sys.syncRef1Name, "REF1");
  Put(sys.syncRef2Name, "REF2");
  sys.serialPorts[0].protocol = 2;
  sys.behavior = 5;

  // As the editor's host reports them: the model already holds each change.
  sys.chopRate = 20;
  CSSSCOnlineUpdateSysParamItem chop;
  chop.InitUpdateItem(&sys);
  chop.SetNumber(SYS_ATTR_CHOP_RATE, 10, 20);
  c.mainFrame.AddOnlineUpdateItem(chop, 1, true);
  Put(sys.syncRef1Name, "HOUSE");
  CSSSCOnlineUpdateSysParamItem sync;
  sync.InitUpdateItem(&sys);
  sync.SetText(SYS_ATTR_SYNC1_NAME, "REF1", "HOUSE");
  c.mainFrame.AddOnlineUpdateItem(sync, 1, true);
  ASSERT_EQ(c.q.Root().Children().size(), 2u) << "unrelated: both top-level";

  c.q.OnSendUpdate();
  c.device.AwaitFrames(kCommitConfig, 1);
  c.Settle();
  auto frames = c.Changes();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].type, 25u);
  // Each item sends the complete record as the model holds it at that moment. Both frames are
  // therefore equal, and the chop rate's frame already contains "HOUSE".
  EXPECT_EQ(frames[0].payload, SysParamPayload(cls, 20, "HOUSE"));
  EXPECT_EQ(frames[1].type, 25u);
  EXPECT_EQ(frames[1].payload, SysParamPayload(cls, 20, "HOUSE"));
  EXPECT_EQ(frames[2].type, kCommitConfig);

  sys.chopRate = 30;
  CSSSCOnlineUpdateSysParamItem first;
  first.InitUpdateItem(&sys);
  first.SetNumber(SYS_ATTR_CHOP_RATE, 20, 30);
  c.mainFrame.AddOnlineUpdateItem(first, 1, true);
  sys.chopRate = 40;
  CSSSCOnlineUpdateSysParamItem second;
  second.InitUpdateItem(&sys);
  // Both items concern the chop rate, so the later one replaces the earlier. Only the rate 40 is
  // sent, and 30 never reaches the controller.
  second.SetNumber(SYS_ATTR_CHOP_RATE, 30, 40);
  c.mainFrame.AddOnlineUpdateItem(second, 1, true);
  c.q.OnSendUpdate();
  // The awaited count includes the commit of the first send. Waiting for one would return at once,
  // before the new frames have arrived.
  c.device.AwaitFrames(kCommitConfig, 2);
  c.Settle();
  frames = c.Changes();
  ASSERT_EQ(frames.size(), 5u);
  EXPECT_EQ(frames[3].type, 25u);
  EXPECT_EQ(frames[3].payload, SysParamPayload(cls, 40, "HOUSE"));
  EXPECT_EQ(frames[4].type, kCommitConfig);
  EXPECT_TRUE(c.q.IsEmpty());
}

TEST_P(SSSCNetwork, DataKeyUpdateTakesOverTheQueuedKeyTypeChangesAndArrivesAlone) {
  SmallController c(GetParam());
  ASSERT_NE(c.model, nullptr);
  auto list = std::make_unique<p2_com_data_key_list_data>();
  std::memset(static_cast<void*>(list.get()), 0, sizeof *list);
  list->id = 2;
  Put(list->name, "Desk");
  list->panelType = 1;
  // The model holds the end state, type 11 for index 4, although the first item below still speaks
  // of type 4. The frame must show 11.
  list->keyType[4] = 11;  // as the editor stored the last edit
  list->keyType[8] = 7;
  list->value1[8] = 0x0102;
  ASSERT_NE(c.model->Config_Set_DataKeyListData(list.get()), 0);

  CSSSCOnlineUpdateDKListItem first;
  first.InitUpdateItem(list.get());
  first.SetKeyType(4, 0, 4);
  first.SetKeyType(8, 0, 7);
  first.SetValue1(8, 0, 0x0102);
  c.mainFrame.AddOnlineUpdateItem(first, 1, true);
  CSSSCOnlineUpdateDKListItem second;
  second.InitUpdateItem(list.get());
  // This touches index 4 only. Replacing the first item must not lose its type change for index 8,
  // so that change is carried into the second.
  second.SetKeyType(4, 4, 11);
  c.mainFrame.AddOnlineUpdateItem(second, 1, true);

  ASSERT_EQ(c.q.Root().Children().size(), 1u);
  const auto& top = *c.q.Root().Children()[0];
  ASSERT_EQ(top.Children().size(), 1u) << "the second supersedes the first";
  // Keys are numbered from one in the text, so index 4 reads as Key5 and index 8 as Key9. Types 0
  // and 11 both print as NULL. The first item's value1 change is absent here, yet its value still
  // reaches the controller because the whole list is sent from the model.
  EXPECT_EQ(top.Children()[0]->item->GetDescription(),
            "Updated the following attributes:   Type of Key5( FEAT --> NULL )   Type of Key9( NULL --> SFEAT ) .");

  c.q.OnSendUpdate();
  c.device.AwaitFrames(kCommitConfig, 1);
  c.Settle();
  const auto frames = c.Changes();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].type, 80u);
  // Key types take four bytes each from offset 38 and value1 two bytes each from 806, which is 38
  // + 4 * 192. Index 8 therefore has its type at 70 and its value at 822. The 192 places match the
  // number of keys an item can change.
  Bytes keys = Payload(1574, {{0, {0x00, 0x02}},
                              {2, Text("Desk")},
                              {34, {0, 0, 0, 1}},
                              {38 + 4 * 4, {0, 0, 0, 11}},
                              {38 + 4 * 8, {0, 0, 0, 7}},
                              {806 + 2 * 8, {0x01, 0x02}}});
  EXPECT_EQ(frames[0].payload, keys);
  EXPECT_EQ(frames[1].type, kCommitConfig);
}
