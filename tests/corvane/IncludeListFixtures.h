/*
 * Builds a small router model in memory, shows one of the four list editors on it and logs the
 * hooks that editor calls. MakeListModel puts levels through the configuration's own setter and
 * appends the other records straight to its vectors. Each Recording editor is the real editor with
 * its hooks overridden to write into ListHookLog, which copies the list as it stands at the call.
 * ListPage owns model and editor and finds controls by the ids in Family(), so one template serves
 * every kind. A test builds a model, hands it to ListPage, clicks or types, then reads calls.
 */
#pragma once
// Small router databases for the include-list editors' tests: levels VID,
// AUD and TC; sources CAM1, CAM2, VTR1; destinations MON1, MON2, TX1; two
// reentries (RENT1 under source 50 and destination 60, RENT2 under source
// 2 and destination 3, which a source and a destination already have);
// salvo groups SV1 to SV3; one list of each kind holding its kind's first
// item. And editor subclasses that record their hooks.
#include <QApplication>
#include <QLineEdit>
#include <QtTest>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "LevelCompFixtures.h"
#include "QtWait.h"
#include "TestPictures.h"
#include "corvane/listeditors/DlgDestListEditor.h"
#include "corvane/listeditors/DlgLevelListEditor.h"
#include "corvane/listeditors/DlgSlvListEditor.h"
#include "corvane/listeditors/DlgSrcListEditor.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/ListCtrl.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MySourceCug.h"

namespace inclisttest {

// The field is zeroed first, so nothing of an older text stays behind a shorter one. A text of N
// or more characters is cut to N and leaves no terminating zero, so such a field must be read with
// a length limit, as ListHookLog::Log does.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N));
}

// The memset reaches padding bytes too, so records can be compared as raw bytes. R must be a plain
// record: virtual functions or owning members would not survive having their bytes overwritten.
template <class R>
std::unique_ptr<R> Zeroed() {
  auto r = std::make_unique<R>();
  std::memset(static_cast<void*>(r.get()), 0, sizeof(R));
  return r;
}

inline void AddSource(CSCCommonCfg& cfg, uint16_t id, const std::string& eng) {
  auto s = Zeroed<p2_com_source_data>();
  s->id = id;
  s->number = id;
  Put(s->engName, eng);
  Put(s->nickName, eng);
  Put(s->name, eng);
  cfg.GetSourcesInfo().push_back(std::move(s));
}

inline void AddDest(CSCCommonCfg& cfg, uint16_t id, const std::string& eng) {
  auto d = Zeroed<p2_com_destination_data>();
  d->id = id;
  d->number = id;
  Put(d->engName, eng);
  Put(d->nickName, eng);
  Put(d->name, eng);
  cfg.GetDestinationsInfo().push_back(std::move(d));
}

// Each given value is stored both as id and as number, which fits because AddSource and AddDest
// use one value for both. The two ends need not exist: MakeListModel adds no source 50 or
// destination 60 for RENT1.
inline void AddReentry(CSCCommonCfg& cfg, uint16_t id, const std::string& eng, uint16_t srcId, uint16_t destId) {
  auto r = Zeroed<p2_com_reentry_data>();
  r->id = id;
  Put(r->engName, eng);
  Put(r->nickName, eng);
  Put(r->name, eng);
  r->srcId = srcId;
  r->srcNumber = srcId;
  r->destId = destId;
  r->destNumber = destId;
  cfg.GetReentriesInfo().push_back(std::move(r));
}

inline void AddSalvoGroup(CSCCommonCfg& cfg, uint16_t id, const std::string& eng) {
  auto g = Zeroed<p2_salvo_group_data>();
  g->id = id;
  Put(g->engName, eng);
  Put(g->nickName, eng);
  Put(g->name, eng);
  cfg.GetSvgInfo().push_back(std::move(g));
}

