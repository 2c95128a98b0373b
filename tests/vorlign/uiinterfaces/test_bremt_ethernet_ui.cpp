// The Ethernet Bremt boxes in the device tree and the properties pane: texts,
// keys, order, menus, batch model, firmware fit, the DHCP rule, the Name edit
// against a box that answers it or not, the second connection of a view, and
// the console download.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BremtUiTestSupport.h"
#include "LogText.h"
#include "UiThreadExecutor.h"
#include "WenTestPeer.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/registry/VkDBDeviceLoader.h"

namespace {

using namespace vktest;

// The serial is fixed at DN-5, so two boxes made here differ by alias, address and type code but
// not by serial. The default code "01" is the one the type-name table turns into "TX", which is
// where the TX in the expected file name further down comes from.
std::shared_ptr<CVkEthernetDorrin> Dorrin(const std::string& alias = "Box A", const std::string& ip = "10.0.0.5",
                                          const std::string& code = "01") {
  return NamedBox<CVkEthernetDorrin>(alias, ip, "DN-5", code);
}

// One table drives the same calls through both interfaces. The Palvey interface appears twice
// because a flag on the box, not a separate interface, makes it a PalveyDL; of the columns only
// the type info differs between those two rows.
TEST(EthernetBremtUI, TextsKeysAndImagesPerModel) {
  BremtUiEnv env;
  struct Case {
    CVkEthernetBremtUIInterface* ui;
    CVkDevicePtr box;
    const char* parent;
    // In both models the parent key is 0x10000 plus the item key less one: 0x151 gives 0x10150 and
    // 0x551 gives 0x10550.
    uint32_t parentKey, itemKey;
    int single, multi;
    const char* multiName;
    const char* title;
    int event;
    const char* discovered;
    const char* typeInfo;
  };
  auto palvey = NamedBox<CVkEthernetPalvey>("P", "10.0.0.6", "PV-1");
  auto palveyDL = std::make_shared<CVkEthernetPalvey>(true);
  for (const Case& c :
       {Case{&env.EthernetDorrins(), Dorrin(), "Dorrines", 0x10150, 0x151, 5, 6, "Save_Multiple_Dorrin",
             "Dorrin Properties", 303001, "Discovered new Dorrin.", ""},
        Case{&env.EthernetPalveys(), palvey, "Palvey Modules", 0x10550, 0x551, 7, 8, "Save_Multiple_Palvey",
             "Palvey Properties", 304001, "Discovered new Palvey.", "Palvey"},
        Case{&env.EthernetPalveys(), palveyDL, "Palvey Modules", 0x10550, 0x551, 7, 8, "Save_Multiple_Palvey",
             "Palvey Properties", 304001, "Discovered new Palvey.", "PalveyDL"}}) {
    SCOPED_TRACE(c.parent);
    EXPECT_EQ(c.ui->GetParentItemName(), c.parent);
    EXPECT_EQ(c.ui->GetParentItemKey(c.box, 0, false), c.parentKey);
    EXPECT_EQ(c.ui->GetDeviceItemKey(), c.itemKey);
    EXPECT_EQ(c.ui->GetSingleSaveType(), c.single);
    EXPECT_EQ(c.ui->GetMultiSaveType(), c.multi);
    EXPECT_EQ(c.ui->GetMultiSelDevSaveRestoreFileName(c.box), c.multiName);
    EXPECT_EQ(c.ui->GetPropertiesTitle(), c.title);
    // Starts at 0, which is none of the expected events, so the comparison after the call proves
    // that the event number was written through the pointer.
    int code = 0;
    EXPECT_EQ(c.ui->GetDiscoveryDevAlarmMsg(&code), c.discovered);
    EXPECT_EQ(code, c.event);
    EXPECT_EQ(c.ui->GetDeviceTypeInfo(c.box), c.typeInfo);
    EXPECT_EQ(c.ui->GetItemImage(c.box), 8);
    EXPECT_EQ(c.ui->GetItemSelectedImage(c.box), 9);
    EXPECT_EQ(c.ui->GetParentItemImage(), 8);
    EXPECT_EQ(c.ui->GetChildFrameIconID(), 249u);
    // These four answers hold for both interfaces. The Palvey one accepts 0x10150 as well,
    // although its own parent key is 0x10550, so a true result does not tell the two models apart.
    EXPECT_FALSE(c.ui->IsDeviceBelongToItem(0x10070));
    EXPECT_FALSE(c.ui->IsDeviceBelongToItem(0x10030));
    EXPECT_TRUE(c.ui->IsDeviceBelongToItem(0x10150));
    EXPECT_TRUE(c.ui->IsDeviceBelongToItem(0x70));
  }
  auto& dorrins = env.EthernetDorrins();
  auto box = Dorrin();
  box->SetSWVersion("1.2:3");
  EXPECT_EQ(dorrins.GetDevConnectAlarmMsg(box), "Dorrin connected.");
  EXPECT_EQ(dorrins.GetDevDisconnectAlarmMsg(box), "Dorrin Disconnected.");
  EXPECT_EQ(dorrins.GetLoadBDXFailedAlarmMsg(box), "No configuration file [Dorrin_1.2:3].");
  EXPECT_EQ(dorrins.GetLoadBDXFailedAlarmMsg(nullptr), "");
  EXPECT_EQ(env.EthernetPalveys().GetDevConnectAlarmMsg(palvey), "Palvey connected.");
  EXPECT_EQ(dorrins.GetMenuTreeTitle(box), "MenuTree - Box A");
  EXPECT_EQ(dorrins.GetMenuTreeTitle(nullptr), "");
  EXPECT_EQ(dorrins.GetFirstSelDevSaveRestoreFileName(box), "Save_10.0.0.5_Dorrin_TX_DN-5");
  EXPECT_EQ(dorrins.GetAlarmLogDevID(box), "DN-5");
  EXPECT_EQ(dorrins.GetAlarmLogIPAddr(box), "10.0.0.5");
  EXPECT_EQ(dorrins.GetAlarmLogName(box), "Box A");
  // The member flag decides the disconnect alarm.
  auto pair = PairWith<CVkHADorrin>(box).first;
  EXPECT_TRUE(dorrins.NeedDisconnectAlarm(box));
  box->SetMemberActive(0);
  EXPECT_FALSE(dorrins.NeedDisconnectAlarm(box));
  // The member flag is still 0 here, yet both calls return the pair. Belonging to a pair decides
  // which device is viewed and closed; the flag decides the alarm.
  EXPECT_EQ(dorrins.GetViewDevice(box), pair);
  EXPECT_EQ(dorrins.GetCloseDevice(box), pair);
  auto lone = Dorrin();
  // A box without a pair is its own view device, but it has no close device. A caller of
  // GetCloseDevice has to be ready for null.
  EXPECT_EQ(dorrins.GetViewDevice(lone), lone);
  EXPECT_EQ(dorrins.GetCloseDevice(lone), nullptr);
  // The type-name table, also through the unused static.
  for (auto [code, name] : std::vector<std::pair<const char*, const char*>>{
           {"00", "RX"}, {"01", "TX"}, {"02", "TXRX"}, {"03", "4x4Coax"}, {"04", "4x4Fiber"}, {"05", "Unknown"}}) {
    // "05" is the code past the end of the table and gives "Unknown". Checking the static and a
    // box built with the same code keeps the two ways to a type name in step.
    EXPECT_EQ(CVkEthernetBremtUIInterface::BoxTypeCodeToName(code), name);
    EXPECT_EQ(Dorrin("a", "1.1.1.1", code)->GetTypeName(), name);
  }
}

TEST(EthernetBremtUI, ShowNamesAndTitlesBySortTypeAndLevel) {
  BremtUiEnv env;
  auto& ui = env.EthernetDorrins();
  auto box = Dorrin();
  struct Case {
    int sort, level;
    const char* shown;
    const char* title;
  };
  for (Case c :
       {Case{0, 0, "10.0.0.5", "10.0.0.5 - Box A"}, Case{1, 0, "Box A", "Box A"},
        Case{2, 0, "Box A (10.0.0.5)", "Box A - 10.0.0.5"}, Case{3, 0, "10.0.0.5 (Box A)", "10.0.0.5 - Box A"},
        Case{7, 0, "", ""}, Case{2, 1, "Box A (10.0.0.5)", "10.0.0.5 - Box A"}, Case{7, 1, "", "10.0.0.5 - Box A"}}) {
    SCOPED_TRACE("sort " + std::to_string(c.sort) + " level " + std::to_string(c.level));
    // The sort type and the tree level are shared settings, not arguments, so both must be in
    // place before the two texts are asked for.
    WenUiEnv::SortType(c.sort);
    CVkWorkSpace::GetInstance()->SetTreeLevel(c.level);
    EXPECT_EQ(ui.GetDeviceShowName(box), c.shown);
    EXPECT_EQ(ui.GetDeviceViewTitle(box), c.title);
  }
  EXPECT_EQ(ui.GetDeviceShowName(nullptr), "");
}

TEST(EthernetBremtUI, TreeOrderAgainstPairsControllersAndDescending) {
  BremtUiEnv env;
  auto& ui = env.EthernetDorrins();
  auto existing = Dorrin("B", "10.0.0.5");
  auto member = Dorrin("A", "10.0.0.9");
  auto pair = PairWith<CVkHADorrin>(member).first;
  auto controller = std::make_shared<CVkDevice>();
  controller->SetDeviceType(255);
  struct Case {
    CVkDevicePtr other;
    int byIP, sort, descending, expected;
  };
  for (const Case& c :
       {Case{pair, 1, 0, 0, -1}, Case{pair, 0, 1, 0, 1}, Case{pair, 0, 1, 1, -1}, Case{controller, 0, 1, 0, 255},
        Case{controller, 0, 1, 1, -255}, Case{member, 0, 7, 0, 255}, Case{nullptr, 0, 1, 0, 255}}) {
    EXPECT_EQ(ui.CompareTreeDevItem(existing, c.other, c.byIP, c.sort, c.descending), c.expected);
  }
}

TEST(EthernetBremtUI, MenusBatchModelAndFirmwareFit) {
  BremtUiEnv env;
  auto& dorrins = env.EthernetDorrins();
  auto& palveys = env.EthernetPalveys();
  GreyedMenu offline;
  auto box = Dorrin();
  box->SetAutoRestore(true);
  dorrins.ResetTreeMenuItem(box, &offline);
  EXPECT_EQ(offline.greyed, (std::set<uint32_t>{ID_BOARD_RESTORE, ID_BOARD_SAVE, ID_BOARD_SAVE_AUTO_RESTORE}));
  // A fresh recorder, so that the ids greyed for the offline box are not mixed with those of the
  // online one. The sets are compared whole: an extra greyed item fails the test just as a missing
  // one does.
  GreyedMenu online;
  box->SetActive(true);
  dorrins.ResetTreeMenuItem(box, &online);
  EXPECT_EQ(online.greyed, (std::set<uint32_t>{ID_BOARD_DELETE}));

  struct Batch {
    const char *hwA, *hwB, *codeA, *codeB;
    bool same;
  };
  // The hardware versions match without regard to case and to a "PS" part before or after: "2B-PS"
  // fits "2b" and "PS-2B" fits "2B". Codes 02 and 04 count as the same model, while 00 and 01 do
  // not, even on equal hardware.
  for (Batch b : {Batch{"2B-PS", "2b", "02", "04", true}, Batch{"PS-2B", "2B", "00", "00", true},
                  Batch{"2B", "2C", "01", "01", false}, Batch{"2B", "2B", "00", "01", false}}) {
    auto a = Dorrin("a", "1.1.1.1", b.codeA);
    auto c = Dorrin("c", "1.1.1.2", b.codeB);
    a->SetHWVersion(b.hwA);
    c->SetHWVersion(b.hwB);
    EXPECT_EQ(dorrins.IsSameBatchConfigModel(a, c), b.same) << b.hwA << " " << b.hwB;
  }
  EXPECT_FALSE(dorrins.IsSameBatchConfigModel(box, nullptr));

  auto txrx = Dorrin("t", "1.1.1.3", "02");
  auto rx = Dorrin("r", "1.1.1.4", "00");
  auto palvey = NamedBox<CVkEthernetPalvey>("p", "1.1.1.5", "P", "01");
  auto palveyDL = std::make_shared<CVkEthernetPalvey>(true);
  palveyDL->SetTypeCode("01");
  struct Fit {
    CVkEthernetBremtUIInterface* ui;
    CVkDevicePtr box;
    int kind, type;
    bool fits;
  };
  // The fit depends on the file kind, the file type and the box. Among Dorrins, code 01 takes type
  // 36, code 00 takes 37 but not 36, and code 02 does not take 36. The two Palveys share code 01,
  // so what separates them is the DL flag: the plain one takes 40 and refuses 80, the DL one takes
  // 81 and refuses 40.
  for (const Fit& f :
       {Fit{&dorrins, txrx, 49, 36, false}, Fit{&dorrins, Dorrin(), 49, 36, true}, Fit{&dorrins, rx, 49, 37, true},
        Fit{&dorrins, rx, 49, 36, false}, Fit{&palveys, palveyDL, 52, 40, false}, Fit{&palveys, palveyDL, 52, 81, true},
        Fit{&palveys, palvey, 52, 40, true}, Fit{&palveys, palvey, 52, 80, false},
        Fit{&dorrins, Dorrin(), 52, 35, false}}) {
    EXPECT_EQ(f.ui->IsMatchedFileType(f.box, f.kind, f.type), f.fits) << f.kind << "/" << f.type;
  }
}

TEST(EthernetBremtUI, PropertyLayoutsAndThePalveyDhcpRule) {
  BremtUiEnv env;
  VK_DEV_PROPERTY_GROUP_ARRAY groups;
  // An output of GetDevPropertyItems, set to the address item of the pane just built. Each later
  // call refills groups and sets this again, so an item from an earlier call must not be read
  // after the next one.
  VK_DEV_PROPERTY_ITEM* ip = nullptr;
  auto box = Dorrin();
  box->SetSFPPorts(4);
  ASSERT_TRUE(env.EthernetDorrins().GetDevPropertyItems(box, groups, ip));
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]->title, "Dorrin Properties");
  EXPECT_EQ(PropertyCaptions(*groups[0]),
            (std::vector<std::string>{"Name", "Type", "Serial Number", "# of Ports", "Maximum Rate", "Cross Point"}));
  EXPECT_EQ(PropertyItem(*groups[0], "# of Ports")->value, "4");
  EXPECT_EQ(PropertyCaptions(*groups[1]),
            (std::vector<std::string>{"Active IP Address", "Subnet Mask", "Gateway", "Apply"}));
  ASSERT_NE(ip, nullptr);
  EXPECT_EQ(ip->value, "10.0.0.5");
  EXPECT_EQ(ip->readOnly, 0);
  // Work mode 1 takes the Apply button away and makes the address read-only, for the same box that
  // was editable a moment ago.
  CVkWorkSpace::GetInstance()->SetWorkMode(1);
  ASSERT_TRUE(env.EthernetDorrins().GetDevPropertyItems(box, groups, ip));
  EXPECT_EQ(PropertyCaptions(*groups[1]), (std::vector<std::string>{"Active IP Address", "Subnet Mask", "Gateway"}));
  EXPECT_EQ(ip->readOnly, 1);
  // The workspace is a singleton, so the mode outlives the calls above. The Palvey cases below
  // expect an Apply button and would fail in mode 1.
  CVkWorkSpace::GetInstance()->SetWorkMode(0);

  struct Case {
    const char* version;
    bool dl;
    const char* dhcp;
    int dhcpReadOnly, ipReadOnly, dhcpValue;
  };
  // Version 2.1.0:0 cannot switch DHCP: its addresses stay editable even with DHCP on.
  for (Case c : {Case{"2.1.0:0", false, "On", 1, 0, 1}, Case{"2.1.1:0", false, "On", 0, 1, 1},
                 Case{"2.1.1:0", false, "Off", 0, 0, 0}, Case{"1.0.0:0", true, "On", 0, 1, 1}}) {
    SCOPED_TRACE(std::string(c.version) + (c.dl ? " DL " : " ") + c.dhcp);
    auto palvey = std::make_shared<CVkEthernetPalvey>(c.dl);
    // The version limit lies between 2.1.0:0 and 2.1.1:0 for a plain Palvey. The DL box can switch
    // DHCP with 1.0.0:0 already, so that limit does not hold for it. The address is read-only just
    // where DHCP is on and can be switched off in the pane.
    palvey->SetSWVersion(c.version);
    palvey->SetDHCP(c.dhcp);
    palvey->SetActive(true);
    ASSERT_TRUE(env.EthernetPalveys().GetDevPropertyItems(palvey, groups, ip));
    EXPECT_EQ(PropertyCaptions(*groups[0]), (std::vector<std::string>{"Name", "Type", "Serial Number"}));
    EXPECT_EQ(PropertyCaptions(*groups[1]),
              (std::vector<std::string>{"DHCP", "Active IP Address", "Subnet Mask", "Gateway", "Apply"}));
    // The on/off value is held by the derived boolean item, not by the base item the lookup
    // returns. If the entry were of another type the cast would give null, and the assertion below
    // stops before it is used.
    auto* dhcp = dynamic_cast<const VK_DEV_PROPERTY_ITEM_BOOLEN*>(PropertyItem(*groups[1], "DHCP"));
    ASSERT_NE(dhcp, nullptr);
    EXPECT_EQ(dhcp->readOnly, c.dhcpReadOnly);
    EXPECT_EQ(dhcp->boolValue, c.dhcpValue);
    EXPECT_EQ(ip->readOnly, c.ipReadOnly);
    EXPECT_EQ(ip->flag, 1);
  }
}

