#pragma once
// Router databases for the data-key list editor's tests, written here field
// by field on top of the include-list fixtures (levels VID, AUD, TC; sources
// CAM1, CAM2, VTR1; destinations MON1, MON2, TX1; reentries RENT1 and RENT2;
// salvo groups SV1 to SV3): categories NEWS (1) and SPORT (2); a list "DK7"
// of panel type 7 with its salvo-key list "DK7"; a list "DK2" of the test
// panel (999 keys) without one; a panel 1 naming the salvo-key list "PSK"
// (and a data-key list "PSK" beside it);
// with `orphans` the salvo-key lists "SKONLY" and "SKTWO" that no data-key
// list names; in the third variant touch-panel lists "TOUCH3" (pages Page 1,
// Page 2 and X with page keys), "TOUCH2" (Page 1 and Page 3), "TOUCH4" (four
// pages, page keys and pictures), "TOUCH1", "TOUCH16" and "TOUCH18". And an
// editor that records its hooks.
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QtTest>
#include <memory>
#include <string>

#include "IncludeListFixtures.h"
#include "QtWait.h"
#include "SalvoBlockFixtures.h"
#include "corvane/listeditors/DlgDKListEditor.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/ListCtrlEx.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MySourceCug.h"

namespace dklisttest {

using inclisttest::Put;
using inclisttest::Zeroed;

struct Key {
  int index;
  uint32_t type;
  uint16_t v1;
  uint16_t v2;
};

inline std::unique_ptr<p2_com_data_key_list_data> MakeDKList(uint16_t id, const std::string& name, int32_t type,
                                                             std::initializer_list<Key> keys = {}) {
  auto l = Zeroed<p2_com_data_key_list_data>();
  l->id = id;
  Put(l->name, name);
  l->panelType = type;
  for (const Key& k : keys) {
    l->keyType[k.index] = k.type;
    l->value1[k.index] = k.v1;
    l->value2[k.index] = k.v2;
  }
  return l;
}

// Pages named as given, ids and indexes by position.
inline void SetPages(p2_com_data_key_list_data& l, const std::vector<std::string>& names) {
  l.pageLimit = static_cast<uint16_t>(names.size());
  for (size_t p = 0; p < names.size(); ++p) {
    l.pages[p].pageNumber = static_cast<uint16_t>(p + 1);
    l.pages[p].value = static_cast<uint16_t>(p);
    Put(l.pages[p].name, names[p]);
    Put(l.pages[p].shortName, names[p].substr(0, 8));
  }
}

inline std::unique_ptr<p2_salvo_key_list_data> MakeSKList(uint16_t id, const std::string& name, int32_t type,
                                                          std::initializer_list<std::pair<int, uint16_t>> salvos = {}) {
  auto s = Zeroed<p2_salvo_key_list_data>();
  s->id = id;
  Put(s->name, name);
  s->panelType = type;
  for (const auto& [key, group] : salvos) s->salvoGroupId[key] = group;
  return s;
}

inline p2_button_image Picture(uint16_t list, uint16_t page, uint32_t custom, const std::string& text) {
  p2_button_image image{};
  image.key = _p2_data_key_com{P2_KEY_PAGE, list, page};
  image.customFlag = custom;
  Put(image.text, text);
  image.picture[0] = static_cast<uint8_t>(page);
  return image;
}

inline std::unique_ptr<CSCCommonCfg> MakeDKModel(SC_CONFIGURE_VERSION version, bool orphans = false) {
  auto cfg = inclisttest::MakeListModel(version, false);
  for (const auto& [id, name] : {std::pair<uint16_t, const char*>{1, "NEWS"}, {2, "SPORT"}}) {
    auto c = Zeroed<p2_category_data>();
    c->id = id;
    Put(c->name, name);
    cfg->GetCatsInfo().push_back(std::move(c));
  }
  cfg->GetDataKeyListsInfo().push_back(MakeDKList(1, "DK7", 7,
                                                  {{0, P2_KEY_SOURCE, 1, 0},
                                                   {1, P2_KEY_DESTINATION, 1, 0},
                                                   {2, P2_KEY_CATEGORY, 1, 0},
                                                   {3, P2_KEY_FEATURE, 0, 0}}));
  cfg->GetDataKeyListsInfo().push_back(MakeDKList(2, "DK2", 2, {{0, P2_KEY_SOURCE, 2, 0}}));
  cfg->GetDataKeyListsInfo().push_back(MakeDKList(10, "PSK", 7));
  cfg->GetSalvoKeyListsInfo().push_back(MakeSKList(1, "DK7", 7, {{0, 2}, {1, 0xFFFF}}));
  if (orphans) {
    cfg->GetSalvoKeyListsInfo().push_back(MakeSKList(2, "SKONLY", 7));
    cfg->GetSalvoKeyListsInfo().push_back(MakeSKList(3, "SKTWO", 9));
  }
  cfg->GetSalvoKeyListsInfo().push_back(MakeSKList(4, "PSK", 7, {{0, 3}}));
  auto panel = Zeroed<p2_com_panel_data>();
  panel->id = 1;
  Put(panel->name, "P7");
  panel->panelType = 7;
  panel->salvoKeyListId = 4;
  cfg->GetPanelsInfo().push_back(std::move(panel));
  if (version == SC_CONFIGURE_V3) {
    auto t3 = MakeDKList(
        3, "TOUCH3", 38,
        {{0, P2_KEY_PAGE, 2, 0}, {1, P2_KEY_SOURCE, 1, 0}, {72, P2_KEY_PAGE, 3, 0}, {144, P2_KEY_PAGE, 1, 0}});
    SetPages(*t3, {"Page 1", "Page 2", "X"});
    cfg->GetDataKeyListsInfo().push_back(std::move(t3));
    auto t2 = MakeDKList(4, "TOUCH2", 38, {{0, P2_KEY_SOURCE, 1, 0}});
    SetPages(*t2, {"Page 1", "Page 3"});
    cfg->GetDataKeyListsInfo().push_back(std::move(t2));
    auto t4 = MakeDKList(5, "TOUCH4", 38,
                         {{0, P2_KEY_PAGE, 2, 0},
                          {1, P2_KEY_PAGE, 3, 0},
                          {2, P2_KEY_PAGE, 4, 0},
                          {72, P2_KEY_SOURCE, 1, 0},
                          {144, P2_KEY_SOURCE, 2, 0},
                          {145, P2_KEY_PAGE, 4, 0},
                          {216, P2_KEY_SOURCE, 3, 0}});
    SetPages(*t4, {"Page 1", "Page 2", "Page 3", "Page 4"});
    cfg->GetDataKeyListsInfo().push_back(std::move(t4));
    for (uint16_t page = 1; page <= 4; ++page) {
      p2_button_image image = Picture(5, page, page == 3 ? 2 : 0, "P" + std::to_string(page));
      cfg->UpdateImage(image);
    }
    auto t1 = MakeDKList(6, "TOUCH1", 38);
    SetPages(*t1, {"Page 1"});
    cfg->GetDataKeyListsInfo().push_back(std::move(t1));
    std::vector<std::string> names;
    for (int p = 1; p <= 18; ++p) names.push_back("Page " + std::to_string(p));
    auto t16 = MakeDKList(7, "TOUCH16", 38);
    SetPages(*t16, {names.begin(), names.begin() + 16});
    cfg->GetDataKeyListsInfo().push_back(std::move(t16));
    auto t18 = MakeDKList(8, "TOUCH18", 38);
    SetPages(*t18, names);
    // Keys on the first 16 pages: the panel's keys end at 1152.
    for (int p = 0; p < 16; ++p) {
      t18->keyType[p * 72] = P2_KEY_SOURCE;
      t18->value1[p * 72] = 1;
    }
    cfg->GetDataKeyListsInfo().push_back(std::move(t18));
  }
  cfg->SetModified(0);
  return cfg;
}

// Types into a grid cell as a user does and leaves it with Enter; no keys
// empty the cell instead.
inline void TypeIntoCell(MyCug* grid, int col, long row, const QString& keys) {
  grid->GotoCell(col, row);
  grid->setFocus();
  QTest::keyClicks(grid, keys.isEmpty() ? QStringLiteral("1") : keys.left(1));
  if (QLineEdit* edit = grid->EditCtrl(); edit && grid->IsEditing()) {
    if (keys.isEmpty()) {
      edit->clear();
    } else {
      QTest::keyClicks(edit, keys.mid(1));
    }
    QTest::keyClick(edit, Qt::Key_Return);
  }
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

// The editor with every hook recorded as one text; a key hook also notes
// what the list passed to it held for that key at the call.
class RecordingDKEditor : public VkControl::CDlgDKListEditor {
 public:
  QStringList calls;
  using CDlgDKListEditor::CDlgDKListEditor;

 protected:
  void DoUpdateKeyType(p2_com_data_key_list_data* l, int k, p2_key_type a, p2_key_type b) override {
    calls << QStringLiteral("Type %1 %2>%3 @%4").arg(k).arg(a).arg(b).arg(l->keyType[k]);
  }
  void DoUpdateKeyVal1(p2_com_data_key_list_data* l, int k, int a, int b) override {
    calls << QStringLiteral("Val1 %1 %2>%3 @%4").arg(k).arg(a).arg(b).arg(l->value1[k]);
  }
  void DoUpdateKeyVal2(p2_com_data_key_list_data* l, int k, int a, int b) override {
    calls << QStringLiteral("Val2 %1 %2>%3 @%4").arg(k).arg(a).arg(b).arg(l->value2[k]);
  }
  void DoUpdateName(p2_com_data_key_list_data* l, const QString& a, const QString& b) override {
    calls << QStringLiteral("Name %1 %2>%3").arg(l->id).arg(a, b);
  }
  void DoUpdateMultipleData(p2_com_data_key_list_data*, VkControl::DKListKeyTypeChanges& t,
                            VkControl::DKListKeyVal1Changes& v1, VkControl::DKListKeyVal2Changes& v2) override {
    // Each array as "k:old>new" entries.
    auto list = [](const auto& changes) {
      QStringList out;
      for (const auto& c : changes)
        out << QStringLiteral("%1:%2>%3").arg(c.nKeyIndex).arg(c.nOldValue).arg(c.nNewValue);
      return out.join(QLatin1Char(','));
    };
    calls << QStringLiteral("Multi T{%1} V1{%2} V2{%3}").arg(list(t), list(v1), list(v2));
  }
  void DoAddDKList(p2_com_data_key_list_data* l) override {
    calls << QStringLiteral("Add %1 %2 %3")
                 .arg(l->id)
                 .arg(QString::fromLatin1(l->name, strnlen(l->name, 32)))
                 .arg(l->panelType);
  }
};

// The editor shown on a model, active, its boxes and dialogs answered.
struct DKPage {
  std::unique_ptr<CSCCommonCfg> cfg;
  vkui::ModalRecorder boxes;
  std::unique_ptr<RecordingDKEditor> editor;
  bool active = false;

  explicit DKPage(std::unique_ptr<CSCCommonCfg> model, bool oldInterface = false, QSize size = QSize(1300, 820))
      : cfg(std::move(model)) {
    editor = std::make_unique<RecordingDKEditor>();
    editor->m_bUseOldInterface = oldInterface;
    editor->resize(size);
    editor->show();
    editor->InitData(cfg.get());
    editor->activateWindow();
    active = vktest::WaitForWindowActive(editor.get());
  }
  MySourceCug* Keys() const { return editor->GetKeyGrid(); }
  MySourceCug* Picker(p2_key_type t) const { return editor->GetPicker(t); }
  CListCtrlEx* Lists() const { return editor->GetListCtrl(); }
  const p2_com_data_key_list_data& Work() const { return editor->GetWorkingList(); }
  const p2_com_data_key_list_data* Stored(uint16_t id) const { return cfg->Config_Get_DataKeyList(id); }
  int RowOf(const QString& name) const {
    for (int r = 0; r < Lists()->GetItemCount(); ++r)
      if (Lists()->GetItemText(r, 0) == name) return r;
    return -1;
  }
  QStringList ListNames() const {
    QStringList out;
    for (int r = 0; r < Lists()->GetItemCount(); ++r) out << Lists()->GetItemText(r, 0);
    return out;
  }
  void Select(const QString& name) {
    const int row = RowOf(name);
    QVERIFY2(row >= 0, qPrintable(name));
    salvotest::ClickListRow(Lists(), row);
  }
  QStringList Tabs() const {
    QStringList out;
    for (int i = 0; i < editor->GetTabCtrl()->count(); ++i) out << editor->GetTabCtrl()->tabText(i);
    return out;
  }
  // Makes the tab with that title current, as a click on it does.
  void ShowTab(const QString& title) {
    const int index = static_cast<int>(Tabs().indexOf(title));
    QVERIFY2(index >= 0, qPrintable(title));
    QTest::mouseClick(editor->GetTabCtrl(), Qt::LeftButton, {}, editor->GetTabCtrl()->tabRect(index).center());
    QCoreApplication::processEvents();
  }
  // The page as the combo shows it, chosen with the keyboard.
  void ShowPage(int index) {
    QComboBox* combo = editor->GetPageCombo();
    combo->setFocus();
    while (combo->currentIndex() < index) QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > index) QTest::keyClick(combo, Qt::Key_Up);
    QCoreApplication::processEvents();
  }
  long PickerRow(p2_key_type t, int col, const QString& text) const {
    MySourceCug* g = Picker(t);
    for (long r = 0; r < g->RowCount(); ++r)
      if (g->QuickGetText(col, r) == text) return r;
    return -1;
  }
  void ClickKey(int col, long row) {
    Keys()->GotoCell(col, row);
    QCoreApplication::processEvents();
  }
  void DoubleClick(p2_key_type t, int col, long row) { salvotest::DoubleClickCell(Picker(t), col, row); }
  QStringList Row(long row) const {
    QStringList out;
    for (int c = 0; c < Keys()->ColCount(); ++c) out << Keys()->QuickGetText(c, row);
    return out;
  }
  QStringList BoxTexts() const {
    QStringList out;
    for (const auto& b : boxes.Boxes()) out << b.text;
    return out;
  }
};

}  // namespace dklisttest
