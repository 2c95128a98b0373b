// The online-update pane offscreen: its controls, the context menu's
// greying, Delete through the "Prompt" box, declining the discard prompt,
// a "?" inside a text splitting the columns, texts cut with "...", the
// first column alone toggling rows, items the controller refuses, the menu
// while a send's outcome is awaited, and a
// look at a pane with a red superseding row and a superseded row.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <atomic>
#include <chrono>

#include "../ChangeTakingController.h"
#include "../QueueTestSupport.h"
#include "platform/Clock.h"
#include "vkdialog/ModalRecorder.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/onlineupdate/ui/OnlineUPDTreeListCtrl.h"
#include "vorlign/onlineupdate/ui/OnlineUPDTreeListModel.h"
#include "vorlign/onlineupdate/ui/VkOnlineUpdateViewPane.h"
#include "vorlign/onlineupdate/ui/VkSSSCOnlineUpdateViewPane.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/shell/DlgYesNoPrompt.h"
#include "vorlign/shell/ShellUiExecutor.h"
#include "vorlign/shell/ShellUiServices.h"
#include "QtTestMain.h"
#include "TestPictures.h"
#include "QtWait.h"

using qtest::FrameFake;
using qtest::Log;
using qtest::RowOf;
using qtest::Shape;
using qtest::TestItem;
using vktest::SavePng;
using Relations = std::map<std::string, std::map<std::string, int>>;

namespace {

// A pane bound to a pair without members whose model is in online update.
struct Rig {
  // Collects the boxes and menus the pane opens and gives the queued answers. Declared first, it
  // is destroyed last and so outlives the pane.
  vkui::ModalRecorder modal;
  // The program's own prompts, for tests that answer them: the pane asks
  // through the UI services.
  CShellUiServices services;
  std::shared_ptr<CVkHASystemcontroller> pair = std::make_shared<CVkHASystemcontroller>();
  CVkOnlineUpdateViewPane pane;
  FrameFake frame;
  Log log;
  // Maps an item's name to the names it is related to, each with a number: 2 puts the other item
  // below this one, and 3 is used for a delete that supersedes it.
  Relations rel;

  Rig() {
    // The configuration has to exist before its online-update flag can be set, and the pane gets
    // the pair only once both are done.
    pair->CreateConfiguration(2);
    pair->GetConfiguration()->SetOnlineUpdating(1);
    pane.SetController(pair);
    // The fake frame points at this pane's queue, so the queue must not be replaced while the rig
    // lives.
    frame.pane = &pane.Queue();
    // The rectangles in controlsAndGeometry and the scroll bar test depend on this size.
    pane.resize(700, 260);
  }
  // UseProgramPrompts registers the address of a member. The destructor's body runs before the
  // members are destroyed, so the registration is gone before the object it points to.
  ~Rig() { SetUiServices(nullptr); }
  void UseProgramPrompts() { SetUiServices(&services); }
  // A name without an entry in rel gets an empty one here and so has no relations. Fill rel before
  // the call, as AddDependentPair does, because the item is built from it at once.
  void Add(const std::string& name) { pane.AddUpdateItem(TestItem(name, rel[name], &log), 1); }
  // b depends on a and goes below it.
  void AddDependentPair() {
    rel = {{"a", {{"b", 2}}}};
    Add("a");
    Add("b");
  }
  bool Show() {
    pane.show();
    return vktest::WaitForWindowExposed(&pane);
  }
  COnlineUPDTreeListCtrl& Tree() { return pane.Tree(); }
  // Finds the row in the queue by name, asks the model for its index and then moves along to the
  // wanted column. The index is looked up afresh on each call, so it stays right after rows have
  // been added or removed.
  QModelIndex Index(const std::string& name, int column = 0) {
    return Tree().Model().IndexOf(RowOf(pane.Queue(), name)).siblingAtColumn(column);
  }
  // Right click at a point of the tree's rows.
  void RightClick(const QPoint& at) {
    // The event goes straight to the viewport and is handled before sendEvent returns, so the menu
    // is already recorded when the caller looks at it.
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, Tree().viewport()->mapToGlobal(at));
    QApplication::sendEvent(Tree().viewport(), &e);
  }
  // Gives the enabled states of the menu shown at that position, counted from 0 since the rig was
  // made. Separators are skipped, so the entries are Delete, Undo and Redo: {true, true, false}
  // means that only Redo is greyed.
  std::vector<bool> Enabled(size_t menu) {
    std::vector<bool> out;
    for (const auto& item : modal.Menus().at(menu).items)
      if (!item.IsSeparator()) out.push_back(item.enabled);
    return out;
  }
};

}  // namespace

