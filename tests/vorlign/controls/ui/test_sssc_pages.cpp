// A small-scale chassis whose controller pair (entity class 13) talks to a
// scripted controller on 127.0.0.1, and a panel network on 127.0.0.1, opened
// in the running shell: the chassis's Status page names "Melko 3" with the
// Saltor 1500 captions; the pair's Status > Salvo Status fires a salvo at the
// controller; the panel network's Panel Status page lists the panels it
// reported, and a row's "Reset" reaches the panel network.
#include <QPushButton>
#include <QtTest>
#include <cstring>

#include "../../../corvane/SalvoPanelFixtures.h"
#include "../../bdx/ui/ViewTestSupport.h"
#include "DrelmHostSupport.h"
#include "QtTestMain.h"
#include "SSSCHostSupport.h"
#include "ScriptedUiServices.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/VkRegisteredMessages.h"
#include "vorlign/bdx/ui/P2ChildFrame.h"
#include "vorlign/bdx/ui/P2MenuView.h"
#include "vorlign/controls/DrelmPanelStatusCtrl.h"
#include "vorlign/controls/SCinSSSCSalvoStatusCtrl.h"
#include "vorlign/controls/SSSCStatusCtrl.h"
#include "vorlign/devices/VkSSSC.h"
#include "vorlign/shell/DocTemplateTable.h"
#include "vorlign/shell/MainFrame.h"
#include "QtWait.h"

namespace test_sssc_pages {

using ssschost::EditText;
using ssschost::GroupTitle;
using vktest::PeerBytes;

// Sub-entity 1's status (id at 0): one good power supply (status word at 5),
// one failed fan (151), one good rail (88), temperature word 0x00A5 at 221.
PeerBytes SubStatus() {
  PeerBytes r(259, 0);
  r[1] = 1;
  r[2] = 1;
  r[88] = 0x80;
  r[3] = 1;
  r[5] = 0x80;
  // Nothing is written at 151, so the zero fill is what makes the fan the failed one, and the
  // Status page test expects "FAN = ERROR" from it.
  r[148] = 1;
  // Words are big-endian: the high byte at 221 stays zero and the low byte goes to 222.
  r[222] = 0xA5;
  return r;
}

// A panel status collection: count at 2, 64-byte records from 6 (id at 0,
// type at 2, port at 6, address at 7, status byte at 63).
PeerBytes PanelCollection(std::initializer_list<uint16_t> ids) {
  // Two ids give 6 + 2 * 64 = 134 bytes. Only the low byte of the big-endian count is written, at
  // 3, so a list must stay below 256 ids.
  PeerBytes p(6 + 64 * ids.size(), 0);
  p[3] = static_cast<uint8_t>(ids.size());
  size_t at = 6;
  for (uint16_t id : ids) {
    // Ids go in high byte first: 20 becomes 0x00, 0x14, the same two bytes that the reset request
    // for that panel carries back.
    p[at] = static_cast<uint8_t>(id >> 8);
    p[at + 1] = static_cast<uint8_t>(id);
    p[at + 5] = 6;
    p[at + 6] = 1;
    p[at + 7] = 10, p[at + 8] = 0, p[at + 9] = 0, p[at + 10] = 41;
    p[at + 63] = 1;
    at += 64;
  }
  return p;
}

// Members are destroyed in reverse order, so the services outlive the scope that refers to them,
// and the frame rig goes before the devices it displays. The destructor body runs ahead of all
// that and takes the views and the connection down in a fixed order.
struct Shell {
  vktest::ScriptedUiServices services;
  vktest::ScopedUiServices servicesScope{services};
  vktest::ScriptedP2Peer device{sctest::SystemControllerScript(sctest::SubInfo("MELKO", {{26, 0x0103}}))};
  std::shared_ptr<CVkSSSC> chassis = std::make_shared<CVkSSSC>();
  std::shared_ptr<CVkHASystemcontroller> pair = std::make_shared<CVkHASystemcontroller>();
  std::shared_ptr<CVkSystemController> member = std::make_shared<CVkSystemController>();
  shelltest::FrameRig rig;

