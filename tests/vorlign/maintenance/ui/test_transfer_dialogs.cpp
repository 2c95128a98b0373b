// The configuration transfer dialogs (progress, its small-scale variant and
// the controller choice), the Bremt box transfer dialog against a scripted
// box on 127.0.0.1, and the two EDID choices, driven like a user would with
// the modal recorder. The controller's events are set by the test, as its
// transfer would; waits are injected.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QtTest>
#include <array>

#include "../../devices/SystemControllerTestSupport.h"
#include "../BremtBoxTestSupport.h"
#include "LogText.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "TestPictures.h"
#include "TestSupport.h"
#include "vkdialog/ListCtrl.h"
#include "vkdialog/ModalRecorder.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkEthernetPalvey.h"
#include "vorlign/devices/VkSSSC.h"
#include "vorlign/maintenance/ui/DlgCfgUploadProgress.h"
#include "vorlign/maintenance/ui/DlgSSSCCfgUploadProgress.h"
#include "vorlign/maintenance/ui/DlgSelectEdidNEUpload.h"
#include "vorlign/maintenance/ui/DlgSelectEdidUpload.h"
#include "vorlign/maintenance/ui/VkDlgDownloadCfgSelDev.h"
#include "vorlign/maintenance/ui/VkDlgDownloadDnSoftware.h"
#include "vorlign/registry/VkDBHarnwell.h"

using namespace bremttest;

