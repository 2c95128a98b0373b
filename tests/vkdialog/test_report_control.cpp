// The report kit: fixed columns, rows found by id, sorting by a header
// click, typed cells, per-cell colours, and the notifications the dialogs
// and the alarm pane rely on (double and right click, check boxes, item
// buttons, finished edits, opened rows).
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

#include "vkdialog/DialogBase.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/ReportControl.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "VkDialogPictures.h"

using vktest::CountColor;
using vktest::SavePng;

using vkreport::LeadingNumber;
using vkreport::REPORT_NM_CHECKED;
using vkreport::REPORT_NM_DBLCLK;
using vkreport::REPORT_NM_ITEMBUTTONCLICK;
using vkreport::REPORT_NM_RCLICK;
using vkreport::REPORT_NM_ROWEXPANDED;
using vkreport::REPORT_NM_VALUECHANGED;
using vkreport::ReportColumn;
using vkreport::ReportControl;
using vkreport::ReportDrawArgs;
using vkreport::ReportItemMetrics;
using vkreport::ReportNotify;
using vkreport::ReportNotifyReceiver;
using vkreport::ReportRecord;
using vkreport::ReportRecordItem;
using vkreport::ReportRecordItemNumber;
using vkreport::ReportRecordItemText;

namespace {
// A row like a fan's: the status cell is bold on red while the fan is off.
class FanRecord : public ReportRecord {
 public:
  // Items are added in column order, and the code below relies on the status being item 1.
  // Captions count from one, so id 0 shows "Fan1".
  FanRecord(int id, bool on, const QString& error) : on_(on) {
    SetId(id);
    AddItem(std::make_unique<ReportRecordItemText>(QStringLiteral("Fan%1").arg(id + 1)));
    AddItem(std::make_unique<ReportRecordItemText>(on ? QStringLiteral("On") : QStringLiteral("Off")));
    AddItem(std::make_unique<ReportRecordItemText>(error));
  }
  // Changes the flag and the cell's text together. A report that already shows the row still has
  // to be told through UpdateRecord, as CellsTakeTheirMetrics does.
  void SetOn(bool on) {
    on_ = on;
    static_cast<ReportRecordItemText*>(GetItem(1))->SetValue(on ? QStringLiteral("On") : QStringLiteral("Off"));
  }
  // Asked for each cell with the report's defaults already in metrics; cells other than the status
  // leave them as they are. The colour thus follows on_ at the time of asking and is not stored in
  // the item.
  void GetItemMetrics(const ReportDrawArgs& args, ReportItemMetrics& metrics) override {
    if (!on_ && args.column && args.column->GetIndex() == 1) {
      metrics.bold = true;
      metrics.backColor = RGB(255, 0, 0);
    }
  }

 private:
  bool on_;
};

// A cell that keeps a number up to a maximum, empty for 0 (like a scratch input).
class LimitedItem : public ReportRecordItem {
 public:
  // value_ is declared before max_ and so is initialised first; it is therefore limited by the
  // parameter, since the member max_ has no value yet at that point.
  LimitedItem(uint16_t value, uint16_t max) : value_(std::min(value, max)), max_(max) {}
  QString GetCaption(const ReportColumn*) const override { return value_ ? QString::number(value_) : QString(); }
  // The item decides what an edit becomes. With a maximum of 16, "25" is kept as 16, while "abc"
  // has no leading number, gives 0 and shows as an empty cell.
  void OnEditChanged(const QString& text) override {
    value_ = std::min(static_cast<uint16_t>(LeadingNumber(text)), max_);
  }
  uint16_t Value() const { return value_; }

 private:
  uint16_t value_;
  uint16_t max_;
};

// The parent: records every notification; an optional action runs inside it.
class ReportHost : public QWidget, public ReportNotifyReceiver {
 public:
  // The report is told no receiver; its notifications reach the host because the host is its
  // parent. The control id comes back as idFrom in each notification, which lets a parent tell
  // several reports apart.
  ReportHost() {
    report = new ReportControl(this);
    vkui::SetCtrlId(report, 6221);
    report->setGeometry(0, 0, 420, 220);
    resize(420, 220);
  }
  // A copy is stored before the action runs, because the action may remove the record. The
  // pointers inside a stored copy are valid only as long as the record still exists.
  platform::LRESULT OnReportNotify(ReportNotify& n) override {
    got.push_back(n);
    if (action) action(n);
    return 0;
  }
  ReportControl* report;
  std::vector<ReportNotify> got;
  std::function<void(ReportNotify&)> action;
};

// The first argument is the index of the record item that the column shows, so these three match
// the order in which FanRecord adds its items.
void AddColumns(ReportControl& r) {
  r.AddColumn(std::make_unique<ReportColumn>(0, QStringLiteral("Fan"), 80));
  r.AddColumn(std::make_unique<ReportColumn>(1, QStringLiteral("Status"), 80));
  r.AddColumn(std::make_unique<ReportColumn>(2, QStringLiteral("Error Powers"), 160));
}
}  // namespace

