// The USB Bremt boxes: texts, keys and property groups, firmware fit, ping
// failure, console notifications, the Name edit against a box that confirms
// it or not, consoles on a chosen port, the image check of firmware files and
// the port questions while a download runs.
#include <gtest/gtest.h>

#include <fstream>

#include "../communication/ChunkTransport.h"
#include "BremtUiTestSupport.h"
#include "LogText.h"
#include "TestSupport.h"
#include "UiThreadExecutor.h"
#include "platform/usb/UsbDevices.h"
#include "vorlign/communication/VkProtocolWenSerialPort.h"
#include "vorlign/core/DownloadDialog.h"
#include "vorlign/devices/FlashImageFile.h"
#include "vorlign/uiinterfaces/UiInterfaceCalls.h"

namespace {

using namespace vktest;

// Each call makes a fresh box with the same name and address, so two boxes from here differ only
// in what the caller passes or sets afterwards. Code "01" is what yields the "TX" in the texts
// below.
std::shared_ptr<CVkDorrin> UsbDorrin(const std::string& serial = "UD-1", const std::string& code = "01") {
  auto box = NamedBox<CVkDorrin>("Usb box", "192.168.1.20", serial, code);
  return box;
}

TEST(UsbBremtUI, TextsAndKeys) {
  BremtUiEnv env;
  auto& dorrins = env.UsbDorrins();
  auto& palveys = env.UsbPalveys();
  auto box = UsbDorrin();
  box->SetSWVersion("3.1");
  auto palvey = NamedBox<CVkUSBPalvey>("P", "", "UP-1", "00");
  // Built with true, the same class reports itself as "PalveyDL" instead of "Palvey", and further
  // down it takes other firmware images.
  auto dl = std::make_shared<CVkUSBPalvey>(true);
  EXPECT_EQ(dorrins.GetParentItemName(), "Dorrines");
  EXPECT_EQ(palveys.GetParentItemName(), "Palvey Modules");
  // In hex the keys show their pattern: the parent keys are 0x10150 and 0x10550, the device keys
  // 0x151 and 0x551. The Dorrin pair comes back as hex literals in the belonging check below.
  EXPECT_EQ(dorrins.GetParentItemKey(box, 0, false), 65872u);
  EXPECT_EQ(palveys.GetParentItemKey(palvey, 0, false), 66896u);
  EXPECT_EQ(dorrins.GetDeviceItemKey(), 337u);
  EXPECT_EQ(palveys.GetDeviceItemKey(), 1361u);
  EXPECT_EQ(dorrins.GetSingleSaveType(), 5);
  EXPECT_EQ(palveys.GetSingleSaveType(), 7);
  EXPECT_EQ(dorrins.GetMultiSaveType(), -1);
  EXPECT_EQ(dorrins.GetMultiSelDevSaveRestoreFileName(box), "Save_Multiple_Dorrin");
  EXPECT_EQ(palveys.GetMultiSelDevSaveRestoreFileName(palvey), "Save_Multiple_Palvey");
  EXPECT_EQ(dorrins.GetAlarmLogIPAddr(box), "Dorrin: TX-UD-1");
  EXPECT_EQ(palveys.GetAlarmLogIPAddr(palvey), "Palvey: RX-UP-1");
  EXPECT_EQ(dorrins.GetDeviceTypeInfo(box), "Dorrines: TX");
  EXPECT_EQ(palveys.GetDeviceTypeInfo(palvey), "Palvey");
  EXPECT_EQ(palveys.GetDeviceTypeInfo(dl), "PalveyDL");
  EXPECT_EQ(dorrins.GetLoadBDXFailedAlarmMsg(box), "No configuration file [Dorrin_3.1].");
  EXPECT_EQ(dorrins.GetDevDisconnectAlarmMsg(box), "Dorrin Disconnected.");
  EXPECT_EQ(palveys.GetDevConnectAlarmMsg(palvey), "Palvey connected.");
  // Without a box the text is empty, so callers may pass null here and get no half-built sentence.
  EXPECT_EQ(dorrins.GetDevConnectAlarmMsg(nullptr), "");
  int code = 0;
  // The alarm number comes back through the pointer while the text is the return value, so both
  // have to be checked.
  EXPECT_EQ(palveys.GetDiscoveryDevAlarmMsg(&code), "Discovered new Palvey.");
  EXPECT_EQ(code, 304001);
  EXPECT_EQ(dorrins.GetFirstSelDevSaveRestoreFileName(box), "Save_Dorrin_TX_UD-1");
  EXPECT_EQ(dorrins.GetItemImage(box), 10);
  EXPECT_EQ(dorrins.GetItemSelectedImage(box), 11);
  EXPECT_TRUE(dorrins.GetTypeFlag());
  // These keys are refused although they share the 0x10000 bit with the Dorrin parent key 0x10150,
  // so that bit alone doesn't decide whether a key belongs.
  for (uint32_t key : {0x10000u, 0x10030u, 0x10070u, 0x10301u, 0x10401u})
    EXPECT_FALSE(dorrins.IsDeviceBelongToItem(key));
  // 0x151 and 0x10150 are the device and parent key from above. 0x20000 is neither and is still
  // accepted, so belonging is wider than equality with the own keys.
  for (uint32_t key : {0x151u, 0x10150u, 0x20000u}) EXPECT_TRUE(dorrins.IsDeviceBelongToItem(key));
  // Titles: level 1 wins, then the sort type.
  struct Title {
    int sort, level;
    const char* shown;
    const char* title;
  };
  // The first two rows differ only in the level: the shown name stays the same and only the title
  // changes. A sort type without a layout, here 7, gives two empty strings.
  for (Title t :
       {Title{2, 1, "Usb box (192.168.1.20)", "192.168.1.20-Usb box"}, Title{2, 0, "Usb box (192.168.1.20)", "Usb box"},
        Title{3, 0, "192.168.1.20 (Usb box)", "192.168.1.20"}, Title{0, 0, "192.168.1.20", "192.168.1.20-Usb box"},
        Title{7, 0, "", ""}}) {
    // Sort type and tree level are set outside the interface object, which reads them on each
    // call. Both must therefore be in place before the names are asked for.
    WenUiEnv::SortType(t.sort);
    CVkWorkSpace::GetInstance()->SetTreeLevel(t.level);
    EXPECT_EQ(dorrins.GetDeviceShowName(box), t.shown);
    EXPECT_EQ(dorrins.GetDeviceViewTitle(box), t.title);
  }
  // Batch model and tree order.
  auto a = UsbDorrin("A");
  auto b = UsbDorrin("B");
  // Neither the "-PS" ending nor the letter case separates two models: "2B-PS" and "2b" count as
  // the same, while "2C" does not.
  a->SetHWVersion("2B-PS");
  b->SetHWVersion("2b");
  EXPECT_TRUE(dorrins.IsSameBatchConfigModel(a, b));
  b->SetHWVersion("2C");
  EXPECT_FALSE(dorrins.IsSameBatchConfigModel(a, b));
  // The comparison is with a pair, not with its member. The pair goes by the member's name "Zed",
  // and "Usb box" is placed ahead of it with -1.
  auto member = UsbDorrin("M");
  member->SetAlias("Zed");
  auto pair = PairWith<CVkHAPalvey>(member).first;
  EXPECT_EQ(dorrins.CompareTreeDevItem(box, pair, 0, 1, 0), -1);
  auto foreign = std::make_shared<CVkDevice>();
  foreign->SetDeviceType(7);
  // A device of another type gets -255, a value apart from the -1 of a real ordering, so a caller
  // can tell the two results from each other.
  EXPECT_EQ(dorrins.CompareTreeDevItem(box, foreign, 0, 1, 1), -255);
}

TEST(UsbBremtUI, PropertyGroups) {
  BremtUiEnv env;
  // One array and one pointer serve all the calls in this test. The sizes 2, 1 and 2 hold only
  // because each call replaces the groups of the call before instead of adding to them.
  VK_DEV_PROPERTY_GROUP_ARRAY groups;
  VK_DEV_PROPERTY_ITEM* ip = nullptr;
  ASSERT_TRUE(env.UsbDorrins().GetDevPropertyItems(UsbDorrin(), groups, ip));
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]->title, "Dorrin Properties");
  EXPECT_EQ(PropertyCaptions(*groups[1]),
            (std::vector<std::string>{"Active IP Address", "Subnet Mask", "Gateway", "Apply"}));

  auto ne = std::make_shared<CVkUSBPalvey>();
  ne->SetSType("NE");
  ASSERT_TRUE(env.UsbPalveys().GetDevPropertyItems(ne, groups, ip));
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(PropertyCaptions(*groups[0]), (std::vector<std::string>{"Name", "Type", "Serial Number"}));
  // A box of type "NE" has no address group, so there is no address entry to hand back and the
  // pointer ends as null. Callers must check it before use.
  EXPECT_EQ(ip, nullptr);

  struct Case {
    const char* version;
    int virtualMode;
    int dhcpReadOnly, ipReadOnly;
    bool apply;
  };
  // Row one against row two shows the version step: at 2.1.0 the DHCP entry is read-only, from
  // 2.1.1 it can be edited. Row three keeps the version and changes only the mode, which locks the
  // address and removes "Apply".
  for (Case c : {Case{"2.1.0:0", 0, 1, 0, true}, Case{"2.1.1:0", 0, 0, 0, true}, Case{"2.1.1:0", 1, 0, 1, false}}) {
    SCOPED_TRACE(std::string(c.version) + " mode " + std::to_string(c.virtualMode));
    CVkWorkSpace::GetInstance()->SetWorkMode(c.virtualMode);
    auto palvey = std::make_shared<CVkUSBPalvey>();
    palvey->SetSWVersion(c.version);
    // DHCP is off and the box active in every row, so a read-only address in the last row can only
    // come from the work mode.
    palvey->SetDHCP("Off");
    palvey->SetActive(true);
    ASSERT_TRUE(env.UsbPalveys().GetDevPropertyItems(palvey, groups, ip));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->title, "Palvey Properties");
    EXPECT_EQ(PropertyItem(*groups[1], "DHCP")->readOnly, c.dhcpReadOnly);
    EXPECT_EQ(ip->readOnly, c.ipReadOnly);
    // The lookup gives null for a caption that isn't in the group, which is how a missing "Apply"
    // is recognised.
    EXPECT_EQ(PropertyItem(*groups[1], "Apply") != nullptr, c.apply);
  }
}