namespace test_transfer_dialogs {

// A pair with one active controller named "SC Main" at 10.0.0.21.
struct Controller {
  sctest::UnitPair unit;
  std::shared_ptr<CVkSystemController> c;
  // The default class 4 gives the controller that the texts call "SC"; tests pass 9 or 13 for the
  // other kinds.
  explicit Controller(uint32_t entityClass = 4) : unit(entityClass) {
    c = unit.primary.controller;
    c->SetAlias("SC Main");
    // Result and events start cleared. An event left set would wake the dialog's worker at once
    // and end the transfer before the test has looked at it.
    c->SetTransferResult(0);
    c->UploadDoneEvent().Reset();
    c->DownloadDoneEvent().Reset();
  }
};

// Devices added to the registry for one test, taken out again at its end.
struct Registered {
  // Shared pointers keep the devices alive until the destructor has taken them out.
  std::vector<CVkDevicePtr> devices;
  void Add(const CVkDevicePtr& d) {
    CVkDBHarnwell::GetInstance()->AppendDevice(d);
    devices.push_back(d);
  }
  // A failed QCOMPARE returns from the test function, and the destructor still runs then, so the
  // registry does not carry devices into the next test.
  ~Registered() {
    for (const auto& d : devices) CVkDBHarnwell::GetInstance()->RemoveDevice(d);
  }
};

// Builds a pair with a single member that is both primary and active. The version is that of its
// configuration, and active decides whether the selection dialog may offer the pair.
std::shared_ptr<CVkHASystemcontroller> Pair(int entityClass, int version, const std::string& alias,
                                            const std::string& ip, bool active = true) {
  auto pair = std::make_shared<CVkHASystemcontroller>();
  pair->SetEntityClass(entityClass);
  sctest::AddMember(
      pair, sctest::ScRecord(static_cast<uint32_t>(entityClass), alias, sctest::kPrimary | sctest::kActive), ip);
  pair->CreateConfiguration(version);
  pair->SetAlias(alias);
  pair->SetActive(active);
  return pair;
}

// Reads the first column in list order without sorting, so comparisons also check the order of the
// rows.
QStringList Rows(vkui::ListCtrl* list) {
  QStringList rows;
  for (int i = 0; i < list->GetItemCount(); ++i) rows << list->GetItemText(i, 0);
  return rows;
}

// An Ethernet Palvey scripted on 127.0.0.1 behind a TCP link, and an EDID
// of its buffer to send; the box accepts everything unless told otherwise.
struct BoxRig {
  // Members are destroyed in reverse order: the box goes before the connection end it was started
  // on, and that end before the peer it was made from.
  vktest::WenTestPeer peer;
  VkCommunication::CVkComEthernet link;
  // Null until Open has an accepted connection to build it from.
  std::unique_ptr<TcpEnd> end;
  ScriptedBox box;
  std::shared_ptr<CVkEthernetPalvey> palvey = std::make_shared<CVkEthernetPalvey>();
  // The braces set the buffer to zeros; a test writes the bytes it cares about.
  std::array<uint8_t, 128> edid{};
  BoxRig() {
    // The pauses are set to zero so that the transfer runs without waiting. The timing belongs to
    // the dialog class, not to one dialog, which is why the destructor puts the defaults back.
    VkSetting::BremtTransferTiming timing;
    timing.clearPause = timing.finishPause = timing.uploadStep = std::chrono::milliseconds(0);
    CVkDlgDownloadDnSoftware::SetTiming(timing);
    palvey->SetAlias("Palvey TX 1");
    palvey->SetIPAddress("10.0.3.1");
    // Sets the accepting answers first, so that Open can replace those of single commands.
    AcceptAll(box, false, Hex("30 34 30 30"));
  }
  // Connects and starts the box, with these answers in place of the usual.
  bool Open(const std::map<uint8_t, std::vector<Bytes>>& answers = {}) {
    // The whole list of replies for a command is replaced, and other commands keep theirs. This is
    // done before the box starts, so that it runs with the final answers.
    for (const auto& [command, replies] : answers) box.answers[command] = replies;
    link.SetHostAndPort("127.0.0.1", peer.Port());
    // The link connects first and the peer then accepts the connection; CreateHandle gives 0 on
    // success.
    if (link.CreateHandle() != 0 || !peer.Accept()) return false;
    end = std::make_unique<TcpEnd>(peer);
    box.Start(*end);
    return true;
  }
  // The inputs point into this rig, at its link and its EDID buffer, so the rig has to outlive the
  // dialog. The tests ensure this by declaring the rig first.
  DownloadDialogInputs EdidInputs() {
    DownloadDialogInputs in;
    // The link is a member of the rig, so the dialog must not take ownership of it.
    in.transport = UnownedTransport(&link);
    in.imageType = 128;
    in.device = palvey;
    in.edidData = edid.data();
    in.edidCapacity = edid.size();
    // Equal to the buffer's size, so the whole EDID is sent and nothing is read past its end.
    in.dataLength = 128;
    return in;
  }
  ~BoxRig() {
    // The link is closed before Join, so that a box still waiting on the connection sees it end;
    // joining first could wait for data that will not come.
    link.CloseHandle();
    box.Join();
    link.StopCompletions();
    CVkDlgDownloadDnSoftware::SetTiming({});
  }
};

// Each radio lies inside its group's content area, clear of the caption and
// of the frame's line, and the mouse reaches it at its centre; the dialog
// holds it.
void RadiosInsideTheirGroup(QDialog& d, int count) {
  const QList<QGroupBox*> groups = d.findChildren<QGroupBox*>();
  // A failed check here leaves this helper but not the calling test, which goes on although it is
  // already marked as failed.
  QCOMPARE(groups.size(), 1);
  const int line = groups[0]->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, groups[0]);
  // contentsRect is in the group's own coordinates; adding the group's position brings it into the
  // dialog's, where the radios are measured. It then shrinks by the line width on each side: with
  // a width of 1, an area of 100 by 60 becomes 98 by 58.
  const QRect content = groups[0]->contentsRect().translated(groups[0]->pos()).adjusted(line, line, -line, -line);
  const QList<QRadioButton*> radios = d.findChildren<QRadioButton*>();
  QCOMPARE(radios.size(), count);
  for (QRadioButton* radio : radios) {
    QVERIFY2(content.contains(radio->geometry()), qPrintable(radio->text()));
    QVERIFY2(d.rect().contains(radio->geometry()), qPrintable(radio->text()));
    // childAt gives the topmost visible child at that point, so a group box lying over a radio
    // would be found in its place. This needs a dialog that is already shown. The cast gives both
    // sides the same type, as QCOMPARE requires.
    QCOMPARE(d.childAt(radio->geometry().center()), static_cast<QWidget*>(radio));
  }
}

}  // namespace test_transfer_dialogs

