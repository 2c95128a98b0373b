// The save/restore dialog and the three restore selections, driven like a
// user would on a Wen card frame served by the scripted peer, with the UI
// services and the modal seam answering from scripts.
#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <QHeaderView>
#include <condition_variable>
#include <functional>
#include <filesystem>
#include <mutex>

#include "../ContainerTestSupport.h"
#include "../SettingTestSupport.h"
#include "ScriptedUiServices.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "TestPictures.h"
#include "TestSupport.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/ReportControl.h"
#include "vkshared/messages.h"
#include "vorlign/devices/VkHADorrin.h"
#include "vorlign/devices/VkHAPalvey.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/maintenance/VkSettingLoader.h"
#include "vorlign/maintenance/ui/DlgOperateSetting.h"
#include "vorlign/maintenance/ui/DlgSelBoardSetting.h"
#include "vorlign/maintenance/ui/DlgSelFrameSetting.h"
#include "vorlign/maintenance/ui/DlgSelSystemSetting.h"
#include "vorlign/maintenance/ui/ProgramMaintenanceDialogs.h"
#include "vorlign/maintenance/ui/SettingSelectionRecords.h"

using namespace VkSetting;

namespace {

// Clicks the check box a record shows in a column.
void ClickCheck(vkreport::ReportControl& report, vkreport::ReportRecord* record, int column) {
  // The rectangle is in viewport coordinates, which is why the click goes to the viewport and not
  // to the report. A failed QVERIFY leaves only this helper: the test is marked as failed, but the
  // caller runs on.
  const QRect box = report.GetCheckboxRect(record, column);
  QVERIFY(box.isValid());
  QTest::mouseClick(report.viewport(), Qt::LeftButton, {}, box.center());
}

std::string Caption(vkreport::ReportRecord* record, int item) {
  return record->GetItem(item)->GetCaption(nullptr).toStdString();
}

// The setting's name follows the card type: "SDI-OUT_1.0" gets LEVEL and every other type gets
// GAIN, so Board("OTHER_1.0", 3, "1") holds GAIN = 1.
std::unique_ptr<CVkBoardSetting> Board(const std::string& type, int slot, const std::string& value) {
  auto board = std::make_unique<CVkBoardSetting>(type, slot);
  board->AddSetting(type == "SDI-OUT_1.0" ? "LEVEL" : "GAIN", value);
  return board;
}

// A second frame of cards, not connected: enough for the selections' rows.
std::shared_ptr<CVkFrame> LooseFrame(const std::string& guid, std::vector<std::pair<int, std::string>> cards) {
  // Model and version together give the type the selections compare: "SDI-IN" with version "1.0"
  // is matched against a saved "SDI-IN_1.0".
  auto frame = std::make_shared<CVkFrame>();
  frame->SetGUID(guid);
  frame->SetIPAddress("10.0.0.9");
  for (const auto& [n, model] : cards) {
    auto slot = std::make_shared<CVkSlot>();
    slot->SetSlotNumber(n);
    slot->SetModel(model);
    slot->SetVersion("1.0");
    slot->SetActive(true);
    frame->AddChildDevice(slot);
  }
  return frame;
}

// Presses the action button of a save/restore dialog and waits for its worker
// to close it, as a modal answer.
int PressAndWait(QDialog& d) {
  // The dialog must be shown first: a dialog that was never shown already counts as hidden, and
  // the wait would end before the worker had done anything. The reference cast throws if some
  // other dialog comes up. IDOK is returned whatever the worker achieved, so callers check the
  // file or the card.
  auto& operate = dynamic_cast<CDlgOperateSetting&>(d);
  operate.show();
  operate.FireCommand(IDOK);
  vktest::EventuallyInLoop([&] { return operate.isHidden(); });
  return IDOK;
}

// The set lines the card got.
std::vector<std::string> SetLines(vktest::WenTestPeer& peer) {
  // rfind with position 0 matches only at the start of a line, so "set 3.GAIN = ..." is kept and
  // lines that merely contain "set " further on are dropped.
  std::vector<std::string> lines;
  for (const auto& l : peer.ServedLines())
    if (l.rfind("set ", 0) == 0) lines.push_back(l);
  return lines;
}

// UI services whose questions wait until the test lets them go.
class HeldQuestions : public vktest::ScriptedUiServices {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override {
    // The low four bits of the type hold the button set and the icon sits above them: MB_YESNO
    // with a question icon is 0x24, and 0x24 & 0xF is 4, which is MB_YESNO. Boxes with other
    // buttons go to the scripted services and do not block.
    if ((type & 0xF) != MB_YESNO) return ScriptedUiServices::MessageBox(text, caption, type);
    std::unique_lock<std::mutex> lock(m_);
    asked_ = true;
    cv_.notify_all();
    // The wait gives up the mutex while it sleeps, so Asked() and Release() can be called from the
    // test's thread. The predicate also covers a release that came before the question, and
    // spurious wake-ups.
    cv_.wait(lock, [this] { return released_; });
    return IDYES;
  }
  bool Asked() {
    std::lock_guard<std::mutex> lock(m_);
    return asked_;
  }
  void Release() {
    std::lock_guard<std::mutex> lock(m_);
    released_ = true;
    cv_.notify_all();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool asked_ = false;
  bool released_ = false;
};

}  // namespace

// Qt Test runs init and cleanup around each test function and each data row, so every case gets
// its own home, folder and UI services. The cases run a dialog without a real modal loop: they
// call OnInitDialog and show themselves, then press buttons through FireCommand or mouse clicks.
// Work done by a dialog's worker thread is awaited with VK_TRY_VERIFY, since it finishes while the
// event loop runs.
class TestSettingDialogs : public QObject {
  Q_OBJECT

