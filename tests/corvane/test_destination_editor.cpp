// The destination editor: its look, cell edits with their checks, output
// conflicts and hooks, sync references, and the remembered cell.
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

#include "SourceEditorFixtures.h"
#include "corvane/editors/SyncRefDlg.h"
#include "platform/Settings.h"
#include "QtTestMain.h"

using srctest::DestPage;
using srctest::FieldOf;
using srctest::kAud;
using srctest::kColAud;
using srctest::kColLong;
using srctest::kColName;
using srctest::kColNumber;
using srctest::kColPanel;
using srctest::kColTc;
using srctest::kColVid;
using srctest::kTc;
using srctest::kVid;
using srctest::MakeDestModel;
using srctest::Put;
using srctest::SaveShot;

namespace test_destination_editor {

// The message texts are compared letter for letter with the recorded boxes. kDestOnce also steers
// the table of edit cases: a case expecting it gets the extra checks of the reopened cell editor.
const QString kDestLarger = QStringLiteral("The value in this field is larger than defined by the level definition.");
const QString kDestOnce = QStringLiteral("An output can only appear once in a component");
const QString kDestBadName = QStringLiteral("The name in this field is too long or is a duplicate.");

// Takes the colour from a rendered picture of the viewport, 3 pixels right of and below the cell's
// top left corner, so that the grid line is not read instead of the background. The cell has to be
// in view, because only the viewport is grabbed.
QColor DestBackPixel(MySourceCug* grid, int col, long row) {
  return grid->viewport()->grab().toImage().pixelColor(grid->CellRect(col, row).topLeft() + QPoint(3, 3));
}

// Ends an edit of the cell with the text as the grid reports it.
void DestFinishEdit(DestPage& p, int col, long row, const QString& text) {
  // The notification below carries a column and a row but no text, so the cell must hold the new
  // text before the editor is told that the edit has ended.
  p.grid->QuickSetText(col, row, text);
  MyCugNotify n;
  n.hdr.idFrom = VkControl::CDlgDestinationEditor::IDC_GRID;
  n.hdr.code = MYCUG_EDITFINISH;
  n.word1 = col;
  n.word2 = row;
  // Calling the handler directly leaves out the keystrokes and with them the key check of
  // MYCUG_EDITVERIFY. That is how a text such as "1,024" reaches an output column here.
  p.editor->OnGridNotify(n);
}

// Answers the sync-reference dialog with the "Apply To:" choice.
std::function<int(QDialog&)> SyncApplyTo(int choiceId, QString* level = nullptr, QString* dest = nullptr) {
  // The function runs later, when the dialog opens. It keeps copies of the choice and of the two
  // pointers, so the strings they point to must still exist when the menu entry is chosen.
  return [=](QDialog& d) {
    // The cast is unchecked, so this answer may be queued only where the next modal dialog is the
    // sync reference dialog.
    auto& dlg = static_cast<CSyncRefDlg&>(d);
    if (level) *level = dlg.m_strLevel;
    if (dest) *dest = dlg.m_strDestination;
    // The dialog has to be shown before the simulated click, which needs a laid-out radio button.
    // Index 0 then picks the first sync reference, and Return ends the dialog, after which its
    // result is passed on as the modal answer.
    dlg.show();
    QTest::mouseClick(dlg.findControl<QRadioButton>(choiceId), Qt::LeftButton);
    dlg.m_cbSyncRef->setCurrentIndex(0);
    QTest::keyClick(&dlg, Qt::Key_Return);
    return dlg.result();
  };
}

// Looks the definition up by destination id, not by the number shown in the grid, and throws the
// data away: a result other than 0 already means that a definition exists.
bool HasSyncDef(CSCCommonCfg& cfg, uint16_t id) {
  p2_com_sync_reference_def_data def{};
  return cfg.Config_Get_SyncRefDef_ByDestId(id, &def) != 0;
}

}  // namespace test_destination_editor

using namespace test_destination_editor;

