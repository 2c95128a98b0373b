// The cards in a frame's slots: tree texts, groups, order, menus, save names,
// properties, rename through the frame and the reports of an alias change or
// a card leaving.
#include <gtest/gtest.h>

#include "WenUiTestSupport.h"

namespace {

using namespace vktest;

// Slots 3 ("In 3") and 5 (empty) of a frame at 10.2.0.1 whose controller card
// sits in slot 21 ("Ctrl"); ready adds an empty last slot, which makes the
// second child (slot 21) the frame slot.
std::shared_ptr<CVkFrame> Frame(bool ready, const std::string& ip = "10.2.0.1") {
  // Slot 5 stands last, out of number order, so that pop_back removes it and slot 21 is the second
  // child either way.
  std::vector<SlotSpec> slots = {{3, "SDI-IN", "1.2"}, {21, "HFC-600", "2.0"}, {5, "", "", false}};
  if (!ready) slots.pop_back();
  auto frame = MakeFrame(slots, 21, "{FRAME-S}", ip);
  frame->GetSlot(3)->SetAlias("In 3");
  frame->GetSlot(3)->SetIPAddress("10.2.0.3");
  frame->GetSlot(21)->SetAlias("Ctrl");
  frame->GetSlot(21)->SetIPAddress("10.2.0.21");
  return frame;
}

TEST(SlotUI, ShowNamesGroupsAndSaveNames) {
  WenUiEnv env;
  auto& ui = env.Slots();
  auto frame = Frame(true);
  auto card = frame->GetSlot(3);
  auto controller = frame->GetSlot(21);
  struct Case {
    int sort;
    const char* card;
    const char* controller;
  };
  // The controller card of a complete frame is shown without a "Slot n:" prefix because it stands
  // for the whole frame. Sorts 2 and 3 add the card's own address, after or before the alias. An
  // unknown sort such as 7 gives an empty name.
  for (Case c : {Case{0, "Slot 3: In 3", "Ctrl"}, Case{1, "Slot 3: In 3", "Ctrl"},
                 Case{2, "Slot 3: In 3(10.2.0.3)", "Ctrl (10.2.0.21)"},
                 Case{3, "Slot 3: 10.2.0.3(In 3)", "10.2.0.21 (Ctrl)"}, Case{7, "", ""}}) {
    SCOPED_TRACE(c.sort);
    WenUiEnv::SortType(c.sort);
    EXPECT_EQ(ui.GetDeviceShowName(card), c.card);
    EXPECT_EQ(ui.GetDeviceShowName(controller), c.controller);
  }
  EXPECT_EQ(ui.GetDeviceTypeInfo(card), "SDI-IN_1.2");
  EXPECT_EQ(ui.GetDeviceTypeInfo(frame->GetSlot(5)), "_Empty Slots_");
  // The name is built from the frame's address, the card's type text and the slot number, so cards
  // of one model in the same frame get different files.
  EXPECT_EQ(ui.GetFirstSelDevSaveRestoreFileName(card), "Save_10.2.0.1-SDI-IN_1.2-3");
  EXPECT_EQ(ui.GetMultiSelDevSaveRestoreFileName(card), "Save Device[10.2.0.1]'s boards");
  // A slot without a frame has no address to build from, and the result is empty.
  EXPECT_EQ(ui.GetFirstSelDevSaveRestoreFileName(std::make_shared<CVkSlot>()), "");
  EXPECT_EQ(ui.GetAlarmLogIPAddr(card), "10.2.0.1-3");
  EXPECT_EQ(ui.GetAlarmLogDevID(card), "{FRAME-S}_3");
  // The loop left the sort at 7, under which show names are empty, and the view title below
  // contains the frame's show name.
  WenUiEnv::SortType(1);
  EXPECT_EQ(ui.GetDeviceViewTitle(card), "Ctrl-3-In 3") << "the frame's show name, then number and alias";
  // Opening the controller card leads to the frame's view, while any other card has its own. The
  // connection is the frame's in both of the next steps' terms: a card has none of its own.
  EXPECT_EQ(ui.GetViewDevice(controller), frame);
  EXPECT_EQ(ui.GetViewDevice(card), card);
  EXPECT_EQ(ui.GetConnectionDevice(card), frame);
  EXPECT_EQ(ui.GetParentItemKey(card, 1, false), 0x10030u);
  EXPECT_EQ(ui.GetParentItemKey(card, 0, false), 0x10000u);
  EXPECT_EQ(ui.GetLoadBDXFailedAlarmMsg(card), "No configuration file [SDI-IN_1.2].");
  // The first argument is the new card and the second the one it replaces, the reverse of their
  // order in the text.
  EXPECT_EQ(ui.GetReplaceUnSameAlarmMsg(card, controller),
            "Card [HFC-600_2.0-21] has been replaced by Card[SDI-IN_1.2-3].");

  struct Key {
    uint32_t key;
    bool belongs;
  };
  // The whole key counts, not its low byte: 0x10070 is refused while 0x70 and 0x20070 are
  // accepted. 0x10030 is the parent key the card returned above.
  for (Key k : {Key{0x10070, false}, Key{0x10151, false}, Key{0x10301, false}, Key{0x10401, false}, Key{0x10030, true},
                Key{0x70, true}, Key{0x20070, true}})
    EXPECT_EQ(ui.IsDeviceBelongToItem(k.key), k.belongs) << std::hex << k.key;
}

TEST(SlotUI, InsertionAndOrder) {
  WenUiEnv env;
  auto& ui = env.Slots();
  auto notReady = Frame(false);
  auto ready = Frame(true);
  struct Case {
    std::shared_ptr<CVkFrame> frame;
    int32_t slot;
    int mode;
    bool insertable;
  };
  // In the incomplete frame the ordinary card can be inserted but the controller card cannot. Once
  // the frame is complete, slot 3 is refused in both modes, and so is the empty slot 5.
  for (const Case& c : {Case{notReady, 3, 0, true}, Case{notReady, 21, 0, false}, Case{ready, 3, 1, false},
                        Case{ready, 3, 0, false}, Case{ready, 5, 0, false}})
    EXPECT_EQ(ui.IsInsertable(c.frame->GetSlot(c.slot), c.mode), c.insertable) << c.slot << " mode " << c.mode;
  EXPECT_FALSE(ui.IsInsertable(nullptr, 0));

  // This second frame has the same address as the first, so equal slot numbers in the two can
  // compare as 0.
  auto sameAddress = Frame(false);
  auto higher = Frame(false, "10.2.0.9");
  auto s3 = notReady->GetSlot(3), s21 = notReady->GetSlot(21);
  struct Order {
    CVkDevicePtr a, b;
    int byAddress, sort, descending, result;
  };
  for (const Order& o :
       {Order{s3, s21, 0, 0, 0, -1}, Order{s21, s3, 0, 1, 0, 1}, Order{s21, s3, 0, 1, 1, 1},
        Order{s3, sameAddress->GetSlot(3), 1, 0, 0, 0}, Order{s21, higher->GetSlot(3), 0, 2, 0, -1},
        Order{s21, higher->GetSlot(3), 0, 0, 0, 1}, Order{s3, s21, 0, 7, 0, 255}, Order{s3, notReady, 0, 0, 0, 255}})
    EXPECT_EQ(ui.CompareTreeDevItem(o.a, o.b, o.byAddress, o.sort, o.descending), o.result)
        << o.byAddress << "/" << o.sort << "/" << o.descending;
}

TEST(SlotUI, MenuGreying) {
  WenUiEnv env;
  struct Case {
    bool online, autoRestore;
    std::set<uint32_t> greyed;
  };
  // The first row has auto restore on, so being offline is enough to grey everything. Online, the
  // save for auto restore depends on the slot's own setting. Delete is greyed in all three rows.
  for (const Case& c :
       {Case{false, true, {ID_BOARD_DELETE, ID_BOARD_RESTORE, ID_BOARD_SAVE, ID_BOARD_SAVE_AUTO_RESTORE}},
        Case{true, true, {ID_BOARD_DELETE}}, Case{true, false, {ID_BOARD_DELETE, ID_BOARD_SAVE_AUTO_RESTORE}}}) {
    auto frame = Frame(false);
    auto slot = frame->GetSlot(3);
    slot->SetActive(c.online);
    slot->SetAutoRestore(c.autoRestore);
    // Each row gets a fresh menu, so commands greyed by an earlier row cannot leak into its set.
    GreyedMenu menu;
    env.Slots().ResetTreeMenuItem(slot, &menu);
    EXPECT_EQ(menu.greyed, c.greyed);
  }
}

TEST(SlotUI, PropertyGroup) {
  WenUiEnv env;
  auto frame = Frame(false);
  auto slot = frame->GetSlot(3);
  slot->SetBlocked(true);
  VK_DEV_PROPERTY_GROUP_ARRAY groups;
  VK_DEV_PROPERTY_ITEM* ipItem = nullptr;
  // The checks below index into groups, so the test has to stop here if the call fails.
  ASSERT_TRUE(env.Slots().GetDevPropertyItems(slot, groups, ipItem));
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->title, "Slot Properties");
  std::vector<std::pair<std::string, std::string>> items;
  for (const auto& item : groups[0]->items) items.emplace_back(item->name, item->value);
  // Online is "Yes" without a SetActive in this test, as the helper's cards start out active. The
  // order of the rows matters too, since the checks below pick items by index.
  EXPECT_EQ(items, (std::vector<std::pair<std::string, std::string>>{{"Frame", "10.2.0.1"},
                                                                     {"SlotNum", "3"},
                                                                     {"Model", "SDI-IN"},
                                                                     {"Online", "Yes"},
                                                                     {"Alarm Blocked", "Yes"},
                                                                     {"Name", "In 3"},
                                                                     {"Auto Restore", ""}}));
  // The address item is the "Frame" row, because a card is reached through its frame. The pointer
  // is borrowed from groups and is valid only while the array keeps its items.
  EXPECT_EQ(ipItem, groups[0]->items[0].get());
  EXPECT_EQ(groups[0]->items[6]->kind, VK_DEV_PROPERTY_KIND_BOOLEN);
  EXPECT_EQ(groups[0]->items[6]->readOnly, 0);
  EXPECT_EQ(groups[0]->items[5]->readOnly, 1);
  // The array still holds the first result on purpose: a failed call must empty it and not leave
  // another slot's properties behind.
  EXPECT_FALSE(env.Slots().GetDevPropertyItems(std::make_shared<CVkSlot>(), groups, ipItem)) << "no frame";
  EXPECT_TRUE(groups.empty());
}

