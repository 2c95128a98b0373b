// The small-scale chassis under its UI object: names, titles, order, menu,
// properties, the name edit, ping failure and the merge of an announced
// chassis with the registered one.
#include <gtest/gtest.h>

#include "LogText.h"
#include "SmallScaleUiTestSupport.h"

namespace {

using namespace sctui;
using namespace sssctest;

// Runs the UI object kept for DeviceType::SSSC against small chassis built by the tests and checks
// its answers and side effects. SsscUi fetches that object from the manager of the test's ScUiEnv;
// the cast result is dereferenced at once, so the manager must hold a CVkSSSCUIInterface for the
// type. Effects are read back from recorders: frame calls, box texts, log text and the types sent
// by a controller's protocol. The merge tests go through the shared CVkDBHarnwell registry
// instead, pump the main frame before reading posted messages, and stop the pair workers at the
// end of a row.
CVkSSSCUIInterface& SsscUi(ScUiEnv& env) {
  return *dynamic_cast<CVkSSSCUIInterface*>(env.manager.ForType(DeviceType::SSSC).Get());
}

using vktest::RegistrySize;

}  // namespace

TEST(SSSCUi, NamesAndTitles) {
  ScUiEnv env;
  auto& ui = SsscUi(env);
  Chassis unit(9, "10.0.0.5");
  unit.chassis->SetIPAddress("10.0.0.5");
  EXPECT_EQ(CVkSSSCUIInterface::GetModelDescription(unit.chassis), "Tarvo 3");
  EXPECT_EQ(ui.GetMenuTreeTitle(unit.chassis), "MenuTree - Tarvo 3") << "no alias: the model";
  EXPECT_EQ(ui.GetMenuTreeTypeName(unit.chassis), "Tarvo 3");
  struct Show {
    int sort;
    const char* noAlias;
    const char* withAlias;
  } shows[] = {{0, "10.0.0.5", "10.0.0.5"},
               {1, "Tarvo 3", "Studio"},
               {2, "Tarvo 3 (10.0.0.5)", "Studio(10.0.0.5)"},
               {3, "Tarvo 3 (10.0.0.5)", "10.0.0.5(Studio)"},
               {4, "", ""}};
  for (const auto& s : shows) {
    ScUiEnv::SortType(s.sort);
    // Each row needs a chassis of its own, because the row ends by giving it an alias and the next
    // one must start from the model name again.
    Chassis plain(9, "10.0.0.5");
    plain.chassis->SetIPAddress("10.0.0.5");
    EXPECT_EQ(ui.GetDeviceShowName(plain.chassis), s.noAlias) << s.sort;
    EXPECT_EQ(ui.GetDeviceViewTitle(plain.chassis), s.noAlias) << s.sort;
    plain.chassis->SetAlias("Studio");
    EXPECT_EQ(ui.GetDeviceShowName(plain.chassis), s.withAlias) << s.sort;
  }
  // The loop leaves sort type 4 in force, under which a show name is empty. The alias found in the
  // menu title and the alarm name below therefore does not come by way of the show name.
  unit.chassis->SetAlias("Studio");
  EXPECT_EQ(ui.GetMenuTreeTitle(unit.chassis), "MenuTree - Studio");
  EXPECT_EQ(ui.GetMenuTreeTitle(nullptr), "");
  EXPECT_EQ(ui.GetAlarmLogName(unit.chassis), "Studio");
  EXPECT_EQ(ui.GetAlarmLogIPAddr(unit.chassis), "10.0.0.5");
  EXPECT_EQ(ui.GetAlarmTypeName(unit.chassis), "_SSSC");
  // The alarm code comes back through the pointer beside the returned text; starting from 0 shows
  // that the call wrote it.
  int code = 0;
  EXPECT_EQ(ui.GetDiscoveryDevAlarmMsg(&code), "Discovered new Lunet.");
  EXPECT_EQ(code, 404001);
  EXPECT_EQ(ui.GetDevConnectAlarmMsg(unit.chassis), "Lunet connected.");
  EXPECT_EQ(ui.GetDevDisconnectAlarmMsg(unit.chassis), "Lunet Disconnected.");
  EXPECT_EQ(ui.GetFirstSelDevSaveRestoreFileName(unit.chassis), "Save_10_0_0_5_SSSC");
  EXPECT_EQ(ui.GetMultiSelDevSaveRestoreFileName(unit.chassis), "Save_Multiple_SSSC");
  EXPECT_EQ(ui.GetDeviceTypeInfo(unit.chassis), "Small Scale Systems");
  EXPECT_EQ(ui.GetParentItemName(), "Routers");
  EXPECT_EQ(ui.GetDeviceItemKey(), 0x811u);
  EXPECT_EQ(ui.GetChildFrameIconID(), 245u);

  // A chassis without a pair: no model, its name is its alias.
  auto bare = std::make_shared<CVkSSSC>();
  EXPECT_EQ(CVkSSSCUIInterface::GetModelDescription(bare), "");
  EXPECT_EQ(ui.GetMenuTreeTypeName(bare), "");
  bare->SetAlias("Bare");
  EXPECT_EQ(CVkSSSCUIInterface::GetChassisName(bare), "Bare");
}

