// Change items sent through a system-controller pair to a scripted
// controller on 127.0.0.1: an Updated item carries the model's values for
// what it did not change; without an active member nothing is sent and the
// item says so.
#include <gtest/gtest.h>

#include "ChangeTakingController.h"
#include "OnlineUpdateTestSupport.h"
#include "vorlign/onlineupdate/OnlineUpdateLevItem.h"
#include "vorlign/onlineupdate/OnlineUpdateReentryItem.h"

using namespace outest;

namespace {

// The input and output counts differ in both bytes, so swapped bytes or swapped fields would
// change the expected payload.
p2_com_level_data StoredLevel() {
  auto r = Record<p2_com_level_data>(3);
  r.levelNumber = 3;
  Put(r.name, "Audio left");
  Put(r.nickName, "AUDL");
  r.numInputs = 0x0200;
  r.numOutputs = 0x0180;
  r.chopMode = 0;
  r.portLevel = 0;
  Put(r.description, "analogue");
  r.compCount = 1;
  r.compIds[0] = 7;
  return r;
}

}  // namespace

TEST(OnlineUpdateNetwork, UpdatedLevelCarriesTheModelsOtherValuesAndKeepsThem) {
  Controller c;
  ASSERT_NE(c.model, nullptr);
  ASSERT_EQ(c.model->GetConfigureVersion(), SC_CONFIGURE_V2);
  auto stored = StoredLevel();
  // The record has to be in the model before the item is sent, because that is where the unflagged
  // values are looked up by id.
  ASSERT_EQ(c.model->Config_Set_LevelData(&stored), 0);

  COnlineUpdateLevItem item;
  // This leaves the item's counts at 0 and its description empty, so 0x0200, 0x0180 and "analogue"
  // in the frame can only have come from the model.
  item.InitUpdateItem(&stored);
  item.changed[4] = 1;  // chop mode only
  item.oldValues.chopMode = 0;
  item.newValues.chopMode = 1;
  EXPECT_EQ(item.GetDescription(), "Updated the following attributes:   Chop Mode( FALSE --> TRUE ) .");
  ASSERT_TRUE(item.SendUpdate(c.n.pair.get()));

  // The frame travels over a socket, so the test has to wait for one of type 28 before it reads
  // what arrived.
  c.device.AwaitFrames(28, 1);
  // The list is kept in a local because f refers into it until the end of the test.
  const auto frames = c.device.Frames();
  const auto& f = frames.back();
  EXPECT_EQ(f.type, 28u);
  // The counts go out high byte first, 0x0200 as 02 00 and 0x0180 as 01 80. The byte 01 at offset
  // 48 is the flagged chop mode, which must win over the model's 0.
  EXPECT_EQ(f.payload, Payload(325, {{0, {0x00, 0x03}},
                                     {4, Text("Audio left")},
                                     {36, Text("AUDL")},
                                     {44, {0x02, 0x00, 0x01, 0x80}},
                                     {48, {0x01, 0x00}},
                                     {69, Text("analogue")}}));
  // Sending writes the model's values back into the item, so it afterwards holds the complete
  // state that was sent, with its own change to chop mode intact.
  EXPECT_EQ(item.newValues.name, "Audio left");
  EXPECT_EQ(item.newValues.numInputs, 0x0200);
  EXPECT_EQ(item.newValues.numOutputs, 0x0180);
  EXPECT_EQ(item.newValues.description, "analogue");
  EXPECT_EQ(item.newValues.chopMode, 1);
}

TEST(OnlineUpdateNetwork, UpdatedItemWhoseEntityLeftTheModelSendsItsOwnValues) {
  Controller c;
  ASSERT_NE(c.model, nullptr);
  COnlineUpdateReentryItem item;
  item.SetOperation(ONLINE_UPDATE_UPDATED);
  // No entity with id 40 was put in the model, so there is nothing to fill from. The names still
  // go out although only one flag is set.
  item.id = 40;
  item.newValues.engName = "gone";
  item.newValues.name = "GONE";
  item.newValues.srcNumber = 5;
  item.changed[3] = 1;
  ASSERT_TRUE(item.SendUpdate(c.n.pair.get()));
  c.device.AwaitFrames(48, 1);
  EXPECT_EQ(c.device.Frames().back().payload,
            Payload(58, {{0, {0x00, 0x28}}, {2, Text("gone")}, {42, Text("GONE")}, {52, {0x00, 0x05}}}));
}

TEST(OnlineUpdateNetwork, PairWithoutAnActiveMemberSendsNothingAndAnswersZero) {
  Controller c;
  ASSERT_NE(c.model, nullptr);
  COnlineUpdateLevItem first;
  first.SetOperation(ONLINE_UPDATE_DELETED);
  first.id = 1;
  // The copy keeps the Deleted operation, so the two messages would differ only in the id, which
  // tells them apart on arrival.
  COnlineUpdateLevItem second = first;
  second.id = 2;

  // The whole word is saved so that restoring it brings back the other status bits as well as the
  // active one.
  const uint32_t word = c.n.member->GetStatusWord();
  c.n.member->SetStatusWord(word & ~P2_STATUS_ACTIVE);
  ASSERT_EQ(c.n.pair->GetActiveController(), nullptr);
  EXPECT_FALSE(first.SendUpdate(c.n.pair.get()));

  // The stream is ordered: had the first been sent, it would arrive first.
  c.n.member->SetStatusWord(word);
  ASSERT_TRUE(second.SendUpdate(c.n.pair.get()));
  c.device.AwaitFrames(29, 1);
  const auto frames = c.device.Frames();
  size_t deletes = 0;
  for (const auto& f : frames)
    if (f.type == 29) {
      ++deletes;
      EXPECT_EQ(f.payload, Payload(325, {{0, {0x00, 0x02}}}));
    }
  // Exactly one delete, carrying id 2, shows that the refused send was dropped and not queued for
  // when the member became active again.
  EXPECT_EQ(deletes, 1u);

  // A pair with no member at all.
  CVkHASystemcontroller lonely;
  EXPECT_FALSE(first.SendUpdate(&lonely));
}
