// The data-key list editor driven like a user: the lists with their
// companion salvo-key lists, default names, tabs and both layouts; the pages
// of the touch panel; assigning keys from the pickers and by typing; a click
// on the panel picture; the pickers' numbers as the editors show them; and
// the mends (the 999-key list's salvo column, lists with 18 stored pages, a
// stored list without a name).
#include <QHeaderView>
#include <QPushButton>
#include <QtTest>

#include "DKListFixtures.h"
#include "QtTestMain.h"
#include "SourceEditorFixtures.h"
#include "TestPictures.h"
#include "corvane/TextBitmap.h"
#include "corvane/listeditors/SelectPanelTypeDlg.h"
#include "platform/Messages.h"
#include "vkdialog/VkRegisteredMessages.h"
#include "vkshared/PanelModelNames.h"

namespace dklisteditortest {

using dklisttest::DKPage;
using dklisttest::Key;
using dklisttest::MakeDKList;
using dklisttest::MakeDKModel;
using dklisttest::RecordingDKEditor;
using VkControl::CDlgDKListEditor;

// Turns a type code into the label the product itself uses, so the checks compare with
// PanelTypeText and hold no label text of their own.
QString TypeText(int code) { return QString::fromStdString(VkControl::PanelTypeText(static_cast<uint32_t>(code))); }

// Answers the panel-type dialog with the type of that code.
std::function<int(QDialog&)> ChooseType(int code) {
  // The code is captured by value because the answer runs later, when the dialog opens inside the
  // click that follows.
  return [code](QDialog& d) {
    // The cast is unchecked: the next modal dialog after queueing this answer has to be the
    // panel-type dialog.
    auto& dlg = static_cast<CSelectPanelTypeDlg&>(d);
    dlg.m_strPanelType = TypeText(code);
    return int(IDOK);
  };
}

// Renames through the name cell.
void TypeName(DKPage& p, const QString& name) { dklisttest::TypeIntoCell(p.editor->GetNameTypeGrid(), 0, 0, name); }

// The callers use the result without a null test, so the id must be one of a push button in this
// editor.
QPushButton* Button(DKPage& p, int id) { return p.editor->findControl<QPushButton>(id); }

// Sends a real mouse click and then runs the pending events, so whatever the handler posted is
// done before the next check. A modal dialog opens inside this call, which is why its answer has
// to be queued beforehand.
void Click(DKPage& p, int id) {
  QTest::mouseClick(Button(p, id), Qt::LeftButton);
  QCoreApplication::processEvents();
}

// Looks up the picture of one page; page counts from 1, unlike the index ShowPage takes. Null
// means no picture is stored, which the tests keep apart from a stored picture without any bits,
// the matter of AnyBit. The result points into the configuration, so it must not be kept across an
// edit that may remove the entry.
const p2_button_image* PageImage(const CSCCommonCfg& cfg, uint16_t list, uint16_t page) {
  auto it = cfg.GetImageList().find(_p2_data_key_com{P2_KEY_PAGE, list, page});
  return it == cfg.GetImageList().end() ? nullptr : &it->second;
}

// Reads a fixed-size text field, stopping at the terminator or after n bytes. A full field needs
// no terminator: the short name "ABCDEFGH" fills its 8 bytes, strnlen gives 8 and nothing beyond
// is read.
QString Field(const char* f, size_t n) { return QString::fromLatin1(f, static_cast<int>(strnlen(f, n))); }

// Taking the array by reference fixes its size at 256 in the type, so the loop covers the whole
// picture and a plain pointer would not compile.
bool AnyBit(const uint8_t (&picture)[256]) {
  for (uint8_t b : picture)
    if (b) return true;
  return false;
}

// Each test slot builds its own model and page, so the slots share no configuration and can be run
// singly. Within a slot the steps do build on each other: ids, default names and page counts
// expected late in a slot follow from the edits made before them.
class DKListEditorTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this once before the other slots. The renderer has to be in place before an
  // editor makes page pictures, since the pages test expects the picture of "Page 1" to have bits
  // set.
  void initTestCase() {
    QApplication::setActiveWindow(nullptr);
    corvane::InstallQtTextBitmapRenderer();
  }

  // InitData makes the data-key list of the first orphan salvo-key list and
  // leaves the second for the next editor; the list of lists and the first
  // selection; the companion found by name, or made from a panel's.
  void initialisationAndCompanions() {
    // The second argument brings in the orphan salvo-key lists: without it, as in listsEdits, the
    // model shows just DK7, DK2 and PSK.
    DKPage p(MakeDKModel(SC_CONFIGURE_V2, true));
    QVERIFY(p.active);
    // A recorded call reads as hook, list id, name, panel type. The new list gets id 3 although
    // the model also has a list with id 10, so a free id below the highest is taken.
    QCOMPARE(p.editor->calls, QStringList{"Add 3 SKONLY 7"});
    QCOMPARE(p.ListNames(), (QStringList{"DK7", "DK2", "PSK", "SKONLY"}));
    QCOMPARE(p.Lists()->GetItemText(0, 1), TypeText(7));
    QCOMPARE(p.Lists()->GetColumnWidth(0), 150);
    QCOMPARE(p.Lists()->GetColumnWidth(1), 80);
    // The lookup by name answers 0 when there is no such list, so 0 can't be a list's id.
    QCOMPARE(p.cfg->Config_Get_DataKeyListID_ByName("SKTWO"), uint16_t(0));
    // Row 0 selected: the working record and its companion.
    QCOMPARE(Field(p.Work().name, 32), QString("DK7"));
    // The list and its companion are tied by nothing but the equal name, which is why renaming and
    // deleting have to treat both together.
    QCOMPARE(Field(p.editor->GetSalvoKeyList().name, 32), QString("DK7"));
    QCOMPARE(p.Keys()->RowCount(), 188L);
    // The first three texts come from the data-key list, the fourth from the companion: key 0 can
    // hold source 1 and salvo SV2 at the same time.
    QCOMPARE(p.Row(0), (QStringList{"SRC", "CAM1", "", "SV2"}));
    QCOMPARE(p.Row(1), (QStringList{"DST", "MON1", "", "UNDO"}));
    QCOMPARE(p.Row(2), (QStringList{"CAT", "NEWS", "", ""}));
    QCOMPARE(p.Row(3), (QStringList{"", "", "", ""}));  // a feature key shows nothing
    // The type cell carries the key type as its parameter beside the text; 1 is the source type.
    QCOMPARE(p.Keys()->GetCellParam(0, 0), 1L);
    // The feature type is not carried by the cell. Saving the row from its cell alone would
    // therefore turn the key into an empty one, which the two clicks below would bring to light.
    QVERIFY(p.Keys()->GetCellParam(0, 3) != P2_KEY_FEATURE);
    QCOMPARE(p.editor->GetNameTypeGrid()->QuickGetText(0, 0), QString("DK7"));
    QCOMPARE(p.editor->GetNameTypeGrid()->QuickGetText(0, 1), TypeText(7));
    QCOMPARE(p.editor->GetNameTypeGrid()->QuickGetText(-1, 1), QString("Panel Type"));
    QVERIFY(p.editor->GetPanelDisplay().Model() != nullptr);
    // Leaving the feature key's empty type cell keeps it.
    p.ClickKey(0, 3);
    // Moving to the next row is what ends the edit of row 3. For an ordinary key an emptied type
    // cell clears the stored key, as the case "type cell emptied" in assignments shows; the
    // feature key must not go that way.
    p.ClickKey(0, 4);
    QCOMPARE(p.Stored(1)->keyType[3], uint32_t(P2_KEY_FEATURE));
    QCOMPARE(p.cfg->IsModified(), 1);  // the list made for SKONLY
    // A list without a companion takes copies of the panels' salvo-key lists.
    p.Select("DK2");
    p2_salvo_key_list_data made{};
    QVERIFY(p.cfg->Config_Get_SalvoKeyList_ByName("DK2", &made));
    // The copied entry gives key 0 salvo 3, the one theTestPanelsSalvoColumn reads back as "SV3".
    QCOMPARE(made.salvoGroupId[0], uint16_t(3));
    QCOMPARE(Field(p.editor->GetSalvoKeyList().name, 32), QString("DK2"));
    // Making the companion adds a salvo-key list only, so the record of calls is the same as
    // before the selection.
    QCOMPARE(p.editor->calls, QStringList{"Add 3 SKONLY 7"});
    // The second orphan waits for the next editor.
    auto again = std::make_unique<RecordingDKEditor>();
    // The second editor works on the same model. SKONLY has its data-key list by now, so the next
    // orphan is SKTWO, and id 3 being used it gets 4.
    again->InitData(p.cfg.get());
    QCOMPARE(again->calls, QStringList{"Add 4 SKTWO 9"});
    // Two editors keep their own pickers.
    QVERIFY(again->GetPicker(P2_KEY_SOURCE) != p.Picker(P2_KEY_SOURCE));
    // Without any click on a tab, the source picker is the selected one in both editors, and each
    // editor answers with its own.
    QCOMPARE(p.editor->GetTabSelectedGrid(), p.Picker(P2_KEY_SOURCE));
    QCOMPARE(again->GetTabSelectedGrid(), again->GetPicker(P2_KEY_SOURCE));
  }

