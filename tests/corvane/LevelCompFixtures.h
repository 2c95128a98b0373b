/*
 * Builds a model of three levels and ten components and records what the level and component
 * editors do to it. MakeLevelModel stores everything through the configuration's setters, so the
 * fixture passes the same checks as edited data. The two recording editors turn each hook into a
 * HookCall that also holds the id and raw bytes of the current record, which shows whether a hook
 * runs before or after the record changes. RefusingCfg stands in for the normal model when a test
 * needs a level store to fail.
 */
#pragma once
// Small router databases for the level and component editors' tests: three
// levels (VID with the eight components C1 to C8, AUD with C9 and C10, TC
// with none), and editor subclasses that record their hooks together with
// the current record as the hook finds it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RecordPageSupport.h"
#include "TestPictures.h"
#include "corvane/editors/DlgCompEditor.h"
#include "corvane/editors/DlgLevelEditor.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/ListCtrl.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/StatusDisplay.h"

namespace levcomptest {

constexpr uint16_t kVid = 1, kAud = 2, kTc = 3;

using recordpage::Fill;
using recordpage::TextOf;

// Ids and level numbers differ on purpose of the data: VID has id 1 but number 2, AUD id 2 but
// number 1. Code that confuses the two, or sorts by the wrong one, therefore gives a visibly
// different result. The three input and output counts differ as well.
inline std::unique_ptr<CSCCommonCfg> MakeLevelModel(SC_CONFIGURE_VERSION version) {
  auto cfg = CSCCommonCfg::CreateConfiguration(version, nullptr);
  const bool tarvo = version == SC_CONFIGURE_TARVO;
  const struct {
    uint16_t id, number;
    const char* nick;
    uint16_t count;
  } levels[] = {{kVid, 2, "VID", 64}, {kAud, 1, "AUD", 32}, {kTc, 3, "TC", 16}};
  // Levels, then their components (the first variant checks the level),
  // then the levels again with their component lists.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& l : levels) {
      p2_com_level_data level{};
      level.id = l.id;
      level.levelNumber = l.number;
      Fill(level.nickName, l.nick);
      Fill(level.name, std::string(l.nick) + " level");
      level.numInputs = l.count;
      level.numOutputs = l.count;
      Fill(level.description, std::string(l.nick) + " description");
      // Only the second pass names components, since they are stored between the passes. VID then
      // lists ids 1 to 8 and AUD 9 and 10, matching the levelId each component gets below.
      if (pass == 1 && l.id == kVid) {
        level.compCount = 8;
        for (uint16_t i = 0; i < 8; ++i) level.compIds[i] = i + 1;
      }
      if (pass == 1 && l.id == kAud) {
        level.compCount = 2;
        level.compIds[0] = 9;
        level.compIds[1] = 10;
      }
      if (cfg->Config_Set_LevelData(&level) != 0) qFatal("level fixture refused");
    }
    if (pass == 1) break;
    for (uint16_t id = 1; id <= 10; ++id) {
      p2_com_component_data c{};
      c.id = id;
      Fill(c.nickName, "C" + std::to_string(id));
      Fill(c.name, "COMPONENT " + std::to_string(id));
      c.levelId = id <= 8 ? kVid : kAud;
      c.compType = tarvo ? 2 : 5;
      c.strobe = id;
      c.inputOffset = 1;
      c.outputOffset = 1;
      c.net.address[1] = 10;
      c.net.address[4] = static_cast<char>(id);
      c.net.netmask[1] = char(255);
      c.net.netmask[2] = char(255);
      c.net.netmask[3] = char(255);
      c.net.gateway[1] = 10;
      c.net.gateway[4] = 1;
      Fill(c.description, "comp " + std::to_string(id));
      if (cfg->Config_Set_ComponentData(&c) != 0) qFatal("component fixture refused");
    }
  }
  cfg->SetModified(0);
  return cfg;
}

// A model whose level and component stores answer a code given by the test.
class RefusingCfg : public CSCCommonCfg {
 public:
  // Sets the version and the limits itself, because this class is constructed directly and not
  // through CreateConfiguration.
  explicit RefusingCfg(SC_CONFIGURE_VERSION version) {
    SetConfigureVersion(version);
    SetMaxLevelCount(16);
    SetMaxCompCount(32);
    SetMaxSrcCount(2400);
    SetMaxDestCount(1200);
  }
  int levelCode = 0;
  int compCode = 0;
  // A nonzero levelCode is returned before the base class is reached, so a refused level leaves
  // the stored data untouched. With 0 the level is stored as usual.
  int Config_Set_LevelData(p2_com_level_data* level) override {
    return levelCode != 0 ? levelCode : CSCCommonCfg::Config_Set_LevelData(level);
  }
  void HandleAllDstSrcStatusPresent(protocol2_com_data*) override {}
  void HandleAllDestStatusPresent(p2_com_all_dest_status_data*) override {}
  void HandleDstSrcStatusPresent(p2_com_present_dst_src_status*) override {}
  void HandleDestStatusPresent(p2_com_present_dest_status_data*) override {}
};

struct HookCall {
  QString hook;
  QString oldText, newText;
  std::vector<int> values;      // old and new values, in argument order
  uint16_t id = 0;              // of the current record when the hook ran
  std::vector<uint8_t> record;  // the current record's bytes when the hook ran
};