TEST(SSSCUi, GroupMembershipAndMenu) {
  ScUiEnv env;
  auto& ui = SsscUi(env);
  // The same low word is refused under 0x10000 and accepted under 0x20000: 0x10030 is not the
  // chassis's item, 0x20030 is.
  for (uint32_t low : {0x0000u, 0x0030u, 0x0070u, 0x0151u, 0x0302u, 0x0402u, 0x0551u}) {
    EXPECT_FALSE(ui.IsDeviceBelongToItem(0x10000 | low)) << low;
    EXPECT_TRUE(ui.IsDeviceBelongToItem(0x20000 | low)) << low;
  }
  // Two low words are accepted under 0x10000 as well. The match is exact: 0x10301 belongs, while
  // its neighbour 0x10302 was refused in the loop above.
  EXPECT_TRUE(ui.IsDeviceBelongToItem(0x10200));
  EXPECT_TRUE(ui.IsDeviceBelongToItem(0x10301));

  Chassis unit(9, "10.0.0.5");
  // One menu for each state, so that the sets recorded for the active chassis cannot mix with
  // those of the inactive one.
  Menu active, inactive;
  unit.chassis->SetActive(true);
  ui.ResetTreeMenuItem(unit.chassis, &active);
  EXPECT_EQ(active.enabled, (std::set<uint32_t>{ID_BOARD_REVERT_DOWNLOAD, ID_BOARD_REVERT_LAST_UPDATE}));
  EXPECT_EQ(active.greyed,
            (std::set<uint32_t>{ID_BOARD_DELETE, ID_BOARD_RESTORE, ID_BOARD_SAVE, ID_BOARD_SAVE_AUTO_RESTORE}));
  unit.chassis->SetActive(false);
  ui.ResetTreeMenuItem(unit.chassis, &inactive);
  EXPECT_TRUE(inactive.enabled.empty());
  // Delete is greyed for the active chassis only. Here it is in neither set, so the call leaves
  // that item as the menu had it.
  EXPECT_EQ(inactive.greyed, (std::set<uint32_t>{ID_BOARD_RESTORE, ID_BOARD_SAVE, ID_BOARD_SAVE_AUTO_RESTORE}));
}

TEST(SSSCUi, TreeOrder) {
  ScUiEnv env;
  auto& ui = SsscUi(env);
  Chassis a(9, "10.0.0.5"), b(9, "10.0.0.9");
  a.chassis->SetIPAddress("10.0.0.5");
  b.chassis->SetIPAddress("10.0.0.9");
  // The aliases run against the addresses: by address a comes before b, by name "Alpha" comes
  // before "beta". The sign of a result thus tells which key was compared.
  a.chassis->SetAlias("beta");
  b.chassis->SetAlias("Alpha");
  auto device = [](int32_t type) {
    auto d = std::make_shared<vktest::FakeDevice>("{D}", type);
    d->SetIPAddress("10.0.0.7");
    return d;
  };
  // In this test 255 is the answer where no order is given: a foreign type, an unknown level or a
  // null device. A caller must not take it for "greater".
  EXPECT_EQ(ui.CompareTreeDevItem(a.chassis, device(DeviceType::Frame), 0, 0, 0), 255) << "a foreign type";
  EXPECT_EQ(ui.CompareTreeDevItem(a.chassis, device(DeviceType::Panel), 1, 0, 0), 255);
  for (int32_t type :
       {DeviceType::MatrixFrame, DeviceType::HASystemController, DeviceType::OrvikSAMatrix, DeviceType::OrvikMatrix})
    EXPECT_EQ(ui.CompareTreeDevItem(a.chassis, device(type), 1, 0, 0), -1) << type;
  EXPECT_EQ(ui.CompareTreeDevItem(a.chassis, b.chassis, 1, 1, 0), -1) << "by address at tree level 1";
  EXPECT_EQ(ui.CompareTreeDevItem(a.chassis, b.chassis, 1, 1, 1), 1) << "negated when descending";
  ScUiEnv::SortType(1);
  EXPECT_EQ(ui.CompareTreeDevItem(a.chassis, b.chassis, 0, 1, 0), 1) << "show names ignoring case";
  ScUiEnv::SortType(2);
  EXPECT_EQ(ui.CompareTreeDevItem(a.chassis, b.chassis, 0, 2, 0), 1);
  EXPECT_EQ(ui.CompareTreeDevItem(a.chassis, b.chassis, 0, 5, 0), 255);
  EXPECT_EQ(ui.CompareTreeDevItem(nullptr, b.chassis, 0, 0, 0), 255);
}

