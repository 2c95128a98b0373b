// Panel networks under their UI object: names, properties from the announce
// record, the name edit sent to the unit, firmware fit, ping failure, and the
// merge of an announced panel network, connected and fetched against a
// scripted unit on 127.0.0.1.
#include <gtest/gtest.h>

#include <cstring>

#include "../devices/ScriptedP2Peer.h"
#include "LogText.h"
#include "SysCtrlUiTestSupport.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkProtocolP2.h"
#include "vorlign/devices/VkDrelm.h"
#include "vorlign/devices/VkPanel.h"
#include "vorlign/uiinterfaces/VkDrelmUIInterface.h"

namespace {

using namespace sctui;
using vktest::PeerBytes;
using vktest::ScriptedP2Peer;

// Tests that call this reach the interface by device type through env's manager, so they also
// depend on DeviceType::Drelm being mapped to a CVkDrelmUIInterface.
CVkDrelmUIInterface& DrelmUi(ScUiEnv& env) {
  return *dynamic_cast<CVkDrelmUIInterface*>(env.manager.ForType(DeviceType::Drelm).Get());
}

// An announce record of a panel network: class 3 and the sub type (bytes 0
// and 4), the serial text (8), the panel id (60), the flag word (84, bit 22
// reduced view), subnet mask (106) and gateway (123) in network order.
p2_announce_data DrelmRecord(uint32_t subtype, const char* serial = "DRELM-9", bool reduced = false) {
  // Zeroing the whole record matters: the serial is copied below without its terminator, so the
  // zero bytes after it end the text. It has to fit between byte 8 and the panel id at 60.
  p2_announce_data r{};
  // The class and the sub type are four-byte big-endian words, so a small value goes in the last
  // byte of each. Sub type 37 gives bytes 4 to 7 as 0, 0, 0, 37.
  r.bytes[3] = 3;
  r.bytes[7] = static_cast<uint8_t>(subtype);
  std::memcpy(r.bytes + 8, serial, std::strlen(serial));
  r.bytes[60] = 0x01, r.bytes[61] = 0x02;  // panel id 258
  // Byte 84 holds bits 31 to 24 of the flag word and byte 85 holds bits 23 to 16, so bit 22 is
  // 0x40 of byte 85.
  if (reduced) r.bytes[85] = 0x40;         // bit 22 of the big-endian word
  // Neither address reads the same backwards, so a wrong byte order would show in the property
  // texts, for example as 0.252.255.255.
  const uint8_t mask[4] = {255, 255, 252, 0}, gateway[4] = {10, 1, 2, 254};
  std::memcpy(r.bytes + 106, mask, 4);
  std::memcpy(r.bytes + 123, gateway, 4);
  return r;
}

// Builds a panel network as an announcement would leave it: record, address and name are set, but
// it has no protocol and is not in the registry. Tests that need it active or connected set that
// themselves.
std::shared_ptr<CVkDrelm> MakeDrelm(const std::string& ip, uint32_t subtype = 5, const char* serial = "DRELM-9",
                                    bool reduced = false) {
  auto drelm = std::make_shared<CVkDrelm>();
  drelm->SetEntityRecord(DrelmRecord(subtype, serial, reduced));
  // The reduced view is set on the device as well as in the record, so that the two agree
  // whichever of them is read.
  drelm->SetReducedView(reduced);
  drelm->SetIPAddress(ip);
  drelm->SetAlias("Desk net");
  return drelm;
}

// A P2 protocol whose transport points at the scripted unit.
std::shared_ptr<VkProtocol::CVkProtocolP2> ProtocolTo(const ScriptedP2Peer& peer) {
  // The peer must already be listening, because its port number is taken here. The transport is
  // moved into the protocol, which owns it from then on.
  auto tcp = std::make_unique<VkCommunication::CVkComEthernet>();
  tcp->SetHostAndPort("127.0.0.1", peer.Port());
  auto protocol = std::make_shared<VkProtocol::CVkProtocolP2>();
  protocol->AttachCommunication(std::move(tcp));
  return protocol;
}

// A unit that refuses every request: the fetch completes with its defaults.
ScriptedP2Peer::Script Refusing() {
  // A RegStatNotifEx frame gets no reply. Any other request is answered at once with a Nak of its
  // own type, so the fetch runs through its requests without waiting for timeouts.
  return [](const ScriptedP2Peer::Frame& f) -> std::vector<PeerBytes> {
    if (f.type == P2Msg::RegStatNotifEx) return {};
    return {sctest::Nak(f.type)};
  };
}

// Accepts the connection but answers no frame, so a caller gets past the connect and then runs
// into its fetch timeout.
ScriptedP2Peer::Script Silent() {
  return [](const ScriptedP2Peer::Frame&) -> std::vector<PeerBytes> { return {}; };
}

// The result tells what became of the device, as the tests below expect it: 1 when it was added as
// new, 2 when it matched one already registered, 0 when it was not added.
int AddDrelm(const std::shared_ptr<CVkDrelm>& drelm, std::shared_ptr<VkProtocol::CVkProtocol> protocol) {
  return CVkDBHarnwell::GetInstance()->AddDevice(drelm, std::move(protocol));
}

// Compares pointers and not serials, so a discovered object that was merged into a registered one
// counts as not registered.
bool Registered(const CVkDevicePtr& device) {
  for (const auto& d : CVkDBHarnwell::GetInstance()->GetDeviceList())
    if (d == device) return true;
  return false;
}

}  // namespace

