// A discovered Bremt box merged into the registry's pairs, on Ethernet and on
// USB: new pairs, known members refreshed or taken over, IP conflicts, the
// virtual work mode, other subnets; merged objects are let go.
#include <gtest/gtest.h>

#include "BremtUiTestSupport.h"

namespace {

using namespace vktest;

// A scripted connection: the result is 0 or -1 for success or failure, and a read answers with the
// given serial. A failing one still holds the serial but does not pass the check.
std::shared_ptr<RecordingProtocol> Answering(bool connects, const std::string& serial) {
  auto p = std::make_shared<RecordingProtocol>();
  p->result = connects ? 0 : -1;
  p->getAnswer = serial;
  p->checkAnswer = connects ? 1 : 0;
  return p;
}

// A discovered Ethernet Dorrin with its monitoring connection, and the
// protocol discovery hands over with it.
struct FoundBox {
  std::shared_ptr<CVkEthernetDorrin> box;
  // The monitor is already attached to the box, while view is not: the tests hand it over as the
  // second argument of AddDeviceIntoList.
  std::shared_ptr<RecordingProtocol> view, monitor;
};
FoundBox Discovered(const std::string& serial, const std::string& ip, bool connects,
                    const std::string& alias = "Found") {
  FoundBox f;
  f.box = NamedBox<CVkEthernetDorrin>(alias, ip, serial);
  f.view = Answering(connects, serial);
  f.monitor = Answering(connects, serial);
  f.box->SetMonitorProtocol(f.monitor);
  return f;
}

// The flag online sets the connection, the member, the pair and the discovered mark together, so
// the known box starts in one consistent state. The scripted monitor succeeds when asked to
// connect even if the box starts offline, which is what lets a merge bring it back.
std::shared_ptr<CVkHADorrin> KnownPair(const std::string& serial, const std::string& ip, bool online,
                                       std::shared_ptr<RecordingProtocol>* monitor = nullptr,
                                       const std::string& alias = "Known") {
  auto member = NamedBox<CVkEthernetDorrin>(alias, ip, serial);
  auto m = Answering(true, serial);
  m->connected = online;
  member->SetMonitorProtocol(m);
  if (monitor != nullptr) *monitor = m;
  auto pair = PairWith<CVkHADorrin>(member, online).first;
  pair->SetSerialNumber(serial);
  pair->SetIPAddress(ip);
  member->SetDiscovered(online);
  CVkDBHarnwell::GetInstance()->AppendDevice(pair);
  return pair;
}

// Posted messages are delivered first, then counted. The count is not reset, so a second call for
// another message still finds what the first one delivered.
size_t Posted(BremtUiEnv& env, uint32_t msg) {
  env.mainFrame.PumpAll();
  return env.mainFrame.Count(msg);
}

TEST(EthernetBremtMerge, SerialMatchingOnlyInCaseMergesIntoThePair) {
  BremtUiEnv env;
  std::shared_ptr<RecordingProtocol> knownMonitor;
  // The serial is stored in lower case and the discovered box reports it in upper case. They must
  // count as the same box, and the member ends up with the spelling DN-77.
  auto pair = KnownPair("dn-77", "10.9.0.1", false, &knownMonitor);
  knownMonitor->getAnswer = "DN-77";  // what the box itself reports
  auto f = Discovered("DN-77", "10.9.0.1", true);
  // Watches the discovered object without keeping it alive. After the merge the known member stays
  // in use, so nothing should hold the discovered one.
  std::weak_ptr<CVkDevice> gone = f.box;
  // The result tells what was done with the box: 2 for a known pair, 1 for a new pair, and 0 in
  // the address conflict below.
  EXPECT_EQ(env.EthernetDorrins().AddDeviceIntoList(f.box, f.view), 2);
  EXPECT_EQ(CVkDBHarnwell::GetInstance()->GetDeviceList().size(), 1u);
  auto member = std::dynamic_pointer_cast<CVkEthernetDorrin>(pair->GetActiveMember());
  // The member keeps its monitoring connection and takes the view protocol.
  EXPECT_EQ(member->GetMonitorProtocol(), knownMonitor);
  EXPECT_EQ(member->GetProtocol(), f.view);
  EXPECT_EQ(member->GetSerialNumberText(), "DN-77");
  EXPECT_TRUE(member->IsActive());
  EXPECT_TRUE(pair->IsActive());
  EXPECT_EQ(Posted(env, vkmsg::UM_DEVICE_RECONNECT), 1u);
  // Releases the test's own reference, and the Clear below any that recorded messages hold. A
  // reference left after that would have been kept by the merge.
  f = {};
  env.mainFrame.Clear();
  EXPECT_TRUE(gone.expired());
}

TEST(EthernetBremtMerge, NewPairs) {
  for (bool connects : {false, true}) {
    SCOPED_TRACE(connects);
    BremtUiEnv env;
    auto f = Discovered("DN-1", "127.0.0.1", connects);
    EXPECT_EQ(env.EthernetDorrins().AddDeviceIntoList(f.box, f.view), 1);
    auto list = CVkDBHarnwell::GetInstance()->GetDeviceList();
    ASSERT_EQ(list.size(), 1u);
    auto pair = std::dynamic_pointer_cast<CVkHADorrin>(list[0]);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->GetActiveMember(), f.box);
    EXPECT_EQ(f.box->GetMemberActive(), 1);
    EXPECT_EQ(pair->GetSerialNumberText(), "DN-1");
    // The pair enters the registry whether or not the box connects. What depends on the connection
    // is its active state and the message about a new device.
    EXPECT_EQ(pair->IsActive(), connects);
    env.mainFrame.PumpAll();
    auto found = env.mainFrame.Of(vkmsg::UM_NEW_DEVICE_FOUND);
    ASSERT_EQ(found.size(), connects ? 1u : 0u);
    if (connects) {
      EXPECT_EQ(found[0].device, pair);
    }
  }
}

