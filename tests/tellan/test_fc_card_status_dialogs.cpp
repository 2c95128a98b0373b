// The input and output card dialogs: the identity texts; the status block
// (rails in alarm on red whatever their text, the gauge clamped, the power
// label), the two power questions and RefreshDialog after every button; the
// signal reports' columns and width, rows refreshed by id or by position,
// and a signal box that a click does not change; whole headings, and edits
// that keep the page's face through alarms.
#include <QAbstractButton>
#include <QFontInfo>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QtTest>
#include <map>

#include "TellanTestSupport.h"
#include "tellan/DlgInputInfo.h"
#include "tellan/DlgInputStatus.h"
#include "tellan/DlgOutputInfo.h"
#include "tellan/DlgOutputStatus.h"
#include "tellan/InputSignalRecord.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/ReportControl.h"
#include "vkdialog/SliderCtrlEx.h"
#include "vkshared/FcDialogMessages.h"
#include "QtTestMain.h"
#include "QtWait.h"

using VkControl::CDlgInputStatus;
using VkControl::CDlgOutputStatus;

namespace fc_card_status_dialogs {

// Recorded supplies the null parent and the list of received messages. The two using lines make
// InitData and InitSignalReport callable from the tests, and the override below counts refreshes.
class InputStatusDlg : public tellantest::Recorded<CDlgInputStatus> {
 public:
  using CDlgInputStatus::InitData;
  using CDlgInputStatus::InitSignalReport;
  int refreshes = 0;

 protected:
  // Replaces the dialog's own refresh, so a button click leaves only a count behind and the data
  // set by the test stays as it was. CheckPowerQuestions relies on that count.
  void RefreshDialog() override { ++refreshes; }
};

class OutputStatusDlg : public tellantest::Recorded<CDlgOutputStatus> {
 public:
  using CDlgOutputStatus::InitData;
  using CDlgOutputStatus::InitSignalReport;
  int refreshes = 0;

 protected:
  void RefreshDialog() override { ++refreshes; }
};

// The template ids of one status dialog.
struct StatusIds {
  // In the order of the four text and flag pairs that SetStautsData takes, so rails[1] is the edit
  // of its second pair.
  int rails[4];
  int errors, port, type, revision, button;
};
// The values fill rails first, then errors, port, type, revision and button. Both dialogs use 6157
// for the errors; the first rail's id differs, and CheckStatusBlock uses it to tell which dialog
// it has.
constexpr StatusIds kInputIds{{6132, 6133, 6134, 6135}, 6157, 6129, 6128, 6131, 6247};
constexpr StatusIds kOutputIds{{6143, 6144, 6145, 6146}, 6157, 6140, 6139, 6142, 6246};

// Renders the edit and reads one pixel near its top left corner, so the tests compare the colour
// really drawn and not a palette entry.
QColor EditBackColour(vkui::DialogBase& dlg, int id) { return dlg.findControl(id)->grab().toImage().pixelColor(3, 3); }

// Hidden columns still count in GetColumnCount, so each one has to be asked whether it is visible.
// The captions come in column order.
QStringList VisibleCaptions(vkreport::ReportControl* report) {
  QStringList captions;
  for (int i = 0; i < report->GetColumnCount(); ++i)
    if (report->GetColumn(i)->IsVisible()) captions << report->GetColumn(i)->GetCaption();
  return captions;
}

// The template widths of the output report's columns.
const std::map<QString, int> kOutputWidths = {{"Board Output", 80},   {"Frame Output", 80}, {"Data Lock", 60},
                                              {"Frame Input", 70},    {"Force Lock", 70},   {"Aspect", 70},
                                              {"Safe Graticule", 70}, {"Side Crop", 70},    {"Focus Mode", 70},
                                              {"SFP Power", 80},      {"SFP", 50}};

// Appends rows with ids from 1, so in a report that was empty the id equals the position counted
// from 1. Row 3 gets frame output 35 (32 + 3) and the SFP text "2 L"; rows 1 and 2 share number 1
// as "1 L" and "1 R". The sfp given must match the one InitSignalReport got, as it does in each
// caller.
void FillOutputRows(OutputStatusDlg& d, bool sfp, int rows) {
  for (int p = 1; p <= rows; ++p) {
    if (sfp) {
      d.AddSFPSignalRecord(p, QString::number(p), QString::number(32 + p), "270", QString::number(p), "Auto", "16:9",
                           true, false, p % 2 == 0, "-3.10 dBm", 0x00FF00,
                           QString("%1 %2").arg((p + 1) / 2).arg(p % 2 ? "L" : "R"));
    } else {
      d.AddSignalRecord(p, QString::number(p), QString::number(32 + p), "270", QString::number(p), "Auto", "16:9", true,
                        false, p % 2 == 0);
    }
  }
}

}  // namespace fc_card_status_dialogs