TEST(SlotUI, RenameGoesThroughTheFrame) {
  WenUiEnv env;
  env.services.paneTemplate = CardPane();
  auto frame = Frame(false);
  auto protocol = std::make_shared<RecordingProtocol>();
  frame->SetProtocol(protocol);
  auto slot = frame->GetSlot(3);
  auto other = std::make_shared<CVkDevice>();
  other->SetAlias("Taken");
  // The registry is where the name has to be found as taken; the other device has no connection to
  // this frame.
  CVkDBHarnwell::GetInstance()->AppendDevice(other);

  slot->SetActive(false);
  EXPECT_FALSE(env.Slots().DevPropChangeUIHandle(slot, "Name", 0, slot, "Taken"));
  EXPECT_TRUE(env.ui.Boxes().empty()) << "refused before any prompt";

  slot->SetActive(true);
  // Going online may itself send commands, and only those of the rename are to be counted.
  protocol->Clear();
  // The property name is matched without regard to case: "Name" was handled above and "name" is
  // here.
  EXPECT_TRUE(env.Slots().DevPropChangeUIHandle(slot, "name", 0, slot, "Camera 1"));
  auto commands = protocol->Commands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].code, VkProtocol::WEN_IOCTRL_SET_VALUE);
  // The card is addressed by its slot number as text, and the new alias travels in quotes as the
  // value of A001.
  EXPECT_EQ(commands[0].prefix, "3");
  EXPECT_EQ(commands[0].name, "A001");
  EXPECT_EQ(commands[0].value, "\"Camera 1\"");
  EXPECT_EQ(slot->GetAlias(), "In 3") << "until the card reports it";
  // A change of a property that cannot be renamed is answered with true, so true does not prove
  // that a command was sent.
  EXPECT_TRUE(env.Slots().DevPropChangeUIHandle(slot, "Model", 0, slot, "x"));

  VK_PARA_PAIR report{"A001", "Camera 1"};
  // False means the report was taken as the alias. Other parameters and a null report give true
  // and leave the alias alone.
  EXPECT_FALSE(env.Slots().OnReceivePara(slot, &report));
  EXPECT_EQ(slot->GetAlias(), "Camera 1");
  VK_PARA_PAIR otherPara{"B001", "7"};
  EXPECT_TRUE(env.Slots().OnReceivePara(slot, &otherPara));
  EXPECT_TRUE(env.Slots().OnReceivePara(slot, nullptr));
}

