// The report cells of the program's lists: the check cell and the alarm
// status cell sort as the lists need, and the combo cell shows and takes the
// choice of its value.
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QtTest>

#include "vkdialog/MessageRecordItemAlarmStatus.h"
#include "vkdialog/MessageRecordItemCheck.h"
#include "vkdialog/MessageRecordItemCombo.h"
#include "vkdialog/ReportControl.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "VkDialogPictures.h"

using vktest::SavePng;

using vkreport::REPORT_NM_VALUECHANGED;
using vkreport::ReportColumn;
using vkreport::ReportControl;
using vkreport::ReportNotify;
using vkreport::ReportNotifyReceiver;
using vkreport::ReportRecord;
using vkreport::ReportRecordItemNumber;
using vkreport::ReportRecordItemText;

namespace {
// Serves as both the parent widget and the notification receiver. The report is a child of the
// host, so Qt deletes it together with the host, and pointers into the report must not be used
// after that.
class CellReportHost : public QWidget, public ReportNotifyReceiver {
 public:
  CellReportHost() {
    report = new ReportControl(this);
    report->setGeometry(0, 0, 520, 200);
    resize(520, 200);
  }
  platform::LRESULT OnReportNotify(ReportNotify& n) override {
    // Stores a copy, so a test can still read the notification after the call that delivered it
    // has returned.
    got.push_back(n);
    return 0;
  }
  ReportControl* report;
  std::vector<ReportNotify> got;
};

// Reads the record ids from the top row to the bottom one, so the list shows the order that
// sorting gave the rows, not the order of insertion.
QList<int64_t> Ids(const ReportControl& r) {
  QList<int64_t> out;
  for (int i = 0; i < r.GetRowCount(); ++i) out << r.GetRowRecord(i)->GetId();
  return out;
}

void AddTypeChoices(ReportColumn& column) {
  const char* names[] = {"No Alarm", "Minor", "Major", "Event"};
  // The loop index becomes the value of the choice: "No Alarm" is 0, "Minor" 1, "Major" 2 and
  // "Event" 3. The combo tests rely on these numbers.
  for (int i = 0; i < 4; ++i) column.GetEditOptions().AddConstraint(QString::fromLatin1(names[i]), i);
  column.GetEditOptions().constraintEdit = true;
  column.GetEditOptions().comboButton = true;
}
}  // namespace

class TestReportItems : public QObject {
  Q_OBJECT

 private slots:
  void CheckItemsSortUncheckedFirst() {
    CMessageRecordItemCheck on(true);
    CMessageRecordItemCheck off(false);
    QVERIFY(on.GetHasCheckbox());
    QVERIFY(on.GetCaption(nullptr).isEmpty());
    // A checked item ranks above an unchecked one, and swapping the two sides flips the sign.
    QCOMPARE(on.Compare(nullptr, &off), 1);
    QCOMPARE(off.Compare(nullptr, &on), -1);
    QCOMPARE(on.Compare(nullptr, &on), 0);

    CellReportHost host;
    ReportControl& r = *host.report;
    r.AddColumn(std::make_unique<ReportColumn>(0, QStringLiteral("Select"), 60));
    // Ids 0 and 2 are checked, 1 and 3 are not. Ascending order therefore puts 1 and 3 first, then
    // 0 and 2. Within each group the rows keep their insertion order, so the expected list also
    // requires that ties are not reordered.
    const bool states[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i) {
      auto rec = std::make_unique<ReportRecord>();
      rec->SetId(i);
      rec->AddItem(std::make_unique<CMessageRecordItemCheck>(states[i]));
      r.AddRecord(std::move(rec));
    }
    r.SetSortColumn(0, true);
    r.Populate();
    QCOMPARE(Ids(r), QList<int64_t>({1, 3, 0, 2}));
  }

