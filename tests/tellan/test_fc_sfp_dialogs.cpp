// The SFP dialogs: installed and absent rows, the five highlighting rules,
// the right-click menu that ignores or attends every channel, the ignore
// check boxes, and refreshes that never touch the module number.
#include <QtTest>

#include "TellanTestSupport.h"
#include "tellan/DlgInputStatusSFP.h"
#include "tellan/DlgOutputStatusSFP.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/ReportControl.h"
#include "QtTestMain.h"
#include "QtWait.h"

using VkControl::CDlgInputStatusSFP;
using VkControl::CDlgOutputStatusSFP;

namespace fc_sfp_dialogs {

// Overrides the dialog's SetIgnoreAlarm so that each call is recorded instead of acted on. The
// base version is not called, so a test sees exactly which channels were reported, with which
// state and in which order.
template <class Dialog>
class HookedSfp : public tellantest::Recorded<Dialog> {
 public:
  // Channel and new ignore state in call order. Nothing empties it on its own: a test with several
  // steps clears it between them or looks at back().
  std::vector<std::pair<uint16_t, bool>> hooks;

 protected:
  void SetIgnoreAlarm(uint16_t channel, bool ignore) override { hooks.emplace_back(channel, ignore); }
};
using InputSfp = HookedSfp<CDlgInputStatusSFP>;
using OutputSfp = HookedSfp<CDlgOutputStatusSFP>;

// One module's flags and texts.
struct Module {
  // Counted from zero, while the first column shows id + 1. The hook gets channels, two per
  // module: id * 2 and id * 2 + 1, so id 4 reports 8 and 9.
  uint16_t id = 0;
  int installed = 1;
  // True means alarm. The cells concerned are columns 3, 4, 5 and 6 in this order; power2 is
  // column 9 in the input dialog and 8 in the output dialog.
  bool part = false, temperature = false, voltage = false, power1 = false, power2 = false;
  // Integers, not flags: a value other than 1 can also mean ignored, as the highlighting case with
  // 3 shows.
  int ignore1 = 0, ignore2 = 0;
  // The defaults must not be "N/A": that exact text in either name suppresses both power alarms.
  const char* vendor = "Ostrel Optics";
  const char* number = "OS-3G-LR10";
};

// One overload per dialog lets the templates call Add without knowing which dialog they have. The
// last two arguments exist for inputs only and appear as "Y" and "N" in columns 8 and 11.
void Add(InputSfp& d, const Module& m) {
  d.AddRecord(m.id, m.installed, m.part, m.vendor, m.number, m.temperature, "41 ˚C", m.voltage, "3.30 V", m.power1,
              "-3.10 dBm", 0x00FF00, m.ignore1, m.power2, "-9.20 dBm", 0x00FFFF, m.ignore2, true, false);
}
// Without signal columns the second power cell moves to column 8 and its ignore box to column 9.
void Add(OutputSfp& d, const Module& m) {
  d.AddRecord(m.id, m.installed, m.part, m.vendor, m.number, m.temperature, "41 ˚C", m.voltage, "3.30 V", m.power1,
              "-3.10 dBm", 0x00FF00, m.ignore1, m.power2, "-9.20 dBm", 0x00FFFF, m.ignore2);
}

template <class Dlg>
std::vector<int> Alarmed(Dlg& d, int row) {
  return tellantest::AlarmedCells(d.GetReport(), row);
}

// The column must be one of the ignore columns: 7 and 10 for inputs, 7 and 9 for outputs. It asks
// the item, not the screen, so it also works while the column is hidden.
template <class Dlg>
bool Checked(Dlg& d, int row, int column) {
  return d.GetReport()->GetRowRecord(row)->GetItem(column)->IsChecked();
}

// A right click on the first row, as the user does it.
template <class Dlg>
void RightClick(Dlg& d) {
  // Shown before the cell rectangle is asked for, since the click needs a real position in the
  // viewport. Callers queue the menu's answer first.
  if (!d.isVisible()) d.show();
  vkreport::ReportControl* report = d.GetReport();
  const QRect cell = report->GetCellRect(report->GetRowRecord(0), 1);
  QTest::mouseClick(report->viewport(), Qt::RightButton, {}, cell.center());
}

}  // namespace fc_sfp_dialogs