class TestReportControl : public QObject {
  Q_OBJECT

 private slots:
  void RowsAreFoundByIdAndShownAfterPopulate() {
    ReportHost host;
    ReportControl& r = *host.report;
    AddColumns(r);
    QCOMPARE(r.GetColumnCount(), 3);
    QCOMPARE(r.GetColumn(2)->GetCaption(), QStringLiteral("Error Powers"));
    for (int id = 0; id < 4; ++id) r.AddRecord(std::make_unique<FanRecord>(id, true, QString()));
    QCOMPARE(r.GetRowCount(), 0);  // not shown before Populate
    r.Populate();
    QCOMPARE(r.GetRowCount(), 4);
    // Ids were given in insertion order from 0, so here the id and the record's position happen to
    // be the same; after the insertion below they differ.
    QCOMPARE(r.FindRecord(2), r.GetRecord(2));
    QVERIFY(r.FindRecord(9) == nullptr);
    // Newest first, as the alarm pane inserts.
    auto* newest = r.InsertRecord(0, std::make_unique<FanRecord>(7, false, QStringLiteral("12V")));
    r.Populate();
    QCOMPARE(r.GetRowRecord(0), newest);
    // Inserting at the front gives the ids 7, 0, 1, 2, 3, so the record with id 3 is now in row 4.
    QCOMPARE(r.GetRowIndex(r.FindRecord(3)), 4);
    QCOMPARE(r.model()->data(r.IndexOf(newest, 2)).toString(), QStringLiteral("12V"));
    // Child rows are found too.
    auto* child = newest->AddChild(std::make_unique<FanRecord>(42, true, QString()));
    QCOMPARE(r.FindRecord(42), child);
    r.RemoveRecord(r.FindRecord(1));
    QVERIFY(r.FindRecord(1) == nullptr);
    // Five top-level records less the removed one leave four. The child 42 is found by id but is
    // not counted, and as its parent is closed it has no row either. The row count follows the
    // removal without another Populate.
    QCOMPARE(r.GetRecordCount(), 4);
    QCOMPARE(r.GetRowCount(), 4);
    r.ResetContent();
    QCOMPARE(r.GetRowCount(), 0);
    QVERIFY(r.FindRecord(42) == nullptr);
  }

  void HeaderClickSortsSortableColumns() {
    ReportHost host;
    ReportControl& r = *host.report;
    r.AddColumn(std::make_unique<ReportColumn>(0, QStringLiteral("Type"), 100));
    ReportColumn* value = r.AddColumn(std::make_unique<ReportColumn>(1, QStringLiteral("Value"), 100));
    ReportColumn* fixed = r.AddColumn(std::make_unique<ReportColumn>(2, QStringLiteral("Fixed"), 100));
    // Must keep the header click on this column from changing both the order and the current sort
    // column.
    fixed->SetSortable(false);
    const char* types[] = {"2-Minor", "1-Event", "3-Major", "0-No Alarm"};
    const double values[] = {10, 9, 100, -1};
    for (int i = 0; i < 4; ++i) {
      auto rec = std::make_unique<ReportRecord>();
      rec->SetId(i);
      rec->AddItem(std::make_unique<ReportRecordItemText>(QString::fromLatin1(types[i])));
      // The item keeps the number itself and uses the format only for display; sorting relies on
      // that.
      rec->AddItem(std::make_unique<ReportRecordItemNumber>(values[i], QStringLiteral("%.1f")));
      rec->AddItem(std::make_unique<ReportRecordItemText>(QString::number(i)));
      r.AddRecord(std::move(rec));
    }
    r.Populate();
    host.show();
    QVERIFY(vktest::WaitForWindowExposed(&host));
    // Ids are read in display order, so each comparison shows how the rows moved while the records
    // keep their ids.
    auto ids = [&] {
      QList<int64_t> out;
      for (int i = 0; i < r.GetRowCount(); ++i) out << r.GetRowRecord(i)->GetId();
      return out;
    };
    // Clicks inside the section as it is currently placed in the header's viewport, a few pixels
    // from its left edge and at half height.
    auto click = [&](int section) {
      QTest::mouseClick(r.header()->viewport(), Qt::LeftButton, {},
                        QPoint(r.header()->sectionViewportPosition(section) + 5, r.header()->height() / 2));
    };
    QCOMPARE(ids(), QList<int64_t>({0, 1, 2, 3}));
    click(0);
    // Ascending text puts "0-No Alarm" (id 3) first, then "1-Event" (1), "2-Minor" (0) and
    // "3-Major" (2). A second click on the same column reverses this.
    QCOMPARE(ids(), QList<int64_t>({3, 1, 0, 2}));  // texts sort by severity
    QCOMPARE(r.GetSortColumn(), 0);
    click(0);
    QCOMPARE(ids(), QList<int64_t>({2, 0, 1, 3}));
    click(1);  // numbers by value, not by text
    // A newly chosen column starts ascending, although the last one was descending. By value the
    // order is -1, 9, 10, 100, so the ids are 3, 1, 0, 2; compared as text, "9.0" would come after
    // "100.0".
    QCOMPARE(ids(), QList<int64_t>({3, 1, 0, 2}));
    QCOMPARE(value->GetCaption(), QStringLiteral("Value"));
    click(2);  // not sortable: nothing moves
    QCOMPARE(ids(), QList<int64_t>({3, 1, 0, 2}));
    QCOMPARE(r.GetSortColumn(), 1);
    QCOMPARE(r.model()->data(r.IndexOf(r.FindRecord(2), 1)).toString(), QStringLiteral("100.0"));
  }

