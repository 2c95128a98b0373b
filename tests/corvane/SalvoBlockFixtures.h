/*
 * Builds a small salvo and block model, shows an editor on it and turns what the editor does into
 * plain strings that a test can compare. MakeSalvoModel fills the configuration through the Add
 * helpers, and ShownEditor takes ownership of it and lends it to the editor. Tests then drive
 * lists, grids and buttons with simulated mouse and key events, and each of those helpers
 * processes pending events before it returns. The recording editors append a text for each
 * overridden hook to one list, so its order is the order of the calls.
 */
#pragma once
// Small router databases for the salvo and block editors' tests: the source
// editor's levels (AUD, VID, TC in number order), sources CAM1, CAM2, VTR1,
// destinations MON1, MON2, REC1 and the reentry RENT1 (source and
// destination 50), with two salvo groups (NEWS: MON1 <- AUD CAM2, VID CAM1;
// MON2 <- VID VTR1. SPORT: REC1 <- AUD CAM1) and two blocks (CAM2 on MON2,
// VTR1 on MON1); and editor subclasses that record their hooks.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>
#include <memory>
#include <string>

#include "QtWait.h"
#include "SourceEditorFixtures.h"
#include "corvane/editors/DlgBlockEditor.h"
#include "corvane/editors/DlgSalvoEditor.h"
#include "vkdialog/ListCtrl.h"
#include "vkdialog/StatusDisplay.h"

namespace salvotest {

using srctest::Put;
// Sources and destinations are numbered separately, so kCam1 and kMon1 are both 1 and only the
// parameter's position tells them apart.
constexpr uint16_t kCam1 = 1, kCam2 = 2, kVtr1 = 3, kMon1 = 1, kMon2 = 2, kRec1 = 3, kRent = 50;
// Entry grid columns: the destination, then the levels in number order.
constexpr int kColDest = 0, kColAud = 1, kColVid = 2, kColTc = 3;
using srctest::kAud;
using srctest::kVid;
using srctest::SaveShot;

inline void AddGroup(CSCCommonCfg& cfg, uint16_t id, const char* eng, const char* nick, const char* name) {
  p2_salvo_group_data g{};
  g.id = id;
  Put(g.engName, eng);
  Put(g.nickName, nick);
  Put(g.name, name);
  if (!cfg.Config_Set_SalvoGrpData(&g)) qFatal("salvo group fixture refused");
}

inline void AddEntry(CSCCommonCfg& cfg, uint16_t id, uint16_t group, uint16_t dest, uint16_t aud, uint16_t vid) {
  p2_com_salvo_entry_data e{};
  e.id = id;
  e.salvoGroupId = group;
  e.destId = dest;
  // The source array is indexed by level id less one: AUD (2) goes to source[1], VID (1) to
  // source[0]. Levels not written here, such as TC, stay 0.
  e.source[kAud - 1] = aud;
  e.source[kVid - 1] = vid;
  if (!cfg.Config_Set_SalvoEntryData(&e)) qFatal("salvo entry fixture refused");
}

inline void AddBlock(CSCCommonCfg& cfg, uint16_t id, uint16_t src, uint16_t dest) {
  // The braces fill the record by position. All three values are uint16_t, so swapping source and
  // destination would still compile.
  p2_blocking_data b{id, src, dest};
  if (!cfg.Config_Set_BlockingData(&b)) qFatal("block fixture refused");
}

inline std::unique_ptr<CSCCommonCfg> MakeSalvoModel(SC_CONFIGURE_VERSION version) {
  // The destination model comes first because the entries and blocks below refer to its sources
  // and destinations by id.
  auto cfg = srctest::MakeDestModel(version);
  AddGroup(*cfg, 1, "NEWS", "NEWS", "NEWS SALVO");
  AddGroup(*cfg, 2, "SPORT", "SPORT", "SPORT SALVO");
  AddEntry(*cfg, 1, 1, kMon1, kCam2, kCam1);
  AddEntry(*cfg, 2, 1, kMon2, 0, kVtr1);
  AddEntry(*cfg, 3, 2, kRec1, kCam1, 0);
  AddBlock(*cfg, 1, kCam2, kMon2);
  AddBlock(*cfg, 2, kVtr1, kMon1);
  // Cleared last, so that a flag found set later comes from the test and not from building the
  // model.
  cfg->SetModified(0);
  return cfg;
}

// The entries of a group as "DEST: AUD/VID" texts of ids, in model order.
inline QStringList EntriesOf(CSCCommonCfg& cfg, uint16_t group) {
  // For NEWS the first text is "1: 2/1", that is MON1 with CAM2 on AUD and CAM1 on VID.
  std::vector<p2_com_salvo_entry_data> entries;
  cfg.Config_Get_SalvoEntryData_ByGrpID(group, entries);
  QStringList out;
  for (const auto& e : entries)
    out << QStringLiteral("%1: %2/%3").arg(e.destId).arg(e.source[kAud - 1]).arg(e.source[kVid - 1]);
  return out;
}

inline QStringList ColumnTexts(const MySourceCug* grid, int col, long rows) {
  QStringList out;
  for (long r = 0; r < rows; ++r) out << grid->QuickGetText(col, r);
  return out;
}

// The non-empty texts from the top of a one-column grid.
inline QStringList FilledRows(const MySourceCug* grid) {
  QStringList out;
  // The first empty cell ends the reading, so rows A, B, empty, C give only A and B.
  for (long r = 0; r < grid->RowCount() && !grid->QuickGetText(0, r).isEmpty(); ++r) out << grid->QuickGetText(0, r);
  return out;
}

inline QStringList ListRows(const vkui::ListCtrl* list) {
  QStringList out;
  for (int r = 0; r < list->GetItemCount(); ++r) out << list->GetItemText(r, 0);
  return out;
}

// Gives the lowest selected row when several are selected, and -1 when none is.
inline int SelectedListRow(const vkui::ListCtrl* list) {
  for (int r = 0; r < list->GetItemCount(); ++r)
    if (list->GetItemState(r, vkui::LVIS_SELECTED)) return r;
  return -1;
}

inline void ClickListRow(vkui::ListCtrl* list, int row) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(row)).center());
  QCoreApplication::processEvents();
}

