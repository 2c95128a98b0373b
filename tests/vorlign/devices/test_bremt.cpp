// The Bremt boxes and their pairs without a network: type names, description
// types, variants, version tables and aliases of the six models, mirroring
// into the pair, failover, the unplugged USB member, copying a rediscovered
// box, the help file keys and the parameter operations' records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BremtTestSupport.h"
#include "LogText.h"
#include "TestSupport.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/communication/VkProtocolWenSerialPort.h"
#include "vorlign/devices/VkDorrin.h"
#include "vorlign/devices/VkEthernetDorrin.h"
#include "vorlign/devices/VkEthernetPalvey.h"
#include "vorlign/devices/VkHADorrin.h"
#include "vorlign/devices/VkHAPalvey.h"
#include "vorlign/devices/VkUSBPalvey.h"

namespace {

using namespace vktest;
namespace P = VkProtocol;
namespace fs = std::filesystem;

// The same type code is read by three name tables that differ in places. "02" is TXRX on an
// Ethernet box, TX-RX on a USB box and Unknown on a pair, which has names for 00 and 01 and not
// for the four others tried here. An unlisted code and an empty one both give Unknown rather than
// an empty name.
TEST(BremtModels, TypeCodesAndTypeNames) {
  EXPECT_EQ(CVkDorrin().GetDeviceType(), DeviceType::Dorrin);
  EXPECT_EQ(CVkEthernetDorrin().GetDeviceType(), DeviceType::EthernetDorrin);
  EXPECT_EQ(CVkUSBPalvey().GetDeviceType(), DeviceType::USBPalvey);
  EXPECT_EQ(CVkEthernetPalvey().GetDeviceType(), DeviceType::EthernetPalvey);
  EXPECT_EQ(CVkHADorrin().GetDeviceType(), DeviceType::HADorrin);
  EXPECT_EQ(CVkHAPalvey().GetDeviceType(), DeviceType::HAPalvey);

  struct Case {
    const char* code;
    const char *ethernet, *usb, *pair;
  } cases[] = {{"00", "RX", "RX", "RX"},
               {"01", "TX", "TX", "TX"},
               {"02", "TXRX", "TX-RX", "Unknown"},
               {"03", "4x4Coax", "4x4Coax", "Unknown"},
               {"04", "4x4Fiber", "4x4Fiber", "Unknown"},
               {"05", "Unknown", "Unknown", "Unknown"},
               {"", "Unknown", "Unknown", "Unknown"}};
  for (const auto& c : cases) {
    CVkEthernetDorrin ethernet;
    CVkDorrin usb;
    CVkHADorrin pair;
    ethernet.SetTypeCode(c.code);
    usb.SetTypeCode(c.code);
    pair.SetTypeCode(c.code);
    EXPECT_EQ(ethernet.GetTypeName(), c.ethernet) << c.code;
    EXPECT_EQ(usb.GetTypeName(), c.usb) << c.code;
    EXPECT_EQ(pair.GetTypeName(), c.pair) << c.code;
  }
  CVkEthernetDorrin box;
  // A box whose hardware version was not set counts as not being version C. The samples fit a test
  // on the last character in either case: "HW-C" and "1.0c" match, while "C1" has its letter in
  // front and does not.
  EXPECT_EQ(box.IsHWVersionC(), 0);
  for (const char* hw : {"HW-C", "1.0c"}) {
    box.SetHWVersion(hw);
    EXPECT_EQ(box.IsHWVersionC(), 1) << hw;
  }
  box.SetHWVersion("C1");
  EXPECT_EQ(box.IsHWVersionC(), 0);
}

// The type code is compared whole and untrimmed. "01" gives variant 49, while "01 " with a
// trailing blank falls to 50 just like "00" and "02".
TEST(BremtModels, VariantsByModelAndTypeCode) {
  struct Case {
    const char* code;
    int32_t dorrin, palveyUsb;
  } cases[] = {{"01", 49, 49}, {"00", 50, 50}, {"02", 50, 50}, {"01 ", 50, 50}};
  for (const auto& c : cases) {
    CVkEthernetDorrin ethernetDorrin;
    CVkDorrin usbDorrin;
    CVkHADorrin pairDorrin;
    CVkUSBPalvey usbPalvey;
    CVkEthernetPalvey ethernetPalvey;
    CVkHAPalvey pairPalvey;
    ethernetDorrin.SetTypeCode(c.code);
    usbDorrin.SetTypeCode(c.code);
    pairDorrin.SetTypeCode(c.code);
    usbPalvey.SetTypeCode(c.code);
    ethernetPalvey.SetTypeCode(c.code);
    pairPalvey.SetTypeCode(c.code);
    EXPECT_EQ(ethernetDorrin.GetSubInfoEntityType(), c.dorrin) << c.code;
    EXPECT_EQ(usbDorrin.GetSubInfoEntityType(), c.dorrin) << c.code;
    EXPECT_EQ(pairDorrin.GetSubInfoEntityType(), c.dorrin) << c.code;
    EXPECT_EQ(usbPalvey.GetSubInfoEntityType(), c.palveyUsb) << c.code;
    // The Ethernet Palvey and the Palvey pair answer 52 for whatever code the table gives them,
    // unlike the USB Palvey, which follows the code as the Dorrin models do.
    EXPECT_EQ(ethernetPalvey.GetSubInfoEntityType(), 52) << c.code;
    EXPECT_EQ(pairPalvey.GetSubInfoEntityType(), 52) << c.code;
  }
  // The base pair class belongs to neither model and answers 0, so a new pair class has to bring
  // its own variant.
  EXPECT_EQ(CVkHABremtDevice().GetSubInfoEntityType(), 0);
}

// A description type is the model name, an underscore and the software version up to its first
// colon, so "2.1:7" and "2.1" share one description. An empty version still leaves the underscore,
// as in "Palvey_". The constructor flag of the Palvey boxes chooses between Palvey and PalveyDL.
TEST(BremtModels, DescriptionTypesAndTheirPaths) {
  struct Case {
    std::shared_ptr<CVkBremtBox> box;
    const char* version;
    const char* type;
  };
  const std::vector<Case> cases = {
      {std::make_shared<CVkEthernetDorrin>(), "2.1", "Dorrin_2.1"},
      {std::make_shared<CVkEthernetDorrin>(), "2.1:7", "Dorrin_2.1"},
      {std::make_shared<CVkDorrin>(), "3.0:build", "Dorrin_3.0"},
      {std::make_shared<CVkEthernetPalvey>(false), "1.2", "Palvey_1.2"},
      {std::make_shared<CVkEthernetPalvey>(true), "1.2:x", "PalveyDL_1.2"},
      {std::make_shared<CVkUSBPalvey>(true), "4", "PalveyDL_4"},
      {std::make_shared<CVkUSBPalvey>(false), "", "Palvey_"},
  };
  for (const auto& c : cases) {
    c.box->SetSWVersion(c.version);
    EXPECT_EQ(c.box->GetBDXType(), c.type) << c.version;
  }
  // A pair has no type of its own and answers with that of its active member. The versions below
  // are set after the boxes have joined, so the answer has to follow later changes as well.
  auto dorrinPair = std::make_shared<CVkHADorrin>();
  auto palveyPair = std::make_shared<CVkHAPalvey>();
  EXPECT_EQ(dorrinPair->GetBDXType(), "") << "no member";
  EXPECT_EQ(palveyPair->GetBDXType(), "");
  // The arguments after the box are its member-active flag and its online state, in that order.
  auto box = AddMember(dorrinPair, std::make_shared<CVkEthernetDorrin>(), true, true);
  box->SetSWVersion("2.1:7");
  EXPECT_EQ(dorrinPair->GetBDXType(), "Dorrin_2.1");
  auto palvey = AddMember(palveyPair, std::make_shared<CVkUSBPalvey>(true), true, true);
  palvey->SetSWVersion("5.0");
  EXPECT_EQ(palveyPair->GetBDXType(), "PalveyDL_5.0");
  // A version that would lead out of the description folder names no file.
  box->SetSWVersion("../../x");
  EXPECT_EQ(dorrinPair->GetBDXPath(), "");
  // The USB box takes the pair's path.
  EXPECT_EQ(palvey->GetBDXPath(), palveyPair->GetBDXPath());
  EXPECT_NE(palvey->GetBDXPath(), "");
  EXPECT_EQ(CVkDorrin().GetBDXPath(), "") << "no pair";
}

// Runs a grid of version ids against six device classes. Each row is one id and each column one
// object, so a difference between two models shows up as two different cells in the same row.
TEST(BremtModels, VersionTables) {
  auto fill = [](CVkBremtBox& box) {
    box.SetBootVersion("boot");
    box.SetSWVersion("app");
  };
  // The extra Palvey versions are set through BremtPalveyVersions, which both Palvey boxes share,
  // so one filler serves the Ethernet and the USB model.
  auto fillPalvey = [](BremtPalveyVersions& p) {
    p.SetFPGAVersion("fpga");
    p.SetBootSVersion("boot2");
    p.SetFISVersion("fis");
    p.SetLUTVersion("lut");
  };
  CVkEthernetDorrin ethernetDorrin;
  CVkDorrin usbDorrin;
  CVkEthernetPalvey ethernetPalvey;
  CVkUSBPalvey usbPalvey;
  fill(ethernetDorrin);
  fill(usbDorrin);
  fill(ethernetPalvey);
  fill(usbPalvey);
  fillPalvey(ethernetPalvey);
  fillPalvey(usbPalvey);
  // The pairs have no members here. Their versions are set directly, which tests their own tables
  // without the mirroring from an active box.
  CVkHADorrin dorrinPair;
  dorrinPair.SetBootVersion("boot");
  dorrinPair.SetSWVersion("app");
  CVkHABremtDevice basePair;
  basePair.SetBootVersion("boot");
  basePair.SetSWVersion("app");

  // This marker is put into the text before each call. It tells a lookup that writes an empty
  // string from one that leaves the caller's text alone: for id 99 the Ethernet Palvey clears the
  // text and the USB Palvey does not touch it.
  const char* kUnchanged = "(as passed)";
  // One row per version id with the text expected from each class. Similar models can differ
  // within a row: id 27 gives "boot2" on the Ethernet Palvey but "boot" on the USB Palvey.
  struct Row {
    int id;
    const char *ethernetDorrin, *usbDorrin, *ethernetPalvey, *usbPalvey, *dorrinPair, *basePair;
  } rows[] = {
      {24, "boot", "boot", "", kUnchanged, "boot", "boot"},
      {25, "app", "app", "", kUnchanged, "app", "app"},
      {27, "", "", "boot2", "boot", "", ""},
      {29, "app", "", "app", "app", "", "app"},
      {52, "app", "", "app", "app", "", "app"},
      {30, "", "", "fpga", "fpga", "", ""},
      {31, "", "", "fpga", "fpga", "", ""},
      {53, "", "", "fpga", "fpga", "", ""},
      {54, "", "", "fpga", "fpga", "", ""},
      {32, "", "", "lut", "lut", "", ""},
      {34, "", "", "fis", "fis", "", ""},
      {99, "", "", "", kUnchanged, "", ""},
  };
  // Ties an object to its cell through a pointer to a Row member, so the loop below reads the
  // right text without a branch per class. A new class needs a field in Row, a value in each row
  // and a column here.
  struct Column {
    const CVkDevice* device;
    const char* Row::*text;
    // The return value is fixed per class over these ids and does not say whether a version was
    // found. The USB Dorrin returns false while filling in "boot" for id 24, and the Ethernet
    // Dorrin returns true for the unlisted id 99.
    bool answer;
  };
  const Column columns[] = {
      {&ethernetDorrin, &Row::ethernetDorrin, true}, {&usbDorrin, &Row::usbDorrin, false},
      {&ethernetPalvey, &Row::ethernetPalvey, true}, {&usbPalvey, &Row::usbPalvey, false},
      {&dorrinPair, &Row::dorrinPair, false},        {&basePair, &Row::basePair, true},
  };
  for (const auto& row : rows) {
    for (const auto& column : columns) {
      // The text starts afresh for each cell, otherwise a lookup that leaves it alone would show
      // the answer of the previous column.
      std::string text = kUnchanged;
      EXPECT_EQ(column.device->GetVersionInfo(text, row.id), column.answer) << row.id;
      EXPECT_EQ(text, row.*column.text) << "version id " << row.id << ", column " << (&column - columns);
    }
  }
  // A Palvey pair answers with its active member; without one, 0 and unchanged.
  auto palveyPair = std::make_shared<CVkHAPalvey>();
  std::string text = kUnchanged;
  EXPECT_FALSE(palveyPair->GetVersionInfo(text, 29));
  EXPECT_EQ(text, kUnchanged);
  // The member sets just its second boot version, and id 27 then reads it through the pair, with
  // the member's return value passed on too.
  auto member = AddMember(palveyPair, std::make_shared<CVkEthernetPalvey>(), true, true);
  member->SetBootSVersion("boot2");
  EXPECT_TRUE(palveyPair->GetVersionInfo(text, 27));
  EXPECT_EQ(text, "boot2");
}

// Boxes and pairs treat a blank alias differently. A box stores it as empty and shows its model
// name instead, while a pair without members ignores it and keeps the alias it had.
TEST(BremtModels, AliasRules) {
  struct Case {
    std::shared_ptr<CVkDevice> box;
    const char* model;
  };
  const std::vector<Case> cases = {{std::make_shared<CVkEthernetDorrin>(), "Dorrin"},
                                   {std::make_shared<CVkDorrin>(), "Dorrin"},
                                   {std::make_shared<CVkEthernetPalvey>(true), "Palvey"},
                                   {std::make_shared<CVkUSBPalvey>(), "Palvey"}};
  for (const auto& c : cases) {
    c.box->SetAlias("   ");
    EXPECT_EQ(c.box->GetAlias(), c.model);
    // The qualified call skips the override and reads the stored text, which shows that the model
    // name is a fallback made on reading and is not saved as the alias.
    EXPECT_EQ(c.box->CVkDevice::GetAlias(), "") << "trimmed in place";
    c.box->SetAlias("  Bay 4 ");
    EXPECT_EQ(c.box->GetAlias(), "Bay 4");
    EXPECT_EQ(c.box->CVkDevice::GetAlias(), "Bay 4");
  }
  auto pair = std::make_shared<CVkHADorrin>();
  // Without members a pair has no model name to fall back on, so its unset alias stays empty.
  EXPECT_EQ(pair->GetAlias(), "");
  pair->SetAlias("  Studio ");
  EXPECT_EQ(pair->GetAlias(), "Studio");
  pair->SetAlias("   ");
  EXPECT_EQ(pair->GetAlias(), "Studio") << "blanks leave it";
  // The box joins without an alias of its own, so the pair now answers with the box's fallback
  // name and "Studio" is no longer seen.
  auto box = AddMember(pair, std::make_shared<CVkEthernetDorrin>(), true, true);
  EXPECT_EQ(pair->GetAlias(), "Dorrin") << "the active member's";
}

// Writes a value through a member and reads it back from the pair, for twelve properties. A
// property added to the boxes that a pair should show needs an entry in this table.
TEST(BremtPair, MirroringFromActiveAndStandbyMembers) {
  // Joins a box setter to the pair getter that should reflect it. Values travel as text so that
  // one loop serves all properties; the port count is converted both ways, which is why the test
  // values are plain digits.
  struct Setter {
    const char* what;
    std::function<void(CVkBremtBox&, const std::string&)> set;
    std::function<std::string(CVkHABremtDevice&)> get;
  };
  const std::vector<Setter> setters = {
      {"type", [](CVkBremtBox& b, const std::string& v) { b.SetTypeCode(v); },
       [](CVkHABremtDevice& p) { return p.GetTypeCode(); }},
      {"serial", [](CVkBremtBox& b, const std::string& v) { b.SetSerialNumber(v); },
       [](CVkHABremtDevice& p) { return p.GetSerialNumberText(); }},
      {"sw", [](CVkBremtBox& b, const std::string& v) { b.SetSWVersion(v); },
       [](CVkHABremtDevice& p) { return p.GetSWVersion(); }},
      {"boot", [](CVkBremtBox& b, const std::string& v) { b.SetBootVersion(v); },
       [](CVkHABremtDevice& p) { return p.GetBootVersion(); }},
      {"hw", [](CVkBremtBox& b, const std::string& v) { b.SetHWVersion(v); },
       [](CVkHABremtDevice& p) { return p.GetHWVersion(); }},
      {"sfp", [](CVkBremtBox& b, const std::string& v) { b.SetSFPPorts(std::stoi(v)); },
       [](CVkHABremtDevice& p) { return std::to_string(p.GetSFPPorts()); }},
      {"rate", [](CVkBremtBox& b, const std::string& v) { b.SetMaxRate(v); },
       [](CVkHABremtDevice& p) { return p.GetMaxRate(); }},
      {"xpnt", [](CVkBremtBox& b, const std::string& v) { b.SetXPntCtrls(v); },
       [](CVkHABremtDevice& p) { return p.GetXPntCtrls(); }},
      {"alias", [](CVkBremtBox& b, const std::string& v) { b.SetAlias(v); },
       [](CVkHABremtDevice& p) { return p.CVkDevice::GetAlias(); }},
      {"ip", [](CVkBremtBox& b, const std::string& v) { b.SetIPAddress(v); },
       [](CVkHABremtDevice& p) { return p.GetIPAddress(); }},
      {"subnet", [](CVkBremtBox& b, const std::string& v) { b.SetSubNet(v); },
       [](CVkHABremtDevice& p) { return p.GetSubNet(); }},
      {"gateway", [](CVkBremtBox& b, const std::string& v) { b.SetGateway(v); },
       [](CVkHABremtDevice& p) { return p.GetGateway(); }},
  };
  // The active member is an Ethernet box and the standby one a USB box, so the setters are tried
  // on both kinds of connection.
  auto pair = std::make_shared<CVkHADorrin>();
  auto active = AddMember(pair, std::make_shared<CVkEthernetDorrin>(), true, true);
  auto standby = AddMember(pair, std::make_shared<CVkDorrin>(), false, true);
  auto lone = std::make_shared<CVkEthernetDorrin>();
  for (const auto& s : setters) {
    // The active member writes first. The pair must then hold "11", and the following write of
    // "22" by the standby member would show at once if it leaked through.
    s.set(*active, "11");
    EXPECT_EQ(s.get(*pair), "11") << s.what;
    s.set(*standby, "22");
    EXPECT_EQ(s.get(*pair), "11") << s.what << ": a standby member changes only itself";
    s.set(*lone, "33");  // no pair: nothing to mirror into
  }
  // The standby box did take its own value, so the unchanged pair is not the result of a setter
  // that was ignored.
  EXPECT_EQ(standby->GetHWVersion(), "22");
  // No GUID is set by name in this test. The text "11" comes from the setters above, so one of
  // them also gives the active box and its pair their shared GUID.
  EXPECT_EQ(pair->GetGUID(), "11");
  EXPECT_EQ(active->GetGUID(), "11");
  EXPECT_TRUE(active->IsStandaloneItem());
  EXPECT_FALSE(standby->IsStandaloneItem());
}

TEST(BremtPair, MemberLookupAndFailover) {
  // The receivers come first because they register the windows that the devices post to. Without
  // them the state changes below would have no queue in which their messages could be counted.
  ParaReceivers receivers;
  // One member: it goes offline and takes the pair with it.
  {
    auto pair = std::make_shared<CVkHADorrin>();
    auto box = AddMember(pair, std::make_shared<CVkEthernetDorrin>(), true, true);
    pair->SetActive(true);
    EXPECT_EQ(pair->GetActiveMember(), box);
    EXPECT_EQ(pair->GetStandbyMember(), nullptr);
    // Asking for a switch with a single member must leave that member active; otherwise the pair
    // would be left with no active member at all.
    pair->SwitchToStandby();
    EXPECT_EQ(box->GetMemberActive(), 1) << "nothing to switch to";
    box->SetActive(false);
    EXPECT_FALSE(pair->IsActive());
    EXPECT_FALSE(pair->IsDiscovered());
    // Posts wait in the window's queue until they are pumped, so Posted_() is read after PumpAll.
    // Reading it earlier would show an empty list.
    receivers.mainFrame.PumpAll();
    ASSERT_EQ(Numbers(receivers.mainFrame), std::vector<uint32_t>{vkmsg::UM_DEVICE_DISCONNECT});
    // The message carries the address of the pair and not that of the box that went offline. The
    // pair has to be alive while the receiver uses it.
    EXPECT_EQ(receivers.mainFrame.Posted_()[0].wParam, reinterpret_cast<platform::WPARAM>(pair.get()));
    EXPECT_EQ(receivers.viewPane.PumpAll(), 0u);
  }
  // The main frame window is shared by the blocks, so the disconnect message of the first one is
  // dropped before the next block expects none.
  receivers.mainFrame.Clear();
  // Two online members: the pair switches and stays online.
  {
    auto pair = std::make_shared<CVkHADorrin>();
    auto first = AddMember(pair, std::make_shared<CVkEthernetDorrin>(), true, true);
    auto second = AddMember(pair, std::make_shared<CVkDorrin>(), false, true);
    pair->SetActive(true);
    pair->SetDiscovered(true);
    second->SetDiscovered(true);
    second->SetActive(false);  // a standby member going offline changes nothing
    EXPECT_EQ(pair->GetActiveMember(), first);
    // The standby box is brought back online before the active one drops, so the pair has an
    // online member to move to. With none, it would go offline as in the first block.
    second->SetActive(true);
    first->SetActive(false);
    EXPECT_EQ(pair->GetActiveMember(), second);
    // The members swap roles instead of one leaving the pair: the box that dropped stays as the
    // standby member and is marked blocked, while the new active member is not.
    EXPECT_EQ(pair->GetStandbyMember(), first);
    EXPECT_TRUE(first->IsBlocked());
    EXPECT_FALSE(second->IsBlocked());
    EXPECT_TRUE(pair->IsActive());
    EXPECT_EQ(receivers.mainFrame.PumpAll(), 0u);
    // The view pane gets exactly one message for the whole block, even though the standby box went
    // offline and came back before the switch.
    receivers.viewPane.PumpAll();
    EXPECT_EQ(Numbers(receivers.viewPane), std::vector<uint32_t>{vkmsg::UM_SET_ALARM_STATUS});
  }
  // Both flags set: the first is the active member and there is no standby.
  {
    auto pair = std::make_shared<CVkHAPalvey>();
    auto first = AddMember(pair, std::make_shared<CVkEthernetPalvey>(), true, true);
    AddMember(pair, std::make_shared<CVkEthernetPalvey>(), true, true);
    EXPECT_EQ(pair->GetActiveMember(), first);
    EXPECT_EQ(pair->GetStandbyMember(), nullptr);
  }
}

// Follows what a pair does when its USB box is pulled out. The USB connection is closed in each of
// the three cases, while the main frame is told just when the box had been online.
TEST(BremtPair, UnpluggedUsbMember) {
  ParaReceivers receivers;
  struct Case {
    const char* what;
    bool usbActive, usbOnline;
    int pairDisconnects;  // UM_DEVICE_DISCONNECT posts
    bool usbOnlineAfter;
  } cases[] = {
      {"active USB member online", true, true, 1, false},
      {"standby USB member online", false, true, 1, false},
      {"USB member offline", false, false, 0, false},
  };
  for (const auto& c : cases) {
    receivers.mainFrame.Clear();
    auto pair = std::make_shared<CVkHADorrin>();
    // The pair is put online before its members join, so that a later disconnect message marks a
    // real change from online to offline.
    pair->SetActive(true);
    auto usb = std::make_shared<CVkDorrin>();
    auto ethernet = std::make_shared<CVkEthernetDorrin>();
    std::shared_ptr<RecordingProtocol> protocol = GiveProtocol(*usb);
    // As the active member the USB box stands alone. As the standby one it sits beside an Ethernet
    // box that is active but offline, so there is no online box left to take over when the USB box
    // goes.
    if (c.usbActive) {
      AddMember(pair, usb, true, c.usbOnline);
    } else {
      AddMember(pair, ethernet, true, false);
      AddMember(pair, usb, false, c.usbOnline);
    }
    // The pair takes its key from the USB member, whichever role that box has. The number in it is
    // the box's default port, 1.
    EXPECT_EQ(pair->GetKeyValue(), "USBXPress 1") << c.what;
    pair->OnUSBMemberRemoved();
    // The close request goes out even for a box that is already offline, so the port is released
    // whatever state the box was in.
    EXPECT_EQ(Codes(*protocol), std::vector<uint32_t>{P::WEN_IOCTRL_DISCONNECT_COM}) << c.what;
    EXPECT_EQ(usb->IsActive(), c.usbOnlineAfter) << c.what;
    receivers.mainFrame.PumpAll();
    // Messages of any kind are counted here, so an unexpected extra post fails the case as well.
    EXPECT_EQ(Numbers(receivers.mainFrame).size(), static_cast<size_t>(c.pairDisconnects)) << c.what;
  }
  // Two Ethernet boxes: nothing happens.
  auto pair = std::make_shared<CVkHADorrin>();
  auto a = AddMember(pair, std::make_shared<CVkEthernetDorrin>(), true, true);
  auto b = AddMember(pair, std::make_shared<CVkEthernetDorrin>(), false, true);
  // With no USB member there is no key, and the removal call then has no box to act on.
  EXPECT_EQ(pair->GetKeyValue(), "");
  pair->OnUSBMemberRemoved();
  EXPECT_TRUE(a->IsActive());
  EXPECT_TRUE(b->IsActive());
}

// Copying refreshes a known box from a newly found one. The two models share most fields but
// differ in the DHCP text and the device index, which the Palvey copies and the Dorrin leaves at
// their defaults.
TEST(BremtModels, CopyFromARediscoveredBox) {
  auto fillCommon = [](CVkEthernetBremtDevice& b) {
    b.SetAlias("Bay");
    b.SetTypeCode("01");
    b.SetSerialNumber("SN-1");
    b.SetIPAddress("10.0.0.5");
    b.SetMACAddress("00-11-22-33-44-55");
    b.SetHWVersion("hw");
    b.SetSWVersion("sw");
    b.SetBootVersion("boot");
    b.SetSFPPorts(4);
    b.SetSubNet("255.0.0.0");
    b.SetGateway("10.0.0.1");
    b.SetMaxRate("3G");
    b.SetXPntCtrls("8");
    b.SetDHCP("On");
    b.SetDeviceIndex(4);
  };
  // DHCP text and device index are filled above but left out of this shared check, because the
  // expected values depend on the model.
  auto expectCommon = [](CVkEthernetBremtDevice& b) {
    EXPECT_EQ(b.GetAlias(), "Bay");
    EXPECT_EQ(b.GetTypeCode(), "01");
    EXPECT_EQ(b.GetSerialNumberText(), "SN-1");
    EXPECT_EQ(b.GetIPAddress(), "10.0.0.5");
    EXPECT_EQ(b.GetMACAddress(), "00-11-22-33-44-55");
    EXPECT_EQ(b.GetHWVersion(), "hw");
    EXPECT_EQ(b.GetSWVersion(), "sw");
    EXPECT_EQ(b.GetBootVersion(), "boot");
    EXPECT_EQ(b.GetSFPPorts(), 4);
    EXPECT_EQ(b.GetSubNet(), "255.0.0.0");
    EXPECT_EQ(b.GetGateway(), "10.0.0.1");
    EXPECT_EQ(b.GetMaxRate(), "3G");
    EXPECT_EQ(b.GetXPntCtrls(), "8");
  };
  CVkEthernetDorrin freshDorrin, knownDorrin;
  fillCommon(freshDorrin);
  knownDorrin.CopyFrom(freshDorrin);
  expectCommon(knownDorrin);
  EXPECT_EQ(knownDorrin.GetDHCP(), "Off") << "a Dorrin copies no DHCP text";
  EXPECT_EQ(knownDorrin.GetDeviceIndex(), 0);

  // The source is a PalveyDL and the target below a plain Palvey, so the copy can be seen to take
  // the data and leave the model flag alone.
  CVkEthernetPalvey freshPalvey(true), knownPalvey;
  fillCommon(freshPalvey);
  freshPalvey.SetFPGAVersion("fpga");
  freshPalvey.SetBootSVersion("boot2");
  freshPalvey.SetFISVersion("fis");
  freshPalvey.SetLUTVersion("lut");
  // Copied into an active member: mirrored into its pair.
  auto pair = std::make_shared<CVkHAPalvey>();
  auto member = AddMember(pair, std::make_shared<CVkEthernetPalvey>(), true, true);
  // The target is the active member of a pair, so a copied value such as the serial number has to
  // reach the pair too. A copy that bypassed the mirroring would leave the pair with old data.
  member->CopyFrom(freshPalvey);
  expectCommon(*member);
  EXPECT_EQ(member->GetDHCP(), "On");
  EXPECT_EQ(member->GetDeviceIndex(), 4);
  EXPECT_EQ(member->GetFPGAVersion(), "fpga");
  EXPECT_EQ(member->GetBootSVersion(), "boot2");
  EXPECT_EQ(member->GetFISVersion(), "fis");
  EXPECT_EQ(member->GetLUTVersion(), "lut");
  EXPECT_FALSE(member->IsPalveyDL()) << "the model stays";
  EXPECT_EQ(pair->GetSerialNumberText(), "SN-1");
  EXPECT_EQ(pair->GetDHCP(), "On") << "a Palvey pair answers its active member's DHCP text";
}

// A help key is the description type plus the type name, so version "1.0.3:build" with code "00"
// looks for Dorrin_1.0.3_RX. If that key is absent or its file does not exist, the key ending in
// XX is tried, and then the answer is empty.
TEST(BremtModels, HelpFileKeysInOrder) {
  TempDir dir;
  const fs::path help = dir.Path() / "help";
  fs::create_directories(help);
  // The stream is a temporary and closes at the end of the statement, so the file is on disk
  // before the first lookup asks for it.
  std::ofstream(help / "rx.html") << "rx";
  std::ofstream(help / "xx.html") << "xx";
  const fs::path index = dir.Path() / "cardhelp.ini";
  auto* workspace = CVkWorkSpace::GetInstance();
  // The workspace is a singleton that outlives this test. Its two paths are kept here and put back
  // at the end, so later tests do not look into a deleted folder.
  const fs::path oldHelp = workspace->GetHelpPath(), oldIndex = workspace->GetCardHelpFile();
  workspace->SetHelpPath(help);
  workspace->SetCardHelpFile(index);

  // The cases in order: a direct hit with blanks around the name, code "01" whose TX key is
  // absent, an RX key naming a file that does not exist, an empty name with no XX key, and the
  // right key under the wrong section.
  struct Case {
    const char* ini;
    const char* type;
    const char* expected;
  } cases[] = {
      {"[Help]\nDorrin_1.0.3_RX = rx.html \nDorrin_1.0.3_XX=xx.html\n", "00", "rx.html"},
      {"[Help]\nDorrin_1.0.3_RX=rx.html\nDorrin_1.0.3_XX=xx.html\n", "01", "xx.html"},
      {"[Help]\nDorrin_1.0.3_RX=missing.html\nDorrin_1.0.3_XX=xx.html\n", "00", "xx.html"},
      {"[Help]\nDorrin_1.0.3_RX=\n", "00", ""},
      {"[Other]\nDorrin_1.0.3_RX=rx.html\n", "00", ""},
  };
  for (const auto& c : cases) {
    // Truncating rewrites the index for each case, so a key from the previous one cannot satisfy
    // the lookup.
    std::ofstream(index, std::ios::trunc) << c.ini;
    auto pair = std::make_shared<CVkHADorrin>();
    auto box = AddMember(pair, std::make_shared<CVkEthernetDorrin>(), true, true);
    box->SetSWVersion("1.0.3:build");
    box->SetTypeCode(c.type);
    // An empty expectation must stay empty. Joining it to the folder would give the folder's own
    // path instead.
    const std::string expected = *c.expected ? (help / c.expected).string() : std::string();
    EXPECT_EQ(box->GetHelpFilePath(), expected) << c.ini;
    EXPECT_EQ(pair->GetHelpFilePath(), "") << "the pair answers only once its pane exists";
  }
  // With no index file set, the static lookup finds nothing even though the help files are still
  // in place.
  workspace->SetCardHelpFile({});
  EXPECT_EQ(CVkBremtBox::LookupHelpFile("Dorrin_1.0.3_RX"), "");
  workspace->SetHelpPath(oldHelp);
  workspace->SetCardHelpFile(oldIndex);
}

// A box holds two connections. SetPara and GetPara on the pair use the one installed by
// GiveProtocol, while the alarm variant uses the monitor one, and two recorders show which was
// taken.
TEST(BremtBox, ParameterOperationsGoToTheRightConnection) {
  ParaReceivers receivers;
  // The second field of an entry decides how a value is sent. Kind 1 goes as it is, so "12" stays
  // 12, and kind 2 is put in double quotes, so abc becomes "abc" with the quotes in the text.
  receivers.services.paneTemplate.contents = {{"2001", 1, "0"}, {"2002", 2, "x"}};
  auto pair = std::make_shared<CVkHADorrin>();
  EXPECT_EQ(pair->SetPara("2001", "1", 0), E_FAIL) << "no active member";
  auto box = AddMember(pair, std::make_shared<CVkEthernetDorrin>(), true, true);
  auto view = GiveProtocol(*box);
  auto monitor = std::make_shared<RecordingProtocol>();
  EXPECT_EQ(box->SetMonitorProtocol(monitor), 1);
  EXPECT_EQ(box->SetMonitorProtocol(std::make_shared<RecordingProtocol>()), 0);
  EXPECT_EQ(box->GetMonitorProtocol(), monitor) << "the held one stays";
  // Despite its name this getter answers the monitor connection, not the recorder held in view.
  EXPECT_EQ(box->GetViewProtocol(), monitor);

  EXPECT_EQ(pair->SetPara("2001", "12", 0), S_OK);
  EXPECT_EQ(pair->SetPara("2002", "abc", 1), S_OK);
  EXPECT_EQ(pair->SetPara("9999", "1", 0), E_FAIL) << "not in the description";
  // The return value does not show whether the write went out: the monitor recorder below holds
  // the value 5 although the pair reported failure.
  EXPECT_EQ(pair->SetParaByAlarm("2001", "5", 0), E_FAIL) << "the pair answers E_FAIL";
  std::string value;
  EXPECT_EQ(pair->GetPara("2001", value), S_OK);
  auto calls = view->Commands();
  // Three calls and not four, because the unknown parameter 9999 is turned down before anything
  // reaches the connection.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].value, "12");
  EXPECT_EQ(calls[1].value, "\"abc\"");
  EXPECT_EQ(calls[1].flag, 1);
  EXPECT_EQ(calls[1].prefix, "");
  EXPECT_EQ(calls[2].code, P::WEN_IOCTRL_GET_VALUE);
  auto alarm = monitor->Commands();
  ASSERT_EQ(alarm.size(), 1u);
  EXPECT_EQ(alarm[0].code, P::WEN_IOCTRL_SET_VALUE);
  EXPECT_EQ(alarm[0].value, "5");

  // A box without a pair has no description: nothing is set.
  auto lone = std::make_shared<CVkEthernetDorrin>();
  GiveProtocol(*lone);
  EXPECT_EQ(lone->GetBDXPane(), nullptr);
  EXPECT_EQ(lone->SetPara("2001", "1", 0), E_FAIL);
  EXPECT_EQ(lone->SetParaByAlarm("2001", "1", 0), E_FAIL);
  // This box has no connection at all, so the alarm read fails instead of returning an old value.
  EXPECT_EQ(std::make_shared<CVkEthernetDorrin>()->GetParaByAlarm("A004", value), E_FAIL);
}

// The direction parameter 3100 is derived from the type code and not from the description's
// default. Code "00" sends "0" and "01" sends "1", both quoted because the entry is of kind 2. The
// code must match in full, so "1" sends nothing.
TEST(BremtBox, DirectionParameterByTypeCode) {
  ParaReceivers receivers;
  receivers.services.paneTemplate.contents = {{"3100", 2, "0"}};
  struct Case {
    const char* code;
    const char* sent;  // null: nothing
  } cases[] = {{"00", "\"0\""}, {"01", "\"1\""}, {"02", nullptr}, {"1", nullptr}};
  for (const auto& c : cases) {
    receivers.viewPane.Clear();
    auto pair = std::make_shared<CVkHADorrin>();
    auto box = AddMember(pair, std::make_shared<CVkEthernetDorrin>(), true, true);
    auto view = GiveProtocol(*box);
    box->SetTypeCode(c.code);
    box->SendActiveMemberIndicator();
    auto calls = view->Commands();
    receivers.viewPane.PumpAll();
    if (c.sent == nullptr) {
      EXPECT_TRUE(calls.empty()) << c.code;
      EXPECT_TRUE(receivers.viewPane.Posted_().empty()) << c.code;
      // Leaves the case early, since the checks below index into lists that are empty here.
      continue;
    }
    ASSERT_EQ(calls.size(), 1u) << c.code;
    EXPECT_EQ(calls[0].name, "3100");
    EXPECT_EQ(calls[0].value, c.sent);
    EXPECT_EQ(calls[0].flag, 1);
    ASSERT_EQ(receivers.viewPane.Posted_().size(), 1u);
    // The report names the box itself and not its pair, so the view receives the member that sent
    // the value.
    EXPECT_EQ(receivers.viewPane.Posted_()[0].device, box);
    EXPECT_EQ(receivers.viewPane.Posted_()[0].name, "3100");
  }
}

TEST(BremtBox, ChangeIPAddressPerKind) {
  // Ethernet: nothing is sent in demonstration mode; without the Wen
  // discovery there is nobody to send it.
  auto ethernet = std::make_shared<CVkEthernetDorrin>();
  // The recorder is there to prove a negative: an Ethernet box must not send its address change
  // through its own connection, and the list is checked after both work modes.
  auto protocol = GiveProtocol(*ethernet);
  {
    WorkModeScope demo(1);
    EXPECT_EQ(ethernet->ChangeIPAddress("10.0.0.9", "255.0.0.0", "10.0.0.1", "Off", 7), 0);
  }
  {
    WorkModeScope normal(0);
    // The discovery manager is a singleton that may already hold a Wen discovery. The failure code
    // -1 is checked just when there is none.
    if (VkDiscovery::CVkDiscoveryManager::GetInstance()->GetWenPEthernetDiscovery() == nullptr) {
      EXPECT_EQ(ethernet->ChangeIPAddress("10.0.0.9", "255.0.0.0", "10.0.0.1", "Off", 7), -1);
    }
  }
  EXPECT_TRUE(protocol->Commands().empty());

  // USB: through the box's protocol with the device index in place of the number.
  auto usb = std::make_shared<CVkDorrin>();
  EXPECT_EQ(usb->ChangeIPAddress("10.0.0.9", "255.0.0.0", "10.0.0.1", "On", 7), E_FAIL) << "no protocol";
  auto serial = GiveProtocol(*usb);
  usb->SetDeviceIndex(3);
  usb->SetMACAddress("AA-BB");
  // The caller passes 7, but the record carries the box's device index 3 in discoveryType and its
  // MAC address as the serial.
  EXPECT_EQ(usb->ChangeIPAddress("10.0.0.9", "255.0.0.0", "10.0.0.1", "On", 7), 0);
  auto calls = serial->Commands();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].changeIP.discoveryType, 3);
  EXPECT_EQ(calls[0].changeIP.serial, "AA-BB");
  EXPECT_EQ(calls[0].changeIP.newIP, "10.0.0.9");
  EXPECT_EQ(calls[0].changeIP.dhcp, "On");
  // The pair hands it to its member; 1 without one.
  auto pair = std::make_shared<CVkHADorrin>();
  // A pair without members answers 1, which differs from the E_FAIL of a USB box without a
  // connection. Callers cannot compare against one failure value for both.
  EXPECT_EQ(pair->ChangeIPAddress("10.0.0.9", "", "", "On", 0), 1);
  AddMember(pair, usb, false, true);
  EXPECT_EQ(pair->ChangeIPAddress("10.0.0.9", "", "", "On", 0), 0) << "the standby member when no active one";
}