using namespace test_transfer_dialogs;

class TestTransferDialogs : public QObject {
  Q_OBJECT

 private slots:
  void uploadClosesByItselfWhenTicked() {
    vkui::ModalRecorder recorder;
    Controller ctl;
    // The stored mode decides whether the box starts ticked, so it is set before the dialog is
    // built.
    CVkWorkSpace::GetInstance()->SetMessageMode(1);
    CDlgCfgUploadProgress d(ctl.c, true, true);
    d.show();
    QCOMPARE(d.GetText()->text(), QString("Uploading configuration from SC: [SC Main - 10.0.0.21]. Please wait..."));
    QVERIFY(!d.findControl<QPushButton>(CDlgCfgUploadProgress::IDC_OK)->isEnabled());
    QVERIFY(d.findControl<QCheckBox>(CDlgCfgUploadProgress::IDC_AUTO_CLOSE)->isChecked());
    QCOMPARE(d.findControl<QCheckBox>(CDlgCfgUploadProgress::IDC_AUTO_CLOSE)->text(),
             QString("Close this automatically when the upload completes."));
    ctl.c->SetTransferProgress(40);
    // Waits, because the bar follows the controller's progress a little later and not within the
    // call.
    VK_TRY_COMPARE(d.GetProgressBar()->value(), 40);
    vktest::SavePng(d, "cfg_upload_progress");
    // Escape does not close it.
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(d.isVisible());
    // The result is set before the event: the event wakes the worker, which could otherwise still
    // find 0 and report a failure.
    ctl.c->SetTransferResult(1);
    ctl.c->UploadDoneEvent().Set();
    VK_TRY_VERIFY(d.isHidden());
    QCOMPARE(d.result(), int(IDOK));
    QCOMPARE(d.GetText()->text(), QString("The configuration has been uploaded."));
    // The bar is filled at the end although the last progress reported was 40.
    QCOMPARE(d.GetProgressBar()->value(), 100);
    QCOMPARE(CVkWorkSpace::GetInstance()->GetMessageMode(), 1);
    QVERIFY2(!ctl.c->UploadDoneEvent().IsSet(), "the event that woke the worker is reset");
  }

  // A transfer started before the controller's name has arrived shows the
  // name once it is known.
  void openingTextTakesTheNameOnceItArrives() {
    vkui::ModalRecorder recorder;
    Controller ctl;
    // Takes back the name that the rig has just set; the address is kept and shows alone after the
    // dash.
    ctl.c->SetAlias("");
    CDlgCfgUploadProgress d(ctl.c, true, true);
    d.show();
    QCOMPARE(d.GetText()->text(), QString("Uploading configuration from SC: [ - 10.0.0.21]. Please wait..."));
    // Changed while the dialog is open, so the text can become right only if the dialog reads the
    // name again.
    ctl.c->SetAlias("SC Main");
    VK_TRY_COMPARE(d.GetText()->text(),
                   QString("Uploading configuration from SC: [SC Main - 10.0.0.21]. Please wait..."));
    // Finishes the transfer so that the worker has ended before the dialog is destroyed.
    ctl.c->SetTransferResult(1);
    ctl.c->UploadDoneEvent().Set();
    VK_TRY_VERIFY(d.IsDone());
  }

