// The board report, the power-supply report and the power status dialog:
// present and absent rows with their texts, alarm cells bold on red, a
// refresh for an unknown id, the overall power, the double click posting
// the row's id (absent rows too, empty space nothing) and the gauge's end.
#include <QImage>
#include <QtTest>

#include "TellanTestSupport.h"
#include "tellan/DlgBoardReport.h"
#include "tellan/DlgPowerStatus.h"
#include "tellan/DlgPowerSupplyReport.h"
#include "vkdialog/ReportControl.h"
#include "vkdialog/SliderCtrlEx.h"
#include "vkshared/FcDialogMessages.h"
#include "QtTestMain.h"

using VkControl::CDlgBoardReport;
using VkControl::CDlgPowerStatus;
using VkControl::CDlgPowerSupplyReport;

namespace fc_report_dialogs {

using tellantest::CellBold;
using tellantest::Row;

using BoardDialog = tellantest::Recorded<CDlgBoardReport>;
using SupplyDialog = tellantest::Recorded<CDlgPowerSupplyReport>;
using PowerDialog = tellantest::Recorded<CDlgPowerStatus>;

const QString kDeg = QString(QChar(0x02DA)) + "C";

// The colour in the middle of a cell as drawn, and whether its font is bold.
QColor CellColourAt(vkreport::ReportControl* report, int row, int column) {
  const QImage image = report->viewport()->grab().toImage();
  const QRect r = report->GetCellRect(report->GetRowRecord(row), column);
  return image.pixelColor(r.left() + 2, r.top() + 2);
}

bool RedBold(vkreport::ReportControl* report, int row, int column) {
  return CellBold(report, row, column) && CellColourAt(report, row, column) == QColor(255, 0, 0);
}

// A double click on the row (whose id is 7) posts 12032 with 7: nothing
// arrives during the click. A double click on empty space posts nothing.
template <class Dialog>
void DoubleClickPostsTheRowsId(Dialog& d, vkreport::ReportControl* report, int row) {
  QTest::mouseDClick(report->viewport(), Qt::LeftButton, {},
                     report->GetCellRect(report->GetRowRecord(row), 1).center());
  QVERIFY(d.messages.empty());
  QCoreApplication::processEvents();
  QCOMPARE(d.messages, (std::vector<tellantest::Received>{{vkmsg::WM_FCDLG_REPORT_DBLCLK, 7, 0}}));
  QTest::mouseDClick(report->viewport(), Qt::LeftButton, {}, QPoint(20, report->viewport()->height() - 5));
  QCoreApplication::processEvents();
  QCOMPARE(d.messages.size(), size_t(1));
}

}  // namespace fc_report_dialogs

using namespace fc_report_dialogs;

class FcReportDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void boardRowsShowTheirTextsAndAlarmCells() {
    BoardDialog d;
    d.resize(1000, 300);
    d.show();
    vkreport::ReportControl* report = d.GetReport();
    QCOMPARE(report->geometry(), d.rect());
    const struct {
      uint16_t card;
      int present;
      bool standby, powerGood, temperatureGood;
      int powered;
      QStringList texts;
      bool powerRed, temperatureRed;
    } rows[] = {
        {1, 1, false, true, true, 1, {"1", "Yes", "MX-64", "3", "OK", "41 " + kDeg, "2.0", "ON"}, false, false},
        {2, 1, true, false, true, 0, {"2", "Standby", "MX-64", "3", "Alarm", "41 " + kDeg, "2.0", "OFF"}, true, false},
        {3, 1, false, true, false, 1, {"3", "Yes", "MX-64", "3", "OK", "41 " + kDeg, "2.0", "ON"}, false, true},
        {7, 0, true, false, false, 1, {"-", "No", "-", "-", "-", "-", "-", "-"}, false, false},
    };
    for (const auto& r : rows)
      d.AddRecord(r.card, r.present, r.standby, "MX-64", 3, r.powerGood, 41, r.temperatureGood, "2.0", r.powered);
    QCOMPARE(report->GetRowCount(), 4);
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(Row(report, i), rows[i].texts);
      QCOMPARE(RedBold(report, i, 4), rows[i].powerRed);
      QCOMPARE(RedBold(report, i, 5), rows[i].temperatureRed);
      QVERIFY(!CellBold(report, i, 3));
    }
    // A present card turned absent loses its texts and its alarm colours.
    d.RefreshRecord(2, 0, false, "MX-64", 3, false, 41, false, "2.0", 1);
    QCOMPARE(Row(report, 1), (QStringList{"-", "No", "-", "-", "-", "-", "-", "-"}));
    QVERIFY(!RedBold(report, 1, 4) && !RedBold(report, 1, 5));
    // An unknown card changes nothing.
    d.RefreshRecord(9, 1, false, "X", 0, true, 20, true, "1.0", 1);
    QCOMPARE(Row(report, 0), rows[0].texts);
    QCOMPARE(report->GetRowCount(), 4);
    vktest::SaveShot(&d, "tellan_board_report");

    // A double click on card 7's row (absent) posts 12032 with 7.
    DoubleClickPostsTheRowsId(d, report, 3);
  }

  void supplyRowsShowTheirReadingsAndAlarmCells() {
    SupplyDialog d;
    d.show();
    vkreport::ReportControl* report = d.GetReport();
    QCOMPARE(report->geometry(), d.findControl(6234)->geometry());
    d.SetOverAllPower(350);
    QCOMPARE(d.Text(6233), QString("350 W"));
    const struct {
      uint16_t id;
      int present;
      bool fan1, fan2, currentValid, voltageValid, temperatureValid;
      QStringList texts;
      bool red[3];  // current, voltage, temperature
    } rows[] = {
        {1,
         1,
         true,
         false,
         true,
         true,
         true,
         {"1", "Yes", "2", "On", "Error", "12.50 W", "1.25 A", "12.00 V", "41 " + kDeg},
         {false, false, false}},
        {2,
         1,
         false,
         true,
         false,
         true,
         true,
         {"2", "Yes", "2", "Error", "On", "12.50 W", "1.25 A", "12.00 V", "41 " + kDeg},
         {true, false, false}},
        {3,
         1,
         true,
         true,
         true,
         false,
         true,
         {"3", "Yes", "2", "On", "On", "12.50 W", "1.25 A", "12.00 V", "41 " + kDeg},
         {false, true, false}},
        {4,
         1,
         true,
         true,
         true,
         true,
         false,
         {"4", "Yes", "2", "On", "On", "12.50 W", "1.25 A", "12.00 V", "41 " + kDeg},
         {false, false, true}},
        {7,
         0,
         false,
         false,
         false,
         false,
         false,
         {"-", "No", "-", "-", "-", "-", "-", "-", "-"},
         {false, false, false}},
    };
    for (const auto& r : rows)
      d.AddRecord(r.id, r.present, 2, r.fan1, r.fan2, 12.5, 1.25, r.currentValid, 11.999, r.voltageValid, 41,
                  r.temperatureValid);
    QCOMPARE(report->GetRowCount(), 5);
    for (int i = 0; i < 5; ++i) {
      QCOMPARE(Row(report, i), rows[i].texts);
      for (int k = 0; k < 3; ++k) QCOMPARE(RedBold(report, i, 6 + k), rows[i].red[k]);
      // A bad fan reads "Error" but is never highlighted.
      QVERIFY(!CellBold(report, i, 3) && !CellBold(report, i, 4));
    }
    // Refreshing supply 1 rewrites its cells; an unknown id changes nothing.
    d.RefreshRecord(1, 1, 5, true, true, 100.0, 8.333, false, 12.0, true, 30, true);
    QCOMPARE(Row(report, 0), (QStringList{"1", "Yes", "5", "On", "On", "100.00 W", "8.33 A", "12.00 V", "30 " + kDeg}));
    QVERIFY(RedBold(report, 0, 6));
    d.RefreshRecord(9, 0, 0, false, false, 0, 0, false, 0, false, 0, false);
    QCOMPARE(Row(report, 1), rows[1].texts);
    vktest::SaveShot(&d, "tellan_power_supply_report");
    DoubleClickPostsTheRowsId(d, report, 4);
  }

  void powerStatusFillsItsFieldsAndTheGauge() {
    PowerDialog d;
    QCOMPARE(d.GetGauge()->geometry(), d.findControl(6159)->geometry());
    QVERIFY(d.findControl(6159)->isHidden());
    d.InitDataPower("PSU-600", "2", "8.33 A", "12.00 V", "100.00 W", "3.0", "A", 41);
    const struct {
      int id;
      const char* text;
    } fields[] = {{6153, "PSU-600"},  {6157, "2"},   {6155, "8.33 A"}, {6156, "12.00 V"},
                  {6154, "100.00 W"}, {6158, "3.0"}, {6160, "A"}};
    for (const auto& f : fields) QCOMPARE(d.Text(f.id), QString(f.text));
    QCOMPARE(d.GetGauge()->GetValue(), 41.0f);
    // 130 degrees put the gauge at its end.
    d.InitDataPower("PSU-600", "2", "8.33 A", "12.00 V", "100.00 W", "3.0", "A", 130);
    QCOMPARE(d.GetGauge()->GetValue(), 100.0f);
    d.InitDataPower("PSU-600", "2", "8.33 A", "12.00 V", "100.00 W", "3.0", "A", 41);
    vktest::SaveShot(&d, "tellan_power_status");
  }
};

VK_QTEST_MAIN(FcReportDialogsTest)
#include "test_fc_report_dialogs.moc"