using namespace fc_card_status_dialogs;

// Each private slot runs as a test of its own. The two template helpers serve both dialogs, which
// share the method names used there. A failed QCOMPARE or QVERIFY returns only from the function
// it stands in, so a helper that fails does not by itself end the slot that called it.
class FcCardStatusDialogsTest : public QObject {
  Q_OBJECT

  template <class Dlg>
  void CheckStatusBlock(const StatusIds& ids, const char* shot) {
    Dlg d;
    d.show();
    // The first value is above the gauge's range and must end at 100. Only the second rail has a
    // false flag, so its text "whatever" must give way to "Alarm" while the other rails keep
    // theirs.
    d.SetStautsData(130, "1.21 V", true, "whatever", false, "3.30 V", true, "28.0 V", true, "7", 4);
    QCOMPARE(d.GetGauge()->GetValue(), 100.0f);
    // The gauge takes the exact place of a template control: 6136 in the input dialog, 6147 in the
    // output dialog.
    QCOMPARE(d.GetGauge()->geometry(), d.findControl(ids.rails[0] == 6132 ? 6136 : 6147)->geometry());
    QCOMPARE(d.Text(ids.rails[0]), QString("1.21 V"));
    QCOMPARE(d.Text(ids.rails[1]), QString("Alarm"));
    QCOMPARE(d.Text(ids.errors), QString("7"));
    QCOMPARE(d.GetCardNumber(), uint16_t(4));
    QCOMPARE(EditBackColour(d, ids.rails[1]), QColor(255, 0, 0));
    // The errors edit is in the list too: a count of 7 does not turn it red.
    for (int id : {ids.rails[0], ids.rails[2], ids.rails[3], ids.errors})
      QVERIFY(EditBackColour(d, id) != QColor(255, 0, 0));
    // The alarm follows the flag, not the text: "Alarm" passed as valid text
    // would read the same, a valid rail again loses the red.
    d.SetStautsData(-5, "1.21 V", true, "2.50 V", true, "3.30 V", false, "28.0 V", true, "0", 4);
    // The other end of the clamp: -5 becomes 0. The same call moved the alarm from the second rail
    // to the third, so the red has to go from one edit and appear on the other.
    QCOMPARE(d.GetGauge()->GetValue(), 0.0f);
    QVERIFY(EditBackColour(d, ids.rails[1]) != QColor(255, 0, 0));
    QCOMPARE(EditBackColour(d, ids.rails[2]), QColor(255, 0, 0));
    d.InitData("3G Fiber", "A", "12");
    QCOMPARE(d.Text(ids.type), QString("3G Fiber"));
    QCOMPARE(d.Text(ids.port), QString("A"));
    QCOMPARE(d.Text(ids.revision), QString("12"));
    auto* button = d.template findControl<QAbstractButton>(ids.button);
    QCOMPARE(button->text(), QString("Turn OFF"));  // before any state
    // Only the exact text "OFF" makes the button offer to turn the card on. Lower case or a
    // trailing blank counts as on. The "OFF" case comes first so that the next one has to change
    // the caption back.
    for (const auto& [state, caption] : {std::pair{"OFF", "Turn ON"}, std::pair{"off", "Turn OFF"},
                                         std::pair{"ON", "Turn OFF"}, std::pair{"OFF ", "Turn OFF"}}) {
      d.SetPowerStatusData(state);
      QCOMPARE(button->text(), QString(caption));
    }
    Q_UNUSED(shot);
  }

