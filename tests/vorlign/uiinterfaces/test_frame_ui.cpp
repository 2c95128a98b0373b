// The card frames in the device tree and the properties pane: texts, images,
// order, menus, property groups and their edits.
#include <gtest/gtest.h>

#include "WenUiTestSupport.h"

namespace {

using namespace vktest;

// A frame at 10.1.1.1 named "Rack A" whose controller card in slot 3 is
// "Ctrl" (at 10.1.1.2); ready adds an empty last slot.
std::shared_ptr<CVkFrame> RackA(bool ready, int32_t included = 3, const std::string& model = "HFC-600",
                                const std::string& version = "2.0:1") {
  // The controller is the card whose slot number equals the included slot. Passing another number,
  // such as 9, gives a frame without a controller.
  std::vector<SlotSpec> slots = {{1, "A", "1"}, {3, model, version}};
  if (ready) slots.push_back({5, "", "", false});
  auto frame = MakeFrame(slots, included, "{RACK-A}", "10.1.1.1");
  frame->SetAlias("Rack A");
  // The controller's name and address differ from the frame's, so each expected text shows which
  // of the two it was taken from.
  frame->GetSlot(3)->SetAlias("Ctrl");
  frame->GetSlot(3)->SetIPAddress("10.1.1.2");
  return frame;
}

TEST(FrameUI, ShowNamesAndTitles) {
  WenUiEnv env;
  auto& ui = env.Frames();
  struct Case {
    bool ready;
    int sort;
    const char* shown;
  };
  // With a complete slot list the texts come from the controller card, except for sort type 0,
  // which still shows the frame's own address 10.1.1.1.
  for (Case c : {Case{false, 0, "10.1.1.1"}, Case{false, 1, "Rack A"}, Case{false, 2, "Rack A (10.1.1.1)"},
                 Case{false, 3, "10.1.1.1 (Rack A)"}, Case{false, 7, ""}, Case{true, 0, "10.1.1.1"},
                 Case{true, 1, "Ctrl"}, Case{true, 2, "Ctrl (10.1.1.2)"}, Case{true, 3, "10.1.1.2 (Ctrl)"}}) {
    SCOPED_TRACE(std::to_string(c.ready) + " sort " + std::to_string(c.sort));
    WenUiEnv::SortType(c.sort);
    auto frame = RackA(c.ready);
    EXPECT_EQ(ui.GetDeviceShowName(frame), c.shown);
    // The menu title takes the controller's name in each row, whatever the sort type and whether
    // or not the slot list is complete.
    EXPECT_EQ(ui.GetMenuTreeTitle(frame), "MenuTree - Ctrl");
    // For sort type 7 the shown name is empty, so the title is just " - HFC-600".
    EXPECT_EQ(ui.GetDeviceViewTitle(frame), std::string(c.shown) + " - HFC-600");
  }
  // No card sits in slot 9, so the menu title falls back to the frame's name and the view title is
  // empty.
  auto noController = RackA(false, 9);
  EXPECT_EQ(ui.GetMenuTreeTitle(noController), "MenuTree - Rack A");
  EXPECT_EQ(ui.GetDeviceViewTitle(noController), "");
  EXPECT_EQ(ui.GetDeviceShowName(nullptr), "");

  // A complete slot list changes the picture, and the selected one is 4 higher in both states: 1
  // and 5, or 3 and 7.
  EXPECT_EQ(ui.GetItemImage(RackA(true)), 1);
  EXPECT_EQ(ui.GetItemSelectedImage(RackA(true)), 5);
  EXPECT_EQ(ui.GetItemImage(RackA(false)), 3);
  EXPECT_EQ(ui.GetItemSelectedImage(RackA(false)), 7);
  EXPECT_EQ(ui.GetItemImage(nullptr), 0);
  EXPECT_EQ(ui.GetAlarmLogName(RackA(true)), "Ctrl");
  EXPECT_EQ(ui.GetAlarmLogName(RackA(false)), "Rack A");
  EXPECT_EQ(ui.GetCloseDevice(RackA(true))->GetDeviceType(), DeviceType::Slot);
  EXPECT_EQ(ui.GetFirstSelDevSaveRestoreFileName(RackA(false)), "Save_10.1.1.1_Frame");
  int code = 0;
  EXPECT_EQ(ui.GetDiscoveryDevAlarmMsg(&code), "Discovered new frame.");
  EXPECT_EQ(code, 301007);
  EXPECT_EQ(ui.GetDevConnectAlarmMsg(nullptr), "Frame connected.");
  // The saved card is quoted as it was given, while the new card's text is built from the
  // controller's model and version, joined by an underscore.
  const std::string saved = "OLD_1";
  EXPECT_EQ(ui.GetAutoRestoreFailedAlarmMsg(RackA(false), &saved),
            "Auto-restore failed. Saved card [OLD_1], new card [HFC-600_2.0:1].");
}

TEST(FrameUI, TreeMembershipOrderAndMenu) {
  WenUiEnv env;
  auto& ui = env.Frames();
  struct Key {
    uint32_t key;
    bool belongs;
  };
  // The last key has no upper half and belongs, although 0x10151 with the same lower half does
  // not, so the whole key is compared and not just its low part.
  for (Key k : {Key{0x10151, false}, Key{0x10152, true}, Key{0x10030, false}, Key{0x10401, false}, Key{0x10000, true},
                Key{0x151, true}})
    EXPECT_EQ(ui.IsDeviceBelongToItem(k.key), k.belongs) << std::hex << k.key;

  auto a = RackA(false);
  auto b = MakeFrame({{1, "A", "1"}}, 1, "{B}", "10.1.1.20");
  b->SetAlias("alpha");
  auto box = std::make_shared<CVkDevice>();
  box->SetDeviceType(DeviceType::EthernetDorrin);
  box->SetIPAddress("10.1.1.0");
  auto controller = std::make_shared<CVkDevice>();
  controller->SetDeviceType(DeviceType::HASystemController);
  EXPECT_EQ(ui.CompareTreeDevItem(a, b, 0, 0, 0), -1);
  EXPECT_EQ(ui.CompareTreeDevItem(a, b, 0, 0, 1), 1);
  // Plain character order would give -1, because a capital R (0x52) comes before a small a (0x61).
  EXPECT_EQ(ui.CompareTreeDevItem(a, b, 0, 1, 0), 1) << "\"Rack A\" after \"alpha\", case ignored";
  EXPECT_EQ(ui.CompareTreeDevItem(a, box, 0, 3, 0), 1) << "a Bremt box is compared directly";
  EXPECT_EQ(ui.CompareTreeDevItem(a, controller, 0, 0, 0), 255);
  // The reversed direction also turns the sign of the value for devices that do not compare, so
  // callers meet both 255 and -255.
  EXPECT_EQ(ui.CompareTreeDevItem(a, controller, 0, 0, 1), -255);
  EXPECT_EQ(ui.CompareTreeDevItem(a, b, 0, 7, 0), 255);

  struct Menu {
    bool online, autoRestore;
    std::set<uint32_t> greyed;
  };
  // Delete is greyed for an online frame and available for an offline one, while save and restore
  // are the other way round. Saving for auto restore needs the frame online and its auto restore
  // switched on.
  for (const Menu& m :
       {Menu{true, true, {ID_BOARD_DELETE}}, Menu{true, false, {ID_BOARD_DELETE, ID_BOARD_SAVE_AUTO_RESTORE}},
        Menu{false, true, {ID_BOARD_RESTORE, ID_BOARD_SAVE, ID_BOARD_SAVE_AUTO_RESTORE}}}) {
    auto frame = RackA(false);
    frame->SetActive(m.online);
    frame->SetAutoRestore(m.autoRestore);
    GreyedMenu menu;
    ui.ResetTreeMenuItem(frame, &menu);
    EXPECT_EQ(menu.greyed, m.greyed);
  }
}

TEST(FrameUI, PropertyGroupsPerState) {
  WenUiEnv env;
  auto& ui = env.Frames();
  struct Case {
    bool ready;
    int32_t included;
    std::vector<std::string> first;
    bool ipGroup;
  };
  // The frame with an incomplete slot list shows the longest list. A complete one drops the slot
  // counts and Auto Restore, and without a controller only the first six items remain and the
  // address group is missing.
  const std::vector<Case> cases = {
      {false,
       3,
       {"Name", "SerialNum", "Connection", "Port", "Included Slots", "Total Slots", "Model", "Version", "Alarm Blocked",
        "Auto Restore", "Rack", "Elevation"},
       true},
      {true,
       3,
       {"Name", "SerialNum", "Connection", "Port", "Model", "Version", "Alarm Blocked", "Rack", "Elevation"},
       true},
      {false, 9, {"Name", "SerialNum", "Connection", "Port", "Included Slots", "Total Slots"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ready) + " " + std::to_string(c.included));
    auto frame = RackA(c.ready, c.included);
    frame->SetMACAddress("001122334455");
    frame->SetPort(5000);
    VK_DEV_PROPERTY_GROUP_ARRAY groups;
    VK_DEV_PROPERTY_ITEM* ipItem = nullptr;
    ASSERT_TRUE(ui.GetDevPropertyItems(frame, groups, ipItem));
    ASSERT_EQ(groups.size(), c.ipGroup ? 2u : 1u);
    EXPECT_EQ(groups[0]->title, "Frame properties");
    EXPECT_EQ(PropertyCaptions(*groups[0]), c.first);
    EXPECT_EQ(groups[0]->items[0]->value, c.ready ? "Ctrl" : "Rack A");
    EXPECT_EQ(groups[0]->items[0]->readOnly, c.ready ? 1 : 0) << "the card's name is read-only while offline";
    // Port is the fourth item in all three lists, so this can be checked before the case without
    // an address group leaves the loop.
    EXPECT_EQ(groups[0]->items[3]->value, "5000");
    if (!c.ipGroup) {
      // Without an address group there is no item to point at, so the pointer keeps its initial
      // null. Callers must test it.
      EXPECT_EQ(ipItem, nullptr);
      continue;
    }
    EXPECT_EQ(groups[1]->title, "IP Address");
    EXPECT_EQ(PropertyCaptions(*groups[1]),
              (std::vector<std::string>{"Active IP Address", "Subnet Mask", "Gateway", "Apply"}));
    EXPECT_EQ(ipItem, groups[1]->items[0].get());
    EXPECT_EQ(ipItem->value, "10.1.1.1");
    EXPECT_EQ(ipItem->readOnly, 0);
    const auto& apply = *groups[1]->items[3];
    EXPECT_EQ(apply.kind, VK_DEV_PROPERTY_KIND_BUTTON);
    // Apply starts out read-only, although the address itself can be edited.
    EXPECT_EQ(apply.readOnly, 1);
    EXPECT_EQ(apply.flag, 0);
    // A cast to a reference throws if the item is not a button, so this also checks that the
    // object's class agrees with its kind.
    EXPECT_EQ(dynamic_cast<const VK_DEV_PROPERTY_ITEM_BUTTON&>(apply).checkState, 1);
  }
}

TEST(FrameUI, IPSettingsEditableByControllerVersion) {
  struct Case {
    const char* model;
    const char* version;
    bool ready;
    bool editable;
  };
  // The first two rows differ only in the slot list: HFC-600 at 0.0.1:5 is refused once the list
  // is complete and editable before that. The text after the colon counts as well: HFC-500 at
  // 0.1.7:2 is refused, while plain 0.1.7 is editable.
  for (Case c : {Case{"HFC-600", "0.0.1:5", true, false}, Case{"HFC-600", "0.0.1:5", false, true},
                 Case{"HFC-500", "0.1.7:2", false, false}, Case{"HFC-500", "0.1.8:0", true, false},
                 Case{"HFC-500", "0.1.9:2", false, true}, Case{"HFC-300", "1.0.1:0", false, false},
                 Case{"HFC300", "0.0.2:1", false, false}, Case{"HFC300", "0.1.7:1", false, true},
                 Case{"HFC500", "0.1.7:1", false, true}, Case{"HFC-500", "0.1.7", false, true}}) {
    SCOPED_TRACE(std::string(c.model) + " " + c.version + (c.ready ? " ready" : ""));
    EXPECT_EQ(CVkFrameUIInterface::IsIPSettingsEditable(*RackA(c.ready, 3, c.model, c.version)), c.editable);
  }
}

TEST(FrameUI, NameRackAndElevationEdits) {
  WenUiEnv env;
  auto& ui = env.Frames();
  env.services.paneTemplate = CardPane();
  WenUiEnv::SortType(1);

  // A declined name conflict changes nothing.
  auto other = std::make_shared<CVkDevice>();
  other->SetAlias("Dup");
  CVkDBHarnwell::GetInstance()->AppendDevice(other);
  auto offline = RackA(false);
  // The answer has to be queued before the edit, because the question about the name already in
  // use is asked during the call.
  env.ui.QueueAnswer(IDNO);
  EXPECT_FALSE(ui.DevPropChangeUIHandle(offline, "Name", 7, offline, "Dup"));
  EXPECT_EQ(offline->GetAlias(), "Rack A");
  EXPECT_EQ(env.ui.Boxes().size(), 1u);
  // After the refusal neither the window title nor the tree text may have been touched.
  EXPECT_TRUE(env.operations.calls.empty());

  // Before the slot list is complete the frame's own name is shown.
  EXPECT_TRUE(ui.DevPropChangeUIHandle(offline, "NAME", 7, offline, "Studio"));
  EXPECT_EQ(offline->GetAlias(), "Studio");
  EXPECT_EQ(env.operations.calls, (std::vector<std::string>{"FreshDeviceTitle", "SetDeviceTreeItemText:7=Studio"}));

  // Once complete, the name goes to the controller card through the frame.
  auto ready = RackA(true);
  auto protocol = std::make_shared<RecordingProtocol>();
  ready->SetProtocol(protocol);
  // With a complete slot list the same edit is sent out as a command for the controller card
  // instead of only changing the frame's alias.
  EXPECT_TRUE(ui.DevPropChangeUIHandle(ready, "Name", 7, ready, "Gallery"));
  // Without this flag the loop would pass even if no value had been sent at all.
  bool sent = false;
  for (const auto& call : protocol->Commands())
    if (call.code == VkProtocol::WEN_IOCTRL_SET_VALUE) {
      sent = true;
      // The prefix is the controller's slot number, which tells the frame which card is meant. The
      // name is sent in double quotes.
      EXPECT_EQ(call.prefix, "3");
      EXPECT_EQ(call.name, "A001");
      EXPECT_EQ(call.value, "\"Gallery\"");
      EXPECT_EQ(call.flag, 1);
    }
  EXPECT_TRUE(sent);

  EXPECT_FALSE(ui.DevPropChangeUIHandle(offline, "Rack", 0, offline, "R1")) << "refused offline";
  EXPECT_EQ(offline->GetRack(), "");
  // The same edit that was just refused succeeds once the frame is active, so only the offline
  // state was in the way.
  offline->SetActive(true);
  EXPECT_TRUE(ui.DevPropChangeUIHandle(offline, "Rack", 0, offline, "R1"));
  EXPECT_TRUE(ui.DevPropChangeUIHandle(offline, "Elevation", 0, offline, "U12"));
  EXPECT_EQ(offline->GetRack(), "R1");
  EXPECT_EQ(offline->GetElevation(), "U12");
  EXPECT_TRUE(ui.DevPropChangeUIHandle(offline, "Port", 0, offline, "1"));

  // The frame is still active, so this refusal comes from the missing main frame alone.
  CVkWorkSpace::GetInstance()->SetMainFrame(0);
  EXPECT_FALSE(ui.DevPropChangeUIHandle(offline, "Rack", 0, offline, "R2"));
}

TEST(FrameUI, SlotChildFramesFollowTheFrame) {
  WenUiEnv env;
  auto& ui = env.Frames();
  auto frame = RackA(false);
  ui.OnNewDeviceFound(frame);
  ui.OnDeviceDisconnect(frame);
  ui.DeleteDeviceUIHandle(frame);
  // The frame has two slots, and each event is passed on once for each of them, hence the pairs.
  EXPECT_EQ(env.operations.calls,
            (std::vector<std::string>{"SetDeviceFrameConnect", "SetDeviceFrameConnect", "SetDeviceFrameDisconnect",
                                      "SetDeviceFrameDisconnect", "DestroyDeviceFrame", "DestroyDeviceFrame"}));
  // The calls go through the slots in order, so the second one is for the card in slot 3.
  EXPECT_EQ(env.operations.devices[1], frame->GetSlot(3));
  env.operations.Clear();
  // Without a main frame the event is dropped silently. The earlier calls are cleared first so
  // that the empty list proves it.
  CVkWorkSpace::GetInstance()->SetMainFrame(0);
  ui.OnNewDeviceFound(frame);
  EXPECT_TRUE(env.operations.calls.empty());
}

TEST(FrameUI, ProgramManagerServesFramesAndSlots) {
  // A manager made by its own default constructor, without the test environment, so this checks
  // the mapping from type to interface that the program itself starts with.
  CVkDeviceUIInterfaceManager manager;
  EXPECT_NE(dynamic_cast<CVkFrameUIInterface*>(manager.ForType(DeviceType::Frame).Get()), nullptr);
  EXPECT_NE(dynamic_cast<CVkSlotUIInterface*>(manager.ForType(DeviceType::Slot).Get()), nullptr);
}

}  // namespace