TEST(DrelmUi, NamesAndOrder) {
  ScUiEnv env;
  auto& ui = DrelmUi(env);
  // Both get the same alias below, so that only the address can decide their order.
  auto a = MakeDrelm("10.0.0.9"), b = MakeDrelm("10.0.0.10");
  a->SetAlias("net");
  b->SetAlias("net");
  ScUiEnv::SortType(2);
  EXPECT_EQ(ui.GetDeviceShowName(a), "net (10.0.0.9)") << "a blank before the parenthesis";
  EXPECT_EQ(ui.GetDeviceViewTitle(a), "net (10.0.0.9)");
  // The order's text has none: "net(10.0.0.9)" sorts after "net(10.0.0.10)".
  EXPECT_EQ(ui.CompareTreeDevItem(a, b, 0, 2, 0), 1);
  // Addresses compare by number here, so .9 comes before .10, the reverse of the text order above.
  EXPECT_EQ(ui.CompareTreeDevItem(a, b, 1, 2, 0), -1) << "by address at tree level 1";
  // The last argument reverses the direction, which turns -1 into 1 for the same pair.
  EXPECT_EQ(ui.CompareTreeDevItem(a, b, 1, 2, 1), 1);
  // 255 is the answer for a device of another type, kept apart from the ordinary results -1 and 1.
  EXPECT_EQ(ui.CompareTreeDevItem(a, std::make_shared<CVkPanel>(), 0, 2, 0), 255);
  ScUiEnv::SortType(3);
  EXPECT_EQ(ui.GetDeviceShowName(a), "10.0.0.9 (net)");
  // A sort type outside the handled ones gives an empty name and no fallback to the alias or
  // address.
  ScUiEnv::SortType(7);
  EXPECT_EQ(ui.GetDeviceShowName(a), "");

  EXPECT_EQ(ui.GetMenuTreeTitle(a), "MenuTree - net");
  EXPECT_EQ(ui.GetMenuTreeTypeName(a), "Drelm_1.0.0");
  // The type name depends on the sub type: the default 5 gives 1.0.0 and 37 gives 1.0.1. The
  // message about a missing configuration file below quotes the same text.
  EXPECT_EQ(ui.GetMenuTreeTypeName(MakeDrelm("10.0.0.9", 37)), "Drelm_1.0.1");
  EXPECT_EQ(ui.GetAlarmLogDevID(a), "DRELM-9");
  int code = 0;
  EXPECT_EQ(ui.GetDiscoveryDevAlarmMsg(&code), "Discovered new Drelm.");
  EXPECT_EQ(code, 405001);
  EXPECT_EQ(ui.GetDevDisconnectAlarmMsg(a), "Drelm Disconnected.");
  EXPECT_EQ(ui.GetLoadBDXFailedAlarmMsg(a), "No configuration file [Drelm_1.0.0].");
  EXPECT_EQ(ui.GetParentItemName(), "Control Panels");
  EXPECT_EQ(ui.GetParentItemKey(a, 0, false), 0x10817u);
  EXPECT_EQ(ui.GetChildFrameIconID(), 249u);
  EXPECT_FALSE(ui.CheckOnlineUpdateAllowed(a));
  EXPECT_EQ(ui.GetMultiSelDevSaveRestoreFileName(a), "Save_Multiple_Drelm");
  // The upper half of the key counts too: 0x10070 is refused here, while 0x20070, with the same
  // lower half, is accepted below.
  for (uint32_t low : {0x0070u, 0x0151u, 0x0301u, 0x0401u}) EXPECT_FALSE(ui.IsDeviceBelongToItem(0x10000 | low));
  EXPECT_TRUE(ui.IsDeviceBelongToItem(0x10817));
  EXPECT_TRUE(ui.IsDeviceBelongToItem(0x20070));
}

