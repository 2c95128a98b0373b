// Every editor refuses a name typed into a grid cell, or pasted into the
// cell's editor, that holds a character the stored form of its records (the
// code page) has no place for, with a message naming the character; the
// cell and the page opened again show the old name. A name the code page
// holds is stored in it.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "CatReentryTielineFixtures.h"
#include "DKListFixtures.h"
#include "HeldTextFixtures.h"
#include "PanelEditorFixtures.h"
#include "SKListFixtures.h"
#include "SysParamFixtures.h"
#include "corvane/editors/DlgCatEditor.h"
#include "QtTestMain.h"

namespace heldnamecells {

using namespace heldtext;

// A name cell of a grid.
struct CellName {
  const char* editor;
  std::function<std::unique_ptr<CSCCommonCfg>()> model;
  Opener open;
  int grid;
  int col;
  Prepare prepare = nullptr;
  long row = 0;
};

std::vector<CellName> CellNames() {
  using VkControl::CDlgPanelEditor;
  using VkControl::CDlgSysParamEditor;
  return {
      {"category", [] { return crttest::MakeCrtModel(SC_CONFIGURE_V2); }, OpenWith<VkControl::CDlgCatEditor>(),
       VkControl::CCategoryGridEditor::IDC_CATEGORY_LIST, 0},
      {"panel name", [] { return paneltest::MakePanelModel(SC_CONFIGURE_V3, true); }, OpenWith<CDlgPanelEditor>(),
       CDlgPanelEditor::IDC_PANEL_GRID, CDlgPanelEditor::kColName},
      // The newer layout edits the current panel in its properties (the name is the second row).
      {"panel name, properties", [] { return paneltest::MakePanelModel(SC_CONFIGURE_V2, false); },
       OpenWith<CDlgPanelEditor>(), CDlgPanelEditor::IDC_PROPERTIES_GRID, 0,
       [](vkui::DialogBase& d) {
         d.findControl<MyCug>(CDlgPanelEditor::IDC_PANEL_GRID)->GotoCell(CDlgPanelEditor::kColName, 0);
         QCoreApplication::processEvents();
       },
       1},
      {"sync reference name", [] { return systest::MakeSysModel(SC_CONFIGURE_V1); },
       OpenWith<CDlgSysParamEditor>([](CDlgSysParamEditor& e, CSCCommonCfg* c) { e.InitData(c, true, true, true); }),
       CDlgSysParamEditor::IDC_SYNCGRID, 1},
      {"salvo key list name", [] { return sklisttest::MakeSKModel(SC_CONFIGURE_V3); },
       OpenWith<VkControl::CDlgSKListEditor>(), VkControl::CDlgSKListEditor::IDC_NAME_TYPE_GRID, 0,
       [](vkui::DialogBase& d) { SelectFirstListRow(d, VkControl::CDlgSKListEditor::IDC_LIST_SKLISTS); }},
      {"data key list name", [] { return dklisttest::MakeDKModel(SC_CONFIGURE_V3); },
       OpenWith<VkControl::CDlgDKListEditor>(), VkControl::CDlgDKListEditor::IDC_NAME_TYPE_GRID, 0,
       [](vkui::DialogBase& d) { SelectFirstListRow(d, VkControl::CDlgDKListEditor::IDC_LIST_DKLISTS); }},
  };
}

// Types into the cell, or pastes into its editor, and ends the edit with
// Enter; false when no edit started.
bool PutCellText(MyCug* grid, int col, long row, const QString& text, bool pasted) {
  if (!pasted) return TypeIntoCell(grid, col, row, text);
  grid->GotoCell(col, row);
  grid->setFocus();
  QTest::keyClicks(grid, QStringLiteral("x"));
  QLineEdit* edit = grid->EditCtrl();
  if (!edit || !grid->IsEditing()) return false;
  QGuiApplication::clipboard()->setText(text);
  edit->selectAll();
  edit->paste();
  QTest::keyClick(edit, Qt::Key_Return);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  return true;
}

void RunCellName(const CellName& e, const NameText& t) {
  const QString tag = QStringLiteral("%1, %2").arg(e.editor, t.name);
  ShownEditor s(e.model(), e.open, e.prepare);
  QVERIFY2(s.active, qPrintable(tag));
  auto* grid = s.editor->findControl<MyCug>(e.grid);
  QVERIFY2(grid, qPrintable(tag));
  const QString old = grid->QuickGetText(e.col, e.row);
  QVERIFY2(!old.isEmpty(), qPrintable(tag));
  const std::vector<uint8_t> before = s.cfg->StoreImage();
  QVERIFY2(PutCellText(grid, e.col, e.row, t.text, t.pasted), qPrintable(tag + ": no edit"));
  const bool refused = t.bytes.isEmpty();
  QVERIFY2(BoxTexts(s.boxes) == (refused ? QStringList{t.box} : QStringList()),
           qPrintable(tag + ": " + BoxTexts(s.boxes).join(" | ")));
  const std::vector<uint8_t> after = s.cfg->StoreImage();
  if (refused) {
    QVERIFY2(after == before, qPrintable(tag + ": something was stored"));
    QVERIFY2(grid->QuickGetText(e.col, e.row) == old, qPrintable(tag + ": shows " + grid->QuickGetText(e.col, e.row)));
  } else {
    QVERIFY2(Contains(after, t.bytes), qPrintable(tag + ": not stored"));
  }
  s.editor.reset();
  ShownEditor again(std::move(s.cfg), e.open, e.prepare);
  const QString reopened = again.editor->findControl<MyCug>(e.grid)->QuickGetText(e.col, e.row);
  QVERIFY2(reopened == (refused ? old : t.text), qPrintable(tag + ": reopened " + reopened));
}

}  // namespace heldnamecells

using namespace heldnamecells;

class TestHeldNameCells : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(configHome_.isValid());
    qputenv("XDG_CONFIG_HOME", configHome_.path().toLocal8Bit());
  }

  void everyNameCellRefusesANameItsRecordCannotHold() {
    for (const CellName& e : CellNames())
      for (const NameText& t : kNameTexts) {
        RunCellName(e, t);
        if (QTest::currentTestFailed()) return;
      }
  }

 private:
  QTemporaryDir configHome_;
};

VK_QTEST_MAIN(TestHeldNameCells)
#include "test_held_name_cells.moc"
