#pragma once
// Small router databases for the source and destination editors' tests:
// three levels of 16 inputs and outputs (their numbers order them AUD, VID,
// TC), three sources (one with an input above its level's count, one with a
// tieline source on VID from AUD), a reentry, three destinations (V2: VID and
// AUD share a component, numbers 201 to 203 apart from the ids 1 to 3), and
// editor subclasses that record their hooks (and, for the first, commands).
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QtTest>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RecordPageSupport.h"
#include "TestPictures.h"
#include "corvane/editors/DlgDestinationEditor.h"
#include "corvane/editors/DlgSourceEditor.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MySourceCug.h"

namespace srctest {

constexpr uint16_t kVid = 1, kAud = 2, kTc = 3;
// Grid columns of the levels (level-number order) and of the names.
constexpr int kColNumber = 0, kColName = 1, kColPanel = 2, kColLong = 3, kColAud = 4, kColVid = 5, kColTc = 6;

template <size_t N>
void Put(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  std::memcpy(field, text, std::min(std::strlen(text), N));
}

inline std::unique_ptr<CSCCommonCfg> MakeModel(SC_CONFIGURE_VERSION version) {
  auto cfg = CSCCommonCfg::CreateConfiguration(version, nullptr);
  const struct {
    uint16_t id, number;
    const char* nick;
  } levels[] = {{kVid, 2, "VID"}, {kAud, 1, "AUD"}, {kTc, 3, "TC"}};
  for (const auto& l : levels) {
    p2_com_level_data level{};
    level.id = l.id;
    level.levelNumber = l.number;
    Put(level.nickName, l.nick);
    Put(level.name, (std::string(l.nick) + " level").c_str());
    level.numInputs = 16;
    level.numOutputs = 16;
    if (cfg->Config_Set_LevelData(&level) != 0) qFatal("level fixture refused");
  }
  // V2, V3 and Melko number their sources apart from the ids.
  const bool numbered = version == SC_CONFIGURE_V2 || version == SC_CONFIGURE_V3 || version == SC_CONFIGURE_MELKO;
  const struct {
    uint16_t id;
    const char *eng, *nick, *name;
    uint16_t vid, aud;
  } sources[] = {{1, "CAM1", "CAM1", "CAMERA 1", 1, 1},
                 {2, "CAM2", "CAM2", "CAMERA 2", 20, 2},
                 {3, "VTR1", "VTR1", "VTR 1", 0, 3}};
  for (const auto& s : sources) {
    p2_com_source_data src{};
    src.id = s.id;
    src.number = numbered ? static_cast<uint16_t>(100 + s.id) : s.id;
    Put(src.engName, s.eng);
    Put(src.nickName, s.nick);
    Put(src.name, s.name);
    src.input[kVid - 1] = s.vid;
    src.input[kAud - 1] = s.aud;
    if (!cfg->Config_Set_SrcData(&src)) qFatal("source fixture refused");
  }
  // Tielines into VID from AUD and from TC; VTR1 takes VID from AUD input 5.
  for (uint16_t from : {kAud, kTc}) {
    auto t = std::make_unique<p2_tieline_data>();
    std::memset(static_cast<void*>(t.get()), 0, sizeof *t);
    t->id = from;
    Put(t->engName, from == kAud ? "TIE1" : "TIE2");
    t->srcLevel = kVid;
    t->destLevel = from;
    t->inputNumber = 16;
    t->outputNumber = 16;
    cfg->GetTielinesInfo().push_back(std::move(t));
  }
  p2_tieline_source_data tie{1, 3, kVid, kAud, 5};
  if (version != SC_CONFIGURE_TARVO && version != SC_CONFIGURE_MELKO && !cfg->Config_Set_TielineSrcData(&tie))
    qFatal("tieline source fixture refused");
  if (version == SC_CONFIGURE_TARVO) {
    // Held but never shown by the small-scale variants.
    cfg->GetTielineSrcsInfo().push_back(std::make_unique<p2_tieline_source_data>(tie));
  }
  auto r = std::make_unique<p2_com_reentry_data>();
  std::memset(static_cast<void*>(r.get()), 0, sizeof *r);
  r->id = 9;
  Put(r->engName, "RENT1");
  Put(r->nickName, "RENT1");
  Put(r->name, "REENTRY 1");
  r->srcId = 50;
  r->srcNumber = 150;
  r->destId = 50;
  r->destNumber = 150;
  cfg->GetReentriesInfo().push_back(std::move(r));
  cfg->SetModified(0);
  return cfg;
}

struct HookCall {
  QString hook;
  uint16_t id = 0;
  QString oldText, newText;
  int oldValue = 0, newValue = 0;
  VkControl::LevelInputChanges changes;
  std::vector<uint8_t> record;  // the record's bytes as the hook got them
};

template <class Change>
VkControl::LevelInputChanges AsInputChanges(const std::vector<Change>& changes) {
  VkControl::LevelInputChanges out;
  for (const auto& c : changes) {
    if constexpr (std::is_same_v<Change, VkControl::LEVEL_OUTPUT_CHANGE>)
      out.push_back({c.levelIndex, c.oldOutput, c.newOutput, c.levelName});
    else
      out.push_back(c);
  }
  return out;
}

// Records the hooks of either editor; the grid commands stay the editor's own.
template <class Editor>
class HookRecorder : public Editor {
 public:
  using Record = typename Editor::Record;
  using Changes = typename Editor::Changes;
  using Editor::Editor;
  using Editor::IsLevelConflict;
  using Editor::IsOnlineUpdate;
  using Editor::SelectDefaultCell;