TEST(EthernetBremtUI, NameEditReachesTheBoxUnderThePanesAliasName) {
  BremtUiEnv env;
  // Another alias name than the A001 of the scripted box further down: the request must use the
  // name the pane template gives, not a fixed one.
  env.services.paneTemplate.aliasName = "A010";
  env.services.paneTemplate.contents = {{"A010", 2}};
  auto box = Dorrin();
  auto pair = PairWith<CVkHADorrin>(box).first;
  auto protocol = GiveProtocol(*box);
  WenUiEnv::SortType(2);
  // The field name is in lower case here and "Name" in the scripted-box test; both reach the alias
  // edit.
  EXPECT_TRUE(env.EthernetDorrins().DevPropChangeUIHandle(box, "name", 77, pair, "Renamed"));
  EXPECT_EQ(box->GetAlias(), "Renamed");
  // Set and read back in one request, which the box answers.
  bool sent = false;
  // Other commands may have been recorded too, so one match among them is enough. The set map must
  // hold exactly this entry, and the quotes are part of the value that is sent.
  for (const auto& c : protocol->Commands())
    sent |= c.code == VkProtocol::WEN_IOCTRL_GET_VALUES && c.values.count("A010") == 1 &&
            c.sets == VkProtocol::WenValueMap{{"A010", "\"Renamed\""}};
  EXPECT_TRUE(sent);
  EXPECT_EQ(env.consoleOps.calls,
            (std::vector<std::string>{"FreshDeviceTitle", "SetDeviceTreeItemText:77=Renamed (10.0.0.5)"}));
  // A field other than the name also returns true and leaves the alias alone. A true result
  // therefore does not mean that the alias changed.
  EXPECT_TRUE(env.EthernetDorrins().DevPropChangeUIHandle(box, "Rack", 77, pair, "x"));
  EXPECT_EQ(box->GetAlias(), "Renamed");

  // The box reports a new alias: the pair's tree item follows.
  env.consoleOps.Clear();
  VK_PARA_PAIR report{"A010", "From box"};
  // False means that the record was the alias and has been dealt with here. Another parameter, or
  // a null record, returns true and changes nothing on the box.
  EXPECT_FALSE(env.EthernetDorrins().OnReceivePara(box, &report));
  EXPECT_EQ(box->GetAlias(), "From box");
  EXPECT_EQ(env.consoleOps.calls.front(), "FreshDeviceTitle");
  VK_PARA_PAIR other{"B001", "x"};
  EXPECT_TRUE(env.EthernetDorrins().OnReceivePara(box, &other));
  EXPECT_TRUE(env.EthernetDorrins().OnReceivePara(box, nullptr));
}