inline std::unique_ptr<CSCCommonCfg> MakeListModel(SC_CONFIGURE_VERSION version, bool withLists = true) {
  auto cfg = CSCCommonCfg::CreateConfiguration(version, nullptr);
  const char* nicks[] = {"VID", "AUD", "TC"};
  for (uint16_t id = 1; id <= 3; ++id) {
    p2_com_level_data level{};
    level.id = id;
    level.levelNumber = id;
    Put(level.nickName, nicks[id - 1]);
    Put(level.name, std::string(nicks[id - 1]) + " level");
    level.numInputs = 16;
    level.numOutputs = 16;
    if (cfg->Config_Set_LevelData(&level) != 0) qFatal("level fixture refused");
  }
  AddSource(*cfg, 1, "CAM1");
  AddSource(*cfg, 2, "CAM2");
  AddSource(*cfg, 3, "VTR1");
  AddDest(*cfg, 1, "MON1");
  AddDest(*cfg, 2, "MON2");
  AddDest(*cfg, 3, "TX1");
  AddReentry(*cfg, 1, "RENT1", 50, 60);
  AddReentry(*cfg, 2, "RENT2", 2, 3);
  AddSalvoGroup(*cfg, 1, "SV1");
  AddSalvoGroup(*cfg, 2, "SV2");
  AddSalvoGroup(*cfg, 3, "SV3");
  if (withLists) {
    auto l = Zeroed<p2_com_level_list_data>();
    l->id = 1;
    Put(l->name, "LEVELS A");
    // Flag 0 belongs to the first item, so this list holds VID alone; the other flags stay 0 from
    // Zeroed. The next three lists do the same with CAM1, MON1 and SV1.
    l->flags[0] = 1;
    cfg->GetLevListsInfo().push_back(std::move(l));
    auto s = Zeroed<p2_com_source_inc_list_data>();
    s->id = 1;
    Put(s->name, "SOURCES A");
    s->flags[0] = 1;
    cfg->GetSrcIncListsInfo().push_back(std::move(s));
    auto d = Zeroed<p2_com_dest_inc_list_data>();
    d->id = 1;
    Put(d->name, "DESTS A");
    d->flags[0] = 1;
    cfg->GetDestIncListsInfo().push_back(std::move(d));
    auto v = Zeroed<p2_salvo_inc_list_data>();
    v->id = 1;
    Put(v->name, "SALVOS A");
    v->flags[0] = 1;
    cfg->GetSalvoIncListsInfo().push_back(std::move(v));
  }
  // This comes after the last record is stored, so a modified mark seen later does not stem from
  // the setup.
  cfg->SetModified(0);
  return cfg;
}

// One hook call: its name, the list it was given (id, name, UNDO word,
// flags), the texts or values and the change records.
struct ListHookCall {
  QString hook;
  uint16_t id = 0;
  QString listName;
  int undo = 0;
  std::vector<uint8_t> flags;
  QString oldText, newText;
  std::vector<int> values;
  QStringList changes;  // "index old>new name"
};

struct ListHookLog {
  std::vector<ListHookCall> calls;
  QStringList Hooks() const {
    QStringList out;
    for (const auto& c : calls) out << c.hook;
    return out;
  }
  // Copies the id, name and flags, so the entry keeps the list's state at the hook call even if
  // the editor changes it afterwards. The returned reference points into calls and is valid only
  // until the next push_back, so callers must fill in the rest at once.
  template <class R>
  ListHookCall& Log(const char* hook, const R* list) {
    ListHookCall call;
    call.hook = QString::fromLatin1(hook);
    call.id = list->id;
    call.listName = QString::fromLatin1(list->name, static_cast<int>(strnlen(list->name, 32)));
    call.flags.assign(list->flags, list->flags + sizeof list->flags);
    // Decided at compile time: a record type without value16 keeps undo at 0 instead of failing to
    // compile.
    if constexpr (requires { list->value16; }) call.undo = list->value16;
    calls.push_back(call);
    return calls.back();
  }
  // A change at index 2 from 0 to 1 with the name TC is recorded as "2 0>1 TC". The name is
  // inserted last, so a percent sign and digit inside it are not taken for a placeholder.
  template <class R, class C>
  void LogChanges(const char* hook, const R* list, const std::vector<C>& changes) {
    ListHookCall& call = Log(hook, list);
    for (const C& c : changes)
      call.changes << QStringLiteral("%1 %2>%3 %4").arg(c.index).arg(c.oldValue).arg(c.newValue).arg(c.name);
  }
  template <class R>
  void LogTexts(const char* hook, const R* list, const QString& o, const QString& n) {
    ListHookCall& call = Log(hook, list);
    call.oldText = o;
    call.newText = n;
  }
};

class RecordingLevelListEditor : public VkControl::CDlgLevelListEditor, public ListHookLog {
 public:
  using CDlgLevelListEditor::CDlgLevelListEditor;

 protected:
  void DoUpdateLevListName(p2_com_level_list_data* l, const QString& o, const QString& n) override {
    LogTexts("Name", l, o, n);
  }
  void DoUpdateLevFlags(p2_com_level_list_data* l, VkControl::LevelListChanges& c) override {
    LogChanges("Flags", l, c);
  }
  void DoAddLevList(p2_com_level_list_data* l) override { Log("Add", l); }
};

