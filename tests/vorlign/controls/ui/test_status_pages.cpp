// Status -> Salvo Status and Panel Status, the Information page and the
// Redundancy page of a system controller opened in the running shell,
// talking to scripted controllers on 127.0.0.1: each page shows the
// controller's data and one command from each reaches the controller; a
// device whose description file is missing opens on the default
// information page.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "../../../corvane/MatrixFixtures.h"
#include "../../../corvane/SalvoBlockFixtures.h"
#include "../../../corvane/SalvoPanelFixtures.h"
#include "ConfigPageShell.h"
#include "QtTestMain.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/VkRegisteredMessages.h"
#include "vorlign/controls/HADeviceDuleChgCtrl.h"
#include "vorlign/controls/SCPanelStatusCtrl.h"
#include "vorlign/controls/SCSalvoStatusCtrl.h"
#include "vorlign/controls/SCSysInformationActiveStandbyCtrl.h"
#include "vorlign/controls/VkDefaultInfoCtrl.h"

namespace test_status_pages {

using vktest::PeerBytes;

// Runs the status pages in a real shell against scripted controllers. Open starts the shell and
// fills the pair's maps; AddStandby can then join a second unit to that pair. A test next calls
// ShowPage, fetches the page with Page<>, acts on it and waits for frames: the shell's own
// controller records them in device, the standby unit in standbyDevice. Open has to succeed first,
// since AddStandby and the pages use the pair it sets up.
struct StatusShell : pagetest::ConfigPageShell {
  // A standby unit beside the shell's controller, on a controller of its own.
  std::unique_ptr<vktest::ScriptedP2Peer> standbyDevice;
  // Null until AddStandby runs; the destructor uses that to tell whether there is a second
  // connection to close.
  std::shared_ptr<CVkSystemController> standby;