TEST(EthernetBremtMerge, ConflictAtAKnownOfflineActiveMember) {
  BremtUiEnv env;
  auto pair = KnownPair("DN-2", "10.9.0.2", false);
  // A device of another kind, online and discovered, already uses the address. The serial match
  // alone is then not enough: the known member is marked as in conflict and stays undiscovered.
  auto other = std::make_shared<CVkFrame>();
  other->SetIPAddress("10.9.0.2");
  other->SetActive(true);
  other->SetDiscovered(true);
  CVkDBHarnwell::GetInstance()->AppendDevice(other);
  auto f = Discovered("DN-2", "10.9.0.2", true);
  EXPECT_EQ(env.EthernetDorrins().AddDeviceIntoList(f.box, f.view), 0);
  auto member = pair->GetActiveMember();
  EXPECT_TRUE(member->IsIPConflict());
  EXPECT_FALSE(member->IsDiscovered());
  EXPECT_EQ(Posted(env, vkmsg::UM_IP_CONFLICT_FOUND), 2u);
}

TEST(EthernetBremtMerge, OfflineStandbyTakenOverWithOneConnectionAttempt) {
  BremtUiEnv env;
  auto pair = std::make_shared<CVkHADorrin>();
  AddMember<CVkDorrin>(pair, NamedBox<CVkDorrin>("Usb", "", "DN-3"), true, false);
  auto standby = NamedBox<CVkEthernetDorrin>("Old", "10.9.0.3", "DN-3");
  AddMember<CVkEthernetDorrin>(pair, standby, false, false);
  pair->SetSerialNumber("DN-3");
  CVkDBHarnwell::GetInstance()->AppendDevice(pair);
  auto f = Discovered("DN-3", "10.9.0.30", false, "New");
  f.box->SetSFPPorts(4);
  EXPECT_EQ(env.EthernetDorrins().AddDeviceIntoList(f.box, f.view), 2);
  // The standby takes the address, the port count and both protocols from the discovered box
  // although the connection fails. The result is 2 all the same, and the standby stays offline.
  EXPECT_EQ(standby->GetIPAddress(), "10.9.0.30");
  EXPECT_EQ(standby->GetSFPPorts(), 4);
  EXPECT_EQ(standby->GetMonitorProtocol(), f.monitor);
  EXPECT_EQ(standby->GetProtocol(), f.view);
  size_t connects = 0;
  for (auto& p : {f.view, f.monitor})
    for (const auto& c : p->Calls()) connects += c.code == VkProtocol::WEN_IOCTRL_CONNECT;
  EXPECT_EQ(connects, 2u);  // one Connect: both connections tried once
  EXPECT_FALSE(standby->IsActive());
}