TEST(SSSCUi, Properties) {
  ScUiEnv env;
  Chassis unit(9, "10.0.0.5", true, "SS-1");
  unit.chassis->SetAlias("Studio");
  VK_DEV_PROPERTY_GROUP_ARRAY groups;
  VK_DEV_PROPERTY_ITEM* ipItem = nullptr;
  ASSERT_TRUE(SsscUi(env).GetDevPropertyItems(unit.chassis, groups, ipItem));
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->title, "Lunet Properties");
  EXPECT_EQ(groups[0]->device, unit.chassis);
  std::vector<std::string> items;
  // Name and value are joined into one list, so a single comparison checks the order of the items
  // as well as their contents.
  for (const auto& item : groups[0]->items) items.push_back(item->name + "=" + item->value);
  EXPECT_EQ(items, (std::vector<std::string>{"Name=Studio", "Base IP=10.0.0.5", "Type=Matrix", "Sub Type=Tarvo 3",
                                             "Primary Serial Number=SS-1", "Redundant Serial Number=SS-1-R",
                                             "Max Inputs=32", "Max Outputs=16"}));
  // The returned pointer refers to the "Base IP" item held by the group, not to a copy, so it must
  // not be used after the groups are gone.
  EXPECT_EQ(ipItem, groups[0]->items[1].get());
  EXPECT_EQ(groups[0]->items[0]->readOnly, 1) << "an inactive chassis's name";
  for (size_t i = 1; i < groups[0]->items.size(); ++i) EXPECT_EQ(groups[0]->items[i]->readOnly, 1);
  unit.chassis->SetActive(true);
  // The same array is passed again and its first entry shows the new state, so the call does not
  // add a second group behind the old one.
  ASSERT_TRUE(SsscUi(env).GetDevPropertyItems(unit.chassis, groups, ipItem));
  EXPECT_EQ(groups[0]->items[0]->readOnly, 0);
  EXPECT_FALSE(SsscUi(env).GetDevPropertyItems(nullptr, groups, ipItem));
}