  template <class Dlg>
  void CheckPowerQuestions(const StatusIds& ids, const char* cardWord) {
    // Both arrays are indexed by the bool on: entry 0 is the question for a card that is off,
    // entry 1 for one that is on. The 9 is the card number set through SetStautsData below.
    const QString first[2] = {QString("%1 card 9 is currently OFF. Do you want to turn it ON?").arg(cardWord),
                              QString("%1 card 9 is currently ON. Do you want to turn it OFF?").arg(cardWord)};
    const QString second[2] = {"YOU ARE ABOUT TO TURN THIS CARD ON! ARE YOU SURE?",
                               "YOU ARE ABOUT TO TURN THIS CARD OFF! ARE YOU SURE?"};
    const struct {
      const char* state;
      // One answer for each box expected. A No to the first question means the second is never
      // asked, so those cases have one answer and one box.
      std::initializer_list<int> answers;
      int boxes;
      bool sent;
    } cases[] = {{"ON", {IDYES, IDYES}, 2, true}, {"OFF", {IDYES, IDYES}, 2, true}, {"ON", {IDYES, IDNO}, 2, false},
                 {"OFF", {IDNO}, 1, false},       {"OFF", {IDYES, IDNO}, 2, false}, {"ON", {IDNO}, 1, false}};
    for (const auto& c : cases) {
      // A new dialog for each case, so the messages and the refresh count start from nothing.
      Dlg d;
      d.SetStautsData(40, "a", true, "b", true, "c", true, "d", true, "0", 9);
      d.SetPowerStatusData(c.state);
      const bool on = QString(c.state) == "ON";
      // Has to exist with its answers before the click, because the questions come up while Click
      // is still running.
      vkui::ModalRecorder boxes;
      boxes.AnswerBoxes(c.answers);
      d.Click(ids.button);
      QCOMPARE(int(boxes.Boxes().size()), c.boxes);
      QCOMPARE(boxes.Boxes()[0].text, first[on]);
      for (const auto& box : boxes.Boxes()) {
        QCOMPARE(box.caption, QString("Power"));
        QCOMPARE(box.type, unsigned(MB_YESNO | MB_ICONQUESTION));
      }
      if (c.boxes == 2) QCOMPARE(boxes.Boxes()[1].text, second[on]);
      std::vector<tellantest::Received> expected;
      // The last value is the state asked for, not the present one: 0 for a card that is on, 1 for
      // one that is off.
      if (c.sent) expected.push_back({vkmsg::WM_FCDLG_CARD_POWER, 0, on ? 0 : 1});
      QCOMPARE(d.messages, expected);
      // One refresh whatever the answers were, also after a No to the first question.
      QCOMPARE(d.refreshes, 1);
    }
  }

 private slots:
  void infoDialogsShowTheirFourTexts() {
    tellantest::Recorded<VkControl::CDlgInputInfo> in;
    in.InitData("3G Fiber", "A", "17 - 32", "12");
    QCOMPARE(in.Text(6128), QString("3G Fiber"));
    QCOMPARE(in.Text(6129), QString("A"));
    QCOMPARE(in.Text(6130), QString("17 - 32"));
    QCOMPARE(in.Text(6131), QString("12"));
    tellantest::Recorded<VkControl::CDlgOutputInfo> out;
    out.InitData("MR W/rck", "B", "33 - 48", "3");
    QCOMPARE(out.Text(6139), QString("MR W/rck"));
    QCOMPARE(out.Text(6140), QString("B"));
    QCOMPARE(out.Text(6141), QString("33 - 48"));
    QCOMPARE(out.Text(6142), QString("3"));
    vktest::SaveShot(&in, "tellan_input_info");
    vktest::SaveShot(&out, "tellan_output_info");
  }

  void statusBlocksShowAlarmsOnRedAndClampTheGauge() {
    CheckStatusBlock<InputStatusDlg>(kInputIds, "input");
    CheckStatusBlock<OutputStatusDlg>(kOutputIds, "output");
  }

