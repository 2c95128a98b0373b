/*
 * Builds a router configuration in memory and wraps the editors so that tests can see which update
 * hooks they fire. MakeCrtModel sets the levels through the model's own call, writes the other
 * records straight into its arrays and hands the caller ownership. The recording editors append
 * one HookCall per hook to the HookLog they inherit, so a test drives a page and then reads the
 * calls in order.
 */
#pragma once
// Small router databases for the category, reentry and tieline pages: two
// levels of 16 inputs and outputs (VID and AUD), five categories, two
// sources, two destinations, two reentries, two tielines between the levels
// and one whose output level does not exist (held as it is, past the
// model's checks); and page subclasses that record their hooks.
#include <QApplication>
#include <QLineEdit>
#include <QtTest>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RecordPageSupport.h"
#include "TestPictures.h"
#include "corvane/editors/DlgCatEditor.h"
#include "corvane/editors/DlgReentryEditor.h"
#include "corvane/editors/DlgSSSCCatEditor.h"
#include "corvane/editors/DlgTielineEditor.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/ListCtrl.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MyCug.h"

namespace crttest {

// MakeCrtModel uses the first two both as level id and as levelNumber; the third must stay a value
// for which it creates no level.
constexpr uint16_t kVid = 1, kAud = 2, kMissingLevel = 9;

using recordpage::Fill;
using recordpage::TextOf;

// Adds a record that is zero in every byte except its id, so a field the fixture does not set
// reads as 0 or empty text. T must be plain data, since memset would wipe members with
// constructors.
template <class T>
T& Append(CfgRecordArray<T>& array, uint16_t id) {
  array.push_back(std::make_unique<T>());
  std::memset(static_cast<void*>(array.back().get()), 0, sizeof(T));
  array.back()->id = id;
  return *array.back();
}

// The position fixes the id in MakeCrtModel: CAM gets 1 and STUDIO12 gets 5, so reordering
// renumbers them.
inline const char* const kCategories[] = {"CAM", "VTR", "GFX", "SERVER", "STUDIO12"};

inline std::unique_ptr<CSCCommonCfg> MakeCrtModel(SC_CONFIGURE_VERSION version) {
  auto cfg = CSCCommonCfg::CreateConfiguration(version, nullptr);
  for (uint16_t id : {kVid, kAud}) {
    p2_com_level_data level{};
    level.id = id;
    level.levelNumber = id;
    Fill(level.nickName, id == kVid ? "VID" : "AUD");
    Fill(level.name, id == kVid ? "VIDEO" : "AUDIO");
    level.numInputs = 16;
    level.numOutputs = 16;
    // Zero means accepted. A refusal aborts the whole test run, because the tielines below would
    // otherwise name levels the model does not have.
    if (cfg->Config_Set_LevelData(&level) != 0) qFatal("level fixture refused");
  }
  uint16_t catId = 1;
  for (const char* name : kCategories) Fill(Append(cfg->GetCatsInfo(), catId++).name, name);
  // Sources and destinations 1 and 2, numbered 1 and 2.
  for (uint16_t id : {1, 2}) {
    auto& s = Append(cfg->GetSourcesInfo(), id);
    s.number = id;
    Fill(s.engName, "SRC" + std::to_string(id));
    Fill(s.nickName, "SRCN" + std::to_string(id));
    Fill(s.name, "SOURCE " + std::to_string(id));
    auto& d = Append(cfg->GetDestinationsInfo(), id);
    d.number = id;
    Fill(d.engName, "DST" + std::to_string(id));
    Fill(d.nickName, "DSTN" + std::to_string(id));
    Fill(d.name, "DESTINATION " + std::to_string(id));
  }
  // Reentries 1 and 2: source and destination ids 11 and 12, numbers 21 and 22.
  for (uint16_t id : {1, 2}) {
    auto& r = Append(cfg->GetReentriesInfo(), id);
    Fill(r.engName, "RE" + std::to_string(id));
    Fill(r.nickName, "REN" + std::to_string(id));
    Fill(r.name, "REENTRY " + std::to_string(id));
    // Record id, end ids and numbers lie in separate ranges (1, 11 and 21 for the first reentry),
    // so a mix-up between the three shows in a test.
    r.srcId = static_cast<uint16_t>(10 + id);
    r.destId = static_cast<uint16_t>(10 + id);
    r.srcNumber = static_cast<uint16_t>(20 + id);
    r.destNumber = static_cast<uint16_t>(20 + id);
  }
  // TL1: VID output 1 into AUD input 1; TL2: AUD output 2 into VID input 2;
  // BAD: an output level that does not exist.
  const struct {
    uint16_t id;
    const char* eng;
    // The output belongs to destLevel and the input to srcLevel: TL1 has destLevel 1 with output 1
    // and srcLevel 2 with input 1.
    uint16_t destLevel, output, srcLevel, input;
  } tielines[] = {{1, "TL1", kVid, 1, kAud, 1}, {2, "TL2", kAud, 2, kVid, 2}, {3, "BAD", kMissingLevel, 3, kVid, 3}};
  for (const auto& t : tielines) {
    auto& r = Append(cfg->GetTielinesInfo(), t.id);
    Fill(r.engName, t.eng);
    Fill(r.nickName, std::string(t.eng) + "N");
    Fill(r.name, std::string("TIELINE ") + t.eng);
    r.destLevel = t.destLevel;
    r.outputNumber = t.output;
    r.srcLevel = t.srcLevel;
    r.inputNumber = t.input;
  }
  // Has to come after the writes above, so that a modified flag seen later does not stem from this
  // setup.
  cfg->SetModified(0);
  return cfg;
}

// Text hooks fill oldText and newText, number hooks put old then new in values, and level hooks
// fill both.
struct HookCall {
  QString hook;
  QString oldText, newText;
  std::vector<int> values;
  uint16_t id = 0;
};

struct HookLog {
  std::vector<HookCall> calls;
  QStringList Hooks() const {
    QStringList out;
    for (const auto& c : calls) out << c.hook;
    return out;
  }
};

// Base is the category editor to observe. The overrides record without calling Base, so its own
// versions of these two hooks do not run.
template <class Base>
class RecordingCatEditor : public Base, public HookLog {
 public:
  using Base::Base;
  using Base::OnMessage;