  std::vector<HookCall> calls;
  QStringList Hooks() const {
    QStringList names;
    for (const auto& c : calls) names << c.hook;
    return names;
  }

 protected:
  void Add(const char* hook, const Record* r, const QString& o = QString(), const QString& n = QString(), int ov = 0,
           int nv = 0, const VkControl::LevelInputChanges& c = {}) {
    HookCall call;
    call.hook = QString::fromLatin1(hook);
    call.id = r->id;
    call.oldText = o;
    call.newText = n;
    call.oldValue = ov;
    call.newValue = nv;
    call.changes = c;
    const auto* bytes = reinterpret_cast<const uint8_t*>(r);
    call.record.assign(bytes, bytes + sizeof *r);
    calls.push_back(call);
  }
  void DoUpdateEngName(Record* r, const QString& o, const QString& n) override { Add("EngName", r, o, n); }
  void DoUpdateNickName(Record* r, const QString& o, const QString& n) override { Add("NickName", r, o, n); }
  void DoUpdateName(Record* r, const QString& o, const QString& n) override { Add("Name", r, o, n); }
  void DoUpdateOrder(Record* r, const int& o, const int& n) override { Add("Order", r, {}, {}, o, n); }
};

class RecordingSourceEditor : public HookRecorder<VkControl::CDlgSourceEditor> {
 public:
  using HookRecorder::HookRecorder;

  QStringList commands;