TEST(EthernetBremtMerge, AliasOfAnOnlineMemberInAndOutsideTheVirtualWorkMode) {
  for (int mode : {1, 0}) {
    SCOPED_TRACE(mode);
    BremtUiEnv env;
    CVkWorkSpace::GetInstance()->SetWorkMode(mode);
    auto pair = KnownPair("DN-4", "10.9.0.4", true, nullptr, "Old name");
    auto f = Discovered("DN-4", "10.9.0.4", true, "New name");
    std::weak_ptr<CVkDevice> gone = f.box;
    EXPECT_EQ(env.EthernetDorrins().AddDeviceIntoList(f.box, f.view), 2);
    auto member = pair->GetActiveMember();
    // In mode 1 the discovered alias replaces the known one; in mode 0 the known alias stays. The
    // pair follows its member in both.
    EXPECT_EQ(member->GetAlias(), mode == 1 ? "New name" : "Old name");
    EXPECT_EQ(pair->GetAlias(), member->GetAlias());
    env.mainFrame.PumpAll();
    // The box never went away: no reconnection, only its pair's item renamed.
    EXPECT_TRUE(env.mainFrame.Of(vkmsg::UM_DEVICE_RECONNECT).empty());
    auto renamed = env.mainFrame.Of(vkmsg::UM_DEVICE_NAME_CHANGED);
    ASSERT_EQ(renamed.size(), mode == 1 ? 1u : 0u);
    if (mode == 1) {
      EXPECT_EQ(renamed[0].device, member);
      env.consoleOps.Clear();
      env.EthernetDorrins().OnDeviceNameChanged(member);
      EXPECT_EQ(env.consoleOps.calls, (std::vector<std::string>{"FreshDeviceTitle", "SetDeviceItemText:New name",
                                                                "SetPropertyDeviceName:New name"}));
      // The message names the member, but the tree shows the pair. Entry 1 belongs to
      // SetDeviceItemText, the second recorded call, and must be the pair.
      EXPECT_EQ(env.consoleOps.devices[1], pair);
    }
    f = {};
    env.mainFrame.Clear();
    EXPECT_TRUE(gone.expired());
  }
}

TEST(EthernetBremtMerge, AnotherSubnetAndTheOwnPairsAddress) {
  {
    BremtUiEnv env;
    auto f = Discovered("DN-5", "203.0.113.7", false);
    EXPECT_EQ(env.EthernetDorrins().AddDeviceIntoList(f.box, f.view), 1);
    EXPECT_TRUE(f.box->IsFromOtherSubnet());
    EXPECT_EQ(Posted(env, vkmsg::UM_DEVICE_FROM_OTHER_SUBNET), 1u);
  }
  {
    BremtUiEnv env;
    auto pair = KnownPair("DN-6", "10.9.0.6", true);
    auto member = pair->GetActiveMember();
    EXPECT_EQ(env.EthernetDorrins().GetIPConflictDevice(member), nullptr);
    auto stranger = NamedBox<CVkEthernetDorrin>("x", "10.9.0.6", "DN-OTHER");
    EXPECT_EQ(env.EthernetDorrins().GetIPConflictDevice(stranger), pair);
    EXPECT_EQ(env.EthernetDorrins().GetIPConflictDevice(nullptr), nullptr);
  }
}

// --- USB -----------------------------------------------------------------------------------------