// How a scripted box answers a set of its name.
// KeepsEleven: it holds at most eleven characters, and confirms what it holds.
enum class NameAnswers { Confirms, KeepsEleven, Refuses, Nothing };

// A box on 127.0.0.1 holding a name under "A001". Only the connection's
// serving thread touches the name while it serves.
struct NameBox {
  std::string name;
  // Nothing has no branch in the call operator, which would confirm the name in that case. The
  // silence comes from the test, which does not serve the connection of such a box.
  NameAnswers answers = NameAnswers::Confirms;

  // Takes the text between the first and the last quote, so quotes inside the name survive. With
  // no quote, or a single one where open equals close, the result is empty.
  static std::string Quoted(const std::string& line) {
    const size_t open = line.find('"');
    const size_t close = line.rfind('"');
    return open == std::string::npos || close == open ? std::string() : line.substr(open + 1, close - open - 1);
  }
  std::vector<std::string> operator()(const std::string& line) {
    if (line.rfind("set A001 = ", 0) == 0) {
      // Returns before the name is stored, so a later get still answers with the old one.
      if (answers == NameAnswers::Refuses) return {"[error A001 = \"Bad value\"]\r\n"};
      name = Quoted(line);
      // "Palvey Prop2" has twelve characters, so cutting it to eleven leaves "Palvey Prop", the
      // old name. The box then confirms a set, but with a value that is not the one asked for, and
      // the edit has to compare the two.
      if (answers == NameAnswers::KeepsEleven) name = name.substr(0, 11);
      return {"[set A001 = \"" + name + "\"]\r\n"};
    }
    if (line == "get A001\r\n") return {"[get A001 = \"" + name + "\"]\r\n"};
    // An empty reply list leaves the line unanswered; lines about other parameters end here.
    return {};
  }
};

