// System-controller pairs, offline pairs and single controllers as the shell
// sees them: tree answers, titles, order, menus, properties, renames, pings.
#include <gtest/gtest.h>

#include "../devices/ScTransferTestSupport.h"
#include "DiscoveryListener.h"
#include "LogText.h"
#include "SysCtrlUiTestSupport.h"

namespace {

using namespace sctui;
using vktest::LogLineWith;
using vktest::LogOccurrences;
using vktest::LogText;

// A fixed pair with the alias "Core" is asked for its answers one by one. The numbers and texts
// are compared literally, so changing an icon index, key or alarm wording in the interface has to
// be matched here.
TEST(SysCtrlUi, PairAnswers) {
  ScUiEnv env;
  TestPair p(4, "10.0.0.21");
  p.pair->SetAlias("Core");
  auto& ui = env.Pairs();
  EXPECT_EQ(ui.GetItemImage(p.pair), 13);
  EXPECT_EQ(ui.GetItemSelectedImage(p.pair), 14);
  EXPECT_EQ(ui.GetParentItemImage(), 13);
  EXPECT_EQ(ui.GetParentItemName(), "Routers");
  // The pair hangs under key 0x10200, which IsDeviceBelongToItem accepts further down. The pair's
  // own key, 0x301, is in turn the parent key a single controller answers in
  // SingleControllerAnswers.
  EXPECT_EQ(ui.GetParentItemKey(p.pair, 0, false), 0x10200u);
  EXPECT_EQ(ui.GetDeviceItemKey(), 0x301u);
  EXPECT_EQ(ui.GetChildFrameIconID(), 245u);
  EXPECT_EQ(ui.GetMenuTreeTitle(p.pair), "MenuTree - Core");
  // A null device gives an empty title, without even the "MenuTree - " prefix.
  EXPECT_EQ(ui.GetMenuTreeTitle(nullptr), "");
  EXPECT_EQ(ui.GetMenuTreeTypeName(p.pair), "System Controller");
  EXPECT_EQ(ui.GetAlarmTypeName(p.pair), "_System_Controller");
  EXPECT_EQ(ui.GetAlarmLogName(p.pair), "Core");
  EXPECT_EQ(ui.GetAlarmLogIPAddr(p.pair), "10.0.0.21");
  // The alarm code comes back through the pointer, separately from the returned text. Starting at
  // 0 shows that the call really wrote it.
  int code = 0;
  EXPECT_EQ(ui.GetDiscoveryDevAlarmMsg(&code), "Discovered new system controller.");
  EXPECT_EQ(code, 401001);
  EXPECT_EQ(ui.GetDevConnectAlarmMsg(p.pair), "System Controller connected.");
  EXPECT_EQ(ui.GetDevDisconnectAlarmMsg(p.pair), "System Controller Disconnected.");
  EXPECT_EQ(ui.GetSingleSaveType(), 9);
  EXPECT_EQ(ui.GetMultiSaveType(), 10);
  EXPECT_EQ(ui.GetFirstSelDevSaveRestoreFileName(p.pair), "Save_10_0_0_21_SystemController");
  EXPECT_EQ(ui.GetFirstSelDevSaveRestoreFileName(nullptr), "");
  EXPECT_EQ(ui.GetMultiSelDevSaveRestoreFileName(p.pair), "Save_Multiple_SysCtrl");
  EXPECT_EQ(ui.GetDeviceTypeInfo(p.pair), "System Controllers");
  EXPECT_TRUE(ui.NeedInsertChildItems());
  EXPECT_TRUE(ui.HasRedundantControllers(p.pair));
  EXPECT_TRUE(ui.IsInsertable(p.pair, 0));
  // 255 stands for "no order" here: a pair compared by address, even with itself, does not answer
  // 0. CompareTreeDevItem uses the same value for items it cannot rank.
  EXPECT_EQ(ui.CompareItemByIP(p.pair, p.pair), 255);
  EXPECT_EQ(ui.GetLoadBDXFailedAlarmMsg(nullptr), "");
  // Alarm flags of the pair base, in slot order.
  const bool flags[] = {ui.Alarms().ipChanged,
                        ui.Alarms().discoveredByOther,
                        ui.Alarms().ipConflict,
                        ui.Alarms().nameConflict,
                        ui.NeedDisconnectAlarm(p.pair),
                        ui.Alarms().offline,
                        ui.Alarms().insert,
                        ui.Alarms().replaceSame,
                        ui.Alarms().replaceUnSame,
                        ui.Alarms().loadParaFailed,
                        ui.Alarms().discovery,
                        ui.Alarms().connect,
                        ui.Alarms().loadAutoRestoreFailed,
                        ui.Alarms().autoRestoreFailed,
                        ui.Alarms().autoRestoreStarted,
                        ui.Alarms().autoRestoreFinished};
  // The positions must follow the flags array above exactly. Index 4 is the disconnect alarm,
  // which is asked per device through NeedDisconnectAlarm while the others are plain fields; the
  // index printed on failure identifies the flag.
  const bool expected[] = {1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0};
  for (size_t i = 0; i < std::size(flags); ++i) EXPECT_EQ(flags[i], expected[i]) << i;
  // 0x10151 is missing from this refused list on purpose: a pair belongs under it, whereas a
  // single controller refuses that key and accepts 0x301 instead.
  for (uint32_t key : {0x10000u, 0x10030u, 0x10070u, 0x10401u}) EXPECT_FALSE(ui.IsDeviceBelongToItem(key)) << key;
  EXPECT_TRUE(ui.IsDeviceBelongToItem(0x10200));
  EXPECT_TRUE(ui.IsDeviceBelongToItem(0x10151));

  // A class outside the table has no model word.
  TestPair other(7, "10.0.0.31", false);
  // The message is the model word followed by " connected.", so an empty word leaves the leading
  // space in place.
  EXPECT_EQ(ui.GetDevConnectAlarmMsg(other.pair), " connected.");
  EXPECT_EQ(CVkHASystemCtrlUIInterface::GetModelName(other.pair), "");
  TestPair lunet(9, "10.0.0.41", false);
  EXPECT_EQ(CVkHASystemCtrlUIInterface::GetModelName(lunet.pair), "Lunet");
  TestPair melko(13, "10.0.0.51", false);
  EXPECT_EQ(CVkHASystemCtrlUIInterface::GetModelName(melko.pair), "Melko");
}

// Type and kind both have to fit. {55, 50} fails on the kind although 55 is accepted with 51 and
// 58, and {56, 51} fails on the type although 51 is accepted with 55.
TEST(SysCtrlUi, SaltorImagesOnlyFromTheirOwnTypes) {
  ScUiEnv env;
  TestPair melko(13, "10.0.0.51", false);
  struct Case {
    int type, kind;
    bool matched;
  } cases[] = {{55, 51, true},  {59, 59, true},  {55, 58, true}, {59, 52, true},
               {55, 50, false}, {56, 51, false}, {0, 0, false}};
  for (const auto& c : cases)
    EXPECT_EQ(env.Pairs().IsMatchedFileType(melko.pair, c.type, c.kind), c.matched) << c.type << "/" << c.kind;
}

// A single controller takes much of its identity from the pair above it: its parent key, its view
// device and the first half of its alarm log name all come from there.
TEST(SysCtrlUi, SingleControllerAnswers) {
  ScUiEnv env;
  TestPair p(4, "10.0.0.21");
  p.pair->SetAlias("Core");
  auto& ui = env.Controllers();
  auto primary = p.primary.controller;
  auto redundant = p.redundant.controller;
  EXPECT_EQ(ui.GetItemImage(primary), 17);
  EXPECT_EQ(ui.GetItemSelectedImage(primary), 18);
  EXPECT_EQ(ui.GetParentItemImage(), 17);
  EXPECT_EQ(ui.GetParentItemName(), "");
  // This is the same value the pair answers from GetDeviceItemKey; the two must stay equal for a
  // controller to land under its pair in the tree.
  EXPECT_EQ(ui.GetParentItemKey(primary, 0, false), 0x301u);
  EXPECT_EQ(ui.GetDeviceItemKey(), 0x302u);
  EXPECT_EQ(ui.GetViewDevice(primary), p.pair);
  // The log name is the pair's alias plus the controller's role, which keeps the two halves of one
  // pair apart in the log.
  EXPECT_EQ(ui.GetAlarmLogName(primary), "Core_Primary");
  EXPECT_EQ(ui.GetAlarmLogName(redundant), "Core_Redundant");
  EXPECT_EQ(ui.GetAlarmTypeName(primary), "");
  EXPECT_EQ(ui.GetDevConnectAlarmMsg(primary), "System Controller connected.");
  EXPECT_EQ(ui.GetFirstSelDevSaveRestoreFileName(redundant), "Save_10_0_0_22_SystemController");
  // Unlike an offline pair, which answers 1 when added and 2 when refused, a single controller
  // answers 0.
  EXPECT_EQ(ui.AddDeviceIntoList(primary, nullptr), 0);
  EXPECT_FALSE(ui.HasRedundantControllers(primary));
  EXPECT_EQ(ui.GetDeviceTypeInfo(primary), "Core");  // the pair's show name (sorted by name)
  for (uint32_t key : {0x10000u, 0x10030u, 0x10070u, 0x10151u, 0x10401u})
    EXPECT_FALSE(ui.IsDeviceBelongToItem(key)) << key;
  EXPECT_TRUE(ui.IsDeviceBelongToItem(0x301));

  EXPECT_EQ(ui.GetDeviceShowName(primary), "Primary - Active");
  EXPECT_EQ(ui.GetDeviceShowName(redundant), "Redundant - Standby");
  // The show name is built from role and state at the time of the call. Clearing the active flag
  // changes "Standby" to "None" while the role "Redundant" stays.
  redundant->SetActive(false);
  EXPECT_EQ(ui.GetDeviceShowName(redundant), "Redundant - None");
  EXPECT_EQ(ui.GetDeviceShowName(nullptr), "");
}

// Each sort setting selects its own show name format: 0 is the address, 1 the name, 2 the name
// with the address, 3 the address with the name. Other tests that expect a bare alias therefore
// set 1 first.
TEST(SysCtrlUi, ShowNamesBySortSetting) {
  ScUiEnv env;
  TestPair p(4, "10.0.0.21");
  p.pair->SetAlias("Core");
  const char* names[] = {"10.0.0.21", "Core", "Core (10.0.0.21)", "10.0.0.21 (Core)"};
  for (int sort = 0; sort <= 3; ++sort) {
    ScUiEnv::SortType(sort);
    EXPECT_EQ(env.Pairs().GetDeviceShowName(p.pair), names[sort]) << sort;
  }
  EXPECT_EQ(env.Pairs().GetDeviceShowName(nullptr), "");
}

// The loop checks naming without adding anything to the device list, so the pairs added afterwards
// start with no offline pair of their type present.
TEST(SysCtrlUi, OfflinePairNamesAndAdding) {
  ScUiEnv env;
  // Index 0 is padding so that the configuration version can be used as the index directly.
  // Version 6 has no name and gives an empty string.
  const char* names[] = {"",
                         "SC V1 Offline Configuration",
                         "SC V2 Offline Configuration",
                         "SC V3 Offline Configuration",
                         "Tarvo Offline Configuration",
                         "Melko Offline Configuration",
                         ""};
  for (int version = 1; version <= 6; ++version) {
    auto offline = std::make_shared<CVkHASystemControllerVT>();
    offline->CreateConfiguration(version);
    EXPECT_EQ(env.Offline().GetDeviceShowName(offline), names[version]) << version;
    EXPECT_EQ(env.Offline().GetDeviceViewTitle(offline), names[version]) << version;
  }
  auto first = std::make_shared<CVkHASystemControllerVT>();
  first->CreateConfiguration(2);
  EXPECT_FALSE(env.Offline().IsInsertable(first, 0));
  EXPECT_EQ(env.Offline().GetViewDevice(first), first);
  // Adding answers 1 and also makes the offline pair active, even though IsInsertable has just
  // answered false for it.
  EXPECT_EQ(env.Offline().AddDeviceIntoList(first, nullptr), 1);
  EXPECT_TRUE(first->IsActive());
  auto same = std::make_shared<CVkHASystemControllerVT>();
  same->CreateConfiguration(2);
  EXPECT_EQ(env.Offline().AddDeviceIntoList(same, nullptr), 2) << "a second offline pair of the type is refused";
  auto other = std::make_shared<CVkHASystemControllerVT>();
  other->CreateConfiguration(3);
  EXPECT_EQ(env.Offline().AddDeviceIntoList(other, nullptr), 1);
  // The two entries are first (version 2) and other (version 3). The refused duplicate must not
  // have been left in the list.
  EXPECT_EQ(CVkDBHarnwell::GetInstance()->GetDeviceList().size(), 2u);
}

// An offline configuration's view is titled with a "*" while the
// configuration differs from its file, as a controller's is; the tree's name
// never carries it.
TEST(SysCtrlUi, OfflineTitleMarksAChangedConfiguration) {
  ScUiEnv env;
  const char* names[] = {"",
                         "SC V1 Offline Configuration",
                         "SC V2 Offline Configuration",
                         "SC V3 Offline Configuration",
                         "Tarvo Offline Configuration",
                         "Melko Offline Configuration"};
  for (int version = 1; version <= 5; ++version) {
    SCOPED_TRACE(version);
    auto offline = std::make_shared<CVkHASystemControllerVT>();
    offline->CreateConfiguration(version);
    auto model = offline->GetConfiguration();
    ASSERT_TRUE(model);
    const std::string name = names[version];
    // Going from changed to unchanged and back shows that the star follows the current state of
    // the model and does not stick once set.
    for (int modified : {1, 0, 1}) {
      model->SetModified(modified);
      EXPECT_EQ(env.Offline().GetDeviceViewTitle(offline), (modified ? "*" : "") + name);
      EXPECT_EQ(env.Offline().GetDeviceShowName(offline), name);
    }
  }
}

TEST(SysCtrlUi, Titles) {
  ScUiEnv env;
  // With setting 1 the show name is the alias alone, which is what the expected titles below
  // contain.
  ScUiEnv::SortType(1);
  TestPair p(4, "10.0.0.21");
  p.pair->SetAlias("Core");
  // This has to be checked before p.Model() is called, because from then on the pair has a
  // configuration and the title switches to its name.
  EXPECT_EQ(env.Pairs().GetDeviceViewTitle(p.pair), "NO CONFIG - SystemController");
  auto model = p.Model();
  ASSERT_TRUE(model);
  EXPECT_EQ(env.Pairs().GetDeviceViewTitle(p.pair), "Core - SystemController");
  model->SetModified(1);
  EXPECT_EQ(env.Pairs().GetDeviceViewTitle(p.pair), "*Core - SystemController");

  // A Lunet pair is titled after its chassis; a Saltor 1500 pair also when
  // it has no model.
  auto chassis = std::make_shared<vktest::FakeDevice>("{CH}", DeviceType::SSSC);
  TestPair lunet(9, "10.0.0.41", false);
  lunet.pair->SetAlias("Unit");
  // The parent link made here is what the pair follows to find its chassis; the type info goes
  // back to an empty string once the link is removed.
  chassis->AddChildDevice(lunet.pair);
  // The chassis's show name comes from its own UI interface.
  CVkDeviceUIInterfaceManager withChassis(
      {{DeviceType::SSSC,
        [] {
          auto ui = std::make_unique<vktest::FakeUIInterface>();
          return ui;
        }},
       {DeviceType::HASystemController, [] { return std::make_unique<CVkHASystemCtrlUIInterface>(); }}});
  // The installed manager is a pointer to a local object. The environment's own manager has to be
  // installed again before this one goes out of scope.
  CVkDeviceUIInterfaceManager::Install(&withChassis);
  EXPECT_EQ(env.Pairs().GetDeviceViewTitle(lunet.pair), "GetDeviceShowName - Unit");
  EXPECT_EQ(env.Pairs().GetDeviceTypeInfo(lunet.pair), "GetDeviceShowName");
  EXPECT_EQ(env.Pairs().GetMenuTreeTypeName(lunet.pair), "Unit");
  auto lunetModel = lunet.Model(4);
  // The star check runs only if a model could be made for this pair; otherwise it is skipped
  // without a failure.
  if (lunetModel) {
    lunetModel->SetModified(1);
    EXPECT_EQ(env.Pairs().GetDeviceViewTitle(lunet.pair), "*GetDeviceShowName - Unit");
  }
  CVkDeviceUIInterfaceManager::Install(&env.manager);
  chassis->RemoveChildDevice(lunet.pair.get());
  EXPECT_EQ(env.Pairs().GetDeviceTypeInfo(lunet.pair), "") << "no chassis above it";
}

// Whole sets of command ids are compared, so an id that is wrongly enabled or greyed fails the
// test as much as a missing one does.
TEST(SysCtrlUi, ContextMenus) {
  ScUiEnv env;
  struct Case {
    uint32_t entityClass;
    bool active, autoRestore;
    std::set<uint32_t> enabled, greyed;
  };
  // Rows one and two differ just in auto restore: switching it off adds 32787 to the greyed ids.
  // The class 9 row, also active with auto restore on, greys 32785 and 32786 on top of the first
  // row.
  const Case cases[] = {
      {4, true, true, {32820, 32821}, {32784}},
      {4, true, false, {32820, 32821}, {32784, 32787}},
      {4, false, true, {}, {32785, 32786, 32787}},
      {9, true, true, {32820, 32821}, {32785, 32786, 32784}},
      {13, false, true, {}, {32787, 32785, 32786, 32784}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.entityClass) + (c.active ? " active" : " offline"));
    TestPair p(c.entityClass, "10.0.0.21", false);
    p.pair->SetActive(c.active);
    p.pair->SetAutoRestore(c.autoRestore);
    Menu menu;
    env.Pairs().ResetTreeMenuItem(p.pair, &menu);
    EXPECT_EQ(menu.enabled, c.enabled);
    EXPECT_EQ(menu.greyed, c.greyed);
  }
  // A single controller.
  for (bool active : {true, false}) {
    TestPair p(4, "10.0.0.21", false);
    p.primary.controller->SetActive(active);
    p.primary.controller->SetAutoRestore(true);
    Menu menu;
    env.Controllers().ResetTreeMenuItem(p.primary.controller, &menu);
    EXPECT_EQ(menu.enabled, active ? std::set<uint32_t>({32820, 32821}) : std::set<uint32_t>());
    // An inactive single controller greys 32784 as well, while an inactive pair of the same class
    // 4 leaves that id out of both sets.
    EXPECT_EQ(menu.greyed, active ? std::set<uint32_t>({32784}) : std::set<uint32_t>({32784, 32785, 32786, 32787}));
  }
}