// Every test builds its own model and page, so an edit in one cannot reach the next. What they
// share is the settings folder made before the first test.
class TestDestinationEditor : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs this slot before the tests. The variable must be set before a page reads or writes
  // settings, so that files placed by the XDG rules land in the temporary folder and not in the
  // user's own. The check comes first, because a failed QVERIFY returns and an invalid path is
  // then not set.
  void initTestCase() {
    QVERIFY(configHome_.isValid());
    qputenv("XDG_CONFIG_HOME", configHome_.path().toLocal8Bit());
  }

  // Row 1 tells the things apart that are easily mixed up: it shows number 202 while its cell
  // parameter holds id 2, and its output 20 on AUD has the rose background while VID in the same
  // row keeps the stripe colour.
  void theV2PageShowsNumbersNamesOutputsAndRoseOnlyAboveTheLevel() {
    vkui::ModalRecorder recorder;
    DestPage p(MakeDestModel(SC_CONFIGURE_V2));
    QVERIFY(p.active);
    // The id is written as a plain number to pin its value; using the constant would let the test
    // pass after a renumbering.
    QCOMPARE(p.editor->findControl(1207), static_cast<QWidget*>(p.grid));
    QCOMPARE(p.editor->GetTitle().text(), QStringLiteral("Destination Configuration"));
    const QStringList headings = {"Number", "Name", "Panel Name", "Long Name", "AUD", "VID", "TC"};
    // Row -1 is the heading row; the data rows start at 0.
    for (int c = 0; c < headings.size(); ++c) QCOMPARE(p.Text(c, -1), headings[c]);
    QCOMPARE(p.Text(kColNumber, 1), QStringLiteral("202"));
    QCOMPARE(p.grid->GetCellParam(kColNumber, 1), 2L);
    QCOMPARE(p.Text(kColLong, 2), QStringLiteral("RECORDER 1"));
    QCOMPARE(p.Text(kColAud, 1), QStringLiteral("20"));
    QCOMPARE(p.Text(kColVid, 2), QStringLiteral("0"));  // grey 0 of an existing row
    QCOMPARE(p.grid->RowCount(), 23L);
    QCOMPARE(DestBackPixel(p.grid, kColAud, 1), QColor(255, 86, 136));
    // No colour of its own elsewhere (the stripes of the grid).
    QCOMPARE(DestBackPixel(p.grid, kColVid, 1), QColor(240, 255, 240));
    // Every control is enabled, also online.
    QVERIFY(p.grid->isEnabled());
    SaveShot(p.editor.get(), QStringLiteral("destination_editor_v2"));
    QVERIFY(recorder.Boxes().empty());
  }

  // Each case types one text into a fresh page and then compares message, hook, stored output,
  // cell text and modified flag. V1 and Tarvo look for a conflict within one level: output 2 is
  // refused on VID but taken on AUD. V2 compares levels that share a component, so the same 2 on
  // AUD is refused, while 3 on TC is taken although AUD has it.
  void editsAreCheckedStoredAndReportedAsOneTable() {
    struct Case {
      const char* name;
      SC_CONFIGURE_VERSION version;
      int col;
      long row;
      QString text;
      uint16_t id;
      int level;      // level id checked, 0: none
      int stored;     // its stored output afterwards
      QString box;    // message, empty: none
      QString hooks;  // hook names joined by spaces
      QString cell;   // the cell afterwards
    } cases[] = {
        {"equal to the outputs", SC_CONFIGURE_V2, kColTc, 0, "16", 1, kTc, 16, "", "Levels", "16"},
        {"one above", SC_CONFIGURE_V2, kColTc, 0, "17", 1, kTc, 0, kDestLarger, "", "0"},
        {"4097", SC_CONFIGURE_V2, kColTc, 0, "4097", 1, kTc, 0, kDestLarger, "", "0"},
        {"8193", SC_CONFIGURE_V2, kColTc, 0, "8193", 1, kTc, 0, kDestLarger, "", "0"},
        {"same level, V1", SC_CONFIGURE_V1, kColVid, 2, "2", 3, kVid, 0, kDestOnce, "", "0"},
        {"same level, Tarvo", SC_CONFIGURE_TARVO, kColVid, 2, "2", 3, kVid, 0, kDestOnce, "", "0"},
        {"other level, V1", SC_CONFIGURE_V1, kColAud, 0, "2", 1, kAud, 2, "", "Levels", "2"},
        {"shared component, V2", SC_CONFIGURE_V2, kColAud, 0, "2", 1, kAud, 4, kDestOnce, "", "4"},
        {"other component, V2", SC_CONFIGURE_V2, kColTc, 0, "3", 1, kTc, 3, "", "Levels", "3"},
        {"own row on a shared level", SC_CONFIGURE_V2, kColVid, 2, "3", 3, kVid, 0, kDestOnce, "", "0"},
        {"last filled row", SC_CONFIGURE_V1, kColAud, 0, "3", 1, kAud, 4, kDestOnce, "", "4"},
        {"name duplicate", SC_CONFIGURE_V2, kColName, 0, "MON2", 1, 0, 0, kDestBadName, "", "MON1"},
        {"number taken", SC_CONFIGURE_V2, kColNumber, 0, "202", 1, 0, 0,
         "This destination number has already been assigned to destination [MONITOR 2]", "", "201"},
        {"number below 1", SC_CONFIGURE_V2, kColNumber, 0, "-1", 1, 0, 0,
         "The number in this field must be greater than 0.", "", "201"},
    };
    for (const Case& c : cases) {
      // A recorder for each case keeps the messages apart, so that Boxes()[0] below is this case's
      // own message.
      vkui::ModalRecorder recorder;
      DestPage p(MakeDestModel(c.version));
      p.Type(c.col, c.row, c.text);
      QStringList boxes;
      for (const auto& b : recorder.Boxes()) boxes << b.text;
      QVERIFY2(boxes == (c.box.isEmpty() ? QStringList() : QStringList{c.box}),
               qPrintable(QString::fromLatin1(c.name) + ": " + boxes.join('|')));
      QVERIFY2(p.editor->Hooks().join(' ') == c.hooks, c.name);
      // Level ids start at 1 and the output array at 0, hence the minus one. Level 0 in the table
      // marks the name and number cases, which have no output to compare.
      if (c.level) QVERIFY2(p.Stored(c.id).output[c.level - 1] == c.stored, c.name);
      // After a conflict the cell is open for editing again with an empty text. Escape has to end
      // that edit before the cell text is compared below: for a 2 refused on AUD, the cell then
      // shows its old 4 again.
      if (c.box == kDestOnce) {
        QVERIFY2(recorder.Boxes()[0].type == (MB_OK | MB_ICONINFORMATION), c.name);
        // The grid edits the cell again, started with a Backspace.
        QVERIFY2(p.grid->IsEditing(), c.name);
        QVERIFY2(p.grid->EditCtrl()->text().isEmpty(), c.name);
        QTest::keyClick(p.grid->EditCtrl(), Qt::Key_Escape);
        QCoreApplication::processEvents();
      }
      QVERIFY2(p.Text(c.col, c.row) == c.cell, qPrintable(QString::fromLatin1(c.name) + ": " + p.Text(c.col, c.row)));
      // The configuration counts as modified exactly in the cases where a hook was reported; a
      // refused edit must leave the flag at 0.
      QVERIFY2(p.cfg->IsModified() == (c.hooks.isEmpty() ? 0 : 1), c.name);
    }
  }

  // Row 1 is destination id 2. The change list holds just the level that differs, with the index
  // one below the level id, the old output 0, the new output 9 and the level's name.
  void aStoredOutputChangeNamesItsLevel() {
    vkui::ModalRecorder recorder;
    DestPage p(MakeDestModel(SC_CONFIGURE_V2));
    p.Type(kColTc, 1, QStringLiteral("9"));
    QCOMPARE(p.editor->calls.size(), size_t(1));
    const auto& call = p.editor->calls[0];
    QCOMPARE(call.id, uint16_t(2));
    QCOMPARE(call.changes.size(), size_t(1));
    QCOMPARE(call.changes[0].levelIndex, kTc - 1);
    QCOMPARE(call.changes[0].oldInput, 0);
    QCOMPARE(call.changes[0].newInput, 9);
    QCOMPARE(call.changes[0].levelName, QStringLiteral("TC"));
  }

  void commasAreDroppedNamesAndNumbersStayAsTypedAndTheTailIsZero() {
    vkui::ModalRecorder recorder;
    auto cfg = MakeDestModel(SC_CONFIGURE_V2);
    // The limit is raised because TC otherwise takes nothing above 16, and 1024 would be refused
    // before its comma handling could be seen.
    cfg->Config_Get_Level(kTc)->numOutputs = 2048;
    // The marker is a value that is easily recognised as not zero. It must be set before the model
    // moves into the page; when it reads 0 after the name edit, the stored record was replaced as
    // a whole and not changed in place.
    cfg->Config_Get_Destination(3)->reentryMark = 0xA5A5A5A5u;
    DestPage p(std::move(cfg));
    DestFinishEdit(p, kColTc, 0, QStringLiteral("1,024"));
    QCOMPARE(p.Stored(1).output[kTc - 1], uint16_t(1024));
    QCOMPARE(p.editor->Hooks(), QStringList({"Levels"}));
    p.Type(kColNumber, 0, QStringLiteral("205"));
    QCOMPARE(p.Stored(1).number, uint16_t(205));
    QCOMPARE(p.Text(kColNumber, 0), QStringLiteral("205"));
    QCOMPARE(p.editor->calls.back().hook, QStringLiteral("Order"));
    QCOMPARE(p.editor->calls.back().oldValue, 201);
    QCOMPARE(p.editor->calls.back().newValue, 205);
    // A name edit stores a record built from the grid: its tail is zero.
    p.Type(kColPanel, 2, QStringLiteral("rec9"));
    // The field is 8 characters wide and is read with that width. The lower case letters show that
    // the name is stored as typed.
    QCOMPARE(FieldOf(p.Stored(3).nickName, 8), QStringLiteral("rec9"));
    QCOMPARE(p.Stored(3).reentryMark, 0u);
    QCOMPARE(p.editor->calls.back().hook, QStringLiteral("NickName"));
    QCOMPARE(p.editor->calls.back().oldText, QStringLiteral("REC1"));
    QVERIFY(recorder.Boxes().empty());
  }

  // The model has three destinations, so row 3 is the first free one. Typing a name there reports
  // a single "Add", fills the panel name from the name and gives the destination a number above 0.
  void aNewRowBecomesADestination() {
    vkui::ModalRecorder recorder;
    DestPage p(MakeDestModel(SC_CONFIGURE_V2));
    p.Type(kColName, 3, QStringLiteral("MON7"));
    QCOMPARE(p.editor->Hooks(), QStringList({"Add"}));
    // The new id is taken from the reported call, because the configuration chooses it and the
    // test does not assume its value.
    const auto added = p.Stored(p.editor->calls[0].id);
    QCOMPARE(FieldOf(added.name, 32), QStringLiteral("MON7"));
    QVERIFY(added.number > 0);
    QCOMPARE(p.Text(kColPanel, 3), QStringLiteral("MON7"));
    // An output in a row without a destination stores nothing.
    p.Type(kColTc, 4, QStringLiteral("5"));
    QCOMPARE(p.cfg->GetDestinationsInfo().size(), size_t(4));
  }

  // As on the source page: every name a new row stores is checked, and a
  // refused row keeps no names.
  void eachNameANewRowStoresIsChecked() {
    // The two changes below give destinations 1 and 2 a name and a panel name that differ. "MONA"
    // is then taken as a panel name only, yet typing it as a name is refused, because a new row
    // stores its name as panel name too.
    const struct {
      int col;
      const char* typed;
      bool accepted;
    } cases[] = {{kColName, "MONA", false}, {kColLong, "MON2", false}, {kColPanel, "REC1", false},
                 {kColName, "DESK", false}, {kColName, "MONB", true},  {kColLong, "MONITOR 9", true}};
    for (const auto& c : cases) {
      auto cfg = MakeDestModel(SC_CONFIGURE_V2);
      Put(cfg->Config_Get_Destination(1)->nickName, "MONA");
      Put(cfg->Config_Get_Destination(2)->name, "DESK");
      std::unique_ptr<CSCCommonCfg> model;
      {
        vkui::ModalRecorder recorder;
        DestPage p(std::move(cfg));
        p.Type(c.col, 3, QString::fromLatin1(c.typed));
        // The model starts with three destinations, so an accepted row makes four. The cells must
        // agree with that: after a refusal number, name, panel name and long name are all blank,
        // after an acceptance all four are filled.
        QCOMPARE(p.cfg->GetDestinationsInfo().size(), size_t(c.accepted ? 4 : 3));
        QStringList boxes;
        for (const auto& b : recorder.Boxes()) boxes << b.text;
        QCOMPARE(boxes, c.accepted ? QStringList() : QStringList{kDestBadName});
        for (int col : {kColNumber, kColName, kColPanel, kColLong}) QCOMPARE(p.Text(col, 3).isEmpty(), !c.accepted);
        // The editor is destroyed before the configuration is taken away from the page, so that no
        // editor works on it while it is handed to the second page.
        p.editor.reset();
        model = std::move(p.cfg);
      }
      DestPage again(std::move(model));
      // The second page builds its grid from the configuration alone. It shows whether a refused
      // name was stored after all, which the first grid could hide by blanking its cells.
      QCOMPARE(again.Text(kColName, 3).isEmpty(), !c.accepted);
      QCOMPARE(again.Text(kColPanel, 0), QStringLiteral("MONA"));
    }
  }

  void theKeyFilterTakesDigitsOnlyAndNothingWithoutAConfiguration() {
    DestPage p(MakeDestModel(SC_CONFIGURE_V2));
    // The notification carries the address of the character, not its value, so this variable has
    // to live as long as the notifications are sent.
    int32_t letter = 'x';
    MyCugNotify n;
    n.hdr.idFrom = 1207;
    n.hdr.code = MYCUG_EDITVERIFY;
    n.word1 = kColVid;
    n.word4 = reinterpret_cast<intptr_t>(&letter);
    // A result of 1 refuses the character and 0 lets it through. The same letter is refused on VID
    // and accepted in the name column.
    QCOMPARE(p.editor->OnGridNotify(n), platform::LRESULT(1));
    n.word1 = kColName;
    QCOMPARE(p.editor->OnGridNotify(n), platform::LRESULT(0));
    // Unbound, a page refuses nothing.
    VkControl::CDlgDestinationEditor bare;
    bare.InitData(nullptr);
    n.word1 = kColVid;
    QCOMPARE(bare.OnGridNotify(n), platform::LRESULT(0));
  }

  // The chosen blocks and the "Apply To:" choice decide which destinations get a definition on the
  // level of the clicked column. For the two AUD blocks in rows 0 and 2 these are ids 1 and 3; a
  // block over the name column adds none.
  void syncReferencesGoToTheChosenDestinationsByTheirIds() {
    struct Case {
      const char* name;
      int choice;
      std::vector<vkgrid::Block> blocks;
      std::vector<uint16_t> defined;
      int refusals;
    } cases[] = {
        // Row 1 shows number 202 for id 2.
        {"current", CSyncRefDlg::IDC_CURRENT_DESTINATION, {{kColAud, 1, kColAud, 1}}, {2}, 0},
        // REC1 has no output on VID and is passed over.
        {"all", CSyncRefDlg::IDC_ALL_DESTINATIONS, {{kColVid, 0, kColVid, 0}}, {1, 2}, 0},
        {"two blocks",
         CSyncRefDlg::IDC_SELECTED_DESTINATIONS,
         {{kColAud, 0, kColAud, 0}, {kColAud, 2, kColAud, 2}},
         {1, 3},
         0},
        {"a block beside the column",
         CSyncRefDlg::IDC_SELECTED_DESTINATIONS,
         {{kColAud, 0, kColAud, 0}, {kColName, 1, kColName, 2}},
         {1},
         0},
        // Id 1 holds a definition the configuration refuses to store again.
        {"a refusal", CSyncRefDlg::IDC_ALL_DESTINATIONS, {{kColAud, 0, kColAud, 0}}, {2, 3}, 1},
    };
    for (const Case& c : cases) {
      vkui::ModalRecorder recorder;
      auto cfg = MakeDestModel(SC_CONFIGURE_V2);
      if (c.refusals) {
        p2_com_sync_reference_def_data bad{};
        bad.destId = 1;
        bad.reference[kTc - 1] = 3;
        // The definition goes straight into the list, past the configuration's own check, since
        // that check is what has to refuse the record later.
        cfg->GetSyncRefsInfo().push_back(std::make_unique<p2_com_sync_reference_def_data>(bad));
      }
      DestPage p(std::move(cfg));
      p.grid->ClearSelections();
      p.grid->GotoCell(c.blocks[0].startCol, c.blocks[0].startRow);
      for (const auto& b : c.blocks) p.grid->SelectRange(b.startCol, b.startRow, b.endCol, b.endRow);
      QString level, dest;
      // Both answers are queued before the click, because the right click opens the menu and the
      // dialog while it is being handled.
      recorder.AnswerModal(SyncApplyTo(c.choice, &level, &dest));
      recorder.AnswerMenus({1000});
      p.Click(c.blocks[0].startCol, c.blocks[0].startRow, Qt::RightButton);
      QVERIFY2(recorder.Modals().size() == 1, c.name);
      QVERIFY2(level == (c.blocks[0].startCol == kColVid ? "Level: VID" : "Level: AUD"), c.name);
      QVERIFY2(dest.startsWith("Current Destination: "), c.name);
      for (uint16_t id = 1; id <= 3; ++id) {
        const bool expected = std::find(c.defined.begin(), c.defined.end(), id) != c.defined.end();
        if (c.refusals && id == 1) continue;  // the refused one keeps its old definition
        QVERIFY2(HasSyncDef(*p.cfg, id) == expected, qPrintable(QStringLiteral("%1: id %2").arg(c.name).arg(id)));
      }
      QVERIFY2(static_cast<int>(recorder.Boxes().size()) == c.refusals, c.name);
      if (c.refusals) QCOMPARE(recorder.Boxes()[0].text, QStringLiteral("Unable to save sync reference data."));
      // No hook, the grid unchanged.
      QVERIFY2(p.editor->calls.empty(), c.name);
      QVERIFY2(p.Text(kColAud, 1) == "20", c.name);
    }
  }

  // The reference the dialog returns is stored as it is: no selection (-1)
  // is refused by the configuration and the stored reference stays.
  void aSyncReferenceWithoutAChoiceIsRefusedNotRewritten() {
    const QString kRefused = QStringLiteral("Unable to save sync reference data.");
    struct Case {
      const char* name;
      const char* second;      // the second sync reference's name
      int stored;              // MON1's reference on AUD before; -1: no definition
      int answer;              // the list index chosen; -2: OK on what the dialog shows
      int choice;              // apply to
      int shown;               // the list's selection when the dialog opens
      std::vector<int> after;  // MON1, MON2 references on AUD afterwards (-1: no definition)
      int refusals;
    } cases[] = {
        {"1 shown as nothing, empty second", "", 1, -2, CSyncRefDlg::IDC_CURRENT_DESTINATION, -1, {1, -1}, 1},
        {"1 chosen away to 0, empty second", "", 1, 0, CSyncRefDlg::IDC_CURRENT_DESTINATION, -1, {0, -1}, 0},
        {"1 kept, named second", "REF2", 1, -2, CSyncRefDlg::IDC_CURRENT_DESTINATION, 1, {1, -1}, 0},
        {"0 kept, empty second", "", 0, -2, CSyncRefDlg::IDC_CURRENT_DESTINATION, 0, {0, -1}, 0},
        {"no definition is 0", "", -1, -2, CSyncRefDlg::IDC_CURRENT_DESTINATION, 0, {0, -1}, 0},
        {"0 to 1, named second", "REF2", 0, 1, CSyncRefDlg::IDC_CURRENT_DESTINATION, 0, {1, -1}, 0},
        {"1 to 0, named second", "REF2", 1, 0, CSyncRefDlg::IDC_CURRENT_DESTINATION, 1, {0, -1}, 0},
        {"nothing for all destinations", "", 1, -1, CSyncRefDlg::IDC_ALL_DESTINATIONS, -1, {1, -1}, 3},
        {"1 for all destinations", "REF2", 1, 1, CSyncRefDlg::IDC_ALL_DESTINATIONS, 1, {1, 1}, 0},
    };
    for (const Case& c : cases) {
      vkui::ModalRecorder recorder;
      auto cfg = MakeDestModel(SC_CONFIGURE_V2);
      // The name field has 8 bytes. Clearing it first removes the rest of the model's own name, so
      // that an empty second name really is empty.
      std::memset(cfg->GetSystemParamData()->syncRef2Name, 0, 8);
      std::memcpy(cfg->GetSystemParamData()->syncRef2Name, c.second, std::strlen(c.second));
      if (c.stored >= 0) {
        p2_com_sync_reference_def_data def{};
        def.destId = 1;
        def.reference[kAud - 1] = static_cast<uint16_t>(c.stored);
        QVERIFY(cfg->Config_Set_SyncRefData(&def));
      }
      DestPage p(std::move(cfg));
      p.grid->ClearSelections();
      p.grid->GotoCell(kColAud, 0);
      // -3 is neither an index nor the -1 of an empty selection, so a dialog that did not open
      // cannot pass for one that showed nothing.
      int shown = -3;
      recorder.AnswerModal([&](QDialog& d) {
        auto& dlg = static_cast<CSyncRefDlg&>(d);
        dlg.show();
        // The selection is read before the answer changes it. With reference 1 stored and no
        // second name the list shows -1; confirming that is refused and the stored 1 stays.
        shown = dlg.m_cbSyncRef->currentIndex();
        QTest::mouseClick(dlg.findControl<QRadioButton>(c.choice), Qt::LeftButton);
        if (c.answer != -2) dlg.m_cbSyncRef->setCurrentIndex(c.answer);
        QTest::keyClick(&dlg, Qt::Key_Return);
        return dlg.result();
      });
      recorder.AnswerMenus({1000});
      p.Click(kColAud, 0, Qt::RightButton);
      QVERIFY2(recorder.Modals().size() == 1, c.name);
      QVERIFY2(shown == c.shown, qPrintable(QStringLiteral("%1: shown %2").arg(c.name).arg(shown)));
      for (uint16_t id : {1, 2}) {
        p2_com_sync_reference_def_data def{};
        const int got = p.cfg->Config_Get_SyncRefDef_ByDestId(id, &def) ? def.reference[kAud - 1] : -1;
        QVERIFY2(got == c.after[id - 1u], qPrintable(QStringLiteral("%1: id %2 has %3").arg(c.name).arg(id).arg(got)));
      }
      // The refusals are counted per destination: with nothing chosen for all three destinations
      // the message comes three times. The table lists what is stored for ids 1 and 2 only.
      QVERIFY2(static_cast<int>(recorder.Boxes().size()) == c.refusals, c.name);
      for (const auto& box : recorder.Boxes()) QCOMPARE(box.text, kRefused);
    }
  }

  // Runs the four combinations of online update and sync section. The entry has to be the last one
  // of the menu and appears in just one of them, offline with the section enabled.
  void theSyncReferenceEntryNeedsDeletingAndTheSection() {
    for (bool online : {false, true}) {
      for (bool section : {false, true}) {
        vkui::ModalRecorder recorder;
        auto cfg = MakeDestModel(SC_CONFIGURE_V2);
        cfg->SetOnlineUpdating(online ? 1 : 0);
        cfg->EnableSyncSysParam(section ? 1 : 0);
        DestPage p(std::move(cfg));
        p.Click(kColVid, 0, Qt::RightButton);
        QVERIFY(!recorder.Menus().empty());
        const bool offered = recorder.Menus()[0].items.back().id == 1000 &&
                             recorder.Menus()[0].items.back().text == QLatin1String("Set Sync Reference");
        QCOMPARE(offered, !online && section);
      }
    }
  }

  void theCellIsRememberedUnderItsOwnEntries() {
    const QString prefix = QStringLiteral("10.0.0.9");
    {
      DestPage p(MakeDestModel(SC_CONFIGURE_V2), prefix);
      p.grid->GotoCell(kColTc, 1);
    }
    // Row 1 is remembered as 2 and the column as the level id of TC, not as grid positions. The
    // page prefix is part of the entry name.
    QCOMPARE(platform::settings::GetInt("DesEditor", "10.0.0.9 - DefaultSelDes", 0), 2);
    QCOMPARE(platform::settings::GetInt("DesEditor", "10.0.0.9 - DefaultSelLev", 0), int(kTc));
    DestPage again(MakeDestModel(SC_CONFIGURE_V2), prefix);
    // The cell is moved away first; otherwise a SelectDefaultCell that did nothing could not be
    // told from one that restored row 1 and the TC column.
    again.grid->GotoCell(0, 0);
    again.editor->SelectDefaultCell();
    QCOMPARE(again.grid->CurrentCol(), kColTc);
    QCOMPARE(again.grid->CurrentRow(), 1L);
  }

  void escapeNeverClosesThePage() {
    DestPage p(MakeDestModel(SC_CONFIGURE_V2));
    p.grid->GotoCell(kColName, 1);
    p.grid->setFocus();
    QTest::keyClick(p.grid, Qt::Key_Escape);
    // Qt's Escape rejects a dialog, which hides it and leaves the result 0. A dialog still open
    // has the result 0 as well, so the visible state is the check that tells the two apart.
    QVERIFY(p.editor->isVisible());
    QCOMPARE(p.editor->result(), 0);
  }

 private:
  // A member, so that the folder outlives all tests; it is deleted together with the test object.
  QTemporaryDir configHome_;
};

VK_QTEST_MAIN(TestDestinationEditor)
#include "test_destination_editor.moc"
