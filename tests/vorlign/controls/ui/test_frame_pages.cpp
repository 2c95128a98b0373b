// A video matrix frame opened in the running shell against scripted frame
// controllers on 127.0.0.1: its view lists the frame-controller pages, the
// pages show the controllers' data, a confirmed mode change reaches the
// redundant controller and an All Call of the crosspoint page the active one.
#include <QAbstractButton>
#include <QLineEdit>
#include <QMdiArea>
#include <QTreeWidget>
#include "../../bdx/ui/ViewTestSupport.h"
#include "FrameHostSupport.h"
#include "ScriptedUiServices.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/ReportControl.h"
#include "vorlign/bdx/ui/P2ChildFrame.h"
#include "vorlign/bdx/ui/P2MenuTreeView.h"
#include "vorlign/bdx/ui/P2MenuView.h"
#include "vorlign/controls/FCFrameControlCtrl.h"
#include "vorlign/controls/FCFrameInfoCtrl.h"
#include "vorlign/controls/FCMatrixControlCtrl.h"
#include "vorlign/controls/FCFrameSNMPConfigCtrl.h"
#include "vorlign/controls/FCFrameStatusCtrl.h"
#include "vorlign/controls/FCFrameSummaryCtrl.h"
#include "vorlign/controls/FCFrameSwitchCtrl.h"
#include "tellan/ScratchRecord.h"
#include "vorlign/shell/DocTemplateTable.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/VkTreeCtrl.h"
#include "QtTestMain.h"
#include "QtWait.h"

namespace {

// Holds everything one test needs: the scripted services, the controllers, the shell window and
// the open view. Member order matters. The services come first because their scope takes a
// reference to them, and the rig comes last but one so that the window goes before the controllers
// it shows.
struct FrameShell {
  vktest::ScriptedUiServices services;
  vktest::ScopedUiServices servicesScope{services};
  // Matrix card 1 active, card 2 its standby partner.
  fchost::HostFrame f{fchost::MatrixPairScript("FC-P", 7), fchost::MatrixPairScript("FC-R", 7)};
  shelltest::FrameRig rig;
  CP2ChildFrame* view = nullptr;

  // Runs the setup in a fixed order and gives up with false at the first step that fails. The view
  // pointer is set only by the last step, so a test must check the result before it calls Show or
  // Page.
  bool Open() {
    if (!f.Start()) return false;
    P2FrameSnmpBlock block{};
    // The copies leave out the terminator. The block is value-initialised, so zero bytes already
    // follow each text.
    std::memcpy(block.data() + 72, "public", 6);
    std::memcpy(block.data() + 104, "private", 7);
    std::memcpy(block.data() + 136, "public", 6);
    block[4] = 0x80;
    block[233] = 10, block[234] = 0, block[235] = 0, block[236] = 99;
    // The block is stored before the device is loaded, so the SNMP page has these texts to show
    // when a test opens it.
    f.pair->SetSNMPConfig(block);
    CP2ChildFrame::RegisterTemplate();
    if (rig.Create() != 0) return false;
    rig.frame->resize(1300, 900);
    rig.frame->show();
    if (!rig.frame->LoadDevice(f.pair, true, -1)) return false;
    // The cast gives null for a missing child frame as well as for one of another type, and either
    // makes Open fail.
    view = qobject_cast<CP2ChildFrame*>(rig.frame->GetDeviceChildFrame(f.pair));
    return view != nullptr;
  }
  // The device's view is destroyed while the window and the controllers still exist, then the
  // window itself. The frame is null when Open stopped early, hence the check. The template table
  // is a shared instance, so the factory is cleared to keep it from reaching the next test.
  ~FrameShell() {
    if (rig.frame) rig.frame->DestroyDeviceFrame(f.pair);
    rig.frame.reset();
    CDocTemplateTable::Instance().RegisterChildFrameFactory("P2Device", nullptr);
  }
  // Opens a card's own view in place of the frame's.
  bool OpenCard(const CVkDevicePtr& card) {
    // Show and Page work on the new view from here on. The destructor destroys only the pair's
    // frame, so the caller has to destroy the card's own.
    if (!rig.frame->LoadDevice(card, true, -1)) return false;
    view = qobject_cast<CP2ChildFrame*>(rig.frame->GetDeviceChildFrame(card));
    return view != nullptr;
  }
  bool Show(const QString& page) { return viewtest::ChoosePage(*view, page); }
  template <class Host>
  Host* Page() {
    return viewtest::PageHost<Host>(*view);
  }
  // Controls carry their numeric id in the ctrlId property, and findChildren searches all depths,
  // so edits nested in inner widgets are compared too.
  static QString Text(QWidget* host, int id) {
    auto* edit = host->findChild<QLineEdit*>();
    for (QLineEdit* e : host->findChildren<QLineEdit*>())
      if (e->property("ctrlId").toInt() == id) edit = e;
    return edit ? edit->text() : QString();
  }
};

}  // namespace

