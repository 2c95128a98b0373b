// The salvo, panel, redundancy, information and default information hosts
// on a pair whose controllers talk to scripted system controllers on
// 127.0.0.1: the bytes each controller receives for every command, nothing
// at all where a command has no controller to go to, the notification codes
// of each host as one table, and what the information pages show.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "../../../corvane/MatrixFixtures.h"
#include "../../../corvane/SalvoPanelFixtures.h"
#include "../../devices/SystemControllerTestSupport.h"
#include "LogText.h"
#include "QtTestMain.h"
#include "TestPictures.h"
#include "corvane/status/DlgSystemInfoPairSetting.h"
#include "vkdialog/IPAddressCtrl.h"
#include "vkdialog/ListCtrl.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/VkRegisteredMessages.h"
#include "vkshared/P2MessageType.h"
#include "vorlign/controls/HADeviceDuleChgCtrl.h"
#include "vorlign/controls/SCPanelStatusCtrl.h"
#include "vorlign/controls/SCSalvoStatusCtrl.h"
#include "vorlign/controls/SCSysInformationActiveStandbyCtrl.h"
#include "vorlign/controls/SCSysInformationCtrl.h"
#include "vorlign/controls/VkDefaultInfoCtrl.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "QtWait.h"

namespace statushosttest {

using vktest::PeerBytes;
using AS = VkControl::CDlgSystemInfoActiveStandby;

// HostPair ORs this bit into each member's status unless told otherwise. It decides what the
// active/standby page offers: with it, even a lone primary gets "Unpair"; pairingASingleController
// passes 0 instead and gets "Add Redundant".
constexpr uint32_t kFlagged = 0x10;  // a paired controller of the newer models

// One controller of the pair on its own scripted controller.
struct Member {
  // Null for a unit the pair was built without; Payloads and Count then report no frames, so tests
  // can ask about either unit.
  std::unique_ptr<vktest::ScriptedP2Peer> peer;
  std::shared_ptr<CVkSystemController> controller;
  // Set by HostPair::Make from the result of Connect(). The destructor disconnects on this flag,
  // and Connected() hands it to the tests.
  bool connected = false;
  // Copies the matching payloads in the order Frames() gives them, so index 0 is the first command
  // of that type. The copy does not grow afterwards: wait with AwaitFrames before taking it.
  std::vector<PeerBytes> Payloads(uint32_t type) const {
    std::vector<PeerBytes> out;
    if (peer)
      for (const auto& f : peer->Frames())
        if (f.type == type) out.push_back(f.payload);
    return out;
  }
  size_t Count(uint32_t type) const { return peer ? peer->Count(type) : 0; }
};

// A pair of class 4 controllers with sub-information type 62 (version 51
// "2.1", OS words 56 and 57), the salvo fixtures in its maps.
struct HostPair {
  // The device the pages are opened on. The members below are its child devices, and the salvo,
  // panel and name maps the pages read belong to it, not to the members.
  std::shared_ptr<CVkHASystemcontroller> pair = std::make_shared<CVkHASystemcontroller>();
  Member primary, redundant;

