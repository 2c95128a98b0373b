// The check-box list: check cells toggled by clicks, the parent told of each
// new check, cells drawn as the firmware dialog shows them, and the text of
// an empty list.
#include <QDir>
#include <QHeaderView>
#include <QtTest>

#include "vkdialog/QtMessageTarget.h"
#include "vkdialog/VkListCtrlEx.h"
#include "vkshared/messages.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "VkDialogPictures.h"

using vktest::Rgb;
using vktest::SavePng;

namespace {
// A parent window that keeps what is posted to it.
class Parent : public QWidget, public vkui::QtMessageTarget {
 public:
  // Detaches before the members go: received is destroyed after this body, and HandleMessage
  // writes to it.
  ~Parent() override { DetachHandle(); }
  // Stores a copy of the three fields, so a test can look at them after the message itself is
  // gone.
  platform::LRESULT HandleMessage(platform::Message& m) override {
    received.push_back({m.msg, m.wParam, m.lParam});
    return 0;
  }
  struct Got {
    uint32_t msg;
    platform::WPARAM w;
    platform::LPARAM l;
  };
  std::vector<Got> received;
};

}  // namespace

class TestVkListCtrlEx : public QObject {
  Q_OBJECT

  // A list like the firmware dialog's: two text columns and a check column.
  static CVkListCtrlEx* MakeList(QWidget* parent) {
    // The parent owns the list. The tests keep the parent on the stack, so the list goes away with
    // it.
    auto* list = new CVkListCtrlEx(parent);
    list->InsertColumn(0, QStringLiteral("Device Type"), vkui::LVCFMT_LEFT, 110);
    list->InsertColumn(1, QStringLiteral("IP Address"), vkui::LVCFMT_CENTER, 100);
    list->InsertColumn(2, QStringLiteral("Select Action"), vkui::LVCFMT_LEFT, 110);
    // Comes after the columns are inserted, since an index without a column gets no flag.
    list->SetColumnCheckable(2);
    list->SetExtendedStyle(vkui::LVS_EX_FULLROWSELECT | vkui::LVS_EX_GRIDLINES);
    // The columns add up to 110 + 100 + 110 = 320 pixels, so all three fit into the 360 without
    // scrolling.
    list->setGeometry(0, 0, 360, 160);
    return list;
  }

  static void ClickCell(CVkListCtrlEx& list, int row, int col) {
    QRect r;
    // A failure here leaves the helper without clicking and marks the test as failed, but the
    // calling test goes on.
    QVERIFY(list.GetCellRect(row, col, vkui::LVIR_BOUNDS, r));
    // The cell rectangle is in viewport coordinates, and the viewport is also what receives the
    // mouse events.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, r.center());
  }

 private slots:
  void RowsGetRecordsAndUserData() {
    Parent parent;
    CVkListCtrlEx* list = MakeList(&parent);
    vkui::LVITEM item;
    item.mask = vkui::LVIF_TEXT | vkui::LVIF_PARAM;
    item.iItem = 0;
    item.pszText = QStringLiteral("Frame");
    item.lParam = 1234;  // replaced by the row's record
    QCOMPARE(list->InsertItem(item), 0);
    CVkListItemData* record = list->GetItemRecord(0);
    QVERIFY(record);
    // The item data slot holds the address of the record, so code that reads GetItemData gets that
    // and not the caller's value.
    QCOMPARE(reinterpret_cast<intptr_t>(record), list->GetItemData(0));
    QVERIFY(record->pUserData == nullptr);
    // One state for each column that existed when the row was inserted.
    QCOMPARE(record->checkStates.size(), size_t(3));
    int user = 7;
    // The caller's pointer goes into the record and does not replace it, so the check states
    // survive.
    QVERIFY(list->SetItemDataPtr(0, &user));
    QCOMPARE(list->GetItemRecord(0), record);
    QVERIFY(record->pUserData == &user);
    QVERIFY(!list->DeleteItem(5));
    QVERIFY(list->DeleteItem(0));
    QCOMPARE(list->GetItemCount(), 0);
  }