TEST(DrelmUi, PropertiesFromTheAnnounceRecord) {
  ScUiEnv env;
  auto drelm = MakeDrelm("10.1.2.3");
  VK_DEV_PROPERTY_GROUP_ARRAY groups;
  // An output of the call. It points into the groups, which own the items, so it is valid only as
  // long as they are.
  VK_DEV_PROPERTY_ITEM* ipItem = nullptr;
  ASSERT_TRUE(DrelmUi(env).GetDevPropertyItems(drelm, groups, ipItem));
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]->title, "Drelm Properties");
  std::vector<std::string> items;
  // The items are flattened in group order, so the comparison below fixes their order and the
  // split between the groups as well as their texts.
  for (const auto& g : groups)
    for (const auto& item : g->items) items.push_back(item->name + "=" + item->value);
  // The panel ID comes from bytes 1 and 2 as 1 * 256 + 2 = 258. The model is compared with the
  // device's own text, so this checks that it is passed on and not its wording.
  EXPECT_EQ(items, (std::vector<std::string>{"Name=Desk net", "SerialNum=DRELM-9", "Model=" + drelm->GetModelText(),
                                             "Panel ID=258", "Active IP Address=10.1.2.3", "Subnet Mask=255.255.252.0",
                                             "Gateway=10.1.2.254"}));
  EXPECT_EQ(groups[1]->title, "IP Address");
  EXPECT_EQ(ipItem, groups[1]->items[0].get());
  for (const auto& g : groups)
    for (const auto& item : g->items) EXPECT_EQ(item->readOnly, 1) << item->name;
}

TEST(DrelmUi, RenameIsSentToTheUnit) {
  ScUiEnv env;
  // Sort type 1 shows the alias alone, so the text expected in the tree is exactly the new name.
  ScUiEnv::SortType(1);
  auto drelm = MakeDrelm("10.0.0.9");
  auto protocol = std::make_shared<vktest::RecordingP2Protocol>();
  protocol->connected = true;
  // The device is wired to the protocol and also given it, so that the rename goes out through the
  // recorder.
  drelm->WireProtocol(*protocol);
  drelm->SetProtocol(protocol);
  auto& ui = DrelmUi(env);
  // 63 characters is the longest name accepted. One more is refused below with a message box,
  // before anything is sent.
  const std::string longest(63, 'd');
  EXPECT_TRUE(ui.DevPropChangeUIHandle(drelm, "Name", 5, drelm, longest));
  EXPECT_EQ(drelm->GetAlias(), longest);
  EXPECT_EQ(protocol->SentTypes(), (std::vector<uint32_t>{P2Msg::SetAlias}));
  // The 5 is the tree item passed with the edit. The window title is refreshed before the text of
  // that item is set.
  EXPECT_EQ(env.frame.calls, (std::vector<std::string>{"FreshDeviceTitle", "SetDeviceTreeItemText:5=" + longest}));
  EXPECT_FALSE(ui.DevPropChangeUIHandle(drelm, "Name", 5, drelm, std::string(64, 'd')));
  EXPECT_EQ(env.ui.BoxTexts(), (std::vector<std::string>{"The maximum length of name is 64."}));
  // An empty name is refused without a word: the count of boxes stays at the one from the name
  // that was too long.
  EXPECT_FALSE(ui.DevPropChangeUIHandle(drelm, "Name", 5, drelm, ""));
  EXPECT_EQ(env.ui.BoxTexts().size(), 1u);
  // Neither refused edit reached the unit or the alias, so the one message is still the rename
  // that succeeded.
  EXPECT_EQ(protocol->SentTypes().size(), 1u);
  EXPECT_EQ(drelm->GetAlias(), longest);
}

TEST(DrelmUi, FirmwareFit) {
  ScUiEnv env;
  // Each sub type goes with one image kind in these rows: 30 with 55, 37 with 72, 38 with 86 and 5
  // with 52. The image type must be 54 as well, and a reduced view refuses a pair that would
  // otherwise fit.
  struct Case {
    uint32_t subtype;
    bool reduced;
    int imageType, imageKind;
    bool fits;
  } cases[] = {{30, false, 54, 55, true},  {37, false, 54, 55, false}, {37, false, 54, 72, true},
               {30, false, 54, 72, false}, {38, false, 54, 86, true},  {5, false, 54, 52, true},
               {30, true, 54, 55, false},  {5, true, 54, 52, false},   {30, false, 53, 55, false},
               {30, false, 54, 60, false}};
  for (const auto& c : cases) {
    auto drelm = MakeDrelm("10.0.0.9", c.subtype, "DRELM-9", c.reduced);
    EXPECT_EQ(DrelmUi(env).IsMatchedFileType(drelm, c.imageType, c.imageKind), c.fits)
        << c.subtype << (c.reduced ? " reduced " : " ") << c.imageType << "/" << c.imageKind;
  }
}