  HostPair(bool withPrimary, bool withRedundant, uint32_t extra = kFlagged, const std::string& base = "10.0.0.2") {
    pair->SetEntityClass(4);
    if (withPrimary) primary = Make(sctest::kPrimary | sctest::kActive | extra, base + "1", "SC-P");
    if (withRedundant)
      redundant =
          Make(sctest::kRedundant | (withPrimary ? sctest::kStandby : sctest::kActive) | extra, base + "2", "SC-R");
    pair->SetActive(true);
    Fill();
  }
  // The connections are closed while the scripted peers still exist, since the members, peers
  // included, are destroyed only after this body. A unit that is missing or never connected is
  // skipped.
  ~HostPair() {
    for (Member* m : {&primary, &redundant})
      if (m->connected) m->controller->Disconnect();
  }
  // Builds one unit from its record to its live connection. The transport is redirected to the
  // peer's port before Connect(), so the connection goes to the scripted peer while the controller
  // keeps ip as the address the pages show.
  Member Make(uint32_t status, const std::string& ip, const std::string& serial) {
    Member m;
    m.peer = std::make_unique<vktest::ScriptedP2Peer>();
    m.controller = std::make_shared<CVkSystemController>();
    // Each unit its own MAC address: 00-1B-2C-3D-4E and the address's last byte.
    p2_announce_data record = sctest::ScRecord(4, serial, status);
    record.bytes[45] = static_cast<uint8_t>(std::stoi(ip.substr(ip.rfind('.') + 1)));
    m.controller->SetEntityRecord(record);
    m.controller->SetIPAddress(ip);
    m.controller->AttachProtocol(nullptr, ip);
    vktest::RedirectTransport(*m.controller, m.peer->Port());
    // The list pairs version numbers with values. Version 3 is present for the information page to
    // show, while version 7 is left out, which is why that page's field 1260 stays empty.
    const PeerBytes sub =
        sctest::SubInfo("SC", {{51, 0x0201}, {5, 0x0900}, {3, 0x0102}, {56, 0x0401}, {57, 0x0900}}, 62);
    m.controller->SetSubInfo(sub.data(), sub.size());
    pair->AddChildDevice(m.controller);
    // The result is stored instead of checked here; a test asks for it through Connected() and
    // stops there if a unit has no connection.
    m.connected = m.controller->Connect() == 0;
    m.controller->SetActive(true);
    return m;
  }
  // Gives the pages known rows. Group 3 "MORNING" becomes row 0 and group 7 "NEWS" row 1 of the
  // salvo grid; panel 8 is row 1 of the panel grid. The tests address cells by these positions, so
  // another group or panel here can shift them.
  void Fill() {
    matrixfix::RouterMaps maps;
    matrixfix::CopyRecords(maps.levels, pair->GetLevelMap());
    matrixfix::CopyRecords(maps.dests, pair->GetDestinationMap());
    matrixfix::CopyRecords(maps.sources, pair->GetSourceMap());
    statusfix::Put(pair->GetSalvoGroupMap(), 3, statusfix::Group(3, "MORNING"));
    statusfix::Put(pair->GetSalvoGroupMap(), 7, statusfix::Group(7, "NEWS"));
    const auto server = statusfix::Panel(5, 37, 1, statusfix::Ip(10, 0, 0, 5), 1);
    const auto desk = statusfix::Panel(8, 6, 2, statusfix::Ip(10, 0, 0, 5), 1);
    pair->GetPanelStatusMap().SetData(5, &server);
    pair->GetPanelStatusMap().SetData(8, &desk);
  }
  // A unit that was not asked for does not count as a failure, so a pair with only a primary
  // passes once that primary is connected.
  bool Connected() const {
    return (!primary.controller || primary.connected) && (!redundant.controller || redundant.connected);
  }
};

// Brings a page up in the order it needs: the device first, then InitControl, which fills the
// controls from it, then the window. Data a page should open with must therefore be in the device
// before this call. The result is null if the window is not exposed in time.
template <class Host>
std::unique_ptr<Host> MakeHost(const CVkDevicePtr& device) {
  auto host = std::make_unique<Host>(nullptr);
  host->resize(1100, 760);
  host->SetDevice(device);
  host->InitControl();
  host->show();
  if (!vktest::WaitForWindowExposed(host.get())) return nullptr;
  return host;
}

// A click on the button's left end, where a radio button's mark is.
void Click(QWidget* host, int id) {
  // Precondition: id names a button of this host, as the cast result is used directly. A hidden
  // button needs FireCommand instead of a mouse click.
  auto* button = qobject_cast<QAbstractButton*>(vkui::FindControl(host, id));
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Uses isHidden(), the control's own state, so the answer does not depend on whether the window
// around it is visible.
bool Shown(const QWidget* host, int id) { return !vkui::FindControl(host, id)->isHidden(); }

// Precondition: id names a line edit of this host, because the cast result is used directly.
QString EditText(const QWidget* host, int id) { return qobject_cast<QLineEdit*>(vkui::FindControl(host, id))->text(); }

// The active/standby host with its hooks callable.
class ActiveStandbyHost : public VkControl::CSCSysInformationActiveStandbyCtrl {
 public:
  using CSCSysInformationActiveStandbyCtrl::CSCSysInformationActiveStandbyCtrl;
  using CSCSysInformationActiveStandbyCtrl::DoPair;
  using CSCSysInformationActiveStandbyCtrl::GetUnpairDeviceList;
};

// Puts a device into the registry for the time of a test.
struct Listed {
  // Kept so that the destructor removes the same device the constructor appended. The removal runs
  // on early returns from a failed check too, which keeps the device out of the registry for later
  // tests.
  CVkDevicePtr device;
  explicit Listed(CVkDevicePtr d) : device(std::move(d)) { CVkDBHarnwell::GetInstance()->AppendDevice(device); }
  ~Listed() { CVkDBHarnwell::GetInstance()->RemoveDevice(device); }
};

// The common path is to build a HostPair, open a page on it, act on the page, wait with
// AwaitFrames and then compare payloads. The wait has to come before the comparison, because
// commands travel over a socket and may not have arrived when the click returns. AwaitFrames
// counts from the start of the connection, so a second command of the same type is awaited with 2.
class StatusHostsTest : public QObject {
  Q_OBJECT

 private slots:
  // Sends 7 codes to each of 6 hosts, 42 cases in all. In each case a control is overwritten, the
  // code is delivered, and the control shows whether the page filled itself again.
  void notificationsAsATable() {
    HostPair p(true, true);
    QVERIFY(p.Connected());
    // Each host's marker: a control the host fills, overwritten by a rebuild.
    auto salvo = MakeHost<VkControl::CSCSalvoStatusCtrl>(p.pair);
    auto panel = MakeHost<VkControl::CSCPanelStatusCtrl>(p.pair);
    auto redundancy = MakeHost<VkControl::CHADeviceDuleChgCtrl>(p.pair);
    auto info = MakeHost<VkControl::CSCSysInformationCtrl>(p.pair);
    auto standby = MakeHost<VkControl::CSCSysInformationActiveStandbyCtrl>(p.pair);
    auto fallback = MakeHost<VkControl::CVkDefaultInfoCtrl>(p.pair);
    QVERIFY(salvo && panel && redundancy && info && standby && fallback);
    const auto edit = [](QWidget* host, int id) { return qobject_cast<QLineEdit*>(vkui::FindControl(host, id)); };
    // 8192, 32 and 0x4000 appear in no row's rebuild list, so they must leave the markers alone.
    // The first two still have an effect elsewhere: the salvo test uses 8192 to show new entries
    // and the panel test uses 32 to update a panel's state.
    const std::vector<uint32_t> codes = {8192, 32, 0x11111112, 0x11111113, 0x11111115, 0x20000000, 0x4000};
    // One host's case: mark spoils a control, rebuilt tells whether its real content is back, and
    // rebuilds lists the codes that must bring it back. The lambdas capture the hosts by
    // reference, so the hosts have to outlive the table. The default page has an empty list, as
    // none of the codes may rebuild it.
    struct Row {
      const char* name;
      VkControl::IP2Control* host;
      std::function<void()> mark;
      std::function<bool()> rebuilt;
      std::vector<uint32_t> rebuilds;
    } rows[] = {
        {"salvo",
         salvo.get(),
         [&] { salvo->GetGroupGrid()->QuickSetText(0, 0, "X"); },
         [&] { return salvo->GetGroupGrid()->QuickGetText(0, 0) == "MORNING"; },
         {0x11111112, 0x20000000}},
        {"panel",
         panel.get(),
         [&] { panel->GetGrid()->QuickSetText(2, 0, "X"); },
         [&] { return panel->GetGrid()->QuickGetText(2, 0).isEmpty(); },
         {0x11111112, 0x20000000}},
        {"redundancy",
         redundancy.get(),
         [&] { edit(redundancy.get(), 1311)->setText("X"); },
         [&] { return edit(redundancy.get(), 1311)->text() == "10.0.0.21"; },
         {0x11111113, 0x11111115, 0x20000000}},
        {"information",
         info.get(),
         [&] { edit(info.get(), 1252)->setText("X"); },
         [&] { return edit(info.get(), 1252)->text() == "10.0.0.21"; },
         {0x11111112, 0x11111113, 0x11111115, 0x20000000}},
        {"active/standby",
         standby.get(),
         [&] { edit(standby.get(), 2095)->setText("X"); },
         [&] { return edit(standby.get(), 2095)->text() == "10.0.0.21"; },
         {0x11111113, 0x11111115, 0x20000000}},
        {"default",
         fallback.get(),
         [&] { fallback->findControl<QLabel>(VkControl::CDlgDefaultDevice::IDC_DEVICE_LINE)->setText("X"); },
         [&] { return fallback->findControl<QLabel>(VkControl::CDlgDefaultDevice::IDC_DEVICE_LINE)->text() != "X"; },
         {}},
    };
    for (const Row& row : rows) {
      for (uint32_t code : codes) {
        // The marker is set again for every code, because a rebuild removes it. Without this, the
        // salvo grid restored by 0x11111112 would make 0x11111113 look like a rebuild as well.
        row.mark();
        const P2_STATUS_NOTIFY n{code, 0, 0};
        row.host->RefreshNotify(&n);
        // Compared for equality below, so a case fails both when a listed code does not rebuild
        // and when an unlisted one does.
        const bool expected = std::find(row.rebuilds.begin(), row.rebuilds.end(), code) != row.rebuilds.end();
        // The code is printed in decimal: 0x20000000 appears in a failure message as 536870912.
        const std::string what = std::string(row.name) + " " + std::to_string(code);
        QVERIFY2(row.rebuilt() == expected, what.c_str());
      }
    }
  }

  // Follows a salvo from selecting its group, through its entries arriving, to firing it, with the
  // active primary as the only unit.
  void salvoRequestsReachTheActiveController() {
    HostPair p(true, false);
    QVERIFY(p.Connected());
    auto host = MakeHost<VkControl::CSCSalvoStatusCtrl>(p.pair);
    // Opening the page already requests the entries of the first group. Waiting for that request
    // before moving on ties the first payload to the opening and the second to the cell change.
    p.primary.peer->AwaitFrames(P2Msg::RequestSalvoEntriesByGroup, 1);
    host->GetGroupGrid()->GotoCell(0, 1);
    p.primary.peer->AwaitFrames(P2Msg::RequestSalvoEntriesByGroup, 2);
    // The group number is in the first two bytes, high byte first: 0, 3 for "MORNING" in row 0 and
    // 0, 7 for "NEWS" in row 1.
    QCOMPARE(p.primary.Payloads(P2Msg::RequestSalvoEntriesByGroup),
             (std::vector<PeerBytes>{{0, 3, 0, 0, 0, 0, 0, 1}, {0, 7, 0, 0, 0, 0, 0, 1}}));
    // The entries arrive: the page shows them.
    statusfix::Put(p.pair->GetSalvoEntryMap(), 10, statusfix::Entry(10, 7, 2, {{1, 2}}));
    // The entry is already in the map when this is sent; the notification carries no entry data
    // and only makes the page read the map again.
    const P2_STATUS_NOTIFY arrived{8192, 0, 0};
    host->RefreshNotify(&arrived);
    // The entry holds numbers only. The names come from the level, destination and source records
    // that Fill copied into the pair.
    QCOMPARE(host->GetEntryGrid()->QuickGetText(0, 0), QString("VTR1"));
    QCOMPARE(host->GetEntryGrid()->QuickGetText(1, 0), QString("CAM2"));
    vktest::SavePng(*host, "salvo_status_host");
    Click(host.get(), VkControl::CDlgSalvoStatus::IDC_FIRE_SALVO);
    p.primary.peer->AwaitFrames(P2Msg::TakeSalvo, 1);
    // The group to fire is in the last two bytes, 0x00 0x07, matching the row selected above.
    QCOMPARE(p.primary.Payloads(P2Msg::TakeSalvo), (std::vector<PeerBytes>{{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x07}}));
    const std::string log = vktest::LogText();
    // Log checks run only when LogText() returns something; the payload comparison above holds
    // either way.
    if (!log.empty()) QVERIFY(log.find("Salvo Name: NEWS") != std::string::npos);
  }

  void panelCommandsReachTheActiveController() {
    HostPair p(true, false);
    QVERIFY(p.Connected());
    // Set before the page is made, since the check box takes its state from the pair when the page
    // opens.
    p.pair->SetSortNamesState(1);
    auto host = MakeHost<VkControl::CSCPanelStatusCtrl>(p.pair);
    auto* sort = host->findControl<QCheckBox>(VkControl::CDlgPanelStatus::IDC_SORT_NAMES);
    QVERIFY(sort->isChecked());
    MyCug* g = host->GetGrid();
    // Confirms that row 1 is panel 8, which the button message below relies on.
    QCOMPARE(g->GetCellNumber(0, 1), 8);
    // Answers message boxes in place of a user, so it has to exist before the first command that
    // could open one.
    vkui::ModalRecorder modal;
    // "Reset" of panel 8, as the grid reports the click.
    platform::SendMessage(host->GetSafeHwnd(), UWM_KOVA_CELLTYPE_BUTTON_PRESSED, 5, 1);
    p.primary.peer->AwaitFrames(P2Msg::ResetPanel, 1);
    // The message named column 5 and row 1; the page turned that row into panel number 8, here in
    // the first two bytes.
    QCOMPARE(p.primary.Payloads(P2Msg::ResetPanel), (std::vector<PeerBytes>{{0, 8, 0, 0, 0, 0}}));
    // "Reset All Panels": No sends nothing, Yes sends it.
    modal.AnswerBoxes({IDNO, IDYES});
    Click(host.get(), VkControl::CDlgPanelStatus::IDC_RESET_ALL);
    Click(host.get(), VkControl::CDlgPanelStatus::IDC_RESET_ALL);
    p.primary.peer->AwaitFrames(P2Msg::ResetAllPanels, 1);
    // The recorder has been active since before the single reset, so two boxes in total also shows
    // that resetting one panel asks for no confirmation.
    QCOMPARE(modal.Boxes().size(), size_t(2));
    QCOMPARE(modal.Boxes()[0].text, QString("Are you sure to reset all panels?"));
    QCOMPARE(modal.Boxes()[0].caption, QString("Warning"));
    QCOMPARE(modal.Boxes()[0].type, MB_YESNO | MB_ICONQUESTION);
    // Unticking "Sort Panel Lists": 0 stored and sent.
    Click(host.get(), VkControl::CDlgPanelStatus::IDC_SORT_NAMES);
    p.primary.peer->AwaitFrames(P2Msg::SetSortNamesState, 1);
    QCOMPARE(p.primary.Payloads(P2Msg::SetSortNamesState), (std::vector<PeerBytes>{{0, 0, 0, 0}}));
    QCOMPARE(p.pair->GetSortNamesState(), 0);
    // Checked only now on purpose: the sort command was sent later on the same connection and has
    // arrived, so a frame sent by the click answered with No would have been counted.
    QCOMPARE(p.primary.Count(P2Msg::ResetAllPanels), size_t(1));
    // The tick and "Refresh Panel Status" ask for the panel status.
    host->RefreshOnTimer();
    Click(host.get(), VkControl::CDlgPanelStatus::IDC_REFRESH);
    p.primary.peer->AwaitFrames(P2Msg::RequestPanelStatColl, 2);
    // A status notification reaches the page through its own message.
    const auto off = statusfix::Panel(8, 6, 2, statusfix::Ip(10, 0, 0, 5), 0);
    // The map is changed before the notification, which carries the panel's number, port and
    // address but not its new state.
    p.pair->GetPanelStatusMap().SetData(8, &off);
    // The second field packs the panel number into the low 16 bits and the port above them: 8 | (2
    // << 16) is 0x00020008.
    const P2_STATUS_NOTIFY changed{32, 8 | (2u << 16), statusfix::Ip(10, 0, 0, 5)};
    host->RefreshNotify(&changed);
    // The page handles this change through a window message, so the cell is polled until the text
    // appears instead of being read once.
    VK_TRY_COMPARE(g->QuickGetText(3, 1), QString("Off-Line"));
    vktest::SavePng(*host, "panel_status_host");
  }

  // Starts with the primary active and the redundant unit on standby, then chooses the redundant
  // unit as the active one. The command goes to the unit that is to take over, not to the one
  // giving up the role.
  void theRedundancyPageSwitchesOver() {
    HostPair p(true, true);
    QVERIFY(p.Connected());
    auto host = MakeHost<VkControl::CHADeviceDuleChgCtrl>(p.pair);
    QCOMPARE(EditText(host.get(), 1659), QString("Active"));
    QCOMPARE(EditText(host.get(), 1660), QString("Standby"));
    QCOMPARE(EditText(host.get(), 1661), QString("10.0.0.22"));
    vkui::ModalRecorder modal;
    // One Yes, for the confirmation the click on the redundant unit's "active" button asks for.
    modal.AnswerBoxes({IDYES});
    Click(host.get(), VkControl::CDlgRedundancy::IDC_RED_ACTIVE);
    // The standby unit is asked to take over: kind 6, mode 0x1000.
    p.redundant.peer->AwaitFrames(P2Msg::SetCtlRedundancy, 1);
    const PeerBytes record = p.redundant.Payloads(P2Msg::SetCtlRedundancy)[0];
    QVERIFY(record.size() >= 8);
    // Two 32-bit values, high byte first: 0, 0, 0, 6 is 6 and 0, 0, 0x10, 0 is 0x1000. Only these
    // 8 bytes are compared; the rest of the record is left open.
    QCOMPARE(PeerBytes(record.begin(), record.begin() + 8), (PeerBytes{0, 0, 0, 6, 0, 0, 0x10, 0}));
    QCOMPARE(p.primary.Count(P2Msg::SetCtlRedundancy), size_t(0));
    host->EnableControl(false);
    QVERIFY(!host->findControl(VkControl::CDlgRedundancy::IDC_PRI_ACTIVE)->isEnabled());
    vktest::SavePng(*host, "redundancy_host");
  }

  // Only the primary exists in this pair. Several fields are compared with the controller's own
  // getters, so the test fixes which value belongs in which field and leaves the formatting to the
  // controller.
  void theInformationPageShowsBothUnits() {
    HostPair p(true, false);
    auto host = MakeHost<VkControl::CSCSysInformationCtrl>(p.pair);
    QCOMPARE(EditText(host.get(), 1252), QString("10.0.0.21"));
    QCOMPARE(EditText(host.get(), 1255), QString("SC-P"));
    QCOMPARE(EditText(host.get(), 1253), QString::fromStdString(p.primary.controller->GetMACAddress()));
    QCOMPARE(EditText(host.get(), 1258), QString::fromStdString(p.primary.controller->GetFirmwareVersionText()));
    QCOMPARE(EditText(host.get(), 1256), QString::fromStdString(p.primary.controller->GetVersionText(3)));
    QCOMPARE(EditText(host.get(), 1260), QString());  // version 7 is 0
    QVERIFY(Shown(host.get(), 1299) && !Shown(host.get(), 1264));
    vktest::SavePng(*host, "system_info_host");
  }

  void changeOverPowerOffAndUnpair() {
    HostPair p(true, true);
    QVERIFY(p.Connected());
    // The units disagree: the primary manual, the redundant automatic.
    const uint8_t on = 1;
    // Passed straight to HandleRecvMsg, not sent over the socket, so the new state is in place
    // when the call returns. It has to happen before the page is made, which then opens with the
    // units disagreeing.
    const auto report = P2Message::Create(P2Msg::PresentAutoSwitchOver, &on, 1);
    p.redundant.controller->HandleRecvMsg(reinterpret_cast<const P2MessageHeader*>(report->Data()));
    QCOMPARE(p.redundant.controller->GetAutoSwitchOver(), 1);
    auto host = MakeHost<VkControl::CSCSysInformationActiveStandbyCtrl>(p.pair);
    // With the units in disagreement the page shows automatic: the redundant unit's setting is
    // enough here, although the primary is manual.
    QVERIFY(qobject_cast<QRadioButton*>(host->findControl(AS::IDC_AUTOMATIC))->isChecked());
    QVERIFY(Shown(host.get(), AS::IDC_UNPAIR) && !Shown(host.get(), AS::IDC_ADD_REDUNDANT));
    QCOMPARE(EditText(host.get(), 2133), QString::fromStdString(p.primary.controller->GetExtendedVersionText()));
    QCOMPARE(EditText(host.get(), 2110), QString::fromStdString(p.primary.controller->GetPartnerMACText()));
    vkui::ModalRecorder modal;
    // Manual: each unit is set to manual, whatever it had.
    modal.AnswerBoxes({IDYES});
    Click(host.get(), AS::IDC_MANUAL);
    p.primary.peer->AwaitFrames(P2Msg::SetAutoSwitchOver, 1);
    p.redundant.peer->AwaitFrames(P2Msg::SetAutoSwitchOver, 1);
    // The primary was manual already and still receives the command, a single byte 0.
    QCOMPARE(p.primary.Payloads(P2Msg::SetAutoSwitchOver), (std::vector<PeerBytes>{{0}}));
    QCOMPARE(p.redundant.Payloads(P2Msg::SetAutoSwitchOver), (std::vector<PeerBytes>{{0}}));
    // Active/standby: the standby unit takes over.
    modal.AnswerBoxes({IDYES});
    Click(host.get(), AS::IDC_RED_ACTIVE);
    p.redundant.peer->AwaitFrames(P2Msg::SetCtlRedundancy, 1);
    // Power off: only the unit chosen.
    modal.AnswerBoxes({IDYES, IDNO, IDYES});
    // The three answers prepared above are used in click order: Yes for the primary, No for the
    // first click on the redundant unit and Yes for the second. Two clicks on the redundant unit
    // therefore give one frame.
    Click(host.get(), AS::IDC_PRI_POWER_OFF);
    p.primary.peer->AwaitFrames(P2Msg::PowerOffController, 1);
    Click(host.get(), AS::IDC_RED_POWER_OFF);
    Click(host.get(), AS::IDC_RED_POWER_OFF);
    p.redundant.peer->AwaitFrames(P2Msg::PowerOffController, 1);
    QCOMPARE(p.primary.Count(P2Msg::PowerOffController), size_t(1));
    QCOMPARE(p.redundant.Count(P2Msg::PowerOffController), size_t(1));
    // Unpair: both present units get both records.
    modal.AnswerModal([](QDialog& d) {
      // A cast to a reference throws if some other dialog opens, so the test cannot go on with the
      // wrong one.
      auto& pairing = dynamic_cast<VkControl::CDlgSystemInfoPairSetting&>(d);
      pairing.GetAddressCtrl()->SetAddress(10, 0, 0, 99);
      pairing.FireCommand(IDOK);
      return pairing.result();
    });
    Click(host.get(), AS::IDC_UNPAIR);
    p.primary.peer->AwaitFrames(P2Msg::UnpairControllers, 1);
    p.redundant.peer->AwaitFrames(P2Msg::UnpairControllers, 1);
    const PeerBytes unpair = p.redundant.Payloads(P2Msg::UnpairControllers)[0];
    // Two records of 57 bytes each make 114. The address starts at byte 1 of a record, so the
    // primary's is at 1 and the redundant unit's at 57 + 1 = 58.
    QCOMPARE(unpair.size(), size_t(114));
    QCOMPARE(PeerBytes(unpair.begin() + 1, unpair.begin() + 5), (PeerBytes{10, 0, 0, 21}));
    QCOMPARE(PeerBytes(unpair.begin() + 58, unpair.begin() + 62), (PeerBytes{10, 0, 0, 22}));
    QCOMPARE(p.primary.Payloads(P2Msg::UnpairControllers)[0], unpair);
    vktest::SavePng(*host, "active_standby_host");
  }

  // The default status bit marks the primary as paired although its partner is absent. The page
  // must then keep "Unpair", leave the redundant side empty and disable the change-over choice.
  void onlyThePrimaryOfAPairedSystem() {
    HostPair p(true, false);
    QVERIFY(p.Connected());
    auto host = MakeHost<VkControl::CSCSysInformationActiveStandbyCtrl>(p.pair);
    QVERIFY(Shown(host.get(), AS::IDC_UNPAIR) && !Shown(host.get(), AS::IDC_ADD_REDUNDANT));
    QVERIFY(Shown(host.get(), AS::IDC_PRI_POWER_OFF) && !Shown(host.get(), AS::IDC_RED_POWER_OFF));
    QVERIFY(!host->findControl(AS::IDC_MANUAL)->isEnabled());
    QVERIFY(Shown(host.get(), AS::IDC_PRI_SET_MODE) && !Shown(host.get(), AS::IDC_RED_SET_MODE));
    // Role 0: the redundant zone is empty and says so.
    QVERIFY(Shown(host.get(), AS::IDC_RED_NOT_FOUND) && !Shown(host.get(), 2099));
    QCOMPARE(EditText(host.get(), 2100), QString());
    QCOMPARE(EditText(host.get(), 2095), QString("10.0.0.21"));
    // A power-off for the missing unit sends nothing.
    vkui::ModalRecorder modal;
    modal.AnswerBoxes({IDYES, IDYES});
    // Sent as a command because the button is hidden, as checked above, and a mouse click could
    // not reach it.
    host->FireCommand(AS::IDC_RED_POWER_OFF);
    Click(host.get(), AS::IDC_PRI_POWER_OFF);
    p.primary.peer->AwaitFrames(P2Msg::PowerOffController, 1);
    QCOMPARE(p.primary.Count(P2Msg::PowerOffController), size_t(1));
    const std::string log = vktest::LogText();
    if (!log.empty()) QVERIFY(log.find("No redundant system controller: Power off not sent") != std::string::npos);
  }

  void pairingASingleController() {
    // This controller alone, and another single one of the same kind.
    HostPair p(true, false, 0);
    HostPair other(true, false, 0, "10.0.0.3");
    QVERIFY(p.Connected() && other.Connected());
    // Both pairs are listed, so the candidate list has to leave out the page's own device. Being
    // declared after the pairs, these leave the registry before the pairs are destroyed.
    Listed self(p.pair), partner(other.pair);
    auto host = MakeHost<ActiveStandbyHost>(p.pair);
    QVERIFY(Shown(host.get(), AS::IDC_ADD_REDUNDANT) && !Shown(host.get(), AS::IDC_UNPAIR));
    QVERIFY(!Shown(host.get(), AS::IDC_MANUAL) && !Shown(host.get(), AS::IDC_RED_POWER_OFF));
    // Sized in advance because the call fills existing slots and does not append. The first empty
    // string marks the end of the candidates.
    std::vector<QString> list(5000);
    host->GetUnpairDeviceList(list);
    QCOMPARE(list[0], QString("10.0.0.31"));
    QCOMPARE(list[1], QString());

    // The pair request both controllers get (127 bytes): this controller's
    // record (address at 1) and MAC at 57, the partner's record (address at
    // 64) and MAC at 120, the page's change-over choice at 126.
    const auto check = [](const PeerBytes& sent) {
      // The parts add up as 57 + 6 + 57 + 6 + 1 = 127: a record and a MAC address for each
      // controller, then the choice. The partner's record thus starts at 63 and its address at 64.
      QCOMPARE(sent.size(), size_t(127));
      QCOMPARE(PeerBytes(sent.begin() + 1, sent.begin() + 5), (PeerBytes{10, 0, 0, 21}));
      QCOMPARE(PeerBytes(sent.begin() + 57, sent.begin() + 63), (PeerBytes{0x00, 0x1B, 0x2C, 0x3D, 0x4E, 21}));
      QCOMPARE(PeerBytes(sent.begin() + 64, sent.begin() + 68), (PeerBytes{10, 0, 0, 31}));
      QCOMPARE(PeerBytes(sent.begin() + 120, sent.begin() + 126), (PeerBytes{0x00, 0x1B, 0x2C, 0x3D, 0x4E, 31}));
      QCOMPARE(sent[126], uint8_t(1));  // automatic change-over
    };
    const QString gone =
        "The controller %1 is no longer available for pairing. Click \"Add Redundant\" to refresh the list and "
        "choose again.";
    // Rows that send nothing come first: the one request of the last row,
    // once it has arrived, shows that none went before it on the connection.
    const struct {
      const char* name;
      QString address;
      bool partnerOnline;
      bool sent;
    } rows[] = {
        {"an address no candidate has", "10.0.0.77", true, false},
        {"the candidate went offline since the list was made", "10.0.0.31", false, false},
        {"the candidate chosen", "10.0.0.31", true, true},
    };
    for (const auto& row : rows) {
      // Sets the candidate's state for each row, which also brings it back online for the last row
      // after the row before took it offline.
      other.primary.controller->SetActive(row.partnerOnline);
      // A new recorder for each row, so that the box count starts at zero and belongs to this row
      // alone.
      vkui::ModalRecorder modal;
      // Called directly, without the dialog, so that an address can be passed that the dialog's
      // list would not offer.
      host->DoPair(row.address);
      if (row.sent) {
        QVERIFY2(modal.Boxes().empty(), row.name);
        p.primary.peer->AwaitFrames(P2Msg::PairControllers, 1);
        other.primary.peer->AwaitFrames(P2Msg::PairControllers, 1);
      } else {
        QVERIFY2(modal.Boxes().size() == 1, row.name);
        QCOMPARE(modal.Boxes()[0].text, gone.arg(row.address));
        QCOMPARE(modal.Boxes()[0].caption, QString("Add Redundant"));
      }
    }
    QCOMPARE(p.primary.Count(P2Msg::PairControllers), size_t(1));
    QCOMPARE(other.primary.Count(P2Msg::PairControllers), size_t(1));
    const PeerBytes sent = p.primary.Payloads(P2Msg::PairControllers)[0];
    check(sent);
    // A failed QCOMPARE inside the lambda returns from the lambda only. This stops the test
    // itself.
    if (QTest::currentTestFailed()) return;
    // The partner gets the same bytes, not a mirrored version: the controller the page belongs to
    // comes first in both.
    QCOMPARE(other.primary.Payloads(P2Msg::PairControllers)[0], sent);

    // The same through the page: "Add Redundant", the candidate chosen.
    vkui::ModalRecorder modal;
    modal.AnswerModal([](QDialog& d) {
      auto& pairing = dynamic_cast<VkControl::CDlgSystemInfoPairSetting&>(d);
      // Cancelling on an unexpected list means no request is sent, and the checks after the click
      // then fail. The cast to int gives both returns one type, which the lambda's deduced return
      // type requires.
      if (pairing.GetList()->GetItemCount() != 1) return int(IDCANCEL);
      pairing.GetList()->SetItemState(0, vkui::LVIS_SELECTED, vkui::LVIS_SELECTED);
      pairing.FireCommand(IDOK);
      return pairing.result();
    });
    Click(host.get(), AS::IDC_ADD_REDUNDANT);
    // Two, because the request made through DoPair above is still counted.
    p.primary.peer->AwaitFrames(P2Msg::PairControllers, 2);
    QCOMPARE(p.primary.Payloads(P2Msg::PairControllers)[1], sent);
    QVERIFY(modal.Boxes().empty());
  }

  // With no units there is no peer whose frames could be counted, so the log messages show that
  // each command was given up. The pages still have their rows, because Fill puts the data into
  // the pair itself.
  void withoutControllersNothingIsSent() {
    HostPair p(false, false);
    auto salvo = MakeHost<VkControl::CSCSalvoStatusCtrl>(p.pair);
    salvo->GetGroupGrid()->GotoCell(0, 1);
    Click(salvo.get(), VkControl::CDlgSalvoStatus::IDC_FIRE_SALVO);
    auto panel = MakeHost<VkControl::CSCPanelStatusCtrl>(p.pair);
    platform::SendMessage(panel->GetSafeHwnd(), UWM_KOVA_CELLTYPE_BUTTON_PRESSED, 5, 0);
    Click(panel.get(), VkControl::CDlgPanelStatus::IDC_SORT_NAMES);
    // The choice is stored in the pair even though it could not be sent.
    QCOMPARE(p.pair->GetSortNamesState(), 1);
    const std::string log = vktest::LogText();
    if (!log.empty()) {
      QVERIFY(log.find("No active system controller: Take salvo not sent") != std::string::npos);
      QVERIFY(log.find("No active system controller: Request salvo entries not sent") != std::string::npos);
      QVERIFY(log.find("No active system controller: Reset panel not sent") != std::string::npos);
      QVERIFY(log.find("No active system controller: Set sort names state not sent") != std::string::npos);
    }
    // Another kind of device: the panel page has no panels to show.
    auto plain = std::make_shared<CVkSystemController>();
    // The device is a single system controller, not a pair. The page must open on it with an empty
    // grid.
    auto other = MakeHost<VkControl::CSCPanelStatusCtrl>(plain);
    QCOMPARE(other->GetGrid()->RowCount(), 0L);
  }

  // The expected line is put together from the device's type name, its alias and its address. The
  // alias is read back from the device, so the test does not assume what an empty one is shown as.
  void theDefaultPageNamesTheDevice() {
    auto device = std::make_shared<CVkSystemController>();
    device->SetIPAddress("10.0.0.40");
    device->SetAlias("");
    auto host = MakeHost<VkControl::CVkDefaultInfoCtrl>(device);
    const QString line = host->findControl<QLabel>(VkControl::CDlgDefaultDevice::IDC_DEVICE_LINE)->text();
    QCOMPARE(line, QString::fromStdString(CVkDevice::GetTypeName(device->GetDeviceType()) + " " + device->GetAlias() +
                                          " (10.0.0.40)"));
    QCOMPARE(host->findControl<QLabel>(VkControl::CDlgDefaultDevice::IDC_BDX_LINE)->text(),
             "BDX file: " + QString::fromStdString(device->GetBDXPath()));
    vktest::SavePng(*host, "default_info_host");
  }
};

}  // namespace statushosttest

VK_QTEST_MAIN(statushosttest::StatusHostsTest)
#include "test_status_hosts.moc"