  std::unique_ptr<vktest::IsolatedHome> home_;
  // Files the tests write go in here; paths such as "/x/cards.xml" are only handed to dialogs as
  // text.
  std::unique_ptr<vktest::TempDir> dir_;
  std::unique_ptr<vktest::ScriptedUiServices> ui_;

 private slots:
  void init() {
    home_ = std::make_unique<vktest::IsolatedHome>();
    dir_ = std::make_unique<vktest::TempDir>();
    ui_ = std::make_unique<vktest::ScriptedUiServices>();
    SetUiServices(ui_.get());
  }
  void cleanup() {
    // The global pointer is cleared before the object it points to is destroyed.
    SetUiServices(nullptr);
    ui_.reset();
    dir_.reset();
    home_.reset();
  }

  void uncheckingAFrameRowUnchecksEverythingBelow() {
    vktest::ScriptedFrame f;
    CDlgOperateSetting dialog(kSettingModeSave, 3, {f.frame}, (*dir_ / "s.xml").string());
    dialog.OnInitDialog();
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QString("Save - Frame Configuration"));
    QCOMPARE(dialog.GetActionButton()->text(), QString("Save"));
    QVERIFY(dialog.GetFetchButton()->isHidden());
    vkreport::ReportControl& report = *dialog.GetReportControl();
    QCOMPARE(report.GetRecordCount(), 1);
    vkreport::ReportRecord* frameRow = report.GetRecord(0);
    QVERIFY(frameRow->GetChildCount() >= 2);
    vktest::SaveShot(&dialog, "setting_save_dialog");
    // Column 1 holds the check box and column 2 a caption that offers the opposite action, so an
    // unchecked row reads "Check All".
    ClickCheck(report, frameRow, 1);
    // The rows are copied after the click, so the loop below compares two things: what the report
    // shows and what the operation would act on. Both have to follow the frame's box down to the
    // single parameters.
    const auto rows = dialog.Operation().Rows();
    QCOMPARE(rows[0].checked, false);
    QCOMPARE(Caption(frameRow, 2), std::string("Check All"));
    for (int s = 0; s < frameRow->GetChildCount(); ++s) {
      vkreport::ReportRecord* slot = frameRow->GetChild(s);
      QCOMPARE(Caption(slot, 2), std::string("Check All"));
      QVERIFY(!slot->GetItem(1)->IsChecked());
      for (int p = 0; p < slot->GetChildCount(); ++p) QVERIFY(!slot->GetChild(p)->GetItem(1)->IsChecked());
      for (const auto& para : rows[0].children[static_cast<size_t>(s)].children) QVERIFY(!para.checked);
    }
    // The second click must bring the whole branch back, not just the frame's own row.
    ClickCheck(report, frameRow, 1);
    QCOMPARE(Caption(frameRow, 2), std::string("UnCheck All"));
    QCOMPARE(Caption(frameRow->GetChild(0), 2), std::string("UnCheck All"));
    QVERIFY(frameRow->GetChild(0)->GetChild(0)->GetItem(1)->IsChecked());
  }