TEST(UsbBremtUI, ImageFitTables) {
  BremtUiEnv env;
  auto& dorrins = env.UsbDorrins();
  auto& palveys = env.UsbPalveys();
  auto tx = NamedBox<CVkUSBPalvey>("t", "", "P1", "01");
  auto rx = NamedBox<CVkUSBPalvey>("r", "", "P2", "00");
  auto dl = std::make_shared<CVkUSBPalvey>(true);
  // TX and RX code would otherwise decide the fit. This box has the TX code too, yet refuses type
  // 35 and takes 80, so being a DL box outweighs the type code.
  dl->SetTypeCode("01");
  struct Fit {
    CVkUSBBremtUIInterface* ui;
    CVkDevicePtr box;
    int board, type;
    bool fits;
  };
  // The same board and type can give opposite results for different boxes: 52/35 fits the Palvey
  // TX but not the DL box. The board counts as well, since 35 is refused with board 49. A Dorrin
  // takes type 28 with board 49 or 50.
  for (const Fit& f :
       {Fit{&palveys, dl, 52, 35, false}, Fit{&palveys, dl, 52, 80, true}, Fit{&palveys, tx, 52, 35, true},
        Fit{&palveys, tx, 52, 80, false}, Fit{&palveys, rx, 52, 36, false}, Fit{&palveys, rx, 52, 37, true},
        Fit{&palveys, tx, 52, 44, true}, Fit{&palveys, tx, 49, 35, false}, Fit{&dorrins, UsbDorrin(), 50, 28, true},
        Fit{&dorrins, UsbDorrin(), 49, 28, true}, Fit{&dorrins, UsbDorrin(), 49, 29, false},
        Fit{&dorrins, UsbDorrin(), 52, 27, false}}) {
    EXPECT_EQ(f.ui->IsMatchedFileType(f.box, f.board, f.type), f.fits) << f.board << "/" << f.type;
  }
}

