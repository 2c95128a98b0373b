#pragma once
// Router databases for the salvo-key list editor's tests, written here field
// by field: salvo groups SV1 (1), SV2 (2) and one named "undo" (3); the
// salvo-key lists SKLst1 (id 1, type 7), DESK9 (id 2, type 9: keys 1 to 3
// fire SV1, SV2 and UNDO), SKLst3 (id 3, type 7) and WIDE (id 4, type 2,
// whose model reports 999 keys: key 192 fires SV2), in that order. And an
// editor that records its hooks, shown on such a model.
#include <QCoreApplication>
#include <QLineEdit>
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "IncludeListFixtures.h"
#include "PanelEditorFixtures.h"
#include "QtWait.h"
#include "RecordPageSupport.h"
#include "corvane/listeditors/DlgSKListEditor.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/ListCtrlEx.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MySourceCug.h"

namespace sklisttest {

using inclisttest::Zeroed;
using recordpage::Fill;

constexpr uint16_t kUndo = 0xFFFF;

struct ListSpec {
  uint16_t id;
  const char* name;
  int32_t type;
  std::vector<std::pair<size_t, uint16_t>> keys;  // key index, salvo id
};

inline const std::vector<ListSpec>& Lists() {
  static const std::vector<ListSpec> lists = {
      {1, "SKLst1", 7, {}},
      {2, "DESK9", 9, {{0, 1}, {1, 2}, {2, kUndo}}},
      {3, "SKLst3", 7, {}},
      {4, "WIDE", 2, {{191, 2}}},
  };
  return lists;
}

inline void AddList(CSCCommonCfg& cfg, const ListSpec& s) {
  auto l = Zeroed<p2_salvo_key_list_data>();
  l->id = s.id;
  Fill(l->name, s.name);
  l->panelType = s.type;
  for (auto [key, id] : s.keys) l->salvoGroupId[key] = id;
  cfg.GetSalvoKeyListsInfo().push_back(std::move(l));
}

// withLists false: the groups only; names limits which lists are stored.
inline std::unique_ptr<CSCCommonCfg> MakeSKModel(SC_CONFIGURE_VERSION version, bool withLists = true,
                                                 std::vector<std::string> names = {}) {
  auto cfg = CSCCommonCfg::CreateConfiguration(version, nullptr);
  inclisttest::AddSalvoGroup(*cfg, 1, "SV1");
  inclisttest::AddSalvoGroup(*cfg, 2, "SV2");
  inclisttest::AddSalvoGroup(*cfg, 3, "undo");
  if (withLists)
    for (const ListSpec& s : Lists())
      if (names.empty() || std::find(names.begin(), names.end(), s.name) != names.end()) AddList(*cfg, s);
  cfg->SetModified(0);
  return cfg;
}

// The editor with every hook recorded as one text.
class RecordingSKEditor : public VkControl::CDlgSKListEditor {
 public:
  QStringList calls;
  std::vector<p2_salvo_key_list_data> records;

  using CDlgSKListEditor::CDlgSKListEditor;
  using CDlgSKListEditor::DeleteSalvoKeyListByName;
  using CDlgSKListEditor::GetPanelTypeName;

 protected:
  void Note(p2_salvo_key_list_data* rec, const QString& text) {
    calls << text;
    records.push_back(*rec);
  }
  void DoUpdateSalvoID(p2_salvo_key_list_data* rec, int key, int oldId, int newId) override {
    Note(rec, QStringLiteral("SalvoID %1:%2>%3").arg(key).arg(oldId).arg(newId));
  }
  void DoUpdateName(p2_salvo_key_list_data* rec, const QString& oldName, const QString& newName) override {
    Note(rec, QStringLiteral("Name %1>%2").arg(oldName, newName));
  }
  void DoAddSalvo(p2_salvo_key_list_data* rec) override {
    Note(rec, QStringLiteral("Add %1 %2").arg(rec->id).arg(QString::fromLatin1(rec->name)));
  }
};

// The editor shown on a model, its boxes and modal dialogs answered.
struct SKPage {
  std::unique_ptr<CSCCommonCfg> cfg;
  vkui::ModalRecorder boxes;
  std::unique_ptr<RecordingSKEditor> editor;
  bool active = false;

  explicit SKPage(std::unique_ptr<CSCCommonCfg> model, const std::function<void(RecordingSKEditor&)>& before = {})
      : cfg(std::move(model)) {
    editor = std::make_unique<RecordingSKEditor>();
    editor->resize(1100, 760);
    if (before) before(*editor);
    editor->InitData(cfg.get());
    editor->show();
    editor->activateWindow();
    active = vktest::WaitForWindowActive(editor.get());
  }
  CListCtrlEx* List() const { return editor->GetListCtrl(); }
  MyCug* NameType() const { return editor->GetNameTypeGrid(); }
  MySourceCug* Keys() const { return editor->GetSKListGrid(); }
  MySourceCug* Picker() const { return editor->GetSvgGrid(); }
  const p2_salvo_key_list_data& Current() const { return editor->GetCurrentList(); }
  const p2_salvo_key_list_data* Stored(uint16_t id) const { return cfg->Config_Get_SalvoKeyList(id); }
  QStringList Names() const { return recordpage::Rows(List()); }
  int Selected() const { return recordpage::SelectedRow(List()); }
  QStringList BoxTexts() const {
    QStringList out;
    for (const auto& b : boxes.Boxes()) out << b.text;
    return out;
  }
  int RowOf(const QString& name) const { return static_cast<int>(Names().indexOf(name)); }
  void Show(const QString& name) {
    const int row = RowOf(name);
    QVERIFY2(row >= 0, qPrintable(name));
    recordpage::ClickRow(List(), row);
  }
  QStringList KeyTexts(long rows) const {
    QStringList out;
    for (long r = 0; r < rows; ++r) out << Keys()->QuickGetText(0, r);
    return out;
  }
  // Types into a grid's cell as a user does and presses Return (an empty
  // text empties the cell); the posted end of the edit is delivered.
  static void TypeInto(MyCug* grid, int col, long row, const QString& text) {
    paneltest::PanelPage::TypeInto(grid, col, row, text);
  }
  // Double-clicks a picker row as a user does: the first click makes it current.
  void PickRow(long row) {
    const QPoint at = Picker()->CellRect(0, row).center();
    QTest::mouseClick(Picker()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(Picker()->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
  }
};

}  // namespace sklisttest