  // A card and a frame save: every column keeps at least its template width,
  // every text shows whole, and the report's width is shared out.
  void columnsShowTheirTextsWhole_data() {
    QTest::addColumn<int>("code");
    // A width of 0 leaves the dialog at the size it chose itself.
    QTest::addColumn<int>("width");
    QTest::newRow("card") << 1 << 0;
    QTest::newRow("frame") << 3 << 0;
    QTest::newRow("frame, wide dialog") << 3 << 1400;
    QTest::newRow("frame, narrow dialog") << 3 << 420;
  }
  void columnsShowTheirTextsWhole() {
    QFETCH(int, code);
    QFETCH(int, width);
    vktest::ScriptedFrame f;
    f.frame->SetAlias("Studio A Frame of the East Wing");
    // The long label and the alias above are set before the dialog is built, so that its columns
    // are sized with them.
    f.services.panes["SDI-IN_1.0"][0].label = "Card Password and Input Gain";
    const CVkDevicePtr device = code == 1 ? CVkDevicePtr(f.frame->GetSlot(3)) : CVkDevicePtr(f.frame);
    QVERIFY(device);
    CDlgOperateSetting dialog(kSettingModeSave, code, {device}, (*dir_ / "w.xml").string());
    dialog.OnInitDialog();
    if (width > 0) dialog.resize(width, dialog.height());
    dialog.show();
    QVERIFY(vktest::WaitForWindowExposed(&dialog));
    vkreport::ReportControl& report = *dialog.GetReportControl();
    // The lambda calls itself, which needs a named std::function captured by reference. Every
    // level is opened because the check further down walks the report's rows, and the children of
    // a closed record would not be among them.
    std::function<void(vkreport::ReportRecord*)> open = [&](vkreport::ReportRecord* r) {
      r->SetExpanded(true);
      for (int c = 0; c < r->GetChildCount(); ++c) open(r->GetChild(c));
    };
    for (int r = 0; r < report.GetRecordCount(); ++r) open(report.GetRecord(r));
    report.Populate();
    QCOMPARE(report.GetColumnCount(), 5);
    // These minimums add up to 438, more than the 420 pixels of the narrow dialog. In that case
    // the columns have to run past the viewport instead of being squeezed below their least width.
    const int least[5] = {100, 28, 80, 80, 150};
    int sum = 0;
    for (int i = 0; i < 5; ++i) {
      QVERIFY2(report.header()->sectionSize(i) >= least[i], qPrintable(QString::number(i)));
      sum += report.header()->sectionSize(i);
    }
    // Retried, because the layout may still settle after the rows were rebuilt.
    VK_TRY_VERIFY(sum >= report.viewport()->width());
    // Every text is measured in bold, whichever face its row is drawn in.
    QFont boldFont = report.font();
    boldFont.setBold(true);
    const QFontMetrics metrics(boldFont);
    QStringList seen;
    for (int row = 0; row < report.GetRowCount(); ++row) {
      vkreport::ReportRecord* record = report.GetRowRecord(row);
      // Column 1 is left out, as it shows the check box and not a text.
      for (int i : {0, 2, 3, 4}) {
        const QString text = record->GetItem(report.GetColumn(i))->GetCaption(report.GetColumn(i));
        if (text.isEmpty()) continue;
        seen << text;
        // The caption is drawn 4 pixels inside the cell on each side.
        QVERIFY2(metrics.horizontalAdvance(text) <= report.GetCellRect(record, i).width() - 8, qPrintable(text));
      }
    }
    // These two checks keep the loop above from passing without having measured the long texts at
    // all: both must have been among the rows.
    QVERIFY(!seen.filter("Card Password and Input Gain").isEmpty());
    QVERIFY(!seen.filter("Studio A Frame of the East Wing").isEmpty());
    vktest::SaveShot(&dialog, QString("setting_columns_%1_%2").arg(code).arg(width));
  }

