// What a dialog hears of its controls: a list tells it synchronously of a
// row about to change its selection (it may refuse), of the change made
// (by the user or by code, single selection included) and of keys; an edit
// or a combo box tells it when the focus leaves it; a digits-only edit
// takes digits only, typed or pasted.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "vkdialog/DialogBase.h"
#include "vkdialog/GridCtrl.h"
#include "vkdialog/ListCtrl.h"
#include "QtTestMain.h"
#include "QtWait.h"

namespace dn {

constexpr int kList = 1050, kEdit = 1193, kCombo = 1021, kMemo = 1187, kButton = 1053, kDigits = 1007;

// One record serves both kinds of notification. The defaults match what a plain control
// notification leaves unset, so {id, code} alone is a complete expected value. The defaulted
// comparison covers all the fields, so a stray key or state makes a test fail.
struct Heard {
  int id = 0;
  int code = 0;
  int item = -1;
  unsigned oldState = 0, newState = 0;
  intptr_t data = 0;
  int key = 0;
  bool operator==(const Heard&) const = default;
};

class Dialog : public vkui::DialogBase {
 public:
  Dialog() : vkui::DialogBase(900) {
    resize(400, 300);
    list = new vkui::ListCtrl(this);
    vkui::SetCtrlId(list, kList);
    // The first argument is the style to remove, the second the style to add.
    list->ModifyStyle(0, vkui::LVS_SINGLESEL);
    list->InsertColumn(0, QStringLiteral("Level"), vkui::LVCFMT_LEFT, 120);
    list->setGeometry(0, 0, 150, 200);
    // The item data is 10 plus the row, so row 2 carries 12. Changing() and Changed() build their
    // expected values from the same rule; the two must be altered together.
    for (int i = 0; i < 3; ++i) list->SetItemData(list->InsertItem(i, QStringLiteral("L%1").arg(i)), 10 + i);
    edit = new QLineEdit(this);
    vkui::SetCtrlId(edit, kEdit);
    edit->setGeometry(200, 0, 100, 20);
    combo = new QComboBox(this);
    vkui::SetCtrlId(combo, kCombo);
    combo->addItems({"A", "B"});
    combo->setGeometry(200, 30, 100, 20);
    memo = new QPlainTextEdit(this);
    vkui::SetCtrlId(memo, kMemo);
    memo->setGeometry(200, 60, 100, 40);
    // The memo accepts five characters, a limit the last test types against.
    vkui::LimitText(memo, 5);
    digits = new QLineEdit(this);
    vkui::SetCtrlId(digits, kDigits);
    vkui::SetDigitsOnly(digits);
    digits->setGeometry(200, 110, 100, 20);
    button = new QPushButton(QStringLiteral("Add"), this);
    vkui::SetCtrlId(button, kButton);
    button->setGeometry(200, 140, 100, 20);
  }

  vkui::ListCtrl* list;
  QLineEdit* edit;
  QComboBox* combo;
  QPlainTextEdit* memo;
  QLineEdit* digits;
  QPushButton* button;
  std::vector<Heard> heard;
  // -1 matches no row of the list, so nothing is refused until a test sets it.
  int refuseRow = -1;
  // Optional hook run while the list is still waiting for the answer, so a test can alter the list
  // in the middle of a change.
  std::function<void(const vkui::NMLISTVIEW&)> onChanging;

  // Hands over the record and empties it, so each comparison sees only what was told since the
  // previous call.
  std::vector<Heard> Take() { return std::exchange(heard, {}); }

 protected:
  platform::LRESULT OnListNotify(vkui::NMLISTVIEW& n) override {
    // Recording comes before the hook, so notifications the hook causes stand after the one that
    // triggered it. The expected order in the nested test depends on this.
    heard.push_back({n.idFrom, n.code, n.iItem, n.uOldState, n.uNewState, n.lParam, n.wVKey});
    if (n.code == vkui::LVN_ITEMCHANGING && onChanging) onChanging(n);
    // A result of 1 refuses the change. It is given for either direction, whether the row is about
    // to gain the selection or to lose it, but not for the notification that follows a change.
    return n.code == vkui::LVN_ITEMCHANGING && n.iItem == refuseRow ? 1 : 0;
  }
  void OnCtrlNotify(int id, int code) override { heard.push_back({id, code}); }
};

constexpr unsigned S = vkui::LVIS_SELECTED;
Heard Changing(int row, unsigned o, unsigned n) { return {kList, vkui::LVN_ITEMCHANGING, row, o, n, 10 + row}; }
Heard Changed(int row, unsigned o, unsigned n) { return {kList, vkui::LVN_ITEMCHANGED, row, o, n, 10 + row}; }

// The rectangle of an item is in viewport coordinates, so a click at this point has to be sent to
// the viewport and not to the list.
QPoint RowPoint(vkui::ListCtrl* list, int row) { return list->visualItemRect(list->topLevelItem(row)).center(); }

}  // namespace dn