  void cancelDuringUploadEndsTheWorkerAndGivesCancel() {
    vkui::ModalRecorder recorder;
    Controller ctl;
    // Mode 0 makes the box start unticked, which keeps the dialog open after the transfer ends.
    CVkWorkSpace::GetInstance()->SetMessageMode(0);
    ctl.c->SetTransferResult(1);  // a stale flag: Cancel clears it
    CDlgCfgUploadProgress d(ctl.c, true, true);
    d.show();
    QVERIFY(!d.findControl<QCheckBox>(CDlgCfgUploadProgress::IDC_AUTO_CLOSE)->isChecked());
    // The done event is not set in this test, so Cancel is what ends the worker.
    QTest::mouseClick(d.findControl<QPushButton>(CDlgCfgUploadProgress::IDC_CANCEL_TRANSFER), Qt::LeftButton);
    VK_TRY_VERIFY(d.IsDone());
    VK_TRY_VERIFY(d.findControl<QPushButton>(CDlgCfgUploadProgress::IDC_OK)->isEnabled());
    // Had the old 1 survived, the cancelled upload would be taken for a completed one.
    QCOMPARE(ctl.c->GetTransferResult(), 0);
    QCOMPARE(d.GetText()->text(), QString("The upload failed."));
    QVERIFY2(d.isVisible(), "without auto-close it waits for OK");
    // The user ticks the box before OK: it is stored.
    d.findControl<QCheckBox>(CDlgCfgUploadProgress::IDC_AUTO_CLOSE)->setChecked(true);
    QTest::mouseClick(d.findControl<QPushButton>(CDlgCfgUploadProgress::IDC_OK), Qt::LeftButton);
    VK_TRY_VERIFY(d.isHidden());
    // The result tells how the transfer went, not which button closed the dialog: OK was clicked,
    // yet it is IDCANCEL.
    QCOMPARE(d.result(), int(IDCANCEL));
    QCOMPARE(CVkWorkSpace::GetInstance()->GetMessageMode(), 1);
    // The workspace is shared by the tests, so the mode is put back to 0.
    CVkWorkSpace::GetInstance()->SetMessageMode(0);
  }

  void downloadTimesOutWithItsLineAndClosesByItself() {
    vkui::ModalRecorder recorder;
    Controller ctl;
    // Gives the pair a configuration to send; the last check looks for what the download sent.
    ctl.unit.pair->CreateConfiguration(2);
    // The first limit is for uploads and the second for downloads. With a minute against 50 ms,
    // the quick failure shows that the download uses its own limit.
    ctl.c->SetTransferTimeouts(std::chrono::milliseconds(60000), std::chrono::milliseconds(50));
    CVkWorkSpace::GetInstance()->SetMessageMode(1);
    // Cleared before the dialog opens, so that the counts below cover this transfer alone.
    vktest::FreshLog();
    // The second argument chooses the direction, and false means download.
    CDlgCfgUploadProgress d(ctl.c, false, true);
    d.show();
    QCOMPARE(d.GetText()->text(), QString("Downloading configuration to SC: [SC Main - 10.0.0.21]. Please wait..."));
    // No event is set here; the worker gives up by itself, and mode 1 then closes the dialog.
    VK_TRY_VERIFY(d.isHidden());
    QCOMPARE(d.result(), int(IDCANCEL));
    QCOMPARE(d.GetText()->text(), QString("The download failed."));
    QCOMPARE(vktest::LogOccurrences("Time out during downloading configuration information to [10.0.0.21]"), size_t(1));
    // Matched up to the prefix of the thread id, as the number differs from run to run.
    QVERIFY(vktest::LogOccurrences("CheckInitEvent started, thread id: 0x") >= 1);
    QVERIFY2(!ctl.unit.Sent().empty(), "the download was started");
    CVkWorkSpace::GetInstance()->SetMessageMode(0);
  }