TEST(SSSCUi, Rename) {
  ScUiEnv env;
  // Sort type 1 makes the show name the bare alias, which is why the tree text expected below is
  // the new name with no address.
  ScUiEnv::SortType(1);
  Chassis unit(9, "10.0.0.5");
  unit.chassis->SetActive(true);
  auto& ui = SsscUi(env);
  const std::string longest(63, 'n');
  ASSERT_TRUE(ui.DevPropChangeUIHandle(unit.chassis, "Name", 3, unit.chassis, longest));
  // The qualified call reads the alias stored in the chassis itself and passes by an override in
  // CVkSSSC.
  EXPECT_EQ(unit.chassis->CVkDevice::GetAlias(), longest);
  EXPECT_EQ(unit.primary.protocol->SentTypes(), (std::vector<uint32_t>{P2Msg::SetAlias}));
  EXPECT_EQ(env.frame.calls, (std::vector<std::string>{"FreshDeviceTitle", "SetDeviceTreeItemText:3=" + longest}));
  EXPECT_TRUE(env.ui.BoxTexts().empty());

  // 63 characters of two bytes each are still 63.
  std::string wide;
  // The string is 126 bytes long, so a limit that counted bytes would refuse it.
  for (int i = 0; i < 63; ++i) wide += "\xC3\xA9";
  EXPECT_TRUE(ui.DevPropChangeUIHandle(unit.chassis, "Name", 3, unit.chassis, wide));

  // Emptied once for the three calls that follow: the name that is too long, the empty one and the
  // edit of another property. The check at the end shows that none of them sent anything.
  unit.primary.protocol->sent.clear();
  EXPECT_FALSE(ui.DevPropChangeUIHandle(unit.chassis, "Name", 3, unit.chassis, std::string(64, 'n')));
  EXPECT_EQ(env.ui.BoxTexts(), (std::vector<std::string>{"THe maximum length of name is 64."}));
  EXPECT_FALSE(ui.DevPropChangeUIHandle(unit.chassis, "Name", 3, unit.chassis, ""));
  EXPECT_EQ(env.ui.BoxTexts().size(), 1u) << "an empty name is refused silently";
  // A property other than the name is accepted without doing anything, so true does not mean that
  // a value was changed.
  EXPECT_TRUE(ui.DevPropChangeUIHandle(unit.chassis, "Base IP", 3, unit.chassis, "x"));
  EXPECT_TRUE(unit.primary.protocol->sent.empty());

  // Without an active controller only the chassis's alias changes.
  Chassis idle(9, "10.0.0.9", false);
  idle.primary.controller->SetActive(false);
  // The new record names the controller standby, and the line before cleared its active flag; both
  // are meant to leave the pair without an active controller.
  idle.primary.controller->SetEntityRecord(Record(9, "SS-P", kPrimary | kStandby, 0x10));
  env.frame.calls.clear();
  // The checks inside hold only without an active controller. Should the set-up stop producing
  // that state, the else branch fails the test instead of letting it pass unchecked.
  if (!idle.pair->GetActiveController()) {
    EXPECT_TRUE(ui.DevPropChangeUIHandle(idle.chassis, "Name", 4, idle.chassis, "Quiet"));
    EXPECT_EQ(idle.chassis->CVkDevice::GetAlias(), "Quiet");
    EXPECT_TRUE(idle.primary.protocol->sent.empty());
    EXPECT_TRUE(env.frame.calls.empty());
  } else {
    ADD_FAILURE() << "the idle pair still has an active controller";
  }
}

TEST(SSSCUi, PingFailureOfAnInactiveChassisWritesOneLine) {
  ScUiEnv env;
  Chassis unit(9, "10.0.0.77");
  unit.chassis->SetIPAddress("10.0.0.77");
  SsscUi(env).DoPingFail(unit.chassis);
  const std::string log = vktest::LogText();
  EXPECT_NE(log.find("Ping IP: 10.0.0.77 failed."), std::string::npos);
  // The failed ping is logged in both states, the offline line only for a chassis that was active
  // until then.
  EXPECT_EQ(log.find("Device 10.0.0.77 is offline."), std::string::npos);
  env.mainFrame.PumpAll();
  EXPECT_TRUE(env.mainFrame.Numbers().empty());

  unit.chassis->SetActive(true);
  // Another address makes the second offline line distinct from anything the first half could have
  // logged.
  unit.chassis->SetIPAddress("10.0.0.78");
  SsscUi(env).DoPingFail(unit.chassis);
  EXPECT_NE(vktest::LogText().find("Device 10.0.0.78 is offline."), std::string::npos);
  // The failure itself takes the chassis out of the active state, so a caller need not do so, and
  // one disconnect message is posted.
  EXPECT_FALSE(unit.chassis->IsActive());
  env.mainFrame.PumpAll();
  EXPECT_EQ(env.mainFrame.Numbers(), (std::vector<uint32_t>{vkmsg::UM_DEVICE_DISCONNECT}));
}