TEST(SysCtrlUi, TreeOrderOfPairs) {
  ScUiEnv env;
  TestPair a(4, "10.0.0.9", false), b(4, "10.0.0.21", false);
  a.pair->SetAlias("beta");
  b.pair->SetAlias("Alpha");
  auto& ui = env.Pairs();
  struct Case {
    int level, sort, order, result;
  } cases[] = {
      {1, 1, 0, -1},    // two levels: by address whatever the sort setting
      {1, 1, 1, 1},     // descending
      {0, 0, 0, -1},    // by address
      {0, 3, 0, -1},    // address with name
      {0, 1, 0, 1},     // by alias ignoring case: "beta" after "Alpha"
      {0, 1, 1, -1},    // descending
      {0, 2, 0, 1},     // "beta(10.0.0.9)" after "Alpha(10.0.0.21)"
      {0, 4, 0, 255},   // unknown setting
      {0, 4, 1, -255},  // negated too
  };
  // A negative result puts the first device earlier. Order 1 negates whatever the comparison gave,
  // which is why even the "no order" value 255 turns into -255 for an unknown sort setting.
  for (const auto& c : cases)
    EXPECT_EQ(ui.CompareTreeDevItem(a.pair, b.pair, c.level, c.sort, c.order), c.result)
        << c.level << "/" << c.sort << "/" << c.order;
  // Small-scale I/O boards come after; other kinds are left alone.
  auto board = std::make_shared<vktest::FakeDevice>("{B}", DeviceType::SSSCSubBoard);
  EXPECT_EQ(ui.CompareTreeDevItem(a.pair, board, 0, 1, 0), 1);
  EXPECT_EQ(ui.CompareTreeDevItem(a.pair, board, 0, 1, 1), -1);
  auto box = std::make_shared<vktest::FakeDevice>("{X}", DeviceType::EthernetDorrin);
  // For a kind that is not ranked, 255 comes back unchanged although order is 1, unlike the
  // unknown sort setting above.
  EXPECT_EQ(ui.CompareTreeDevItem(a.pair, box, 0, 1, 1), 255);
  auto frame = std::make_shared<vktest::FakeDevice>("{M}", DeviceType::MatrixFrame);
  frame->SetIPAddress("10.0.0.1");
  EXPECT_EQ(ui.CompareTreeDevItem(a.pair, frame, 1, 1, 0), 1);
  EXPECT_EQ(ui.CompareTreeDevItem(nullptr, frame, 1, 1, 0), 255);

  // The controllers of a pair: the primary first under either order.
  TestPair p(4, "10.0.0.21");
  auto& controllers = env.Controllers();
  for (int order : {0, 1}) {
    // Negating 0 leaves 0, so this direction answers the same for both orders, while the swapped
    // call goes from 1 to -1.
    EXPECT_EQ(controllers.CompareTreeDevItem(p.primary.controller, p.redundant.controller, 0, 1, order), 0);
    EXPECT_EQ(controllers.CompareTreeDevItem(p.redundant.controller, p.primary.controller, 0, 1, order),
              order == 1 ? -1 : 1);
  }
  EXPECT_EQ(controllers.CompareTreeDevItem(p.primary.controller, p.pair, 0, 1, 0), 255);
}