  // The chassis with its pair of class 13: one active unit on the scripted
  // controller, 64 x 32, its sub-entity status reported.
  bool Open() {
    // Steps run from the inside out: the member gets its record and transport, joins the pair, the
    // pair joins the chassis, and only then is the connection opened. A false return leaves a
    // partly built Shell, which the destructor accepts.
    pair->SetEntityClass(13);
    p2_announce_data record = sctest::ScRecord(13, "SS-1", sctest::kPrimary | sctest::kActive);
    // These two bytes carry the matrix size that edit 1909 shows as "64 X 32".
    record.bytes[79] = 64;
    record.bytes[81] = 32;
    member->SetEntityRecord(record);
    member->AttachProtocol(nullptr, "10.0.0.5");
    vktest::RedirectTransport(*member, device.Port());
    member->SetDiscovered(true);
    pair->AddChildDevice(member);
    chassis->AddChildDevice(pair);
    chassis->SetIPAddress("10.0.0.5");
    if (member->Connect() != 0) return false;
    member->SetActive(true);
    pair->SetActive(true);
    chassis->SetActive(true);
    pair->CreateConfiguration(5);
    const PeerBytes status = SubStatus();
    const auto report = P2Message::Create(P2Msg::PresentSubentityStat, status.data(), status.size());
    // The status is handed straight to the receive handler instead of going through the scripted
    // controller, so it is in place before the first page is opened.
    member->HandleRecvMsg(reinterpret_cast<const P2MessageHeader*>(report->Data()));
    CP2ChildFrame::RegisterTemplate();
    if (rig.Create() != 0) return false;
    rig.frame->resize(1300, 900);
    rig.frame->show();
    return true;
  }
  // Null stands for two failures: the main frame did not load the device, or the device's child
  // frame is not a CP2ChildFrame.
  CP2ChildFrame* Load(const CVkDevicePtr& device) {
    if (!rig.frame->LoadDevice(device, true, -1)) return nullptr;
    return qobject_cast<CP2ChildFrame*>(rig.frame->GetDeviceChildFrame(device));
  }
  ~Shell() {
    // The frame is missing when Open() gave up early. Otherwise both devices are closed, although
    // a test loads just one of them, and this happens while the main frame still exists.
    if (rig.frame) {
      rig.frame->DestroyDeviceFrame(chassis);
      rig.frame->DestroyDeviceFrame(pair);
    }
    rig.frame.reset();
    // The template table is a singleton that outlives this Shell, so the factory registered by
    // Open() is taken out again before the next test registers its own.
    CDocTemplateTable::Instance().RegisterChildFrameFactory("P2Device", nullptr);
    member->Disconnect();
  }
};

class SsscPagesTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this once before the test functions. The folders are isolated first, so the
  // workspace file is written after the switch.
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void theChassisStatusPage() {
    Shell s;
    // QVERIFY returns from the function on failure; the Shell is a local, so its destructor still
    // cleans up.
    QVERIFY(s.Open());
    CP2ChildFrame* view = s.Load(s.chassis);
    QVERIFY(view);
    QVERIFY(viewtest::ChoosePage(*view, "Status"));
    auto* status = viewtest::PageHost<VkControl::CSSSCStatusCtrl>(*view);
    QVERIFY(status && status->isVisible());
    // The page keeps its place, with its size from the description.
    QVERIFY(status->width() >= status->sizeHint().width() / 2 && status->height() > 100);
    QCOMPARE(GroupTitle(status, 1912), QString("Melko 3"));
    QCOMPARE(GroupTitle(status, 2049), QString("SALTOR1500 PRIMARY"));
    QCOMPARE(GroupTitle(status, 2050), QString("SALTOR1500 REDUNDANT"));
    QCOMPARE(EditText(status, 1898), QString("Active"));
    QCOMPARE(EditText(status, 1900), QString("+24V = OK"));
    QCOMPARE(EditText(status, 1901), QString("FAN = ERROR"));
    QCOMPARE(EditText(status, 1909), QString("64 X 32"));
    QCOMPARE(EditText(status, 1910), QString("OK"));
    QCOMPARE(EditText(status, 1911), QString("37 "));
    shelltest::SaveShot(s.rig.frame.get(), "sssc_status_page_main_frame");
  }