TEST(SSSCUi, AnnouncedChassisIsMerged) {
  enum Known { None, ByBaseIP, ByMac, ConflictingSerial, SerialInOtherCase, NoActiveOrStandby };
  // AddDevice answers 1 when the announced chassis is appended, 2 when it is merged into a
  // registered one and 0 when it does nothing.
  struct Case {
    const char* what;
    Known known;
    int result;
    size_t registered;
    size_t conflicts;
  };
  const Case cases[] = {
      {"a new chassis", None, 1, 1, 0},
      {"again at the same base address", ByBaseIP, 2, 1, 0},
      {"again with the same MAC", ByMac, 2, 1, 0},
      {"another unit at a registered controller's address", ConflictingSerial, 2, 1, 2},
      {"serial numbers differing in case only", SerialInOtherCase, 2, 1, 0},
      {"a pair with neither an active nor a standby controller", NoActiveOrStandby, 1, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScUiEnv env;
    std::unique_ptr<Chassis> known;
    if (c.known != None) {
      const bool byMac = c.known == ByMac;
      const std::string serial = c.known == SerialInOtherCase ? "ss-p" : "SS-P";
      known = std::make_unique<Chassis>(9, byMac ? "10.0.0.40" : "10.0.0.20", true, serial, 0x10);
      known->chassis->SetIPAddress(known->pair->GetBaseIP());
      known->chassis->SetDiscovered(true);
      const bool active = c.known == ConflictingSerial || c.known == SerialInOtherCase;
      known->chassis->SetActive(active);
      // The pair's MAC is its active controller's: by MAC it stays, and does
      // not answer the synchronous check.
      if (!active && !byMac) {
        known->primary.controller->SetActive(false);
        known->redundant.controller->SetActive(false);
      }
      CVkDBHarnwell::GetInstance()->AppendDevice(known->chassis);
    }
    const std::string foundSerial = c.known == ConflictingSerial ? "OTHER" : "SS-P";
    // The announced chassis has entity class 13 and the known one 9, so a 13 read from the known
    // pair later proves that the merge reached it.
    Chassis found(13, "10.0.0.20", true, foundSerial, c.known == ByMac ? 0x10 : 0x30);
    if (c.known == NoActiveOrStandby) {
      // These records carry neither role flag. Although address and serial number equal the
      // registered ones, the chassis is appended, which leaves two in the registry.
      found.primary.controller->SetEntityRecord(Record(13, "SS-P", kPrimary, 0x30));
      found.redundant.controller->SetEntityRecord(Record(13, "SS-P-R", kRedundant, 0x31));
      found.primary.controller->SetActive(false);
      found.redundant.controller->SetActive(false);
    }
    // Cleared first, so that the discovered flag seen on an appended chassis must have been set by
    // AddDevice.
    found.chassis->SetDiscovered(false);
    ASSERT_EQ(CVkDBHarnwell::GetInstance()->AddDevice(found.chassis, nullptr), c.result);
    EXPECT_EQ(RegistrySize(), c.registered);
    env.mainFrame.PumpAll();
    // The messages are kept in the order they were posted; on a conflict the known chassis has to
    // come before its pair.
    std::vector<CVkDevicePtr> flagged;
    for (const auto& p : env.mainFrame.Posted_())
      if (p.msg == vkmsg::UM_IP_CONFLICT_FOUND) flagged.push_back(p.device);
    EXPECT_EQ(flagged.size(), c.conflicts);
    if (c.result == 1) {
      EXPECT_EQ(found.chassis->GetIPAddress(), "10.0.0.20");
      EXPECT_TRUE(found.chassis->IsDiscovered());
      EXPECT_TRUE(found.pair->IsPairWorkerRunning()) << "a pair check was queued";
    } else if (c.conflicts > 0) {
      EXPECT_EQ(flagged, (std::vector<CVkDevicePtr>{known->chassis, known->pair}));
      EXPECT_FALSE(known->pair->IsPairWorkerRunning()) << "no pair check after a conflict";
      EXPECT_EQ(known->pair->GetEntityClass(), 13);
    } else {
      EXPECT_EQ(known->pair->GetEntityClass(), 13) << "the entity class comes with the announcement";
      EXPECT_EQ(known->chassis->GetIPAddress(), "10.0.0.20");
      EXPECT_TRUE(known->chassis->IsDiscovered());
      EXPECT_TRUE(known->pair->IsPairWorkerRunning()) << "the registered pair checks the announced one";
      if (c.known != SerialInOtherCase) {
        EXPECT_EQ(known->primary.controller->GetIPAddress(), "10.0.0.20");
        EXPECT_EQ(known->primary.controller->GetProtocol(), known->primary.protocol) << "its own protocol kept";
      }
    }
    // Either pair may have a check queued, so both workers are stopped before the row's devices
    // and environment are destroyed.
    if (known) known->pair->StopPairWorker();
    found.pair->StopPairWorker();
  }
}

TEST(SSSCUi, NothingWithoutAPairOrAMainFrame) {
  ScUiEnv env;
  EXPECT_EQ(CVkDBHarnwell::GetInstance()->AddDevice(std::make_shared<CVkSSSC>(), nullptr), 0);
  CVkWorkSpace::GetInstance()->SetMainFrame(0);
  // This chassis has a pair, so the missing main frame is the only reason left for the 0 that
  // follows.
  Chassis unit(9, "10.0.0.5");
  EXPECT_EQ(CVkDBHarnwell::GetInstance()->AddDevice(unit.chassis, nullptr), 0);
  // The workspace is a singleton that outlives the test, so the window handle is put back.
  CVkWorkSpace::GetInstance()->SetMainFrame(env.mainFrame.Hwnd());
  EXPECT_EQ(RegistrySize(), 0u);
}