// Each class is checked while active, then one pair is checked inactive, and last in work mode 1,
// so that each reason for read-only items is seen by itself.
TEST(SysCtrlUi, PairProperties) {
  ScUiEnv env;
  // Classes 9 and 13 show a read-only model text in place of the alias "Core". Class 7 has no
  // model word, so its title starts with the space that would follow the word.
  struct Case {
    uint32_t entityClass;
    const char* title;
    const char* name;
  } cases[] = {{4, "System Controller Properties", "Name=Core"},
               {9, "Lunet Properties", "Name=Tarvo 3 (ro)"},
               {13, "Melko Properties", "Name=Melko 3 (ro)"},
               {7, " Properties", "Name=Core"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entityClass);
    TestPair p(c.entityClass, "10.0.0.21");
    p.pair->SetAlias("Core");
    p.primary.controller->SetSubNet("255.255.255.0");
    VK_DEV_PROPERTY_GROUP_ARRAY groups;
    // An unrelated group is put in beforehand. Finding exactly two groups afterwards shows that
    // the call replaces the array's content and does not append to it.
    groups.push_back(std::make_unique<VK_DEV_PROPERTY_GROUP>());
    VK_DEV_PROPERTY_ITEM* ip = nullptr;
    ASSERT_TRUE(env.Pairs().GetDevPropertyItems(p.pair, groups, ip));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->title, c.title);
    EXPECT_EQ(groups[0]->device, p.pair);
    auto first = PropertyItemTexts(*groups[0]);
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first[0], c.name);
    EXPECT_EQ(first[3], "Primary Serial Number=SC-P (ro)");
    EXPECT_EQ(first[4], "Redundant Serial Number=SC-P-R (ro)");
    EXPECT_EQ(groups[1]->title, "IP Address");
    EXPECT_EQ(PropertyItemTexts(*groups[1]),
              (std::vector<std::string>{"Base IP=10.0.0.21", "Active IP Address=10.0.0.21 (ro)",
                                        "Subnet Mask=255.255.255.0", "Gateway=", "Apply= (ro) [button]"}));
    // The returned pointer refers to an item owned by the groups array, so it must not be used
    // after the array is refilled or destroyed.
    EXPECT_EQ(ip, groups[1]->items[0].get()) << "the designated IP item is the base address";
    EXPECT_EQ(ip->flag, 0) << "unlocked while active";
    EXPECT_EQ(ip->backColor, VK_DEV_PROPERTY_WHITE);
  }
  // Inactive pair: the IP items are read-only and locked; so is the name.
  TestPair p(4, "10.0.0.21");
  p.pair->SetActive(false);
  VK_DEV_PROPERTY_GROUP_ARRAY groups;
  VK_DEV_PROPERTY_ITEM* ip = nullptr;
  ASSERT_TRUE(env.Pairs().GetDevPropertyItems(p.pair, groups, ip));
  EXPECT_EQ(groups[0]->items[0]->readOnly, 1);
  EXPECT_EQ(ip->readOnly, 1);
  EXPECT_EQ(ip->flag, 1);
  EXPECT_EQ(ip->backColor, VK_DEV_PROPERTY_READ_ONLY_BACK);
  // Work mode 1: read-only and no "Apply".
  CVkWorkSpace::GetInstance()->SetWorkMode(1);
  p.pair->SetActive(true);
  p.primary.controller->SetActive(true);
  ASSERT_TRUE(env.Pairs().GetDevPropertyItems(p.pair, groups, ip));
  // The mask is empty because this pair, unlike those in the loop, was never given a subnet.
  EXPECT_EQ(PropertyItemTexts(*groups[1]),
            (std::vector<std::string>{"Base IP=10.0.0.21 (ro)", "Active IP Address=10.0.0.21 (ro)", "Subnet Mask= (ro)",
                                      "Gateway= (ro)"}));
  EXPECT_FALSE(env.Pairs().GetDevPropertyItems(nullptr, groups, ip));
}