  // Returns false as soon as the shell fails to open, before the pair is touched. The maps are
  // filled afterwards, so a page reads these groups and panels when it is shown after this call.
  bool Open() {
    if (!OpenWith(*salvotest::MakeSalvoModel(SC_CONFIGURE_V2), QSize(1400, 860), true)) return false;
    matrixfix::RouterMaps maps;
    matrixfix::CopyRecords(maps.levels, n->pair->GetLevelMap());
    matrixfix::CopyRecords(maps.dests, n->pair->GetDestinationMap());
    matrixfix::CopyRecords(maps.sources, n->pair->GetSourceMap());
    statusfix::Put(n->pair->GetSalvoGroupMap(), 3, statusfix::Group(3, "MORNING"));
    statusfix::Put(n->pair->GetSalvoGroupMap(), 7, statusfix::Group(7, "NEWS"));
    const auto server = statusfix::Panel(5, 37, 1, statusfix::Ip(10, 0, 0, 5), 1);
    const auto desk = statusfix::Panel(8, 6, 2, statusfix::Ip(10, 0, 0, 5), 1);
    n->pair->GetPanelStatusMap().SetData(5, &server);
    n->pair->GetPanelStatusMap().SetData(8, &desk);
    return true;
  }
  // Connects the second unit to its own scripted peer. The redirect precedes Connect(), which
  // would otherwise use 10.0.0.22. The unit joins the pair before connecting, so after a false
  // result it is still a child of the pair.
  bool AddStandby() {
    standbyDevice = std::make_unique<vktest::ScriptedP2Peer>(
        sctest::SystemControllerScript(sctest::SubInfo("SC-2", {{45, 0x0200}})));
    standby = std::make_shared<CVkSystemController>();
    standby->SetEntityRecord(sctest::ScRecord(4, "SC-2", sctest::kRedundant | sctest::kStandby));
    standby->AttachProtocol(nullptr, "10.0.0.22");
    vktest::RedirectTransport(*standby, standbyDevice->Port());
    n->pair->AddChildDevice(standby);
    if (standby->Connect() != 0) return false;
    standby->SetActive(true);
    return true;
  }
  // Closes the standby connection while its scripted peer still exists; the members are destroyed
  // after this body.
  ~StatusShell() {
    if (standby) standby->Disconnect();
  }
  // Covers the shell's own controller only, in the order Frames() gives. Commands to the standby
  // unit have to be looked up in standbyDevice.
  std::vector<PeerBytes> Payloads(uint32_t type) const {
    std::vector<PeerBytes> out;
    for (const auto& f : device.Frames())
      if (f.type == type) out.push_back(f.payload);
    return out;
  }
};

// A controller whose description file is not there.
class DescriptionlessController : public CVkSystemController {
 public:
  // Names a description that does not exist, so the controller has to fall back on the default
  // one. The default page's BDX line still ends in this name with ".xml" added.
  std::string GetBDXType() const override { return "NoSuchController_9.9.9"; }
};

class StatusPagesTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs this once before the tests. The folders are isolated first, so that the workspace
  // is written into the isolated ones.
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void theSalvoAndPanelPages() {
    StatusShell s;
    QVERIFY(s.Open());
    QVERIFY(s.ShowPage("Salvo Status"));
    auto* salvo = s.Page<VkControl::CSCSalvoStatusCtrl>();
    QVERIFY(salvo && salvo->isVisible());
    QCOMPARE(salvo->GetGroupGrid()->QuickGetText(0, 1), QString("NEWS"));
    QCOMPARE(salvo->GetGroupGrid()->QuickGetText(0, 2), QString("UNDO"));
    QCOMPARE(salvo->GetEntryGrid()->RowCount(), 4L);
    // Row 1 is group 7. The selection both requests its entries and decides which group the button
    // below fires.
    salvo->GetGroupGrid()->GotoCell(0, 1);
    salvo->findControl<QPushButton>(VkControl::CDlgSalvoStatus::IDC_FIRE_SALVO)->click();
    s.device.AwaitFrames(P2Msg::TakeSalvo, 1);
    QCOMPARE(s.Payloads(P2Msg::TakeSalvo), (std::vector<PeerBytes>{{0xFF, 0xFF, 0xFF, 0xFF, 0, 7}}));
    // Earlier selections may have sent requests too, so the last one is taken. It was sent before
    // the salvo command on the same connection, so it has arrived by now.
    QCOMPARE(s.Payloads(P2Msg::RequestSalvoEntriesByGroup).back(), (PeerBytes{0, 7, 0, 0, 0, 0, 0, 1}));
    shelltest::SaveShot(s.rig.frame.get(), "salvo_status_page_main_frame");

    QVERIFY(s.ShowPage("Panel Status"));
    auto* panels = s.Page<VkControl::CSCPanelStatusCtrl>();
    QVERIFY(panels && panels->isVisible());
    MyCug* g = panels->GetGrid();
    QCOMPARE(g->RowCount(), 2L);
    QCOMPARE(g->QuickGetText(4, 1), QString("10.0.0.5:2"));
    shelltest::SaveShot(s.rig.frame.get(), "panel_status_page_main_frame");
    // Stands for a click on the button in column 5 of row 1, which is panel 8, as the payload
    // below confirms.
    platform::SendMessage(panels->GetSafeHwnd(), UWM_KOVA_CELLTYPE_BUTTON_PRESSED, 5, 1);
    s.device.AwaitFrames(P2Msg::ResetPanel, 1);
    QCOMPARE(s.Payloads(P2Msg::ResetPanel), (std::vector<PeerBytes>{{0, 8, 0, 0, 0, 0}}));
    // Covers the whole test: neither firing the salvo nor resetting one panel may open a message
    // box.
    QVERIFY(s.services.BoxTexts().empty());
  }

