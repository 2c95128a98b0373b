// The tree with item colours and fonts: entries per item, bold items, and
// how selected items look with and without the focus.
#include <QDir>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include "vkdialog/TreeCtrlEx.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "VkDialogPictures.h"

using vktest::CountColor;
using vktest::Rgb;
using vktest::SavePng;

class TestTreeCtrlEx : public QObject {
  Q_OBJECT

 private slots:
  void EntriesAnswerWhatWasSet() {
    CTreeCtrlEx tree;
    auto* a = new QTreeWidgetItem(&tree, QStringList(QStringLiteral("Frame 1")));
    auto* b = new QTreeWidgetItem(a, QStringList(QStringLiteral("Slot 3")));
    auto* c = new QTreeWidgetItem(a, QStringList(QStringLiteral("Slot 4")));
    // -1 stands for "no colour set". It cannot clash with a real colour, because an RGB value uses
    // only the low 24 bits and stays non-negative as int32_t.
    QCOMPARE(tree.GetItemColor(a), -1);
    QFont font;
    // The return value tells whether the item has a font of its own.
    QVERIFY(!tree.GetItemFont(a, &font));

    tree.SetItemColor(b, RGB(200, 0, 0));
    QCOMPARE(tree.GetItemColor(b), int32_t(RGB(200, 0, 0)));
    // Colour only: no font.
    QVERIFY(!tree.GetItemFont(b, &font));

    QFont courier(QStringLiteral("Courier New"), 11);
    tree.SetItemFont(c, courier);
    // Font only: the colour is the system's.
    QCOMPARE(tree.GetItemColor(c), -1);
    QVERIFY(tree.GetItemFont(c, &font));
    QCOMPARE(font.family(), QStringLiteral("Courier New"));
    // An empty face means the tree's own font.
    tree.SetItemFont(b, QFont(QString()));
    QVERIFY(!tree.GetItemFont(b, &font));
    // Clearing the font leaves the colour alone, since the two parts of an entry are independent.
    QCOMPARE(tree.GetItemColor(b), int32_t(RGB(200, 0, 0)));

    QVERIFY(!tree.GetItemBold(a));
    tree.SetItemBold(a, true);
    QVERIFY(tree.GetItemBold(a));
    // Reads the font of the item itself, found through the model as the first top-level row, so
    // the bold state must reach the item and not just a record kept by the tree.
    QVERIFY(tree.itemFromIndex(tree.model()->index(0, 0))->font(0).bold());
    tree.SetItemBold(a, false);
    QVERIFY(!tree.GetItemBold(a));
    // Without its own Q_OBJECT the class would report the name of its base here.
    QCOMPARE(tree.metaObject()->className(), "CTreeCtrlEx");
  }

  void ItemsDrawInTheirColoursAndSelectedOnesInTheFixedHighlight() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* tree = new CTreeCtrlEx;
    auto* other = new QLineEdit;
    // The layout hands both widgets to the window, which deletes them when the test ends.
    layout->addWidget(tree);
    layout->addWidget(other);
    window.resize(260, 220);
    auto* frame = new QTreeWidgetItem(tree, QStringList(QStringLiteral("Frame 1 (10.0.0.5)")));
    auto* red = new QTreeWidgetItem(frame, QStringList(QStringLiteral("Red card")));
    auto* plain = new QTreeWidgetItem(frame, QStringList(QStringLiteral("Plain card")));
    auto* selected = new QTreeWidgetItem(frame, QStringList(QStringLiteral("Selected card")));
    // Children of a collapsed item have no visible rectangle, so the row checks below need the
    // frame open.
    frame->setExpanded(true);
    tree->SetItemColor(red, RGB(220, 0, 0));
    tree->SetItemBold(frame, true);
    tree->SetItemFont(selected, QFont(QStringLiteral("Courier New"), 10));
    // The selected item gets a blue of its own so that the test can show that the highlight
    // overrides it.
    tree->SetItemColor(selected, RGB(0, 0, 200));
    tree->setCurrentItem(selected);
    window.show();
    QVERIFY(vktest::WaitForWindowExposed(&window));
    // Moves the focus away from the tree, because the fixed highlight shows only while the tree
    // lacks it.
    other->setFocus();
    QCoreApplication::processEvents();
    QVERIFY(!tree->hasFocus());

    const QImage image = tree->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect redRow = tree->visualItemRect(red);
    // Glyph edges blend into the background, so only a few pixels near the full colour are
    // required.
    QVERIFY(CountColor(image, redRow, qRgb(220, 0, 0), 40) > 5);
    const QRect plainRow = tree->visualItemRect(plain);
    QCOMPARE(CountColor(image, plainRow, qRgb(220, 0, 0), 40), 0);
    // Without the focus: white on 0xC56A31, not its own blue.
    const QRect selectedRow = tree->visualItemRect(selected);
    // The background fills much of the row, hence the higher threshold than for the text.
    QVERIFY(CountColor(image, selectedRow, Rgb(CTreeCtrlEx::kSelectedBack)) > 50);
    QVERIFY(CountColor(image, selectedRow, qRgb(255, 255, 255), 20) > 5);
    QCOMPARE(CountColor(image, selectedRow, qRgb(0, 0, 200), 30), 0);
    SavePng(window, "tree_ctrl_ex");

    // With the focus the standard highlight shows instead.
    tree->setFocus();
    QCoreApplication::processEvents();
    const QImage focused = tree->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // No row has moved since the first picture, so the same rectangle still covers the selected
    // item.
    QCOMPARE(CountColor(focused, selectedRow, Rgb(CTreeCtrlEx::kSelectedBack)), 0);
  }

  void EntriesOutliveTheirItems() {
    CTreeCtrlEx tree;
    auto* a = new QTreeWidgetItem(&tree, QStringList(QStringLiteral("gone")));
    tree.SetItemColor(a, RGB(1, 2, 3));
    delete a;
    // The pointer serves only as a key after the delete. The look-up must not dereference it.
    QVERIFY(tree.HasEntry(a));
  }
};

VK_QTEST_MAIN(TestTreeCtrlEx)
#include "test_tree_ctrlex.moc"