TEST(SysCtrlUi, ControllerProperties) {
  ScUiEnv env;
  auto pair = std::make_shared<CVkHASystemcontroller>();
  // The four numbers in the record reappear in order as the level, source, destination and panel
  // limits at the end of the property list.
  auto member =
      sctest::AddMember(pair, sctest::ScRecord(4, "SC-9", kRedundant | kActive, {12, 300, 400, 64}), "10.0.0.22");
  VK_DEV_PROPERTY_GROUP_ARRAY groups;
  VK_DEV_PROPERTY_ITEM* ip = nullptr;
  ASSERT_TRUE(env.Controllers().GetDevPropertyItems(member.controller, groups, ip));
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->title, "System Controller Properties");
  auto items = PropertyItemTexts(*groups[0]);
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(items[2], "Primary Serial Number=SC-9 (ro)");
  EXPECT_EQ(items[3], "IP=10.0.0.22 (ro)");
  // For a single controller the designated IP item is the fourth of its one group, and it is
  // read-only.
  EXPECT_EQ(ip, groups[0]->items[3].get());
  EXPECT_EQ(std::vector<std::string>(items.begin() + 4, items.end()),
            (std::vector<std::string>{"Max Level Number=12 (ro)", "Max Source Number=300 (ro)",
                                      "Max Destination Number=400 (ro)", "Max Panel Number=64 (ro)"}));
  EXPECT_TRUE(env.Controllers().DevPropChangeUIHandle(member.controller, "Name", 0, nullptr, "X"));
}