using namespace fc_sfp_dialogs;

class FcSfpDialogsTest : public QObject {
  Q_OBJECT

  template <class Dlg>
  void CheckHighlighting(int power2Column) {
    // Flags, ignore values and texts -> the cells drawn bold on red.
    const struct {
      // Only fields that differ from the defaults are named, so the empty case is an installed
      // module without alarms.
      Module m;
      std::vector<int> alarmed;
    } cases[] = {
        {{}, {}},
        {{.part = true, .temperature = true, .voltage = true}, {3, 4, 5}},
        {{.power1 = true, .power2 = true}, {6, power2Column}},
        {{.power1 = true, .power2 = true, .ignore1 = 1}, {power2Column}},
        {{.power1 = true, .power2 = true, .ignore2 = 3}, {6}},
        {{.temperature = true, .voltage = true, .power1 = true, .ignore1 = 1}, {4, 5}},
        {{.power1 = true, .power2 = true, .vendor = "N/A"}, {}},
        {{.power1 = true, .power2 = true, .number = "N/A"}, {}},
        {{.part = true, .power1 = true, .number = "N/A"}, {3}},
        {{.power1 = true, .power2 = true, .vendor = "n/a"}, {6, power2Column}},
    };
    Dlg d;
    int row = 0;
    for (const auto& c : cases) {
      Module m = c.m;
      // All cases share one dialog, so each needs its own id; using the row index also lets
      // Alarmed read the row just added.
      m.id = static_cast<uint16_t>(row);
      Add(d, m);
      QCOMPARE(Alarmed(d, row), c.alarmed);
      ++row;
    }
  }

 private slots:
  void rowsOfInstalledAndAbsentModules() {
    InputSfp in;
    Add(in, {.id = 0});
    // Absent, yet with its first channel ignored: the texts become "-" while the ignore state has
    // to survive.
    Add(in, {.id = 1, .installed = 0, .ignore1 = 1});
    vkreport::ReportControl* report = in.GetReport();
    QCOMPARE(vkui::CtrlId(report), CDlgInputStatusSFP::kReportId);
    QCOMPARE(report->geometry(), in.rect().adjusted(10, 20, -10, -20));
    QCOMPARE(tellantest::Row(report, 0), QStringList({"1", "Yes", "Ostrel Optics", "OS-3G-LR10", "41 ˚C", "3.30 V",
                                                      "-3.10 dBm", "", "Y", "-9.20 dBm", "", "N"}));
    QCOMPARE(tellantest::Row(report, 1), QStringList({"2", "No", "-", "-", "-", "-", "-", "", "-", "-", "", "-"}));
    QCOMPARE(report->GetRowRecord(0)->GetItem(6)->GetMetrics().backColor, std::optional<COLORREF>(0x00FF00));
    // The host passed 0x00FFFF for this cell; an absent module gets white instead.
    QCOMPARE(report->GetRowRecord(1)->GetItem(9)->GetMetrics().backColor, std::optional<COLORREF>(0xFFFFFF));
    // An absent module keeps the ignore states the host gave.
    QVERIFY(Checked(in, 1, 7) && !Checked(in, 1, 10));
    // Only ten of the twelve columns are collected: the ignore columns 7 and 10 start hidden.
    QStringList shown;
    for (int c = 0; c < report->GetColumnCount(); ++c)
      if (report->GetColumn(c)->IsVisible()) shown << report->GetColumn(c)->GetCaption();
    QCOMPARE(shown, QStringList({"SFP", "Installed", "Vendor Name", "Part Number", "Temperature", "Voltage",
                                 "RX Power1", "Signal1", "RX Power2", "Signal2"}));
    QCOMPARE(report->GetColumn(5)->GetWidth(), 100);
    vktest::SaveShot(&in, "tellan_input_status_sfp_dialog");

    OutputSfp out;
    Add(out, {.id = 0});
    Add(out, {.id = 1, .installed = 0, .ignore2 = 1});
    report = out.GetReport();
    QCOMPARE(tellantest::Row(report, 0), QStringList({"1", "Yes", "Ostrel Optics", "OS-3G-LR10", "41 ˚C", "3.30 V",
                                                      "-3.10 dBm", "", "-9.20 dBm", ""}));
    QCOMPARE(tellantest::Row(report, 1), QStringList({"2", "No", "-", "-", "-", "-", "-", "", "-", ""}));
    QVERIFY(!Checked(out, 1, 7) && Checked(out, 1, 9));
    QCOMPARE(report->GetColumn(8)->GetCaption(), QString("TX Power2"));
    QVERIFY(!report->GetColumn(7)->IsVisible() && !report->GetColumn(9)->IsVisible());
    QCOMPARE(report->GetColumn(5)->GetWidth(), 60);
    vktest::SaveShot(&out, "tellan_output_status_sfp_dialog");
  }

