// Configuration -> Destinations of a system controller opened in the running
// shell, and the grid commands of both pages in online update: the commands'
// items go into the "Online Update" pane and "Send Update" sends them to the
// controller (a scripted controller on 127.0.0.1), then the commit; records
// added online go with their numbers; deleting records stays refused.
#include <QLineEdit>
#include <QPushButton>

#include "../../../corvane/SourceEditorFixtures.h"
#include "ConfigPageShell.h"
#include "corvane/editors/DlgAddItemRange.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MySourceCug.h"
#include "vorlign/controls/SCDestinationEditorCtrl.h"
#include "vorlign/controls/SCSourceEditorCtrl.h"
#include "vorlign/onlineupdate/OnlineUpdateDesItem.h"
#include "vorlign/onlineupdate/OnlineUpdateSrcItem.h"
#include "QtTestMain.h"

namespace test_destinations_page {

// Frame types the scripted controller receives: a source record, a destination record, and the
// commit that closes a send. The checks filter on these numbers, so other traffic does not disturb
// the expected sequence.
constexpr uint32_t kDestPageSetSrc = 40, kDestPageSetDest = 44, kDestPageCommit = 22;

// A test calls Open, then GoOnline if it needs the queue, then edits through RunCommand or by
// typing, and finally sends. Edits made online land in the queue of Pane(), and the frames that
// leave it are read back from the device.
struct DestShell : pagetest::ConfigPageShell {
  bool Open() { return OpenWith(*srctest::MakeDestModel(SC_CONFIGURE_V2)) && ShowPage("Destinations"); }
  VkControl::CSCDestinationEditorCtrl* Destinations() { return Page<VkControl::CSCDestinationEditorCtrl>(); }
  VkControl::CSCSourceEditorCtrl* Sources() { return Page<VkControl::CSCSourceEditorCtrl>(); }
  // Ends on the Destinations page, so a test about sources has to show its own page afterwards.
  // Pages and grids are fetched after this call, not before.
  void GoOnline() {
    Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    ShowPage("Destinations");
  }
  // Selects the block and chooses the command in its first cell's menu.
  static void RunCommand(vkui::ModalRecorder& recorder, MySourceCug* grid, int id, int c0, long r0, int c1, long r1) {
    // Earlier selections are cleared so that the command works on this block alone. The menu
    // answer is queued before the click that opens the menu, and the click lands inside the block,
    // on its first cell. The recorder belongs to the caller, who can check afterwards which boxes
    // appeared.
    grid->ClearSelections();
    grid->GotoCell(c0, r0);
    grid->SelectRange(c0, r0, c1, r1);
    recorder.AnswerMenus({id});
    QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier, grid->CellRect(c0, r0).center());
    QCoreApplication::processEvents();
  }
  // Presses the pane's button and returns true only when the matching frames are exactly `count`
  // of `type` followed by one commit. For type 40 and count 3 that is 40, 40, 40, 22; a missing,
  // extra or late record gives false. Payloads are appended in the order received, without
  // clearing the vector first.
  bool Send(uint32_t type, size_t count, std::vector<std::vector<uint8_t>>& payloads) {
    // findChild returns whichever push button it meets first, so the text is checked before the
    // click.
    auto* send = Pane()->findChild<QPushButton*>();
    if (!send || send->text() != "Send Update") return false;
    send->click();
    // Two waits: first for the commit to reach the controller, then for the pane to finish with
    // the outcome. Callers check right afterwards that the queue is empty, which would be too
    // early after the first wait alone.
    device.AwaitFrames(kDestPageCommit, 1);
    pagetest::AwaitSendOutcome(Pane());
    std::vector<uint32_t> types;
    for (const auto& f : device.Frames()) {
      if (f.type == type || f.type == kDestPageCommit) types.push_back(f.type);
      if (f.type == type) payloads.push_back(f.payload);
    }
    std::vector<uint32_t> expected(count, type);
    expected.push_back(kDestPageCommit);
    return types == expected;
  }
};

// High byte first: the bytes 0x01 0x02 give 0x0102, or 258. Nothing is checked against the length,
// so the payload must hold at least at + 2 bytes.
uint16_t DestPageBe16(const std::vector<uint8_t>& p, size_t at) {
  return static_cast<uint16_t>(p[at] << 8 | p[at + 1]);
}

}  // namespace test_destinations_page