// The rename runs over a real connection to a scripted peer, so it covers the whole path: the
// edit, the alias of the pair, the frame sent to the controller and the refresh of the window.
TEST(SysCtrlUi, RenameSendsSetAliasToTheController) {
  ScUiEnv env;
  ScUiEnv::SortType(1);
  vktest::ScriptedP2Peer device(sctest::SystemControllerScript(sctest::SubInfo("SC")));
  sctx::NetworkPair n(device, 4, "SC-1", "10.0.0.21");
  n.member->SetActive(true);
  n.pair->SetActive(true);
  // The connection must stand before the rename, since the new name is sent over it as a type 305
  // frame.
  ASSERT_EQ(n.member->Connect(), 0);

  // 63 characters is the longest name accepted; with its closing zero it fills 64 bytes.
  const std::string name63(63, 'n');
  // The property name is given in capitals here and as "Name" elsewhere; both must be recognised.
  // The number 77 is the tree item, and comes back in the recorded SetDeviceTreeItemText call.
  EXPECT_TRUE(env.Pairs().DevPropChangeUIHandle(n.pair, "NAME", 77, n.pair, name63));
  EXPECT_EQ(n.pair->GetAlias(), name63);
  // The frame arrives at the peer on its own time, so the test waits for it before looking through
  // the received frames.
  ASSERT_TRUE(device.WaitForFrames(305, 1));
  auto frames = device.Frames();
  auto alias = std::find_if(frames.begin(), frames.end(), [](const auto& f) { return f.type == 305; });
  ASSERT_NE(alias, frames.end());
  ASSERT_GE(alias->payload.size(), 64u);
  // Building the string stops at the first zero byte, so equality also proves that the name is
  // terminated right after its 63 characters.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(alias->payload.data())), name63);
  EXPECT_EQ(env.frame.calls, (std::vector<std::string>{"FreshDeviceTitle", "SetDeviceTreeItemText:77=" + name63}));

  // 64 characters are refused with a box; nothing changes.
  env.frame.calls.clear();
  EXPECT_FALSE(env.Pairs().DevPropChangeUIHandle(n.pair, "Name", 77, n.pair, std::string(64, 'x')));
  EXPECT_EQ(env.ui.BoxTexts(), std::vector<std::string>{"The maximum length of name is 64."});
  EXPECT_EQ(n.pair->GetAlias(), name63);
  EXPECT_TRUE(env.frame.calls.empty());
  // The count is still the one frame from the accepted rename.
  EXPECT_EQ(device.Count(305), 1u);
}