  // Tabs and their width by panel type and variant; the old interface.
  void tabsAndLayouts() {
    // Expected tabs and widths in pixels. An empty tab list with width 0 stands for the old
    // interface, which has no tab control; a salvo width of 0 means the column exists but is
    // hidden.
    const struct {
      const char* name;
      SC_CONFIGURE_VERSION version;
      bool old;
      const char* list;
      QStringList tabs;
      int tabsWidth;
      QStringList headings;
      int salvoWidth;
    } cases[] = {
        {"V2 type 7",
         SC_CONFIGURE_V2,
         false,
         "DK7",
         {"Sources", "Destinations", "Salvos", "Categories"},
         244,
         {"Type", "Name/Cat", "Cat2", "Salvo"},
         80},
        {"V2 test panel",
         SC_CONFIGURE_V2,
         false,
         "DK2",
         {"Sources", "Destinations", "Salvos", "Levels", "Categories"},
         290,
         {"Type", "Name/Cat", "Cat2", "Salvo"},
         0},
        {"V3 touch",
         SC_CONFIGURE_V3,
         false,
         "TOUCH3",
         {"Sources", "Destinations", "Salvos", "Levels", "Control", "Page"},
         319,
         {"Type", "Name/Cat", "Cat2", "Salvo"},
         0},
        {"V2 old", SC_CONFIGURE_V2, true, "DK7", {}, 0, {"Type", "Name/Cat", "Cat2", ""}, 0},
    };
    for (const auto& c : cases) {
      // A fresh model for each case: opening an editor and selecting a list may add lists and
      // companions, which would show up in the next case.
      DKPage p(MakeDKModel(c.version, true), c.old);
      p.Select(c.list);
      const QString label = QString::fromLatin1(c.name);
      if (!c.old) {
        QVERIFY2(p.Tabs() == c.tabs, qPrintable(label + ": " + p.Tabs().join(',')));
        QCOMPARE(p.editor->GetTabsWidth(), c.tabsWidth);
        QVERIFY(p.editor->GetTabCtrl()->isVisible());
        // The tabs' width counts 4 pixels for each gap between tabs, and the control itself is
        // narrower by that. With four tabs: 244 - 4 * 3 = 232; with six: 319 - 4 * 5 = 299.
        const int w = c.tabsWidth - 4 * (int(c.tabs.size()) - 1);
        QCOMPARE(p.editor->GetTabCtrl()->width(), w);
        // Only the picker of the first tab may show. The pickers of the tabbed layout share one
        // place, so a second visible one would cover the first.
        QVERIFY(p.Picker(P2_KEY_SOURCE)->isVisible());
        QVERIFY(!p.Picker(P2_KEY_DESTINATION)->isVisible());
      } else {
        QVERIFY(!p.editor->GetTabCtrl()->isVisible());
        QCOMPARE(p.Lists()->GetColumnCount(), 1);
        // The single column takes the room of both columns of the tabbed layout, 150 + 80 = 230.
        QCOMPARE(p.Lists()->GetColumnWidth(0), 230);
        QCOMPARE(p.Lists()->GetItemText(0, 0), QString("DK7"));
        // No companions are looked for or made.
        QCOMPARE(p.cfg->Config_Get_DataKeyListID_ByName("SKONLY"), uint16_t(0));
        // In the new interface this selection creates a companion for DK2; here the lookup below
        // has to fail.
        p.Select("DK2");
        p2_salvo_key_list_data none{};
        QVERIFY(!p.cfg->Config_Get_SalvoKeyList_ByName("DK2", &none));
        // The old interface has no tabs to switch with, so these four pickers have to be visible
        // at once.
        for (auto t : {P2_KEY_SOURCE, P2_KEY_DESTINATION, P2_KEY_LEVEL, P2_KEY_CATEGORY})
          QVERIFY2(p.Picker(t)->isVisible(), qPrintable(label));
        QCOMPARE(p.Picker(P2_KEY_SOURCE)->ColWidth(2), 0);
        // Back to the case's own list, because the headings and the salvo width below are compared
        // with its entry in the table.
        p.Select("DK7");
      }
      QStringList headings;
      // Row -1 is the heading row, and the arguments are column first, then row.
      for (int col = 0; col < p.Keys()->ColCount(); ++col) headings << p.Keys()->QuickGetText(col, -1);
      QVERIFY2(headings == c.headings, qPrintable(label + ": " + headings.join(',')));
      // The width is checked apart from the heading: DK2 has the heading "Salvo" and salvo texts
      // in its cells, yet the column is 0 wide.
      QVERIFY2(p.Keys()->ColWidth(3) == c.salvoWidth, qPrintable(label));
    }
    // Small-scale: Type and Name, no categories; a list of type 9 has the
    // tabs Sources, Destinations, Salvos and Levels, W = 210, and a tab
    // past the first two widens its picker's column to W.
    auto tarvo = MakeDKModel(SC_CONFIGURE_TARVO);
    // The list must be in the model before the page is built, since the editor fills its list of
    // lists when it is initialised.
    tarvo->GetDataKeyListsInfo().push_back(MakeDKList(9, "DK9", 9));
    DKPage p(std::move(tarvo));
    p.Select("DK9");
    QCOMPARE(p.Keys()->ColCount(), 2);
    QCOMPARE(p.Keys()->QuickGetText(1, -1), QString("Name"));
    QVERIFY(p.Picker(P2_KEY_CATEGORY) == nullptr);
    QCOMPARE(p.Tabs(), (QStringList{"Sources", "Destinations", "Salvos", "Levels"}));
    // Four tabs have three gaps: the whole width is 222, less 12 is 210, which is also the width
    // of the control.
    QCOMPARE(p.editor->GetTabsWidth() - 4 * 3, 210);
    QCOMPARE(p.editor->GetTabCtrl()->width(), 210);
    QCOMPARE(p.Picker(P2_KEY_SOURCE)->ColWidth(1), 100);  // already wider than W
    // The third tab is the first one that widens its picker. The source picker above kept its own
    // width of 100 in column 1.
    p.ShowTab("Levels");
    QVERIFY(p.Picker(P2_KEY_LEVEL)->isVisible());
    QVERIFY(!p.Picker(P2_KEY_SOURCE)->isVisible());
    QCOMPARE(p.Picker(P2_KEY_LEVEL)->ColWidth(0), 210);
    QCOMPARE(p.editor->GetTabSelectedGrid(), p.Picker(P2_KEY_LEVEL));
    QCOMPARE(p.editor->GetNameTypeGrid()->QuickGetText(0, 1), TypeText(9));
    // The cell is read to see its choices, which QuickGetText does not give: that returns the
    // shown text alone.
    vkgrid::GridCell cell;
    p.editor->GetNameTypeGrid()->GetCellIndirect(0, 1, &cell);
    QVERIFY(cell.GetReadOnly());
    // The choices are one text with a line break between them; empty parts are skipped so that a
    // break at the end adds no entry. Type 9 is not among the choices, and the cell still shows
    // the list's own type.
    QCOMPARE(cell.GetLabelText().split('\n', Qt::SkipEmptyParts),
             (QStringList{TypeText(29), TypeText(30), TypeText(31), TypeText(32), TypeText(34), TypeText(35),
                          TypeText(36)}));
  }

