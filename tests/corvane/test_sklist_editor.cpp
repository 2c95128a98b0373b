// The salvo-key list editor driven like a user: the page's grids and the
// panel-type texts per variant, the edge cases of adding, assigning by typing
// and by double click, renaming, deleting and key clicks on the picture as
// one table, keys outside the panel type's salvo range, a list whose panel
// type reports more keys than the record holds, and pictures of the page.
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "QtTestMain.h"
#include "SKListFixtures.h"
#include "TestPictures.h"
#include "corvane/listeditors/SelectPanelTypeDlg.h"
#include "platform/Messages.h"
#include "vkdialog/VkRegisteredMessages.h"
#include "vkshared/PanelModelNames.h"

namespace skfix = sklisttest;
using VkControl::CDlgSKListEditor;

namespace sklisteditortest {

// Drives the salvo-key list editor through its real grids, buttons and panel picture. A test
// builds an SKPage on a fresh model and acts on it like a user. It then compares up to three
// places: what the grids show, what the model has stored, and the calls that the recording editor
// noted. These can differ on purpose, for instance when a refused text stays in its cell while the
// record is unchanged. Dialogs and message boxes are caught by the page's recorder, so the answer
// to a dialog must be set before the action that opens it.
QString SkTypeText(uint32_t code) { return QString::fromStdString(VkControl::PanelTypeText(code)); }

QStringList SkTypeTexts(std::initializer_list<uint32_t> codes) {
  QStringList out;
  for (uint32_t code : codes) out << SkTypeText(code);
  return out;
}

// Answers the panel-type dialog: chooses the type (none: what is offered
// first, if anything) and presses OK.
std::function<int(QDialog&)> SkChooseType(int code = -1) {
  // The code is captured by value because the function runs later, when the dialog opens and this
  // call has long returned.
  return [code](QDialog& d) {
    auto& dlg = static_cast<CSelectPanelTypeDlg&>(d);
    vkui::ListCtrl* list = dlg.m_listPanelType;
    if (code >= 0) {
      // Every row is set or cleared, not just the wanted one, because the dialog opens with its
      // first row already selected.
      for (int i = 0; i < list->GetItemCount(); ++i)
        list->SetItemState(i, list->GetItemText(i, 0) == SkTypeText(uint32_t(code)) ? vkui::LVIS_SELECTED : 0,
                           vkui::LVIS_SELECTED);
    }
    // The result is cleared first, so an IDOK found afterwards can only come from this press. If
    // the dialog does not accept, the answer is IDCANCEL.
    dlg.setResult(0);
    dlg.FireCommand(IDOK);
    return dlg.result() == IDOK ? int(IDOK) : int(IDCANCEL);
  };
}

// A list that is not in the model gives an empty name instead of a crash, so a failed lookup ends
// as a failed comparison.
QString SkNameOf(const p2_salvo_key_list_data* l) { return l ? recordpage::TextOf(l->name) : QString(); }

// The picture's point at the middle of the slot that shows a key.
QPoint SkKeyPoint(const VkControl::CPanelDisplay& d, int slot) {
  // The key rectangles are in the unscaled units of the picture's model, so the middle is worked
  // out first and then multiplied by the display's scale.
  const KeyRect& r = d.Model()->keyRects[static_cast<size_t>(slot)];
  const float s = d.Scale();
  return {static_cast<int>((r.x + r.width / 2.0F) * s), static_cast<int>((r.y + r.height / 2.0F) * s)};
}

void SkPressKey(MyCug* grid, Qt::Key key) {
  // The grid takes the focus before the key is sent, and pending events are run afterwards so that
  // the callers see the finished state.
  grid->setFocus();
  QTest::keyClick(grid, key);
  QCoreApplication::processEvents();
}

}  // namespace sklisteditortest

using namespace sklisteditortest;

class SKListEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setActiveWindow(nullptr); }

  void thePageShowsTheListsAndTheirKeys() {
    skfix::SKPage p(skfix::MakeSKModel(SC_CONFIGURE_V2));
    QVERIFY(p.active);
    // The lists in the model's order, the first one shown.
    QCOMPARE(p.Names(), (QStringList{"SKLst1", "DESK9", "SKLst3", "WIDE"}));
    QCOMPARE(p.List()->headerItem()->text(0), QStringLiteral("Salvo Key List Name"));
    QCOMPARE(p.List()->GetColumnWidth(0), 200);
    QCOMPARE(p.Selected(), 0);
    QCOMPARE(p.Current().id, uint16_t(1));
    QCOMPARE(p.Keys()->RowCount(), 188L);
    // Name and type.
    QCOMPARE(p.NameType()->QuickGetText(-1, 0), QStringLiteral("List Name"));
    QCOMPARE(p.NameType()->QuickGetText(-1, 1), QStringLiteral("Panel Type"));
    // The top heading has no height; this grid names its two rows in the side heading instead.
    QCOMPARE(p.NameType()->TopHeadingHeight(), 0);
    QCOMPARE(p.NameType()->SideHeadingWidth(), 150);
    QCOMPARE(p.NameType()->ColWidth(0), 150);
    QCOMPARE(p.NameType()->QuickGetText(0, 0), QStringLiteral("SKLst1"));
    QCOMPARE(p.NameType()->QuickGetText(0, 1), SkTypeText(7));
    vkgrid::GridCell typeCell;
    p.NameType()->GetCellIndirect(0, 1, &typeCell);
    QCOMPARE(typeCell.GetCellType(), int(vkgrid::kCellTypeDropList));
    // The type is a drop list in form only: the cell is read-only and its button hidden, so the
    // type of an existing list cannot be changed here.
    QVERIFY(typeCell.GetReadOnly());
    QVERIFY(typeCell.GetCellTypeEx() & vkgrid::kDropListHideButton);
    // The keys of DESK9, current-row highlighting on.
    p.Show("DESK9");
    QCOMPARE(p.Keys()->RowCount(), 72L);
    QCOMPARE(p.Keys()->QuickGetText(-1, -1), QStringLiteral("Key #"));
    QCOMPARE(p.Keys()->QuickGetText(0, -1), QStringLiteral("Salvo Group"));
    QCOMPARE(p.Keys()->QuickGetText(-1, 0), QStringLiteral("1"));
    QCOMPARE(p.Keys()->QuickGetText(-1, 71), QStringLiteral("72"));
    QCOMPARE(p.Keys()->SideHeadingWidth(), 60);
    QCOMPARE(p.Keys()->ColWidth(0), 130);
    // The first four keys show two groups, the special UNDO and an unassigned key, which appears
    // as empty text.
    QCOMPARE(p.KeyTexts(4), (QStringList{"SV1", "SV2", "UNDO", ""}));
    QCOMPARE(p.Keys()->CurrentRow(), 0L);
    QCOMPARE(p.editor->GetPanelDisplay().SelectedKey(), 0);
    QCOMPARE(QString::fromStdString(p.editor->GetPanelDisplay().Model()->name), SkTypeText(9));
    QCOMPARE(p.Keys()->GetRowHighlight(), 1);
    // The picker: the groups' English names, then UNDO.
    QCOMPARE(p.Picker()->RowCount(), 4L);
    QCOMPARE(p.Picker()->QuickGetText(0, -1), QStringLiteral("Avail. Salvo Groups"));
    QStringList picks;
    for (long r = 0; r < 4; ++r) picks << p.Picker()->QuickGetText(0, r);
    // The lower-case "undo" is an ordinary group that happens to have that name; it keeps its own
    // row beside the UNDO that the editor adds at the end.
    QCOMPARE(picks, (QStringList{"SV1", "SV2", "undo", "UNDO"}));
    QCOMPARE(p.Picker()->ColWidth(0), 130);
    // Opening and moving through lists and keys changes nothing.
    for (int k = 0; k < 5; ++k) SkPressKey(p.Keys(), Qt::Key_Down);
    QCOMPARE(p.Keys()->CurrentRow(), 5L);
    p.Show("WIDE");
    // The next list starts on its first key, the rows in their colours.
    QCOMPARE(p.Keys()->CurrentRow(), 0L);
    vkgrid::GridCell stripe;
    p.Keys()->GetCell(0, 1, &stripe);
    // Row 1 shows its stripe and row 0 the current-row colour, so the highlight has moved along
    // with the reset.
    QCOMPARE(stripe.GetBackColor(), kGridStripeGreen);
    p.Keys()->GetCell(0, 0, &stripe);
    QCOMPARE(stripe.GetBackColor(), kGridCurrentRow);
    p.Show("SKLst1");
    // Moving between cells runs the same leave-cell path that stores edits, so this guards against
    // unchanged cells being written back.
    QCOMPARE(p.cfg->IsModified(), 0);
    QVERIFY(p.editor->calls.isEmpty());
    QVERIFY(p.boxes.Boxes().empty());
  }

  void theTypeTextsFollowTheVariant() {
    // The codes 8, 13 and 18 are missing from this range, so the options cannot be built by
    // counting from 7 to 26.
    const QStringList v2 = SkTypeTexts({7, 9, 10, 11, 12, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26});
    const struct {
      SC_CONFIGURE_VERSION version;
      QStringList options;
    } cases[] = {
        {SC_CONFIGURE_V2, v2},
        {SC_CONFIGURE_V3, v2 + SkTypeTexts({30, 31, 32, 33, 34, 35, 36, 37})},
        {SC_CONFIGURE_TARVO, SkTypeTexts({29, 30, 31, 32, 34, 35, 36})},
        {SC_CONFIGURE_MELKO, SkTypeTexts({29, 30, 31, 32, 34, 35, 36})},
    };
    for (const auto& c : cases) {
      skfix::SKPage p(skfix::MakeSKModel(c.version));
      // The label is one string with a line per option; empty parts are skipped so that a line
      // break at the end does not count as an option.
      QCOMPARE(p.editor->BuildPanelDropdownLabel().split('\n', Qt::SkipEmptyParts), c.options);
      vkgrid::GridCell cell;
      p.NameType()->GetCellIndirect(0, 1, &cell);
      QCOMPARE(cell.GetLabelText(), p.editor->BuildPanelDropdownLabel());
      // The text 29 and 33 share gives the lower code; 37 and 38 are beyond a
      // bound editor's search.
      QCOMPARE(p.editor->PanelTypeStringToEnum(SkTypeText(33)), 29);
      QCOMPARE(p.editor->PanelTypeStringToEnum(SkTypeText(36)), 36);
      QCOMPARE(p.editor->PanelTypeStringToEnum(SkTypeText(37)), 0);
      QCOMPARE(p.editor->PanelTypeStringToEnum(QStringLiteral("no such panel")), 0);
    }
    // Unbound: the search goes up to 38, and no buttons act.
    vkui::ModalRecorder boxes;
    skfix::RecordingSKEditor loose;
    QCOMPARE(loose.PanelTypeStringToEnum(SkTypeText(38)), 38);
    // With a null model the buttons must return before they open a dialog or a box, there is no
    // list grid, and deleting by name reports 0.
    loose.InitData(nullptr);
    loose.FireCommand(CDlgSKListEditor::IDC_ADD_SKLIST);
    loose.FireCommand(CDlgSKListEditor::IDC_DEL_SKLIST);
    QVERIFY(boxes.Modals().empty());
    QVERIFY(boxes.Boxes().empty());
    QVERIFY(!loose.GetSKListGrid());
    QCOMPARE(loose.DeleteSalvoKeyListByName("SKLst1"), 0);
  }

  void theEdgeCases() {
    // A case starts from its own page, so no case depends on another. An empty list of names keeps
    // all four lists of the model; withLists set to false gives a model without lists.
    struct Case {
      const char* name;
      SC_CONFIGURE_VERSION version;
      bool withLists;
      std::vector<std::string> lists;
      std::function<void(skfix::SKPage&)> run;
    };
    const Case cases[] = {
        {"no lists: empty grids, a typed name stores nothing",
         SC_CONFIGURE_V2,
         false,
         {},
         [](skfix::SKPage& p) {
           QCOMPARE(p.List()->GetItemCount(), 0);
           QCOMPARE(p.Keys()->RowCount(), 0L);
           QCOMPARE(p.NameType()->QuickGetText(0, 0), QString());
           QCOMPARE(p.NameType()->QuickGetText(0, 1), QString());
           // Without a list the picture still needs a panel to draw, and falls back to type 14.
           QCOMPARE(QString::fromStdString(p.editor->GetPanelDisplay().Model()->name), SkTypeText(14));
           skfix::SKPage::TypeInto(p.NameType(), 0, 0, QStringLiteral("NEWLIST"));
           // The typed text stays in the cell although there is no record to take it.
           QCOMPARE(p.NameType()->QuickGetText(0, 0), QStringLiteral("NEWLIST"));
           QVERIFY(p.cfg->GetSalvoKeyListsInfo().empty());
           QCOMPARE(p.cfg->IsModified(), 0);
           QVERIFY(p.editor->calls.isEmpty());
         }},
        {"Add names SKLst2 with every key unassigned",
         SC_CONFIGURE_V3,
         true,
         {"SKLst1", "SKLst3"},
         [](skfix::SKPage& p) {
           // The answer is queued before the click because the click does not return until the
           // dialog is closed.
           p.boxes.AnswerModal(SkChooseType(9));
           QTest::mouseClick(p.editor->findControl<QPushButton>(CDlgSKListEditor::IDC_ADD_SKLIST), Qt::LeftButton);
           QCoreApplication::processEvents();
           QCOMPARE(p.boxes.Modals().size(), size_t(1));
           QCOMPARE(p.boxes.Modals()[0].title, QStringLiteral("Select Panel Type"));
           // With lists 1 and 3 in the model, the new one takes the free id 2 and the matching
           // name, yet it is shown at the end, not between them.
           const p2_salvo_key_list_data* added = p.Stored(2);
           QVERIFY(added);
           QCOMPARE(SkNameOf(added), QStringLiteral("SKLst2"));
           QCOMPARE(added->panelType, 9);
           QVERIFY(std::all_of(std::begin(added->salvoGroupId), std::end(added->salvoGroupId),
                               [](uint16_t id) { return id == 0; }));
           QCOMPARE(p.editor->calls, QStringList{"Add 2 SKLst2"});
           QCOMPARE(p.Names(), (QStringList{"SKLst1", "SKLst3", "SKLst2"}));
           QCOMPARE(p.Selected(), 2);
           QCOMPARE(p.Current().id, uint16_t(2));
           QCOMPARE(p.NameType()->QuickGetText(0, 0), QStringLiteral("SKLst2"));
           QCOMPARE(p.NameType()->QuickGetText(0, 1), SkTypeText(9));
           QCOMPARE(p.Keys()->RowCount(), 72L);
           // A last used row of -1 means that none of the 72 rows has content.
           QCOMPARE(p.Keys()->GetLastUsedRow(), -1L);
           QVERIFY(p.BoxTexts().isEmpty());
           // Cancel adds nothing.
           p.boxes.AnswerModal([](QDialog&) { return int(IDCANCEL); });
           p.editor->FireCommand(CDlgSKListEditor::IDC_ADD_SKLIST);
           QCOMPARE(p.cfg->GetSalvoKeyListsInfo().size(), size_t(3));
           // The count is still 1 from the first Add, so the cancelled one reached neither the
           // model nor the hook.
           QCOMPARE(p.editor->calls.size(), 1);
         }},
        {"an empty OK in Tarvo is not valid",
         SC_CONFIGURE_TARVO,
         false,
         {},
         [](skfix::SKPage& p) {
           // No type is chosen here, so OK hands back an empty text; the editor answers with the
           // message and adds nothing.
           p.boxes.AnswerModal(SkChooseType());
           p.editor->FireCommand(CDlgSKListEditor::IDC_ADD_SKLIST);
           QCOMPARE(p.BoxTexts(), QStringList{"Salvo Key List is not valid for this panel type."});
           QVERIFY(p.cfg->GetSalvoKeyListsInfo().empty());
           QVERIFY(p.editor->calls.isEmpty());
         }},
        {"an empty OK in Melko is not valid",
         SC_CONFIGURE_MELKO,
         false,
         {},
         [](skfix::SKPage& p) {
           p.boxes.AnswerModal(SkChooseType());
           p.editor->FireCommand(CDlgSKListEditor::IDC_ADD_SKLIST);
           QCOMPARE(p.BoxTexts(), QStringList{"Salvo Key List is not valid for this panel type."});
           QVERIFY(p.cfg->GetSalvoKeyListsInfo().empty());
         }},
        {"undo typed in any case stores 0xFFFF with the old id",
         SC_CONFIGURE_V2,
         true,
         {},
         [](skfix::SKPage& p) {
           p.Show("DESK9");
           skfix::SKPage::TypeInto(p.Keys(), 0, 0, QStringLiteral("uNDo"));
           QCOMPARE(p.Stored(2)->salvoGroupId[0], skfix::kUndo);
           skfix::SKPage::TypeInto(p.Keys(), 0, 3, QStringLiteral("undo"));
           QCOMPARE(p.Stored(2)->salvoGroupId[3], skfix::kUndo);
           // A recorded call reads key index, old id, new id: key 0 went from group 1 to 65535,
           // which is 0xFFFF, and key 3 from unassigned to the same.
           QCOMPARE(p.editor->calls, (QStringList{"SalvoID 0:1>65535", "SalvoID 3:0>65535"}));
           QCOMPARE(p.editor->records.back().salvoGroupId[3], skfix::kUndo);
           // The record passed with the second call already holds the first change too, so the
           // hook sees the whole list and not just the edited key.
           QCOMPARE(p.editor->records.back().salvoGroupId[0], skfix::kUndo);
         }},
        {"an unknown name is put back without a hook",
         SC_CONFIGURE_V2,
         true,
         {},
         [](skfix::SKPage& p) {
           p.Show("DESK9");
           skfix::SKPage::TypeInto(p.Keys(), 0, 1, QStringLiteral("NOPE"));
           // The cell goes back to the text of the stored id, here group 2.
           QCOMPARE(p.Keys()->QuickGetText(0, 1), QStringLiteral("SV2"));
           // Group names are matched with their case, unlike the word UNDO: "sv1" does not find
           // SV1, and the cell goes back to empty.
           skfix::SKPage::TypeInto(p.Keys(), 0, 5, QStringLiteral("sv1"));
           QCOMPARE(p.Keys()->QuickGetText(0, 5), QString());
           QCOMPARE(p.Stored(2)->salvoGroupId[1], uint16_t(2));
           QCOMPARE(p.Stored(2)->salvoGroupId[5], uint16_t(0));
           QCOMPARE(p.cfg->IsModified(), 0);
           QVERIFY(p.editor->calls.isEmpty());
         }},
        {"the Delete key empties the cell, leaving it stores 0",
         SC_CONFIGURE_V2,
         true,
         {},
         [](skfix::SKPage& p) {
           p.Show("DESK9");
           p.Keys()->GotoCell(0, 1);
           SkPressKey(p.Keys(), Qt::Key_Delete);
           QCOMPARE(p.Keys()->QuickGetText(0, 1), QString());
           // The parameter of an emptied cell is -1 until the cell is left. The record keeps group
           // 2 up to that moment, and moving down is what stores the 0.
           QCOMPARE(p.Keys()->GetCellParam(0, 1), -1L);
           QCOMPARE(p.Stored(2)->salvoGroupId[1], uint16_t(2));
           QVERIFY(p.editor->calls.isEmpty());
           SkPressKey(p.Keys(), Qt::Key_Down);
           QCOMPARE(p.Stored(2)->salvoGroupId[1], uint16_t(0));
           QCOMPARE(p.editor->calls, QStringList{"SalvoID 1:2>0"});
         }},
        {"a typed name is taken when the grid loses the focus",
         SC_CONFIGURE_V2,
         true,
         {},
         [](skfix::SKPage& p) {
           p.Show("DESK9");
           p.Keys()->GotoCell(0, 6);
           p.Keys()->setFocus();
           QTest::keyClicks(p.Keys(), QStringLiteral("S"));
           // The first character opens the edit control, so the remaining ones have to be typed
           // into that control and not into the grid.
           QTest::keyClicks(p.Keys()->EditCtrl(), QStringLiteral("V2"));
           // No Enter and no cell change here: handing the focus to another control is the only
           // thing that can store the text.
           p.List()->setFocus();
           QCoreApplication::processEvents();
           QCoreApplication::processEvents();
           QCOMPARE(p.Stored(2)->salvoGroupId[6], uint16_t(2));
           QCOMPARE(p.editor->calls, QStringList{"SalvoID 6:0>2"});
         }},
        {"UNDO double-clicked",
         SC_CONFIGURE_V2,
         true,
         {},
         [](skfix::SKPage& p) {
           p.Show("DESK9");
           p.Keys()->GotoCell(0, 4);
           // Row 3 of the picker is UNDO. It goes to the current key, row 4, and the key grid then
           // moves on to row 5.
           p.PickRow(3);
           QCOMPARE(p.Stored(2)->salvoGroupId[4], skfix::kUndo);
           QCOMPARE(p.Keys()->QuickGetText(0, 4), QStringLiteral("UNDO"));
           QCOMPARE(p.editor->calls, QStringList{"SalvoID 4:0>65535"});
           QCOMPARE(p.Keys()->CurrentRow(), 5L);
           QCOMPARE(p.Picker()->CurrentRow(), 3L);  // the last row stays
           // Successive double clicks fill successive keys with successive groups.
           p.PickRow(0);
           // The two picks fill rows 5 and 6, which leaves the key grid on row 7 and the picker on
           // row 2, one past the last group taken.
           p.PickRow(1);
           QCOMPARE(p.Stored(2)->salvoGroupId[5], uint16_t(1));
           QCOMPARE(p.Stored(2)->salvoGroupId[6], uint16_t(2));
           QCOMPARE(p.Keys()->CurrentRow(), 7L);
           QCOMPARE(p.Picker()->CurrentRow(), 2L);
         }},
        {"the same group again stores without a hook",
         SC_CONFIGURE_V2,
         true,
         {},
         [](skfix::SKPage& p) {
           p.Show("DESK9");
           p.Keys()->GotoCell(0, 0);
           p.PickRow(0);
           // The write reaches the model and marks it modified even though the id is the same; the
           // hook is held back because old and new are equal.
           QCOMPARE(p.cfg->IsModified(), 1);
           QCOMPARE(p.Stored(2)->salvoGroupId[0], uint16_t(1));
           QVERIFY(p.editor->calls.isEmpty());
           QCOMPARE(p.Keys()->CurrentRow(), 1L);
           QCOMPARE(p.Picker()->CurrentRow(), 1L);
         }},
        {"the last key stays current",
         SC_CONFIGURE_V2,
         true,
         {},
         [](skfix::SKPage& p) {
           p.Show("DESK9");
           p.Keys()->GotoCell(0, 71);
           p.PickRow(1);
           QCOMPARE(p.Stored(2)->salvoGroupId[71], uint16_t(2));
           QCOMPARE(p.editor->calls, QStringList{"SalvoID 71:0>2"});
           // Row 71 is the last of 72, so there is no next key to move to and the current row
           // stays.
           QCOMPARE(p.Keys()->CurrentRow(), 71L);
         }},
        {"renames: a taken name changes nothing, an empty one comes back",
         SC_CONFIGURE_V2,
         true,
         {},
         [](skfix::SKPage& p) {
           p.Show("DESK9");
           skfix::SKPage::TypeInto(p.NameType(), 0, 0, QStringLiteral("SKLst1"));
           QCOMPARE(SkNameOf(p.Stored(2)), QStringLiteral("DESK9"));
           // A refused name is left in the cell for the user to correct, so cell and record differ
           // until the next valid entry.
           QCOMPARE(p.NameType()->QuickGetText(0, 0), QStringLiteral("SKLst1"));
           QCOMPARE(p.Names(), (QStringList{"SKLst1", "DESK9", "SKLst3", "WIDE"}));
           QCOMPARE(p.cfg->IsModified(), 0);
           QVERIFY(p.editor->calls.isEmpty());
           // An emptied name comes back.
           skfix::SKPage::TypeInto(p.NameType(), 0, 0, QString());
           // The name that comes back is the stored DESK9, not the refused text that stood in the
           // cell just before.
           QCOMPARE(p.NameType()->QuickGetText(0, 0), QStringLiteral("DESK9"));
           // A free name, cut to 32 characters.
           skfix::SKPage::TypeInto(p.NameType(), 0, 0, QStringLiteral("MAIN DESK 0123456789012345678901234"));
           const QString cut = QStringLiteral("MAIN DESK 0123456789012345678901");
           // Exactly 32 characters are read, so the comparison does not rely on a zero behind a
           // name of full length.
           QCOMPARE(QString::fromLatin1(p.Stored(2)->name, 32), cut);
           QCOMPARE(p.Names()[1], cut);
           QCOMPARE(p.NameType()->QuickGetText(0, 0), cut);
           // There is one call for the three entries: the taken name and the empty one did not
           // reach the hook.
           QCOMPARE(p.editor->calls, QStringList{"Name DESK9>" + cut});
         }},
        {"deleting the middle of three selects the one that took its place",
         SC_CONFIGURE_V2,
         true,
         {"SKLst1", "DESK9", "SKLst3"},
         [](skfix::SKPage& p) {
           p.Show("DESK9");
           QTest::mouseClick(p.editor->findControl<QPushButton>(CDlgSKListEditor::IDC_DEL_SKLIST), Qt::LeftButton);
           QCoreApplication::processEvents();
           QCOMPARE(p.Names(), (QStringList{"SKLst1", "SKLst3"}));
           QVERIFY(!p.Stored(2));
           // The selection keeps its index: row 1 was DESK9 and is SKLst3 after the list has
           // closed up.
           QCOMPARE(p.Selected(), 1);
           QCOMPARE(p.Current().id, uint16_t(3));
           QCOMPARE(p.NameType()->QuickGetText(0, 0), QStringLiteral("SKLst3"));
           // The Delete key in the list: the last one goes, the one before it is selected.
           p.List()->setFocus();
           QTest::keyClick(p.List(), Qt::Key_Delete);
           QCOMPARE(p.Names(), QStringList{"SKLst1"});
           // Row 1 was the last one and no longer exists, so the selection moves back to row 0.
           QCOMPARE(p.Selected(), 0);
           QCOMPARE(p.Current().id, uint16_t(1));
           // Deleting is not announced through the recorded hooks, and it asks for no
           // confirmation.
           QVERIFY(p.editor->calls.isEmpty());
           QVERIFY(p.BoxTexts().isEmpty());
         }},
        {"deleting the only list leaves empty grids",
         SC_CONFIGURE_V2,
         true,
         {"SKLst1"},
         [](skfix::SKPage& p) {
           p.editor->FireCommand(CDlgSKListEditor::IDC_DEL_SKLIST);
           QVERIFY(p.cfg->GetSalvoKeyListsInfo().empty());
           QCOMPARE(p.List()->GetItemCount(), 0);
           QCOMPARE(p.Keys()->RowCount(), 0L);
           // The page's own copy is cleared as well; id 0 stands for no list, so a later edit has
           // nothing to write to.
           QCOMPARE(p.Current().id, uint16_t(0));
           QCOMPARE(p.NameType()->QuickGetText(0, 0), QString());
           QCOMPARE(p.NameType()->QuickGetText(0, 1), QString());
           // Nothing is selected now: Delete does nothing more.
           p.editor->FireCommand(CDlgSKListEditor::IDC_DEL_SKLIST);
           QVERIFY(p.BoxTexts().isEmpty());
           QVERIFY(p.editor->calls.isEmpty());
         }},
        {"any delete in online update is refused",
         SC_CONFIGURE_V2,
         true,
         {},
         [](skfix::SKPage& p) {
           // Online mode is switched on after the page was built, so the check has to be made at
           // each delete and not once when the page opens.
           p.cfg->SetOnlineUpdating(1);
           p.Show("DESK9");
           p.editor->FireCommand(CDlgSKListEditor::IDC_DEL_SKLIST);
           p.List()->setFocus();
           QTest::keyClick(p.List(), Qt::Key_Delete);
           QCOMPARE(p.editor->DeleteSalvoKeyListByName("DESK9"), 0);
           const QString text = QStringLiteral("Cannot delete salvo key list data in online mode.");
           // The button, the Delete key and the call by name each show the box once, so the check
           // covers all three ways in.
           QCOMPARE(p.BoxTexts(), (QStringList{text, text, text}));
           QCOMPARE(p.cfg->GetSalvoKeyListsInfo().size(), size_t(4));
           QCOMPARE(p.List()->GetItemCount(), 4);
           // Every other control stays usable.
           QVERIFY(p.editor->findControl<QPushButton>(CDlgSKListEditor::IDC_ADD_SKLIST)->isEnabled());
           QVERIFY(p.List()->isEnabled());
         }},
        {"key 4 on the picture moves to row 4, row 7 selects key 7",
         SC_CONFIGURE_V2,
         true,
         {},
         [](skfix::SKPage& p) {
           p.Show("DESK9");
           VkControl::CPanelDisplay& d = p.editor->GetPanelDisplay();
           // The slot number can serve as the key number here because this panel's picture has no
           // pages.
           QVERIFY(d.Model() && d.Model()->pageCount == 0);
           QTest::mouseClick(&d, Qt::LeftButton, Qt::NoModifier, SkKeyPoint(d, 4));
           QCoreApplication::processEvents();
           QCOMPARE(p.Keys()->CurrentRow(), 4L);
           QCOMPARE(d.SelectedKey(), 4);
           p.Keys()->GotoCell(0, 7);
           // The link works in both directions: a click on the picture moves the grid, and moving
           // in the grid marks the key on the picture.
           QCOMPARE(d.SelectedKey(), 7);
           QVERIFY(p.editor->calls.isEmpty());
         }},
    };
    for (const Case& c : cases) {
      skfix::SKPage p(skfix::MakeSKModel(c.version, c.withLists, c.lists));
      QVERIFY2(p.active, c.name);
      c.run(p);
      // A failed check inside the case's function returns from that function only, so the loop has
      // to ask for the failure itself, name the case and stop.
      if (QTest::currentTestFailed()) qWarning("in case: %s", c.name);
      QVERIFY2(!QTest::currentTestFailed(), c.name);
    }
  }

  void keysOutsideTheSalvoRange() {
    // Type 7 shows 188 keys; salvo groups go on keys 1 to 44 only.
    skfix::SKPage p(skfix::MakeSKModel(SC_CONFIGURE_V2));
    QCOMPARE(p.Current().panelType, 7);
    QCOMPARE(p.Keys()->RowCount(), 188L);
    // Row 44 is key 45, the first one past the range.
    p.Keys()->GotoCell(0, 44);
    p.PickRow(0);
    QCOMPARE(p.Keys()->QuickGetText(0, 44), QString());
    QCOMPARE(p.Keys()->CurrentRow(), 44L);
    // Neither grid moves on after a refused pick, unlike after a stored one.
    QCOMPARE(p.Picker()->CurrentRow(), 0L);
    // A typed name is refused by the model and stays in the cell.
    skfix::SKPage::TypeInto(p.Keys(), 0, 44, QStringLiteral("SV1"));
    QCOMPARE(p.Keys()->QuickGetText(0, 44), QStringLiteral("SV1"));
    QCOMPARE(p.Stored(1)->salvoGroupId[44], uint16_t(0));
    // The page's copy must stay at 0 along with the model. Otherwise the refused group could be
    // written with the next accepted change.
    QCOMPARE(p.Current().salvoGroupId[44], uint16_t(0));
    // The last key of the range takes it.
    p.Keys()->GotoCell(0, 43);
    p.PickRow(1);
    QCOMPARE(p.Stored(1)->salvoGroupId[43], uint16_t(2));
    // Row 43 is key 44. It is the one call of this test, so the refused pick and the refused text
    // did not reach the hook.
    QCOMPARE(p.editor->calls, QStringList{"SalvoID 43:0>2"});
  }

  void aListWithMoreKeysThanTheRecordShows192() {
    skfix::SKPage p(skfix::MakeSKModel(SC_CONFIGURE_V2));
    p.Show("WIDE");
    QCOMPARE(p.Current().panelType, 2);
    // The row count is capped at the 192 ids a record can hold; more rows would read and write
    // past the end of that array.
    QCOMPARE(p.Keys()->RowCount(), 192L);
    QCOMPARE(p.Keys()->QuickGetText(-1, 191), QStringLiteral("192"));
    QCOMPARE(p.Keys()->QuickGetText(0, 191), QStringLiteral("SV2"));
    // The last key is edited, and moving past it goes nowhere.
    skfix::SKPage::TypeInto(p.Keys(), 0, 191, QStringLiteral("SV1"));
    QCOMPARE(p.Stored(4)->salvoGroupId[191], uint16_t(1));
    SkPressKey(p.Keys(), Qt::Key_Down);
    QCOMPARE(p.Keys()->CurrentRow(), 191L);
    p.PickRow(3);
    QCOMPARE(p.Stored(4)->salvoGroupId[191], skfix::kUndo);
    // The second call names 1 as the old id, so the old value is taken from the record as the
    // first edit left it.
    QCOMPARE(p.editor->calls, (QStringList{"SalvoID 191:2>1", "SalvoID 191:1>65535"}));
    // A key click past the shown keys moves nothing.
    p.editor->GetPanelDisplay().SelectKey(0);
    // The message is sent directly because the test needs key 500, far beyond the 192 rows; the
    // handler has to check the number before it moves the grid.
    platform::SendMessage(p.editor->GetSafeHwnd(), UWM_PANEL_BUTTON_PRESS, 0, 500);
    QCOMPARE(p.Keys()->CurrentRow(), 191L);
  }

  void deletingByName() {
    skfix::SKPage p(skfix::MakeSKModel(SC_CONFIGURE_V2));
    p.Show("DESK9");
    // The return value tells whether a list was deleted; an unknown name gives 0.
    QCOMPARE(p.editor->DeleteSalvoKeyListByName("NOPE"), 0);
    QCOMPARE(p.editor->DeleteSalvoKeyListByName("SKLst3"), 1);
    QCOMPARE(p.Names(), (QStringList{"SKLst1", "DESK9", "WIDE"}));
    // Removing a list further down leaves the shown list selected and loaded.
    QCOMPARE(p.Selected(), 1);
    QCOMPARE(p.Current().id, uint16_t(2));
    // The shown list: the page empties, nothing of it can be stored again.
    QCOMPARE(p.editor->DeleteSalvoKeyListByName("DESK9"), 1);
    QVERIFY(!p.Stored(2));
    // Deleting the shown list by name does not select a neighbour as the Delete button does. The
    // copy's id becomes 0, so a pending edit cannot bring the deleted record back.
    QCOMPARE(p.Current().id, uint16_t(0));
    QCOMPARE(p.Keys()->RowCount(), 0L);
    QCOMPARE(p.Names(), (QStringList{"SKLst1", "WIDE"}));
    QVERIFY(p.editor->calls.isEmpty());
  }

  void aMissingPictureIsReported() {
    // The callback empties the picture models before the page needs one, so the lookup for the
    // first list fails.
    skfix::SKPage p(skfix::MakeSKModel(SC_CONFIGURE_V2),
                    [](skfix::RecordingSKEditor& e) { e.GetPanelDisplay().Models().Clear(); });
    QCOMPARE(p.boxes.Boxes().size(), size_t(1));
    QCOMPARE(p.boxes.Boxes()[0].text, QStringLiteral("Panel graphic not found."));
    QCOMPARE(p.boxes.Boxes()[0].caption, QStringLiteral("Error"));
    // The type also carries button flags, so it is masked before the icon is compared.
    QCOMPARE(p.boxes.Boxes()[0].type & MB_ICONERROR, unsigned(MB_ICONERROR));
    // The missing picture does not stop the page: the four lists are still filled in.
    QCOMPARE(p.Names().size(), 4);
  }

  void pictures() {
    {
      skfix::SKPage p(skfix::MakeSKModel(SC_CONFIGURE_V2));
      p.Show("DESK9");
      p.Keys()->GotoCell(0, 2);
      const QRect name = p.NameType()->geometry();
      const QRect keys = p.Keys()->geometry();
      const QRect picker = p.Picker()->geometry();
      const QRect picture = p.editor->GetPanelDisplay().geometry();
      // The layout: 30 pixels of margin, 20 between the rows.
      QCOMPARE(picture.top(), 30);
      // In Qt the right edge of a rectangle is its last pixel, left plus width minus 1, so a
      // margin of 30 gives the width minus 31.
      QCOMPARE(picture.right(), p.editor->width() - 31);
      // For the same reason 1 is added to the bottom edge to reach the first free pixel before the
      // gap of 20 is counted.
      QCOMPARE(name.top(), picture.bottom() + 1 + 20);
      QCOMPARE(keys.top(), name.bottom() + 1 + 20);
      QCOMPARE(picker.top(), keys.top());
      QCOMPARE(picker.left(), keys.right() + 1 + 30);
      QVERIFY(keys.bottom() <= p.editor->height() - 30);
      QCOMPARE(p.List()->geometry().bottom() + 1 + 30, p.editor->findControl(CDlgSKListEditor::IDC_ADD_SKLIST)->y());
      vktest::SaveShot(p.editor.get(), QStringLiteral("sklist_editor_v2_desk9"));
    }
    {
      // The second picture shows the page without lists, so the key grid must have no rows when it
      // is taken.
      skfix::SKPage p(skfix::MakeSKModel(SC_CONFIGURE_TARVO, false));
      QCOMPARE(p.Keys()->RowCount(), 0L);
      vktest::SaveShot(p.editor.get(), QStringLiteral("sklist_editor_tarvo_empty"));
    }
  }
};

VK_QTEST_MAIN(SKListEditorTest)
#include "test_sklist_editor.moc"