// The limit counts characters, not UTF-8 bytes: "\xC3\xA9" is one letter.
TEST(SysCtrlUi, PairNameLimitCountsCharacters) {
  auto repeat = [](const std::string& unit, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += unit;
    return s;
  };
  const struct {
    const char* label;
    std::string name;
    bool accepted;
  } cases[] = {
      {"63 ASCII", std::string(63, 'a'), true},       {"64 ASCII", std::string(64, 'a'), false},
      {"32 accented", repeat("\xC3\xA9", 32), true},  {"63 accented", repeat("\xC3\xA9", 63), true},
      {"64 accented", repeat("\xC3\xA9", 64), false},
  };
  // Each case gets its own environment and pair, so boxes, sent messages and window calls start
  // empty and cannot leak from one name to the next.
  for (const auto& c : cases) {
    ScUiEnv env;
    ScUiEnv::SortType(1);
    TestPair p(4, "10.0.0.21");
    p.pair->SetAlias("Core");
    EXPECT_EQ(env.Pairs().DevPropChangeUIHandle(p.pair, "Name", 5, p.pair, c.name), c.accepted) << c.label;
    auto& sent = p.primary.protocol->sent;
    if (c.accepted) {
      EXPECT_TRUE(env.ui.BoxTexts().empty()) << c.label;
      EXPECT_EQ(p.pair->GetAlias(), c.name) << c.label;
      ASSERT_EQ(sent.size(), 1u) << c.label;
      EXPECT_EQ(sent[0].first, 305u) << c.label;
      // The controller gets the name in its code page, one byte a letter.
      ASSERT_EQ(sent[0].second.size(), 64u) << c.label;
      // Each accented letter takes two bytes in UTF-8, so 63 of them make 126 bytes but 63
      // letters. A limit on bytes would wrongly refuse that name, and the 32-letter one with its
      // 64 bytes.
      const size_t letters = c.name[0] == 'a' ? c.name.size() : c.name.size() / 2;
      EXPECT_EQ(sent[0].second[0], c.name[0] == 'a' ? 'a' : 0xE9) << c.label;
      EXPECT_NE(sent[0].second[letters - 1], 0) << c.label;
      // The byte after the last letter must be zero. For 63 letters that is index 63, the last
      // byte of the 64-byte payload, so a longer name would leave no room for it.
      EXPECT_EQ(sent[0].second[letters], 0) << c.label;
    } else {
      EXPECT_EQ(env.ui.BoxTexts(), std::vector<std::string>{"The maximum length of name is 64."}) << c.label;
      EXPECT_EQ(p.pair->GetAlias(), "Core") << c.label;
      EXPECT_TRUE(sent.empty()) << c.label;
      EXPECT_TRUE(env.frame.calls.empty()) << c.label;
    }
  }
}