  void theInformationAndRedundancyPages() {
    StatusShell s;
    QVERIFY(s.Open());
    QVERIFY(s.AddStandby());
    vkui::ModalRecorder modal;
    // The Information page opened with the controller: shown again, it finds both units.
    QVERIFY(s.ShowPage("Salvo Status"));
    // Going to another page and back makes the Information page read the pair again; it was first
    // opened before the standby unit joined.
    QVERIFY(s.ShowPage("Information"));
    auto* info = s.Page<VkControl::CSCSysInformationActiveStandbyCtrl>();
    QVERIFY(info && info->isVisible());
    // Pages that keep their place have their size from the description.
    QVERIFY(info->width() >= 700 && info->height() >= 700);
    QCOMPARE(info->findControl<QLineEdit>(2095)->text(), QString("10.0.0.21"));
    QCOMPARE(info->findControl<QLineEdit>(2100)->text(), QString("10.0.0.22"));
    QCOMPARE(info->findControl<QLineEdit>(2097)->text(), QString("SC-1"));
    shelltest::SaveShot(s.rig.frame.get(), "information_page_main_frame");
    // Not paired: "Add Redundant", and the last unit's "Power off".
    QVERIFY(!info->findControl(VkControl::CDlgSystemInfoActiveStandby::IDC_ADD_REDUNDANT)->isHidden());
    modal.AnswerBoxes({IDYES});
    info->findControl<QPushButton>(VkControl::CDlgSystemInfoActiveStandby::IDC_RED_POWER_OFF)->click();
    // The power-off goes to the redundant unit's own connection, and the shell's controller must
    // get none.
    s.standbyDevice->AwaitFrames(P2Msg::PowerOffController, 1);
    QCOMPARE(s.device.Count(P2Msg::PowerOffController), size_t(0));

    QVERIFY(s.ShowPage("Redundancy"));
    auto* redundancy = s.Page<VkControl::CHADeviceDuleChgCtrl>();
    QVERIFY(redundancy && redundancy->isVisible());
    QVERIFY(redundancy->width() >= 660 && redundancy->height() >= 270);
    QCOMPARE(redundancy->findControl<QLineEdit>(1659)->text(), QString("Active"));
    QCOMPARE(redundancy->findControl<QLineEdit>(1661)->text(), QString("10.0.0.22"));
    QCOMPARE(redundancy->findControl<QLineEdit>(1660)->text(), QString("Standby"));
    shelltest::SaveShot(s.rig.frame.get(), "redundancy_page_main_frame");
    modal.AnswerBoxes({IDYES});
    auto* takeOver = redundancy->findControl<QAbstractButton>(VkControl::CDlgRedundancy::IDC_RED_ACTIVE);
    // The click lands near the left edge, where a radio button's mark is; the middle of a wide
    // control may lie outside the part that reacts.
    QTest::mouseClick(takeOver, Qt::LeftButton, {}, QPoint(6, takeOver->height() / 2));
    s.standbyDevice->AwaitFrames(P2Msg::SetCtlRedundancy, 1);
    // The recorder also holds the box from the power-off above, so the last one is read.
    QCOMPARE(modal.Boxes().back().text, QString("Do you want to change the mode?"));
  }

  // Opens a pair whose only member has no description and checks that its Information page is the
  // default one, naming the member by alias and address.
  void aDeviceWithoutItsDescriptionOpensOnTheDefaultPage() {
    vktest::ScriptedUiServices services;
    vktest::ScopedUiServices servicesScope{services};
    auto pair = std::make_shared<CVkHASystemcontroller>();
    auto member = std::make_shared<DescriptionlessController>();
    member->SetEntityRecord(sctest::ScRecord(4, "SC-9", sctest::kPrimary | sctest::kActive));
    member->SetIPAddress("10.0.0.29");
    member->SetAlias("Gallery");
    pair->AddChildDevice(member);
    member->SetActive(true);
    pair->SetActive(true);
    // As the device tree opens it: no description, so the default one.
    QVERIFY(!pair->GetBDXPane());
    // Loaded into the member, while the pair itself has no pane; the frame is still opened on the
    // pair.
    QVERIFY(member->LoadDefaultBDXPane());
    // Done before the frame loads the device, so that the child frame type is known when the
    // device's window is created.
    CP2ChildFrame::RegisterTemplate();
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    rig.frame->resize(1100, 700);
    rig.frame->show();
    QVERIFY(rig.frame->LoadDevice(pair, true, -1));
    auto* frame = qobject_cast<CP2ChildFrame*>(rig.frame->GetDeviceChildFrame(pair));
    QVERIFY(frame);
    QVERIFY(viewtest::ChoosePage(*frame, "Information"));
    auto* page = viewtest::PageHost<VkControl::CVkDefaultInfoCtrl>(*frame);
    QVERIFY(page && page->isVisible());
    const QString line = page->findControl<QLabel>(VkControl::CDlgDefaultDevice::IDC_DEVICE_LINE)->text();
    // Only the end is compared, as the type name in front of the alias is not fixed here. The full
    // line is printed on failure.
    QVERIFY2(line.endsWith(" Gallery (10.0.0.29)"), qPrintable(line));
    QVERIFY(page->findControl<QLabel>(VkControl::CDlgDefaultDevice::IDC_BDX_LINE)
                ->text()
                .endsWith("NoSuchController_9.9.9.xml"));
    shelltest::SaveShot(rig.frame.get(), "default_information_page_main_frame");
    // Takes things down from the inside out: the device's window, then the main frame. The table
    // of child frame factories is a single shared instance, so its "P2Device" entry is set to null
    // at the end and does not outlast the test.
    rig.frame->DestroyDeviceFrame(pair);
    rig.frame.reset();
    CDocTemplateTable::Instance().RegisterChildFrameFactory("P2Device", nullptr);
  }
};

}  // namespace test_status_pages

VK_QTEST_MAIN(test_status_pages::StatusPagesTest)
#include "test_status_pages.moc"