// Qt Test runs each private slot as a test of its own. The template stands outside that section,
// and refusedItemsAreNamedOnceAndStay calls it for both panes.
class TestOnlineUpdatePane : public QObject {
  Q_OBJECT

  template <class Pane>
  static void RefusedItemsStayIn(const char* picture) {
    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices uiScope{ui};
    auto base = outest::TakingChanges();
    // Answers the three item types itself and leaves other frames to the usual script. Type 28
    // gets an Ack with the words 28 and 0; types 29 and 30 get a Nak with their type and 4.
    vktest::ScriptedP2Peer device{[base](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<vktest::PeerBytes> {
      if (f.type < 28 || f.type > 30) return base(f);
      const uint32_t answer = f.type == 28 ? SCMsg::Ack : SCMsg::Nak;
      return {vktest::PeerFrame(answer, vktest::PeerWords32({f.type, f.type == 28 ? 0u : 4u}))};
    }};
    sctx::NetworkPair n{device, 4, "SC-1", "10.0.0.21"};
    {
      // The pair has to find its device before its configuration is used below. The recorder lives
      // only in this block and is gone before the pane is made.
      vktest::MainFrameRecorder recorder;
      n.pair->QueuePairCheck(nullptr);
      QVERIFY(recorder.WaitFor(vkmsg::UM_NEW_DEVICE_FOUND));
    }
    CShellUiExecutor executor;
    SetUiExecutor(&executor);
    vkui::ModalRecorder modal;
    auto model = n.pair->GetConfiguration();
    QVERIFY(model);
    model->SetOnlineUpdating(1);
    Pane pane;
    pane.resize(700, 260);
    pane.SetController(n.pair);
    // The types 28, 29 and 30 match the scripted answers above: the first item is accepted and the
    // other two are refused.
    for (const auto& [name, type] : {std::pair<const char*, uint32_t>{"Source 7 update", 28},
                                     {"Destination 3 update", 29},
                                     {"Level 2 update", 30}}) {
      TestItem item(name, {});
      item.type = type;
      pane.AddUpdateItem(item, 1);
    }
    // Marks the model as modified before the send, so that the check at the end shows the refusals
    // did not clear the mark.
    model->SetModified(1);
    pane.show();
    QVERIFY(vktest::WaitForWindowExposed(&pane));
    auto* send = qobject_cast<QPushButton*>(pane.findControl(60012));
    QVERIFY(send);
    // mouseClick delivers to the given widget even if another one covers it, so this check shows
    // that a user could reach the button too.
    QCOMPARE(pane.childAt(send->mapTo(&pane, send->rect().center())), static_cast<QWidget*>(send));
    QTest::mouseClick(send, Qt::LeftButton);
    while (modal.Boxes().empty() || pane.Queue().IsAwaitingDelivery()) QCoreApplication::processEvents();
    // The answers arrive through the event loop, so the loop above runs it until a box has come
    // and the wait is over. Waiting for both lets a second box show up in this count.
    QCOMPARE(modal.Boxes().size(), size_t(1));
    // The box lists only the two refused items, one line each, made up of the operation and the
    // description. The accepted source is not named.
    QCOMPARE(modal.Boxes()[0].text,
             QString("The system controller refused these updated items; they stay in the list:\n"
                     "Op Destination 3 update: About Destination 3 update\n"
                     "Op Level 2 update: About Level 2 update"));
    QCOMPARE(modal.Boxes()[0].type, MB_OK | MB_ICONERROR);
    // The accepted item has left the queue, and the refused ones keep their order and can still be
    // undone.
    QCOMPARE(Shape(pane.Queue()), std::string("Destination 3 update Level 2 update"));
    QVERIFY(pane.Queue().CanUndo());
    QCOMPARE(model->IsModified(), 1);
    SavePng(pane, picture);
    // The registered executor is a local object, so the registration is dropped before the
    // function returns and destroys it.
    SetUiExecutor(nullptr);
  }

 private slots:
  void controlsAndGeometry() {
    Rig r;
    QVERIFY(r.Show());
    auto* header = qobject_cast<QHeaderView*>(r.pane.findControl(60010));
    QVERIFY(header);
    QCOMPARE(r.Tree().Model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Object Type"));
    QCOMPARE(r.Tree().Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Operation"));
    QCOMPARE(r.Tree().Model().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Description"));
    // Only the first column's header carries a picture.
    QVERIFY(!r.Tree().Model().headerData(0, Qt::Horizontal, Qt::DecorationRole).isNull());
    QVERIFY(r.Tree().Model().headerData(1, Qt::Horizontal, Qt::DecorationRole).isNull());
    QCOMPARE(header->sectionSize(0), 200);
    QCOMPARE(header->sectionSize(1), 200);
    QCOMPARE(header->sectionSize(2), 800);
    QCOMPARE(r.pane.findControl(60011), static_cast<QWidget*>(&r.Tree()));
    // This id has six digits where the other controls have five, and the lookup needs it exactly
    // like that.
    auto* bar = qobject_cast<QScrollBar*>(r.pane.findControl(600014));
    QVERIFY(bar);
    QCOMPARE(bar->singleStep(), 6);
    auto* send = qobject_cast<QPushButton*>(r.pane.findControl(60012));
    auto* clear = qobject_cast<QPushButton*>(r.pane.findControl(60013));
    QVERIFY(send && clear);
    QCOMPARE(send->text(), QString("Send Update"));
    QCOMPARE(clear->text(), QString("Clear All Items"));
    QVERIFY(send->isVisible());
    // The clear button is hidden but can still be found, has its text and takes part in the
    // layout.
    QVERIFY(clear->isHidden());
    // The tree gets the pane's height less 30, so 260 gives 230. The buttons start 5 below it at
    // 235, and the second one stands at 10 + 150 + 5 = 165.
    QCOMPARE(r.Tree().geometry(), QRect(0, 0, 700, 230));
    QCOMPARE(send->geometry(), QRect(10, 235, 150, 20));
    QCOMPARE(clear->geometry(), QRect(165, 235, 150, 20));
    // Clear All Items does nothing.
    r.Add("a");
    // The command counts as handled, as the true result shows, yet the row stays.
    QVERIFY(r.pane.OnCommand(60013));
    QCOMPARE(Shape(r.pane.Queue()), std::string("a"));
  }

  void columnsWiderThanThePaneScroll() {
    Rig r;
    r.Add("a");
    QVERIFY(r.Show());
    // The columns take 200 + 200 + 800 = 1200 pixels, more than the pane's 700 but less than the
    // 1400 it is resized to.
    QVERIFY(r.Tree().horizontalScrollBar()->isVisible());
    r.pane.resize(1400, 260);
    QApplication::processEvents();
    QVERIFY2(!r.Tree().horizontalScrollBar()->isVisible(), "hidden while the columns fit");
  }

  void contextMenuGreying() {
    Rig r;
    QVERIFY(r.Show());
    // The pane has no rows yet, so there is nothing to delete, undo or redo, and the menu comes up
    // with all three entries greyed.
    r.RightClick(QPoint(100, 100));
    QCOMPARE(r.Enabled(0), (std::vector<bool>{false, false, false}));
    std::vector<QString> texts;
    for (const auto& item : r.modal.Menus().at(0).items) texts.push_back(item.IsSeparator() ? QString("-") : item.text);
    QCOMPARE(texts, (std::vector<QString>{"Delete", "-", "Undo", "Redo"}));

    r.Add("a");
    r.Add("b");
    // Undo takes back the last item added, b, and not the row that was clicked. The click still
    // selects a, as the selected row shows afterwards.
    r.modal.AnswerMenus({32823});  // Undo
    r.RightClick(r.Tree().visualRect(r.Index("a")).center());
    // The states were recorded when the menu opened, before the chosen Undo ran, so Redo still
    // counts as greyed here. The next menu shows it enabled.
    QCOMPARE(r.Enabled(1), (std::vector<bool>{true, true, false}));
    QCOMPARE(Shape(r.pane.Queue()), std::string("a"));
    QCOMPARE(r.pane.Queue().GetSelectedRow(), RowOf(r.pane.Queue(), "a"));

    r.modal.AnswerMenus({32822});  // Delete, answered Yes
    // Delete asks first, so its answer has to be queued before the click. The pane handles the
    // menu and the box within that one event.
    r.modal.AnswerBoxes({IDYES});
    r.RightClick(r.Tree().visualRect(r.Index("a")).center());
    QCOMPARE(r.Enabled(2), (std::vector<bool>{true, true, true}));
    QVERIFY(r.pane.Queue().IsEmpty());
    r.Add("c");
    // This point lies below the only row, so Delete has no target and is greyed, while Undo is
    // available for the c just added.
    r.RightClick(QPoint(300, 200));
    QCOMPARE(r.Enabled(3), (std::vector<bool>{false, true, false}));  // Redo stays greyed after the Delete
  }

  void deleteKeyAsksThroughThePromptBox() {
    Rig r;
    r.AddDependentPair();
    QVERIFY(r.Show());
    // The current cell is in the second column, which shows that the Delete key acts on the row
    // whichever column is current.
    r.Tree().setCurrentIndex(r.Index("a", 1));
    r.Tree().setFocus();
    // The first answer is No. The shape a(b), with the child in brackets, shows that both rows
    // stay.
    r.modal.AnswerBoxes({IDNO});
    QTest::keyClick(&r.Tree(), Qt::Key_Delete);
    QCOMPARE(r.modal.Boxes().size(), size_t(1));
    QCOMPARE(r.modal.Boxes()[0].caption, QString("Prompt"));
    QCOMPARE(r.modal.Boxes()[0].text,
             QString("This update and all its child update items will be lost. Do you wish to proceed?"));
    QCOMPARE(r.modal.Boxes()[0].type, MB_YESNO | MB_ICONWARNING);
    QCOMPARE(Shape(r.pane.Queue()), std::string("a(b)"));
    r.modal.AnswerBoxes({IDYES});
    QTest::keyClick(&r.Tree(), Qt::Key_Delete);
    QVERIFY(r.pane.Queue().IsEmpty());
    // The child is undone before its parent. The log holds nothing else, so the declined attempt
    // undid nothing.
    QCOMPARE(r.log, (Log{"undo b", "undo a"}));
  }

  void decliningTheDiscardKeepsEverything() {
    Rig r;
    r.Add("a");
    r.Add("b");
    // Takes back b, which then waits for Redo. The test thus has both a live item and a redoable
    // one that a declined prompt must keep.
    r.pane.Queue().OnUndoUpdate();
    r.UseProgramPrompts();
    std::string asked;
    // The handler notes the question only if the dialog is the program's own prompt. With any
    // other dialog, asked stays empty and the comparison below fails.
    r.modal.AnswerModal([&asked](QDialog& d) {
      if (auto* prompt = qobject_cast<CDlgYesNoPrompt*>(&d)) asked = prompt->m_strQuestion;
      return IDNO;
    });
    QVERIFY(!r.pane.ConfirmDiscardUpdates());
    QCOMPARE(asked, std::string("Exit On-Line Update and Discard all changes ?"));
    QCOMPARE(Shape(r.pane.Queue()), std::string("a"));
    QVERIFY(r.pane.Queue().CanRedo());
    // The log holds just the undo made by the test itself, so declining ran no further one.
    QVERIFY(r.log == (Log{"undo b"}));
    // Answering Yes to the same question empties the queue and gives true.
    r.modal.AnswerModal([](QDialog&) { return IDYES; });
    QVERIFY(r.pane.ConfirmDiscardUpdates());
    QVERIFY(r.pane.Queue().IsEmpty());
  }

  void aQuestionMarkInATextSplitsTheColumns() {
    Rig r;
    r.Add("x?y");
    const auto& m = r.Tree().Model();
    // The row's text is one string with "?" between the columns. "Test?Op x?About x?y" splits into
    // "Test", "Op x", "About x" and a fourth part "y", for which there is no column.
    QCOMPARE(m.data(r.Index("x?y", 0), Qt::DisplayRole).toString(), QString("Test"));
    QCOMPARE(m.data(r.Index("x?y", 1), Qt::DisplayRole).toString(), QString("Op x"));
    // The description then replaces the column the "y" had moved into; the
    // rest of it moves past the last column.
    QCOMPARE(m.data(r.Index("x?y", 2), Qt::DisplayRole).toString(), QString("About x"));
    QCOMPARE(RowOf(r.pane.Queue(), "x?y")->text, std::string("Test?Op x?About x?y"));
  }

  void textsAreCutWithDots() {
    // The widths are measured with the font in use, so the test does not depend on fixed pixel
    // numbers for the letters.
    const QFontMetrics fm(QApplication::font());
    const QString text("ABCDEFGHIJ");
    QCOMPARE(COnlineUPDTreeListCtrl::CutColumnText(text, fm.horizontalAdvance(text) + 8, fm), text);
    // The 8 added pixels are not available to the text. A width that holds exactly five letters
    // beyond them still gives only four and the dots; the full text is kept only when all of it
    // fits.
    QCOMPARE(COnlineUPDTreeListCtrl::CutColumnText(text, fm.horizontalAdvance("ABCDE") + 8, fm), QString("ABCD..."));
    // With no room beyond the 8 pixels only the dots remain. An empty text, by contrast, stays
    // empty even at width 0.
    QCOMPARE(COnlineUPDTreeListCtrl::CutColumnText(text, 8, fm), QString("..."));
    QCOMPARE(COnlineUPDTreeListCtrl::CutColumnText(QString(), 0, fm), QString());
  }

  void onlyTheFirstColumnTogglesARow() {
    Rig r;
    r.AddDependentPair();
    QVERIFY(r.Show());
    QVERIFY(r.Tree().isExpanded(r.Index("a")));
    // A double click in the second column and a single click in the third leave the row open; the
    // double click in the first column then closes it.
    QTest::mouseDClick(r.Tree().viewport(), Qt::LeftButton, {}, r.Tree().visualRect(r.Index("a", 1)).center());
    QVERIFY(r.Tree().isExpanded(r.Index("a")));
    QTest::mouseClick(r.Tree().viewport(), Qt::LeftButton, {}, r.Tree().visualRect(r.Index("a", 2)).center());
    QVERIFY(r.Tree().isExpanded(r.Index("a")));
    QTest::mouseDClick(r.Tree().viewport(), Qt::LeftButton, {}, r.Tree().visualRect(r.Index("a", 0)).center());
    QVERIFY(!r.Tree().isExpanded(r.Index("a")));
    // The view's change is written back to the queue's row, and that is where the closed state is
    // kept when another item is added.
    QVERIFY(!RowOf(r.pane.Queue(), "a")->expanded);
    r.Add("c");  // the queue's state survives the change
    QVERIFY(!r.Tree().isExpanded(r.Index("a")));
  }

  void sendUpdateWithoutAnActiveMemberSaysSo() {
    Rig r;
    TestItem item("a", {});
    // The rig's pair has no members, so there is no controller to send to, whatever type the item
    // has.
    item.type = 28;
    r.pane.AddUpdateItem(item, 1);
    QVERIFY(r.Show());
    QTest::mouseClick(qobject_cast<QPushButton*>(r.pane.findControl(60012)), Qt::LeftButton);
    // The box is there as soon as the click returns, without running the event loop: this failure
    // is reported at once and there is no outcome to wait for.
    QCOMPARE(r.modal.Boxes().size(), size_t(1));
    QCOMPARE(r.modal.Boxes()[0].text, QString("Failed to send the updated items."));
    QCOMPARE(r.modal.Boxes()[0].type, MB_OK | MB_ICONERROR);
    QCOMPARE(Shape(r.pane.Queue()), std::string("a"));
  }

  // The controller reads item 2 and closes: the window goes on while the
  // outcome is awaited, then says so once and keeps everything.
  void aControllerClosingInTheBatchIsReportedOnceAndTheChangesStay() {
    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices uiScope{ui};
    vktest::ScriptedP2Peer device{outest::TakingChanges()};
    sctx::NetworkPair n{device, 4, "SC-1", "10.0.0.21"};
    {
      vktest::MainFrameRecorder recorder;
      n.pair->QueuePairCheck(nullptr);
      QVERIFY(recorder.WaitFor(vkmsg::UM_NEW_DEVICE_FOUND));
    }
    CShellUiExecutor executor;
    SetUiExecutor(&executor);
    vkui::ModalRecorder modal;
    auto model = n.pair->GetConfiguration();
    QVERIFY(model);
    model->SetOnlineUpdating(1);
    CVkOnlineUpdateViewPane pane;
    pane.resize(700, 260);
    pane.SetController(n.pair);
    for (const auto& [name, type] : {std::pair<const char*, uint32_t>{"Source 7 update", 28},
                                     {"Destination 3 update", 29},
                                     {"Level 2 update", 30}}) {
      TestItem item(name, {});
      item.type = type;
      pane.AddUpdateItem(item, 1);
    }
    model->SetModified(1);
    // Set before the send: the peer closes at the frame of type 29, which is the second of the
    // three items.
    device.CloseAfter(29);
    pane.show();
    QVERIFY(vktest::WaitForWindowExposed(&pane));
    QTest::mouseClick(qobject_cast<QPushButton*>(pane.findControl(60012)), Qt::LeftButton);
    while (modal.Boxes().empty() || pane.Queue().IsAwaitingDelivery()) QCoreApplication::processEvents();
    // The loop above waits for a box and for the end of the wait, so a second report of the same
    // loss would show up in this count.
    QCOMPARE(modal.Boxes().size(), size_t(1));
    // The close may be seen before the commit is written (a failure) or
    // after (the controller may have read it: not known).
    const QString failed("Failed to send the updated items.");
    const QString lost(
        "The connection to the system controller went before it answered Send Update, so whether it took the "
        "updated items is not known. The updated items stay in the list: Send Update sends them again, to the "
        "partner controller if it has taken over. If this controller comes back instead, the changes are kept in a "
        "file and its configuration must be read again.");
    QVERIFY2(modal.Boxes()[0].text == failed || modal.Boxes()[0].text == lost, qPrintable(modal.Boxes()[0].text));
    // The kind of box must match its text: an error when the send failed, a warning when the
    // outcome is not known.
    QCOMPARE(modal.Boxes()[0].type, modal.Boxes()[0].text == failed ? MB_OK | MB_ICONERROR : MB_OK | MB_ICONWARNING);
    // The whole batch stays, including the first item, which the controller had read before it
    // closed.
    QCOMPARE(Shape(pane.Queue()), std::string("Source 7 update Destination 3 update Level 2 update"));
    QVERIFY(pane.Queue().CanUndo());
    QCOMPARE(model->IsModified(), 1);
    // The second item arrived once. Neither the third item (30) nor a frame of type 22, which the
    // next test waits for after a send, reached the peer.
    QCOMPARE(device.Count(29), size_t(1));
    QCOMPARE(device.Count(30) + device.Count(22), size_t(0));
    SavePng(pane, "online_update_pane_after_a_lost_batch");
    SetUiExecutor(nullptr);
  }

  // While the outcome of a Send Update is awaited Delete, Undo and Redo do
  // nothing: the menu greys them, also past the time-out, and gives them back
  // once it has come.
  void theMenuGreysDeleteUndoAndRedoWhileTheOutcomeIsAwaited() {
    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices uiScope{ui};
    // The controller never answers a ping: the time-out passes when the test
    // moves the clock, and the outcome comes when the connection goes.
    auto base = outest::TakingChanges();
    // An empty answer means that the peer sends nothing back for a ping; all other frames go to
    // the usual script.
    vktest::ScriptedP2Peer device{[base](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<vktest::PeerBytes> {
      if (f.type == SCMsg::RequestPing) return {};
      return base(f);
    }};
    sctx::NetworkPair n{device, 4, "SC-1", "10.0.0.21"};
    {
      vktest::MainFrameRecorder recorder;
      n.pair->QueuePairCheck(nullptr);
      QVERIFY(recorder.WaitFor(vkmsg::UM_NEW_DEVICE_FOUND));
    }
    // The test moves this clock by hand. It is atomic so that the tick source can read it on
    // another thread while the test changes it.
    std::atomic<uint32_t> ticks{1000};
    n.member->SetTickSource([&ticks] { return platform::clock::SteadyPoint(std::chrono::milliseconds(ticks.load())); });
    CShellUiExecutor executor;
    SetUiExecutor(&executor);
    vkui::ModalRecorder modal;
    auto model = n.pair->GetConfiguration();
    QVERIFY(model);
    model->SetOnlineUpdating(1);
    CVkOnlineUpdateViewPane pane;
    pane.resize(700, 260);
    pane.SetController(n.pair);
    for (const auto& [name, type] : {std::pair<const char*, uint32_t>{"a", 28}, {"b", 29}}) {
      TestItem item(name, {});
      item.type = type;
      pane.AddUpdateItem(item, 1);
    }
    // With a in the queue and b taken back, Delete, Undo and Redo are all available. Without this
    // step Redo would be greyed from the start and the later checks would show nothing about it.
    pane.Queue().OnUndoUpdate();  // b waits for Redo
    pane.show();
    QVERIFY(vktest::WaitForWindowExposed(&pane));
    COnlineUPDTreeListCtrl& tree = pane.Tree();
    // Right-clicks row a and gives the states of the newest menu, leaving out the separator. The
    // row's place is looked up on each call.
    auto rightClickA = [&] {
      const QPoint at = tree.visualRect(tree.Model().IndexOf(RowOf(pane.Queue(), "a"))).center();
      QContextMenuEvent e(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
      QApplication::sendEvent(tree.viewport(), &e);
      std::vector<bool> enabled;
      for (const auto& item : modal.Menus().back().items)
        if (!item.IsSeparator()) enabled.push_back(item.enabled);
      return enabled;
    };
    QCOMPARE(rightClickA(), (std::vector<bool>{true, true, true}));
    pane.Queue().OnSendUpdate();
    // Waits until the peer has received the frame of type 22, so the checks below run with the
    // batch sent and its outcome still open.
    device.AwaitFrames(22, 1);
    QVERIFY(pane.Queue().IsAwaitingDelivery());
    QCOMPARE(rightClickA(), (std::vector<bool>{false, false, false}));
    // Moves the clock on by exactly the time-out, from 1000 to 1000 plus kDeliveryTimeoutMs.
    // CheckDelivery then compares the times without any real waiting.
    ticks += CVkSystemController::kDeliveryTimeoutMs;
    n.member->CheckDelivery();
    while (!pane.Queue().IsOutcomeLate()) QCoreApplication::processEvents();
    QCOMPARE(modal.Boxes().size(), size_t(1));
    QCOMPARE(modal.Boxes()[0].text,
             QString("The system controller has not answered Send Update yet, so whether it takes the updated items is "
                     "not known: they stay in the list until its answer comes."));
    // A late outcome is reported but does not end the wait, so the menu stays greyed after the
    // box.
    QCOMPARE(rightClickA(), (std::vector<bool>{false, false, false}));
    // The connection goes: that ends the wait, and the rows stay.
    QVERIFY(device.CloseClient());
    while (n.member->IsConnectionValid() != 0) QCoreApplication::processEvents();
    // Called only once the member has seen the connection go, as the loop above makes sure.
    // Earlier, the check would still find a valid connection and the wait would go on.
    n.member->CheckDelivery();
    while (pane.Queue().IsAwaitingDelivery()) QCoreApplication::processEvents();
    // One box for the late answer and one for the lost connection. After the second, all three
    // entries are back, and b can still be redone.
    QCOMPARE(modal.Boxes().size(), size_t(2));
    QCOMPARE(rightClickA(), (std::vector<bool>{true, true, true}));
    SetUiExecutor(nullptr);
  }

  // The controller acknowledges the first item and refuses the other two:
  // one box names them, they stay with their undo; in both panes.
  void refusedItemsAreNamedOnceAndStay() {
    // Each pane saves its picture under its own name, so the second run does not overwrite the
    // first.
    RefusedItemsStayIn<CVkOnlineUpdateViewPane>("online_update_pane_after_refused_items");
    RefusedItemsStayIn<CVkSSSCOnlineUpdateViewPane>("sssc_online_update_pane_after_refused_items");
  }

  void theSmallScalePaneRedoesIntoItself() {
    vkui::ModalRecorder modal;
    auto pair = std::make_shared<CVkHASystemcontroller>();
    pair->CreateConfiguration(2);
    pair->GetConfiguration()->SetOnlineUpdating(1);
    CVkSSSCOnlineUpdateViewPane pane;
    FrameFake frame;
    // The frame is given the small-scale queue through its own pointer, and its other one is left
    // alone.
    frame.ssscPane = &pane.Queue();
    pane.SetController(pair);
    QVERIFY(pane.Queue().IsSmallScale());
    pane.AddUpdateItem(TestItem("a", {}), 1);
    pane.Queue().OnUndoUpdate();
    pane.Queue().OnRedoUpdate();
    QCOMPARE(Shape(pane.Queue()), std::string("a"));
    // The redo handed the item over once, and the true marks the small-scale pane as the receiver.
    // The row is back in the same queue it was undone from.
    QCOMPARE(frame.handedTo, (std::vector<bool>{true}));
  }

  void screenshotWithSupersedingAndSupersededRows() {
    Rig r;
    // The add has the update below it (2) and is superseded by the delete (3), and so is the
    // update. The relations are in place before the items are added, since Add reads them.
    r.rel = {{"Source 7 add", {{"Source 7 update", 2}, {"Source 7 delete", 3}}},
             {"Source 7 update", {{"Source 7 delete", 3}}}};
    r.Add("Level 2 update");
    r.Add("Source 7 add");
    r.Add("Source 7 update");
    r.Add("Source 7 delete");
    r.Add("A description far too long for its column, which is cut and ends with dots at the right edge of it");
    QVERIFY(r.Show());
    const QModelIndex red = r.Index("Source 7 delete");
    // Only the superseding delete is drawn in red. The rows it supersedes keep black text and
    // differ by their image instead: 1 for them, 0 for the delete.
    QCOMPARE(red.data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    QCOMPARE(r.Index("Source 7 update").data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
    QCOMPARE(RowOf(r.pane.Queue(), "Source 7 add")->GetImage(), 1);
    QCOMPARE(RowOf(r.pane.Queue(), "Source 7 update")->GetImage(), 1);
    QCOMPARE(RowOf(r.pane.Queue(), "Source 7 delete")->GetImage(), 0);
    // Puts the selection on a row outside the Source 7 group, so the picture shows the colours of
    // that group without the selection over them.
    r.Tree().setCurrentIndex(r.Index("Level 2 update"));
    SavePng(r.pane, "online_update_pane");
  }
};

VK_QTEST_MAIN(TestOnlineUpdatePane)
#include "test_online_update_pane.moc"
