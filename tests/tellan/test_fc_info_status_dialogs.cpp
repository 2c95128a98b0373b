// The frame-controller information and status dialogs: zones hidden and
// shown by the found flags (hidden texts kept), sync texts, temperatures on
// the gauges, thresholds, and fan rows with the Status cell bold on red
// while a fan is off.
#include <QImage>
#include <QtTest>

#include "TellanTestSupport.h"
#include "tellan/DlgFrameControllerInfo.h"
#include "tellan/DlgFrameControllerStatus.h"
#include "tellan/FanStatusRecord.h"
#include "vkdialog/ReportControl.h"
#include "vkdialog/SliderCtrlEx.h"
#include "QtTestMain.h"

using VkControl::CDlgFrameControllerInfo;
using VkControl::CDlgFrameControllerStatus;

namespace {

using tellantest::CellBold;

using InfoDialog = tellantest::Recorded<CDlgFrameControllerInfo>;
using StatusDialog = tellantest::Recorded<CDlgFrameControllerStatus>;

// The order follows the string arguments of InitPrimaryData with the found flag left out, so index
// 1 is the mode, index 3 the name and index 8 the last argument. The test compares by index, so
// reordering the ids breaks it.
constexpr int kPrimaryFields[9] = {6001, 6004, 6002, 6005, 6003, 6006, 6007, 6008, 6024};
// Same order as the primary list, so an index means the same field on both sides.
constexpr int kRedundantFields[9] = {6009, 6012, 6010, 6013, 6011, 6014, 6015, 6016, 6043};

// Gives the primary zone fixed texts, so the tests can tell a kept text from one overwritten by a
// later call.
void FillPrimary(CDlgFrameControllerInfo& d, bool found) {
  d.InitPrimaryData("7", "Active", "10.0.0.21", "FC-P", "00-11-22-33-44-55", "1.2", "2.3", "5.1", found, "263");
}

// The colour at the middle of a cell of the report, as drawn.
QColor CellColour(vkreport::ReportControl* report, int row, int column) {
  // The fixed size gives the rows and columns room, so that the cell rectangle read below lies
  // within the grabbed image.
  report->resize(400, 200);
  const QImage image = report->viewport()->grab().toImage();
  const QRect r = report->GetCellRect(report->GetRowRecord(row), column);
  // The sample is taken 3 pixels from the cell's left edge at its vertical centre, which reads the
  // background close to the border.
  return image.pixelColor(r.left() + 3, r.center().y());
}

}  // namespace

class FcInfoStatusDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each side gets its own address, name and last value, so a field written to the wrong side
  // shows up as a mismatch.
  void infoWritesBothZonesInTheirFields() {
    InfoDialog d;
    FillPrimary(d, true);
    d.InitRedundantData("7", "Standby", "10.0.0.22", "FC-R", "00-11-22-33-44-66", "1.2", "2.3", "5.1", true, "264");
    d.InitSyncData("Good Sync", "1080i 50", "No Sync", "N/A");
    const char* primary[9] = {"7", "Active", "10.0.0.21", "FC-P", "00-11-22-33-44-55", "1.2", "2.3", "5.1", "263"};
    for (int i = 0; i < 9; ++i) QCOMPARE(d.Text(kPrimaryFields[i]), QString(primary[i]));
    QCOMPARE(d.Text(kRedundantFields[1]), QString("Standby"));
    QCOMPARE(d.Text(kRedundantFields[8]), QString("264"));
    QCOMPARE(d.Text(6017), QString("Good Sync"));
    QCOMPARE(d.Text(6018), QString("1080i 50"));
    QCOMPARE(d.Text(6019), QString("No Sync"));
    QCOMPARE(d.Text(6020), QString("N/A"));
    QVERIFY(!d.Shown(6057) && !d.Shown(6058));
    vktest::SaveShot(&d, "fc_info_both");
  }

  // The found flag decides more than visibility: when it is false, the texts passed along are
  // dropped and the fields keep their earlier content behind the not-found label.
  void infoNotFoundHidesTheZoneAndKeepsItsTexts() {
    InfoDialog d;
    FillPrimary(d, true);
    // The empty strings are the point of the call: if they were written, 6005 would no longer read
    // "FC-P" below.
    d.InitPrimaryData("", "", "", "", "", "", "", "", false, "");
    for (int id : kPrimaryFields) QVERIFY(!d.Shown(id));
    // These ids belong to the primary zone but hold no value from the call; they have to disappear
    // with the fields, or they would stand beside the not-found label.
    for (int id : {6021, 6022, 6023, 6025, 6026, 6027, 6028, 6029, 6030}) QVERIFY(!d.Shown(id));
    QVERIFY(d.Shown(6057));
    QCOMPARE(d.Text(6005), QString("FC-P"));
    QCOMPARE(d.Text(6024), QString("263"));
    d.InitRedundantData("", "", "", "", "", "", "", "", false, "");
    QVERIFY(d.Shown(6058));
    for (int id : kRedundantFields) QVERIFY(!d.Shown(id));
    vktest::SaveShot(&d, "fc_info_not_found");
    // Found again: the zone with its kept texts comes back.
    FillPrimary(d, true);
    QVERIFY(d.Shown(6005) && !d.Shown(6057));
  }

  // The found flag and the reading are separate inputs. The flag chooses between gauge and
  // not-found label, while the reading, which may be absent, sets only the gauge's value.
  void statusGaugesByTheFoundFlags() {
    StatusDialog d;
    QCOMPARE(d.GetPrimaryGauge()->property("ctrlId").toInt(), 44002);
    QCOMPARE(d.GetRedundantGauge()->property("ctrlId").toInt(), 44003);
    // The unit uses U+02DA, the ring above, and not the degree sign U+00B0, so a comparison with
    // the usual degree character would fail.
    QCOMPARE(d.GetPrimaryGauge()->GetUnit(), QString(QChar(0x02DA)) + "C");
    QCOMPARE(d.GetPrimaryGauge()->GetCaption(), QString("Temperature"));
    QCOMPARE(d.GetPrimaryGauge()->GetScaleBottom(), 0.0f);
    QCOMPARE(d.GetPrimaryGauge()->GetScaleTop(), 100.0f);
    QVERIFY(!d.GetPrimaryGauge()->isHidden() && !d.GetRedundantGauge()->isHidden());
    d.InitDataFrameController(45, true, 0, false);
    QCOMPARE(d.GetPrimaryGauge()->GetValue(), 45.0f);
    QVERIFY(!d.GetPrimaryGauge()->isHidden());
    QVERIFY(d.GetRedundantGauge()->isHidden());
    QVERIFY(d.Shown(6058) && !d.Shown(6057));
    // Readings outside the scale are clamped to its ends: 130 becomes 100 and -5 becomes 0.
    d.InitDataFrameController(130, true, -5, true);
    QCOMPARE(d.GetPrimaryGauge()->GetValue(), 100.0f);
    QCOMPARE(d.GetRedundantGauge()->GetValue(), 0.0f);
    QVERIFY(!d.Shown(6058));
    d.InitDataFrameController(0, false, 0, false);
    QVERIFY(d.Shown(6057) && d.Shown(6058));
    // A found controller without a reading: its gauge shows, empty.
    d.InitDataFrameController(std::nullopt, true, 41, true);
    QVERIFY(!d.GetPrimaryGauge()->isHidden() && !d.Shown(6057));
    // An absent reading clears the 0 or 100 left by earlier calls instead of leaving a stale
    // temperature on the gauge.
    QVERIFY(!d.GetPrimaryGauge()->HasValue());
    QVERIFY(d.GetRedundantGauge()->HasValue());
    QCOMPARE(d.GetRedundantGauge()->GetValue(), 41.0f);
    // The sides now swap roles: the primary must regain a value after having none, and the
    // redundant must lose its 41.
    d.InitDataFrameController(45, true, std::nullopt, true);
    QVERIFY(d.GetPrimaryGauge()->HasValue());
    QVERIFY(!d.GetRedundantGauge()->HasValue());
  }

  void statusThresholdsAndFans() {
    StatusDialog d;
    d.InitThreshold("80 ˚C", "3.60 V", "3.00 V", "0.00 dBm", "<-40 dBm", "3.01 dBm", "-10.00 dBm");
    const char* texts[7] = {"80 ˚C", "3.60 V", "3.00 V", "0.00 dBm", "<-40 dBm", "3.01 dBm", "-10.00 dBm"};
    // The seven texts land in consecutive ids in argument order, from 6075 for the first to 6081
    // for the last.
    for (int i = 0; i < 7; ++i) QCOMPARE(d.Text(6075 + i), QString::fromUtf8(texts[i]));
    d.InitDataFrameController(45, true, 0, false);
    d.AddFanRecord(0, true, "");
    // Fans are counted from 0 in the calls but from 1 in the report, so fan 1 appears as "Fan2".
    d.AddFanRecord(1, false, "Power Supply 1,3");
    vkreport::ReportControl* report = d.GetFanReport();
    QCOMPARE(report->property("ctrlId").toInt(), 6221);
    QCOMPARE(report->GetRowCount(), 2);
    QCOMPARE(report->GetRowRecord(0)->GetItem(0)->GetCaption(nullptr), QString("Fan1"));
    QCOMPARE(report->GetRowRecord(0)->GetItem(1)->GetCaption(nullptr), QString("On"));
    QCOMPARE(report->GetRowRecord(1)->GetItem(0)->GetCaption(nullptr), QString("Fan2"));
    QCOMPARE(report->GetRowRecord(1)->GetItem(1)->GetCaption(nullptr), QString("Off"));
    QCOMPARE(report->GetRowRecord(1)->GetItem(2)->GetCaption(nullptr), QString("Power Supply 1,3"));
    QCOMPARE(report->GetColumn(0)->GetCaption(), QString("Fan"));
    QCOMPARE(report->GetColumn(2)->GetCaption(), QString("Error Powers"));
    d.show();
    vktest::SaveShot(&d, "fc_status_filled");
  }

  void aFanOffIsBoldOnRedAndOnAgainRestoresIt() {
    StatusDialog d;
    d.AddFanRecord(0, true, "");
    vkreport::ReportControl* report = d.GetFanReport();
    // Clears the selection before sampling, so that a selection colour cannot be taken for the
    // cell's own. This is repeated after each refresh for the same reason.
    report->ClearSelection();
    // The normal colour is sampled and not written as a constant, so the restore check below holds
    // under whatever colours the platform style uses.
    const QColor normal = CellColour(report, 0, 1);
    QVERIFY(normal != QColor(255, 0, 0));
    QVERIFY(!CellBold(report, 0, 1));
    // Refreshing works on the existing row: the state, the error text and the look of the Status
    // cell change together.
    d.RefreshFanRecord(0, false, "Power Supply 2");
    report->ClearSelection();
    QCOMPARE(CellColour(report, 0, 1), QColor(255, 0, 0));
    QVERIFY(CellBold(report, 0, 1));
    QVERIFY(CellColour(report, 0, 0) != QColor(255, 0, 0));  // only the Status cell
    QVERIFY(!CellBold(report, 0, 2));
    QCOMPARE(report->GetRowRecord(0)->GetItem(2)->GetCaption(nullptr), QString("Power Supply 2"));
    d.RefreshFanRecord(0, true, "");
    report->ClearSelection();
    // Turning the fan on again has to undo both the red and the bold, since the same record is
    // reused and would otherwise keep its alarm look.
    QCOMPARE(CellColour(report, 0, 1), normal);
    QVERIFY(!CellBold(report, 0, 1));
  }

  // Rows are found by fan number and not by position: fan 3 sits in row 0 as "Fan4". A refresh for
  // fan 4 matches nothing, so it must neither add a row nor touch the one present.
  void anUnknownFanChangesNoRow() {
    StatusDialog d;
    d.AddFanRecord(3, true, "x");
    d.RefreshFanRecord(4, false, "y");
    vkreport::ReportControl* report = d.GetFanReport();
    QCOMPARE(report->GetRowCount(), 1);
    QCOMPARE(report->GetRowRecord(0)->GetItem(0)->GetCaption(nullptr), QString("Fan4"));
    QCOMPARE(report->GetRowRecord(0)->GetItem(1)->GetCaption(nullptr), QString("On"));
    QCOMPARE(report->GetRowRecord(0)->GetItem(2)->GetCaption(nullptr), QString("x"));
  }
};

VK_QTEST_MAIN(FcInfoStatusDialogsTest)
#include "test_fc_info_status_dialogs.moc"
