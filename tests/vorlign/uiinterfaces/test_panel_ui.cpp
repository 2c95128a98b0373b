// Control panels under their UI object: answers, property groups by panel
// type, the name edit, and the merge of a panel the Wen discovery reports
// with the one the registry knows by its MAC address.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "SysCtrlUiTestSupport.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/devices/VkPanel.h"
#include "vorlign/uiinterfaces/VkPanelUIInterface.h"

namespace {

using namespace sctui;

// The pointer cast gives null if the manager holds another class for the Panel type, and the
// dereference relies on that not happening. The object is reached through env.manager, so the
// reference is meant for use while env is alive.
CVkPanelUIInterface& Panels(ScUiEnv& env) {
  return *dynamic_cast<CVkPanelUIInterface*>(env.manager.ForType(DeviceType::Panel).Get());
}

// Builds a panel that is offline, since nothing here calls SetActive. The alias is "Desk" for each
// panel, so a test that needs two names, or a name that changes, has to set its own afterwards.
std::shared_ptr<CVkPanel> MakePanel(const std::string& ip, const std::string& mac, const std::string& type = "KP-1600",
                                    const std::string& guid = "{P-1}") {
  auto panel = std::make_shared<CVkPanel>();
  panel->SetIPAddress(ip);
  panel->SetMACAddress(mac);
  panel->SetPanelType(type);
  panel->SetGUID(guid);
  panel->SetAlias("Desk");
  panel->SetSubNet("255.255.255.0");
  panel->SetGateway("192.0.2.254");
  // Stands in for a real ping, so the test addresses need not exist on the network. 1 counts as an
  // answer; the merge test puts in a stub returning 0 for a panel that stays silent.
  panel->SetPing([](const std::string&) { return 1; });
  return panel;
}

int AddPanel(const CVkDevicePtr& panel) { return CVkDBHarnwell::GetInstance()->AddDevice(panel, nullptr); }

}  // namespace