  void highlightingRules() {
    // The argument is the column of the second power cell, the one index in the rules that differs
    // between the dialogs.
    CheckHighlighting<InputSfp>(9);
    CheckHighlighting<OutputSfp>(8);
  }

  void theMenuIgnoresOrAttendsEveryChannel() {
    InputSfp d;
    // Module 1 starts with its second channel ignored, so the menu has to bring a mixed state to a
    // uniform one.
    for (uint16_t id = 0; id < 3; ++id) Add(d, {.id = id, .power1 = true, .ignore2 = id == 1 ? 1 : 0});
    vkreport::ReportControl* report = d.GetReport();
    vkui::ModalRecorder menus;
    // Queued before the click, because the menu is opened and answered while the click is being
    // handled.
    menus.AnswerMenus({CDlgInputStatusSFP::ID_IGNORE_ALL});
    RightClick(d);
    QCOMPARE(menus.Menus().size(), size_t(1));
    QCOMPARE(menus.Menus()[0].items.size(), size_t(2));
    QCOMPARE(menus.Menus()[0].items[0].text, QString("Ignore all SFP module"));
    QCOMPARE(menus.Menus()[0].items[1].text, QString("Attention all SFP module"));
    // Three modules give six calls, channel 3 included although it was already ignored.
    const std::vector<std::pair<uint16_t, bool>> ignored = {{0, true}, {1, true}, {2, true},
                                                            {3, true}, {4, true}, {5, true}};
    QCOMPARE(d.hooks, ignored);
    for (int row = 0; row < 3; ++row) QVERIFY(Checked(d, row, 7) && Checked(d, row, 10));
    // Row 0 still has its power alarm; ignoring only takes the highlight away, and attending
    // brings it back in column 6.
    QVERIFY(Alarmed(d, 0).empty());
    QCOMPARE(report->GetRowCount(), 3);
    d.hooks.clear();
    menus.AnswerMenus({CDlgInputStatusSFP::ID_ATTENTION_ALL});
    RightClick(d);
    const std::vector<std::pair<uint16_t, bool>> attended = {{0, false}, {1, false}, {2, false},
                                                             {3, false}, {4, false}, {5, false}};
    QCOMPARE(d.hooks, attended);
    for (int row = 0; row < 3; ++row) QVERIFY(!Checked(d, row, 7) && !Checked(d, row, 10));
    QCOMPARE(Alarmed(d, 0), std::vector<int>({6}));
    // A menu dismissed without a choice changes nothing.
    d.hooks.clear();
    menus.AnswerMenus({0});
    RightClick(d);
    // The third menu did open, so the empty hook list below is not due to a missed click.
    QCOMPARE(menus.Menus().size(), size_t(3));
    QVERIFY(d.hooks.empty());
    for (int row = 0; row < 3; ++row) QVERIFY(!Checked(d, row, 7) && !Checked(d, row, 10));
  }