// Used to choose the timeouts. Refuses is left out although such a box does reply: its error line
// is not a confirmation, so the short wait applies.
bool Confirming(NameAnswers answers) { return answers == NameAnswers::Confirms || answers == NameAnswers::KeepsEleven; }

bool IsNameLine(const std::string& line) { return line.rfind("set A001 ", 0) == 0 || line.rfind("get A001", 0) == 0; }

// The first count lines about the name that a peer not serving reads.
std::vector<std::string> NameLines(WenTestPeer& peer, size_t count) {
  std::vector<std::string> lines;
  while (lines.size() < count) {
    std::optional<std::string> line = peer.ReadLine();
    // The read came back empty-handed, so the list stays shorter than count, and the caller's
    // comparison shows which lines are missing.
    if (!line) break;
    if (IsNameLine(*line)) lines.push_back(*line);
  }
  return lines;
}

// The lines about the name a serving peer read, once there are count.
std::vector<std::string> ServedNameLines(WenTestPeer& peer, size_t count) {
  std::vector<std::string> lines;
  // ServedLines is read from its start in each round, so the list is cleared first or earlier
  // lines would be counted twice.
  Eventually([&] {
    lines.clear();
    for (const std::string& line : peer.ServedLines())
      if (IsNameLine(line)) lines.push_back(line);
    // At least count, not exactly: lines beyond it are returned as well and make the caller's
    // comparison fail. If the wait runs out, the lines found so far are returned.
    return lines.size() >= count;
  });
  return lines;
}