TEST(PanelUi, Answers) {
  ScUiEnv env;
  auto& ui = Panels(env);
  auto panel = MakePanel("192.0.2.7", "00-11-22-33-44-55", "KP-3200");
  EXPECT_EQ(ui.GetMenuTreeTitle(panel), "MenuTree - Desk");
  EXPECT_EQ(ui.GetMenuTreeTitle(nullptr), "");
  // A panel has no separate device to connect through, while as a view device it answers with
  // itself.
  EXPECT_EQ(ui.GetConnectionDevice(panel), nullptr);
  EXPECT_EQ(ui.GetViewDevice(panel), panel);
  EXPECT_EQ(ui.GetChildFrameIconID(), 129u);
  EXPECT_EQ(ui.GetAlarmLogName(panel), "KP-3200");
  EXPECT_EQ(ui.GetAlarmLogDevID(panel), "{P-1}");
  EXPECT_EQ(ui.GetDeviceTypeInfo(panel), "KP-3200");
  EXPECT_EQ(ui.GetDeviceTypeInfo(nullptr), "");
  int code = 0;
  EXPECT_EQ(ui.GetDiscoveryDevAlarmMsg(&code), "Discovered new panel.");
  EXPECT_EQ(code, 302001);
  EXPECT_EQ(ui.GetDevConnectAlarmMsg(panel), "Panel connected.");
  EXPECT_EQ(ui.GetDevDisconnectAlarmMsg(panel), "Panel Disconnected.");
  EXPECT_EQ(ui.GetLoadBDXFailedAlarmMsg(panel), "No configuration file [KP-3200].");
  EXPECT_FALSE(ui.Alarms().loadParaFailed);
  EXPECT_TRUE(ui.Alarms().discovery);
  EXPECT_EQ(ui.GetSingleSaveType(), -1);
  EXPECT_EQ(ui.GetMultiSaveType(), -1);
  EXPECT_EQ(ui.GetParentItemName(), "Panels");
  // The parent key 0x10070 is 0x10000 plus the 0x70 that GetDeviceItemKey returns.
  EXPECT_EQ(ui.GetParentItemKey(panel, 0, false), 0x10070u);
  EXPECT_EQ(ui.GetDeviceItemKey(), 0x70u);
  EXPECT_EQ(ui.GetItemImage(panel), 2);
  EXPECT_EQ(ui.GetItemSelectedImage(panel), 6);
  // Belonging is wider than equality with the parent key: these five keys are refused, yet 0x10200
  // is accepted below along with 0x10070.
  for (uint32_t key : {0x10000u, 0x10030u, 0x10151u, 0x10301u, 0x10401u}) EXPECT_FALSE(ui.IsDeviceBelongToItem(key));
  EXPECT_TRUE(ui.IsDeviceBelongToItem(0x10070));
  EXPECT_TRUE(ui.IsDeviceBelongToItem(0x10200));

  // The sort type picks the form of the shown name. 0 to 3 are the four forms of address and
  // alias; 4 has no form and gives an empty name.
  struct Show {
    int sort;
    const char* name;
  } shows[] = {{0, "192.0.2.7"}, {1, "Desk"}, {2, "Desk (192.0.2.7)"}, {3, "192.0.2.7 (Desk)"}, {4, ""}};
  for (const auto& s : shows) {
    ScUiEnv::SortType(s.sort);
    EXPECT_EQ(ui.GetDeviceShowName(panel), s.name) << s.sort;
  }

  // Order: other types are not placed; by address at tree level 1; negated when descending.
  auto other = MakePanel("192.0.2.9", "00-11-22-33-44-66");
  auto frame = std::make_shared<vktest::FakeDevice>("{F}", DeviceType::Frame);
  // 255 stands apart from the ordering results -1, 0 and 1, so a caller can tell "not comparable"
  // from "equal". A null second device gets the same answer.
  EXPECT_EQ(ui.CompareTreeDevItem(panel, frame, 0, 1, 0), 255);
  EXPECT_EQ(ui.CompareTreeDevItem(panel, nullptr, 0, 1, 0), 255);
  EXPECT_EQ(ui.CompareTreeDevItem(panel, other, 1, 1, 0), -1);
  EXPECT_EQ(ui.CompareTreeDevItem(panel, other, 1, 1, 1), 1);
  // From here the aliases differ only in case. With the third argument at 0 they decide alone, so
  // the result is 0 although the addresses still differ.
  other->SetAlias("desk");
  EXPECT_EQ(ui.CompareTreeDevItem(panel, other, 0, 1, 0), 0) << "aliases ignore case";

  Menu active, inactive;
  // Delete is greyed only while the panel is active; restore, save and save with auto restore are
  // greyed in both states.
  panel->SetActive(true);
  ui.ResetTreeMenuItem(panel, &active);
  EXPECT_EQ(active.greyed,
            (std::set<uint32_t>{ID_BOARD_DELETE, ID_BOARD_RESTORE, ID_BOARD_SAVE, ID_BOARD_SAVE_AUTO_RESTORE}));
  panel->SetActive(false);
  ui.ResetTreeMenuItem(panel, &inactive);
  EXPECT_EQ(inactive.greyed, (std::set<uint32_t>{ID_BOARD_RESTORE, ID_BOARD_SAVE, ID_BOARD_SAVE_AUTO_RESTORE}));
}