  void anIgnoreBoxCallsTheHookOnly() {
    OutputSfp d;
    Add(d, {.id = 4, .power1 = true, .power2 = true});
    d.show();
    QVERIFY(vktest::WaitForWindowExposed(&d));
    vkreport::ReportControl* report = d.GetReport();
    // The user shows the hidden ignore columns and ticks the boxes.
    report->GetColumn(7)->SetVisible(true);
    // Both columns are shown before any rectangle is taken, since showing a column can move the
    // cells after it.
    report->GetColumn(9)->SetVisible(true);
    for (int column : {7, 9}) {
      const QRect box = report->GetCheckboxRect(report->GetRowRecord(0), column);
      QVERIFY(box.isValid());
      QTest::mouseClick(report->viewport(), Qt::LeftButton, {}, box.center());
    }
    const std::vector<std::pair<uint16_t, bool>> expected = {{8, true}, {9, true}};
    QCOMPARE(d.hooks, expected);
    // The highlight goes with the tick itself; no refresh from the host is needed.
    QVERIFY(Alarmed(d, 0).empty());
    const QRect box = report->GetCheckboxRect(report->GetRowRecord(0), 7);
    QTest::mouseClick(report->viewport(), Qt::LeftButton, {}, box.center());
    // The two earlier entries are still in the list, so only the last one is compared. Channel 9
    // stays ignored, which leaves column 6 as the only alarm.
    QCOMPARE(d.hooks.back(), (std::pair<uint16_t, bool>{8, false}));
    QCOMPARE(Alarmed(d, 0), std::vector<int>({6}));
  }

  void refreshesKeepTheModuleNumberAndCallNoHook() {
    InputSfp d;
    Add(d, {.id = 2});
    vkreport::ReportControl* report = d.GetReport();
    // A marker in place of "3": a refresh that rewrote the first column would wipe it out.
    report->GetRowRecord(0)->GetItem(0)->SetCaption("kept");
    d.RefreshRecord(2, 0, false, "N/A", "No Match, CRC: 0x1234", false, "", false, "", true, "", 0xFFFFFF, 1, false, "",
                    0xFFFFFF, 0, false, false);
    QCOMPARE(tellantest::Row(report, 0), QStringList({"kept", "No", "-", "-", "-", "-", "-", "", "-", "-", "", "-"}));
    QVERIFY(Checked(d, 0, 7) && !Checked(d, 0, 10));
    d.RefreshRecord(2, 1, true, "Parlin Photonics", "PP-12G-TX", false, "50 ˚C", false, "3.10 V", false, "", 0xFFFFFF,
                    0, false, "", 0xFFFFFF, 0, false, true);
    QCOMPARE(tellantest::Row(report, 0), QStringList({"kept", "Yes", "Parlin Photonics", "PP-12G-TX", "50 ˚C", "3.10 V",
                                                      "", "", "N", "", "", "Y"}));
    QCOMPARE(Alarmed(d, 0), std::vector<int>({3}));
    // An id without a row: nothing changes and no hook is called.
    const QStringList before = tellantest::Row(report, 0);
    // Every value differs from the row of module 2, so a refresh that hit the wrong row would
    // show.
    d.RefreshRecord(7, 0, true, "x", "x", true, "x", true, "x", true, "x", 0, 1, true, "x", 0, 1, true, true);
    QCOMPARE(tellantest::Row(report, 0), before);
    // This covers all three refreshes, including the first, which ticked a box: only the user's
    // actions reach the hook.
    QVERIFY(d.hooks.empty());
    QVERIFY(d.FindRecord(7) == nullptr && d.FindRecord(2) != nullptr);
  }
};

VK_QTEST_MAIN(FcSfpDialogsTest)
#include "test_fc_sfp_dialogs.moc"