  // A rail that goes into alarm and out again, before and after the page is
  // shown, as a page of a view (rebuilt with its data at hand) or on its
  // own: every edit keeps drawing in the page's face and size.
  void editsKeepThePagesFaceThroughAlarms() {
    // QFontInfo gives the font really in use, not the one requested, so a fallback to another
    // family or size shows up as a difference.
    const auto faces = [](const vkui::DialogBase& d) {
      QStringList out;
      for (QLineEdit* edit : d.findChildren<QLineEdit*>()) {
        const QFontInfo info(edit->font());
        out << QStringLiteral("%1 %2").arg(info.family()).arg(info.pixelSize());
      }
      return out;
    };
    for (bool asPage : {true, false}) {
      QWidget view;
      view.resize(900, 700);
      if (asPage) view.show();
      // On the heap because the owner differs: as a page it becomes a child of view, which deletes
      // it; on its own it is deleted at the end of the loop.
      auto* d = new OutputStatusDlg;
      if (asPage) {
        d->setParent(&view);
        // Makes the dialog a plain child inside the view instead of a window. Changing parent or
        // flags hides a widget, so show has to come after this.
        d->setWindowFlags(Qt::Widget);
      }
      d->SetStautsData(40, "1.2 V", true, "2.5 V", false, "3.3 V", true, "28 V", true, "0", 4);
      d->show();
      QCoreApplication::processEvents();
      const QFontInfo page(d->font());
      const QStringList expected(d->findChildren<QLineEdit*>().size(),
                                 QStringLiteral("%1 %2").arg(page.family()).arg(page.pixelSize()));
      QCOMPARE(faces(*d), expected);
      // The second rail leaves its alarm and the first enters one, so one call covers both changes
      // on a page already shown. The next call clears the last alarm.
      d->SetStautsData(40, "1.2 V", false, "2.5 V", true, "3.3 V", true, "28 V", true, "0", 4);
      QCOMPARE(faces(*d), expected);
      d->SetStautsData(40, "1.2 V", true, "2.5 V", true, "3.3 V", true, "28 V", true, "0", 4);
      QCOMPARE(faces(*d), expected);
      if (!asPage) delete d;
    }
  }

  void powerQuestionsSendOnlyAfterTwoYesAndAlwaysRefresh() {
    CheckPowerQuestions<InputStatusDlg>(kInputIds, "Input");
    CheckPowerQuestions<OutputStatusDlg>(kOutputIds, "Output");
  }

  void inputReportColumnsAndRowsById() {
    for (bool sfp : {false, true}) {
      InputStatusDlg d;
      d.show();
      d.InitSignalReport(sfp);
      vkreport::ReportControl* report = d.GetReport();
      QCOMPARE(VkControl::CDlgInputStatus::kReportId, vkui::CtrlId(report));
      QCOMPARE(VisibleCaptions(report), sfp ? QStringList({"Board Input", "Frame Input", "Signal", "SFP Power", "SFP"})
                                            : QStringList({"Board Input", "Frame Input", "Signal"}));
      // The report lies inside the group box 6137, 10 in from the left and bottom and 20 from the
      // top. Its width depends only on whether the SFP columns are there.
      const QRect group = d.findControl(6137)->geometry();
      QCOMPARE(report->geometry().topLeft(), group.topLeft() + QPoint(10, 20));
      QCOMPARE(report->width(), sfp ? 400 : 240);
      QCOMPARE(report->geometry().bottom(), group.bottom() - 10);
      d.SetStautsData(41, "1.2 V", true, "2.5 V", true, "3.3 V", true, "28 V", true, "0", 2);
      d.InitData(sfp ? "3G Fiber" : "3G BNC", "A", "12");
      // Ids count from 0 while the captions count from 1, so id 2 shows "3" and "19" (17 + 2).
      // Only id 1 starts without a signal.
      for (uint16_t p = 0; p < 4; ++p) {
        if (sfp) {
          d.AddSFPSignalRecord(p, QString::number(p + 1), QString::number(17 + p), p != 1, "-3.10 dBm", 0x00FF00,
                               QString("%1 %2").arg(p / 2 + 1).arg(p % 2 ? "R" : "L"));
        } else {
          d.AddSignalRecord(p, QString::number(p + 1), QString::number(17 + p), p != 1);
        }
      }
      QCOMPARE(report->GetRowCount(), 4);
      QCOMPARE(tellantest::Row(report, 2).mid(0, 2), QStringList({"3", "19"}));
      // Fetches the record anew at each call, so no pointer is held across a repopulation. Item 2
      // is the Signal column.
      auto signal = [&](int row) { return report->GetRowRecord(row)->GetItem(2)->IsChecked(); };
      QVERIFY(signal(0) && !signal(1));
      vktest::SaveShot(&d, sfp ? "tellan_input_status_sfp" : "tellan_input_status");
      // By id: the first row of the id changes; the report is repopulated.
      if (sfp) {
        // A signal value of 5 ticks the box just as 1 does: any non-zero value tried here counts
        // as a signal.
        d.SetSFPSignal(1, 5, "<-40 dBm", 0xFFFFFF, "N/A");
        QCOMPARE(tellantest::Row(report, 1).mid(3), QStringList({"<-40 dBm", "N/A"}));
      } else {
        d.SetSignal(1, 5);
      }
      QVERIFY(signal(1));
      d.SetSignal(0, 0);
      QVERIFY(!signal(0));
      // An id no row has: no row changes, but the report is repopulated (a
      // record added without repopulating shows up).
      report->AddRecord(std::make_unique<VkControl::CInputSignalRecord>(9, "x", "y", 1));
      // Still 4: an added record is not a row until the report is repopulated. The call with the
      // unknown id 77 below does that, which brings the count to 5.
      QCOMPARE(report->GetRowCount(), 4);
      const QStringList before[2] = {tellantest::Row(report, 0), tellantest::Row(report, 1)};
      const bool checks[2] = {signal(0), signal(1)};
      if (sfp) {
        d.SetSFPSignal(77, 0, "z", 0x0000FF, "z");
      } else {
        d.SetSignal(77, 0);
      }
      QCOMPARE(report->GetRowCount(), 5);
      QCOMPARE(tellantest::Row(report, 0), before[0]);
      QCOMPARE(tellantest::Row(report, 1), before[1]);
      QCOMPARE(signal(0), checks[0]);
      QCOMPARE(signal(1), checks[1]);
    }
  }