  // With or without a selected list, the picker stands right of the key grid
  // and the mouse reaches the key grid's whole heading.
  void theLayoutHoldsWithoutASelectedList() {
    for (bool selected : {false, true}) {
      auto model = MakeDKModel(SC_CONFIGURE_V2);
      if (!selected) {
        // Both kinds of lists have to go. With the salvo-key lists left in place, the editor would
        // find them without data-key lists and make one for the first, so a list would be there
        // after all.
        model->GetDataKeyListsInfo().clear();
        model->GetSalvoKeyListsInfo().clear();
      }
      DKPage p(std::move(model));
      const QString label = selected ? "selected" : "none";
      QCOMPARE(p.Lists()->GetItemCount() > 0, selected);
      if (selected) p.Select("DK7");
      MySourceCug* keys = p.Keys();
      const QRect grid = keys->geometry();
      int shown = 0;
      for (auto t : {P2_KEY_SOURCE, P2_KEY_DESTINATION, P2_KEY_LEVEL, P2_KEY_CATEGORY, P2_KEY_SALVO}) {
        MySourceCug* picker = p.Picker(t);
        // A picker may be missing altogether, as the category picker is in the small-scale
        // variant, so null is skipped just like a hidden one.
        if (!picker || !picker->isVisible()) continue;
        ++shown;
        QVERIFY2(!picker->geometry().intersects(grid), qPrintable(label));
        // QRect::right() is the last column inside the rectangle, so right() + 1 is the first
        // pixel past the grid, and 20 pixels of gap follow. A grid at x = 10 with width 100 has
        // right() = 109 and its picker at 130.
        QCOMPARE(picker->x(), grid.right() + 1 + 20);
        QCOMPARE(picker->y(), grid.y());
      }
      // Without this count the loop above would also pass with no picker visible, having compared
      // nothing.
      QCOMPARE(shown, 1);
      // Probes the heading every 8 pixels, 4 pixels below the grid's top edge. The two ends are
      // kept 2 pixels inside so that a frame is not hit.
      for (int x = grid.left() + 2; x < grid.right() - 1; x += 8) {
        QWidget* hit = p.editor->childAt(QPoint(x, grid.top() + 4));
        // childAt gives the innermost widget, which may be the heading or its viewport instead of
        // the grid, so descendants of the grid count as hits too.
        QVERIFY2(hit == keys || keys->isAncestorOf(hit), qPrintable(QStringLiteral("%1 at %2").arg(label).arg(x)));
      }
      vktest::SaveShot(p.editor.get(), "dklist_editor_layout_" + label);
    }
  }

  // Adding, naming, cloning and deleting lists.
  void listsEdits() {
    DKPage p(MakeDKModel(SC_CONFIGURE_V2));
    p.editor->calls.clear();
    // Two new lists in a row: DKLst1 and DKLst2, each with a first page.
    p.boxes.AnswerModal(ChooseType(9));
    // The answer has to be queued before the click, as the dialog opens and closes within it.
    Click(p, CDlgDKListEditor::IDC_ADD_DKLIST);
    p.boxes.AnswerModal(ChooseType(10));
    Click(p, CDlgDKListEditor::IDC_ADD_DKLIST);
    QCOMPARE(p.ListNames(), (QStringList{"DK7", "DK2", "PSK", "DKLst1", "DKLst2"}));
    // The two lists get ids 3 and 4, and the type chosen in each dialog is reported as the last
    // number.
    QCOMPARE(p.editor->calls, (QStringList{"Add 3 DKLst1 9", "Add 4 DKLst2 10"}));
    QCOMPARE(p.boxes.Modals().size(), size_t(2));
    QCOMPARE(Field(p.Work().name, 32), QString("DKLst2"));
    // A list made in the editor stores its first page at once. A loaded list without pages stays
    // at 0 until its first edit, which the pages test shows.
    QCOMPARE(p.Stored(4)->pageLimit, uint16_t(1));
    QCOMPARE(p.Lists()->GetItemText(4, 1), TypeText(10));
    // The name cell: a new name renames the list and its companion.
    p.Select("DK7");
    p.editor->calls.clear();
    TypeName(p, "MAIN");
    // The call gives the id and then the old and the new name. There is one call for the rename,
    // although the companion is renamed with the list.
    QCOMPARE(p.editor->calls, QStringList{"Name 1 DK7>MAIN"});
    QCOMPARE(p.ListNames()[0], QString("MAIN"));
    QCOMPARE(p.cfg->Config_Get_SalvoKeyListID_ByName("MAIN"), uint16_t(1));
    // An empty name is put back; the name of another list is refused by the model.
    TypeName(p, "");
    QCOMPARE(p.editor->GetNameTypeGrid()->QuickGetText(0, 0), QString("MAIN"));
    TypeName(p, "DK2");
    // The record still holds only the first rename: neither the empty name nor the taken one
    // reached the hook.
    QCOMPARE(p.editor->calls, QStringList{"Name 1 DK7>MAIN"});
    QCOMPARE(Field(p.Stored(1)->name, 32), QString("MAIN"));
    // DKLst1 renamed: the next default name is DKLst1 again.
    p.Select("DKLst1");
    TypeName(p, "OTHER");
    p.boxes.AnswerModal(ChooseType(9));
    Click(p, CDlgDKListEditor::IDC_ADD_DKLIST);
    // The lowest free number is used: DKLst2 is still there, but DKLst1 became free through the
    // rename. A number counted up from the last one would give DKLst3.
    QCOMPARE(p.ListNames().last(), QString("DKLst1"));
    // Cancel adds nothing.
    Click(p, CDlgDKListEditor::IDC_ADD_DKLIST);
    // The six are MAIN, DK2, PSK, OTHER, DKLst2 and DKLst1. No answer was queued for the last
    // dialog, so it ended without OK.
    QCOMPARE(p.ListNames().size(), 6);
    // Clone keeps the panel type, the keys and the pages; the clone's page pictures are made.
    p.Select("MAIN");
    p.editor->calls.clear();
    Click(p, CDlgDKListEditor::IDC_CLONE_DKLIST);
    // DKLst1 and DKLst2 are both taken at this point, so the clone is the third.
    QCOMPARE(p.ListNames().last(), QString("DKLst3"));
    // The id is looked up by name, so the checks below do not rest on which free id the clone was
    // given.
    const uint16_t clone = p.cfg->Config_Get_DataKeyListID_ByName("DKLst3");
    QCOMPARE(p.editor->calls, QStringList{QString("Add %1 DKLst3 7").arg(clone)});
    QCOMPARE(p.Stored(clone)->keyType[0], uint32_t(P2_KEY_SOURCE));
    QCOMPARE(p.Stored(clone)->value1[1], uint16_t(1));
    QCOMPARE(p.Stored(clone)->pageLimit, uint16_t(1));
    // MAIN came from a loaded list, whose page was shown but not stored before. The clone must
    // have its first page and the picture of it, without waiting for an edit.
    QVERIFY(PageImage(*p.cfg, clone, 1));
    // Delete takes the list and its companion, reports nothing, selects the row in its place.
    p.Select("MAIN");
    p.editor->calls.clear();
    Click(p, CDlgDKListEditor::IDC_DEL_DKLIST);
    QVERIFY(p.Stored(1) == nullptr);
    QCOMPARE(p.cfg->Config_Get_SalvoKeyListID_ByName("MAIN"), uint16_t(0));
    QCOMPARE(p.editor->calls, QStringList{});
    // MAIN was in row 0, so the list that moved up into row 0 is now the working record.
    QCOMPARE(Field(p.Work().name, 32), p.ListNames()[0]);
    // The Delete key on the list does the same; online it is refused.
    p.cfg->SetOnlineUpdating(1);
    p.Lists()->setFocus();
    QTest::keyClick(p.Lists(), Qt::Key_Delete);
    // The message is the only effect of the key in online mode; the same key press deletes a list
    // once the mode is off again.
    QCOMPARE(p.BoxTexts(), QStringList{"Cannot delete data key list data in online mode."});
    p.cfg->SetOnlineUpdating(0);
    const int before = p.Lists()->GetItemCount();
    QTest::keyClick(p.Lists(), Qt::Key_Delete);
    QCOMPARE(p.Lists()->GetItemCount(), before - 1);
    // Clone with nothing selected.
    for (int r = 0; r < p.Lists()->GetItemCount(); ++r)
      p.Lists()->SetItemState(r, 0, vkui::LVIS_SELECTED | vkui::LVIS_FOCUSED);
    // Drops the online-mode message, so that the comparison below sees only what Clone shows.
    p.boxes.Clear();
    Click(p, CDlgDKListEditor::IDC_CLONE_DKLIST);
    QCOMPARE(p.BoxTexts(), QStringList{"Please select an existed item at first."});
    QCOMPARE(p.boxes.Boxes()[0].type, unsigned(MB_ICONINFORMATION));
  }