TEST(DrelmUi, PingFailure) {
  ScUiEnv env;
  auto drelm = MakeDrelm("10.0.0.91");
  // This device has no protocol and was not made active. The failed ping is logged, but nothing is
  // reported as going offline and nothing is posted.
  DrelmUi(env).DoPingFail(drelm);
  EXPECT_NE(vktest::LogText().find("Ping IP: 10.0.0.91 failed."), std::string::npos);
  EXPECT_EQ(vktest::LogText().find("Device 10.0.0.91 is offline."), std::string::npos);
  // Posted messages are recorded only when they are pumped, so without this the empty list below
  // would prove nothing.
  env.mainFrame.PumpAll();
  EXPECT_TRUE(env.mainFrame.Numbers().empty());

  auto protocol = std::make_shared<vktest::RecordingP2Protocol>();
  protocol->connected = true;
  drelm->SetProtocol(protocol);
  drelm->SetIPAddress("10.0.0.92");
  // Now the device is active with a connected protocol, so the same call closes the connection,
  // makes it inactive and posts a single disconnect message.
  drelm->SetActive(true);
  DrelmUi(env).DoPingFail(drelm);
  EXPECT_FALSE(protocol->connected) << "the protocol is disconnected";
  EXPECT_FALSE(drelm->IsActive());
  env.mainFrame.PumpAll();
  EXPECT_EQ(env.mainFrame.Numbers(), (std::vector<uint32_t>{vkmsg::UM_DEVICE_DISCONNECT}));
}

TEST(DrelmUi, ANewPanelNetworkIsConnectedFetchedAndAnnounced) {
  ScUiEnv env;
  ScriptedP2Peer unit(Refusing());
  auto found = MakeDrelm("127.0.0.1");
  auto protocol = ProtocolTo(unit);
  // The unit refuses every fetch request, yet the device counts as added. A refusal is an answer
  // and leaves the defaults in place, unlike the silence in the next test.
  ASSERT_EQ(AddDrelm(found, protocol), 1);
  EXPECT_TRUE(Registered(found));
  EXPECT_TRUE(found->IsActive());
  EXPECT_EQ(found->GetProtocol(), protocol);
  EXPECT_GE(unit.Count(P2Msg::RequestSubInfo), 1u) << "fetched";
  env.mainFrame.PumpAll();
  ASSERT_EQ(env.mainFrame.Numbers(), (std::vector<uint32_t>{vkmsg::UM_NEW_DEVICE_FOUND}));
  EXPECT_EQ(env.mainFrame.Posted_()[0].lParam, 2);
  EXPECT_EQ(env.mainFrame.Posted_()[0].device, found);
  // The registry holds the device too, so it can outlive the locals of this test. Its protocol is
  // dropped while the scripted unit still exists.
  found->DeleteProtocol();
}

TEST(DrelmUi, ASilentPanelNetworkIsNotAddedAndItsConnectionCloses) {
  ScUiEnv env;
  ScriptedP2Peer unit(Silent());
  auto found = MakeDrelm("127.0.0.1");
  // Without an answer the fetch waits its timeout out, so a short one keeps the test quick.
  found->SetFetchTimeout(std::chrono::milliseconds(50));
  // The protocol is passed without a local reference, so nothing in the test can keep the
  // connection open afterwards.
  ASSERT_EQ(AddDrelm(found, ProtocolTo(unit)), 0);
  EXPECT_FALSE(Registered(found));
  // One accepted connection shows that the connect worked and that it was the fetch that failed.
  // The close is then seen from the unit's side.
  EXPECT_EQ(unit.Accepted(), 1);
  EXPECT_TRUE(unit.WaitForClientClose());
  env.mainFrame.PumpAll();
  EXPECT_TRUE(env.mainFrame.Numbers().empty());
}