  void failedReadsAreFetchedAgainAndASecondSaveWrites() {
    vktest::ScriptedFrame f;
    // One parameter stays unanswered, so the test would otherwise sit through the full read
    // timeout.
    f.ShortenTheReadWait();
    f.Answer("3.GAIN", "12");
    f.Answer("5.LEVEL", "4");  // 3.MODE does not answer
    const std::string path = (*dir_ / "frame.xml").string();
    CDlgOperateSetting dialog(kSettingModeSave, 3, {f.frame}, path);
    dialog.OnInitDialog();
    dialog.show();
    // The answer is queued before the click, because the question comes up during the save, once a
    // read has failed.
    ui_->QueueAnswer(IDNO);  // do not save with a failed read
    QTest::mouseClick(dialog.GetActionButton(), Qt::LeftButton);
    // The fetch button, hidden at first, appears when the worker has ended with failures. The
    // dialog then has to be usable again, and nothing may have been written.
    VK_TRY_VERIFY(dialog.GetFetchButton()->isVisible());
    QVERIFY(dialog.GetActionButton()->isEnabled());
    QVERIFY(dialog.GetProgressBar()->isHidden());
    QVERIFY(!std::filesystem::exists(path));
    // The first slot row is slot 3, and its second parameter is MODE, the one left without an
    // answer.
    vkreport::ReportRecord* slot3 = dialog.GetReportControl()->GetRecord(0)->GetChild(0);
    auto* mode = dynamic_cast<CVkSettingSaveRecord*>(slot3->GetChild(1));
    QVERIFY(mode);
    QCOMPARE(mode->GetFetchState(), kFetchFailed);
    vktest::SaveShot(&dialog, "setting_fetch_failed");
    // From here on the peer knows MODE, so fetching again can succeed. The same record object is
    // watched, which means the fetch has to update the row in place and not build a new one.
    f.Answer("3.MODE", "2");
    QTest::mouseClick(dialog.GetFetchButton(), Qt::LeftButton);
    VK_TRY_VERIFY(mode->GetFetchState() == kFetchRead);
    // The value can arrive before the worker has ended; the save button is enabled again only
    // afterwards, and a click on a disabled button would be lost.
    VK_TRY_VERIFY(dialog.GetActionButton()->isEnabled());
    QCOMPARE(mode->GetValue(), std::string("2"));
    QTest::mouseClick(dialog.GetActionButton(), Qt::LeftButton);
    VK_TRY_VERIFY(dialog.isHidden());
    CVkFrameSettingVector saved;
    int saveType = -1;
    // The file is read back with a separate loader, so the value 2 is proved to be on disk and not
    // just in the dialog.
    QVERIFY(CVkSettingLoader().LoadSetting(path, saved, saveType));
    QCOMPARE(saved.GetFrameSetting(0)->GetBoardSetting(0)->GetValue("MODE"), std::string("2"));
  }

  void cancelWaitsForTheWorkerAlsoWhileItAsks() {
    vktest::ScriptedFrame f;  // nothing answers: every read fails
    f.ShortenTheReadWait();
    // Declared before the dialog, so it outlives it; the services of the fixture are put back
    // before it goes away.
    HeldQuestions held;
    SetUiServices(&held);
    CDlgOperateSetting dialog(kSettingModeSave, 3, {f.frame}, (*dir_ / "c.xml").string());
    dialog.OnInitDialog();
    dialog.show();
    dialog.FireCommand(IDOK);
    // Cancel is pressed only once the worker is known to be blocked in the question; earlier, the
    // test could miss the case it is about.
    VK_TRY_VERIFY(held.Asked());
    // The question is open on the worker: Cancel must wait for its answer.
    QTimer::singleShot(50, [&] { held.Release(); });
    // The release comes from a timer on this same thread, so Cancel has to keep the event loop
    // turning while it waits for the worker. With a plain join the timer would never fire and both
    // threads would hang. The checks below do not retry: when FireCommand returns, the worker must
    // already have ended.
    dialog.FireCommand(IDCANCEL);
    QVERIFY(!dialog.Operation().IsRunning());
    QVERIFY(dialog.Operation().IsCancelled());
    QVERIFY(dialog.isHidden());
    SetUiServices(ui_.get());
  }

  void emptyListsAndRestoresWithoutSettings() {
    {
      CDlgOperateSetting dialog(kSettingModeSave, 4, {}, (*dir_ / "e.xml").string());
      dialog.OnInitDialog();
      dialog.show();
      QCOMPARE(dialog.GetReportControl()->GetRecordCount(), 0);
      dialog.FireCommand(IDOK);
      VK_TRY_VERIFY(dialog.isHidden());  // the worker ran and closed it
    }
    vktest::ScriptedFrame f;
    // A restore that was given no settings lists nothing for any of these codes, even though a
    // frame is passed in.
    for (int code = 1; code <= 8; ++code) {
      CDlgOperateSetting dialog(kSettingModeRestore, code, {f.frame}, std::string());
      dialog.OnInitDialog();
      QCOMPARE(dialog.GetActionButton()->text(), QString("OK"));
      QCOMPARE(dialog.GetReportControl()->GetRecordCount(), 0);
    }
  }