TEST(SlotUI, ReceivedAliasRefreshesTheTree) {
  WenUiEnv env;
  env.services.paneTemplate = CardPane();
  auto& ui = env.Slots();
  WenUiEnv::SortType(1);
  CVkWorkSpace::GetInstance()->SetTreeLevel(1);
  auto frame = Frame(false);
  auto slot = frame->GetSlot(3);
  VK_PARA_PAIR report{"A001", "Cam"};
  EXPECT_FALSE(ui.OnReceivePara(slot, &report));
  // The slot's item takes the show name under sort 1, the parent item the type text, and the
  // property pane the bare alias. The list is compared in order, so a changed sequence of calls
  // fails as well.
  EXPECT_EQ(env.operations.calls,
            (std::vector<std::string>{"FreshDeviceTitle", "SetDeviceItemText:Slot 3: Cam",
                                      "SetParentItemText:SDI-IN_1.2", "SetPropertyDeviceName:Cam"}));

  // The controller card of a complete frame renames the frame's item.
  auto ready = Frame(true);
  env.operations.Clear();
  EXPECT_EQ(ui.RefreshSlotTreeName(ready->GetSlot(21)), 0);
  EXPECT_EQ(env.operations.calls,
            (std::vector<std::string>{"FreshDeviceTitle", "SetDeviceItemText:Ctrl", "SetParentItemText:HFC-600_2.0",
                                      "SetPropertyDeviceName:Ctrl"}));
  // The devices list runs parallel to calls, so index 1 is the target of SetDeviceItemText: the
  // frame and not the slot passed in.
  EXPECT_EQ(env.operations.devices[1], ready);
  // Not yet complete: the controller card's item is left alone.
  env.operations.Clear();
  EXPECT_EQ(ui.RefreshSlotTreeName(frame->GetSlot(21)), 0);
  EXPECT_EQ(env.operations.calls, (std::vector<std::string>{"FreshDeviceTitle"}));
  env.operations.viewPane = false;
  // Without a view pane the refresh gives 1 in place of 0.
  EXPECT_EQ(ui.RefreshSlotTreeName(slot), 1);
}