  void AlarmStatusSortsByFirstThenSecondFlag() {
    CMessageRecordItemAlarmStatus ackedOnly(1, 0);
    CMessageRecordItemAlarmStatus fixedOnly(0, 1);
    // The result fits a key of ten times the first flag plus the second: 10 - 1 = 9 here, and -9
    // the other way round.
    QCOMPARE(ackedOnly.Compare(nullptr, &fixedOnly), 9);
    QCOMPARE(fixedOnly.Compare(nullptr, &ackedOnly), -9);
    CMessageRecordItemAlarmStatus big(7, 200);  // flags count as 0 or 1
    // 7 and 200 both count as 1, so the key is 11 against 10. Using the raw values would give a
    // far larger difference.
    QCOMPARE(big.Compare(nullptr, &ackedOnly), 1);
    CMessageRecordItemCheck other(true);
    // An item of another class has no flags to compare, so the two count as equal.
    QCOMPARE(ackedOnly.Compare(nullptr, &other), 0);
    ackedOnly.SetSecondFlag(1);
    QCOMPARE(ackedOnly.GetSecondFlag(), uint8_t(1));
    // With its second flag set the item's key rises from 10 to 11, and 11 - 1 = 10.
    QCOMPARE(ackedOnly.Compare(nullptr, &fixedOnly), 10);

    CellReportHost host;
    ReportControl& r = *host.report;
    r.AddColumn(std::make_unique<ReportColumn>(0, QStringLiteral("Status"), 130));
    // The keys by id are 11, 0, 10 and 1, so ascending order is 1, 3, 2, 0. No two keys are equal,
    // which makes the descending order its exact reverse.
    const uint8_t flags[][2] = {{1, 1}, {0, 0}, {1, 0}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      auto rec = std::make_unique<ReportRecord>();
      rec->SetId(i);
      rec->AddItem(std::make_unique<CMessageRecordItemAlarmStatus>(flags[i][0], flags[i][1]));
      r.AddRecord(std::move(rec));
    }
    r.SetSortColumn(0, true);
    r.Populate();
    // Unacknowledged first, then unfixed first.
    QCOMPARE(Ids(r), QList<int64_t>({1, 3, 2, 0}));
    r.SetSortColumn(0, false);
    r.Populate();
    QCOMPARE(Ids(r), QList<int64_t>({0, 2, 3, 1}));
  }

  void ComboShowsTheChoiceOfItsValue() {
    ReportColumn column(0, QStringLiteral("Type"), 60);
    AddTypeChoices(column);
    CMessageRecordItemCombo item(2);
    QCOMPARE(item.GetCaption(&column), QStringLiteral("Major"));
    item.SetValue(9);
    // No choice has the value 9, so the caption is empty. The value is matched against the choices
    // and not used as a position in the list.
    QVERIFY(item.GetCaption(&column).isEmpty());
    // Without a column, and with no choices of its own yet, the item has nowhere to look up a
    // text.
    QVERIFY(item.GetCaption(nullptr).isEmpty());
    // Picking a choice copies that choice's value into the item: the fourth one carries 3.
    item.OnConstraintChanged(column.GetEditOptions().Constraints()[3]);
    QCOMPARE(item.GetValue(), 3);
    QCOMPARE(item.GetCaption(&column), QStringLiteral("Event"));
    // Choices of the item itself come before the column's.
    item.EditOptions().AddConstraint(QStringLiteral(">="), 3);
    QCOMPARE(item.GetCaption(&column), QStringLiteral(">="));
  }