// Each test builds its own FrameShell with fresh controllers, so the tests share nothing but the
// folders and the workspace set up at the start.
class FramePagesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void theFramesPagesShowItsControllers() {
    FrameShell s;
    QVERIFY(s.Open());
    // The recursive flag finds pages below the top level of the tree, and the exact flag keeps a
    // short name from matching part of a longer one. A failure prints the page that was not found.
    for (const char* page : {"Information", "Controls", "Status", "Summary", "Crosspoints", "Output Reclock",
                             "HD to SD Converter", "SNMP"})
      QVERIFY2(!s.view->GetMenuTree()->GetTree()->findItems(page, Qt::MatchExactly | Qt::MatchRecursive).isEmpty(),
               page);

    QVERIFY(s.Show("Information"));
    auto* info = s.Page<VkControl::CFCFrameInfoCtrl>();
    QVERIFY(info && info->isVisible());
    QCOMPARE(FrameShell::Text(info, 6005), QString("FC-P"));
    // The expected serial number is read from the partner object, so this field has to describe
    // the other controller, while the one above shows FC-P from the first script.
    QCOMPARE(FrameShell::Text(info, 6013), QString::fromStdString(s.f.partner->GetSerialNumber()));
    QCOMPARE(FrameShell::Text(info, 6008), QString("4.1"));
    shelltest::SaveShot(s.rig.frame.get(), "frame_page_information");

    QVERIFY(s.Show("Status"));
    auto* status = s.Page<VkControl::CFCFrameStatusCtrl>();
    QVERIFY(status && status->isVisible());
    shelltest::SaveShot(s.rig.frame.get(), "frame_page_status");

    QVERIFY(s.Show("Summary"));
    auto* summary = s.Page<VkControl::CFCFrameSummaryCtrl>();
    QVERIFY(summary && summary->isVisible());
    QCOMPARE(summary->GetReport(1)->GetRowCount(), 3);
    shelltest::SaveShot(s.rig.frame.get(), "frame_page_summary");