// KP-1600 runs in both work modes and stays editable in each, so the panel type and not the mode
// decides whether the address is locked.
TEST(PanelUi, AddressItemsAreLockedOnlyForTheTwoFixedTypes) {
  struct Case {
    const char* type;
    int workMode;
    bool fixed;
  } cases[] = {{"Pravik3", 0, true}, {"Pravik2", 1, true}, {"KP-1600", 0, false}, {"KP-1600", 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " mode " + std::to_string(c.workMode));
    ScUiEnv env;
    CVkWorkSpace::GetInstance()->SetWorkMode(c.workMode);
    auto panel = MakePanel("192.0.2.7", "00-11-22-33-44-55", c.type);  // offline
    VK_DEV_PROPERTY_GROUP_ARRAY groups;
    // Set by GetDevPropertyItems to the address item inside groups. It does not own the item, so
    // it must not be used once groups is gone.
    VK_DEV_PROPERTY_ITEM* ipItem = nullptr;
    ASSERT_TRUE(Panels(env).GetDevPropertyItems(panel, groups, ipItem));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->title, "Panel Properties");
    std::vector<std::string> names;
    // Joining name and value into one string lets a single comparison check the order, the names
    // and the values of the whole group.
    for (const auto& item : groups[0]->items) names.push_back(item->name + "=" + item->value);
    EXPECT_EQ(names,
              (std::vector<std::string>{"Name=Desk", "SerialNum=00-11-22-33-44-55", std::string("PanelType=") + c.type,
                                        "Connection=No", "Alarm Blocked=No"}));
    EXPECT_EQ(groups[0]->items[0]->readOnly, 1) << "the name of an offline panel";
    EXPECT_EQ(groups[1]->title, "IP Address");
    // The fixed types lack the Apply button, hence 3 items against 4. The assertion is fatal, so
    // the indexing below never runs past a shorter list.
    ASSERT_EQ(groups[1]->items.size(), c.fixed ? 3u : 4u);
    ASSERT_NE(ipItem, nullptr);
    EXPECT_EQ(ipItem, groups[1]->items[0].get());
    EXPECT_EQ(ipItem->value, "192.0.2.7");
    // The loop covers the three address items and stops before Apply. In them readOnly and flag
    // move together: both 1 when fixed, both 0 when editable.
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(groups[1]->items[i]->readOnly, c.fixed ? 1 : 0);
      EXPECT_EQ(groups[1]->items[i]->flag, c.fixed ? 1 : 0);
    }
    if (!c.fixed) {
      EXPECT_EQ(groups[1]->items[3]->name, "Apply");
      EXPECT_EQ(groups[1]->items[3]->kind, VK_DEV_PROPERTY_KIND_BUTTON);
    }
  }
}

TEST(PanelUi, AnyNameLengthIsTakenAndNothingIsSent) {
  ScUiEnv env;
  auto panel = MakePanel("192.0.2.7", "00-11-22-33-44-55");
  // Records what would go to the device, so the empty list below shows that renaming a panel is a
  // purely local change.
  auto protocol = std::make_shared<vktest::RecordingP2Protocol>();
  panel->SetProtocol(protocol);
  // Under sort type 1 the tree shows the alias alone. That is why the expected tree text below is
  // just the new name, with no address.
  ScUiEnv::SortType(1);
  const std::string name(200, 'n');
  // The property name is matched without regard to case: "name" works here as "Name" does further
  // down. The 7 identifies the tree item and comes back in the recorded SetDeviceTreeItemText
  // call.
  EXPECT_TRUE(Panels(env).DevPropChangeUIHandle(panel, "name", 7, panel, name));
  EXPECT_EQ(panel->GetAlias(), name);
  EXPECT_TRUE(protocol->sent.empty());
  EXPECT_TRUE(env.ui.BoxTexts().empty());
  EXPECT_EQ(env.frame.calls, (std::vector<std::string>{"FreshDeviceTitle", "SetDeviceTreeItemText:7=" + name}));
  EXPECT_TRUE(Panels(env).DevPropChangeUIHandle(panel, "Gateway", 7, panel, "x")) << "not the name: nothing";

  // A declined conflict keeps the old name.
  auto other = MakePanel("192.0.2.8", "00-11-22-33-44-66");
  other->SetAlias("Taken");
  // The name check can only find a conflict with a device in the registry, so the second panel has
  // to be entered first.
  CVkDBHarnwell::GetInstance()->AppendDevice(other);
  // The answer must be queued before the edit, because the question is asked and answered inside
  // the call. IDNO makes it return false.
  env.ui.QueueAnswer(IDNO);
  EXPECT_FALSE(Panels(env).DevPropChangeUIHandle(panel, "Name", 7, panel, "Taken"));
  EXPECT_EQ(panel->GetAlias(), name);
}