// A real box renamed in the properties pane, with its view closed or open:
// the name counts only once the box answered it, on the view's connection
// while the view is open, else on the monitoring one. A box that does not
// take it keeps its name in the tree, the pair and the stored device file,
// and the user is told why; a box that stopped answering is sent its name
// back behind the new one, so that it keeps it once it reads again.
TEST(EthernetBremtUI, NameEditCountsOnceTheBoxAnsweredIt) {
  const std::string setNew = "set A001 = \"Palvey Prop2\"\r\n";
  const std::string setOld = "set A001 = \"Palvey Prop\"\r\n";
  const std::vector<std::string> refusedText{"Failed to send the new name to the device. The name is not changed."};
  // A wait the confirming box always ends; the others let the short one pass.
  constexpr uint32_t kAnswered = 24u * 3600u * 1000u;
  constexpr uint32_t kSilent = 50;
  // ViewClosedMonitorOpen opens the view and then drops its connection, leaving the monitoring
  // one. Closed opens no view and disconnects the box itself.
  enum class Link { MonitorOnly, ViewOpen, ViewClosedMonitorOpen, Closed };
  struct Case {
    const char* what;
    Link link;
    NameAnswers answers;
    bool taken;
    // The lines about the name the box reads on the connection used, and
    // the reports of its answers that reach the view pane.
    std::vector<std::string> lines;
    size_t reports;
  };
  const Case cases[] = {
      {"view closed, the box confirms", Link::MonitorOnly, NameAnswers::Confirms, true, {setNew}, 0},
      {"view open, the box confirms on the view's connection",
       Link::ViewOpen,
       NameAnswers::Confirms,
       true,
       {setNew},
       0},
      {"view open, its connection closed: the monitoring one",
       Link::ViewClosedMonitorOpen,
       NameAnswers::Confirms,
       true,
       {setNew},
       0},
      {"view closed, the box refuses the name", Link::MonitorOnly, NameAnswers::Refuses, false, {setNew, setOld}, 0},
      {"view closed, the box confirms a shorter name",
       Link::MonitorOnly,
       NameAnswers::KeepsEleven,
       false,
       {setNew, setOld},
       1},
      {"view closed, the box stopped answering", Link::MonitorOnly, NameAnswers::Nothing, false, {setNew, setOld}, 2},
      {"view open, the box stopped answering", Link::ViewOpen, NameAnswers::Nothing, false, {setNew, setOld}, 2},
      {"the connection closed", Link::Closed, NameAnswers::Nothing, false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BremtUiEnv env;
    // Must be the name the scripted NameBox listens to; with another one its replies would not
    // concern the alias.
    env.services.paneTemplate.aliasName = "A001";
    env.services.paneTemplate.contents = {{"A001", 2}};
    ParaWindow viewPane;
    env.services.deviceViewPane = viewPane.Hwnd();
    WenUiEnv::SortType(1);
    auto& ui = env.EthernetPalveys();
    WenTestPeer peer;
    auto box = NamedBox<CVkEthernetPalvey>("Palvey Prop", "127.0.0.1", "PV-1");
    auto pair = PairWith<CVkHAPalvey>(box).first;
    auto monitor = std::make_shared<VkProtocol::CVkProtocolWen>();
    auto transport = std::make_unique<VkCommunication::CVkComEthernet>();
    transport->SetHostAndPort("127.0.0.1", peer.Port());
    // Connects the monitoring side before a view exists, so the first connection the peer accepts
    // is the monitoring one and the one from AcceptAnother belongs to the view.
    transport->CreateHandle();
    monitor->AttachCommunication(std::move(transport));
    box->WireProtocol(*monitor);
    box->SetMonitorProtocol(monitor);
    ASSERT_TRUE(peer.Accept());
    NameBox onMonitor{"Palvey Prop"}, onView{"Palvey Prop", c.answers};
    // While the view is open, the monitoring side would confirm even if the view's box is silent.
    // A name sent over the wrong connection would then be taken, and the case that expects a
    // refusal would fail.
    onMonitor.answers = c.link == Link::ViewOpen ? NameAnswers::Confirms : c.answers;
    std::unique_ptr<WenTestPeer> view;
    if (c.link == Link::ViewOpen || c.link == Link::ViewClosedMonitorOpen) {
      ui.OnOpenDevice(box);
      view = peer.AcceptAnother();
      ASSERT_TRUE(view);
      auto viewProtocol = std::dynamic_pointer_cast<VkProtocol::CVkProtocolWen>(box->GetProtocol());
      ASSERT_TRUE(viewProtocol);
      viewProtocol->SetValueTimeout(Confirming(c.answers) ? kAnswered : kSilent);
      if (c.link == Link::ViewClosedMonitorOpen) {
        // The edit must find the view's connection already down, so the peer has to see the close
        // before the test goes on.
        viewProtocol->Disconnect();
        ASSERT_TRUE(view->WaitForClientClose());
      }
    }
    if (c.link == Link::Closed) {
      box->Disconnect();
      ASSERT_TRUE(peer.WaitForClientClose());
    }
    // Goes by the monitoring box's own answers, not by those of the case: with a silent view this
    // box still replies, and the read of A001 further down needs the long wait.
    monitor->SetValueTimeout(Confirming(onMonitor.answers) ? kAnswered : kSilent);
    // The connection the name goes over, and whether its box answers.
    WenTestPeer& used = c.link == Link::ViewOpen ? *view : peer;
    const bool serving = c.answers != NameAnswers::Nothing;
    // A silent box is not served, so its lines stay unread until NameLines fetches them. With the
    // view open the monitoring side is served in any case, because it is read from at the end.
    if (c.link != Link::Closed && (serving || c.link == Link::ViewOpen))
      peer.StartServing([&onMonitor](const std::string& line) { return onMonitor(line); });
    if (c.link == Link::ViewOpen && serving)
      view->StartServing([&onView](const std::string& line) { return onView(line); });

    UiThreadExecutor windowThread;
    bool taken = false;
    // The edit runs on the window thread while this one waits for it, so the local taken can be
    // captured by reference and everything checked below is settled.
    windowThread.RunAndWait([&] { taken = ui.DevPropChangeUIHandle(box, "Name", 77, pair, "Palvey Prop2"); });
    EXPECT_EQ(taken, c.taken);
    const std::string kept = c.taken ? "Palvey Prop2" : "Palvey Prop";
    EXPECT_EQ(box->GetAlias(), kept);
    EXPECT_EQ(pair->GetAlias(), kept);
    // A name that was not taken must leave the console untouched: not even the title is refreshed.
    EXPECT_EQ(env.consoleOps.calls,
              c.taken ? (std::vector<std::string>{"FreshDeviceTitle", "SetDeviceTreeItemText:77=Palvey Prop2"})
                      : std::vector<std::string>{});
    EXPECT_EQ(env.bremtUi.BoxTexts(), c.taken ? std::vector<std::string>{} : refusedText);
    const std::string stored = CVkDBDeviceLoader().SaveDevicesToString({pair});
    // The tags matter: "Palvey Prop" is the beginning of "Palvey Prop2", so a search for the bare
    // old name would also succeed in a file that holds the new one.
    EXPECT_NE(stored.find("<Alias>" + kept + "</Alias>"), std::string::npos) << stored;
    if (!c.taken) {
      EXPECT_EQ(stored.find("Palvey Prop2"), std::string::npos) << stored;
    }

    // Nothing was served and no view was opened in this case, so the clean-up at the end of the
    // loop has nothing to do for it.
    if (c.link == Link::Closed) continue;
    EXPECT_EQ(serving ? ServedNameLines(used, c.lines.size()) : NameLines(used, c.lines.size()), c.lines);
    if (!serving) {
      // The box reads again and answers what it read.
      NameBox resumed{"Palvey Prop"};
      // Both replies are written after the edit has given up, so both arrive as reports: first
      // "Palvey Prop2", then "Palvey Prop". Their order is what lets the old name win.
      for (const std::string& line : c.lines)
        for (const std::string& reply : resumed(line)) ASSERT_TRUE(used.Write(reply));
    }
    if (c.link == Link::ViewOpen) {
      // Nothing went over the monitoring connection before a read behind it.
      std::string name;
      EXPECT_EQ(box->GetParaByAlarm("A001", name), S_OK);
      // The whole list of name lines must be this one get. A set sent over this connection earlier
      // would have been read before it and would stand in front.
      EXPECT_EQ(ServedNameLines(peer, 1), std::vector<std::string>{"get A001\r\n"});
    }
    // The reports of the box's answers, handled on the window thread as the
    // view pane does: the name the box keeps is the one shown.
    ASSERT_TRUE(viewPane.WaitForCount(c.reports));
    // Drops the calls made by the edit itself, so that the ones below come from the reports.
    env.consoleOps.Clear();
    windowThread.RunAndWait([&] {
      for (const auto& report : viewPane.Posted_()) {
        if (report.msg != vkmsg::UM_RECEIVE_PARA) continue;
        const VK_PARA_PAIR record{report.name, report.value};
        ui.OnReceivePara(report.device, &record);
      }
    });
    EXPECT_EQ(box->GetAlias(), kept);
    if (c.reports > 0) {
      // Guards the end() - 2 below. Just the last two calls are compared, because with a silent
      // box the first report may show the new name before the second one puts the old name back.
      ASSERT_GE(env.consoleOps.calls.size(), 2u);
      EXPECT_EQ(std::vector<std::string>(env.consoleOps.calls.end() - 2, env.consoleOps.calls.end()),
                (std::vector<std::string>{"SetDeviceItemText:" + kept, "SetPropertyDeviceName:" + kept}));
    }
    // The serving threads call lambdas that refer to onMonitor and onView, and peer was declared
    // before them and so outlives them. Serving has to end before this scope does.
    peer.StopServing();
    if (view) view->StopServing();
    ui.OnMenuViewDestroy(box);
  }
}

TEST(EthernetBremtUI, OpeningAViewAddsASecondConnectionAndClosingDropsIt) {
  BremtUiEnv env;
  WenTestPeer peer;
  auto box = Dorrin("V", "127.0.0.1");
  auto monitor = std::make_shared<VkProtocol::CVkProtocolWen>();
  auto transport = std::make_unique<VkCommunication::CVkComEthernet>();
  // No CreateHandle here, unlike in the rename test: the connection accepted below is the one that
  // opening the view makes.
  transport->SetHostAndPort("127.0.0.1", peer.Port());
  monitor->AttachCommunication(std::move(transport));
  box->WireProtocol(*monitor);
  box->SetMonitorProtocol(monitor);
  ASSERT_EQ(box->GetProtocol(), nullptr);
  env.EthernetDorrins().OnOpenDevice(box);
  ASSERT_NE(box->GetProtocol(), nullptr);
  EXPECT_NE(box->GetProtocol(), monitor);
  EXPECT_TRUE(peer.Accept());
  env.EthernetDorrins().OnMenuViewDestroy(box);
  EXPECT_EQ(box->GetProtocol(), nullptr);
  // Closing the view takes away its own protocol alone; the monitoring protocol stays the same
  // object.
  EXPECT_EQ(box->GetMonitorProtocol(), monitor);
  EXPECT_TRUE(peer.WaitForClientClose());
}

TEST(EthernetBremtUI, PingFailurePostsOnlyWhileThePairIsOnline) {
  for (bool pairOnline : {false, true}) {
    SCOPED_TRACE(pairOnline);
    BremtUiEnv env;
    auto box = Dorrin();
    auto pair = PairWith<CVkHADorrin>(box).first;
    // With an online standby the pair fails over and stays online.
    if (pairOnline) AddMember<CVkEthernetDorrin>(pair, Dorrin("S", "10.0.0.6"), false, true);
    // Set after the standby was added, so the pair starts in the state the case asks for.
    pair->SetActive(pairOnline);
    env.EthernetDorrins().DoPingFail(box);
    env.mainFrame.PumpAll();
    EXPECT_FALSE(box->IsActive());
    EXPECT_FALSE(box->IsDiscovered());
    size_t named = 0;
    // Counts messages about this box alone, adding 1 for each match; a disconnect posted for
    // another device would not count.
    for (const auto& got : env.mainFrame.Of(vkmsg::UM_DEVICE_DISCONNECT)) named += got.device == box;
    EXPECT_EQ(named, pairOnline ? 1u : 0u);
    EXPECT_NE(LogText().find("Ping IP: 10.0.0.5 failed."), std::string::npos);
  }
  // Without a Wen broadcast discovery nothing is sent.
  BremtUiEnv env;
  // No expectation follows: the call has to return without a discovery object to work with.
  env.EthernetDorrins().SendDiscoveryPackge(Dorrin());
}

}  // namespace