class RecordingSrcListEditor : public VkControl::CDlgSrcListEditor, public ListHookLog {
 public:
  using CDlgSrcListEditor::CDlgSrcListEditor;

 protected:
  void DoUpdateSrcIncListName(p2_com_source_inc_list_data* l, const QString& o, const QString& n) override {
    LogTexts("Name", l, o, n);
  }
  void DoUpdateSrcFlags(p2_com_source_inc_list_data* l, VkControl::SrcListChanges& c) override {
    LogChanges("Flags", l, c);
  }
  void DoAddSrcIncList(p2_com_source_inc_list_data* l) override { Log("Add", l); }
};

class RecordingDestListEditor : public VkControl::CDlgDestListEditor, public ListHookLog {
 public:
  using CDlgDestListEditor::CDlgDestListEditor;

 protected:
  void DoUpdateDesIncListName(p2_com_dest_inc_list_data* l, const QString& o, const QString& n) override {
    LogTexts("Name", l, o, n);
  }
  void DoUpdateDesFlags(p2_com_dest_inc_list_data* l, VkControl::DesListChanges& c) override {
    LogChanges("Flags", l, c);
  }
  void DoAddDesIncList(p2_com_dest_inc_list_data* l) override { Log("Add", l); }
};

class RecordingSlvListEditor : public VkControl::CDlgSlvListEditor, public ListHookLog {
 public:
  using CDlgSlvListEditor::CDlgSlvListEditor;

 protected:
  void DoUpdateSVIncListName(p2_salvo_inc_list_data* l, const QString& o, const QString& n) override {
    LogTexts("Name", l, o, n);
  }
  // The values come from the arguments, while the entry's undo field is read from the list, so a
  // test can tell whether the list already held the new value when the hook ran.
  void DoUpdateSVIncFlag(p2_salvo_inc_list_data* l, int o, int n) override { Log("Undo", l).values = {o, n}; }
  void DoUpdateSVFlags(p2_salvo_inc_list_data* l, VkControl::SvListChanges& c) override { LogChanges("Flags", l, c); }
  void DoAddSVIncList(p2_salvo_inc_list_data* l) override { Log("Add", l); }
};

// The texts of a grid's column 0 down to its last used row.
inline QStringList Cells(const MySourceCug* grid) {
  QStringList out;
  // The last used row is included and an empty cell adds an empty text, so positions in the result
  // equal row numbers. A last used row of -1 gives an empty list.
  for (long r = 0; r <= grid->GetLastUsedRow(); ++r) out << grid->QuickGetText(0, r);
  return out;
}

// The list-control and name-field helpers of the record editors' tests.
using levcomptest::ClickRow;
using levcomptest::Rows;
using levcomptest::SelectedRow;
using levcomptest::TypeAndLeave;

inline void ClickCell(MySourceCug* grid, long row, Qt::KeyboardModifiers mods = {}) {
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, grid->CellRect(0, row).center());
  QCoreApplication::processEvents();
}

// An editor of any kind shown on a model, active, its message boxes answered.
template <class Editor>
struct ListPage {
  // Declared before the editor and so destroyed after it, because the editor is given a raw
  // pointer to this model.
  std::unique_ptr<CSCCommonCfg> cfg;
  std::unique_ptr<Editor> editor;
  vkui::ModalRecorder boxes;
  bool active = false;

  // The recorder in boxes is already constructed when this body runs, so it is in place before
  // InitData can raise a message box. A window that does not become active fails nothing here; the
  // test has to check active itself.
  explicit ListPage(std::unique_ptr<CSCCommonCfg> model) : cfg(std::move(model)) {
    editor = std::make_unique<Editor>();
    editor->InitData(cfg.get());
    editor->show();
    editor->activateWindow();
    active = vktest::WaitForWindowActive(editor.get());
  }
  const VkControl::IncludeListFamily& F() const { return editor->Family(); }
  template <class W = QWidget>
  W* Control(int id) const {
    return editor->template findControl<W>(id);
  }
  QLineEdit* Name() const { return Control<QLineEdit>(F().nameField); }
  vkui::ListCtrl* Lists() const { return Control<vkui::ListCtrl>(F().listCtrl); }
  MySourceCug* InList() const { return editor->GetListGrid(); }
  MySourceCug* Available() const { return editor->GetAvailableGrid(); }
  void Click(int id) {
    QTest::mouseClick(Control<QAbstractButton>(id), Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  void TypeName(const QString& text) { TypeAndLeave(Name(), text, Lists()); }
  void MoveIn() { Click(F().moveIn); }
  void MoveOut() { Click(F().moveOut); }
};

}  // namespace inclisttest