  void ChecksOnlyWithinFlagsAndStates() {
    Parent parent;
    CVkListCtrlEx* list = MakeList(&parent);
    list->InsertItem(0, QStringLiteral("Card"));
    list->SetItemCheck(0, 1, true);  // not a check column, but within the flags
    QCOMPARE(list->GetItemCheck(0, 1), 1);
    // Column 7 has neither flag nor state: setting is ignored and reading gives 0, as it does for
    // the missing row 3 below.
    list->SetItemCheck(0, 7, true);
    QCOMPARE(list->GetItemCheck(0, 7), 0);
    QCOMPARE(list->GetItemCheck(3, 2), 0);
    // The index comes back even though no flag was set, so the return value does not tell success.
    QCOMPARE(list->SetColumnCheckable(9), 9);
    QVERIFY(!list->IsColumnCheckable(9));
    // A new column's flag goes to the end; the row's record has no state for it.
    list->InsertColumn(0, QStringLiteral("New"));
    list->SetColumnCheckable(3);
    QVERIFY(list->IsColumnCheckable(3));
    // The column is checkable, but the record still has its three states, 0 to 2, so the check is
    // dropped.
    list->SetItemCheck(0, 3, true);
    QCOMPARE(list->GetItemCheck(0, 3), 0);
    QVERIFY(list->DeleteColumn(3));
    QVERIFY(!list->IsColumnCheckable(3));
  }

  void ClickChecksAndTellsTheParentOnce() {
    Parent parent;
    CVkListCtrlEx* list = MakeList(&parent);
    parent.resize(400, 200);
    parent.show();
    QVERIFY(vktest::WaitForWindowExposed(&parent));
    list->InsertItem(0, QStringLiteral("Frame"));
    list->InsertItem(1, QStringLiteral("Card"));
    list->SetItemText(1, 2, QStringLiteral("Upgrade"));

    // Row and column differ from each other and from 0, so a swapped or unset message parameter
    // would be noticed below.
    ClickCell(*list, 1, 2);
    QCOMPARE(list->GetItemCheck(1, 2), 1);
    // The message is posted, not sent, so it reaches the parent only when events are processed.
    // The check itself is already in place before that.
    QCoreApplication::processEvents();
    QCOMPARE(parent.received.size(), size_t(1));
    QCOMPARE(parent.received[0].msg, vkmsg::UM_DEVICE_ITEM_REFRESH);
    // The first parameter carries the row, the second the column.
    QCOMPARE(parent.received[0].w, platform::WPARAM(1));
    QCOMPARE(parent.received[0].l, platform::LPARAM(2));
    SavePng(*list, "vk_list_ctrl_ex_checked");

    // Unchecking is not told; a text column does not toggle.
    ClickCell(*list, 1, 2);
    ClickCell(*list, 1, 1);
    QCoreApplication::processEvents();
    QCOMPARE(list->GetItemCheck(1, 2), 0);
    // Still the one message from the first click.
    QCOMPARE(parent.received.size(), size_t(1));
    // The click also selected the row.
    QCOMPARE(list->GetItemState(1, vkui::LVIS_SELECTED), vkui::LVIS_SELECTED);
  }

  void CheckColumnWithoutStateNeverPosts() {
    Parent parent;
    CVkListCtrlEx* list = MakeList(&parent);
    parent.resize(500, 200);
    parent.show();
    QVERIFY(vktest::WaitForWindowExposed(&parent));
    list->InsertItem(0, QStringLiteral("Frame"));
    // Inserted after the row, so the row's record has no check state for column 3.
    list->InsertColumn(3, QStringLiteral("Late"), vkui::LVCFMT_LEFT, 80);
    list->SetColumnCheckable(3);
    ClickCell(*list, 0, 3);
    QCoreApplication::processEvents();
    QCOMPARE(list->GetItemCheck(0, 3), 0);
    // The parent is told of a new check, and with no state to set there is none.
    QVERIFY(parent.received.empty());
  }