    QVERIFY(s.Show("SNMP"));
    auto* snmp = s.Page<VkControl::CFCFrameSNMPConfigCtrl>();
    QVERIFY(snmp && snmp->isVisible());
    QCOMPARE(FrameShell::Text(snmp, 6235), QString("public"));
    shelltest::SaveShot(s.rig.frame.get(), "frame_page_snmp");
  }

  void allCallFromTheCrosspointPageReachesTheController() {
    FrameShell s;
    QVERIFY(s.Open());
    // The check is retried until the map holds its four entries, because the page's status texts
    // are read further down without waiting.
    VK_TRY_VERIFY(s.f.pair->GetSwitchMap().size() == 4);
    QVERIFY(s.Show("Crosspoints"));
    auto* page = s.Page<VkControl::CFCFrameSwitchCtrl>();
    QVERIFY(page && page->isVisible());
    // The frame's status column: the crosspoint map of the controller.
    vkreport::ReportControl* report = page->GetReport();
    QVERIFY(report->isVisible());
    QCOMPARE(report->GetRecordCount(), 48);
    QStringList status;
    // Record i stands for output i + 1, so the texts compared below say that output 1 takes input
    // 3, output 2 input 1, output 3 input 4 and output 4 input 2.
    for (int i = 0; i < 4; ++i)
      status << dynamic_cast<VkControl::CScratchRecord*>(report->GetRecord(i))->GetStatusText();
    QCOMPARE(status, (QStringList{"3", "1", "4", "2"}));
    // All Call of input 3 over outputs 1..4, typed and clicked.
    for (const auto& [id, text] : {std::pair{6176, "3"}, std::pair{6178, "1"}, std::pair{6177, "4"}}) {
      QLineEdit* edit = page->findControl<QLineEdit>(id);
      QVERIFY(edit && edit->isVisible());
      // Selecting the old text makes the typed digit replace it instead of being added to it.
      edit->selectAll();
      QTest::keyClicks(edit, text);
    }
    shelltest::SaveShot(s.rig.frame.get(), "frame_page_crosspoints");
    // The recorder has to exist before the click to catch a box. It stays empty here because All
    // Call is sent without a question, unlike the mode changes in the tests below.
    vkui::ModalRecorder boxes;
    auto* allCall = page->findControl<QAbstractButton>(6181);
    QVERIFY(allCall && allCall->isVisible() && allCall->isEnabled());
    QTest::mouseClick(allCall, Qt::LeftButton);
    QVERIFY(boxes.Boxes().empty());
    // Waiting for the frame comes first, since the comparison below takes element 0 of the
    // received payloads.
    s.f.primary.AwaitFrames(275, 1);
    // The expected payload is a six-byte head followed by one six-byte record for each output. The
    // head ends with 4, the number of records.
    fchost::PeerBytes sent;
    fchost::Put32(sent, 0, 0xFFFFFFFF);
    fchost::Put16(sent, 4, 4);
    for (uint16_t o = 1; o <= 4; ++o) {
      // Output 1 starts at offset 6 and output 4 at 24, which gives 30 bytes in all. The resize
      // makes room for the two bytes that are set by index.
      const size_t at = 6 + 6 * (o - 1);
      sent.resize(at + 2);
      sent[at] = 0x07;
      sent[at + 1] = 1;
      fchost::Put16(sent, at + 2, o);
      fchost::Put16(sent, at + 4, 3);
    }
    QCOMPARE(fchost::HostFrame::Payloads(s.f.primary, 275)[0], sent);
  }

  void aConfirmedModeChangeReachesTheRedundantController() {
    FrameShell s;
    QVERIFY(s.Open());
    QVERIFY(s.Show("Controls"));
    auto* controls = s.Page<VkControl::CFCFrameControlCtrl>();
    QVERIFY(controls && controls->isVisible());
    QCOMPARE(FrameShell::Text(controls, 6044), QString("Standby"));
    shelltest::SaveShot(s.rig.frame.get(), "frame_page_controls");
    vkui::ModalRecorder boxes;
    // The answer is queued before the click, because the question comes up while the click is
    // being handled.
    boxes.AnswerBoxes({IDYES});
    QAbstractButton* activce = nullptr;
    for (auto* b : controls->findChildren<QAbstractButton*>())
      if (b->property("ctrlId").toInt() == 6047) activce = b;
    QVERIFY(activce && activce->isVisible());
    // The click lands 6 pixels from the left edge, not in the middle, where mouseClick aims by
    // default. Radio buttons and check boxes react only on their indicator and label, which may
    // end before the middle of a wide control.
    QTest::mouseClick(activce, Qt::LeftButton, {}, QPoint(6, activce->height() / 2));
    QCOMPARE(boxes.Boxes().size(), size_t(1));
    QCOMPARE(boxes.Boxes()[0].text, QString("Do you want to change the mode?"));
    s.f.redundant.AwaitFrames(250, 1);
    // The command carries no data, so an empty payload is the correct one.
    QVERIFY(fchost::HostFrame::Payloads(s.f.redundant, 250)[0].empty());
    // This is counted only after the redundant controller has its frame, when the click is known
    // to have been carried out.
    QCOMPARE(s.f.primary.Count(250), size_t(0));
  }

  void aMatrixCardsControlsPageChangesTheActiveCard() {
    FrameShell s;
    QVERIFY(s.Open());
    auto card = s.f.pair->GetMatrixCard(1);
    // From here the page list and the Controls page belong to the card's view, which is why the
    // host type differs from the one in the frame's test.
    QVERIFY(s.OpenCard(card));
    for (const char* page : {"Information", "Controls", "Status"})
      QVERIFY2(!s.view->GetMenuTree()->GetTree()->findItems(page, Qt::MatchExactly | Qt::MatchRecursive).isEmpty(),
               page);
    QVERIFY(s.Show("Controls"));
    auto* controls = s.Page<VkControl::CFCMatrixControlCtrl>();
    QVERIFY(controls && controls->isVisible());
    // The leading space is part of the text shown in both fields.
    QCOMPARE(FrameShell::Text(controls, 6227), QString(" Active"));
    QCOMPARE(FrameShell::Text(controls, 6228), QString(" Standby"));
    QVERIFY(controls->findControl(VkControl::CDlgMatrixControl::kFrameId)->isVisible());
    shelltest::SaveShot(s.rig.frame.get(), "frame_page_matrix_controls");
    vkui::ModalRecorder boxes;
    boxes.AnswerBoxes({IDYES});
    auto* change = controls->findControl<QAbstractButton>(6226);
    QVERIFY(change && change->isVisible());
    QTest::mouseClick(change, Qt::LeftButton);
    QCOMPARE(boxes.Boxes().size(), size_t(1));
    QCOMPARE(boxes.Boxes()[0].text, QString("Do you want to change the mode?"));
    // The active card is made standby through the active controller.
    s.f.primary.AwaitFrames(292, 1);
    // Ten bytes are expected: a 32-bit 3 at offset 0, a 16-bit 1 at offset 4 and a 32-bit 0x2000
    // at offset 6.
    fchost::PeerBytes sent;
    fchost::Put32(sent, 0, 3);
    fchost::Put16(sent, 4, 1);
    fchost::Put32(sent, 6, 0x2000);
    QCOMPARE(fchost::HostFrame::Payloads(s.f.primary, 292)[0], sent);
    // The shell's destructor knows only the pair, so the card's view is destroyed here while the
    // card is still held.
    if (s.rig.frame) s.rig.frame->DestroyDeviceFrame(card);
  }
};

// The test class is declared in a source file, so its generated moc code is included after it, at
// the end.
VK_QTEST_MAIN(FramePagesTest)
#include "test_frame_pages.moc"
