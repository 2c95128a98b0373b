// The four include-list editors driven like a user: their family table
// (templates, captions, texts, default names, online-delete texts, hooks in
// order), adding, renaming, clearing and refused names, moves with empty
// rows, empty cells, shared names, nothing selected and cells outside column
// 0, deleting the last and the only list, the salvo UNDO entry, reentries,
// items added after the grids were made, and a stored list without a name.
#include <QAbstractButton>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "IncludeListFixtures.h"
#include "QtTestMain.h"
#include "QtWait.h"

namespace inclisttest {

// What each kind shows and reports, written from the family table.
struct KindFacts {
  // Facts() fills this struct by position. Many neighbouring fields share the type const char*, so
  // swapping two of them still compiles and puts the wrong text into a check.
  const char* className;
  unsigned templateId;
  // In template units, not pixels. The size check passes them through the editor's own
  // MapDialogSize.
  int width, height;
  const char *listCaption, *availableCaption, *header, *label, *group, *info;
  const char* defaultName;
  const char* onlineText;
  int columnWidth;
  int listsGroupId;
  QStringList inList, available;  // the fixture's list shown
  // This differs from what a list shows. For sources and destinations RENT2 appears here and not
  // beside a list, while the salvo entry UNDO appears beside a list and not here.
  QStringList initial;            // available without any list, in model order
  QStringList allIn;              // after moving every available item in
  // The form is "index old>new name", where the index is the item's id minus one. "1 0>1 AUD"
  // means that the flag at index 1, which belongs to item 2, went from 0 to 1.
  QStringList moveAllChanges;     // of that move
  // The order is that of the clicks, not of the grid: row 2 is reported before row 0.
  QStringList outChanges;         // rows 2 and then 0 moved out
  QString second;                 // the second item of the kind
  QString secondChange;
};

// The primary template has no body, so a kind without its own specialization below fails at link
// time instead of running with empty facts.
template <class Editor>
KindFacts Facts();

// Levels have no reentries, so the fill without a list and the full list hold the same three
// names.
template <>
KindFacts Facts<RecordingLevelListEditor>() {
  return {"VkControl::CDlgLevelListEditor",
          813,
          462,
          248,
          "Level List",
          "Available Levels",
          "Level List Name",
          "Level List Name  *",
          "Level Include Lists",
          "Information",
          "LList1",
          "Cannot delete level list data in online mode.",
          120,
          2198,
          {"VID"},
          {"AUD", "TC"},
          {"VID", "AUD", "TC"},
          {"VID", "AUD", "TC"},
          {"1 0>1 AUD", "2 0>1 TC"},
          {"2 1>0 TC", "0 1>0 VID"},
          "AUD",
          "1 0>1 AUD"};
}
// The reentry RENT1 is a member like any other source, but its flag lies far from those of the
// plain sources: index 49, after 0 to 2.
template <>
KindFacts Facts<RecordingSrcListEditor>() {
  return {"VkControl::CDlgSrcListEditor",
          814,
          482,
          277,
          "Source List",
          "Available Sources",
          "Source Include List Name",
          "Source List Name  *",
          "Source Include Lists",
          "Information",
          "SList1",
          "Cannot delete source include list data in online mode.",
          140,
          2199,
          {"CAM1"},
          {"CAM2", "VTR1", "RENT1"},
          {"CAM1", "CAM2", "VTR1", "RENT1", "RENT2"},
          {"CAM1", "CAM2", "VTR1", "RENT1"},
          {"1 0>1 CAM2", "2 0>1 VTR1", "49 0>1 RENT1"},
          {"2 1>0 VTR1", "0 1>0 CAM1"},
          "CAM2",
          "1 0>1 CAM2"};
}
// Here the information box carries the same caption as the lists box, and the online text begins
// with "Can not" in two words. Both are compared exactly, so don't align them with the other
// kinds.
template <>
KindFacts Facts<RecordingDestListEditor>() {
  return {"VkControl::CDlgDestListEditor",
          815,
          480,
          269,
          "Destination List",
          "Available Dests.",
          "Destination Include List Name",
          "Destination List Name  *",
          "Destination Include Lists",
          "Destination Include Lists",
          "DList1",
          "Can not delete destination include list data in online mode.",
          140,
          2200,
          {"MON1"},
          {"MON2", "TX1", "RENT1"},
          {"MON1", "MON2", "TX1", "RENT1", "RENT2"},
          {"MON1", "MON2", "TX1", "RENT1"},
          {"1 0>1 MON2", "2 0>1 TX1", "59 0>1 RENT1"},
          {"2 1>0 TX1", "0 1>0 MON1"},
          "MON2",
          "1 0>1 MON2"};
}
// UNDO ends up in allIn but is absent from moveAllChanges, because it has no flag in the array. It
// is reported through the separate "Undo" hook.
template <>
KindFacts Facts<RecordingSlvListEditor>() {
  return {"VkControl::CDlgSlvListEditor",
          816,
          482,
          268,
          "Salvo List",
          "Avail. Salvo Groups",
          "Salvo Include List Name",
          "Salvo List Name  *",
          "Salvo Include Lists",
          "Information",
          "SvLst1",
          "Cannot delete salvo include list data in online mode.",
          140,
          2202,
          {"SV1"},
          {"SV2", "SV3", "UNDO"},
          {"SV1", "SV2", "SV3"},
          {"SV1", "SV2", "SV3", "UNDO"},
          {"1 0>1 SV2", "2 0>1 SV3"},
          {"2 1>0 SV3", "0 1>0 SV1"},
          "SV2",
          "1 0>1 SV2"};
}

// Editor can't be deduced from an argument, so the call operator has to be named with its template
// argument. A failed QVERIFY or QCOMPARE returns from the lambda for that one kind, and the
// remaining kinds still run.
template <class F>
void EachKind(F&& f) {
  f.template operator()<RecordingLevelListEditor>();
  f.template operator()<RecordingSrcListEditor>();
  f.template operator()<RecordingDestListEditor>();
  f.template operator()<RecordingSlvListEditor>();
}

// Returns the text itself when a visible label shows it and a null string otherwise, so a failed
// QCOMPARE prints the caption that was expected. The dialog must be on screen, since isVisible()
// is false for the children of a hidden window.
QString LabelText(QWidget* dialog, const QString& text) {
  for (QLabel* l : dialog->findChildren<QLabel*>())
    if (l->text() == text && l->isVisible()) return text;
  return QString();
}

}  // namespace inclisttest