  void clickingASignalBoxLeavesIt() {
    InputStatusDlg d;
    d.resize(d.size());
    d.show();
    // The box rectangle and the mouse click need a window that is really on screen and laid out.
    QVERIFY(vktest::WaitForWindowExposed(&d));
    d.InitSignalReport(false);
    d.AddSignalRecord(0, "1", "1", 1);
    d.AddSignalRecord(1, "2", "2", 0);
    vkreport::ReportControl* report = d.GetReport();
    // Row 0 starts ticked and row 1 unticked, so a toggle in either direction would be noticed.
    for (int row = 0; row < 2; ++row) {
      const bool before = report->GetRowRecord(row)->GetItem(2)->IsChecked();
      const QRect box = report->GetCheckboxRect(report->GetRowRecord(row), 2);
      QVERIFY(box.isValid());
      QTest::mouseClick(report->viewport(), Qt::LeftButton, {}, box.center());
      QCOMPARE(report->GetRowRecord(row)->GetItem(2)->IsChecked(), before);
    }
  }

  void outputReportColumnsByBoardTypeAndSFP() {
    const QStringList base = {"Board Output", "Frame Output", "Data Lock", "Frame Input"};
    const QStringList picture = {"Aspect", "Safe Graticule", "Side Crop", "Focus Mode"};
    const struct {
      bool sfp, hide;
      uint16_t type;
      bool forceLock;
      // The sum of the template widths of the visible columns. The four base columns give 80 + 80
      // + 60 + 70 = 290; Force Lock adds 70, the four picture columns 280 and the two SFP columns
      // 130, so everything together is 770.
      int visibleWidth;
    } cases[] = {
        {false, true, 6, false, 290}, {true, true, 6, false, 420},  {false, true, 9, false, 290},
        {false, true, 5, true, 360},  {true, true, 5, true, 490},   {false, false, 6, true, 640},
        {true, false, 7, true, 770},  {false, true, 10, true, 360},
    };
    for (const auto& c : cases) {
      OutputStatusDlg d;
      d.show();
      d.InitSignalReport(c.sfp, c.hide, c.type);
      vkreport::ReportControl* report = d.GetReport();
      QStringList expected = base;
      if (c.forceLock) expected << "Force Lock";
      if (!c.hide) expected += picture;
      if (c.sfp)
        expected << "SFP Power"
                 << "SFP";
      const QString tag = QString("sfp %1 hide %2 type %3").arg(c.sfp).arg(c.hide).arg(c.type);
      QVERIFY2(VisibleCaptions(report) == expected, qPrintable(tag));
      // Force Lock and the picture columns are created even when hidden, which makes 9; the two
      // SFP columns exist only when asked for.
      QCOMPARE(report->GetColumnCount(), c.sfp ? 11 : 9);
      const QRect room = d.findControl(6148)->geometry().adjusted(10, 20, -10, -10);
      QCOMPARE(report->geometry().topLeft(), room.topLeft());
      // A column is at least its template width, wider only for its heading.
      int visibleWidth = 0;
      for (int i = 0; i < report->GetColumnCount(); ++i) {
        const vkreport::ReportColumn* column = report->GetColumn(i);
        QVERIFY2(column->GetWidth() >= kOutputWidths.at(column->GetCaption()), qPrintable(column->GetCaption()));
        if (column->IsVisible()) visibleWidth += column->GetWidth();
      }
      QVERIFY2(visibleWidth >= c.visibleWidth, qPrintable(tag));
      // The report is 20 wider than its visible columns but never wider than the room in the group
      // box. Columns of 290 give 310 if that fits.
      QVERIFY2(report->width() == std::min(room.width(), visibleWidth + 20), qPrintable(tag));
      if (c.type == 6 && c.hide) {
        FillOutputRows(d, c.sfp, 6);
        d.SetStautsData(38, "1.2 V", true, "2.5 V", true, "3.3 V", true, "28 V", false, "2", 3);
        d.InitData(c.sfp ? "3G Fiber" : "3G BNC", "B", "5");
        vktest::SaveShot(&d, c.sfp ? "tellan_output_status_sfp" : "tellan_output_status");
      }
    }
  }