TEST(UsbBremtUI, PingFailure) {
  struct Case {
    const char* what;
    bool activeMember, pairOnline;
    size_t posted;
  };
  // The pair is offline in both rows, so what changes the result is whether the box is the pair's
  // active member. Only a standby box gets a disconnect message of its own.
  for (Case c : {Case{"standby, pair offline", false, false, 1}, Case{"active, pair offline", true, false, 0}}) {
    SCOPED_TRACE(c.what);
    BremtUiEnv env;
    std::vector<CVkDevicePtr> resets;
    env.UsbDorrins().SetDiscoveryReset([&](const CVkDevicePtr& d) { resets.push_back(d); });
    auto box = UsbDorrin();
    // Port numbers count from 0 while the log counts from COM1, so port 2 is logged as COM3.
    box->SetPortNumber(2);
    auto pair = std::make_shared<CVkHADorrin>();
    AddMember<CVkDorrin>(pair, box, c.activeMember, true);
    pair->SetActive(c.pairOnline);
    env.UsbDorrins().DoPingFail(box);
    // The disconnect messages are posted, not sent, so the queue has to be pumped before the main
    // frame has anything recorded.
    env.mainFrame.PumpAll();
    size_t named = 0;
    // Only messages that carry this box are counted, so one posted for its pair would not disturb
    // the number.
    for (const auto& got : env.mainFrame.Of(vkmsg::UM_DEVICE_DISCONNECT)) named += got.device == box;
    EXPECT_EQ(named, c.posted);
    // Discovery is reset once for the box in both rows, also where no disconnect message is posted
    // for it.
    EXPECT_EQ(resets, (std::vector<CVkDevicePtr>{box}));
    EXPECT_FALSE(box->IsActive());
    EXPECT_NE(LogText().find("Device \"UD-1\" of COM3 is offline."), std::string::npos);
    // The callback refers to a local vector that is destroyed before the environment, so it is
    // taken out while the vector still exists.
    env.UsbDorrins().SetDiscoveryReset(nullptr);
  }
}