  void DrawsTheBoxAndMarkWhereTheyBelong() {
    Parent parent;
    CVkListCtrlEx* list = MakeList(&parent);
    parent.resize(400, 200);
    parent.show();
    QVERIFY(vktest::WaitForWindowExposed(&parent));
    list->InsertItem(0, QStringLiteral("Frame"));
    // Row 0 gets text in the check column and row 1 does not, which gives the two placements of
    // the box measured below.
    list->SetItemText(0, 2, QStringLiteral("Reload"));
    list->InsertItem(1, QStringLiteral("Card"));
    list->SetItemCheck(0, 2, true);
    list->SetItemCheck(1, 2, true);
    QCoreApplication::processEvents();
    // Converted so that pixels compare exactly with the opaque colours from Rgb().
    const QImage image = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb frame = Rgb(CVkListCtrlEx::kBoxFrameColor);
    const QRgb mark = Rgb(CVkListCtrlEx::kCheckMarkColor);
    for (int row = 0; row < 2; ++row) {
      QRect cell;
      QVERIFY(list->GetCellRect(row, 2, vkui::LVIR_BOUNDS, cell));
      const int side = cell.height() - 1;
      // Beside text the box starts 9 pixels in; alone it is centred. For a cell 110 wide and 17
      // high, side is 16 and the box starts at 55 - 8 - 1 = 46.
      const int expectedLeft = row == 0 ? cell.left() + 9 : cell.left() + cell.width() / 2 - side / 2 - 1;
      int left = -1;
      // Walks along the middle row of the box and stops at the first pixel in the frame colour,
      // its left edge.
      for (int x = cell.left(); x <= cell.right() && left < 0; ++x)
        if (image.pixel(x, cell.top() + side / 2) == frame) left = x;
      QCOMPARE(left, expectedLeft);
      // The right edge lies side - 1 further on, so the box is side pixels wide with both edges
      // counted.
      QCOMPARE(image.pixel(expectedLeft + side - 1, cell.top() + side / 2), frame);
      // The lowest stroke of the mark, three pixels from box top + 7.
      for (int dy = 7; dy <= 9; ++dy) QCOMPARE(image.pixel(expectedLeft + 5, cell.top() + dy), mark);
      // A point on the rising arm of the mark: drawn at row 3 and over by row 6, which fits
      // strokes three pixels high.
      QCOMPARE(image.pixel(expectedLeft + 9, cell.top() + 3), mark);
      QVERIFY(image.pixel(expectedLeft + 9, cell.top() + 6) != mark);
    }
    SavePng(*list, "vk_list_ctrl_ex_boxes");
  }

  void FirstCellReachesTheNextVisibleColumn() {
    Parent parent;
    CVkListCtrlEx* list = MakeList(&parent);
    list->InsertItem(0, QStringLiteral("Frame"));
    // A width of 0 hides column 1, so the first cell has to run on to column 2.
    list->SetColumnWidth(1, 0);
    QRect cell;
    QVERIFY(list->GetCellRect(0, 0, vkui::LVIR_BOUNDS, cell));
    // left + width is one past the last pixel, which is where the next visible section begins.
    QCOMPARE(cell.left() + cell.width(), list->header()->sectionViewportPosition(2));
    list->SetColumnWidth(1, 100);
    QVERIFY(list->GetCellRect(0, 0, vkui::LVIR_BOUNDS, cell));
    QCOMPARE(cell.left() + cell.width(), list->header()->sectionViewportPosition(1));
    // Row 1 and column 3 do not exist; both calls return false.
    QVERIFY(!list->GetCellRect(1, 0, vkui::LVIR_BOUNDS, cell));
    QVERIFY(!list->GetCellRect(0, 3, vkui::LVIR_BOUNDS, cell));
  }

  void EmptyListSaysSoUntilARowComes() {
    Parent parent;
    CVkListCtrlEx* list = MakeList(&parent);
    parent.resize(400, 200);
    parent.show();
    QVERIFY(vktest::WaitForWindowExposed(&parent));
    const int textTop = 10;
    // The band is one text line high, starting 10 pixels from the top of the viewport.
    const int textBottom = textTop + list->fontMetrics().height();
    // Grabs the viewport anew on each call, so it shows the list as it is at that moment.
    auto inkInTextBand = [&] {
      const QImage image = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
      const QRgb base = list->palette().color(QPalette::Base).rgb();
      // Left of the check column, whose empty box a row would draw.
      const int right = list->header()->sectionViewportPosition(2);
      // Pixels count only if darker than mid grey, so pale lines in the band are not taken for
      // text.
      for (int y = textTop; y < textBottom && y < image.height(); ++y)
        for (int x = 0; x < right; ++x)
          if (image.pixel(x, y) != base && qGray(image.pixel(x, y)) < 128) return true;
      return false;
    };
    QVERIFY(inkInTextBand());
    SavePng(*list, "vk_list_ctrl_ex_empty");
    // The row has no text of its own, so any ink left in the band would have to come from the
    // empty-list message.
    list->InsertItem(0, QString());
    QCoreApplication::processEvents();
    QVERIFY(!inkInTextBand());
    list->DeleteAllItems();
    // The message depends on the present number of rows, so it returns once the list is empty
    // again.
    QVERIFY(inkInTextBand());
  }
};

VK_QTEST_MAIN(TestVkListCtrlEx)
#include "test_controls_vklistctrlex.moc"