  void openingTextsFollowTheControllerKind() {
    // The text is built without a dialog. For these kinds the upload line has a colon after the
    // name and the download line has none, whereas the "SC" texts have it in both directions.
    QCOMPARE(QString::fromStdString(CDlgCfgUploadProgress::OpeningText(true, 13, "A", "1.2.3.4")),
             QString("Uploading configuration from Saltor1500: [A - 1.2.3.4]. Please wait..."));
    QCOMPARE(QString::fromStdString(CDlgCfgUploadProgress::OpeningText(false, 13, "A", "1.2.3.4")),
             QString("Downloading configuration to Saltor1500 [A - 1.2.3.4]. Please wait..."));
    QCOMPARE(QString::fromStdString(CDlgCfgUploadProgress::OpeningText(true, 9, "A", "1.2.3.4")),
             QString("Uploading configuration from Lunet: [A - 1.2.3.4]. Please wait..."));
    QCOMPARE(QString::fromStdString(CDlgCfgUploadProgress::OpeningText(false, 9, "A", "1.2.3.4")),
             QString("Downloading configuration to Lunet [A - 1.2.3.4]. Please wait..."));
    // Here the second argument is the configuration version and not the entity class: 5 stands
    // where the other dialog takes 13, and 4 where it takes 9.
    QCOMPARE(QString::fromStdString(CDlgSSSCCfgUploadProgress::OpeningText(true, 5, "A", "1.2.3.4")),
             QString("Uploading configuration from Saltor1500: [A - 1.2.3.4]. Please wait..."));
    QCOMPARE(QString::fromStdString(CDlgSSSCCfgUploadProgress::OpeningText(false, 4, "A", "1.2.3.4")),
             QString("Downloading configuration to Lunet [A - 1.2.3.4]. Please wait..."));
  }

  void smallScaleVariantShowsTheResultAsABox() {
    vkui::ModalRecorder recorder;
    {
      // No configuration model: nothing starts and it ends at once.
      Controller ctl(9);
      // The event is not set, so if the dialog waited for it the check below would fail.
      CDlgSSSCCfgUploadProgress d(ctl.c, true, true);
      d.show();
      VK_TRY_VERIFY(d.isHidden());
      QCOMPARE(d.result(), int(IDCANCEL));
      // A transfer that did not start is not reported in a box.
      QVERIFY(recorder.Boxes().empty());
    }
    Controller ctl(13);
    // Version 5 is what makes the text below say Saltor1500.
    ctl.unit.pair->CreateConfiguration(5);
    CDlgSSSCCfgUploadProgress d(ctl.c, true, true);
    d.show();
    QCOMPARE(d.GetText()->text(),
             QString("Uploading configuration from Saltor1500: [SC Main - 10.0.0.21]. Please wait..."));
    // Without buttons the user cannot dismiss it; it goes away when the transfer ends.
    QVERIFY(d.findChildren<QPushButton*>().isEmpty());
    vktest::SavePng(d, "cfg_sssc_progress");
    ctl.c->SetTransferResult(1);
    ctl.c->UploadDoneEvent().Set();
    VK_TRY_VERIFY(d.isHidden());
    QCOMPARE(d.result(), int(IDOK));
    // The dialog hides itself at the end, so the outcome is told in a separate box.
    QCOMPARE(recorder.Boxes().size(), size_t(1));
    QCOMPARE(recorder.Boxes()[0].text, QString("The configuration has been uploaded."));
    // The type combines several flags, so one bit is tested and not the whole value.
    QVERIFY(recorder.Boxes()[0].type & MB_ICONINFORMATION);
  }