class DialogNotificationsTest : public QObject {
  Q_OBJECT

 private slots:
  void selectionByCodeIsToldBeforeAndAfter() {
    dn::Dialog d;
    d.list->SetItemState(0, dn::S, dn::S);
    QCOMPARE(d.Take(), (std::vector<dn::Heard>{dn::Changing(0, 0, dn::S), dn::Changed(0, 0, dn::S)}));
    // Single selection: selecting another row takes it from the first.
    d.list->SetItemState(2, dn::S, dn::S);
    // Every question comes before the first report, and within each pair the row that loses the
    // selection comes before the row that gains it.
    QCOMPARE(d.Take(), (std::vector<dn::Heard>{dn::Changing(0, dn::S, 0), dn::Changing(2, 0, dn::S),
                                               dn::Changed(0, dn::S, 0), dn::Changed(2, 0, dn::S)}));
    // The last argument is the mask of bits to alter: a state of 0 under the mask S clears the
    // selection.
    d.list->SetItemState(2, 0, dn::S);
    QCOMPARE(d.Take(), (std::vector<dn::Heard>{dn::Changing(2, dn::S, 0), dn::Changed(2, dn::S, 0)}));
    // Nothing changes, nothing is told.
    d.list->SetItemState(1, 0, dn::S);
    QVERIFY(d.Take().empty());
  }

  void aRefusedChangeLeavesTheSelection() {
    dn::Dialog d;
    d.list->SetItemState(0, dn::S, dn::S);
    d.Take();
    d.refuseRow = 0;
    d.list->SetItemState(1, dn::S, dn::S);
    // Row 0 refuses to give up the selection, and that ends the whole operation: row 1 is not even
    // asked, and no change is reported.
    QCOMPARE(d.Take(), (std::vector<dn::Heard>{dn::Changing(0, dn::S, 0)}));
    QCOMPARE(d.list->GetItemState(0, dn::S), dn::S);
    QCOMPARE(d.list->GetItemState(1, dn::S), 0u);
  }

  void aChangeMadeWhileTheDialogIsToldIsToldInItsTurn() {
    // A handler that adds and selects a row while the old one is leaving,
    // as an editor storing a new record does.
    dn::Dialog d;
    d.list->SetItemState(0, dn::S, dn::S);
    d.Take();
    bool once = false;
    d.onChanging = [&](const vkui::NMLISTVIEW& n) {
      // Selecting the new row makes row 0 lose its selection too, which calls this hook again. The
      // flag stops that second call from inserting another row and so on without end.
      if (once || !n.Loses(dn::S)) return;
      once = true;
      const int row = d.list->InsertItem(3, QStringLiteral("NEW"));
      // Data 13 follows the rule of 10 plus the row. It must be set before the row is selected,
      // because the notifications carry it.
      d.list->SetItemData(row, 13);
      // The focus bit is set as well, yet the expected notifications show the selection bit alone.
      d.list->SetItemState(row, dn::S | vkui::LVIS_FOCUSED, dn::S | vkui::LVIS_FOCUSED);
    };
    d.list->SetItemState(0, 0, dn::S);
    const std::vector<dn::Heard> heard = d.Take();
    // The nested selection of the new row is told in full; the outer
    // deselection then finds row 0 already deselected.
    QCOMPARE(heard,
             (std::vector<dn::Heard>{dn::Changing(0, dn::S, 0), dn::Changing(0, dn::S, 0), dn::Changing(3, 0, dn::S),
                                     dn::Changed(0, dn::S, 0), dn::Changed(3, 0, dn::S)}));
    QCOMPARE(d.list->GetItemState(3, dn::S), dn::S);
    QCOMPARE(d.list->GetItemState(0, dn::S), 0u);
  }

  void clicksAndKeysAreToldLikeCode() {
    dn::Dialog d;
    d.show();
    d.activateWindow();
    QVERIFY(vktest::WaitForWindowActive(&d));
    QTest::mouseClick(d.list->viewport(), Qt::LeftButton, {}, dn::RowPoint(d.list, 1));
    std::vector<dn::Heard> heard = d.Take();
    QVERIFY(!heard.empty());
    // The click also moves the focus, and the control losing it may report that. Only what the
    // list itself told is kept for the comparison.
    heard.erase(std::remove_if(heard.begin(), heard.end(), [](const dn::Heard& h) { return h.id != dn::kList; }),
                heard.end());
    QCOMPARE(heard, (std::vector<dn::Heard>{dn::Changing(1, 0, dn::S), dn::Changed(1, 0, dn::S)}));
    QTest::keyClick(d.list, Qt::Key_Down);
    heard = d.Take();
    // The key is told before the selection moves. It names no row, so the item is -1 and the data
    // 0.
    QCOMPARE(heard.front(), (dn::Heard{dn::kList, vkui::LVN_KEYDOWN, -1, 0, 0, 0, vkgrid::VK_DOWN}));
    QCOMPARE(std::vector<dn::Heard>(heard.begin() + 1, heard.end()),
             (std::vector<dn::Heard>{dn::Changing(1, dn::S, 0), dn::Changing(2, 0, dn::S), dn::Changed(1, dn::S, 0),
                                     dn::Changed(2, 0, dn::S)}));
    QTest::keyClick(d.list, Qt::Key_Delete);
    // Delete brings the key notification and nothing else: the selection stays as it is, and
    // acting on the key is left to the dialog.
    QCOMPARE(d.Take(), (std::vector<dn::Heard>{{dn::kList, vkui::LVN_KEYDOWN, -1, 0, 0, 0, vkgrid::VK_DELETE}}));
  }