TEST(SlotUI, NameChangePostsTwoRefreshes) {
  WenUiEnv env;
  env.services.paneTemplate = CardPane();
  auto frame = Frame(false);
  auto slot = frame->GetSlot(3);
  env.Slots().OnDeviceNameChanged(slot);
  env.mainFrame.PumpAll();
  env.alarmPane.PumpAll();
  // Main window and alarm pane each receive their own message. It looks like a report of the alias
  // parameter and carries the alias the slot has now.
  for (RecordingWindow* w : {&env.mainFrame, &env.alarmPane}) {
    auto got = w->Of(vkmsg::UM_REFRESH);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].device, slot);
    EXPECT_EQ(got[0].name, "A001");
    EXPECT_EQ(got[0].value, "In 3");
  }
}

TEST(SlotUI, BoardOfflineOfASlotAlreadyOffline) {
  WenUiEnv env;
  env.services.paneTemplate = CardPane();
  auto frame = Frame(false);
  auto protocol = std::make_shared<RecordingProtocol>();
  frame->SetProtocol(protocol);
  auto slot = frame->GetSlot(3);
  // The slot is offline before the call, so the cancel and the two view updates below must not
  // depend on a change from online to offline.
  slot->SetActive(false);  // the merge set it offline
  env.Slots().OnBoardOffLine(slot);
  auto commands = protocol->Commands();
  // The size is asserted first because commands[0] is read next. No other parameter is cancelled
  // here, only A001.
  ASSERT_EQ(commands.size(), 1u) << "only the alias cancel of its offline notification";
  EXPECT_EQ(commands[0].code, VkProtocol::WEN_IOCTRL_CANCEL_NOTIFY);
  EXPECT_EQ(commands[0].name, "A001");
  EXPECT_EQ(env.operations.calls, (std::vector<std::string>{"SetDeviceOffline", "SetDeviceFrameDisconnect"}));
  EXPECT_EQ(env.operations.devices[0], slot);
}

}  // namespace