  // Mend: a stored list whose name is empty is renamed, not added again.
  void aListWithoutANameIsRenamed() {
    auto cfg = MakeDKModel(SC_CONFIGURE_V2);
    // The empty name is the point here: an editor that takes "no name" for "no list" would add a
    // list instead of renaming this one.
    cfg->GetDataKeyListsInfo().push_back(MakeDKList(5, "", 7));
    DKPage p(std::move(cfg));
    p.editor->calls.clear();
    // Clicked by row, as there is no name to select by. The list was appended behind DK7, DK2 and
    // PSK, so it is in row 3.
    salvotest::ClickListRow(p.Lists(), 3);
    QCOMPARE(p.Work().id, uint16_t(5));
    TypeName(p, "NAMED");
    // The old name before the ">" is empty, and the id 5 shows that the stored list itself was
    // renamed.
    QCOMPARE(p.editor->calls, QStringList{"Name 5 >NAMED"});
    // The panel-type dialog belongs to adding a list; none may open when a list is renamed.
    QCOMPARE(p.boxes.Modals().size(), size_t(0));
    QCOMPARE(p.ListNames(), (QStringList{"DK7", "DK2", "PSK", "NAMED"}));
    QCOMPARE(Field(p.Stored(5)->name, 32), QString("NAMED"));
    QCOMPARE(p.Stored(5)->panelType, 7);
    // With no list at all the name cell makes one after the panel type is chosen.
    auto empty = inclisttest::MakeListModel(SC_CONFIGURE_V2, false);
    DKPage q(std::move(empty));
    QCOMPARE(q.Keys()->RowCount(), 0L);
    q.boxes.AnswerModal(ChooseType(9));
    // Here typing a name does add a list, because no list is selected that it could rename. The
    // dialog asks for the type, and OK with type 9 leads to the Add call below.
    TypeName(q, "FIRST");
    QCOMPARE(q.editor->calls, QStringList{"Add 1 FIRST 9"});
    QCOMPARE(q.ListNames(), QStringList{"FIRST"});
    QCOMPARE(q.Work().pageLimit, uint16_t(1));
  }