  void ComboIsChosenInPlace() {
    CellReportHost host;
    ReportControl& r = *host.report;
    r.AllowEdit(true);
    // Only the Type column is left editable, so the edit below concerns the combo cell alone.
    r.AddColumn(std::make_unique<ReportColumn>(0, QStringLiteral("ID"), 60))->SetEditable(false);
    r.AddColumn(std::make_unique<ReportColumn>(1, QStringLiteral("Name"), 200))->SetEditable(false);
    ReportColumn* type = r.AddColumn(std::make_unique<ReportColumn>(2, QStringLiteral("Type"), 80));
    AddTypeChoices(*type);
    auto rec = std::make_unique<ReportRecord>();
    rec->AddItem(std::make_unique<ReportRecordItemText>(QStringLiteral("100009")));
    rec->AddItem(std::make_unique<ReportRecordItemText>(QStringLiteral("Backup alarm log file")));
    // The record takes ownership of the item, and the report then takes the record. The raw
    // pointers kept here and for the row only observe them, and stay usable while the host lives.
    auto* combo = rec->AddItem(std::make_unique<CMessageRecordItemCombo>(3));
    ReportRecord* row = r.AddRecord(std::move(rec));
    r.Populate();
    host.show();
    QVERIFY(vktest::WaitForWindowExposed(&host));

    QVERIFY(r.EditItem(row, 2));
    auto* editor = r.viewport()->findChild<QComboBox*>();
    QVERIFY(editor);
    // The column sets constraintEdit, so the box offers its four choices and takes no free text.
    QVERIFY(!editor->isEditable());
    QCOMPARE(editor->count(), 4);
    QCOMPARE(editor->currentText(), QStringLiteral("Event"));
    editor->setCurrentIndex(2);
    // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the test
    // emits it by hand to stand for the user's choice.
    emit editor->activated(2);
    QCoreApplication::processEvents();
    QCOMPARE(combo->GetValue(), 2);
    QCOMPARE(r.model()->data(r.IndexOf(row, 2)).toString(), QStringLiteral("Major"));
    // Opening the editor, moving its index and committing the choice add up to exactly one
    // notification.
    QCOMPARE(host.got.size(), size_t(1));
    QCOMPARE(host.got[0].code, int(REPORT_NM_VALUECHANGED));
    QCOMPARE(host.got[0].item, combo);
  }

  void AllCellKindsInOneReport() {
    CellReportHost host;
    ReportControl& r = *host.report;
    r.AllowEdit(true);
    r.AddColumn(std::make_unique<ReportColumn>(0, QStringLiteral("Output"), 50));
    r.AddColumn(std::make_unique<ReportColumn>(1, QStringLiteral("Gain"), 70));
    ReportColumn* type = r.AddColumn(std::make_unique<ReportColumn>(2, QStringLiteral("Type"), 70));
    AddTypeChoices(*type);
    ReportColumn* sync = r.AddColumn(std::make_unique<ReportColumn>(3, QStringLiteral("Sync2"), 50));
    sync->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    r.AddColumn(std::make_unique<ReportColumn>(4, QStringLiteral("Status"), 120));
    r.AddColumn(std::make_unique<ReportColumn>(5, QStringLiteral("Clear"), 80));
    for (int i = 0; i < 4; ++i) {
      auto rec = std::make_unique<ReportRecord>();
      // Ids start at 1, so record 2 is the pass with i = 1. The checks at the end depend on this
      // offset.
      rec->SetId(i + 1);
      rec->AddItem(std::make_unique<ReportRecordItemText>(QString::number(i + 1)));
      // Gives 1.5, -1.0, -3.5 and -6.0, so both signs pass through the format.
      rec->AddItem(std::make_unique<ReportRecordItemNumber>(1.5 - 2.5 * i, QStringLiteral("%.1f dB")));
      rec->AddItem(std::make_unique<CMessageRecordItemCombo>(i));
      rec->AddItem(std::make_unique<CMessageRecordItemCheck>(i % 2 == 1));
      auto* status =
          rec->AddItem(std::make_unique<ReportRecordItemText>(i == 2 ? QStringLiteral("Major") : QStringLiteral("OK")));
      if (i == 2) {
        // The style is set on this one cell through the pointer that AddItem returned, so the
        // other rows keep the normal look.
        status->SetBold(true);
        status->SetTextColor(RGB(153, 0, 0));
      }
      auto* clear = rec->AddItem(std::make_unique<ReportRecordItemText>(i == 3 ? QStringLiteral("-") : QString()));
      // The last row shows a dash and gets no button, so the picture holds cells of both sorts.
      if (i != 3) clear->AddButton(QStringLiteral("Reset"), 60);
      r.AddRecord(std::move(rec));
    }
    r.Populate();
    host.show();
    QVERIFY(vktest::WaitForWindowExposed(&host));
    // Record 2 has the combo value 1, hence "Minor", and the gain 1.5 - 2.5 = -1.0.
    QCOMPARE(r.model()->data(r.IndexOf(r.FindRecord(2), 2)).toString(), QStringLiteral("Minor"));
    QCOMPARE(r.model()->data(r.IndexOf(r.FindRecord(2), 1)).toString(), QStringLiteral("-1.0 dB"));
    SavePng(host, "report_cells");
  }
};

VK_QTEST_MAIN(TestReportItems)
#include "test_report_items.moc"