 protected:
  void DoUpdateLevInput(p2_com_source_data* s, VkControl::LevelInputChanges& c) override {
    Add("LevInput", s, {}, {}, 0, 0, c);
  }
  void DoAddSrc(p2_com_source_data* s) override { Add("AddSrc", s); }
  void OnCopySelected() override { commands << QStringLiteral("Copy"); }
  void OnCutSelected() override { commands << QStringLiteral("Cut"); }
  void OnDeleteSelected() override { commands << QStringLiteral("Delete"); }
  void OnSelectedAll() override { commands << QStringLiteral("SelectAll"); }
  void OnPasteSelected(int col, long row) override { commands << QStringLiteral("Paste %1 %2").arg(col).arg(row); }
};

// Types the text into the cell and ends the edit with Enter; the posted
// edit-finish is handled before it returns.
inline void TypeInto(MySourceCug* grid, int col, long row, const QString& text) {
  grid->GotoCell(col, row);
  grid->setFocus();
  QTest::keyClicks(grid, text.left(1));
  if (QLineEdit* edit = grid->EditCtrl(); edit && grid->IsEditing()) {
    QTest::keyClicks(edit, text.mid(1));
    QTest::keyClick(edit, Qt::Key_Return);
  }
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

// Either editor shown on a model, driven like a user.
template <class Editor>
struct EditorPage : recordpage::ShownEditor<Editor> {
  using Record = typename Editor::Record;
  using recordpage::ShownEditor<Editor>::cfg;
  using recordpage::ShownEditor<Editor>::editor;
  MySourceCug* grid = nullptr;

  explicit EditorPage(std::unique_ptr<CSCCommonCfg> model, const QString& prefix = QString())
      : recordpage::ShownEditor<Editor>(std::move(model)) {
    editor->SetProfileKey(prefix);
    editor->resize(900, 420);
    editor->InitData(cfg.get());
    grid = editor->GetGrid();
    this->Show();
  }

  QPoint CellPoint(int col, long row) const { return grid->CellRect(col, row).center(); }
  void Click(int col, long row, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseClick(grid->viewport(), b, Qt::NoModifier, CellPoint(col, row));
  }
  void Type(int col, long row, const QString& text) { TypeInto(grid, col, row, text); }
  QString Text(int col, long row) const { return grid->QuickGetText(col, row); }
  // Selects the block and chooses the command in the menu of its first cell.
  void Command(vkui::ModalRecorder& recorder, int id, int c0, long r0, int c1, long r1) {
    grid->ClearSelections();
    grid->GotoCell(c0, r0);
    grid->SelectRange(c0, r0, c1, r1);
    recorder.AnswerMenus({id});
    Click(c0, r0, Qt::RightButton);
    QCoreApplication::processEvents();
  }
  Record Stored(uint16_t id) const {
    Record r{};
    if constexpr (std::is_same_v<Record, p2_com_source_data>)
      cfg->Config_GetSrcData_ById(id, &r);
    else
      cfg->Config_GetDestData_ById(id, &r);
    return r;
  }
};

// The source editor with its commands recorded, shown on a model.
struct Page : EditorPage<RecordingSourceEditor> {
  explicit Page(SC_CONFIGURE_VERSION version, const QString& prefix = QString()) : Page(MakeModel(version), prefix) {}
  Page(std::unique_ptr<CSCCommonCfg> model, const QString& prefix = QString()) : EditorPage(std::move(model), prefix) {}
  vkgrid::GridCell Cell(int col, long row) const {
    vkgrid::GridCell c;
    grid->GetCell(col, row, &c);
    return c;
  }
};

// The source model with three destinations: MON1 (VID 1, AUD 4), MON2 (VID
// 2, AUD 20 above the level) and REC1 (AUD 3); V2 numbers them 201 to 203
// and lets VID and AUD share component 7; sync references "REF1" and "".
inline std::unique_ptr<CSCCommonCfg> MakeDestModel(SC_CONFIGURE_VERSION version) {
  auto cfg = MakeModel(version);
  const bool numbered = version == SC_CONFIGURE_V2 || version == SC_CONFIGURE_V3 || version == SC_CONFIGURE_MELKO;
  if (version == SC_CONFIGURE_V2) {
    for (uint16_t id : {kVid, kAud}) {
      p2_com_level_data* level = cfg->Config_Get_Level(id);
      level->compCount = 1;
      level->compIds[0] = 7;
    }
  }
  const struct {
    uint16_t id;
    const char *eng, *nick, *name;
    uint16_t vid, aud;
  } dests[] = {{1, "MON1", "MON1", "MONITOR 1", 1, 4},
               {2, "MON2", "MON2", "MONITOR 2", 2, 20},
               {3, "REC1", "REC1", "RECORDER 1", 0, 3}};
  for (const auto& d : dests) {
    p2_com_destination_data dest{};
    dest.id = d.id;
    dest.number = numbered ? static_cast<uint16_t>(200 + d.id) : d.id;
    Put(dest.engName, d.eng);
    Put(dest.nickName, d.nick);
    Put(dest.name, d.name);
    dest.output[kVid - 1] = d.vid;
    dest.output[kAud - 1] = d.aud;
    if (!cfg->Config_Set_DestData(&dest)) qFatal("destination fixture refused");
  }
  Put(cfg->GetSystemParamData()->syncRef1Name, "REF1");
  std::memset(cfg->GetSystemParamData()->syncRef2Name, 0, 8);
  cfg->SetModified(0);
  return cfg;
}

class CommandSourceEditor : public HookRecorder<VkControl::CDlgSourceEditor> {
 public:
  using HookRecorder::HookRecorder;

 protected:
  void DoUpdateLevInput(p2_com_source_data* s, VkControl::LevelInputChanges& c) override {
    Add("Levels", s, {}, {}, 0, 0, c);
  }
  void DoAddSrc(p2_com_source_data* s) override { Add("Add", s); }
};

class RecordingDestinationEditor : public HookRecorder<VkControl::CDlgDestinationEditor> {
 public:
  using HookRecorder::HookRecorder;

 protected:
  void DoUpdateLevOutput(p2_com_destination_data* d, VkControl::LevelOutputChanges& c) override {
    Add("Levels", d, {}, {}, 0, 0, AsInputChanges(c));
  }
  void DoAddDest(p2_com_destination_data* d) override { Add("Add", d); }
};

using DestPage = EditorPage<RecordingDestinationEditor>;
using SourceCommandPage = EditorPage<CommandSourceEditor>;

inline QString FieldOf(const char* field, size_t n) {
  return QString::fromLatin1(field, static_cast<int>(strnlen(field, n)));
}

using vktest::SaveShot;

}  // namespace srctest