// The return value does not tell whether the alias changed: some edits are answered with true
// although nothing is renamed. The alias, the sent messages and the window calls are therefore
// checked separately.
TEST(SysCtrlUi, RenamesThatChangeNothing) {
  ScUiEnv env;
  TestPair p(4, "10.0.0.21");
  p.pair->SetAlias("Core");
  auto& ui = env.Pairs();
  EXPECT_TRUE(ui.DevPropChangeUIHandle(p.pair, "Subnet Mask", 1, p.pair, "255.0.0.0")) << "IP items are the pane's";
  EXPECT_FALSE(ui.DevPropChangeUIHandle(p.pair, "Name", 1, p.pair, ""));
  EXPECT_FALSE(ui.DevPropChangeUIHandle(nullptr, "Name", 1, p.pair, "X"));

  // Another device has the name: the user declines.
  auto other = std::make_shared<vktest::FakeDevice>("{O}", DeviceType::Frame);
  other->SetAlias("Taken");
  // The name clash is looked up among the devices in the shared database, so the other device has
  // to be in it before the rename is tried. Its kind does not matter: a frame blocks the name for
  // a pair.
  CVkDBHarnwell::GetInstance()->AppendDevice(other);
  EXPECT_FALSE(ui.DevPropChangeUIHandle(p.pair, "Name", 1, p.pair, "Taken"));
  EXPECT_EQ(p.pair->GetAlias(), "Core");
  EXPECT_EQ(p.primary.protocol->SentTypes().size(), 0u);

  // No active controller: accepted, the alias stays.
  p.primary.controller->SetActive(false);
  // Clearing the active flag is combined with standby bits on the primary, so that neither half
  // counts as the active controller the name would be sent to.
  p.primary.controller->SetActiveStandbyBits(kStandby);
  p.redundant.controller->SetActive(false);
  EXPECT_TRUE(ui.DevPropChangeUIHandle(p.pair, "Name", 1, p.pair, "New"));
  EXPECT_EQ(p.pair->GetAlias(), "Core");
  EXPECT_TRUE(env.frame.calls.empty());

  // Without a main frame nothing is edited.
  CVkWorkSpace::GetInstance()->SetMainFrame(0);
  EXPECT_FALSE(ui.DevPropChangeUIHandle(p.pair, "Name", 1, p.pair, "New"));
  // The window handle lives in the shared workspace, so it is put back for whatever runs
  // afterwards.
  CVkWorkSpace::GetInstance()->SetMainFrame(env.mainFrame.Hwnd());
}

