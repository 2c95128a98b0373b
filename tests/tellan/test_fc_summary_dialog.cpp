// The frame summary dialog: rows added and refreshed per section, the
// "Reset" button only on rows added active, the row button's message, and
// the three buttons left to the host.
#include <QtTest>

#include "TellanTestSupport.h"
#include "tellan/DlgFrameControllerSummary.h"
#include "vkdialog/ReportControl.h"
#include "vkshared/FcDialogMessages.h"
#include "QtTestMain.h"

using tellantest::Received;
using VkControl::CDlgFrameControllerSummary;

namespace {

using tellantest::Row;

using SummaryDialog = tellantest::Recorded<CDlgFrameControllerSummary>;

// True only for exactly one button with this caption and width in the "Clear" column. False can
// thus also mean a different button, which is why the tests check separately for an empty list.
bool HasReset(vkreport::ReportControl* report, int row) {
  const auto& buttons = report->GetRowRecord(row)->GetItem(4)->GetButtons();
  return buttons.size() == 1 && buttons[0].caption == "Reset" && buttons[0].width == 70;
}

// The section's add and refresh operations.
struct SummaryOps {
  // The arguments are id, active, port A (false for port B) and error count: (3, 1, true, 12)
  // shows "3", "Yes", "A", "12".
  void (CDlgFrameControllerSummary::*add)(uint16_t, int, bool, uint16_t);
  void (CDlgFrameControllerSummary::*refresh)(uint16_t, int, bool, uint16_t);
};
// The order must match the index of GetReport: inputs, outputs, matrices, powers. The tests use
// one index for this table, the reports and the expected messages.
const SummaryOps kOps[4] = {
    {&CDlgFrameControllerSummary::AddInputsRecord, &CDlgFrameControllerSummary::RefreshInputsRecord},
    {&CDlgFrameControllerSummary::AddOutputsRecord, &CDlgFrameControllerSummary::RefreshOutputsRecord},
    {&CDlgFrameControllerSummary::AddMatricesRecord, &CDlgFrameControllerSummary::RefreshMatricesRecord},
    {&CDlgFrameControllerSummary::AddPowersRecord, &CDlgFrameControllerSummary::RefreshPowersRecord},
};

}  // namespace

class FcSummaryDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void reportsSitInsideTheirGroups() {
    SummaryDialog d;
    const int reports[4] = {6165, 6166, 6167, 6168};
    const int groups[4] = {6161, 6162, 6163, 6164};
    for (int s = 0; s < 4; ++s) {
      QWidget* report = d.findControl(reports[s]);
      QVERIFY(report);
      // The larger inset at the top, 20 against 10 on the other sides, leaves room for the group's
      // caption.
      QCOMPARE(report->geometry(), d.findControl(groups[s])->geometry().adjusted(10, 20, -10, -10));
      auto* r = d.GetReport(s);
      QCOMPARE(r->GetColumnCount(), 5);
      const char* headings[5] = {"ID", "Active", "Port", "Errors", "Clear"};
      for (int c = 0; c < 5; ++c) QCOMPARE(r->GetColumn(c)->GetCaption(), QString(headings[c]));
      QVERIFY(!r->IsMultipleSelection());
    }
  }

  void addAndRefreshInEverySection() {
    const struct {
      // refreshActive matters only when refresh is set. The add passes 12 errors and the refresh
      // 5, so the expected text tells which call wrote the row last.
      bool addActive;
      bool refresh;
      int refreshActive;
      bool portA;
      QStringList expected;
      bool reset;
    } cases[] = {
        {true, false, 0, true, {"3", "Yes", "A", "12", ""}, true},
        {false, false, 0, true, {"3", "No", "-", "-", "-"}, false},
        {true, true, 1, false, {"3", "Yes", "B", "5", ""}, true},    // refreshed active: the button stays
        {true, true, 0, true, {"3", "No", "-", "-", "-"}, false},    // inactive: the button goes
        {false, true, 1, true, {"3", "Yes", "A", "5", "-"}, false},  // inactive then active: no button
    };
    for (int s = 0; s < 4; ++s) {
      for (const auto& c : cases) {
        // A new dialog for each case, since the id is 3 every time and the checks read row 0.
        SummaryDialog d;
        (d.*kOps[s].add)(3, c.addActive ? 1 : 0, c.portA, 12);
        if (c.refresh) (d.*kOps[s].refresh)(3, c.refreshActive, c.portA, 5);
        auto* report = d.GetReport(s);
        QCOMPARE(report->GetRowCount(), 1);
        // The last cell is empty when it holds the button and "-" when it does not.
        QCOMPARE(Row(report, 0), c.expected);
        QCOMPARE(HasReset(report, 0), c.reset);
        if (!c.reset) QVERIFY(report->GetRowRecord(0)->GetItem(4)->GetButtons().empty());
      }
    }
  }

  void activeThenInactiveThenActiveHasNoButton() {
    SummaryDialog d;
    d.AddMatricesRecord(4, 1, true, 0);
    // Going inactive removes the button for good: the next refresh restores the texts, but only
    // adding a row as active creates a button.
    d.RefreshMatricesRecord(4, 0, true, 0);
    d.RefreshMatricesRecord(4, 1, false, 9);
    QCOMPARE(Row(d.GetReport(2), 0), (QStringList{"4", "Yes", "B", "9", "-"}));
    QVERIFY(d.GetReport(2)->GetRowRecord(0)->GetItem(4)->GetButtons().empty());
  }

  void anUnknownIdChangesNoSection() {
    SummaryDialog d;
    // The same id in all four sections, so a refresh that reached the wrong section or row would
    // be noticed.
    for (int s = 0; s < 4; ++s) (d.*kOps[s].add)(1, 1, true, 2);
    // Id 2 exists nowhere: the refresh must neither add a row nor fall back to an existing one.
    d.RefreshOutputsRecord(2, 0, true, 0);
    for (int s = 0; s < 4; ++s) {
      QCOMPARE(d.GetReport(s)->GetRowCount(), 1);
      QCOMPARE(Row(d.GetReport(s), 0), (QStringList{"1", "Yes", "A", "2", ""}));
    }
  }

  void resetInEachSectionSendsItsMessageWithTheRowId() {
    const uint32_t messages[4] = {vkmsg::WM_FCDLG_SUMMARY_INPUT, vkmsg::WM_FCDLG_SUMMARY_OUTPUT,
                                  vkmsg::WM_FCDLG_SUMMARY_MATRIX, vkmsg::WM_FCDLG_SUMMARY_POWER};
    for (int s = 0; s < 4; ++s) {
      SummaryDialog d;
      (d.*kOps[s].add)(1, 1, true, 0);
      (d.*kOps[s].add)(7, 1, false, 3);
      // Shown before the button's rectangle is asked for, as the click needs its place on the
      // screen.
      d.show();
      auto* report = d.GetReport(s);
      // The button of the second row, whose id is 7: sending the row index, 1, or the first row's
      // id, also 1, would fail the comparison.
      const QRect button = report->GetButtonRect(report->GetRowRecord(1), 4, 0);
      QVERIFY(button.isValid());
      QTest::mouseClick(report->viewport(), Qt::LeftButton, {}, button.center());
      // No events are processed between the click and this check, so the message has to arrive
      // during the click itself.
      QVERIFY((d.messages == std::vector<Received>{{messages[s], 7, 0}}));
    }
  }

  void portAndClearButtonsSendNothing() {
    SummaryDialog d;
    d.AddInputsRecord(1, 1, true, 0);
    for (int id : {6169, 6170, 6171}) {
      QCOMPARE(d.findControl<QAbstractButton>(id)->text(), QString(id == 6169   ? "Listen to Port A"
                                                                   : id == 6170 ? "Listen to Port B"
                                                                                : "Clear All Error"));
      d.Click(id);
    }
    // The dialog itself does nothing visible to its parent here; reacting to these three buttons
    // is up to the host.
    QVERIFY(d.messages.empty());
  }

  void filledPicture() {
    SummaryDialog d;
    // Gives an active row on port A with 4 errors, an inactive row, and an active row on port B
    // with 12, so the picture shows each kind of row.
    for (uint16_t b = 1; b <= 3; ++b) d.AddInputsRecord(b, b != 2, b == 1, static_cast<uint16_t>(b * 4));
    d.AddOutputsRecord(1, 1, false, 0);
    d.AddMatricesRecord(1, 1, true, 1);
    d.AddMatricesRecord(2, 0, true, 0);
    d.AddPowersRecord(1, 1, true, 0);
    d.show();
    vktest::SaveShot(&d, "fc_summary_filled");
  }
};

VK_QTEST_MAIN(FcSummaryDialogTest)
#include "test_fc_summary_dialog.moc"
