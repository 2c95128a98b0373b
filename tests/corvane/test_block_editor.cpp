// The block editor driven like a user: the destinations that have blocks on
// the left, the blocked and available sources of the chosen destination,
// "<<" storing one block per selected source (also during an online
// update), ">>" and "Clear All Blocked Sources" deleting (refused online),
// and a destination leaving the list with its last block.
#include <QComboBox>
#include <QtTest>

#include "SalvoBlockFixtures.h"
#include "QtTestMain.h"

namespace salvotest {
using BlockDlg = VkControl::CDlgBlockEditor;

namespace blockeditortest {

// Drives one shown block editor through its controls, looked up by id. The base class brings the
// configuration, the clicks and the message boxes; the recording editor keeps a list of its
// AddBlocking calls in hooks, which the tests compare with the stored blocks.
struct BlockPage : ShownEditor<RecordingBlockEditor> {
  using ShownEditor::ShownEditor;
  MySourceCug* Blocked() const { return editor->GetBlockedGrid(); }
  MySourceCug* Available() const { return editor->GetAvailableGrid(); }
  vkui::ListCtrl* Dests() const { return Control<vkui::ListCtrl>(BlockDlg::IDC_DESTLIST); }
  QComboBox* Combo() const { return Control<QComboBox>(BlockDlg::IDC_DEST); }
  // Chooses a destination in the combo box as a user does.
  void Choose(const QString& name) {
    QComboBox* combo = Combo();
    combo->setFocus();
    const int index = combo->findText(name);
    combo->setCurrentIndex(index);
    // Qt sends activated when a user picks an entry, not when setCurrentIndex is called, so it is
    // sent by hand to reach handlers that listen for it.
    emit combo->activated(index);
    QCoreApplication::processEvents();
  }
  // Selects rows of a grid with a click and a shift-click.
  static void SelectRows(MySourceCug* grid, long first, long last) {
    // The plain click starts a new selection at the first row, and the shift-click extends it from
    // there to the last.
    ClickCell(grid, 0, first);
    if (last != first) ClickCell(grid, 0, last, Qt::ShiftModifier);
  }
};

}  // namespace blockeditortest

using blockeditortest::BlockPage;

class BlockEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setActiveWindow(nullptr); }

  // The model starts with two blocks, CAM2 for MON2 and VTR1 for MON1. Choosing a destination, in
  // the list or in the combo box, refills both grids: a source is in one or the other, never in
  // both.
  void thePageShowsTheBlocksOfEachDestination() {
    BlockPage p(MakeSalvoModel(SC_CONFIGURE_V2));
    QVERIFY(p.active);
    // Destinations with blocks, in block order; the first is chosen.
    QCOMPARE(ListRows(p.Dests()), (QStringList{"MON2", "MON1"}));
    QCOMPARE(SelectedListRow(p.Dests()), 0);
    QCOMPARE(p.Combo()->currentText(), QString("MON2"));
    QCOMPARE(p.Combo()->count(), 3);  // no reentry
    QCOMPARE(p.Blocked()->QuickGetText(0, -1), QString("Blocked Sources"));
    QCOMPARE(p.Available()->QuickGetText(0, -1), QString("Available Sources"));
    QCOMPARE(p.Blocked()->RowCount(), 3L);
    QCOMPARE(FilledRows(p.Blocked()), QStringList{"CAM2"});
    // The cell parameter holds the source's id, and -1 marks a row without a source. The grid
    // keeps three rows even when one is filled, so row count and number of sources differ.
    QCOMPARE(p.Blocked()->GetCellParam(0, 0), long(kCam2));
    QCOMPARE(FilledRows(p.Available()), (QStringList{"CAM1", "VTR1"}));
    QCOMPARE(p.Available()->GetCellParam(0, 2), -1L);
    ClickListRow(p.Dests(), 1);
    QCOMPARE(p.Combo()->currentText(), QString("MON1"));
    QCOMPARE(FilledRows(p.Blocked()), QStringList{"VTR1"});
    // REC1 has no blocks, so it is missing from the list and can be reached through the combo box
    // alone; all three sources are then available.
    p.Choose("REC1");
    QCOMPARE(FilledRows(p.Blocked()), QStringList{});
    QCOMPARE(FilledRows(p.Available()), (QStringList{"CAM1", "CAM2", "VTR1"}));
    SaveShot(p.editor.get(), "block_editor");
  }

  // Each row gives the mode, the action and the state expected afterwards. A hooks entry reads as
  // block number, source id -> destination id, then both names: "#3 1->3 CAM1 REC1" is the first
  // block added to the two already there. The last column is the total number of blocks, so two
  // sources put onto REC1 give 4.
  void movesBetweenTheGrids_data() {
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("blocked");
    QTest::addColumn<QStringList>("hooks");
    QTest::addColumn<int>("blocks");
    const QStringList two{"AddBlocking #3 1->3 CAM1 REC1", "AddBlocking #4 2->3 CAM2 REC1"};
    for (bool online : {false, true}) {
      const char* mode = online ? "online" : "offline";
      QTest::addRow("two sources onto a new destination, %s", mode)
          << online << "block REC1" << QStringList{} << QStringList{"MON2", "MON1", "REC1"}
          << QStringList{"CAM1", "CAM2"} << two << 4;
      QTest::addRow("one more source onto a listed destination, %s", mode)
          << online << "block MON2" << QStringList{} << QStringList{"MON2", "MON1"} << QStringList{"CAM1", "CAM2"}
          << QStringList{"AddBlocking #3 1->2 CAM1 MON2"} << 3;
    }
    // MON2 loses its one block and leaves the list. The blocked grid stays empty rather than
    // showing VTR1, so the editor does not move on to MON1's sources. Deleting leaves no entry in
    // hooks.
    QTest::newRow("the last blocked source back, offline")
        << false << "unblock" << QStringList{} << QStringList{"MON1"} << QStringList{} << QStringList{} << 1;
    QTest::newRow("the last blocked source back, online")
        << true << "unblock" << QStringList{"Cannot delete blocking data in online mode."}
        << QStringList{"MON2", "MON1"} << QStringList{"CAM2"} << QStringList{} << 2;
    QTest::newRow("clear all, offline") << false << "clear" << QStringList{} << QStringList{"MON1"} << QStringList{}
                                        << QStringList{"AddBlocking #3 1->2 CAM1 MON2"} << 1;
    // Online, the refusal comes once per blocked source, hence two boxes for CAM1 and CAM2. The
    // block added just before the clearing stays, which makes 3.
    QTest::newRow("clear all, online") << true << "clear"
                                       << QStringList{"Cannot delete blocking data in online mode.",
                                                      "Cannot delete blocking data in online mode."}
                                       << QStringList{"MON2", "MON1"} << QStringList{"CAM1", "CAM2"}
                                       << QStringList{"AddBlocking #3 1->2 CAM1 MON2"} << 3;
  }
  void movesBetweenTheGrids() {
    QFETCH(bool, online);
    QFETCH(QString, action);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, blocked);
    QFETCH(QStringList, hooks);
    QFETCH(int, blocks);
    BlockPage p(MakeSalvoModel(SC_CONFIGURE_V2), online);
    QVERIFY(p.active);
    // Every control stays usable during an online update.
    QVERIFY(p.Control(BlockDlg::IDC_UNBLOCK)->isEnabled());
    QVERIFY(p.Combo()->isEnabled());
    if (action == "block REC1") {
      p.Choose("REC1");
      BlockPage::SelectRows(p.Available(), 0, 1);
      p.Click(BlockDlg::IDC_BLOCK);
      // REC1 enters the list with its first block, behind MON2 and MON1, and is selected there at
      // once.
      QCOMPARE(SelectedListRow(p.Dests()), 2);
      QVERIFY(p.Available()->SelectedBlocks().size() <= 1);
    }
    // Clearing starts with the same step as blocking onto MON2, so that there are two blocked
    // sources to clear instead of one.
    if (action == "block MON2" || action == "clear") {
      BlockPage::SelectRows(p.Available(), 0, 0);
      p.Click(BlockDlg::IDC_BLOCK);
      QCOMPARE(SelectedListRow(p.Dests()), 0);
    }
    if (action == "unblock") {
      BlockPage::SelectRows(p.Blocked(), 0, 2);  // rows without a source delete nothing
      p.Click(BlockDlg::IDC_UNBLOCK);
    }
    if (action == "clear") p.Click(BlockDlg::IDC_CLEAR);
    QCOMPARE(p.Boxes(), boxes);
    QCOMPARE(ListRows(p.Dests()), listed);
    QCOMPARE(FilledRows(p.Blocked()), blocked);
    QCOMPARE(p.editor->hooks, hooks);
    QCOMPARE(int(p.cfg->GetBlocksInfo().size()), blocks);
    // Unmodified is expected solely when nothing was added and a box appeared, which is the
    // refused online delete. An offline delete has no hooks either, but no box, and counts as a
    // change; the online clear is modified by the block added before it.
    QCOMPARE(p.cfg->IsModified(), hooks.isEmpty() && boxes.isEmpty() == false ? 0 : 1);
  }

  // With no destination to choose, the available grid stays empty too. Clicking its first row and
  // then "<<" must neither reach AddBlocking nor store a block.
  void withoutDestinationsNothingIsBlocked() {
    BlockPage p(srctest::MakeModel(SC_CONFIGURE_TARVO));
    QVERIFY(p.active);
    QCOMPARE(p.Combo()->count(), 0);
    QCOMPARE(p.Dests()->GetItemCount(), 0);
    QCOMPARE(FilledRows(p.Available()), QStringList{});
    BlockPage::SelectRows(p.Available(), 0, 0);
    p.Click(BlockDlg::IDC_BLOCK);
    QVERIFY(p.editor->hooks.isEmpty());
    QVERIFY(p.cfg->GetBlocksInfo().empty());
  }
};

}  // namespace salvotest

VK_QTEST_MAIN(salvotest::BlockEditorTest)
#include "test_block_editor.moc"