  void sortingTellsNothing() {
    dn::Dialog d;
    d.list->SetItemState(1, dn::S, dn::S);
    d.Take();
    // b - a sorts by falling item data, so 10, 11, 12 becomes 12, 11, 10. Row 1 is the middle one
    // and keeps both its data 11 and its selection at the same index.
    d.list->SortItems([](intptr_t a, intptr_t b, intptr_t) { return int(b - a); }, 0);
    QVERIFY(d.Take().empty());
    QCOMPARE(d.list->GetItemData(1), intptr_t(11));
    QCOMPARE(d.list->GetItemState(1, dn::S), dn::S);
  }

  void theFocusLeavingAnEditOrAComboIsTold() {
    dn::Dialog d;
    d.show();
    d.activateWindow();
    QVERIFY(vktest::WaitForWindowActive(&d));
    d.edit->setFocus();
    // Drops whatever was told while the focus settled on the edit, so the next comparison starts
    // from nothing.
    d.Take();
    d.combo->setFocus();
    QCOMPARE(d.Take(), (std::vector<dn::Heard>{{dn::kEdit, vkui::EN_KILLFOCUS}}));
    // Opening and closing the combo's list keeps the focus in the combo.
    d.combo->showPopup();
    // Events are processed after opening and again after closing, so that a focus notification
    // arriving late would still be caught by the check below.
    QCoreApplication::processEvents();
    d.combo->hidePopup();
    QCoreApplication::processEvents();
    QVERIFY(d.Take().empty());
    d.memo->setFocus();
    QCOMPARE(d.Take(), (std::vector<dn::Heard>{{dn::kCombo, vkui::CBN_KILLFOCUS}}));
    QTest::mouseClick(d.button, Qt::LeftButton);
    QCOMPARE(d.Take(), (std::vector<dn::Heard>{{dn::kMemo, vkui::EN_KILLFOCUS}}));
    // A button or a list losing it is no edit.
    d.list->setFocus();
    QVERIFY(d.Take().empty());
    // The same notification sent as a command.
    platform::Message m{vkui::WM_COMMAND, (uint32_t(vkui::EN_KILLFOCUS) << 16) | dn::kEdit, 0, {}};
    // The message packs the notification code in the high 16 bits and the control id in the low
    // 16. Handling it must end in the same OnCtrlNotify call as a real loss of focus.
    d.HandleMessage(m);
    QCOMPARE(d.Take(), (std::vector<dn::Heard>{{dn::kEdit, vkui::EN_KILLFOCUS}}));
  }

  void aDigitsOnlyEditTakesDigitsTypedOrPasted() {
    dn::Dialog d;
    d.show();
    d.activateWindow();
    QVERIFY(vktest::WaitForWindowActive(&d));
    QVERIFY(vkui::IsDigitsOnly(d.digits));
    QVERIFY(!vkui::IsDigitsOnly(d.edit));
    d.digits->setFocus();
    // Typed characters are judged one at a time: a, the minus sign and the blank are dropped and
    // the digits around them stay.
    QTest::keyClicks(d.digits, "1a-2 3");
    QCOMPARE(d.digits->text(), QString("123"));
    // A paste is taken whole or not at all: 4x leaves 123 and does not become 1234. The text
    // carries over from case to case, so 45 is added to the 123 that the refused pastes left
    // alone.
    struct Case {
      const char* pasted;
      const char* result;
    } cases[] = {{"-5", "123"}, {"4x", "123"}, {"+7", "123"}, {"45", "12345"}};
    for (const Case& c : cases) {
      QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
      // Puts the cursor at the end without selecting, so the paste appends and does not replace.
      d.digits->end(false);
      d.digits->paste();
      QCOMPARE(d.digits->text(), QString::fromLatin1(c.result));
    }
    // Code may put any text in.
    d.digits->setText("-1");
    QCOMPARE(d.digits->text(), QString("-1"));
    // A multi-line edit keeps its limit.
    d.memo->setFocus();
    QTest::keyClicks(d.memo, "abcdefgh");
    // Eight characters are typed and the first five stay, the limit set when the dialog was built.
    QCOMPARE(d.memo->toPlainText(), QString("abcde"));
  }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included after it.
VK_QTEST_MAIN(DialogNotificationsTest)
#include "test_dialog_notifications.moc"