 protected:
  void DoUpdateCatName(p2_category_data* r, const QString& o, const QString& n) override {
    calls.push_back({"CatName", o, n, {}, r->id});
  }
  void DoAddCat(p2_category_data* r) override { calls.push_back({"AddCat", {}, TextOf(r->name), {}, r->id}); }
};

class RecordingReentryEditor : public VkControl::CDlgReentryEditor, public HookLog {
 public:
  using CDlgReentryEditor::CDlgReentryEditor;
  using CDlgReentryEditor::GetCurrentReentry;

 protected:
  void Add(const char* hook, p2_com_reentry_data* r, const QString& o = {}, const QString& n = {},
           std::vector<int> v = {}) {
    calls.push_back({QString::fromLatin1(hook), o, n, std::move(v), r->id});
  }
  void DoUpdateName(p2_com_reentry_data* r, const QString& o, const QString& n) override { Add("Name", r, o, n); }
  void DoUpdateNickName(p2_com_reentry_data* r, const QString& o, const QString& n) override {
    Add("NickName", r, o, n);
  }
  void DoUpdateEngName(p2_com_reentry_data* r, const QString& o, const QString& n) override { Add("EngName", r, o, n); }
  void DoUpdateSrcNumber(p2_com_reentry_data* r, int o, int n) override { Add("SrcNumber", r, {}, {}, {o, n}); }
  void DoUpdateDesNumber(p2_com_reentry_data* r, int o, int n) override { Add("DesNumber", r, {}, {}, {o, n}); }
  void DoAddReentry(p2_com_reentry_data* r) override { Add("AddReentry", r); }
};

class RecordingTielineEditor : public VkControl::CDlgTielineEditor, public HookLog {
 public:
  using CDlgTielineEditor::CDlgTielineEditor;
  using CDlgTielineEditor::GetCurrentTieline;

 protected:
  void Add(const char* hook, const QString& o = {}, const QString& n = {}, std::vector<int> v = {}) {
    // These hooks are passed no record, so the id is read from the editor's current tieline at the
    // moment of the call.
    calls.push_back({QString::fromLatin1(hook), o, n, std::move(v), GetCurrentTieline().id});
  }
  void DoUpdateEngName(const QString& o, const QString& n) override { Add("EngName", o, n); }
  void DoUpdateNickName(const QString& o, const QString& n) override { Add("NickName", o, n); }
  void DoUpdateName(const QString& o, const QString& n) override { Add("Name", o, n); }
  void DoUpdateOutputLev(int o, int n, const QString& on, const QString& nn) override {
    Add("OutputLev", on, nn, {o, n});
  }
  void DoUpdateOutputNum(int o, int n) override { Add("OutputNum", {}, {}, {o, n}); }
  void DoUpdateInputLev(int o, int n, const QString& on, const QString& nn) override {
    Add("InputLev", on, nn, {o, n});
  }
  void DoUpdateInputNum(int o, int n) override { Add("InputNum", {}, {}, {o, n}); }
  void DoAddTieline() override { Add("AddTieline"); }
};

using recordpage::ClickRow;
using recordpage::EditorPage;
using recordpage::Rows;
using recordpage::SelectedRow;
using recordpage::TypeAndLeave;

// Types into a category cell (a first character starts the edit), or
// erases it for an empty text, and ends the edit with Enter.
inline void TypeCategory(MyCug* grid, long row, const QString& text) {
  grid->GotoCell(0, row);
  grid->setFocus();
  // The grid gets only the first character and the edit the rest: for CAM2, C then AM2. An empty
  // text sends x instead, since an edit needs a key to start.
  QTest::keyClicks(grid, text.isEmpty() ? QStringLiteral("x") : text.left(1));
  QLineEdit* edit = grid->EditCtrl();
  // A failed check returns from this helper only; the caller goes on, with the test marked as
  // failed.
  QVERIFY(edit && grid->IsEditing());
  if (text.isEmpty()) {
    // Deletes one character, the x, so emptying the cell relies on that first key having replaced
    // the old name.
    QTest::keyClick(edit, Qt::Key_Backspace);
  } else {
    QTest::keyClicks(edit, text.mid(1));
  }
  QTest::keyClick(edit, Qt::Key_Return);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

using vktest::SaveShot;

}  // namespace crttest