TEST(BremtUsbBox, KeyReportsAndChecks) {
  ParaReceivers receivers;
  auto box = std::make_shared<CVkDorrin>();
  // The port number starts at 1 and is the number at the end of the key, so changing the port to 3
  // changes the key with it.
  EXPECT_EQ(box->GetPortNumber(), 1);
  EXPECT_EQ(box->GetKeyValue(), "USBXPress 1");
  box->SetPortNumber(3);
  EXPECT_EQ(box->GetKeyValue(), "USBXPress 3");
  // Connect also returns 0 once a connection exists, so its result does not tell whether anything
  // was opened. CheckActive is the call that tells the two apart.
  EXPECT_EQ(box->Connect(), 0) << "no protocol";
  EXPECT_EQ(box->Disconnect(), 0);
  EXPECT_EQ(box->CheckActive(), 0);
  EXPECT_EQ(box->GetBDXPane(), nullptr);
  EXPECT_EQ(box->GetBaordBDXAlarm(), nullptr);

  auto protocol = GiveProtocol(*box);
  box->SetGUID("{USB-GUID}");
  box->SetActive(false);
  EXPECT_EQ(box->CheckActive(), 0);
  EXPECT_TRUE(protocol->Commands().empty()) << "an offline box writes nothing";
  box->SetActive(true);
  // The 1 is the recorder's default answer to the connection check, handed back through the check
  // record. An offline box returned 0 above without asking.
  EXPECT_EQ(box->CheckActive(), 1);
  EXPECT_EQ(box->Connect(), 0);
  auto calls = protocol->Commands();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].code, P::WEN_IOCTRL_CONNECTION_CHECK);
  // A USB box has no host address, so its GUID goes in the host field and its port number in the
  // port field.
  EXPECT_EQ(calls[0].host, "{USB-GUID}");
  EXPECT_EQ(calls[0].port, 3);
  EXPECT_EQ(calls[1].code, P::WEN_IOCTRL_CONNECT_COM);

  // "4010" = "1" is posted three times but sets nothing here.
  P::WEN_PARA_REPLY reply{"", "4010", "1"};
  EXPECT_EQ(CVkUSBBremtDevice::DnParaReceiveCallback(box.get(), &reply), 0);
  EXPECT_FALSE(box->IsRefreshPending());
  // PumpAll returns the number of messages delivered, so the three checks together show that each
  // receiver got the report exactly once.
  EXPECT_EQ(receivers.mainFrame.PumpAll(), 1u);
  EXPECT_EQ(receivers.alarmPane.PumpAll(), 1u);
  EXPECT_EQ(receivers.viewPane.PumpAll(), 1u);
  EXPECT_EQ(receivers.viewPane.Posted_()[0].msg, vkmsg::UM_RECEIVE_PARA);
}