  // Every heading of both reports shows its whole text, in the font the
  // header draws with, inside the margins the style keeps.
  void reportHeadingsShowWhole() {
    auto check = [](vkreport::ReportControl* report) {
      QHeaderView* header = report->header();
      const QFontMetrics metrics(header->font());
      const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
      for (int i = 0; i < report->GetColumnCount(); ++i) {
        // A hidden section has size 0 in a QHeaderView and would fail the width check.
        if (!report->GetColumn(i)->IsVisible()) continue;
        const QString caption = report->GetColumn(i)->GetCaption();
        QVERIFY2(header->sectionSize(i) >= metrics.horizontalAdvance(caption) + 2 * margin, qPrintable(caption));
      }
    };
    for (bool sfp : {false, true}) {
      OutputStatusDlg out;
      out.show();
      out.InitSignalReport(sfp, false, 5);
      FillOutputRows(out, sfp, 4);
      check(out.GetReport());
      vktest::SaveShot(&out, sfp ? "tellan_output_headings_sfp" : "tellan_output_headings");
      // The checks inside the lambda return only from the lambda, so the slot has to ask for
      // itself whether one failed.
      if (QTest::currentTestFailed()) return;
      InputStatusDlg in;
      in.show();
      in.InitSignalReport(sfp);
      check(in.GetReport());
      if (QTest::currentTestFailed()) return;
    }
  }

  void outputRowsRefreshByPositionOnly() {
    OutputStatusDlg d;
    d.InitSignalReport(true, false, 5);
    FillOutputRows(d, true, 3);
    vkreport::ReportControl* report = d.GetReport();
    const QStringList rows[3] = {tellantest::Row(report, 0), tellantest::Row(report, 1), tellantest::Row(report, 2)};
    // Position, not id: row ids are 1..3 here, but position rules.
    d.RefreshPhyInput(2, "-");
    // The number counts from 1, so 2 means row index 1. Each call writes only its own columns: "2"
    // and "34" stay from FillOutputRows, and the three flags read back as "No", "Yes", "No".
    d.RefreshDataLockRate(2, "Unlocked");
    d.RefreshForceLockRate(2, "Off", "4:3", false, true, false);
    d.RefreshSFPSignal(2, "<-40 dBm", 0xFFFFFF, "N/A");
    QCOMPARE(tellantest::Row(report, 1),
             QStringList({"2", "34", "Unlocked", "-", "Off", "4:3", "No", "Yes", "No", "<-40 dBm", "N/A"}));
    // The colour passed to RefreshSFPSignal lands on the SFP Power cell, item 9, in place of the
    // green from FillOutputRows.
    QCOMPARE(report->GetRowRecord(1)->GetItem(9)->GetMetrics().backColor, std::optional<COLORREF>(0xFFFFFF));
    // Output 0 and one past the rows change nothing.
    for (uint16_t n : {uint16_t(0), uint16_t(4)}) {
      d.RefreshPhyInput(n, "x");
      d.RefreshDataLockRate(n, "x");
      d.RefreshForceLockRate(n, "x", "x", true, true, true);
      d.RefreshSFPSignal(n, "x", 0, "x");
    }
    QCOMPARE(tellantest::Row(report, 0), rows[0]);
    QCOMPARE(tellantest::Row(report, 2), rows[2]);
    QCOMPARE(report->GetRowCount(), 3);
  }
};

// The Q_OBJECT class is defined in this source file, so moc's output is included below, where the
// class is already complete.
VK_QTEST_MAIN(FcCardStatusDialogsTest)
#include "test_fc_card_status_dialogs.moc"