  void DoubleAndRightClicksReachTheParent() {
    vkui::ModalRecorder modal;
    ReportHost host;
    ReportControl& r = *host.report;
    AddColumns(r);
    for (int id = 0; id < 3; ++id) r.AddRecord(std::make_unique<FanRecord>(id, true, QString()));
    r.Populate();
    host.show();
    QVERIFY(vktest::WaitForWindowExposed(&host));
    // The right click's handler shows its pop-up through the seam.
    int chosen = 0;
    // Runs inside the right click, as a dialog's handler would, and passes the notification's
    // point straight on as the place for the menu.
    host.action = [&](ReportNotify& n) {
      if (n.code == REPORT_NM_RCLICK)
        chosen = vkui::Modal().TrackPopupMenu(
            &host, {{208, QStringLiteral("Delete Alarm")}, {206, QStringLiteral("Clear All")}}, n.point);
    };
    // The answer has to be queued before the click, because the menu is asked for while mouseClick
    // is still running.
    modal.AnswerMenus({206});

    const QRect cell = r.GetCellRect(r.FindRecord(1), 2);
    // What a user's double click sends.
    QTest::mousePress(r.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(r.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(r.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(r.viewport(), Qt::LeftButton, {}, cell.center());
    // Searched for instead of taken by position, as the presses and releases around a double click
    // could bring notes of their own.
    auto dbl = std::find_if(host.got.begin(), host.got.end(),
                            [](const ReportNotify& n) { return n.code == REPORT_NM_DBLCLK; });
    QVERIFY(dbl != host.got.end());
    QCOMPARE(dbl->record, r.FindRecord(1));
    QCOMPARE(dbl->column, r.GetColumn(2));
    QCOMPARE(dbl->item, r.FindRecord(1)->GetItem(2));
    QCOMPARE(dbl->idFrom, 6221);
    QCOMPARE(dbl->report, &r);

    host.got.clear();
    QTest::mouseClick(r.viewport(), Qt::RightButton, {}, r.GetCellRect(r.FindRecord(2), 0).center());
    QCOMPARE(host.got.size(), size_t(1));
    QCOMPARE(host.got[0].code, int(REPORT_NM_RCLICK));
    QCOMPARE(host.got[0].record, r.FindRecord(2));
    // The point is in global coordinates, which is what a pop-up menu needs, while the cell's
    // rectangle is in viewport coordinates.
    QCOMPARE(host.got[0].point, r.viewport()->mapToGlobal(r.GetCellRect(r.FindRecord(2), 0).center()));
    // Already set when the click returns, so the notification was delivered directly and not
    // queued.
    QCOMPARE(chosen, 206);
    QCOMPARE(modal.Menus().size(), size_t(1));
    // The right click also selected the row.
    QCOMPARE(r.GetSelectedRecords(), std::vector<ReportRecord*>({r.FindRecord(2)}));

    // Below the rows: a right click without a row.
    host.got.clear();
    // Three rows do not fill a report 220 pixels high, so a point five pixels above the viewport's
    // lower edge lies below the last row. The parent is told even so, with a null record that its
    // handler must expect.
    QTest::mouseClick(r.viewport(), Qt::RightButton, {}, QPoint(10, r.viewport()->height() - 5));
    QCOMPARE(host.got.size(), size_t(1));
    QVERIFY(host.got[0].record == nullptr);
  }

  void CheckBoxesToggleAndTell() {
    ReportHost host;
    ReportControl& r = *host.report;
    r.AddColumn(std::make_unique<ReportColumn>(0, QStringLiteral("Output"), 60));
    ReportColumn* sync = r.AddColumn(std::make_unique<ReportColumn>(1, QStringLiteral("Sync2"), 60));
    sync->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    auto rec = std::make_unique<ReportRecord>();
    rec->SetId(5);
    rec->AddItem(std::make_unique<ReportRecordItemText>(QStringLiteral("5")));
    // A plain item without text, so that the check box is alone in its cell and follows the
    // column's alignment.
    auto* box = rec->AddItem(std::make_unique<ReportRecordItem>());
    box->HasCheckbox(true);
    ReportRecord* row = r.AddRecord(std::move(rec));
    r.Populate();
    host.show();
    QVERIFY(vktest::WaitForWindowExposed(&host));

    const QRect check = r.GetCheckboxRect(row, 1);
    const QRect cell = r.GetCellRect(row, 1);
    QVERIFY(cell.contains(check));
    // One pixel of difference is allowed because halving an odd width rounds.
    QVERIFY(qAbs(check.center().x() - cell.center().x()) <= 1);  // no text: centred
    // The rectangle was taken before the first click and serves for all of them, as toggling does
    // not move the box.
    QTest::mouseClick(r.viewport(), Qt::LeftButton, {}, check.center());
    QVERIFY(box->IsChecked());
    QCOMPARE(host.got.size(), size_t(1));
    QCOMPARE(host.got[0].code, int(REPORT_NM_CHECKED));
    QCOMPARE(host.got[0].item, box);
    QTest::mouseClick(r.viewport(), Qt::LeftButton, {}, check.center());
    QVERIFY(!box->IsChecked());
    QCOMPARE(host.got.size(), size_t(2));

    // Beside the box nothing toggles.
    QTest::mouseClick(r.viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 2, cell.center().y()));
    QVERIFY(!box->IsChecked());
    // Without automatic check items a click does not toggle.
    r.SetAutoCheckItems(false);
    QTest::mouseClick(r.viewport(), Qt::LeftButton, {}, check.center());
    QVERIFY(!box->IsChecked());
    // Still two notes: neither the click beside the box nor the one without automatic checking was
    // told. The parent hears of a box only when its state changed.
    QCOMPARE(host.got.size(), size_t(2));
  }

  void ItemButtonsReportTheirRow() {
    ReportHost host;
    ReportControl& r = *host.report;
    r.AddColumn(std::make_unique<ReportColumn>(0, QStringLiteral("ID"), 40));
    r.AddColumn(std::make_unique<ReportColumn>(1, QStringLiteral("Clear"), 120));
    for (int id = 1; id <= 2; ++id) {
      auto rec = std::make_unique<ReportRecord>();
      rec->SetId(id);
      rec->AddItem(std::make_unique<ReportRecordItemText>(QString::number(id)));
      // Has no text of its own at first; the button is part of the item, not a widget, so clicks
      // go to the report's viewport.
      auto* clear = rec->AddItem(std::make_unique<ReportRecordItemText>());
      clear->AddButton(QStringLiteral("Reset"), 70);
      r.AddRecord(std::move(rec));
    }
    r.Populate();
    host.show();
    QVERIFY(vktest::WaitForWindowExposed(&host));
    ReportRecord* second = r.FindRecord(2);
    // The last argument is the button's index within the cell, counted from 0. The same index
    // comes back in the notification, together with the record.
    const QRect button = r.GetButtonRect(second, 1, 0);
    QCOMPARE(button.width(), 70);
    QTest::mouseClick(r.viewport(), Qt::LeftButton, {}, button.center());
    QCOMPARE(host.got.size(), size_t(1));
    QCOMPARE(host.got[0].code, int(REPORT_NM_ITEMBUTTONCLICK));
    // The row is worked out from where the click fell; both rows have the same button, so the
    // record is what tells them apart.
    QCOMPARE(host.got[0].record->GetId(), int64_t(2));
    QCOMPARE(host.got[0].button, 0);
    SavePng(host, "report_buttons");

    // A row that loses its button says "-" and no longer reports clicks.
    auto* clear = static_cast<ReportRecordItemText*>(second->GetItem(1));
    // UpdateRecord is needed after both changes so that the shown row takes them over. From then
    // on the cell has no button, and its rectangle is null.
    clear->RemoveButtons();
    clear->SetValue(QStringLiteral("-"));
    r.UpdateRecord(second);
    QVERIFY(r.GetButtonRect(second, 1, 0).isNull());
    // The old position still lies in the cell but now hits no button, so the count stays at one.
    QTest::mouseClick(r.viewport(), Qt::LeftButton, {}, button.center());
    QCOMPARE(host.got.size(), size_t(1));
  }

  void EditsEndInTheItemAndAreTold() {
    ReportHost host;
    ReportControl& r = *host.report;
    // Editing needs two permissions, the report's and the column's. This column refuses even after
    // AllowEdit, while the others are editable by default.
    r.AddColumn(std::make_unique<ReportColumn>(0, QStringLiteral("Output"), 60))->SetEditable(false);
    r.AddColumn(std::make_unique<ReportColumn>(1, QStringLiteral("Scratch"), 80));
    r.AddColumn(std::make_unique<ReportColumn>(2, QStringLiteral("Gain"), 80));
    auto rec = std::make_unique<ReportRecord>();
    rec->AddItem(std::make_unique<ReportRecordItemText>(QStringLiteral("1")));
    auto* scratch = rec->AddItem(std::make_unique<LimitedItem>(0, 16));
    auto* gain = rec->AddItem(std::make_unique<ReportRecordItemNumber>(1.5, QStringLiteral("%.2f dB")));
    // The record has no id here, so the returned pointer is the only handle used to reach it
    // below.
    ReportRecord* row = r.AddRecord(std::move(rec));
    r.Populate();
    host.show();
    QVERIFY(vktest::WaitForWindowExposed(&host));

    QVERIFY(!r.EditItem(row, 1));  // the report does not allow editing yet
    r.AllowEdit(true);
    QVERIFY(!r.EditItem(row, 0));  // column not editable

    // Opens the cell's editor, replaces its whole text and commits with Return. The deferred
    // deletion is forced at the end because the next call looks for a line edit under the same
    // viewport and must not find this one.
    auto typeInto = [&](int column, const QString& text) {
      QVERIFY(r.EditItem(row, column));
      auto* editor = r.viewport()->findChild<QLineEdit*>();
      QVERIFY(editor);
      editor->selectAll();
      QTest::keyClicks(editor, text);
      QTest::keyClick(editor, Qt::Key_Return);
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    typeInto(1, QStringLiteral("25"));
    QCOMPARE(scratch->Value(), uint16_t(16));  // clamped by the item
    QCOMPARE(host.got.back().code, int(REPORT_NM_VALUECHANGED));
    QCOMPARE(host.got.back().item, scratch);
    // The view shows what the item made of the edit, 16, not the 25 that was typed.
    QCOMPARE(r.model()->data(r.IndexOf(row, 1)).toString(), QStringLiteral("16"));
    typeInto(1, QStringLiteral("abc"));
    QCOMPARE(scratch->Value(), uint16_t(0));
    QCOMPARE(r.model()->data(r.IndexOf(row, 1)).toString(), QString());
    typeInto(2, QStringLiteral("-3.25xyz"));
    // Parsing stops at the first character that does not belong to a number, so the rest is
    // dropped. The caption then adds the unit again from the item's own format.
    QCOMPARE(gain->GetValue(), -3.25);
    QCOMPARE(gain->GetCaption(nullptr), QStringLiteral("-3.25 dB"));
    // Three edits, three notes: the two refused EditItem calls at the start told nothing.
    QCOMPARE(host.got.size(), size_t(3));
  }

  void CellsTakeTheirMetrics() {
    ReportHost host;
    ReportControl& r = *host.report;
    AddColumns(r);
    auto* off = r.AddRecord(std::make_unique<FanRecord>(0, false, QStringLiteral("5V")));
    auto* on = r.AddRecord(std::make_unique<FanRecord>(1, true, QString()));
    // A colour set on the item itself works without GetItemMetrics being overridden, so both ways
    // of colouring a cell are covered here.
    on->GetItem(2)->SetBackgroundColor(RGB(0, 0, 255));
    r.Populate();
    host.show();
    QVERIFY(vktest::WaitForWindowExposed(&host));
    // Selection and current row are removed first, since their highlight would cover the cell
    // colours that are counted below.
    r.ClearSelection();
    r.setCurrentIndex(QModelIndex());
    QCoreApplication::processEvents();
    SavePng(host, "report_metrics");
    // Converted to a format without alpha so that pixels compare directly with qRgb values, which
    // are fully opaque.
    QImage image = r.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect offStatus = r.GetCellRect(off, 1);
    // More than half of the cell must be plain red; the remainder leaves room for the bold text
    // and its smoothed edges.
    QVERIFY(CountColor(image, offStatus, qRgb(255, 0, 0), 0) > offStatus.width() * offStatus.height() / 2);
    QCOMPARE(CountColor(image, r.GetCellRect(on, 1), qRgb(255, 0, 0), 0), 0);
    QVERIFY(CountColor(image, r.GetCellRect(on, 2), qRgb(0, 0, 255), 0) > 100);
    // Filled by hand as for drawing one cell. It can be used again below because SetOn changes the
    // item's text but keeps the same item object.
    ReportDrawArgs args;
    args.control = &r;
    args.record = off;
    args.column = r.GetColumn(1);
    args.item = off->GetItem(1);
    QVERIFY(r.GetItemMetrics(args).bold);
    // Back on: the report's defaults.
    static_cast<FanRecord*>(off)->SetOn(true);
    // Asks the report to take over the changed row. The flag alone changes the answer of
    // GetItemMetrics, but not by itself what is on the screen.
    r.UpdateRecord(off);
    QVERIFY(!r.GetItemMetrics(args).bold);
    image = r.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(CountColor(image, offStatus, qRgb(255, 0, 0), 0), 0);
  }

  void SelectionAndTopRow() {
    ReportHost host;
    ReportControl& r = *host.report;
    AddColumns(r);
    // Forty rows are far more than the report can show at once, so there is room to scroll to row
    // 12.
    for (int id = 0; id < 40; ++id) r.AddRecord(std::make_unique<FanRecord>(id, true, QString()));
    r.Populate();
    host.show();
    QVERIFY(vktest::WaitForWindowExposed(&host));
    r.SelectRecord(r.FindRecord(7));
    // With true the row is added to the selection; the calls without it replace what was selected.
    r.SelectRecord(r.FindRecord(3), true);
    // Display order, whatever the order of selection.
    QCOMPARE(r.GetSelectedRecords(), std::vector<ReportRecord*>({r.FindRecord(3), r.FindRecord(7)}));
    r.SetMultipleSelection(false);
    // Both earlier rows give way to this one, as only a single row may now be selected.
    r.SelectRecord(r.FindRecord(9));
    QCOMPARE(r.GetSelectedRecords().size(), size_t(1));
    QCOMPARE(r.GetTopRowIndex(), 0);
    r.SetTopRow(12);
    QCoreApplication::processEvents();
    QCOMPARE(r.GetTopRowIndex(), 12);
    // Rebuilding keeps the selection.
    r.Populate();
    // The selection belongs to the record and not to a row position or a model index, so it
    // outlasts the rebuild.
    QCOMPARE(r.GetSelectedRecords(), std::vector<ReportRecord*>({r.FindRecord(9)}));
    r.SetFocusedRecord(r.FindRecord(20));
    QCOMPARE(r.GetFocusedRecord(), r.FindRecord(20));
  }

  void ChildRowsOpenAndTell() {
    ReportHost host;
    ReportControl& r = *host.report;
    AddColumns(r);
    auto* frame = r.AddRecord(std::make_unique<FanRecord>(100, true, QString()));
    frame->AddChild(std::make_unique<FanRecord>(101, true, QString()));
    frame->AddChild(std::make_unique<FanRecord>(102, false, QString()));
    // Opened before Populate, so the first build already has all three rows, the frame and its two
    // children.
    frame->SetExpanded(true);
    r.Populate();
    host.show();
    QVERIFY(vktest::WaitForWindowExposed(&host));
    // The branch marks are switched on because a record has children; the test never asks for
    // them.
    QVERIFY(r.rootIsDecorated());
    QCOMPARE(r.GetRowCount(), 3);
    QVERIFY(host.got.empty());        // opened by code: nothing told
    // Goes through the view and not the record, so it counts as the user's doing: the record takes
    // over the state and the parent is told.
    r.collapse(r.IndexOf(frame, 0));  // as the user's click on the branch does
    QVERIFY(!frame->IsExpanded());
    QCOMPARE(r.GetRowCount(), 1);
    QCOMPARE(host.got.size(), size_t(1));
    QCOMPARE(host.got[0].code, int(REPORT_NM_ROWEXPANDED));
    QCOMPARE(host.got[0].record, frame);
    // A row's children replaced while it is shown, as a slot row loads its parameters.
    host.action = [&](ReportNotify& n) {
      if (n.code != REPORT_NM_ROWEXPANDED || !n.record->IsExpanded()) return;
      n.record->RemoveChildren();
      n.record->AddChild(std::make_unique<FanRecord>(200, true, QString()));
      r.Populate();
    };
    r.expand(r.IndexOf(frame, 0));
    // The frame and its one new child. The two former children are gone from the search by id as
    // well.
    QCOMPARE(r.GetRowCount(), 2);
    QVERIFY(r.FindRecord(101) == nullptr);
    QCOMPARE(r.GetRowRecord(1), r.FindRecord(200));
  }

  void ParentMayRebuildInsideANotification() {
    ReportHost host;
    ReportControl& r = *host.report;
    r.AddColumn(std::make_unique<ReportColumn>(0, QStringLiteral("Name"), 100));
    r.AddColumn(std::make_unique<ReportColumn>(1, QStringLiteral("Ack"), 60));
    r.AllowEdit(true);
    for (int id = 0; id < 3; ++id) {
      auto rec = std::make_unique<ReportRecord>();
      rec->SetId(id);
      rec->AddItem(std::make_unique<ReportRecordItemText>(QStringLiteral("row %1").arg(id)));
      rec->AddItem(std::make_unique<ReportRecordItem>())->HasCheckbox(true);
      r.AddRecord(std::move(rec));
    }
    r.Populate();
    host.show();
    QVERIFY(vktest::WaitForWindowExposed(&host));
    // The clicked row is removed while the click is still being handled.
    host.action = [&](ReportNotify& n) {
      // The record is destroyed here, so nothing after this line may use n.record; the next test
      // looks only at the code.
      if (n.code == REPORT_NM_CHECKED) r.RemoveRecord(n.record);
      if (n.code == REPORT_NM_VALUECHANGED) r.ResetContent();
    };
    // The report still has to finish its own handling of the click after the row has gone, and
    // must not use the removed record or item for that.
    QTest::mouseClick(r.viewport(), Qt::LeftButton, {}, r.GetCheckboxRect(r.FindRecord(1), 1).center());
    QVERIFY(r.FindRecord(1) == nullptr);
    // The rows follow the removal without a call to Populate.
    QCOMPARE(r.GetRowCount(), 2);
    QVERIFY(r.EditItem(r.FindRecord(2), 0));
    auto* editor = r.viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("x"));
    // Return commits the edit, and the parent answers by clearing the whole report, including the
    // record whose editor is just closing.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(r.GetRecordCount(), 0);
    // Paints the emptied report once, which would touch any record or index the view still held on
    // to.
    r.grab();
  }

  void ColumnsShareTheWidthWhenAutoSized() {
    ReportHost host;
    ReportControl& r = *host.report;
    r.AddColumn(std::make_unique<ReportColumn>(0, QStringLiteral("A"), 50));
    r.AddColumn(std::make_unique<ReportColumn>(1, QStringLiteral("B"), 150));
    // The last argument takes this column out of the sharing, so it keeps its 40 pixels whatever
    // the report's width.
    r.AddColumn(std::make_unique<ReportColumn>(2, QStringLiteral("C"), 40, false));
    r.Populate();
    host.show();
    QVERIFY(vktest::WaitForWindowExposed(&host));
    const int available = r.viewport()->width() - 40;
    QCOMPARE(r.columnWidth(2), 40);
    QCOMPARE(r.columnWidth(0) + r.columnWidth(1), available);
    // A and B share what C leaves in proportion to their widths, 50 to 150, thus 1 to 3: of 376
    // pixels A gets 94 and B 282. A rounding error of one pixel in A counts three times here,
    // hence the tolerance.
    QVERIFY(qAbs(r.columnWidth(1) - 3 * r.columnWidth(0)) <= 3);
    r.SetAutoColumnSizing(false);
    // Without sharing the columns return to the widths they were made with, so sharing must not
    // overwrite those.
    QCOMPARE(r.columnWidth(0), 50);
    QCOMPARE(r.columnWidth(1), 150);
    r.GetColumn(1)->SetVisible(false);
    QVERIFY(r.isColumnHidden(1));
  }

  void AColumnHeldAtItsLeastWidthLeavesTheRestToTheOthers() {
    ReportHost host;
    ReportControl& r = *host.report;
    r.AddColumn(std::make_unique<ReportColumn>(0, QStringLiteral("A"), 100));
    r.AddColumn(std::make_unique<ReportColumn>(1, QStringLiteral("B"), 100));
    r.AddColumn(std::make_unique<ReportColumn>(2, QStringLiteral("C"), 200));
    r.Populate();
    host.show();
    QVERIFY(vktest::WaitForWindowExposed(&host));
    const int available = r.viewport()->width();
    // A's share would be a quarter; it keeps half and B and C share the rest 1:2.
    r.GetColumn(0)->SetMinWidth(available / 2);
    // The new widths are in place as soon as SetMinWidth returns; only the scroll bar has to wait
    // for the event loop.
    QCOMPARE(r.columnWidth(0), available / 2);
    QCOMPARE(r.columnWidth(1) + r.columnWidth(2), available - available / 2);
    // With 400 pixels A holds 200, and the other 200 are split 100 to 200 between B and C, giving
    // about 67 and 133. Rounding accounts for the tolerance of two.
    QVERIFY(qAbs(r.columnWidth(2) - 2 * r.columnWidth(1)) <= 2);
    QCoreApplication::processEvents();  // the view takes the new widths on its next turn
    QCOMPARE(r.horizontalScrollBar()->maximum(), 0);
    // Least widths past the report: each column keeps its own, the report scrolls.
    for (int c = 0; c < 3; ++c) r.GetColumn(c)->SetMinWidth(available / 2);
    for (int c = 0; c < 3; ++c) QCOMPARE(r.columnWidth(c), available / 2);
    QCoreApplication::processEvents();
    // Three halves are wider than the viewport by what has to be scrolled: with 400 pixels, 600 -
    // 400 = 200.
    QCOMPARE(r.horizontalScrollBar()->maximum(), 3 * (available / 2) - available);
    // Least widths gone: the shares in proportion again.
    for (int c = 0; c < 3; ++c) r.GetColumn(c)->SetMinWidth(0);
    // Clearing the least widths must leave no trace: the columns fill the viewport exactly again,
    // with A and B equal as their widths of 100 ask.
    QCOMPARE(r.columnWidth(0) + r.columnWidth(1) + r.columnWidth(2), available);
    QVERIFY(qAbs(r.columnWidth(1) - r.columnWidth(0)) <= 2);
  }

  // Formats with one floating point conversion are used as given; the others fall back to the
  // plain number "2.5", so a cell always shows its value.
  void NumberFormatsFromFilesAreSafe_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    QTest::newRow("two decimals") << "%.2f"
                                  << "2.50";
    QTest::newRow("width and unit") << "%6.1f V"
                                    << "   2.5 V";
    // The exact tie 2.5 rounds to the even digit, so "2" is expected and not "3". The doubled
    // percent sign is plain text and does not count as a second conversion.
    QTest::newRow("percent sign") << "%.0f%%"
                                  << "2%";
    // A text conversion would take the number for a pointer, so it must never reach the formatting
    // call.
    QTest::newRow("string conversion") << "%s"
                                       << "2.5";
    // Only one number is passed, so a second conversion would read an argument that is not there.
    QTest::newRow("two conversions") << "%f %f"
                                     << "2.5";
    // This conversion prints nothing and stores a count through a pointer argument, where a number
    // is passed.
    QTest::newRow("write-back") << "%n"
                                << "2.5";
    QTest::newRow("integer conversion") << "%d"
                                        << "2.5";
    // Valid in itself, but it would print 999 decimals, so the precision is limited too.
    QTest::newRow("huge precision") << "%.999f"
                                    << "2.5";
    // Without a conversion each number would show the same text and the value would be lost.
    QTest::newRow("no conversion") << "value"
                                   << "2.5";
    QTest::newRow("dangling percent") << "%"
                                      << "2.5";
  }

  // Needs no report: the item formats its caption by itself and accepts a null column.
  void NumberFormatsFromFilesAreSafe() {
    QFETCH(QString, format);
    QFETCH(QString, shown);
    ReportRecordItemNumber item(2.5, format);
    QCOMPARE(item.GetCaption(nullptr), shown);
  }
};

// The test class is declared in a source file, so the moc output has to be included after it for
// its slots to be found.
VK_QTEST_MAIN(TestReportControl)
#include "test_report_control.moc"