inline QPoint CellPoint(const MySourceCug* grid, int col, long row) { return grid->CellRect(col, row).center(); }

inline void ClickCell(MySourceCug* grid, int col, long row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, CellPoint(grid, col, row));
  QCoreApplication::processEvents();
}

inline void DoubleClickCell(MySourceCug* grid, int col, long row) {
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(grid, col, row));
  QCoreApplication::processEvents();
  // The second pass picks up work that handling the first may have queued.
  QCoreApplication::processEvents();
}

// Empties a cell by editing it: a character starts the edit, Backspace
// takes it away, Enter ends it.
inline void EmptyCell(MySourceCug* grid, int col, long row) {
  grid->GotoCell(col, row);
  grid->setFocus();
  QTest::keyClicks(grid, QStringLiteral("x"));
  // If the cell does not enter editing, it is left as it is and nothing is reported, so the test
  // has to check the cell itself.
  if (QLineEdit* edit = grid->EditCtrl(); edit && grid->IsEditing()) {
    // Selecting everything lets a single Backspace remove the whole text, whatever its length.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Return);
  }
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

// The hooks an editor called, each as one text.
struct HookTexts {
  QStringList hooks;
};

// The overrides only record and do not call the base class hooks.
class RecordingSalvoEditor : public VkControl::CDlgSalvoEditor, public HookTexts {
 public:
  using CDlgSalvoEditor::CDlgSalvoEditor;

 protected:
  // AUD is printed before VID: entry 2 of the model reads "#2 g1 d2 0/3".
  static QString Entry(const p2_com_salvo_entry_data* e) {
    return QStringLiteral("#%1 g%2 d%3 %4/%5")
        .arg(e->id)
        .arg(e->salvoGroupId)
        .arg(e->destId)
        .arg(e->source[kAud - 1])
        .arg(e->source[kVid - 1]);
  }
  void DoUpdateSvgEngName(p2_salvo_group_data* g, const QString& o, const QString& n) override {
    // The two-string arg fills both places in one step, so a name that itself contains a marker
    // such as %3 is not expanded.
    hooks << QStringLiteral("SvgEngName %1 %2->%3").arg(g->id).arg(o, n);
  }
  void DoUpdateSvgNickName(p2_salvo_group_data* g, const QString& o, const QString& n) override {
    hooks << QStringLiteral("SvgNickName %1 %2->%3").arg(g->id).arg(o, n);
  }
  void DoUpdateSvgName(p2_salvo_group_data* g, const QString& o, const QString& n) override {
    hooks << QStringLiteral("SvgName %1 %2->%3").arg(g->id).arg(o, n);
  }
  void DoAddSvg(p2_salvo_group_data* g) override {
    // The length is passed because a name filling all 8 bytes has no terminating zero.
    hooks << QStringLiteral("AddSvg %1 %2").arg(g->id).arg(srctest::FieldOf(g->engName, 8));
  }
  void DoUpdateSveDesID(p2_com_salvo_entry_data* e, const QString& group, int o, int n, const QString& on,
                        const QString& nn) override {
    hooks << QStringLiteral("SveDesID %1 %2 %3->%4 %5->%6").arg(Entry(e), group).arg(o).arg(n).arg(on, nn);
  }
  void DoUpdateSveSrcID(p2_com_salvo_entry_data* e, const QString& group, VkControl::SalvoSrcChanges& c) override {
    QString text = QStringLiteral("SveSrcID %1 %2").arg(Entry(e), group);
    // All changed levels of one call go into a single text, one bracket each, in the order the
    // editor lists them.
    for (const auto& change : c)
      text += QStringLiteral(" [%1 %2->%3 %4]")
                  .arg(change.levelIndex)
                  .arg(change.oldSource)
                  .arg(change.newSource)
                  .arg(change.levelName);
    hooks << text;
  }
  void DoAddSve(p2_com_salvo_entry_data* e, const QString& group) override {
    hooks << QStringLiteral("AddSve %1 %2").arg(Entry(e), group);
  }
};

class RecordingBlockEditor : public VkControl::CDlgBlockEditor, public HookTexts {
 public:
  using CDlgBlockEditor::CDlgBlockEditor;

 protected:
  void DoAddBlocking(p2_blocking_data* b, const QString& src, const QString& dest) override {
    hooks << QStringLiteral("AddBlocking #%1 %2->%3 %4 %5").arg(b->id).arg(b->srcId).arg(b->destId).arg(src, dest);
  }
};

// An editor shown on a model, active, its message boxes answered.
template <class Editor>
struct ShownEditor {
  std::unique_ptr<CSCCommonCfg> cfg;
  std::unique_ptr<Editor> editor;
  // As a member it exists before the constructor body makes the editor, so boxes raised during
  // InitData are recorded too.
  vkui::ModalRecorder boxes;
  bool active = false;

  explicit ShownEditor(std::unique_ptr<CSCCommonCfg> model, bool online = false) : cfg(std::move(model)) {
    // Set before InitData, so that the editor already finds the online state when it receives the
    // model.
    cfg->SetOnlineUpdating(online ? 1 : 0);
    editor = std::make_unique<Editor>();
    editor->resize(1000, 520);
    editor->InitData(cfg.get());
    editor->show();
    editor->activateWindow();
    // The result is only stored, so a test that depends on keyboard focus should check it first.
    active = vktest::WaitForWindowActive(editor.get());
  }
  // Destroys the editor while both the model and the box recorder still exist. Left to the reverse
  // order of the members, the recorder would go before the editor.
  ~ShownEditor() { editor.reset(); }
  template <class W = QWidget>
  W* Control(int id) const {
    return editor->template findControl<W>(id);
  }
  void Click(int id) {
    QTest::mouseClick(Control<QAbstractButton>(id), Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  QStringList Boxes() const {
    QStringList out;
    for (const auto& b : boxes.Boxes()) out << b.text;
    return out;
  }
};

}  // namespace salvotest