using namespace test_destinations_page;
using srctest::kAud;
using srctest::kColAud;
using srctest::kColName;
using srctest::kColPanel;
using srctest::kColTc;
using srctest::kTc;
using srctest::kVid;

class DestinationsPageTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  // Offline, an edit goes straight into the configuration and marks it modified, with nothing
  // queued and no destination record sent.
  void theDestinationsPageShowsTheEditorAndAnOfflineEditQueuesNothing() {
    DestShell s;
    QVERIFY(s.Open());
    auto* editor = s.Destinations();
    QVERIFY(editor);
    // Compares pointers: the editor works on the unit's own configuration, not on a copy. That is
    // why the typed value can be looked up in the model below.
    QCOMPARE(editor->GetShownCfg(), s.n->pair->GetConfiguration());
    QCOMPARE(editor->GetGrid()->QuickGetText(kColName, 2), QString("REC1"));
    QVERIFY(editor->isVisible());
    shelltest::SaveShot(s.rig.frame.get(), "destinations_page_main_frame");
    srctest::TypeInto(editor->GetGrid(), kColTc, 0, "9");
    p2_com_destination_data stored{};
    QVERIFY(s.n->pair->GetConfiguration()->Config_GetDestData_ById(1, &stored));
    // Levels count from 1 and the output array from 0, hence the - 1.
    QCOMPARE(stored.output[kTc - 1], uint16_t(9));
    QCOMPARE(s.n->pair->GetConfiguration()->IsModified(), 1);
    QVERIFY(s.Pane());
    QVERIFY(s.Pane()->Queue().IsEmpty());
    for (const auto& f : s.device.Frames()) QVERIFY(f.type != kDestPageSetDest);
    QVERIFY(s.services.BoxTexts().empty());
  }

  // Follows one grid command from the queue to the bytes on the wire. The fill changes two levels
  // of the same destination, and both must travel in a single item and a single record.
  void onlineFillRightQueuesOneDestinationItemSentAsSetDest() {
    DestShell s;
    QVERIFY(s.Open());
    s.GoOnline();
    QCOMPARE(s.n->pair->GetConfiguration()->IsOnlineUpdating(), 1);
    vkui::ModalRecorder recorder;
    MySourceCug* grid = s.Destinations()->GetGrid();
    // MON1: AUD 4 goes to VID and TC.
    DestShell::RunCommand(recorder, grid, VkControl::ID_GRID_FILL_RIGHT, kColAud, 0, kColTc, 0);
    QVERIFY(recorder.Boxes().empty());
    // Both `rows` and `item` refer into the queue. They are not used after Send, which leaves the
    // queue empty.
    const auto& rows = s.Pane()->Queue().Root().Children();
    QCOMPARE(rows.size(), size_t(1));
    const auto* item = dynamic_cast<const COnlineUpdateDesItem*>(rows[0]->item.get());
    QVERIFY(item);
    QCOMPARE(item->GetOperation(), int(ONLINE_UPDATE_UPDATED));
    shelltest::SaveShot(s.rig.frame.get(), "destinations_page_online_update");
    std::vector<std::vector<uint8_t>> sent;
    QVERIFY(s.Send(kDestPageSetDest, 1, sent));
    // The destination record: id 1, outputs from byte 52 (big-endian).
    QVERIFY(sent[0].size() >= 86);
    // Each output takes two bytes, so level 1 lies at 52, level 2 at 54 and level 3 at 56. AUD is
    // checked too: as the source of the fill it must still be 4.
    QCOMPARE(DestPageBe16(sent[0], 0), uint16_t(1));
    QCOMPARE(DestPageBe16(sent[0], 52 + 2 * (kVid - 1)), uint16_t(4));
    QCOMPARE(DestPageBe16(sent[0], 52 + 2 * (kAud - 1)), uint16_t(4));
    QCOMPARE(DestPageBe16(sent[0], 52 + 2 * (kTc - 1)), uint16_t(4));
    QVERIFY(s.Pane()->Queue().IsEmpty());
  }

  // The command overwrites a record that was there before, so undoing it must bring back the old
  // values and not remove the record.
  void undoingACopyAndIncrementOverAnExistingRowKeepsTheRecord() {
    DestShell s;
    QVERIFY(s.Open());
    s.GoOnline();
    vkui::ModalRecorder recorder;
    // MON2 counts on into REC1's row: REC1 becomes MON3.
    DestShell::RunCommand(recorder, s.Destinations()->GetGrid(), VkControl::ID_GRID_COPY_AND_INCR, kColName, 1,
                          kColName, 2);
    QVERIFY(recorder.Boxes().empty());
    auto cfg = s.n->pair->GetConfiguration();
    p2_com_destination_data d{};
    QVERIFY(cfg->Config_GetDestData_ById(3, &d));
    QCOMPARE(srctest::FieldOf(d.engName, 8), QString("MON3"));
    // One command can queue several items, so the loop undoes until nothing is left. The check for
    // a non-empty queue shows beforehand that there is something to undo.
    auto& queue = s.Pane()->Queue();
    QVERIFY(!queue.IsEmpty());
    while (queue.CanUndo()) queue.OnUndoUpdate();
    // `d` is a local copy, so it is read again after the undo. A record removed by the undo would
    // fail here, and one recreated empty would fail on the long name or on the AUD output 3.
    QVERIFY(cfg->Config_GetDestData_ById(3, &d));
    QCOMPARE(srctest::FieldOf(d.engName, 8), QString("REC1"));
    QCOMPARE(srctest::FieldOf(d.name, 32), QString("RECORDER 1"));
    QCOMPARE(d.output[kAud - 1], uint16_t(3));
  }

  // A single command creates three records, which must stay three separate adds in the queue and
  // three records on the wire.
  void onlineAddRangeOfThreeSourcesIsSentAsThreeSetSrc() {
    DestShell s;
    QVERIFY(s.Open());
    s.GoOnline();
    QVERIFY(s.ShowPage("Sources"));
    vkui::ModalRecorder recorder;
    // Runs in place of the user when the dialog opens, so it is registered before the command is
    // chosen. The static_cast checks nothing and holds because the add-range command opens this
    // dialog. A count of 3 starting at CAM5 must give CAM5, CAM6 and CAM7.
    recorder.AnswerModal([](QDialog& d) {
      auto& dlg = static_cast<VkControl::CDlgAddItemRange&>(d);
      dlg.GetCountEdit()->setText("3");
      dlg.GetGrid()->QuickSetText(0, 0, "CAM5");
      dlg.FireCommand(IDOK);
      return dlg.result();
    });
    DestShell::RunCommand(recorder, s.Sources()->GetGrid(), VkControl::ID_GRID_ADD_RANGE, kColName, 0, kColName, 0);
    QVERIFY(recorder.Boxes().empty());
    const auto& rows = s.Pane()->Queue().Root().Children();
    QCOMPARE(rows.size(), size_t(3));
    for (const auto& row : rows) {
      const auto* item = dynamic_cast<const COnlineUpdateSrcItem*>(row->item.get());
      QVERIFY(item);
      QCOMPARE(item->GetOperation(), int(ONLINE_UPDATE_ADDED));
    }
    std::vector<std::vector<uint8_t>> sent;
    QVERIFY(s.Send(kDestPageSetSrc, 3, sent));
    // English names at byte 44.
    QStringList names;
    // Reads exactly four characters, the length of each expected name, so whatever follows in the
    // field does not enter the comparison.
    for (const auto& p : sent) names << QString::fromLatin1(reinterpret_cast<const char*>(p.data()) + 44, 4);
    QCOMPARE(names, QStringList({"CAM5", "CAM6", "CAM7"}));
  }

  // Variant 2: a destination and a source typed into the first empty rows
  // online get numbers of their own, which the model holds, an undo and redo
  // keeps, and the controller receives with them.
  void onlineAddedRecordsAreSentWithTheNumbersTheirGridsShow() {
    DestShell s;
    QVERIFY(s.Open());
    s.GoOnline();
    auto cfg = s.n->pair->GetConfiguration();
    MySourceCug* dests = s.Destinations()->GetGrid();
    // The model fills rows 0 to 2, so typing into row 3 creates a record. The number column shows
    // the record's number, while the cell's parameter holds its id. Both are read here, before the
    // page is changed.
    srctest::TypeInto(dests, kColName, 3, "MON9");
    const auto destNumber = static_cast<uint16_t>(dests->GetCellNumber(srctest::kColNumber, 3));
    const auto destId = static_cast<uint16_t>(dests->GetCellParam(srctest::kColNumber, 3));
    QVERIFY(s.ShowPage("Sources"));
    MySourceCug* sources = s.Sources()->GetGrid();
    srctest::TypeInto(sources, kColName, 3, "CAM9");
    const auto srcNumber = static_cast<uint16_t>(sources->GetCellNumber(srctest::kColNumber, 3));
    const auto srcId = static_cast<uint16_t>(sources->GetCellParam(srctest::kColNumber, 3));
    // Numbers of their own, not the ids.
    QVERIFY(destNumber != 0 && destNumber != destId);
    QVERIFY(srcNumber != 0 && srcNumber != srcId);
    auto& queue = s.Pane()->Queue();
    // One item per typed record. Undoing everything and redoing it must then restore both records
    // under the same ids and numbers, which the lookups by id below confirm.
    QCOMPARE(queue.Root().Children().size(), size_t(2));
    while (queue.CanUndo()) queue.OnUndoUpdate();
    while (queue.CanRedo()) queue.OnRedoUpdate();
    p2_com_destination_data d{};
    p2_com_source_data src{};
    QVERIFY(cfg->Config_GetDestData_ById(destId, &d));
    QVERIFY(cfg->Config_GetSrcData_ById(srcId, &src));
    QCOMPARE(d.number, destNumber);
    QCOMPARE(src.number, srcNumber);

    // Done by hand because Send follows one record type, while here a destination and a source
    // leave in one go.
    auto* send = s.Pane()->findChild<QPushButton*>();
    QVERIFY(send && send->text() == "Send Update");
    send->click();
    s.device.AwaitFrames(kDestPageCommit, 1);
    pagetest::AwaitSendOutcome(s.Pane());
    std::vector<std::vector<uint8_t>> sent;
    std::vector<uint32_t> types;
    for (const auto& f : s.device.Frames()) {
      // `types` keeps the commit but `sent` does not, so sent[0] is the destination and sent[1]
      // the source once the sequence check below has passed.
      if (f.type != kDestPageSetDest && f.type != kDestPageSetSrc && f.type != kDestPageCommit) continue;
      types.push_back(f.type);
      if (f.type != kDestPageCommit) sent.push_back(f.payload);
    }
    QCOMPARE(types, (std::vector<uint32_t>{kDestPageSetDest, kDestPageSetSrc, kDestPageCommit}));
    // Id at byte 0, number at 2, English name at 44 (big-endian).
    const struct {
      uint16_t id, number;
      const char* name;
    } expected[] = {{destId, destNumber, "MON9"}, {srcId, srcNumber, "CAM9"}};
    for (size_t i = 0; i < 2; ++i) {
      // 52 is where the eight-character name field that starts at 44 ends, so the reads below stay
      // inside the payload.
      QVERIFY(sent[i].size() >= 52);
      QCOMPARE(DestPageBe16(sent[i], 0), expected[i].id);
      QCOMPARE(DestPageBe16(sent[i], 2), expected[i].number);
      QCOMPARE(QString::fromLatin1(reinterpret_cast<const char*>(sent[i].data()) + 44, 4), QString(expected[i].name));
    }
    QVERIFY(queue.IsEmpty());
    QVERIFY(s.services.BoxTexts().empty());
  }

  // Tries both keys that remove rows. Delete does nothing visible online; Ctrl+X asks first and
  // then refuses even though the question is answered with yes.
  void onlineRecordsAreNotDeleted() {
    DestShell s;
    QVERIFY(s.Open());
    s.GoOnline();
    QVERIFY(s.ShowPage("Sources"));
    vkui::ModalRecorder recorder;
    MySourceCug* grid = s.Sources()->GetGrid();
    grid->ClearSelections();
    grid->GotoCell(kColName, 1);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Delete);
    // No box at all after Delete. This also means that the two boxes counted below both come from
    // Ctrl+X.
    QVERIFY(recorder.Boxes().empty());
    recorder.AnswerBoxes({IDYES});
    QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(recorder.Boxes().size(), size_t(2));
    QCOMPARE(recorder.Boxes()[0].text,
             QString("The selected area will cause the deletion of the selected sources.\nDo you wish to continue?"));
    QCOMPARE(recorder.Boxes()[1].text, QString("Cannot delete source in online mode."));
    // The refusal must leave no trace: all three sources are still in the model and no item waits
    // in the queue.
    QCOMPARE(s.n->pair->GetConfiguration()->GetSourcesInfo().size(), size_t(3));
    QVERIFY(s.Pane()->Queue().IsEmpty());
  }
};

// The test class is declared in a .cpp file with Q_OBJECT, so the moc output is included here,
// after the class it refers to.
VK_QTEST_MAIN(DestinationsPageTest)
#include "test_destinations_page.moc"
