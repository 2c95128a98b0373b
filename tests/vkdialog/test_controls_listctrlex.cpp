// The sortable list: only the first column orders the rows, a click on the
// same heading turns the order round, and item data stay with their rows.
#include <QDir>
#include <QHeaderView>
#include <QtTest>

#include "vkdialog/ListCtrlEx.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "VkDialogPictures.h"

using vktest::SavePng;

class TestListCtrlEx : public QObject {
  Q_OBJECT

  static void ClickHeader(CListCtrlEx& list, int col) {
    // Mouse events of a header go to its viewport, and sectionViewportPosition is in the same
    // coordinates. The point lies 5 pixels inside the left edge of the section.
    QHeaderView* h = list.header();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(col) + 5, h->height() / 2));
  }

  static QStringList Column(const CListCtrlEx& list, int col) {
    QStringList out;
    for (int r = 0; r < list.GetItemCount(); ++r) out << list.GetItemText(r, col);
    return out;
  }

  // Reads the data in row order, so a test can match it against Column() entry by entry.
  static QList<intptr_t> Data(const CListCtrlEx& list) {
    QList<intptr_t> out;
    for (int r = 0; r < list.GetItemCount(); ++r) out << list.GetItemData(r);
    return out;
  }

  // Ties each name to an id and a data value: beta 4/10, Alpha 3/20, alpha 2/30, Gamma 1/40. The
  // names start out of order, and the ids run against the insertion order.
  static void Fill(CListCtrlEx& list) {
    list.InsertColumn(0, QStringLiteral("Name"), vkui::LVCFMT_LEFT, 120);
    list.InsertColumn(1, QStringLiteral("Id"), vkui::LVCFMT_CENTER, 60);
    const char* names[] = {"beta", "Alpha", "alpha", "Gamma"};
    const char* ids[] = {"4", "3", "2", "1"};
    for (int i = 0; i < 4; ++i) {
      // The later calls use the row that InsertItem returns, not the row asked for.
      const int row = list.InsertItem(i, QString::fromLatin1(names[i]));
      list.SetItemText(row, 1, QString::fromLatin1(ids[i]));
      list.SetItemData(row, (i + 1) * 10);
    }
  }

 private slots:
  void FirstColumnSortsAscendingThenDescending() {
    CListCtrlEx list;
    Fill(list);
    list.resize(300, 200);
    list.show();
    QVERIFY(vktest::WaitForWindowExposed(&list));

    ClickHeader(list, 0);
    QVERIFY(list.IsAscending());
    // Case-sensitive: capitals first.
    QCOMPARE(Column(list, 0), QStringList({"Alpha", "Gamma", "alpha", "beta"}));
    // 20, 40, 30, 10 are the values given to Alpha, Gamma, alpha and beta, so the data moved with
    // the names.
    QCOMPARE(Data(list), QList<intptr_t>({20, 40, 30, 10}));
    SavePng(list, "list_ctrl_ex_sorted");

    ClickHeader(list, 0);
    QVERIFY(!list.IsAscending());
    QCOMPARE(Column(list, 0), QStringList({"beta", "alpha", "Gamma", "Alpha"}));
    QCOMPARE(Data(list), QList<intptr_t>({10, 30, 40, 20}));
  }

  void OtherColumnsChangeTheStateButNotTheOrder() {
    CListCtrlEx list;
    Fill(list);
    list.resize(300, 200);
    list.show();
    QVERIFY(vktest::WaitForWindowExposed(&list));

    // Two clicks leave the rows descending, an order unlike both the ascending and the inserted
    // one, so an unwanted sort by the second column would show.
    ClickHeader(list, 0);
    ClickHeader(list, 0);
    const QStringList descending = Column(list, 0);
    ClickHeader(list, 1);
    QCOMPARE(list.GetSortColumn(), 1);
    QVERIFY(list.IsAscending());
    QCOMPARE(Column(list, 0), descending);
    // These ids belong to beta, alpha, Gamma and Alpha. A sort by id would have given 1, 2, 3, 4.
    QCOMPARE(Column(list, 1), QStringList({"4", "2", "1", "3"}));

    // Back on the first column: ascending again.
    ClickHeader(list, 0);
    QVERIFY(list.IsAscending());
    QCOMPARE(Column(list, 0), QStringList({"Alpha", "Gamma", "alpha", "beta"}));
  }

  void SortKeepsSelectionAndItemData() {
    CListCtrlEx list;
    Fill(list);
    list.SetItemState(0, vkui::LVIS_SELECTED, vkui::LVIS_SELECTED);  // "beta"
    // Called directly, so no window has to be shown. Ascending order puts "beta" last, in row 3.
    list.OnColumnClick(0);
    QCOMPARE(list.GetItemText(3, 0), QStringLiteral("beta"));
    QCOMPARE(list.GetItemState(3, vkui::LVIS_SELECTED), vkui::LVIS_SELECTED);
    QCOMPARE(list.GetItemData(3), intptr_t(10));
    // The selection has to leave row 0, which now holds "Alpha", and not just be copied to row 3.
    QCOMPARE(list.GetItemState(0, vkui::LVIS_SELECTED), 0u);
  }

  void EmptyListSortsQuietly() {
    CListCtrlEx list;
    list.InsertColumn(0, QStringLiteral("Name"));
    // With no rows there is nothing to compare, but the direction is still set as for a first
    // click.
    list.OnColumnClick(0);
    QCOMPARE(list.GetItemCount(), 0);
    QVERIFY(list.IsAscending());
  }
};

VK_QTEST_MAIN(TestListCtrlEx)
#include "test_controls_listctrlex.moc"