TEST(SysCtrlUi, RefreshControllerTreeName) {
  ScUiEnv env;
  TestPair p(4, "10.0.0.21");
  p.pair->SetAlias("Core");
  // The result is a status and not a yes or no: 0 means done, 1 means there was no device.
  EXPECT_EQ(env.Pairs().RefreshControllerTreeName(p.pair), 0);
  EXPECT_EQ(env.frame.calls, std::vector<std::string>{"SetPropertyDeviceName:Core"});
  EXPECT_EQ(env.Pairs().RefreshControllerTreeName(nullptr), 1);
}

// Two controllers conflict when they share an address but have different serial numbers, and they
// must be discovered as well: clearing that flag on one of them ends the conflict.
TEST(SysCtrlUi, ControllerConflicts) {
  ScUiEnv env;
  TestPair a(4, "10.0.0.21", false, "SC-A"), b(4, "10.0.0.21", false, "sc-a");
  auto& ui = env.Pairs();
  EXPECT_TRUE(ui.IsSameSerialNumber(a.primary.controller, b.primary.controller));
  EXPECT_FALSE(ui.IsConflictingController(a.primary.controller, b.primary.controller))
      << "the same unit in another letter case";
  TestPair c(4, "10.0.0.21", false, "SC-C");
  EXPECT_TRUE(ui.IsConflictingController(a.primary.controller, c.primary.controller));
  c.primary.controller->SetDiscovered(false);
  EXPECT_FALSE(ui.IsConflictingController(a.primary.controller, c.primary.controller));
  EXPECT_FALSE(ui.IsConflictingController(a.primary.controller, nullptr));
}

// An inactive pair gets just the ping line in the log. An active one is also logged as offline,
// loses its active and discovered flags, and is reported to the main window. The addresses are
// used in no other test here, which keeps the log counts apart.
TEST(SysCtrlUi, PingFailureOfAPair) {
  ScUiEnv env;
  TestPair p(4, "10.0.0.97", false);
  p.pair->SetActive(false);
  env.Pairs().DoPingFail(p.pair);
  EXPECT_EQ(LogOccurrences("Ping IP: 10.0.0.97 failed."), 1u);
  EXPECT_EQ(LogOccurrences("Device 10.0.0.97 is offline."), 0u);
  // The disconnect notice is posted to the window, so the queue has to be pumped before counting;
  // without this a count of 0 would prove nothing.
  env.mainFrame.PumpAll();
  EXPECT_EQ(env.mainFrame.Count(vkmsg::UM_DEVICE_DISCONNECT), 0u);

  TestPair q(4, "10.0.0.98", false);
  env.Pairs().DoPingFail(q.pair);
  EXPECT_NE(LogLineWith("Ping IP: 10.0.0.98 failed.").find("[Info]"), std::string::npos);
  EXPECT_NE(LogLineWith("Device 10.0.0.98 is offline.").find("[Info]"), std::string::npos);
  EXPECT_FALSE(q.pair->IsActive());
  EXPECT_FALSE(q.pair->IsDiscovered());
  env.mainFrame.PumpAll();
  ASSERT_EQ(env.mainFrame.Count(vkmsg::UM_DEVICE_DISCONNECT), 1u);
  EXPECT_EQ(env.mainFrame.Posted_().back().device, q.pair);

  // The single controllers are pinged through their pair only.
  env.Controllers().DoPingFail(q.primary.controller);
  // The count stays at the one line written by the pair's own ping failure above.
  EXPECT_EQ(LogOccurrences("Ping IP: 10.0.0.98 failed."), 1u);
}

TEST(SysCtrlUi, RediscoverySendsOneInquiryPerAddress) {
  ScUiEnv env;
  vktest::DiscoveryListener listener;
  ASSERT_TRUE(listener.Ready());

  // Three members at the loopback address.
  auto pair = std::make_shared<CVkHASystemcontroller>();
  // All three members share one address, yet three datagrams are expected: the inquiry goes out
  // once per member, and equal addresses are not merged.
  for (int i = 0; i < 3; ++i) {
    auto member = std::make_shared<CVkSystemController>();
    member->SetIPAddress("127.0.0.1");
    pair->AddChildDevice(member);
  }
  // The log may already hold such lines for the loopback address, so the number before the call is
  // subtracted. The spelling of the text must match the logged one exactly.
  const size_t before = LogOccurrences("Send discovery packge to device - IP: 127.0.0.1");
  env.Pairs().SendDiscoveryPackge(pair);
  const int datagrams = listener.Count(3);
  EXPECT_EQ(datagrams, 3);
  EXPECT_EQ(LogOccurrences("Send discovery packge to device - IP: 127.0.0.1") - before, 3u);
}

}  // namespace
