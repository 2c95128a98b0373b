// The new change items sent through the online-update queue to a scripted
// system controller on 127.0.0.1: parents first, then the commit; Updated
// items carry the model's values for what they did not change; a model that
// lays out no panel message sends nothing and keeps the queue.
#include <gtest/gtest.h>

#include "ChangeItemFixtures.h"
#include "ChangeTakingController.h"
#include "OnlineUpdateTestSupport.h"
#include "QueueTestSupport.h"

using namespace outest;

namespace {

struct QueuedController : Controller {
  qtest::ScriptedView view;
  COnlineUpdateQueue q;

  QueuedController() {
    if (model) model->SetOnlineUpdating(1);
    q.SetController(n.pair);
    q.SetView(&view);
  }
  // Types of the frames received, in order, among the given ones.
  std::vector<uint32_t> Types(std::initializer_list<uint32_t> of) {
    std::vector<uint32_t> out;
    for (const auto& f : device.Frames())
      for (uint32_t t : of)
        if (f.type == t) out.push_back(t);
    return out;
  }
  Bytes PayloadOf(uint32_t type) {
    for (const auto& f : device.Frames())
      if (f.type == type) return f.payload;
    return {};
  }
};

void StoreLevel(CSCCommonCfg& m, uint16_t id, const char* nick) {
  auto r = Record<p2_com_level_data>(id);
  r.levelNumber = id;
  Put(r.nickName, nick);
  Put(r.name, nick);
  ASSERT_EQ(m.Config_Set_LevelData(&r), 0);
}

}  // namespace

TEST(ChangeItemNetwork, AddedSalvoGroupGoesBeforeItsEntryThenTheCommit) {
  QueuedController c;
  ASSERT_NE(c.model, nullptr);
  c.q.AddUpdateItem(*SalvoGroup(ONLINE_UPDATE_ADDED), 1);
  auto entry = SalvoEntry(ONLINE_UPDATE_ADDED);
  entry->salvoGroupId = 3;
  c.q.AddUpdateItem(*entry, 1);
  ASSERT_EQ(c.q.Root().Children().size(), 1u);
  ASSERT_EQ(c.q.Root().Children()[0]->Children().size(), 1u) << "the entry goes below its group";

  c.q.OnSendUpdate();
  c.device.AwaitFrames(kCommitConfig, 1);
  c.Settle(c.q);
  EXPECT_EQ(c.Types({68, 72, kCommitConfig}), (std::vector<uint32_t>{68, 72, kCommitConfig}));
  EXPECT_TRUE(c.q.IsEmpty());
  EXPECT_TRUE(c.view.boxes.empty());
}

TEST(ChangeItemNetwork, LevelListMovingLevel3CarriesTheModelsNameAndOtherFlags) {
  QueuedController c;
  ASSERT_NE(c.model, nullptr);
  StoreLevel(*c.model, 1, "L1");
  StoreLevel(*c.model, 2, "L2");
  StoreLevel(*c.model, 3, "L3");
  auto stored = Record<p2_com_level_list_data>(2);
  Put(stored.name, "Desk levels");
  stored.flags[0] = 1;
  ASSERT_EQ(c.model->Config_Set_LevelListData(&stored), 1);

  COnlineUpdateLevListItem item;
  item.InitUpdateItem(&stored);
  item.SetMember(2, 0, 1, "AUD");
  stored.flags[2] = 1;
  ASSERT_EQ(c.model->Config_Set_LevelListData(&stored), 1);  // the editor stores the edit first
  // Meanwhile the model moved on: renamed, and level 2 put in.
  Put(stored.name, "Renamed");
  stored.flags[1] = 1;
  ASSERT_EQ(c.model->Config_Set_LevelListData(&stored), 1);
  c.q.AddUpdateItem(item, 1);

  c.q.OnSendUpdate();
  c.device.AwaitFrames(kCommitConfig, 1);
  c.Settle(c.q);
  EXPECT_EQ(c.PayloadOf(76), Payload(51, {{0, {0x00, 0x02}}, {2, Text("Renamed")}, {34, {1, 1, 1}}}));
}

TEST(ChangeItemNetwork, UpdatedPanelOnASecondVersionModelArrivesWhole) {
  QueuedController c;
  ASSERT_NE(c.model, nullptr);
  ASSERT_EQ(c.model->GetConfigureVersion(), SC_CONFIGURE_V2);
  auto panel = Record<p2_com_panel_data>(12);
  Put(panel.name, "Desk");
  panel.panelType = 7;
  const uint8_t address[17] = {0, 192, 168, 1, 10};
  std::memcpy(panel.net.address, address, 17);
  panel.requesterCode = 0x0101;
  panel.lockPriority = 2;
  panel.dest2 = 0x0D0E;
  panel.justification2 = 3;
  Put(panel.customMsg2, "World");
  Put(panel.description, "Studio");
  ASSERT_EQ(c.model->Config_Set_PanelData(&panel), 1);

  COnlineUpdatePanelItem item;
  item.InitUpdateItem(&panel);
  item.changed[PANEL_ATTR_LOCK_PRIORITY] = 1;
  item.oldValues.lockPriority = 2;
  item.newValues.lockPriority = 9;
  panel.lockPriority = 9;
  ASSERT_EQ(c.model->Config_Set_PanelData(&panel), 1);
  panel.dest2 = 0x0F10;  // changed since, not by this item
  ASSERT_EQ(c.model->Config_Set_PanelData(&panel), 1);
  c.q.AddUpdateItem(item, 1);

  c.q.OnSendUpdate();
  c.device.AwaitFrames(kCommitConfig, 1);
  c.Settle(c.q);
  EXPECT_EQ(c.Types({104, kCommitConfig}), (std::vector<uint32_t>{104, kCommitConfig}));
  EXPECT_EQ(c.PayloadOf(104), Payload(393, {{0, {0x00, 0x0C}},
                                            {2, Text("Desk")},
                                            {10, {0, 0, 0, 7}},
                                            {14, {0, 192, 168, 1, 10}},
                                            {71, {0x01, 0x01, 0x00, 0x09}},
                                            {99, {0x0F, 0x10}},
                                            {117, {0, 0, 0, 3}},
                                            {129, Text("World")},
                                            {137, Text("Studio")}}));
}

TEST(ChangeItemNetwork, ModelWithoutAPanelMessageSendsNothingAndKeepsTheQueue) {
  QueuedController c;
  ASSERT_NE(c.model, nullptr);
  c.n.pair->CreateConfiguration(SC_CONFIGURE_TARVO);
  c.uiThread->Pump();  // the new model is put in place on the UI thread
  auto model = c.n.pair->GetConfiguration();
  ASSERT_NE(model, nullptr);
  model->SetOnlineUpdating(1);
  auto panel = Panel(ONLINE_UPDATE_DELETED);
  EXPECT_FALSE(panel->SendUpdate(c.n.pair.get()));
  c.q.AddUpdateItem(*panel, 1);
  c.q.OnSendUpdate();
  ASSERT_EQ(c.view.boxes.size(), 1u);
  EXPECT_EQ(c.view.boxes[0].text, "Failed to send the updated items.");
  EXPECT_FALSE(c.q.IsEmpty());

  // The stream is ordered: a panel message sent before this one would be seen.
  auto group = SalvoGroup(ONLINE_UPDATE_DELETED);
  ASSERT_TRUE(group->SendUpdate(c.n.pair.get()));
  c.device.AwaitFrames(69, 1);
  EXPECT_TRUE(c.Types({104, 105, kCommitConfig}).empty());
}