using namespace inclisttest;

// The test functions share no state. Each builds its own model and page, so one can be run alone
// or moved without affecting the others.
class IncludeListEditorsTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs this once before the first test function, so the first page starts with no window
  // marked active.
  void initTestCase() { QApplication::setActiveWindow(nullptr); }

  void eachKindFollowsItsRowOfTheFamilyTable() {
    EachKind([]<class Editor>() {
      const KindFacts k = Facts<Editor>();
      ListPage<Editor> p(MakeListModel(SC_CONFIGURE_V2));
      QVERIFY(p.active);
      // metaObject() names the nearest class that declares Q_OBJECT. The recording editor
      // therefore must not declare one of its own, or its name would be returned here instead of
      // the editor's.
      QCOMPARE(QString(p.editor->metaObject()->className()), QString(k.className));
      QCOMPARE(p.editor->TemplateId(), k.templateId);
      QCOMPARE(p.editor->size(), p.editor->MapDialogSize(QSize(k.width, k.height)));
      // Row -1 of column 0 holds the grid's caption; the arguments are column first, then row.
      QCOMPARE(p.InList()->QuickGetText(0, -1), QString(k.listCaption));
      QCOMPARE(p.Available()->QuickGetText(0, -1), QString(k.availableCaption));
      QCOMPARE(p.InList()->DefColWidth(), k.columnWidth);
      QCOMPARE(p.Lists()->headerItem()->text(0), QString(k.header));
      QCOMPARE(LabelText(p.editor.get(), k.label), QString(k.label));
      QCOMPARE(p.template Control<QGroupBox>(k.listsGroupId)->title(), QString(k.group));
      QCOMPARE(p.template Control<QGroupBox>(2196)->title(), QString(k.info));
      QCOMPARE(p.template Control<QLabel>(1305)->text(), QString("*=Required"));
      // The first list is current.
      QCOMPARE(Rows(p.Lists()), QStringList{p.Name()->text()});
      QCOMPARE(Cells(p.InList()), k.inList);
      QCOMPARE(Cells(p.Available()), k.available);
      vktest::SaveShot(p.editor.get(), QStringLiteral("include_list_%1").arg(k.templateId));
      // Add, rename, move: the hooks in their order.
      p.Click(p.F().addButton);
      QCOMPARE(p.Name()->text(), QString(k.defaultName));
      // The whole default name is selected so that the user's first keystroke replaces it.
      // hasFocus() also needs the window to be the active one.
      QCOMPARE(p.Name()->selectedText(), QString(k.defaultName));
      QVERIFY(p.Name()->hasFocus());
      p.TypeName("RENAMED");
      // The new list is still empty, so the available grid starts with the kind's first item and
      // row 1 is its second. For levels the grid reads VID, AUD, TC and the click takes AUD.
      ClickCell(p.Available(), 1);
      p.MoveIn();
      QCOMPARE(p.editor->Hooks(), (QStringList{"Add", "Name", "Flags"}));
      QCOMPARE(p.editor->calls[0].listName, QString(k.defaultName));
      // The fixture's list has id 1, so the added one gets 2.
      QCOMPARE(p.editor->calls[0].id, uint16_t(2));
      QCOMPARE(p.editor->calls[1].oldText, QString(k.defaultName));
      QCOMPARE(p.editor->calls[1].newText, QString("RENAMED"));
      QCOMPARE(p.editor->calls[2].changes, QStringList{k.secondChange});
      // The move reports the new name, which shows that the rename had reached the model before
      // the flags were stored.
      QCOMPARE(p.editor->calls[2].listName, QString("RENAMED"));
      QCOMPARE(Cells(p.InList()), QStringList{k.second});
      QCOMPARE(Rows(p.Lists()).size(), 2);
      QCOMPARE(Rows(p.Lists())[1], QString("RENAMED"));
      // Online, Delete only says so.
      p.cfg->SetOnlineUpdating(1);
      // The edits above have set the flag. It is cleared here so that the check after the click
      // can prove that the refused deletion changed nothing.
      p.cfg->SetModified(0);
      p.Click(p.F().deleteButton);
      QCOMPARE(p.boxes.Boxes().size(), size_t(1));
      QCOMPARE(p.boxes.Boxes()[0].text, QString(k.onlineText));
      QCOMPARE(p.Lists()->GetItemCount(), 2);
      QCOMPARE(p.cfg->IsModified(), 0);
      // Still the three calls from adding, renaming and moving: the refusal reports no hook.
      QCOMPARE(p.editor->calls.size(), size_t(3));
    });
  }

  void aConfigurationWithoutListsAddsOneByTypingItsName() {
    EachKind([]<class Editor>() {
      const KindFacts k = Facts<Editor>();
      ListPage<Editor> p(MakeListModel(SC_CONFIGURE_V2, false));
      QVERIFY(p.active);
      QCOMPARE(p.Lists()->GetItemCount(), 0);
      QCOMPARE(p.Name()->text(), QString());
      QCOMPARE(Cells(p.Available()), k.initial);
      QCOMPARE(Cells(p.InList()), QStringList());
      p.TypeName("FIRST");
      // With no list to rename, a typed name creates one. The hook is "Add" and already carries
      // the typed name, with no default name and no "Name" call in between.
      QCOMPARE(p.editor->Hooks(), QStringList{"Add"});
      QCOMPARE(p.editor->calls[0].id, uint16_t(1));
      QCOMPARE(p.editor->calls[0].listName, QString("FIRST"));
      QCOMPARE(Rows(p.Lists()), QStringList{"FIRST"});
      QCOMPARE(SelectedRow(p.Lists()), 0);
      QCOMPARE(p.cfg->IsModified(), 1);
    });
  }

  void namesClearedRefusedOrOfFullWidth() {
    EachKind([]<class Editor>() {
      ListPage<Editor> p(MakeListModel(SC_CONFIGURE_V2));
      QVERIFY(p.active);
      // Cleared: the old name comes back.
      p.TypeName("");
      QCOMPARE(p.Name()->text(), QString("%1").arg(Rows(p.Lists())[0]));
      // "ALL" and a duplicate are refused: nothing changes, no hook.
      p.TypeName("ALL");
      // Unlike a cleared name, a refused one stays in the edit, while the model remains
      // unmodified.
      QCOMPARE(p.Name()->text(), QString("ALL"));
      QCOMPARE(p.cfg->IsModified(), 0);
      // A duplicate needs a second list. The new one becomes current, and the "Add" call and the
      // modified flag it causes are cleared before the first list's name is typed into it.
      p.Click(p.F().addButton);
      p.editor->calls.clear();
      p.cfg->SetModified(0);
      const QString first = Rows(p.Lists())[0];
      p.TypeName(first);
      QCOMPARE(p.cfg->IsModified(), 0);
      QVERIFY(p.editor->calls.empty());
      QCOMPARE(Rows(p.Lists())[1], QString(Facts<Editor>().defaultName));
      // 32 characters: stored without terminator, shown whole.
      const QString full = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
      // 26 letters and 6 digits make exactly 32 characters. With no room for a terminator, code
      // that reads the stored name must stop at the field's width.
      p.TypeName(full);
      QCOMPARE(p.editor->Hooks(), QStringList{"Name"});
      QCOMPARE(p.editor->calls[0].listName, full);
      QCOMPARE(Rows(p.Lists())[1], full);
      QCOMPARE(p.Name()->text(), full);
    });
  }

  void movesVisitTheSelectedBlocksInOrder() {
    EachKind([]<class Editor>() {
      const KindFacts k = Facts<Editor>();
      ListPage<Editor> p(MakeListModel(SC_CONFIGURE_V2));
      QVERIFY(p.active);
      // Every row of the available grid, empty rows included.
      ClickCell(p.Available(), 0);
      // The range ends at row 4 at the latest, or at the last row of a shorter grid. The 4L
      // matches the type of RowCount(), since std::min needs two arguments of one type.
      ClickCell(p.Available(), std::min(p.Available()->RowCount() - 1, 4L), Qt::ShiftModifier);
      p.MoveIn();
      const bool salvo = std::is_same_v<Editor, RecordingSlvListEditor>;
      QCOMPARE(p.editor->Hooks(), salvo ? (QStringList{"Undo", "Flags"}) : QStringList{"Flags"});
      // The last call is taken because a salvo move reports "Undo" before "Flags"; the other kinds
      // report "Flags" alone.
      QCOMPARE(p.editor->calls.back().changes, k.moveAllChanges);
      if (salvo) {
        // The pair holds the old and the new value. Moving UNDO in takes it from 0 to 0x8000, and
        // moving it out gives the reverse pair.
        QCOMPARE(p.editor->calls[0].values, (std::vector<int>{0, 0x8000}));
        QCOMPARE(p.editor->calls[0].undo, 0x8000);
      }
      QCOMPARE(Cells(p.InList()), k.allIn);
      QCOMPARE(Cells(p.Available()), QStringList());
      // The refilled grid must not keep its first cell selected, or the next move would act on a
      // row the user did not pick.
      QVERIFY(p.Available()->SelectedBlocks().empty() || !p.Available()->IsSelected(0, 0));
      // Two blocks, the later one first in the grid.
      p.editor->calls.clear();
      // For levels the list reads VID, AUD, TC. Clicking row 2 and then row 0 must report TC
      // before VID, so sorting the blocks by row would break this check.
      ClickCell(p.InList(), 2);
      ClickCell(p.InList(), 0, Qt::ControlModifier);
      p.MoveOut();
      QCOMPARE(p.editor->Hooks(), QStringList{"Flags"});
      QCOMPARE(p.editor->calls[0].changes, k.outChanges);
      // Nothing selected: stored as it is, an empty array reported.
      p.editor->calls.clear();
      p.cfg->SetModified(0);
      p.MoveOut();
      QCOMPARE(p.editor->Hooks(), QStringList{"Flags"});
      QVERIFY(p.editor->calls[0].changes.isEmpty());
      // A move without a selection still stores the list and marks the configuration as modified.
      QCOMPARE(p.cfg->IsModified(), 1);
      // An empty cell names nothing here.
      p.editor->calls.clear();
      // The first row after the last name. No item in this model has an empty name, so the cell's
      // text finds nothing; sourcesFoundByNameEmptyAndShared shows the case where it does.
      ClickCell(p.Available(), p.Available()->GetLastUsedRow() + 1);
      p.MoveIn();
      QVERIFY(p.editor->calls[0].changes.isEmpty());
      // A cell outside column 0 drops the whole move.
      p.editor->calls.clear();
      p.cfg->SetModified(0);
      p.Available()->SetColCount(2);
      // Selects columns 0 and 1 of row 0. The cell in column 0 names a real item, yet it must not
      // move either: the selection is checked as a whole before anything is stored.
      p.Available()->SelectRange(0, 0, 1, 0);
      p.MoveIn();
      QVERIFY(p.editor->calls.empty());
      QCOMPARE(p.cfg->IsModified(), 0);
    });
  }

  void deletingTheLastAndTheOnlyList() {
    EachKind([]<class Editor>() {
      const KindFacts k = Facts<Editor>();
      ListPage<Editor> p(MakeListModel(SC_CONFIGURE_V2));
      QVERIFY(p.active);
      p.Click(p.F().addButton);
      p.editor->calls.clear();
      // The added list is current and last, so the selection has to go back to row 0 and load that
      // list's items again.
      p.Click(p.F().deleteButton);
      QCOMPARE(Rows(p.Lists()).size(), 1);
      QCOMPARE(SelectedRow(p.Lists()), 0);
      QCOMPARE(Cells(p.InList()), k.inList);
      p.Click(p.F().deleteButton);
      QCOMPARE(p.Lists()->GetItemCount(), 0);
      QCOMPARE(p.Name()->text(), QString());
      QCOMPARE(Cells(p.InList()), QStringList());
      // The count is that of allIn, not of initial: 4 instead of 5 for sources, and 4 instead of 3
      // for salvos. The grid after the last deletion thus differs from that of a page opened
      // without lists.
      QCOMPARE(Cells(p.Available()).size(), k.allIn.size());
      QVERIFY(p.editor->calls.empty());
      QVERIFY(p.boxes.Boxes().empty());
    });
  }

  void aStoredListWithoutANameIsRenamedUnderItsId() {
    EachKind([]<class Editor>() {
      auto cfg = MakeListModel(SC_CONFIGURE_V2);
      // All four families get a nameless list with id 7, because the lambda is the same for each
      // kind and every editor reads its own family.
      auto& l = *cfg->GetLevListsInfo().emplace_back(Zeroed<p2_com_level_list_data>());
      l.id = 7;
      cfg->GetSrcIncListsInfo().emplace_back(Zeroed<p2_com_source_inc_list_data>())->id = 7;
      cfg->GetDestIncListsInfo().emplace_back(Zeroed<p2_com_dest_inc_list_data>())->id = 7;
      cfg->GetSalvoIncListsInfo().emplace_back(Zeroed<p2_salvo_inc_list_data>())->id = 7;
      // The page takes over the model. From here on cfg is empty, and the model has to be reached
      // through p.cfg.
      ListPage<Editor> p(std::move(cfg));
      QVERIFY(p.active);
      ClickRow(p.Lists(), 1);
      QCOMPARE(p.Name()->text(), QString());
      // The edit is as empty as it is when there are no lists, but a list is current. The typed
      // name must therefore rename id 7 and not add a third list.
      p.TypeName("NAMED");
      QCOMPARE(p.editor->Hooks(), QStringList{"Name"});
      QCOMPARE(p.editor->calls[0].id, uint16_t(7));
      QCOMPARE(p.editor->calls[0].oldText, QString());
      QCOMPARE(p.editor->calls[0].newText, QString("NAMED"));
      QCOMPARE(p.Lists()->GetItemCount(), 2);
      QCOMPARE(Rows(p.Lists())[1], QString("NAMED"));
    });
  }

  void sourcesFoundByNameEmptyAndShared() {
    auto cfg = MakeListModel(SC_CONFIGURE_V2);
    AddSource(*cfg, 7, "");
    AddSource(*cfg, 8, "CAM1");
    ListPage<RecordingSrcListEditor> p(std::move(cfg));
    QVERIFY(p.active);
    // CAM1 (8) is available, but its name finds CAM1 (1), already in.
    QCOMPARE(Cells(p.Available()), (QStringList{"CAM2", "VTR1", "", "CAM1", "RENT1"}));
    ClickCell(p.Available(), 3);
    // Row 2 is the nameless source. Its empty text matches the empty name of source 7, so here an
    // empty cell does move an item.
    ClickCell(p.Available(), 2, Qt::ControlModifier);
    p.MoveIn();
    // Index 0 belongs to source 1, the first with that name; source 8 would be index 7. Index 6 is
    // source 7, whose name is empty, hence the blank at the end of the entry.
    QCOMPARE(p.editor->calls[0].changes, (QStringList{"0 0>1 CAM1", "6 0>1 "}));
    // The nameless source 7 is in the list now, shown as an empty cell.
    QCOMPARE(Cells(p.InList()), QStringList{"CAM1"});
    QCOMPARE(p.cfg->Config_Get_SrcIncList(1)->flags[6], uint8_t(1));
    // Source 8 was clicked but not moved, so a CAM1 is still on offer.
    QCOMPARE(Cells(p.Available()), (QStringList{"CAM2", "VTR1", "CAM1", "RENT1"}));
  }

  void smallScaleVariantsOfferNoReentries() {
    // The inner blocks destroy the source page before the destination page is built, so the two
    // are not open together.
    for (SC_CONFIGURE_VERSION v : {SC_CONFIGURE_TARVO, SC_CONFIGURE_MELKO}) {
      {
        // The same fill under SC_CONFIGURE_V2 also offers RENT1 and RENT2. The grid still has five
        // rows here, two of them empty.
        ListPage<RecordingSrcListEditor> p(MakeListModel(v, false));
        QCOMPARE(Cells(p.Available()), (QStringList{"CAM1", "CAM2", "VTR1"}));
        QCOMPARE(p.Available()->RowCount(), 5L);
      }
      {
        ListPage<RecordingDestListEditor> p(MakeListModel(v));
        QCOMPARE(Cells(p.Available()), (QStringList{"MON2", "TX1"}));
        QCOMPARE(p.InList()->RowCount(), 5L);
      }
    }
  }

  void itemsAddedLaterDoNotFitTheGrids() {
    ListPage<RecordingSrcListEditor> p(MakeListModel(SC_CONFIGURE_V2));
    QVERIFY(p.active);
    // The grids were sized when the page was built, with five rows for these sources. Three more
    // sources don't enlarge them.
    for (uint16_t id : {4, 5, 6}) AddSource(*p.cfg, id, "S" + std::to_string(id));
    // Adding a list refills the available grid from the current model. S6 and the reentries come
    // after the fifth row and are left out.
    p.Click(p.F().addButton);
    QCOMPARE(Cells(p.Available()), (QStringList{"CAM1", "CAM2", "VTR1", "S4", "S5"}));
    ListPage<RecordingSlvListEditor> s(MakeListModel(SC_CONFIGURE_V2));
    QVERIFY(s.active);
    AddSalvoGroup(*s.cfg, 4, "SV4");
    AddSalvoGroup(*s.cfg, 5, "SV5");
    s.Click(s.F().addButton);
    // Four rows hold SV1 to SV4, so both SV5 and UNDO drop off the end.
    QCOMPARE(Cells(s.Available()), (QStringList{"SV1", "SV2", "SV3", "SV4"}));
  }

  void theSalvoUndoEntryMovesAlone() {
    auto cfg = MakeListModel(SC_CONFIGURE_V2);
    // The move compares names without regard to case, so this group's name collides with the fixed
    // UNDO entry.
    AddSalvoGroup(*cfg, 4, "undo");
    ListPage<RecordingSlvListEditor> p(std::move(cfg));
    QVERIFY(p.active);
    QCOMPARE(Cells(p.Available()), (QStringList{"SV2", "SV3", "undo", "UNDO"}));
    // The group named "undo" moves the UNDO entry.
    ClickCell(p.Available(), 2);
    p.MoveIn();
    QCOMPARE(p.editor->Hooks(), (QStringList{"Undo", "Flags"}));
    QVERIFY(p.editor->calls[1].changes.isEmpty());
    QCOMPARE(p.editor->calls[1].undo, 0x8000);
    // Index 3 belongs to group 4, the clicked one. Its flag stays 0 because the click was taken as
    // UNDO.
    QCOMPARE(p.editor->calls[1].flags[3], uint8_t(0));
    QCOMPARE(Cells(p.InList()), (QStringList{"SV1", "UNDO"}));
    p.editor->calls.clear();
    ClickCell(p.InList(), 1);
    p.MoveOut();
    QCOMPARE(p.editor->Hooks(), (QStringList{"Undo", "Flags"}));
    QCOMPARE(p.editor->calls[0].values, (std::vector<int>{0x8000, 0}));
    QCOMPARE(p.editor->calls[0].undo, 0);
    QCOMPARE(Cells(p.InList()), QStringList{"SV1"});
    // The first fill, without any list: the groups alone.
    ListPage<RecordingSlvListEditor> empty(MakeListModel(SC_CONFIGURE_V2, false));
    QCOMPARE(Cells(empty.Available()), (QStringList{"SV1", "SV2", "SV3"}));
  }

  void leavingAListCommitsItsNameAndDeselectingKeepsIt() {
    ListPage<RecordingLevelListEditor> p(MakeListModel(SC_CONFIGURE_V2));
    QVERIFY(p.active);
    p.Click(p.F().addButton);
    p.editor->calls.clear();
    // The name typed for LList1 is stored before LEVELS A is loaded.
    p.Name()->setText("SECOND");
    ClickRow(p.Lists(), 0);
    QCOMPARE(p.editor->Hooks(), QStringList{"Name"});
    // The name must go to the list being left, id 2, and not to the row just clicked. Loading the
    // clicked list first would overwrite the pending text.
    QCOMPARE(p.editor->calls[0].id, uint16_t(2));
    QCOMPARE(p.Name()->text(), QString("LEVELS A"));
    QCOMPARE(Cells(p.InList()), QStringList{"VID"});
    // Deselected without another row: LEVELS A stays current.
    p.Lists()->SetItemState(0, 0, vkui::LVIS_SELECTED);
    QCOMPARE(SelectedRow(p.Lists()), -1);
    ClickCell(p.Available(), 0);
    p.MoveIn();
    // The editor keeps its own current list apart from the row selection. AUD, the first available
    // level beside VID, therefore still goes into list 1.
    QCOMPARE(p.editor->calls.back().id, uint16_t(1));
    QCOMPARE(Cells(p.InList()), (QStringList{"VID", "AUD"}));
  }

  void closingCommitsThePendingName() {
    ListPage<RecordingLevelListEditor> p(MakeListModel(SC_CONFIGURE_V2));
    QVERIFY(p.active);
    p.Name()->setText("CLOSING");
    // The model belongs to the page and outlives the closed window, so the stored name can be read
    // from it afterwards.
    p.editor->close();
    QCOMPARE(p.editor->Hooks(), QStringList{"Name"});
    QCOMPARE(p.cfg->Config_Get_LevelListName_ByID(1), std::string("CLOSING"));
  }

  // Hosted in a page as the shell hosts it, as in its own window, the
  // editor's controls draw in the editor's face and its name label shows
  // its whole text.
  void theControlsKeepTheEditorsFontWhenHosted() {
    EachKind([]<class Editor>() {
      const KindFacts k = Facts<Editor>();
      for (bool hosted : {false, true}) {
        const QString where = QString::fromLatin1(k.className) + (hosted ? " hosted" : " window");
        vkui::ModalRecorder boxes;
        // Locals are destroyed in reverse order. The model is declared before the host and the
        // window, so it outlives the editor that was given a bare pointer to it.
        auto cfg = MakeListModel(SC_CONFIGURE_V2);
        QWidget host;
        host.resize(1000, 700);
        std::unique_ptr<Editor> window;
        // A hosted editor is owned by its parent widget and a standalone one by the unique_ptr, so
        // neither leaks when a check returns early.
        Editor* editor = hosted ? new Editor(&host) : (window = std::make_unique<Editor>()).get();
        editor->InitData(cfg.get());
        QWidget* shown = hosted ? &host : static_cast<QWidget*>(editor);
        shown->show();
        QVERIFY2(vktest::WaitForWindowExposed(shown), qPrintable(where));
        QCOMPARE(editor->isWindow(), !hosted);
        // QFontInfo tells which face and pixel size are really used, while QFont only tells what
        // was requested.
        const QFontInfo face(editor->font());
        int checked = 0;
        for (QWidget* w : editor->template findChildren<QWidget*>()) {
          // Limits the check to labels, edits, buttons and group boxes. Other children, such as
          // the grids and containers, are not compared.
          if (!qobject_cast<QLabel*>(w) && !qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractButton*>(w) &&
              !qobject_cast<QGroupBox*>(w))
            continue;
          const QFontInfo used(w->font());
          QVERIFY2(used.family() == face.family() && used.pixelSize() == face.pixelSize(),
                   qPrintable(QStringLiteral("%1: %2 draws in %3 %4 px, the editor in %5 %6 px")
                                  .arg(where, QString::fromLatin1(w->metaObject()->className()), used.family())
                                  .arg(used.pixelSize())
                                  .arg(face.family())
                                  .arg(face.pixelSize())));
          ++checked;
        }
        // Guards against an empty pass: if the search found no controls, the loop above would
        // succeed without comparing anything.
        QVERIFY2(checked > 5, qPrintable(where));
        QLabel* label = nullptr;
        for (QLabel* l : editor->template findChildren<QLabel*>())
          if (l->text() == QString::fromLatin1(k.label)) label = l;
        QVERIFY2(label, qPrintable(where));
        // Compares the text's width in the label's own font with the space inside its frame and
        // margins. A wider font or a narrower label would cut the caption off.
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                 qPrintable(QStringLiteral("%1: \"%2\" needs %3 px of %4")
                                .arg(where, label->text())
                                .arg(label->fontMetrics().horizontalAdvance(label->text()))
                                .arg(label->contentsRect().width())));
      }
    });
  }
};

// The test class is declared in a .cpp, so its moc output has to be included after it. Without
// that include the class's meta-object would be undefined at link time.
VK_QTEST_MAIN(IncludeListEditorsTest)
#include "test_include_list_editors.moc"