  void selectionOffersTheActivePairsOfTheKind() {
    vkui::ModalRecorder recorder;
    const auto two = Pair(4, 2, "Virada Two", "10.0.0.2");
    const auto one = Pair(4, 1, "Virada One", "10.0.0.1");
    const auto lunet = Pair(9, 4, "Lunet A", "10.0.1.1");
    const auto melko = Pair(13, 5, "Melko A", "10.0.2.1");
    {
      // Lives in the inner block, so the registry has lost these devices again before the empty
      // list is tested below.
      Registered reg;
      // Added before the version 1 pair on purpose: the list of kind 0 below shows them in this
      // order.
      reg.Add(two);
      reg.Add(one);
      // An inactive pair that matches kind 4 and version 2; it must appear in no list.
      reg.Add(Pair(4, 2, "Offline", "10.0.0.3", false));
      auto lunetChassis = std::make_shared<CVkSSSC>();
      // The chassis is what gets registered, so the dialog has to look among its children to find
      // the pair.
      lunetChassis->AddChildDevice(lunet);
      reg.Add(lunetChassis);
      auto melkoChassis = std::make_shared<CVkSSSC>();
      melkoChassis->AddChildDevice(melko);
      reg.Add(melkoChassis);

      // The version narrows the list for kind 4 alone: the cases for 9 and 13 ask for version 1
      // and still get pairs made with versions 4 and 5. Kind 0 lists the active pairs of the three
      // kinds whatever their version.
      const struct {
        int kind;
        int version;
        QString title;
        QStringList rows;
        std::shared_ptr<CVkHASystemcontroller> first;
      } cases[] = {
          {4, 2, "Connected Virada (Configuration version 2)", {"SC: <Virada Two> - <10.0.0.2>"}, two},
          {4, 1, "Connected Virada (Configuration version 1)", {"SC: <Virada One> - <10.0.0.1>"}, one},
          {9, 1, "Connected Vedura", {"Lunet: <Lunet A> - <10.0.1.1>"}, lunet},
          {13, 1, "Connected Raduzev", {"Melko: <Melko A> - <10.0.2.1>"}, melko},
          {0,
           1,
           "Connected System Controllers",
           {"SC: <Virada Two> - <10.0.0.2>", "SC: <Virada One> - <10.0.0.1>", "Lunet: <Lunet A> - <10.0.1.1>",
            "Melko: <Melko A> - <10.0.2.1>"},
           two},
      };
      for (const auto& c : cases) {
        CVkDlgDownloadCfgSelDev d;
        // Kind and version are set before show, so that the list and its heading are made for
        // them.
        d.m_nKind = c.kind;
        d.m_nConfigVersion = c.version;
        d.show();
        QCOMPARE(d.windowTitle(), QString("Select Device"));
        QCOMPARE(d.GetList()->headerItem()->text(0), c.title);
        QCOMPARE(Rows(d.GetList()), c.rows);
        QVERIFY2(d.GetList()->GetItemState(0, vkui::LVIS_SELECTED) != 0, "the first row is selected");
        if (c.kind == 0) vktest::SavePng(d, "cfg_select_device");
        // No row is clicked first, so OK has to return the row that was selected at the start.
        QTest::mouseClick(d.findControl<QPushButton>(CVkDlgDownloadCfgSelDev::IDC_SELECT_OK), Qt::LeftButton);
        QCOMPARE(d.result(), int(IDOK));
        // Compares the pointers: the dialog must give back the registered pair itself, not a copy.
        QVERIFY(d.m_pDevice == c.first);
      }
    }
    // No connected pair of the kind: an empty list and the message on OK.
    CVkDlgDownloadCfgSelDev empty;
    empty.m_nKind = 9;
    empty.show();
    QCOMPARE(empty.GetList()->GetItemCount(), 0);
    QTest::mouseClick(empty.findControl<QPushButton>(CVkDlgDownloadCfgSelDev::IDC_SELECT_OK), Qt::LeftButton);
    QCOMPARE(recorder.Boxes().back().text, QString("Select a device. or Select only one device."));
    // The refused OK leaves the dialog open, so Cancel is still needed to end it.
    QVERIFY(empty.isVisible());
    QTest::mouseClick(empty.findControl<QPushButton>(CVkDlgDownloadCfgSelDev::IDC_SELECT_CANCEL), Qt::LeftButton);
    QCOMPARE(empty.result(), int(IDCANCEL));
    QVERIFY(!empty.m_pDevice);
  }