  // The pages of a list.
  void pages() {
    // Any selected list shows a first page, whatever its type; looking stores
    // nothing, the list's first edit stores the page and its picture.
    {
      // The working record shows a page that the stored one does not have: pageLimit is 1 here and
      // 0 in the model. Comparing the two records must allow for that, as assignments does.
      DKPage p(MakeDKModel(SC_CONFIGURE_V2));
      QCOMPARE(p.Work().pageLimit, uint16_t(1));
      QCOMPARE(Field(p.Work().pages[0].name, 32), QString("Page 1"));
      QCOMPARE(p.Stored(1)->pageLimit, uint16_t(0));
      QVERIFY(PageImage(*p.cfg, 1, 1) == nullptr);
      p.Select("PSK");
      // Leaving a list and coming back is where a working record could be written to the model by
      // mistake. The limits, the missing picture and the unset modified mark below prove that it
      // was not.
      p.Select("DK7");
      QCOMPARE(p.Stored(1)->pageLimit, uint16_t(0));
      QCOMPARE(p.Stored(10)->pageLimit, uint16_t(0));
      QVERIFY(PageImage(*p.cfg, 10, 1) == nullptr);
      QCOMPARE(p.cfg->IsModified(), 0);
      p.ClickKey(0, 6);
      // The first real edit: storing key 6 also stores the page that was only shown until now,
      // with its name, number and picture.
      p.DoubleClick(P2_KEY_SOURCE, 0, p.PickerRow(P2_KEY_SOURCE, 1, "VTR1"));
      QCOMPARE(p.Stored(1)->keyType[6], uint32_t(P2_KEY_SOURCE));
      QCOMPARE(p.cfg->IsModified(), 1);
      QCOMPARE(p.Stored(1)->pageLimit, uint16_t(1));
      QCOMPARE(Field(p.Stored(1)->pages[0].name, 32), QString("Page 1"));
      QCOMPARE(p.Stored(1)->pages[0].pageNumber, uint16_t(1));
      const p2_button_image* image = PageImage(*p.cfg, 1, 1);
      QVERIFY(image);
      QCOMPARE(Field(image->text, 32), QString("Page 1"));
      QCOMPARE(image->customFlag, 0u);
      QVERIFY(AnyBit(image->picture));
      // The page controls stay hidden for this panel type, although the list now has a stored
      // page.
      QVERIFY(!p.editor->findControl(CDlgDKListEditor::IDC_PAGE_GROUP)->isVisible());
    }
    DKPage p(MakeDKModel(SC_CONFIGURE_V3));
    QVERIFY(p.active);
    // The rows run in order on one editor, and later rows build on earlier ones. TOUCH3 has four
    // pages after the first row, so its clone becomes page 5; the refused Add leaves TOUCH1 with
    // one page, so its clone becomes page 2. A new page is named after its number, and when that
    // name is taken a suffix is added: TOUCH2 already has a "Page 3", so its third page is "Page 3
    // (1)".
    const struct {
      const char* list;
      int page;    // the page shown first
      int button;  // 0: none
      QStringList names;
      int current;
      // Empty when no message is expected.
      QString box;
    } cases[] = {
        {"TOUCH3", 0, CDlgDKListEditor::IDC_ADD_PAGE, {"Page 1", "Page 2", "X", "Page 4"}, 3, {}},
        {"TOUCH2", 0, CDlgDKListEditor::IDC_ADD_PAGE, {"Page 1", "Page 3", "Page 3 (1)"}, 2, {}},
        {"TOUCH1",
         0,
         CDlgDKListEditor::IDC_ADD_PAGE,
         {"Page 1"},
         0,
         "The current page is blank, unable add another page now."},
        {"TOUCH1", 0, CDlgDKListEditor::IDC_CLONE_PAGE, {"Page 1", "Page 2"}, 1, {}},
        {"TOUCH3", 1, CDlgDKListEditor::IDC_CLONE_PAGE, {"Page 1", "Page 2", "X", "Page 4", "Page 5"}, 4, {}},
        // The 18 stored pages: Add does nothing, Delete moves the slots there are.
        {"TOUCH18", 0, CDlgDKListEditor::IDC_ADD_PAGE, {}, 0, {}},
    };
    for (const auto& c : cases) {
      p.Select(c.list);
      p.boxes.Clear();
      p.ShowPage(c.page);
      // The page index counts from 0, while stored page numbers and picture keys count from 1.
      QCOMPARE(p.editor->GetCurrentPage(), c.page);
      const uint16_t id = p.Work().id;
      Click(p, c.button);
      const QString label = QString::fromLatin1(c.list);
      QStringList names;
      // The limit is cut to the 18 page slots of the record, so a larger stored value can't lead
      // the loop past the array.
      for (int i = 0; i < std::min<int>(p.Stored(id)->pageLimit, 18); ++i)
        names << Field(p.Stored(id)->pages[i].name, 32);
      if (!c.names.isEmpty()) {
        QVERIFY2(names == c.names, qPrintable(label + ": " + names.join(',')));
        QCOMPARE(p.editor->GetCurrentPage(), c.current);
        QCOMPARE(p.editor->GetPageCombo()->currentIndex(), c.current);
        QCOMPARE(p.editor->GetPageNameEdit()->text(), c.names[c.current]);
        // The new page is the last one, so its picture is stored under the number of pages: with
        // four names the key is page 4. A refused Add has no new picture to look for.
        if (c.box.isEmpty()) QVERIFY(PageImage(*p.cfg, id, uint16_t(names.size())));
      } else {
        // An empty list of names in the table means that the pages must be as they were, all 18.
        QCOMPARE(names.size(), 18);
      }
      QCOMPARE(p.BoxTexts(), c.box.isEmpty() ? QStringList{} : QStringList{c.box});
    }
    // The clone of page 2 of TOUCH3 took its keys.
    QCOMPARE(p.Stored(3)->keyType[288], uint32_t(P2_KEY_PAGE));
    QCOMPARE(p.Stored(3)->value1[288], uint16_t(3));
    // 18 stored pages: deleting the first moves the 17 behind it.
    p.Select("TOUCH18");
    Click(p, CDlgDKListEditor::IDC_DEL_PAGE);
    QCOMPARE(p.Stored(8)->pageLimit, uint16_t(17));
    // The name moves with the page, but the number follows the slot: the page called "Page 18" is
    // now number 17.
    QCOMPARE(Field(p.Stored(8)->pages[16].name, 32), QString("Page 18"));
    QCOMPARE(p.Stored(8)->pages[16].pageNumber, uint16_t(17));
    QCOMPARE(p.Stored(8)->pages[17].pageNumber, uint16_t(0));
    // The keys move down by one page as well: what began at 15 * 72 = 1080 now begins at 14 * 72 =
    // 1008, and the block left behind is cleared.
    QCOMPARE(p.Stored(8)->keyType[14 * 72], uint32_t(P2_KEY_SOURCE));
    QCOMPARE(p.Stored(8)->keyType[15 * 72], uint32_t(0));
    // Deleting page 2 of 4: page keys follow, the pictures follow, the last picture goes.
    p.Select("TOUCH4");
    p.ShowPage(1);
    Click(p, CDlgDKListEditor::IDC_DEL_PAGE);
    // Refers to the stored record, not the editor's working copy, so the checks see what was
    // really saved.
    const p2_com_data_key_list_data& t4 = *p.Stored(5);
    QCOMPARE(t4.pageLimit, uint16_t(3));
    QCOMPARE(t4.keyType[0], uint32_t(P2_KEY_NONE));  // pointed to the deleted page
    QCOMPARE(t4.value1[0], uint16_t(0));
    // Page keys to pages behind the deleted one are lowered by one, so that they still lead to the
    // same page: 3 becomes 2 and, in the next key, 4 becomes 3.
    QCOMPARE(t4.value1[1], uint16_t(2));
    QCOMPARE(t4.value1[2], uint16_t(3));
    QCOMPARE(t4.keyType[72], uint32_t(P2_KEY_SOURCE));  // page 3's keys now on page 2
    QCOMPARE(t4.value1[72], uint16_t(2));
    QCOMPARE(t4.value1[73], uint16_t(3));
    QCOMPARE(t4.value1[144], uint16_t(3));
    // The block of the former page 4, from 3 * 72 = 216, is emptied. Otherwise its keys would turn
    // up again when a page is added.
    QCOMPARE(t4.keyType[216], uint32_t(0));
    QCOMPARE(Field(t4.pages[1].name, 32), QString("Page 3"));
    QCOMPARE(t4.pages[1].pageNumber, uint16_t(2));
    // The pictures move as they are and are not drawn again: the text "P3" and the custom flag 2
    // arrive together under page 2.
    QCOMPARE(Field(PageImage(*p.cfg, 5, 2)->text, 32), QString("P3"));
    QCOMPARE(PageImage(*p.cfg, 5, 2)->customFlag, 2u);
    QCOMPARE(Field(PageImage(*p.cfg, 5, 3)->text, 32), QString("P4"));
    QVERIFY(PageImage(*p.cfg, 5, 4) == nullptr);
    // The index stays at 1, which now shows the former page 3.
    QCOMPARE(p.editor->GetCurrentPage(), 1);
    // Buttons: 16 pages disable Add and Clone, one page Delete.
    p.Select("TOUCH16");
    // Adding stops at 16 pages, although a stored list may come with 18; such a list can still be
    // reduced with Delete.
    QVERIFY(!Button(p, CDlgDKListEditor::IDC_ADD_PAGE)->isEnabled());
    QVERIFY(!Button(p, CDlgDKListEditor::IDC_CLONE_PAGE)->isEnabled());
    QVERIFY(Button(p, CDlgDKListEditor::IDC_DEL_PAGE)->isEnabled());
    p.Select("TOUCH3");
    p.ShowPage(0);
    // TOUCH3 has five pages by now, three loaded, one added and one cloned, so four deletions
    // leave the single page that can't be deleted.
    for (int i = 0; i < 4; ++i) Click(p, CDlgDKListEditor::IDC_DEL_PAGE);
    QCOMPARE(p.Stored(3)->pageLimit, uint16_t(1));
    QVERIFY(!Button(p, CDlgDKListEditor::IDC_DEL_PAGE)->isEnabled());
    QVERIFY(Button(p, CDlgDKListEditor::IDC_ADD_PAGE)->isEnabled());
    // A ten-character name is cut to eight after the message; Return leaves the edit.
    p.boxes.Clear();
    QLineEdit* name = p.editor->GetPageNameEdit();
    name->setFocus();
    // The old name is selected so that the typed text replaces it.
    name->selectAll();
    QTest::keyClicks(name, "ABCDEFGHIJ");
    QTest::keyClick(name, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(p.BoxTexts(), QStringList{"The page name in this field is too long."});
    QCOMPARE(Field(p.Stored(3)->pages[0].name, 32), QString("ABCDEFGH"));
    // The short name uses all 8 bytes of its field, so there is no terminator to rely on when
    // reading it.
    QCOMPARE(Field(p.Stored(3)->pages[0].shortName, 8), QString("ABCDEFGH"));
    // The picture's text follows the page name, so a rename has to renew the picture too.
    QCOMPARE(Field(PageImage(*p.cfg, 3, 1)->text, 32), QString("ABCDEFGH"));
    QVERIFY(p.Keys()->hasFocus());
    QCOMPARE(p.editor->GetPageCombo()->itemText(0), QString("ABCDEFGH"));
  }

  // Assignments by picker and by typing: the stored key, the row's texts,
  // the message and the hooks with what the list held at each call.
  void assignments() {
    // How the key is set: a double click in a picker, text typed into the cell, or the cell
    // emptied.
    enum Kind { kPick, kType, kEmpty };
    const struct {
      const char* name;
      SC_CONFIGURE_VERSION version;
      const char* list;
      int page;
      // The row on the shown page, not the index in the list: row 3 of the second page is key 72 +
      // 3 = 75.
      long row;
      int col;
      Kind kind;
      p2_key_type picker;
      const char* text;  // picker text or keys typed
      // Index in the whole list, type, first and second value as they must be stored afterwards. A
      // refused edit gives the values from before it.
      Key stored;
      QStringList rowTexts;
      QString box;
      // A call reads as field, key index, old>new, and after the @ the value the data-key list
      // held when the hook ran. "Val1 4 0>2 @2" shows that the value was stored before the hook. A
      // salvo on a DK7 key ends in @0, because it goes to the companion and leaves the data-key
      // list alone. Page and control keys are stored without a call.
      QStringList calls;
    } cases[] = {
        {"source",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         4,
         0,
         kPick,
         P2_KEY_SOURCE,
         "CAM2",
         {4, 1, 2, 0},
         {"SRC", "CAM2", "", ""},
         {},
         {"Type 4 0>1 @1", "Val1 4 0>2 @2"}},
        {"reentry source",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         4,
         1,
         kPick,
         P2_KEY_SOURCE,
         "RENT1",
         {4, 1, 50, 0},
         {"SRC", "RENT1", "", ""},
         {},
         {"Type 4 0>1 @1", "Val1 4 0>50 @50"}},
        {"source twice on a page",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         5,
         0,
         kPick,
         P2_KEY_SOURCE,
         "CAM1",
         {5, 0, 0, 0},
         {"", "", "", ""},
         "The Key SRC : CAM1  has already been assigned.",
         {}},
        {"the same source again",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         0,
         0,
         kPick,
         P2_KEY_SOURCE,
         "CAM1",
         {0, 1, 1, 0},
         {"SRC", "CAM1", "", "SV2"},
         {},
         {}},
        {"destination",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         4,
         0,
         kPick,
         P2_KEY_DESTINATION,
         "MON2",
         {4, 2, 2, 0},
         {"DST", "MON2", "", ""},
         {},
         {"Type 4 0>2 @2", "Val1 4 0>2 @2"}},
        {"destination twice",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         4,
         0,
         kPick,
         P2_KEY_DESTINATION,
         "MON1",
         {4, 0, 0, 0},
         {"", "", "", ""},
         "The Key DST : MON1  has already been assigned.",
         {}},
        {"level on a panel without levels",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         4,
         0,
         kPick,
         P2_KEY_LEVEL,
         "VID",
         {4, 0, 0, 0},
         {"", "", "", ""},
         {},
         {}},
        {"second category from column 0",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         2,
         0,
         kPick,
         P2_KEY_CATEGORY,
         "SPORT",
         {2, 3, 1, 2},
         {"CAT", "NEWS", "SPORT", ""},
         {},
         {"Val2 2 0>2 @2"}},
        {"category on a new key",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         4,
         0,
         kPick,
         P2_KEY_CATEGORY,
         "SPORT",
         {4, 3, 2, 0},
         {"CAT", "SPORT", "", ""},
         {},
         {"Type 4 0>3 @3", "Val1 4 0>2 @2"}},
        {"salvo of another panel's list",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         6,
         0,
         kPick,
         P2_KEY_SALVO,
         "SV1",
         {6, 0, 0, 0},
         {"", "", "", "SV1"},
         {},
         {"Type 6 0>9 @0", "Val1 6 0>1 @0"}},
        {"UNDO salvo",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         6,
         0,
         kPick,
         P2_KEY_SALVO,
         "UNDO",
         {6, 0, 0, 0},
         {"", "", "", "UNDO"},
         {},
         {"Type 6 0>9 @0", "Val1 6 0>65535 @0"}},
        {"typed S R",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         7,
         0,
         kType,
         P2_KEY_NONE,
         "sr",
         {7, 1, 0, 0},
         {"SRC", "", "", ""},
         {},
         {"Type 7 0>1 @1"}},
        {"typed D",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         7,
         0,
         kType,
         P2_KEY_NONE,
         "d",
         {7, 2, 0, 0},
         {"DST", "", "", ""},
         {},
         {"Type 7 0>2 @2"}},
        {"typed x",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         7,
         0,
         kType,
         P2_KEY_NONE,
         "x",
         {7, 0, 0, 0},
         {"UNKNOWN", "", "", ""},
         {},
         {}},
        {"typed name",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         0,
         1,
         kType,
         P2_KEY_NONE,
         "VTR1",
         {0, 1, 3, 0},
         {"SRC", "VTR1", "", "SV2"},
         {},
         {"Val1 0 1>3 @3"}},
        {"typed unknown name",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         0,
         1,
         kType,
         P2_KEY_NONE,
         "NOPE",
         {0, 1, 1, 0},
         {"SRC", "CAM1", "", "SV2"},
         {},
         {}},
        {"typed second category",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         2,
         2,
         kType,
         P2_KEY_NONE,
         "SPORT",
         {2, 3, 1, 2},
         {"CAT", "NEWS", "SPORT", ""},
         {},
         {"Val2 2 0>2 @2"}},
        {"type cell emptied",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         0,
         0,
         kEmpty,
         P2_KEY_NONE,
         "",
         {0, 0, 0, 0},
         {"", "", "", "SV2"},
         {},
         {"Type 0 1>0 @0", "Val1 0 1>0 @0"}},
        {"typed C in Tarvo",
         SC_CONFIGURE_TARVO,
         "DK7",
         0,
         5,
         0,
         kType,
         P2_KEY_NONE,
         "c",
         {5, 0, 0, 0},
         {"", ""},
         {},
         {}},
        {"page 2 row 3 picked",
         SC_CONFIGURE_V3,
         "TOUCH3",
         1,
         3,
         0,
         kPick,
         P2_KEY_SOURCE,
         "CAM2",
         {75, 1, 2, 0},
         {"SRC", "CAM2", "", ""},
         {},
         {"Type 75 0>1 @1", "Val1 75 0>2 @2"}},
        {"page 2 row 3 typed",
         SC_CONFIGURE_V3,
         "TOUCH3",
         1,
         3,
         0,
         kType,
         P2_KEY_NONE,
         "d",
         {75, 2, 0, 0},
         {"DST", "", "", ""},
         {},
         {"Type 75 0>2 @2"}},
        {"typed C on a touch list",
         SC_CONFIGURE_V3,
         "TOUCH3",
         0,
         5,
         0,
         kType,
         P2_KEY_NONE,
         "c",
         {5, 0, 0, 0},
         {"", "", "", ""},
         {},
         {}},
        {"touch salvo",
         SC_CONFIGURE_V3,
         "TOUCH3",
         0,
         5,
         0,
         kPick,
         P2_KEY_SALVO,
         "SV3",
         {5, 9, 3, 0},
         {"SVG", "SV3", "", ""},
         {},
         {"Type 5 0>9 @9", "Val1 5 0>3 @3"}},
        {"touch level",
         SC_CONFIGURE_V3,
         "TOUCH3",
         0,
         5,
         0,
         kPick,
         P2_KEY_LEVEL,
         "AUD",
         {5, 8, 2, 0},
         {"LEV", "AUD", "", ""},
         {},
         {"Type 5 0>8 @8", "Val1 5 0>2 @2"}},
        {"page key",
         SC_CONFIGURE_V3,
         "TOUCH3",
         1,
         5,
         0,
         kPick,
         P2_KEY_PAGE,
         "Page 2",
         {77, 10, 2, 0},
         {"PAGE", "Page 2", "", ""},
         {},
         {}},
        {"page key twice",
         SC_CONFIGURE_V3,
         "TOUCH3",
         0,
         5,
         0,
         kPick,
         P2_KEY_PAGE,
         "Page 2",
         {5, 0, 0, 0},
         {"", "", "", ""},
         "The Key PAGE : Page 2  has already been assigned.",
         {}},
        {"control key",
         SC_CONFIGURE_V3,
         "TOUCH3",
         0,
         5,
         0,
         kPick,
         P2_KEY_TAKE,
         "Preset Mode",
         {5, 12, 0, 0},
         {"PRESET MODE", "PRESET MODE", "", ""},
         {},
         {}},
        {"page text typed",
         SC_CONFIGURE_V3,
         "TOUCH3",
         0,
         0,
         1,
         kType,
         P2_KEY_NONE,
         "Page 3 (1)",
         {0, 10, 3, 0},
         {"PAGE", "Page 3 (1)", "", ""},
         {},
         {}},
        {"page text without a number",
         SC_CONFIGURE_V3,
         "TOUCH3",
         0,
         0,
         1,
         kType,
         P2_KEY_NONE,
         "Main",
         {0, 10, 0, 0},
         {"PAGE", "Main", "", ""},
         {},
         {}},
    };
    for (const auto& c : cases) {
      DKPage p(MakeDKModel(c.version));
      const QString label = QString::fromLatin1(c.name);
      p.Select(c.list);
      // Page 0 is already shown after the selection, and lists such as DK7 have no visible page
      // controls to choose from.
      if (c.page) p.ShowPage(c.page);
      QVERIFY2(p.editor->GetCurrentPage() == c.page, qPrintable(label));
      p.editor->calls.clear();
      p.ClickKey(c.col, c.row);
      if (c.kind == kPick) {
        // Sources and destinations have the number in column 0 and the name in column 1; the other
        // pickers have their text in column 0.
        const int textCol = c.picker == P2_KEY_SOURCE || c.picker == P2_KEY_DESTINATION ? 1 : 0;
        const long prow = p.PickerRow(c.picker, textCol, QString::fromLatin1(c.text));
        QVERIFY2(prow >= 0, qPrintable(label));
        const char* tab = c.picker == P2_KEY_DESTINATION ? "Destinations"
                          : c.picker == P2_KEY_LEVEL     ? "Levels"
                          : c.picker == P2_KEY_CATEGORY  ? "Categories"
                          : c.picker == P2_KEY_SALVO     ? "Salvos"
                          : c.picker == P2_KEY_PAGE      ? "Page"
                          : c.picker == P2_KEY_TAKE      ? "Control"
                                                         : "Sources";
        // A picker without a tab is shown by hand, so that the case "level on a panel without
        // levels" tests the refusal by the editor itself and not just the missing tab.
        if (p.Tabs().contains(QString::fromLatin1(tab))) {
          p.ShowTab(QString::fromLatin1(tab));
        } else {
          p.Picker(c.picker)->show();  // a picker the panel has no tab for
          p.Picker(c.picker)->raise();
        }
        // The double click goes to a position on the screen, so the row has to be scrolled into
        // view first.
        p.Picker(c.picker)->scrollTo(p.Picker(c.picker)->model()->index(int(prow), 0));
        p.DoubleClick(c.picker, 0, prow);
        // After an accepted pick the next key becomes current. The check is left out where no key
        // type is stored, which covers refusals and the salvos kept in the companion, and in the
        // last row, which has no next one.
        if (c.box.isEmpty() && c.stored.type != 0 && c.row + 1 < p.Keys()->RowCount())
          QVERIFY2(p.Keys()->CurrentRow() == c.row + 1, qPrintable(label));
      } else if (c.kind == kType) {
        dklisttest::TypeIntoCell(p.Keys(), c.col, c.row, QString::fromLatin1(c.text));
        // Going to the next row ends the edit, and only then is the typed text taken over.
        p.ClickKey(c.col, c.row + 1);
        QCoreApplication::processEvents();
      } else {
        // A null string leaves the cell empty; the click below ends the edit, which clears both
        // the type and the value of the key, while the salvo in the companion stays.
        dklisttest::TypeIntoCell(p.Keys(), c.col, c.row, QString());
        p.ClickKey(c.col, c.row + 1);
      }
      const p2_com_data_key_list_data& stored = *p.Stored(p.Work().id);
      const int k = c.stored.index;
      // Read from the model, not from the working copy, so an edit that only reached the screen
      // fails here.
      QVERIFY2(stored.keyType[k] == c.stored.type && stored.value1[k] == c.stored.v1 && stored.value2[k] == c.stored.v2,
               qPrintable(QStringLiteral("%1: %2 %3 %4")
                              .arg(label)
                              .arg(stored.keyType[k])
                              .arg(stored.value1[k])
                              .arg(stored.value2[k])));
      // A refused edit leaves a list without pages showing the first page
      // that only a stored edit keeps.
      auto shown = std::make_unique<p2_com_data_key_list_data>(p.Work());
      if (stored.pageLimit == 0) {
        shown->pageLimit = 0;
        // The whole slot is zeroed and not just the name, since the comparison below goes byte by
        // byte.
        std::memset(static_cast<void*>(&shown->pages[0]), 0, sizeof shown->pages[0]);
      }
      // Compares the complete records, so a stray change to a key the case does not name is found
      // as well.
      QVERIFY2(std::memcmp(&stored, shown.get(), sizeof stored) == 0, qPrintable(label));
      // The row may differ from the stored key: a typed "x" shows UNKNOWN while the key stays
      // empty, and a page text without a number is shown as typed with the value 0.
      QVERIFY2(p.Row(c.row) == c.rowTexts, qPrintable(label + ": " + p.Row(c.row).join(',')));
      QVERIFY2(p.BoxTexts() == (c.box.isEmpty() ? QStringList{} : QStringList{c.box}),
               qPrintable(label + ": " + p.BoxTexts().join('|')));
      // The order counts too: the type is reported before the first value. Picking the same source
      // for the same key again reports nothing, as nothing changes.
      QVERIFY2(p.editor->calls == c.calls, qPrintable(label + ": " + p.editor->calls.join('|')));
    }
  }

  // What the salvo of another panel's list stores; a picker double click
  // without a current key; sorting the source picker by its headings.
  void pickerDetails() {
    DKPage p(MakeDKModel(SC_CONFIGURE_V2));
    p.ClickKey(0, 6);
    const long vtr = p.PickerRow(P2_KEY_SOURCE, 1, "VTR1");
    p.DoubleClick(P2_KEY_SOURCE, 0, vtr);
    QCOMPARE(p.Keys()->CurrentRow(), 7L);
    // The picker moves on together with the key grid, so repeated double clicks can fill
    // consecutive keys with consecutive sources.
    QCOMPARE(p.Picker(P2_KEY_SOURCE)->CurrentRow(), vtr + 1);
    p.ShowTab("Salvos");
    p.DoubleClick(P2_KEY_SALVO, 0, 1);
    // The pick goes to key 7, the row the source pick above moved on to, and picker row 1 stands
    // for salvo 2. It is the companion that holds it; the data-key list's key stays empty.
    QCOMPARE(p.cfg->Config_Get_SalvoKeyList(1)->salvoGroupId[7], uint16_t(2));
    QCOMPARE(p.Stored(1)->keyType[7], uint32_t(P2_KEY_NONE));
    // Two heading double clicks on "Src Name": ascending, then descending; reentries stay.
    p.ShowTab("Sources");
    MySourceCug* src = p.Picker(P2_KEY_SOURCE);
    QHeaderView* heading = src->horizontalHeader();
    // Five pixels inside the second heading, taken from its actual position so that other column
    // widths don't matter.
    const QPoint nameHeading(heading->sectionViewportPosition(1) + 5, 5);
    QTest::mouseDClick(heading->viewport(), Qt::LeftButton, {}, nameHeading);
    QStringList names;
    for (long r = 0; r < src->RowCount(); ++r) names << src->QuickGetText(1, r);
    // The reentries are sorted in among the sources by name and are not kept as a block at the
    // end.
    QCOMPARE(names, (QStringList{"CAM1", "CAM2", "RENT1", "RENT2", "VTR1"}));
    QTest::mouseDClick(heading->viewport(), Qt::LeftButton, {}, nameHeading);
    names.clear();
    for (long r = 0; r < src->RowCount(); ++r) names << src->QuickGetText(1, r);
    QCOMPARE(names, (QStringList{"VTR1", "RENT2", "RENT1", "CAM2", "CAM1"}));
    // No key to assign to: the list of lists emptied.
    while (p.Lists()->GetItemCount() > 0) {
      // The rows below move up after each deletion, so deleting row 0 again and again empties the
      // list.
      salvotest::ClickListRow(p.Lists(), 0);
      Click(p, CDlgDKListEditor::IDC_DEL_DKLIST);
    }
    QCOMPARE(p.Keys()->RowCount(), 0L);
    p.boxes.Clear();
    // The picker still has rows, but with no list there is no key to assign to, so the message
    // must come and nothing else.
    p.DoubleClick(P2_KEY_SOURCE, 1, 0);
    QCOMPARE(p.BoxTexts(), QStringList{"No key is selected. Please selected right key to set value."});
  }

  // "Src #" and "Dest #" of the pickers are the numbers the source and
  // destination editors show, for records loaded, renamed and added there:
  // the ids in variant 1, the numbers of their own in variant 2; the
  // reentries' numbers follow.
  void pickerNumbersAreTheEditorsNumbers() {
    // The order in the table is the picker's own, by number: 51 comes before 150. The added record
    // has number 51 in variant 1 and number 1 in variant 2, so it moves to the front there.
    const struct {
      const char* name;
      SC_CONFIGURE_VERSION version;
      QStringList sources;  // "number name" in the picker's order
      QStringList destinations;
    } cases[] = {
        {"variant 1",
         SC_CONFIGURE_V1,
         {"1 CAM1", "2 CAMB", "3 VTR1", "51 NEW1", "150 RENT1"},
         {"1 MON1", "2 MONB", "3 REC1", "51 NEW2", "150 RENT1"}},
        {"variant 2",
         SC_CONFIGURE_V2,
         {"1 NEW1", "101 CAM1", "102 CAMB", "103 VTR1", "150 RENT1"},
         {"1 NEW2", "150 RENT1", "201 MON1", "202 MONB", "203 REC1"}},
    };
    for (const auto& c : cases) {
      // Renamed and added through the editors, which show their numbers.
      QStringList shownSources, shownDestinations;
      // One model is handed from the source editor to the destination editor and then to the list
      // editor, so the pickers show what the first two really stored.
      auto model = srctest::MakeDestModel(c.version);
      {
        srctest::Page sources(std::move(model));
        sources.Type(srctest::kColName, 1, "CAMB");
        // Row 3 is the one after the three loaded records; a name typed there adds a record.
        sources.Type(srctest::kColName, 3, "NEW1");
        for (long r = 0; r < 4; ++r)
          shownSources << sources.Text(srctest::kColNumber, r) + " " + sources.Text(srctest::kColName, r);
        // The editor goes before the model is taken out of its page, so no editor is left working
        // on a model that has moved on.
        sources.editor.reset();
        model = std::move(sources.cfg);
      }
      {
        srctest::DestPage dests(std::move(model));
        dests.Type(srctest::kColName, 1, "MONB");
        dests.Type(srctest::kColName, 3, "NEW2");
        for (long r = 0; r < 4; ++r)
          shownDestinations << dests.Text(srctest::kColNumber, r) + " " + dests.Text(srctest::kColName, r);
        dests.editor.reset();
        model = std::move(dests.cfg);
      }
      DKPage p(std::move(model));
      // Builds "number name" from the first two columns, the same form the editors' rows were
      // given above.
      auto picked = [&](p2_key_type type) {
        QStringList rows;
        MySourceCug* picker = p.Picker(type);
        for (long r = 0; r < picker->RowCount(); ++r)
          rows << picker->QuickGetText(0, r) + " " + picker->QuickGetText(1, r);
        return rows;
      };
      const QStringList sources = picked(P2_KEY_SOURCE), destinations = picked(P2_KEY_DESTINATION);
      QVERIFY2(sources == c.sources, qPrintable(QString("%1: %2").arg(c.name, sources.join(','))));
      QVERIFY2(destinations == c.destinations, qPrintable(QString("%1: %2").arg(c.name, destinations.join(','))));
      // The same rows as the editors, the reentry aside.
      auto records = [](QStringList rows) {
        // The reentry is in the pickers but not among the editors' four rows. The list is taken by
        // value, so the order compared above is not disturbed.
        rows.removeAll(QStringLiteral("150 RENT1"));
        rows.sort();
        return rows;
      };
      // Both sides are sorted as text, which puts "51" behind "3" but "101" before "2"; that does
      // no harm, since only the sets of rows are compared here.
      shownSources.sort();
      shownDestinations.sort();
      QVERIFY2(records(sources) == shownSources, qPrintable(shownSources.join(',')));
      QVERIFY2(records(destinations) == shownDestinations, qPrintable(shownDestinations.join(',')));
    }
  }

  // A click on key 4 of the picture moves the grid to row 4; row 7 selects key 7.
  void panelPicture() {
    DKPage p(MakeDKModel(SC_CONFIGURE_V2));
    VkControl::CPanelDisplay& display = p.editor->GetPanelDisplay();
    QVERIFY(display.Model());
    const KeyRect& r = display.Model()->keyRects[4];
    const float s = display.Scale();
    // Aims at the middle of the key. The rectangle is in the picture's own units and has to be
    // scaled to the widget: with x = 10, width 20 and scale 0.5 the click is at (10 + 10) * 0.5 =
    // 10.
    QTest::mouseClick(&display, Qt::LeftButton, {},
                      QPoint(int((r.x + r.width / 2.0F) * s), int((r.y + r.height / 2.0F) * s)));
    QCoreApplication::processEvents();
    QCOMPARE(p.Keys()->CurrentRow(), 4L);
    p.ClickKey(1, 7);
    // The other direction: choosing a row in the grid marks the key in the picture.
    QCOMPARE(display.SelectedKey(), 7);
    // A key past the grid's last row moves nothing.
    platform::SendMessage(p.editor->GetSafeHwnd(), UWM_PANEL_BUTTON_PRESS, 0, 500);
    QCOMPARE(p.Keys()->CurrentRow(), 7L);
  }

  // Mend: the test panel's 999 keys; the salvo column holds 192.
  void theTestPanelsSalvoColumn() {
    DKPage p(MakeDKModel(SC_CONFIGURE_V2));
    p.Select("DK2");
    QCOMPARE(p.Keys()->RowCount(), 999L);
    QCOMPARE(p.Keys()->QuickGetText(3, 0), QString("SV3"));
    // Row headings count from 1, so row 998 is key 999.
    QCOMPARE(p.Keys()->QuickGetText(-1, 998), QString("999"));
    // 191 is the last index the companion has and simply holds no salvo; 192 and above lie past
    // its end, where the column must be empty without the array being read.
    for (long row : {191L, 192L, 500L, 998L}) QCOMPARE(p.Keys()->QuickGetText(3, row), QString());
    // A salvo on a key past the 192 the salvo-key list holds stores nothing.
    p.editor->calls.clear();
    // Row 700 exists in the grid but has no place in the companion, so the pick must end before a
    // hook is called.
    p.ClickKey(0, 700);
    p.ShowTab("Salvos");
    p.DoubleClick(P2_KEY_SALVO, 0, 0);
    QCOMPARE(p.editor->calls, QStringList{});
    p.ClickKey(0, 10);
    p.DoubleClick(P2_KEY_SALVO, 0, 0);
    // Row 10 is within the 192, so the same double click now works. @0 again shows that the
    // data-key list's own key is untouched.
    QCOMPARE(p.editor->calls, (QStringList{"Type 10 0>9 @0", "Val1 10 0>1 @0"}));
    p2_salvo_key_list_data companion{};
    QVERIFY(p.cfg->Config_Get_SalvoKeyList_ByName("DK2", &companion));
    QCOMPARE(companion.salvoGroupId[10], uint16_t(1));
    QCOMPARE(p.Keys()->QuickGetText(3, 10), QString("SV1"));
  }

  // Saves screenshots for looking at and compares nothing itself; it covers the tabbed, old,
  // small-scale and touch layouts.
  void pictures() {
    {
      DKPage p(MakeDKModel(SC_CONFIGURE_V2));
      vktest::SaveShot(p.editor.get(), "dklist_editor_v2_tabs");
    }
    {
      DKPage p(MakeDKModel(SC_CONFIGURE_V2), true);
      vktest::SaveShot(p.editor.get(), "dklist_editor_v2_old_interface");
    }
    {
      auto tarvo = MakeDKModel(SC_CONFIGURE_TARVO);
      // Two keys, a level on key 0 and a source on key 8, so that the picture shows filled rows.
      // The list has to be added before the editor is built.
      tarvo->GetDataKeyListsInfo().push_back(
          MakeDKList(9, "DK9", 29, {{0, P2_KEY_LEVEL, 1, 0}, {8, P2_KEY_SOURCE, 1, 0}}));
      DKPage p(std::move(tarvo));
      p.Select("DK9");
      vktest::SaveShot(p.editor.get(), "dklist_editor_tarvo");
    }
    {
      DKPage p(MakeDKModel(SC_CONFIGURE_V3));
      p.Select("TOUCH3");
      p.ShowPage(1);
      p.ShowTab("Page");
      vktest::SaveShot(p.editor.get(), "dklist_editor_touch_page2");
    }
  }
};

}  // namespace dklisteditortest

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included at the end.
VK_QTEST_MAIN(dklisteditortest::DKListEditorTest)
#include "test_dklist_editor.moc"