std::shared_ptr<CVkHABremtDevice> UsbPair(bool palvey, const std::string& serial, bool memberOnline, bool pairOnline,
                                          bool asStandby = false) {
  // The pair is built around one USB box. With asStandby that box becomes the standby, and an
  // online Ethernet box with the same serial is added as the active member.
  std::shared_ptr<CVkHABremtDevice> pair;
  if (palvey) {
    pair = std::make_shared<CVkHAPalvey>();
    auto box = NamedBox<CVkUSBPalvey>("Known", "", serial);
    AddMember<CVkUSBPalvey>(pair, box, !asStandby, memberOnline);
  } else {
    pair = std::make_shared<CVkHADorrin>();
    auto box = NamedBox<CVkDorrin>("Known", "", serial);
    AddMember<CVkDorrin>(pair, box, !asStandby, memberOnline);
  }
  pair->SetSerialNumber(serial);
  if (asStandby) AddMember<CVkEthernetDorrin>(pair, NamedBox<CVkEthernetDorrin>("E", "10.1.1.1", serial), true, true);
  // Set last, so that the state of the pair is the one asked for whatever its members are: the
  // standby case needs an offline USB member in an online pair.
  pair->SetActive(pairOnline);
  CVkDBHarnwell::GetInstance()->AppendDevice(pair);
  return pair;
}

TEST(UsbBremtMerge, EdgeCases) {
  struct Case {
    const char* what;
    bool palvey;
    bool known, memberOnline, pairOnline, standby;
    const char* serial;
    bool connects;
    int result;
    size_t newFound, reconnect;
  };
  // A reconnection is reported when the known active member was offline, not when it was online,
  // nor for the standby of a pair that is online already. A new serial is announced if it
  // connects; a silent one is added without a message.
  const std::vector<Case> cases = {
      {"serial in another case", false, true, false, false, false, "usb-1", true, 2, 0, 1},
      {"active member online", false, true, true, true, false, "USB-1", true, 2, 0, 0},
      {"active member offline", false, true, false, false, false, "USB-1", true, 2, 0, 1},
      {"new serial, connects", false, false, false, false, false, "USB-2", true, 1, 1, 0},
      {"new serial, silent", false, false, false, false, false, "USB-2", false, 1, 0, 0},
      {"Palvey standby of an online pair", true, true, false, true, true, "USB-1", true, 2, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BremtUiEnv env;
    std::shared_ptr<CVkHABremtDevice> pair;
    if (c.known) pair = UsbPair(c.palvey, "USB-1", c.memberOnline, c.pairOnline, c.standby);
    std::shared_ptr<CVkUSBBremtDevice> box;
    if (c.palvey)
      box = NamedBox<CVkUSBPalvey>("Found", "", c.serial);
    else
      box = NamedBox<CVkDorrin>("Found", "", c.serial);
    auto protocol = Answering(c.connects, c.serial);
    auto& ui = c.palvey ? env.UsbPalveys() : env.UsbDorrins();
    EXPECT_EQ(ui.AddDeviceIntoList(box, protocol), c.result);
    EXPECT_EQ(Posted(env, vkmsg::UM_NEW_DEVICE_FOUND), c.newFound);
    EXPECT_EQ(Posted(env, vkmsg::UM_DEVICE_RECONNECT), c.reconnect);
    const auto list = CVkDBHarnwell::GetInstance()->GetDeviceList();
    // One entry in each case: a merge adds no second pair, and the new serials start without a
    // known one.
    ASSERT_EQ(list.size(), 1u);
    if (c.standby) {
      auto standby = pair->GetStandbyMember();
      ASSERT_NE(standby, nullptr);
      // Behind an online active member, the USB box comes back as an active standby but is
      // blocked.
      EXPECT_TRUE(standby->IsBlocked());
      EXPECT_TRUE(standby->IsActive());
    }
    if (!c.known) {
      EXPECT_EQ(list[0]->GetActiveMember(), box);
      EXPECT_EQ(list[0]->IsActive(), c.connects);
    }
  }
}

}  // namespace