// Copies the whole record, padding included, so a later edit of the record does not alter what was
// logged.
template <class Record>
std::vector<uint8_t> BytesOf(const Record& r) {
  const auto* p = reinterpret_cast<const uint8_t*>(&r);
  return std::vector<uint8_t>(p, p + sizeof r);
}

// The hooks an editor called, in order.
struct HookLog {
  std::vector<HookCall> calls;
  // Their names (AddLevel, NickName, ...).
  QStringList Hooks() const {
    QStringList out;
    for (const auto& c : calls) out << c.hook;
    return out;
  }
};

class RecordingLevelEditor : public VkControl::CDlgLevelEditor, public HookLog {
 public:
  using CDlgLevelEditor::CDlgLevelEditor;
  using CDlgLevelEditor::GetCurrentLevel;

 protected:
  // The braces fill HookCall by position, so its fields must keep their order. The current level
  // is read here, inside the hook, and not when the test looks at the log. Hooks with numbers pass
  // them old before new, pair by pair: ChopMode gives oc, nc, op, np.
  void Add(const char* hook, const QString& o = {}, const QString& n = {}, std::vector<int> v = {}) {
    calls.push_back({QString::fromLatin1(hook), o, n, std::move(v), GetCurrentLevel().id, BytesOf(GetCurrentLevel())});
  }
  void DoUpdateNickName(const QString& o, const QString& n) override { Add("NickName", o, n); }
  void DoUpdateName(const QString& o, const QString& n) override { Add("Name", o, n); }
  void DoUpdateInput(int o, int n) override { Add("Input", {}, {}, {o, n}); }
  void DoUpdateOutput(int o, int n) override { Add("Output", {}, {}, {o, n}); }
  void DoUpdateChopMode(int oc, int nc, int op, int np) override { Add("ChopMode", {}, {}, {oc, nc, op, np}); }
  void DoUpdateDescription(const QString& o, const QString& n) override { Add("Description", o, n); }
  void DoUpdateOrder(int o, int n) override { Add("Order", {}, {}, {o, n}); }
  // Neither array is logged; the component ids are found in the record bytes that Add stores.
  void DoUpdateComponent(const uint16_t*, const uint16_t*) override { Add("Component"); }
  void DoAddLevel() override { Add("AddLevel"); }
};

class RecordingCompEditor : public VkControl::CDlgCompEditor, public HookLog {
 public:
  using CDlgCompEditor::CDlgCompEditor;
  using CDlgCompEditor::GetCurrentComponent;

 protected:
  void Add(const char* hook, const QString& o = {}, const QString& n = {}, std::vector<int> v = {}) {
    calls.push_back(
        {QString::fromLatin1(hook), o, n, std::move(v), GetCurrentComponent().id, BytesOf(GetCurrentComponent())});
  }
  // The block's first byte is written before the colon, so a change in that byte alone still makes
  // the old and new texts differ.
  static QString Dotted(const VkControl::kova_sockaddr& a) {
    return QStringLiteral("%1:%2").arg(a.bytes[0]).arg(QString::fromStdString(VkControl::DottedIPv4(a.IPv4())));
  }
  void DoUpdateNickName(const QString& o, const QString& n) override { Add("NickName", o, n); }
  void DoUpdateName(const QString& o, const QString& n) override { Add("Name", o, n); }
  void DoUpdateIpAddr(const VkControl::kova_sockaddr& o, const VkControl::kova_sockaddr& n) override {
    Add("IpAddr", Dotted(o), Dotted(n));
  }
  void DoUpdateNetmask(const VkControl::kova_sockaddr& o, const VkControl::kova_sockaddr& n) override {
    Add("Netmask", Dotted(o), Dotted(n));
  }
  void DoUpdateGateway(const VkControl::kova_sockaddr& o, const VkControl::kova_sockaddr& n) override {
    Add("Gateway", Dotted(o), Dotted(n));
  }
  void DoUpdateLevel(int o, int n, const QString& on, const QString& nn) override { Add("Level", on, nn, {o, n}); }
  void DoUpdateInputOffset(int o, int n) override { Add("InputOffset", {}, {}, {o, n}); }
  void DoUpdateOutputOffset(int o, int n) override { Add("OutputOffset", {}, {}, {o, n}); }
  void DoUpdateType(int o, int n, const QString& ot, const QString& nt) override { Add("Type", ot, nt, {o, n}); }
  void DoUpdateStrobe(int o, int n) override { Add("Strobe", {}, {}, {o, n}); }
  void DoUpdateDescription(const QString& o, const QString& n) override { Add("Description", o, n); }
  void DoAddComponent() override { Add("AddComponent"); }
  void DoDeleteComponent() override { Add("DeleteComponent"); }
};

// Leaves the focused field by giving the focus to another control.
inline void LeaveField(QWidget* field, QWidget* elsewhere) {
  // The field takes the focus first, so that moving on really takes it away even if the field did
  // not have it before. Queued events are then handled before the caller checks the result.
  field->setFocus();
  elsewhere->setFocus();
  QCoreApplication::processEvents();
}

using recordpage::ClickRow;
using recordpage::EditorPage;
using recordpage::Rows;
using recordpage::SelectedRow;
using recordpage::TypeAndLeave;

using vktest::SaveShot;

}  // namespace levcomptest