  void boardSelection() {
    vktest::ScriptedFrame f;
    CVkFrameSettingVector frames;
    // The same card setting is saved under two frames: {FRAME-9} is the scripted frame's own GUID,
    // and {NOWHERE} belongs to no device.
    for (const char* id : {"{FRAME-9}", "{NOWHERE}"}) {
      auto frame = std::make_unique<CVkFrameSetting>(id);
      frame->AddBoardSetting(Board("SDI-IN_1.0", 3, "12"));
      frames.AddFrameSetting(std::move(frame));
    }
    vkui::ModalRecorder modal;
    CDlgSelBoardSetting dialog("/x/cards.xml", 2, {f.Slot(3)}, &frames);
    dialog.OnInitDialog();
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QString("Restore - Card Configuration"));
    vkreport::ReportControl& report = *dialog.GetReportControl();
    QCOMPARE(report.GetRecordCount(), 2);
    // The caption starts with a dash because the part before it, taken from the device, is empty
    // here.
    QCOMPARE(Caption(report.GetRecord(1), 1), std::string("-SDI-IN_1.0-3"));  // no such device
    // OK without a checked row only shows a message, and the dialog stays open.
    dialog.FireCommand(IDOK);
    QCOMPARE(modal.Boxes().back().text, QString("Select a board to have its configuration restored."));
    QVERIFY(dialog.isVisible());
    ClickCheck(report, report.GetRecord(0), 0);
    // Checking the second row must clear the first: only one board can be chosen.
    ClickCheck(report, report.GetRecord(1), 0);
    auto* first = dynamic_cast<CVkBoardSettingRecord*>(report.GetRecord(0));
    auto* second = dynamic_cast<CVkBoardSettingRecord*>(report.GetRecord(1));
    QVERIFY(!first->IsChecked());
    QVERIFY(second->IsChecked());
    vktest::SaveShot(&dialog, "setting_board_selection");
    CVkDeviceList received;
    CVkFrameSettingVector given;
    // This stands in for the save/restore dialog that the selection opens on OK. It takes the
    // devices and settings while that dialog exists and does not start the restore.
    modal.AnswerModal([&](QDialog& d) {
      auto& operate = dynamic_cast<CDlgOperateSetting&>(d);
      received = operate.Operation().GetDevices();
      given = operate.Operation().GetRestoreFrames();
      return IDOK;
    });
    dialog.FireCommand(IDOK);
    QVERIFY(dialog.isHidden());
    QCOMPARE(received.size(), size_t(1));
    QCOMPARE(received[0], f.Slot(3));
    QCOMPARE(given.GetFrameSettingCount(), 1);
    // Only the checked setting is passed on, and it is meant for the card in slot 3 although it
    // was saved under another frame's GUID.
    QCOMPARE(given.GetFrameSetting(0)->GetID(), std::string("{NOWHERE}"));
    QCOMPARE(given.GetFrameSetting(0)->GetBoardSettingCount(), 1);
  }

  void frameSelection() {
    vktest::ScriptedFrame f;
    // Both of its cards match the saved ones, while the scripted frame matches only in slot 3.
    auto loose = LooseFrame("{LOOSE}", {{3, "SDI-IN"}, {5, "SDI-IN"}});
    CVkFrameSettingVector frames;
    auto saved = std::make_unique<CVkFrameSetting>("{SAVED}");
    saved->AddBoardSetting(Board("SDI-IN_1.0", 3, "12"));
    saved->AddBoardSetting(Board("SDI-IN_1.0", 5, "7"));  // the scripted frame's slot 5 is SDI-OUT: red
    frames.AddFrameSetting(std::move(saved));
    vkui::ModalRecorder modal;
    CDlgSelFrameSetting dialog("/x/frames.xml", 3, {f.frame, loose}, &frames, 3);
    dialog.OnInitDialog();
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QString("Restore - Frame Configuration"));
    const auto& rows = dialog.GetRows();
    QCOMPARE(rows.size(), size_t(2));  // save type 3: both show the saved frame
    QCOMPARE(rows[0].frame, rows[1].frame);
    // Looks for the row of slot 5, where a saved SDI-IN_1.0 meets an SDI-OUT_1.0 card: same slot,
    // different type, so not matched.
    bool red = false;
    for (const auto& m : rows[0].children)
      if (m.destination == "Slot:5-SDI-OUT_1.0") red = !m.matched && m.source == "Slot:5-SDI-IN_1.0";
    QVERIFY(red);
    vktest::SaveShot(&dialog, "setting_frame_selection");
    // The unmatched card makes the dialog ask before it goes on. No leaves it open, and OK can be
    // pressed again.
    modal.AnswerBoxes({IDNO});
    dialog.FireCommand(IDOK);
    QVERIFY(dialog.isVisible());
    QCOMPARE(modal.Boxes().size(), size_t(1));
    CVkDeviceList received;
    CVkFrameSettingVector given;
    bool fromSelection = false;
    modal.AnswerBoxes({IDYES});
    modal.AnswerModal([&](QDialog& d) {
      auto& operate = dynamic_cast<CDlgOperateSetting&>(d);
      received = operate.Operation().GetDevices();
      given = operate.Operation().GetRestoreFrames();
      fromSelection = operate.Operation().IsSettingsFromSelection();
      return IDOK;
    });
    dialog.FireCommand(IDOK);
    QCOMPARE(modal.Boxes().size(), size_t(2));  // asked again once, then Yes
    QVERIFY(dialog.isHidden());
    QVERIFY(fromSelection);
    QCOMPARE(received, (CVkDeviceList{f.frame, loose}));
    QCOMPARE(given.GetFrameSettingCount(), 2);
    // One saved frame goes to two targets, so it is handed over twice, each time under the GUID of
    // the target and not as {SAVED}.
    QCOMPARE(given.GetFrameSetting(0)->GetID(), std::string("{FRAME-9}"));
    QCOMPARE(given.GetFrameSetting(1)->GetID(), std::string("{LOOSE}"));
    QCOMPARE(given.GetFrameSetting(1)->GetBoardSettingCount(), 2);
    QCOMPARE(f.Slot(3)->GetParent(), CVkDevicePtr(f.frame));  // no card changed parent
  }

  void frameSelectionWithNothingMatched() {
    vktest::ScriptedFrame f;
    CVkFrameSettingVector frames;
    auto saved = std::make_unique<CVkFrameSetting>("{FRAME-9}");
    // Slot 3 holds an SDI-IN_1.0 card, so the GUID fits but the type does not, and no card is left
    // to restore.
    saved->AddBoardSetting(Board("OTHER_1.0", 3, "1"));
    frames.AddFrameSetting(std::move(saved));
    vkui::ModalRecorder modal;
    // A single Yes is enough for both presses. The first OK brings the question and then the
    // message, two boxes; the second brings only the message, which makes three.
    modal.AnswerBoxes({IDYES});
    CDlgSelFrameSetting dialog("/x/f.xml", 4, {f.frame}, &frames, 4);
    dialog.OnInitDialog();
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QString("Restore - System Configuration"));
    dialog.FireCommand(IDOK);
    QCOMPARE(modal.Boxes().back().text, QString("There are no matched boards."));
    QVERIFY(dialog.isVisible());
    dialog.FireCommand(IDOK);  // Yes is not asked again
    QCOMPARE(modal.Boxes().size(), size_t(3));
    QCOMPARE(modal.Boxes().back().text, QString("There are no matched boards."));
  }

  void systemSelection() {
    vktest::ScriptedFrame f;
    auto dorrin = std::make_shared<CVkHADorrin>();
    dorrin->SetSerialNumber("D-1");
    auto palvey = std::make_shared<CVkHAPalvey>();
    palvey->SetSerialNumber("P-9");
    auto controller = std::make_shared<CVkHASystemcontroller>();
    SelectionSettings settings;
    settings.saveType = 0;
    settings.boxes.AddDorrinSetting(std::make_unique<CVkBfsSetting>("Dorrin", "D-1", "M"));
    settings.boxes.AddDorrinSetting(std::make_unique<CVkBfsSetting>("Dorrin", "P-9", "M"));  // kind not compared
    // A pair without members has the serial number "NULL - NULL".
    settings.entryNames = {"null - null", "@#$", "NULL - NULL"};
    vkui::ModalRecorder modal;
    CDlgSelSystemSetting dialog("/x/system.vws", 0, {f.frame, dorrin, palvey, controller}, &settings);
    dialog.OnInitDialog();
    dialog.show();
    const auto& rows = dialog.GetRows();
    // Four devices go in and three rows come out: the two boxes and the controller.
    QCOMPARE(rows.size(), size_t(3));  // the frame has no saved frame of its GUID
    QCOMPARE(rows[0].children[0].source, std::string("Dorrin: D-1"));
    // The saved setting calls itself "Dorrin", yet the row says "Palvey": the match is made on the
    // serial number P-9, and the kind shown is the device's.
    QCOMPARE(rows[1].children[0].source, std::string("Palvey: P-9"));
    QVERIFY(rows[1].children[0].matched);
    // The comparison ignores case, so "null - null" and "NULL - NULL" both fit the controller, and
    // the earlier entry wins even though the later one is spelled exactly alike.
    QCOMPARE(rows[2].source, std::string("null - null"));  // the first of two
    vktest::SaveShot(&dialog, "setting_system_selection");
    CVkDeviceList received;
    std::string path;
    int boxes = 0;
    modal.AnswerModal([&](QDialog& d) {
      auto& operate = dynamic_cast<CDlgOperateSetting&>(d);
      received = operate.Operation().GetDevices();
      path = operate.Operation().GetPath();
      boxes = operate.Operation().GetRestoreBoxes().GetDorrinSettingCount();
      return IDOK;
    });
    dialog.FireCommand(IDOK);
    QCOMPARE(received, (CVkDeviceList{dorrin, palvey, controller}));
    // Both saved box settings are handed over together with the three devices.
    QCOMPARE(boxes, 2);
    QCOMPARE(path, std::string("/x/system.vws"));
  }

  // The program's dialogs as the device tree opens them: a card saved,
  // changed on the device and restored through the card selection; then the
  // frame restored through the frame selection.
  void saveAndRestoreThroughTheProgramDialogs() {
    vktest::ScriptedFrame f;  // slots 5 and 21 do not answer
    f.ShortenTheReadWait();
    f.Answer("3.GAIN", "12");
    f.Answer("3.MODE", "Auto");
    CProgramMaintenanceDialogs dialogs;
    // The pointer is global and the dialogs object is a local, so it is cleared at the end of the
    // test.
    SetMaintenanceDialogs(&dialogs);
    vkui::ModalRecorder modal;
    const std::string path = (*dir_ / "card.xml").string();
    modal.AnswerModal(PressAndWait);
    MaintenanceDialogs().OperateSetting(kSettingModeSave, 1, {f.Slot(3)}, path);
    QVERIFY(std::filesystem::exists(path));
    // The card changes; the saved file goes back onto it.
    f.Answer("3.GAIN", "99");
    ui_->QueueFile(path);
    std::string name = "proposed.xml";
    LoadedSettingsPtr loaded;
    QVERIFY(MaintenanceDialogs().OpenBoardRestoreFile("SDI-IN_1.0", name, loaded));
    // The proposed name goes in and the path the user picked comes back in the same string.
    QCOMPARE(name, path);
    QCOMPARE(loaded->count, 1);
    QCOMPARE(loaded->firstSlotNumber, 3);
    // Two answers are queued because two dialogs come up. The second is used while the first
    // callback is still inside FireCommand(IDOK), since the selection opens the restore dialog
    // from there.
    modal.AnswerModal([&](QDialog& d) {
      auto& select = dynamic_cast<CDlgSelBoardSetting&>(d);
      select.show();
      ClickCheck(*select.GetReportControl(), select.GetReportControl()->GetRecord(0), 0);
      select.FireCommand(IDOK);
      return IDOK;
    });
    modal.AnswerModal(PressAndWait);
    MaintenanceDialogs().SelBoardSetting(name, 1, {f.Slot(3)}, *loaded);
    // The lines reach the peer from the worker, so they are awaited. The first must carry the
    // saved 12 and not the 99 the card holds now.
    VK_TRY_VERIFY(SetLines(f.peer).size() >= 2);
    QCOMPARE(SetLines(f.peer)[0], std::string("set 3.GAIN = \"12\"\r\n"));
    // The whole frame: its matched card is listed and restored.
    const std::string framePath = (*dir_ / "frame.xml").string();
    modal.AnswerModal(PressAndWait);
    MaintenanceDialogs().OperateSetting(kSettingModeSave, 4, {f.frame}, framePath);
    ui_->QueueFile(framePath);
    std::string frameName;
    QVERIFY(MaintenanceDialogs().OpenFrameRestoreFile(frameName, loaded));
    std::vector<std::string> listed;
    modal.AnswerModal([&](QDialog& d) {
      auto& select = dynamic_cast<CDlgSelFrameSetting&>(d);
      // at(0) throws if the selection has no rows, so an empty list ends the test with an error
      // instead of undefined behaviour.
      for (const auto& m : select.GetRows().at(0).children)
        if (m.matched) listed.push_back(m.destination);
      select.FireCommand(IDOK);
      return IDOK;
    });
    modal.AnswerModal([&](QDialog& d) {
      auto& operate = dynamic_cast<CDlgOperateSetting&>(d);
      // Filled here so that the rows can be counted before PressAndWait starts the restore. The
      // count goes in behind the matched cards, which keeps the first of them at the front for the
      // check below.
      operate.OnInitDialog();
      listed.push_back(std::to_string(operate.GetReportControl()->GetRecord(0)->GetChildCount()));
      return PressAndWait(d);
    });
    // The peer keeps the lines of the card restore, so only growth beyond this number shows that
    // the frame was restored too.
    const size_t before = SetLines(f.peer).size();
    MaintenanceDialogs().SelFrameSetting(frameName, 4, {f.frame}, *loaded);
    QVERIFY(!listed.empty());
    QCOMPARE(listed.front(), std::string("Slot:3-SDI-IN_1.0"));
    VK_TRY_VERIFY(SetLines(f.peer).size() > before);
    SetMaintenanceDialogs(nullptr);
  }

  void aFailedReloadKeepsTheRowsAndAReturnReplacesThem() {
    vktest::ScriptedFrame f;
    auto dorrin = std::make_shared<CVkHADorrin>();
    dorrin->SetSerialNumber("D-1");
    SelectionSettings settings;
    settings.saveType = 6;
    settings.boxes.AddDorrinSetting(std::make_unique<CVkBfsSetting>("Dorrin", "D-1", "M"));
    vkui::ModalRecorder modal;
    CDlgSelSystemSetting dialog("/x/first.vws", 0, {dorrin}, &settings);
    dialog.OnInitDialog();
    dialog.show();
    QCOMPARE(dialog.GetRows().size(), size_t(1));
    // "Select file", cancelled: nothing changes.
    dialog.FireCommand(CDlgSelSettingBase::IDC_SELECT_FILE);
    // No file was queued for the UI services, so the file question comes back without a path.
    QCOMPARE(dialog.GetRows().size(), size_t(1));
    QCOMPARE(dialog.GetPath(), std::string("/x/first.vws"));
    // Return on a file that does not read: nothing changes either.
    QLineEdit* edit = dialog.GetPathEdit();
    // The edit box now names a missing file, but the dialog's own path changes only after a
    // successful read. That is why the old path is back in the box after Return.
    edit->setText(QString::fromStdString((*dir_ / "missing.vws").string()));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(dialog.isVisible());  // Return did not press "Restore"
    QCOMPARE(dialog.GetRows().size(), size_t(1));
    QCOMPARE(edit->text(), QString("/x/first.vws"));
    // Return on a file of controllers only: no box of the first file survives.
    const std::string second = (*dir_ / "second.vws").string();
    const std::string blob = vktest::Deflate("cfg");
    // The container keeps its index in a trailer of fixed size behind the data, so the trailer
    // starts out zeroed and is then filled in at its offsets.
    std::string index(vktest::kContainerTrailer, '\0');
    vktest::PutLe32(index, 0, 1);
    // Four characters replace four, so the trailer keeps its length and the offsets below stay
    // right.
    index.replace(4, 4, "SC-1");
    // The size stored here is that of the deflated data, not of the text "cfg".
    vktest::PutLe32(index, 0x10004, static_cast<uint32_t>(blob.size()));
    vktest::PutLe32(index, 0x11004, 3);
    vktest::WriteAll(second, blob + index);
    edit->setText(QString::fromStdString(second));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(dialog.GetPath(), second);
    // The Dorrin D-1 is still offered as a device, but the new file holds no box for it. If the
    // old settings had been merged with the new ones, its row would still be here.
    QCOMPARE(dialog.GetRows().size(), size_t(0));
    QCOMPARE(dialog.GetReportControl()->GetRecordCount(), 0);
  }
};

VK_QTEST_MAIN(TestSettingDialogs)
#include "test_setting_dialogs.moc"