TEST(PanelUi, DiscoveredPanelsAreMerged) {
  // State of the panel already in the registry: absent, offline but answering the ping, offline
  // with a ping that returns 0, or already active.
  enum Known { None, Inactive, Silent, Active };
  struct Case {
    const char* what;
    Known known;
    std::string ip;
    std::string mac;
    bool otherPanelAtAddress;
    int workMode;
    int announcements;
    // What AddDevice returns: 1 when the panel is entered as a new device, 2 when its MAC address
    // belongs to a known one. An address conflict still counts as new, so that row ends with two
    // registered devices.
    int result;
    std::vector<uint32_t> posted;
    size_t registered;
  };
  const std::string mac = "00-AA-22-33-44-55";
  // The second and third rows differ only in the letter case of the MAC and expect the same, so
  // matching ignores case. In the silent row two announcements give one message, not two; in work
  // mode 1 the same silent panel gives none.
  const Case cases[] = {
      {"new panel", None, "127.0.0.7", mac, false, 0, 1, 1, {vkmsg::UM_NEW_DEVICE_FOUND}, 1},
      {"known MAC, new address", Inactive, "127.0.0.50", mac, false, 1, 1, 2, {vkmsg::UM_DEVICE_RECONNECT}, 1},
      {"known MAC in another case",
       Inactive,
       "127.0.0.50",
       "00-aa-22-33-44-55",
       false,
       1,
       1,
       2,
       {vkmsg::UM_DEVICE_RECONNECT},
       1},
      {"known and silent outside the subnets, twice",
       Silent,
       "127.0.0.50",
       mac,
       false,
       0,
       2,
       2,
       {vkmsg::UM_DEVICE_FROM_OTHER_SUBNET},
       1},
      {"known and silent in work mode 1", Silent, "127.0.0.50", mac, false, 1, 1, 2, {}, 1},
      {"known panel still active", Active, "127.0.0.50", mac, false, 0, 1, 2, {}, 1},
      {"another panel's address",
       None,
       "127.0.0.9",
       mac,
       true,
       0,
       1,
       1,
       {vkmsg::UM_IP_CONFLICT_FOUND, vkmsg::UM_IP_CONFLICT_FOUND, vkmsg::UM_DEVICE_FROM_OTHER_SUBNET},
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case takes a new environment, since the registry count checked below holds only if the
    // list starts empty.
    ScUiEnv env;
    // Loopback addresses lie outside the PC's subnets, except in work mode 1.
    CVkWorkSpace::GetInstance()->SetWorkMode(c.workMode);
    std::shared_ptr<CVkPanel> known, other;
    if (c.known != None) {
      known = MakePanel("127.0.0.7", mac, "KP-1600", "{P-1}");
      known->SetAlias("Old");
      if (c.known == Active) known->SetActive(true);
      if (c.known == Silent) known->SetPing([](const std::string&) { return 0; });
      // AppendDevice enters the panel without posting a message, so the numbers compared below
      // come from the announcements alone.
      CVkDBHarnwell::GetInstance()->AppendDevice(known);
    }
    if (c.otherPanelAtAddress) {
      // Same address as the announced panel but another MAC and GUID, which makes this a conflict
      // and not a merge.
      other = MakePanel("127.0.0.9", "00-11-22-33-44-99", "KP-1600", "{P-OTHER}");
      other->SetDiscovered(true);
      CVkDBHarnwell::GetInstance()->AppendDevice(other);
    }
    std::shared_ptr<CVkPanel> found;
    // Watches the last announcement's protocol without keeping it alive, so the test can tell
    // whether anything still holds it.
    std::weak_ptr<VkProtocol::CVkProtocol> announcedAlive;
    for (int i = 0; i < c.announcements; ++i) {
      found = MakePanel(c.ip, c.mac, "KP-3200", "{P-1}");
      auto announced = std::make_shared<vktest::RecordingP2Protocol>();
      announcedAlive = announced;
      EXPECT_EQ(CVkDBHarnwell::GetInstance()->AddDevice(found, std::move(announced)), c.result);
    }
    // The main frame's queue is worked off first, so the checks see the state after its messages
    // are handled and not just after AddDevice.
    env.mainFrame.PumpAll();
    EXPECT_EQ(env.mainFrame.Numbers(), c.posted);
    EXPECT_EQ(CVkDBHarnwell::GetInstance()->GetDeviceList().size(), c.registered);
    // The known object survives and takes address, alias and type from the announcement: "Old"
    // becomes "Desk", KP-1600 becomes KP-3200. Only the panel that answers the ping becomes
    // active; the silent one is updated but stays offline.
    if (c.known == Inactive || c.known == Silent) {
      EXPECT_EQ(known->GetIPAddress(), c.ip);
      EXPECT_EQ(known->GetAlias(), "Desk");
      EXPECT_EQ(known->GetPanelType(), "KP-3200");
      EXPECT_EQ(known->IsActive(), c.known == Inactive);
      EXPECT_NE(known->GetProtocol(), nullptr) << "the known panel takes the announcement's protocol";
    }
    // An active panel keeps its own data although AddDevice still returns 2. As found is still in
    // scope, the expired pointer shows that it does not hold the protocol either.
    if (c.known == Active) {
      EXPECT_EQ(known->GetIPAddress(), "127.0.0.7");
      EXPECT_EQ(known->GetAlias(), "Old");
      EXPECT_TRUE(announcedAlive.expired()) << "the announcement's protocol is let go";
    }
    if (c.otherPanelAtAddress) {
      EXPECT_TRUE(found->IsIPConflict());
      EXPECT_TRUE(other->IsIPConflict());
      EXPECT_FALSE(found->IsActive()) << "not connected";
    }
  }
}

// Loopback counts as outside the subnets in work mode 0, and no ping stub is set here. The soft
// panel is still reported as reconnected and not as coming from another subnet.
TEST(PanelUi, KnownSoftPanelWithAListenerComesBack) {
  ScUiEnv env;
  CVkWorkSpace::GetInstance()->SetWorkMode(0);
  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays 0, so the system picks a free one and the test cannot collide with a port in
  // use. getsockname then writes the chosen port back into this structure.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  socklen_t len = sizeof a;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);

  auto known = std::make_shared<CVkPanel>();
  known->SetIPAddress("127.0.0.1");
  known->SetMACAddress("00-AA-BB-CC-DD-EE");
  known->SetPanelType("KP-Soft");
  CVkDBHarnwell::GetInstance()->AppendDevice(known);
  auto found = std::make_shared<CVkPanel>();
  found->SetIPAddress("127.0.0.1");
  found->SetMACAddress("00-aa-bb-cc-dd-ee");
  found->SetPanelType("KP-Soft");
  // sin_port is in network byte order, so it is converted first. Only the announcement carries the
  // port; the registered panel is given none.
  found->SetPort(ntohs(a.sin_port));
  // The listener is closed right after this call, so whatever needs it has to happen inside
  // AddPanel and not while the messages are pumped.
  EXPECT_EQ(AddPanel(found), 2);
  ::close(listener);
  env.mainFrame.PumpAll();
  EXPECT_EQ(env.mainFrame.Numbers(), (std::vector<uint32_t>{vkmsg::UM_DEVICE_RECONNECT}));
  EXPECT_TRUE(known->IsActive());
}

// The merge cases rest on this rule. The mode is read at each call, so changing it flips the
// answer for the same address at once.
TEST(PanelUi, LoopbackLiesOutsideTheSubnetsExceptInWorkMode1) {
  ScUiEnv env;
  CVkWorkSpace::GetInstance()->SetWorkMode(0);
  EXPECT_FALSE(IsInLocalSubnet("127.0.0.1"));
  CVkWorkSpace::GetInstance()->SetWorkMode(1);
  EXPECT_TRUE(IsInLocalSubnet("127.0.0.1"));
}