TEST(UsbBremtUI, ConsoleNotificationsReachTheBoxesConsole) {
  BremtUiEnv env;
  RecordingWindow console;
  auto box = UsbDorrin();
  box->SetPortNumber(5);
  // Consoles are found by a name made of a fixed word and the port number. The number is used as
  // it is, without the one added for the log text.
  env.consoleOps.consoles["USBXPress 5"] = console.Hwnd();
  auto& ui = env.UsbDorrins();
  ui.OnNewDeviceFound(box);
  ui.OnDeviceReconnect(box);
  ui.OnDeviceDisconnect(box);
  ui.OnDeviceDisconnect(UsbDorrin("other"));  // port 1: no console
  console.PumpAll();
  ASSERT_EQ(console.got.size(), 3u);
  EXPECT_EQ(console.got[0].msg, vkmsg::UM_CONSOLE_CONNECT_DEV);
  EXPECT_EQ(console.got[0].device, box);
  EXPECT_EQ(console.got[1].msg, vkmsg::UM_CONSOLE_RECONNECT);
  EXPECT_EQ(console.got[2].msg, vkmsg::UM_CONSOLE_PORT_CLOSE);
}

// A USB box renamed in the properties pane: the name counts once the box
// confirmed it over its serial link, the one link it has whether or not its
// view is open. A box that stopped answering keeps its name and is sent it
// back behind the new one, so that it keeps it once it reads again; a link
// that is gone keeps the name too. Either refusal is told.
TEST(UsbBremtUI, NameEditCountsOnceTheBoxConfirmedIt) {
  // A command on the serial link is framed by these two bytes: 0x01 opens it and 0x04 closes it.
  // The parameter value between them stands in quotes.
  const std::string soh(1, '\x01');
  const std::string eot(1, '\x04');
  const std::string setNew = soh + "set A001=\"Usb Prop2\"" + eot;
  const std::string setOld = soh + "set A001=\"Usb Prop\"" + eot;
  // A wait the confirming box always ends; the others let the short one pass.
  constexpr uint32_t kAnswered = 24u * 3600u * 1000u;
  constexpr uint32_t kSilent = 50;
  struct Case {
    const char* what;
    bool confirms;
    HRESULT writes;
    bool taken;
    std::vector<std::string> written;  // every write tried
  };
  // The old name is sent back only where the first write went through but was not confirmed. When
  // the write itself fails, nothing more is tried, so the last row has a single entry.
  const Case cases[] = {
      {"the box confirms", true, S_OK, true, {setNew}},
      {"the box stopped answering", false, S_OK, false, {setNew, setOld}},
      {"the link is gone", false, E_FAIL, false, {setNew}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BremtUiEnv env;
    // The pane template ties the alias to parameter A001. That is why renaming the box turns into
    // a "set A001" command.
    env.services.paneTemplate.aliasName = "A001";
    env.services.paneTemplate.contents = {{"A001", 2}};
    ParaWindow viewPane;
    env.services.deviceViewPane = viewPane.Hwnd();
    WenUiEnv::SortType(1);
    auto& ui = env.UsbPalveys();
    auto box = NamedBox<CVkUSBPalvey>("Usb Prop", "", "UP-1");
    auto pair = PairWith<CVkHAPalvey>(box).first;
    auto protocol = std::make_shared<VkProtocol::CVkProtocolWenSerialPort>();
    auto transport = std::make_unique<ChunkTransport>();
    // The protocol takes ownership of the transport in the next step. This plain pointer is kept
    // to steer the transport and read its writes, and is good only as long as the protocol holds
    // it.
    ChunkTransport* link = transport.get();
    protocol->AttachCommunication(std::move(transport));
    box->WireProtocol(*protocol);
    box->SetProtocol(protocol);
    protocol->SetValueTimeout(c.confirms ? kAnswered : kSilent);
    link->writeResult = c.writes;
    // The answer is delivered from inside the write, so the confirmation is there before the
    // caller starts to wait. The handler captures locals by reference and must not outlive this
    // pass of the loop.
    link->onWrite = [&](const std::string& text) {
      const std::string set = soh + "set A001=";
      // Only a command that starts with the set prefix is answered. For "Usb Prop2" the text has
      // 22 characters: 10 of prefix, 11 of quoted name and the closing byte. The substring keeps
      // the 11, giving [set A001="Usb Prop2"] and a line end.
      if (c.confirms && text.rfind(set, 0) == 0)
        link->Deliver("[set A001=" + text.substr(set.size(), text.size() - set.size() - 1) + "]\r\n");
    };

    UiThreadExecutor windowThread;
    bool taken = false;
    // The edit runs on a window thread of its own while the test thread waits for it. The 77 is
    // the tree item, which returns in the expected "SetDeviceTreeItemText:77=" call.
    windowThread.RunAndWait([&] { taken = ui.DevPropChangeUIHandle(box, "Name", 77, pair, "Usb Prop2"); });
    EXPECT_EQ(taken, c.taken);
    const std::string kept = c.taken ? "Usb Prop2" : "Usb Prop";
    EXPECT_EQ(box->GetAlias(), kept);
    // The pair follows its member: it takes the new name when the box does and keeps the old one
    // otherwise.
    EXPECT_EQ(pair->GetAlias(), kept);
    EXPECT_EQ(env.consoleOps.calls,
              c.taken ? (std::vector<std::string>{"FreshDeviceTitle", "SetDeviceTreeItemText:77=Usb Prop2"})
                      : std::vector<std::string>{});
    EXPECT_EQ(env.bremtUi.BoxTexts(),
              c.taken
                  ? std::vector<std::string>{}
                  : std::vector<std::string>{"Failed to send the new name to the device. The name is not changed."});
    EXPECT_EQ(link->Writes(), c.written);

    // Only the silent box can read on later. With a dead link neither command arrived, and the
    // confirming box has nothing outstanding.
    if (!c.taken && c.writes == S_OK) {
      // The box reads again and confirms what it read: the name it keeps is
      // the one shown once the window thread took the reports.
      link->Deliver("[set A001=\"Usb Prop2\"]\r\n[set A001=\"Usb Prop\"]\r\n");
      // The reports are posted to the view pane from the delivery, so the test waits for both
      // before it reads them.
      ASSERT_TRUE(viewPane.WaitForCount(2));
      // Clearing here leaves only calls caused by the two late reports, so the check on the last
      // two calls cannot be met by earlier ones.
      env.consoleOps.Clear();
      windowThread.RunAndWait([&] {
        // The pane only records what was posted, so the reports are handed on by hand, in their
        // order and on the window thread. The order matters: the old name comes second and must
        // win.
        for (const auto& report : viewPane.Posted_()) {
          const VK_PARA_PAIR record{report.name, report.value};
          if (report.msg == vkmsg::UM_RECEIVE_PARA) ui.OnReceivePara(report.device, &record);
        }
      });
      EXPECT_EQ(box->GetAlias(), kept);
      ASSERT_GE(env.consoleOps.calls.size(), 2u);
      // The first report may update the display with the new name for a moment. Only the last two
      // calls are compared, as they decide what stays on screen.
      EXPECT_EQ(std::vector<std::string>(env.consoleOps.calls.end() - 2, env.consoleOps.calls.end()),
                (std::vector<std::string>{"SetDeviceItemText:" + kept, "SetPropertyDeviceName:" + kept}));
    }
    // The box lets go of the protocol, so it no longer keeps the transport alive, whose write
    // handler refers to locals of this pass.
    box->SetProtocol(nullptr);
  }
}

class UsbBridges {
 public:
  explicit UsbBridges(int count) : scope_(usb_) {
    // All entries are copies of one device, so the bridges can be told apart only by their
    // position, which becomes the port number: two bridges are ports 0 and 1.
    std::vector<platform::usb::ScriptedUsbBackend::Device> devices(count, {"13A2", "1000"});
    usb_.SetDevices(devices);
  }

 private:
  // The backend must be declared before the scope that refers to it. Members are built in this
  // order and destroyed in reverse, so the scope ends while the backend still exists.
  platform::usb::ScriptedUsbBackend usb_;
  platform::usb::ScopedBackend scope_;
};

TEST(UsbBremtUI, PortChoiceAndConsolesOnAChosenPort) {
  {
    BremtUiEnv env;
    UsbBridges none(0);
    EXPECT_EQ(env.UsbDorrins().SelectUSBPort(), "");
    EXPECT_FALSE(env.UsbDorrins().OpenEmptyNewConsole());
    EXPECT_EQ(env.bremtUi.BoxTexts(), (std::vector<std::string>{"No available USB devices were found."}));
    EXPECT_EQ(env.bremtUi.Boxes()[0].caption, "Warning");
  }
  {
    BremtUiEnv env;
    UsbBridges one(1);
    // A single bridge is taken without asking. The question appears only when there is a choice to
    // make.
    EXPECT_EQ(env.UsbDorrins().SelectUSBPort(), "0");
    EXPECT_TRUE(env.bremtUi.portQuestions.empty());
    // No box and no discovery transport on port 0.
    EXPECT_FALSE(env.UsbDorrins().OpenEmptyNewConsole());
    EXPECT_EQ(env.bremtUi.BoxTexts(),
              (std::vector<std::string>{"Failed to open the corresponding Dorrin serial port"}));
    // An open console is activated.
    env.consoleOps.consoles["USBXPress 0"] = 0x77;
    EXPECT_TRUE(env.UsbDorrins().OpenEmptyNewConsole());
    EXPECT_EQ(env.consoleOps.activated, (std::vector<platform::HWND>{0x77}));
  }
  {
    BremtUiEnv env;
    UsbBridges two(2);
    // Each answer is used up by one question. The second call finds none left, which counts as a
    // cancelled choice and gives an empty port, so the list is filled again further down.
    env.bremtUi.portChoices = {"1"};
    EXPECT_EQ(env.UsbDorrins().SelectUSBPort(), "1");
    EXPECT_EQ(env.bremtUi.portQuestions, (std::vector<std::vector<uint32_t>>{{0, 1}}));
    EXPECT_EQ(env.UsbDorrins().SelectUSBPort(), "");  // cancelled
    // The discovery's transport of the chosen port opens a console without box.
    IdleTransport idle;
    VkCommunication::CVkCommunication* transport = &idle;
    // Only port 1 has a transport, so opening succeeds only if the chosen port is really the one
    // passed to this lookup.
    env.UsbDorrins().SetPortTransport([&](uint16_t port) { return port == 1 ? transport : nullptr; });
    env.bremtUi.portChoices = {"1"};
    EXPECT_TRUE(env.UsbDorrins().OpenEmptyNewConsole());
    ASSERT_EQ(env.consoleOps.opened.size(), 1u);
    EXPECT_EQ(env.consoleOps.opened[0].box, nullptr);
    EXPECT_EQ(env.consoleOps.opened[0].transport, transport);
    env.UsbDorrins().SetPortTransport(nullptr);
  }
  {
    BremtUiEnv env;
    // Without a console pane the call gives up before it looks for ports: it fails with no message
    // box, not even the one about missing USB devices.
    env.consoleOps.consolePane = false;
    EXPECT_FALSE(env.UsbDorrins().OpenEmptyNewConsole());
    EXPECT_TRUE(env.bremtUi.Boxes().empty());
  }
}

// --- firmware files ------------------------------------------------------------------------------------

// A firmware file from the header table: magic at 0, board type at 8,
// additional type at 12, date words at 16..24, payload length at 26, CRC at
// 30, version words at 290..296, all big-endian; then the payload.
std::string Kbn(uint32_t board, uint32_t additional, int lengthDelta = 0, uint32_t crc = 0xCBF43926u) {
  const std::string payload = "123456789";  // its CRC-32 is 0xCBF43926
  std::string header(1024, '\0');
  // Written byte by byte, highest first, so the result doesn't depend on the machine's byte order
  // and offsets such as 26 and 30 need no alignment. A board of 49 becomes 00 00 00 31 in hex.
  auto put32 = [&](size_t at, uint32_t v) {
    header[at] = static_cast<char>(v >> 24);
    header[at + 1] = static_cast<char>(v >> 16);
    header[at + 2] = static_cast<char>(v >> 8);
    header[at + 3] = static_cast<char>(v);
  };
  auto put16 = [&](size_t at, uint16_t v) {
    header[at] = static_cast<char>(v >> 8);
    header[at + 1] = static_cast<char>(v);
  };
  // Seven bytes are replaced by seven, so the header stays 1024 long and all offsets hold. Byte 7
  // remains zero.
  header.replace(0, 7, "REVIVIR");
  put32(8, board);
  put32(12, additional);
  // The date words are year, month, day, hour and minute, which the success text shows as
  // 12/14/2026 9:30.
  put16(16, 2026);
  put16(18, 12);
  put16(20, 14);
  put16(22, 9);
  put16(24, 30);
  put32(26, static_cast<uint32_t>(payload.size()));
  put32(30, crc);
  put16(290, 1);
  put16(292, 2);
  put16(294, 3);
  put16(296, 4);
  std::string file = header + payload;
  // The extra bytes come after the length field was written. With a delta of 1 the file has 1034
  // bytes while the header still announces 9 of payload, or 1033 in all.
  if (lengthDelta > 0) file += std::string(static_cast<size_t>(lengthDelta), 'x');
  return file;
}

std::string Write(const TempDir& dir, const std::string& name, const std::string& bytes) {
  const auto path = dir / name;
  // Binary mode keeps the bytes as they are on every platform. The temporary stream closes at the
  // end of this statement, so the file is complete before its path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

TEST(UsbBremtUI, ImageCheck) {
  BremtUiEnv env;
  TempDir dir;
  auto& ui = env.UsbDorrins();
  struct Case {
    const char* what;
    std::string bytes;
    CVkDevicePtr device;
    bool ok;
    const char* message;
  };
  auto palveyTx = NamedBox<CVkUSBPalvey>("t", "", "P1", "01");
  auto dorrinPair = PairWith<CVkHADorrin>(UsbDorrin()).first;
  // Each bad row spoils one thing, so its message names the check that stopped it. The short file
  // has the right magic and still fails on size. Type 44 passes the fit table for a Palvey TX
  // above, yet is refused here by a later check.
  const std::vector<Case> cases = {
      {"one byte too long", Kbn(49, 28, 1), nullptr, false, "Incorrect file size."},
      {"bad CRC", Kbn(49, 28, 0, 0x12345678), nullptr, false, "Incorrect file CRC."},
      {"board 53", Kbn(53, 28), nullptr, false, "This file is not for Bremt device."},
      {"Palvey image, Dorrin pair", Kbn(52, 35), dorrinPair, false, "This file type is not matched with the device."},
      {"additional 44 on a Palvey TX", Kbn(52, 44), palveyTx, false, "The additional type is not correct."},
      {"bad magic", "REVIVIX" + Kbn(49, 28).substr(7), nullptr, false, "Invalid Kova flash image file."},
      {"short file", std::string("REVIVIR\0", 8), nullptr, false, "Incorrect file size."},
      {"good", Kbn(49, 28), nullptr, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    env.bremtUi.Clear();
    FlashImageCheck check;
    EXPECT_EQ(ui.CheckFlashImageFile(Write(dir, "image.kbn", c.bytes), check, c.device), c.ok);
    const auto boxes = env.bremtUi.Boxes();
    // A refusal gives one warning and a good file gives one question, never both. No answer is
    // queued for the question, and the check then goes on as if it was accepted.
    ASSERT_EQ(boxes.size(), 1u);
    if (c.message != nullptr) {
      EXPECT_EQ(boxes[0].text, c.message);
      EXPECT_EQ(boxes[0].caption, "Warning");
    } else {
      EXPECT_EQ(boxes[0].caption, "Download Dorrin App");
      EXPECT_EQ(boxes[0].text,
                "This file is OK for flashing.\n\nFile Version: 1.2.3.4\nBoard Type: DORRIN - TX\nAdditional Type: "
                "Dorrin App.\n\nFlash Image Date: 12/14/2026 9:30\nFile Size: 9\n\nOK to proceed?");
      // The result carries the mode along with the type: 28 gives mode 1, while the download of a
      // type 27 image further down runs with mode 0.
      EXPECT_EQ(check.mode, 1);
      EXPECT_EQ(check.additionalType, 28);
    }
  }
  FlashImageCheck check;
  EXPECT_FALSE(ui.CheckFlashImageFile((dir / "missing.kbn").string(), check, nullptr));
}

// The USB boxes' own wording; the main frame's image reader keeps "Error during ...".
TEST(UsbBremtUI, ImageCheckOutOfMemory) {
  BremtUiEnv env;
  TempDir dir;
  auto& ui = env.UsbDorrins();
  // The file itself is good, so the refusal can come only from the replaced reader.
  ui.SetImageReader([](const std::string&, FLASH_IMAGE_INFO&) { return VkFlashImage::Result::NoMemory; });
  FlashImageCheck check;
  EXPECT_FALSE(ui.CheckFlashImageFile(Write(dir, "image.kbn", Kbn(49, 28)), check, nullptr));
  const auto boxes = env.bremtUi.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Errors during memory allocation.");
  EXPECT_EQ(boxes[0].caption, "Warning");
  EXPECT_EQ(VkFlashImage::MainFrameMessage(VkFlashImage::Result::NoMemory, "x", 0), "Error during memory allocation.");

  env.bremtUi.Clear();
  // Null brings back the normal reader, and the same file content passes again.
  ui.SetImageReader(nullptr);
  EXPECT_TRUE(ui.CheckFlashImageFile(Write(dir, "image.kbn", Kbn(49, 28)), check, nullptr));
}

TEST(UsbBremtUI, DownloadOnAChosenPort) {
  TempDir dir;
  {
    SCOPED_TRACE("Cancel at WARNING");
    BremtUiEnv env;
    UsbBridges one(1);
    IdleTransport idle;
    VkCommunication::CVkCommunication* transport = &idle;
    env.UsbDorrins().SetPortTransport([&](uint16_t) { return transport; });
    // The cancel answers the first box of the request, so neither the file dialog nor a download
    // may follow, and consoles can still be opened afterwards.
    env.bremtUi.QueueAnswer(IDCANCEL);
    env.UsbDorrins().RequestDownloadSoftware();
    EXPECT_TRUE(env.bremtUi.FileDialogs().empty());
    EXPECT_TRUE(env.bremtUi.downloads.empty());
    EXPECT_TRUE(env.UsbDorrins().CanOpenConsole());
    env.UsbDorrins().SetPortTransport(nullptr);
  }
  {
    SCOPED_TRACE("a Palvey image against the last online Dorrin pair");
    BremtUiEnv env;
    auto older = PairWith<CVkHAPalvey>(NamedBox<CVkUSBPalvey>("p", "", "P9")).first;
    auto last = PairWith<CVkHADorrin>(UsbDorrin()).first;
    // The order of appending matters. The image would suit a Palvey, so the refusal shows that the
    // pair added last is the one checked against.
    CVkDBHarnwell::GetInstance()->AppendDevice(older);
    CVkDBHarnwell::GetInstance()->AppendDevice(last);
    IdleTransport idle;
    VkCommunication::CVkCommunication* transport = &idle;
    env.bremtUi.QueueFile(Write(dir, "palvey.kbn", Kbn(52, 35)));
    env.UsbDorrins().DoDownloadSoftware(transport, 0);
    EXPECT_EQ(env.bremtUi.BoxTexts().back(), "This file type is not matched with the device.");
    EXPECT_TRUE(env.bremtUi.downloads.empty());
  }
  {
    SCOPED_TRACE("the dialog gets its inputs");
    BremtUiEnv env;
    IdleTransport idle;
    VkCommunication::CVkCommunication* transport = &idle;
    const std::string path = Write(dir, "dorrin.kbn", Kbn(49, 27));
    env.bremtUi.QueueFile(path);
    std::vector<bool> ports;
    // This runs while the dialog is open, the only time the port counts as busy. The answers are
    // stored and compared after the dialog has closed.
    env.bremtUi.whileRunning = [&](DownloadRecord&) {
      ports = {env.UsbDorrins().IsDeviceDownloading(3, nullptr), env.UsbDorrins().IsDeviceDownloading(4, nullptr),
               CUiInterfaceCalls().IsDeviceDownloading(3, nullptr), env.UsbDorrins().CanOpenConsole()};
    };
    env.UsbDorrins().DoDownloadSoftware(transport, 3);
    ASSERT_EQ(env.bremtUi.downloads.size(), 1u);
    const auto& d = env.bremtUi.downloads[0].inputs;
    EXPECT_EQ(d.port, 3);
    EXPECT_EQ(d.mode, 0);
    EXPECT_EQ(d.imageType, 27);
    EXPECT_EQ(d.path, path);
    EXPECT_EQ(d.protocolFlag, 0);
    EXPECT_EQ(ports, (std::vector<bool>{true, false, true, false}));
    // The port is given free when the dialog returns, without any further call.
    EXPECT_FALSE(env.UsbDorrins().IsDeviceDownloading(3, nullptr));
    EXPECT_EQ(env.bremtUi.FileDialogs()[0].title, "Open Flash Update File...");
  }
}

TEST(UsbBremtUI, DeviceRequestedTransferAndTheDialogsOwnClear) {
  BremtUiEnv env;
  auto box = UsbDorrin();
  box->SetPortNumber(3);
  auto pair = PairWith<CVkHADorrin>(box).first;
  platform::HWND window = 0;
  env.bremtUi.whileRunning = [&](DownloadRecord&) {
    window = CUiInterfaceCalls().GetBremtDownloadDlgByPort(3, nullptr);
    // Port 0 is not the one in use, so the match comes from the box.
    EXPECT_TRUE(env.UsbDorrins().IsDeviceDownloading(0, box));
    // The dialog can clear its own entry before it has closed. Consoles may be opened from then
    // on, so the lookups by port and box have to come first.
    env.UsbDorrins().SetDownloadDlg(nullptr, DOWNLOAD_NO_USB_PORT);
    EXPECT_TRUE(env.UsbDorrins().CanOpenConsole());
  };
  FLASH_IMAGE_INFO record;
  record.imageType = 35;
  record.imageLength = 512;
  // The record is passed in ready-made and the test writes no file at this path, so the image is
  // not read and checked on this route.
  EXPECT_TRUE(env.UsbDorrins().RequestDownloadSoftwareDirect("/tmp/x.kbn", record, box));
  EXPECT_EQ(window, platform::HWND(0x4D2));
  ASSERT_EQ(env.bremtUi.downloads.size(), 1u);
  EXPECT_EQ(env.bremtUi.downloads[0].inputs.mode, 1);
  EXPECT_EQ(env.bremtUi.downloads[0].inputs.protocolFlag, 1);
  EXPECT_EQ(env.bremtUi.downloads[0].inputs.dataLength, 512u);
  // A Palvey application image: the dialog asks the box for its address;
  // the box's EDID buffer goes with it.
  EXPECT_EQ(env.bremtUi.downloads[0].inputs.applicationImage, 1);
  // The dialog gets the box's own buffer, not a copy, so the box has to live as long as the dialog
  // uses it.
  EXPECT_EQ(env.bremtUi.downloads[0].inputs.edidData, box->GetEdidData());
  EXPECT_EQ(env.bremtUi.downloads[0].inputs.edidCapacity, CVkBremtBox::kEdidSize);
  record.imageType = 27;  // a bootloader
  EXPECT_TRUE(env.UsbDorrins().RequestDownloadSoftwareDirect("/tmp/x.kbn", record, box));
  ASSERT_EQ(env.bremtUi.downloads.size(), 2u);
  EXPECT_EQ(env.bremtUi.downloads[1].inputs.applicationImage, 0);
  // When no dialog can be made the request fails, so a caller doesn't take it for a finished
  // transfer.
  env.bremtUi.makeDialogs = false;
  EXPECT_FALSE(env.UsbDorrins().RequestDownloadSoftwareDirect("/tmp/x.kbn", record, box));
}

// Only a transfer whose dialog closes with IDOK counts as done: a failed or
// cancelled one closes it with IDCANCEL.
TEST(UsbBremtUI, OnlyATransferClosedWithOkIsDone) {
  struct Case {
    int dialogResult;
    bool done;
  };
  // The 0 and -1 rows rule out a looser test: -1 is not zero, so checking for any nonzero result
  // would count a failed dialog as done.
  for (Case c : {Case{IDOK, true}, Case{IDCANCEL, false}, Case{0, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.dialogResult);
    BremtUiEnv env;
    auto box = UsbDorrin();
    box->SetPortNumber(3);
    env.bremtUi.dialogResult = c.dialogResult;
    FLASH_IMAGE_INFO record;
    record.imageType = 35;
    record.imageLength = 512;
    EXPECT_EQ(env.UsbDorrins().RequestDownloadSoftwareDirect("/tmp/x.kbn", record, box), c.done);
    EXPECT_EQ(env.bremtUi.downloads.size(), 1u);
  }
}

}  // namespace