// Restoring sends the description's defaults to both connections of the active member, and just in
// demonstration mode. Opening the pane again resets LOCAL1 but keeps the current value of an
// ordinary parameter.
TEST(BremtPair, PaneResetsLocalValuesAndRestoreResendsDefaults) {
  ParaReceivers receivers;
  receivers.services.paneTemplate.contents = {{"LOCAL1", 2, "d1"}, {"2001", 1, "7"}, {"3100", 2, "9"}};
  // Parameter 3100 has the default "9", which is not sent in any case. Type "01" replaces it with
  // "1", and type "02", which has no direction, leaves it out.
  struct Case {
    int mode;
    const char* type;
    std::vector<std::string> sent;  // name=value of the view connection
  } cases[] = {
      {1, "01", {"LOCAL1=\"d1\"", "2001=7", "3100=\"1\""}},
      {1, "02", {"LOCAL1=\"d1\"", "2001=7"}},
      {0, "00", {}},
  };
  for (const auto& c : cases) {
    WorkModeScope mode(c.mode);
    auto pair = std::make_shared<CVkHADorrin>();
    auto box = AddMember(pair, std::make_shared<CVkEthernetDorrin>(), true, true);
    box->SetSWVersion("1.0");
    box->SetTypeCode(c.type);
    auto view = GiveProtocol(*box);
    auto monitor = std::make_shared<RecordingProtocol>();
    box->SetMonitorProtocol(monitor);
    pair->RestoreParameters();
    EXPECT_TRUE(view->Commands().empty()) << "no pane yet";
    // The first call creates the pane. It has to come before the restore that is expected to send,
    // because there are no defaults to read until the pane exists.
    auto pane = pair->GetBDXPane();
    ASSERT_NE(pane, nullptr);
    auto& fake = FakeDeviceServices::Pane(*pane);
    // Both values are altered so that the second GetBDXPane call can be seen to reset one and
    // leave the other.
    fake.contents[0].value = "changed";
    fake.contents[1].value = "changed";
    pair->GetBDXPane();
    EXPECT_EQ(fake.contents[0].value, "d1") << "local values start again";
    EXPECT_EQ(fake.contents[1].value, "changed");
    // Parameter 2001 currently reads "changed" but is sent as 7, which shows that the default is
    // used and not the present value.
    pair->RestoreParameters();
    std::vector<std::string> sent, alarm;
    for (const auto& call : view->Commands()) sent.push_back(call.name + "=" + call.value);
    for (const auto& call : monitor->Commands()) alarm.push_back(call.name + "=" + call.value);
    EXPECT_EQ(sent, c.sent) << c.type;
    EXPECT_EQ(alarm, c.sent) << c.type;
  }
}