  void edidChoicesOfferTheirTypes() {
    CDlgSelectEdidUpload all;
    all.show();
    // Called after show, because the positions and childAt depend on a dialog that is laid out and
    // visible.
    RadiosInsideTheirGroup(all, 3);
    QCOMPARE(all.windowTitle(), QString("EDID Upload Selection"));
    QVERIFY(all.findControl<QRadioButton>(CDlgSelectEdidUpload::IDC_DEFAULT)->isChecked());
    // The blank at the end is part of the label.
    QCOMPARE(all.findControl<QRadioButton>(CDlgSelectEdidUpload::IDC_CUSTOM)->text(), QString("Custom EDID "));
    QCOMPARE(all.findControl<QRadioButton>(CDlgSelectEdidUpload::IDC_LOOP_MONITOR)->text(),
             QString("Loop Monitor EDID"));
    vktest::SavePng(all, "edid_choice");
    QTest::mouseClick(all.findControl<QRadioButton>(CDlgSelectEdidUpload::IDC_LOOP_MONITOR), Qt::LeftButton);
    // The selection is 0 for the default, 1 for custom and 2 for the loop monitor; a click changes
    // it at once, without OK.
    QCOMPARE(all.m_nSel, 2);
    QTest::mouseClick(all.findControl<QRadioButton>(CDlgSelectEdidUpload::IDC_CUSTOM), Qt::LeftButton);
    QCOMPARE(all.m_nSel, 1);

    CDlgSelectEdidNEUpload ne;
    ne.show();
    // This variant has no loop monitor choice, so two radios are expected.
    RadiosInsideTheirGroup(ne, 2);
    QCOMPARE(ne.TemplateId(), 285u);
    QVERIFY(ne.findControl(CDlgSelectEdidUpload::IDC_LOOP_MONITOR) == nullptr);
    QCOMPARE(ne.m_nSel, 0);
    vktest::SavePng(ne, "edid_choice_ne");
  }

  void boxTransferDialogSendsAnEdidAndClosesWithOk() {
    vkui::ModalRecorder recorder;
    BoxRig rig;
    QVERIFY(rig.Open());
    // The last index, 127, is set as well, so the data reaches to the end of the 128 bytes
    // announced.
    rig.edid[0] = 0x00, rig.edid[1] = 0xFF, rig.edid[127] = 0x42;
    CVkDlgDownloadDnSoftware d;
    d.SetInputs(rig.EdidInputs());
    d.show();
    // Read straight after show, before the event loop has had a chance to bring the worker's
    // progress into the text.
    QCOMPARE(d.GetText()->text(), QString("Start to download the file..."));
    QVERIFY(d.findControl<QPushButton>(CVkDlgDownloadDnSoftware::IDC_CANCEL)->isHidden());
    QCOMPARE(d.GetProgressBar()->maximum(), 10000);
    vktest::SavePng(d, "box_transfer");
    VK_TRY_VERIFY(d.isHidden());
    // The box's thread must have ended before its recorded packets are read from this one.
    rig.box.Join();
    QCOMPARE(d.result(), int(IDOK));
    QCOMPARE(d.GetResult(), 1);
    QCOMPARE(d.GetText()->text(), QString("Finshed Downloading EDID to Device(Palvey TX 1 - 10.0.3.1)"));
    // One packet of each of these commands: nothing was repeated.
    QCOMPARE(rig.box.PacketsOf(0x24).size(), size_t(1));
    QCOMPARE(rig.box.PacketsOf(0x55).size(), size_t(1));
    QVERIFY(recorder.Boxes().empty());
  }

  void boxTransferFailureIsAWarningAndCancel() {
    vkui::ModalRecorder recorder;
    BoxRig rig;
    // Command 0x21 gets this reply in place of the usual one, and the other commands are still
    // accepted. The dialog reports the reply as the CRC error checked below.
    QVERIFY(rig.Open({{0x21, {Hex("00 33")}}}));
    // Queued before the dialog is shown, as the box comes up while the transfer is running.
    recorder.AnswerBoxes({IDOK});
    CVkDlgDownloadDnSoftware d;
    d.SetInputs(rig.EdidInputs());
    d.show();
    VK_TRY_VERIFY(d.isHidden());
    QCOMPARE(d.result(), int(IDCANCEL));
    // GetResult gives 0 here and 1 after a completed transfer, in step with IDCANCEL and IDOK.
    QCOMPARE(d.GetResult(), 0);
    QCOMPARE(recorder.Boxes().size(), size_t(1));
    QCOMPARE(recorder.Boxes()[0].text,
             QString("Download Failed to [Palvey TX 1 - 10.0.3.1]!\r\nDevice Rejected Download "
                     "Request - CRC Error.\r\n"));
    QVERIFY(recorder.Boxes()[0].type & MB_ICONWARNING);
  }
};

// The .moc below holds the generated code of the test class, which is declared in this source
// file.
VK_QTEST_MAIN(TestTransferDialogs)
#include "test_transfer_dialogs.moc"