  void thePairsSalvoStatusPage() {
    Shell s;
    QVERIFY(s.Open());
    // The groups are in the pair's map before the page is loaded, which lets the grid show them
    // without a reply from the controller.
    statusfix::Put(s.pair->GetSalvoGroupMap(), 3, statusfix::Group(3, "MORNING"));
    statusfix::Put(s.pair->GetSalvoGroupMap(), 7, statusfix::Group(7, "NEWS"));
    CP2ChildFrame* view = s.Load(s.pair);
    QVERIFY(view);
    QVERIFY(viewtest::ChoosePage(*view, "Salvo Status"));
    auto* salvo = viewtest::PageHost<VkControl::CSCinSSSCSalvoStatusCtrl>(*view);
    QVERIFY(salvo && salvo->isVisible());
    QVERIFY(salvo->width() > 100 && salvo->height() > 100);
    QCOMPARE(salvo->GetGroupGrid()->QuickGetText(0, 1), QString("NEWS"));
    // Row 1 is group 7. Selecting it makes the page request that group's entries, and the wait
    // below lets this request arrive before the button is clicked.
    salvo->GetGroupGrid()->GotoCell(0, 1);
    s.device.AwaitFrames(P2Msg::RequestSalvoEntriesByGroup, 1);
    salvo->findControl<QPushButton>(VkControl::CDlgSalvoStatus::IDC_FIRE_SALVO)->click();
    s.device.AwaitFrames(P2Msg::TakeSalvo, 1);
    // Stays empty if no take was recorded, so the comparison fails instead of reading a missing
    // frame. The last two expected bytes are group 7, big-endian.
    PeerBytes fired;
    for (const auto& f : s.device.Frames())
      if (f.type == P2Msg::TakeSalvo) fired = f.payload;
    QCOMPARE(fired, (PeerBytes{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x07}));
    shelltest::SaveShot(s.rig.frame.get(), "sssc_pair_salvo_status_page_main_frame");
  }

  void thePanelNetworksPanelStatusPage() {
    vktest::ScriptedUiServices services;
    vktest::ScopedUiServices servicesScope{services};
    drelmhost::Unit unit;
    // The scripted reply is set before the connection is made, so it is ready when the panel
    // status is requested.
    unit.SetPanelStatus(PanelCollection({12, 20}));
    auto drelm = unit.Connect(CVkDrelm::kPanelServerSubtype);
    QVERIFY(drelm && drelm->FetchPanelNetworkData());
    drelm->SetActive(true);
    unit.Peer().AwaitFrames(P2Msg::RequestPanelStatColl, 1);
    // A request seen by the peer does not mean its reply has been handled, so the map is polled
    // until both panels are in it.
    VK_TRY_VERIFY(drelm->GetPanelStatusMap().GetCount() == 2);
    CP2ChildFrame::RegisterTemplate();
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    rig.frame->resize(1300, 900);
    rig.frame->show();
    QVERIFY(rig.frame->LoadDevice(drelm, true, -1));
    auto* view = qobject_cast<CP2ChildFrame*>(rig.frame->GetDeviceChildFrame(drelm));
    QVERIFY(view);
    QVERIFY(viewtest::ChoosePage(*view, "Panel Status"));
    auto* page = viewtest::PageHost<VkControl::CDrelmPanelStatusCtrl>(*view);
    QVERIFY(page && page->isVisible());
    QVERIFY(page->width() > 100 && page->height() > 100);
    MyCug* g = page->GetGrid();
    // The literal is a long because QCOMPARE wants both sides to have the same type.
    QCOMPARE(g->RowCount(), 2L);
    QCOMPARE(g->GetCellNumber(0, 0), 12);
    QCOMPARE(g->GetCellNumber(0, 1), 20);
    shelltest::SaveShot(rig.frame.get(), "drelm_panel_status_page_main_frame");
    // "Reset" of the second row.
    platform::SendMessage(page->GetSafeHwnd(), UWM_KOVA_CELLTYPE_BUTTON_PRESSED, 4, 1);
    unit.Peer().AwaitFrames(P2Msg::ResetPanel, 1);
    // 0x0014 is panel 20, the id in row 1: the grid row was turned into a panel id before sending.
    QCOMPARE(unit.Payloads(P2Msg::ResetPanel)[0], (PeerBytes{0x00, 0x14, 0x00, 0x00, 0x00, 0x00}));
    // The same order as in Shell's destructor: device view, main frame, factory, and the protocol
    // last, once no page uses the device.
    rig.frame->DestroyDeviceFrame(drelm);
    rig.frame.reset();
    CDocTemplateTable::Instance().RegisterChildFrameFactory("P2Device", nullptr);
    drelm->DeleteProtocol();
  }
};

}  // namespace test_sssc_pages

VK_QTEST_MAIN(test_sssc_pages::SsscPagesTest)
#include "test_sssc_pages.moc"