TEST(DrelmUi, ASecondAnnouncement) {
  // While the registered one is active the duplicate is let go.
  {
    ScUiEnv env;
    auto known = MakeDrelm("127.0.0.1");
    known->SetActive(true);
    CVkDBHarnwell::GetInstance()->AppendDevice(known);
    // Same serial in lower case and another address: the two are matched by serial, with case
    // ignored.
    auto duplicate = MakeDrelm("127.0.0.2", 5, "drelm-9");
    auto protocol = std::make_shared<vktest::RecordingP2Protocol>();
    protocol->connected = true;
    duplicate->SetProtocol(protocol);
    // The device and this test both hold the protocol. Once the local reference is reset, the weak
    // one expires only if the duplicate and the registry have let go as well.
    std::weak_ptr<VkProtocol::CVkProtocol> alive = protocol;
    EXPECT_EQ(AddDrelm(duplicate, protocol), 2);
    EXPECT_FALSE(protocol->connected) << "the duplicate's connection is closed";
    protocol.reset();
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(known->GetIPAddress(), "127.0.0.1");
    EXPECT_EQ(CVkDBHarnwell::GetInstance()->GetDeviceList().size(), 1u);
    env.mainFrame.PumpAll();
    EXPECT_TRUE(env.mainFrame.Numbers().empty());
  }
  // While it is inactive it takes the announcement's address, record and
  // protocol, is fetched and comes back.
  {
    ScUiEnv env;
    ScriptedP2Peer unit(Refusing());
    // The address and the sub type both differ from those of the announcement, so the checks below
    // can tell that they were taken over.
    auto known = MakeDrelm("127.0.0.9", 5);
    auto old = std::make_shared<vktest::RecordingP2Protocol>();
    known->SetProtocol(old);
    CVkDBHarnwell::GetInstance()->AppendDevice(known);
    auto found = MakeDrelm("127.0.0.1", 37);
    found->SetAlias("Renamed");
    auto protocol = ProtocolTo(unit);
    ASSERT_EQ(AddDrelm(found, protocol), 2);
    EXPECT_EQ(known->GetIPAddress(), "127.0.0.1");
    EXPECT_EQ(known->GetEntitySubtype(), 37u) << "the record is copied";
    EXPECT_EQ(known->GetProtocol(), protocol);
    // The protocol moves from the discovered object to the registered one, so that a single device
    // is left in charge of the connection.
    EXPECT_EQ(found->GetProtocol(), nullptr);
    EXPECT_TRUE(known->IsActive());
    EXPECT_GE(unit.Count(P2Msg::RequestSubInfo), 1u);
    EXPECT_FALSE(Registered(found));
    env.mainFrame.PumpAll();
    // A device that comes back is announced as reconnected and not as newly found.
    EXPECT_EQ(env.mainFrame.Numbers(), (std::vector<uint32_t>{vkmsg::UM_DEVICE_RECONNECT}));
    known->DeleteProtocol();
  }
}

TEST(DrelmUi, AddressConflicts) {
  struct Case {
    const char* what;
    int32_t otherType;
    bool otherActive;
    std::vector<platform::LPARAM> flagged;  // lParams of UM_IP_CONFLICT_FOUND, in order
  } cases[] = {{"another type, active", DeviceType::Frame, true, {1, 0}},
               {"another type, discovered only", DeviceType::Frame, false, {1}},
               {"another panel network", DeviceType::Drelm, true, {1, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScUiEnv env;
    CVkDevicePtr other;
    if (c.otherType == DeviceType::Drelm) {
      // Another serial makes this a different unit at the same address, so the case is a conflict
      // and not a second announcement.
      other = MakeDrelm("127.0.0.1", 5, "DRELM-OTHER");
    } else {
      other = std::make_shared<vktest::FakeDevice>("{F}", c.otherType);
      other->SetIPAddress("127.0.0.1");
    }
    other->SetDiscovered(true);
    other->SetActive(c.otherActive);
    CVkDBHarnwell::GetInstance()->AppendDevice(other);
    auto found = MakeDrelm("127.0.0.1");
    // A conflict does not keep the new device out: it is still registered with result 1, but
    // marked.
    EXPECT_EQ(AddDrelm(found, std::make_shared<vktest::RecordingP2Protocol>()), 1);
    EXPECT_TRUE(Registered(found));
    EXPECT_TRUE(found->IsIPConflict());
    // Only an active holder of the address is marked as well. One that was merely discovered stays
    // unmarked, and a single message is posted instead of two.
    EXPECT_EQ(other->IsIPConflict(), c.otherActive);
    env.mainFrame.PumpAll();
    std::vector<platform::LPARAM> flagged;
    // Other messages may be posted along the way, so only the conflict messages are collected, in
    // their order.
    for (const auto& p : env.mainFrame.Posted_())
      if (p.msg == vkmsg::UM_IP_CONFLICT_FOUND) flagged.push_back(p.lParam);
    EXPECT_EQ(flagged, c.flagged);
  }
}