// The demonstration's box answers its alias with the name the tree shows, so
// the view's field and the tree agree from the first open.
TEST(BremtPair, RestoreSendsThePairNameAsAlias) {
  ParaReceivers receivers;
  // Names the description entry that holds the alias. Its default, "Dorrin", has to give way to
  // the pair's own name, while 2001 keeps its default 7.
  receivers.services.paneTemplate.aliasName = "A001";
  receivers.services.paneTemplate.contents = {{"2001", 1, "7"}, {"A001", 2, "Dorrin"}};
  WorkModeScope mode(1);
  auto pair = std::make_shared<CVkHADorrin>();
  auto box = AddMember(pair, std::make_shared<CVkEthernetDorrin>(), true, true);
  box->SetSWVersion("1.0");
  // The alias is set on the active member after it has joined, so it also becomes the name of the
  // pair.
  box->SetAlias("Dorrin RX 1");
  auto view = GiveProtocol(*box);
  auto monitor = std::make_shared<RecordingProtocol>();
  box->SetMonitorProtocol(monitor);
  ASSERT_NE(pair->GetBDXPane(), nullptr);
  pair->RestoreParameters();
  // The order follows the description's entries, and the alias is quoted because its entry is of
  // kind 2.
  const std::vector<std::string> expected{"2001=7", "A001=\"Dorrin RX 1\""};
  std::vector<std::string> sent, alarm;
  for (const auto& call : view->Commands()) sent.push_back(call.name + "=" + call.value);
  for (const auto& call : monitor->Commands()) alarm.push_back(call.name + "=" + call.value);
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(alarm, expected);
}

}  // namespace
