/*
 * Builds a model with seven panels of different types, opens the panel editor on it and records
 * its hooks as texts. MakePanelModel adds what the panels can refer to, then AddPanel turns each
 * row of kPanels into a record. RecordingPanelEditor keeps two parallel lists, calls and records,
 * so entry i of one belongs to entry i of the other. PanelPage owns the model and the editor,
 * works the grids by mouse-free cell moves, keys and drop-list choices, and reads results back
 * from the model through Stored. Reopen replaces the editor but keeps the model, which shows what
 * was really stored.
 */
#pragma once
// Router databases for the panel editor's tests, written here field by
// field: levels VID (1) and AUD (2); destinations MON1 (1), MON2 (2) and a
// reentry RENT1 on destination 60; one level list, source, destination and
// salvo include list; data-key lists DK9 (type 9) and DK10 (type 10),
// salvo-key lists SK9 and SK10; and panels 1 "P9" (type 9), 2 "STAT25"
// (25), 3 "STAT26" (26), 4 "NET4" (29, 10.0.0.4), 5 "NET5" (29, address
// block kind byte 1), 6 "SERVER" (37) and 7 "TOUCH" (38). And an editor
// that records its hooks.
#include <QCoreApplication>
#include <QLineEdit>
#include <QtTest>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "IncludeListFixtures.h"
#include "QtWait.h"
#include "corvane/model/SCCommonCfg.h"
#include "corvane/panelconfig/DlgPanelEditor.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MySourceCug.h"

namespace paneltest {

using inclisttest::Zeroed;
using recordpage::Fill;

struct PanelSpec {
  uint16_t id;
  const char* name;
  int32_t type;
  uint8_t ip[4];
  uint8_t kind;
};
// The position in this table is also the panel's position in the model's vector, since
// MakePanelModel appends the rows in order.
inline const PanelSpec kPanels[] = {
    {1, "P9", 9, {0, 0, 0, 0}, 0},      {2, "STAT25", 25, {0, 0, 0, 0}, 0}, {3, "STAT26", 26, {0, 0, 0, 0}, 0},
    {4, "NET4", 29, {10, 0, 0, 4}, 0},  {5, "NET5", 29, {10, 0, 0, 5}, 1},  {6, "SERVER", 37, {0, 0, 0, 0}, 0},
    {7, "TOUCH", 38, {10, 0, 0, 7}, 0},
};

// Appends straight to the panel vector without a setter, so ids must be unique in the table.
// Fields not set here stay 0 from Zeroed.
inline void AddPanel(CSCCommonCfg& cfg, const PanelSpec& s) {
  auto p = Zeroed<p2_com_panel_data>();
  p->id = s.id;
  Fill(p->name, s.name);
  p->panelType = s.type;
  // Both address blocks: kind byte, then the IPv4 address in network order.
  for (char* block : {p->address, p->net.address}) {
    // NET4 gets the bytes 0, 10, 0, 0, 4 and NET5 gets 1, 10, 0, 0, 5, so these two panels of one
    // type differ in the kind byte as well as in the address.
    block[0] = static_cast<char>(s.kind);
    for (int i = 0; i < 4; ++i) block[1 + i] = static_cast<char>(s.ip[i]);
  }
  p->requesterCode = s.id;
  p->lockPriority = 5;
  // Types 25 and 26 get 0 for level and method; the others get 1, which as a level is the id of
  // VID.
  p->statusLevel = s.type == 25 || s.type == 26 ? 0 : 1;
  p->statusMethod = s.type == 25 || s.type == 26 ? 0 : 1;
  p->levelListId = 0xFFFF;
  // List id 1 is DK9, made for type 9 in MakePanelModel, so P9 refers to a data-key list of its
  // own type.
  p->dataKeyListId = s.type == 9 ? 1 : 0;
  if (s.type == 26) {
    p->displayType1 = 1;
    Fill(p->customMsg1, "HELLO");
    p->displayType2 = 1;
    Fill(p->customMsg2, "WORLD");
  }
  Fill(p->description, std::string(s.name) + " panel");
  cfg.GetPanelsInfo().push_back(std::move(p));
}

// Unlike the lists of MakeListModel, the four lists here have a name and no flag set, and no
// source record is added. Without panels the levels, destinations and lists are still there, so a
// test can add the first panel itself. The caller owns the returned model.
inline std::unique_ptr<CSCCommonCfg> MakePanelModel(SC_CONFIGURE_VERSION version, bool oldInterface,
                                                    bool withPanels = true) {
  auto cfg = CSCCommonCfg::CreateConfiguration(version, nullptr);
  cfg->SetUseOldInterface(oldInterface ? 1 : 0);
  const struct {
    uint16_t id;
    const char* nick;
  } levels[] = {{1, "VID"}, {2, "AUD"}};
  for (const auto& l : levels) {
    p2_com_level_data level{};
    level.id = l.id;
    level.levelNumber = l.id;
    Fill(level.nickName, l.nick);
    Fill(level.name, std::string(l.nick) + " level");
    level.numInputs = 16;
    level.numOutputs = 16;
    if (cfg->Config_Set_LevelData(&level) != 0) qFatal("level fixture refused");
  }
  inclisttest::AddDest(*cfg, 1, "MON1");
  inclisttest::AddDest(*cfg, 2, "MON2");
  inclisttest::AddReentry(*cfg, 1, "RENT1", 50, 60);
  auto ll = Zeroed<p2_com_level_list_data>();
  ll->id = 1;
  Fill(ll->name, "LL1");
  cfg->GetLevListsInfo().push_back(std::move(ll));
  auto sl = Zeroed<p2_com_source_inc_list_data>();
  sl->id = 1;
  Fill(sl->name, "SL1");
  cfg->GetSrcIncListsInfo().push_back(std::move(sl));
  auto dl = Zeroed<p2_com_dest_inc_list_data>();
  dl->id = 1;
  Fill(dl->name, "DL1");
  cfg->GetDestIncListsInfo().push_back(std::move(dl));
  auto sv = Zeroed<p2_salvo_inc_list_data>();
  sv->id = 1;
  Fill(sv->name, "SV1");
  cfg->GetSalvoIncListsInfo().push_back(std::move(sv));
  // Subtracting 8 gives ids from 1 up: type 9 becomes list 1 and type 10 becomes list 2, for data
  // keys and salvo keys alike.
  for (int32_t type : {9, 10}) {
    auto dk = Zeroed<p2_com_data_key_list_data>();
    dk->id = static_cast<uint16_t>(type - 8);
    Fill(dk->name, "DK" + std::to_string(type));
    dk->panelType = type;
    cfg->GetDataKeyListsInfo().push_back(std::move(dk));
    auto sk = Zeroed<p2_salvo_key_list_data>();
    sk->id = static_cast<uint16_t>(type - 8);
    Fill(sk->name, "SK" + std::to_string(type));
    sk->panelType = type;
    cfg->GetSalvoKeyListsInfo().push_back(std::move(sk));
  }
  if (withPanels)
    for (const PanelSpec& s : kPanels) AddPanel(*cfg, s);
  // Clears the mark after all records are in, so a test starts from an unmodified model.
  cfg->SetModified(0);
  return cfg;
}

// The editor with every hook recorded as one text, and the record each
// hook was given.
class RecordingPanelEditor : public VkControl::CDlgPanelEditor {
 public:
  QStringList calls;
  std::vector<p2_com_panel_data> records;

  using CDlgPanelEditor::CDlgPanelEditor;

 protected:
  // The record is copied, because the editor may change it after the hook returns. A null record
  // is logged as an empty one, which keeps both lists the same length and their indexes matched.
  void Note(p2_com_panel_data* rec, const QString& text) {
    calls << text;
    records.push_back(rec ? *rec : p2_com_panel_data{});
  }
  static QString Pair(const QString& a, const QString& b) { return a + QLatin1Char('>') + b; }
  static QString Pair(long a, long b) { return QString::number(a) + QLatin1Char('>') + QString::number(b); }
  // Numbers come first, then names: going from level 1 to level 2 gives "1>2 VID>AUD". A side
  // without a name leaves its place empty, as in "0>1 >LL1".
  static QString Named(int a, int b, const QString& an, const QString& bn) {
    return Pair(a, b) + QLatin1Char(' ') + Pair(an, bn);
  }
  void DoUpdateName(p2_com_panel_data* r, const QString& a, const QString& b) override {
    Note(r, "Name " + Pair(a, b));
  }
  void DoUpdatePanelType(p2_com_panel_data* r, p2_panel_subtype a, p2_panel_subtype b) override {
    Note(r, "PanelType " + Pair(a, b));
  }
  void DoUpdateIPAddr(p2_com_panel_data* r, unsigned long a, unsigned long b) override {
    Note(r, "IPAddr " + Pair(static_cast<long>(a), static_cast<long>(b)));
  }
  // This hook and the next three log their name without values; a test finds the state of the
  // record in records.
  void DoUpdateNetmask(p2_com_panel_data* r, unsigned long, unsigned long) override { Note(r, "Netmask"); }
  void DoUpdateGateway(p2_com_panel_data* r, unsigned long, unsigned long) override { Note(r, "Gateway"); }
  void DoUpdateRequester(p2_com_panel_data* r, int, int) override { Note(r, "Requester"); }
  void DoUpdateLockPriority(p2_com_panel_data* r, uint16_t, uint16_t) override { Note(r, "LockPriority"); }
  void DoUpdateDescription(p2_com_panel_data* r, const QString& a, const QString& b) override {
    Note(r, "Description " + Pair(a, b));
  }
  void DoUpdateStatusLevID(p2_com_panel_data* r, int a, int b, const QString& an, const QString& bn) override {
    Note(r, "StatusLevID " + Named(a, b, an, bn));
  }
  void DoUpdateStatusMethod(p2_com_panel_data* r, int a, int b) override { Note(r, "StatusMethod " + Pair(a, b)); }
  void DoUpdateLevelList(p2_com_panel_data* r, int a, int b, const QString& an, const QString& bn) override {
    Note(r, "LevelList " + Named(a, b, an, bn));
  }
  void DoUpdateSourceList(p2_com_panel_data* r, int a, int b, const QString& an, const QString& bn) override {
    Note(r, "SourceList " + Named(a, b, an, bn));
  }
  void DoUpdateDestinationList(p2_com_panel_data* r, int a, int b, const QString& an, const QString& bn) override {
    Note(r, "DestinationList " + Named(a, b, an, bn));
  }
  void DoUpdateFKList(p2_com_panel_data* r, int a, int b, const QString& an, const QString& bn) override {
    Note(r, "FKList " + Named(a, b, an, bn));
  }
  void DoUpdateSalvoList(p2_com_panel_data* r, int a, int b, const QString& an, const QString& bn) override {
    Note(r, "SalvoList " + Named(a, b, an, bn));
  }
  void DoUpdateDKList(p2_com_panel_data* r, int a, int b, const QString& an, const QString& bn) override {
    Note(r, "DKList " + Named(a, b, an, bn));
  }
  void DoUpdateSKList(p2_com_panel_data* r, int a, int b, const QString& an, const QString& bn) override {
    Note(r, "SKList " + Named(a, b, an, bn));
  }
  void DoUpdateDefDesID(p2_com_panel_data* r, int a, int b, const QString& an, const QString& bn) override {
    Note(r, "DefDesID " + Named(a, b, an, bn));
  }
  void DoUpdatePanelDisplay1(p2_com_panel_data* r, int a, int b) override { Note(r, "PanelDisplay1 " + Pair(a, b)); }
  void DoUpdatePanelDisplay2(p2_com_panel_data* r, int a, int b) override { Note(r, "PanelDisplay2 " + Pair(a, b)); }
  void DoUpdateJustify1(p2_com_panel_data* r, int a, int b) override { Note(r, "Justify1 " + Pair(a, b)); }
  void DoUpdateJustify2(p2_com_panel_data* r, int a, int b) override { Note(r, "Justify2 " + Pair(a, b)); }
  void DoUpdateDispDest1(p2_com_panel_data* r, int a, int b, const QString& an, const QString& bn) override {
    Note(r, "DispDest1 " + Named(a, b, an, bn));
  }
  void DoUpdateDispDest2(p2_com_panel_data* r, int a, int b, const QString& an, const QString& bn) override {
    Note(r, "DispDest2 " + Named(a, b, an, bn));
  }
  void DoUpdateDispLev1(p2_com_panel_data* r, int a, int b, const QString& an, const QString& bn) override {
    Note(r, "DispLev1 " + Named(a, b, an, bn));
  }
  void DoUpdateDispLev2(p2_com_panel_data* r, int a, int b, const QString& an, const QString& bn) override {
    Note(r, "DispLev2 " + Named(a, b, an, bn));
  }
  void DoUpdateCustomMsg1(p2_com_panel_data* r, const QString& a, const QString& b) override {
    Note(r, "CustomMsg1 " + Pair(a, b));
  }
  void DoUpdateCustomMsg2(p2_com_panel_data* r, const QString& a, const QString& b) override {
    Note(r, "CustomMsg2 " + Pair(a, b));
  }
  // A null record is logged as "AddPanel 0".
  void DoAddPanel(p2_com_panel_data* r) override { Note(r, "AddPanel " + QString::number(r ? r->id : 0)); }
};

// The editor shown on a model, its boxes and modal dialogs answered.
struct PanelPage {
  std::unique_ptr<CSCCommonCfg> cfg;
  vkui::ModalRecorder boxes;
  // Declared last and so destroyed first, while the model it points to and the box recorder still
  // exist.
  std::unique_ptr<RecordingPanelEditor> editor;
  bool active = false;

  explicit PanelPage(std::unique_ptr<CSCCommonCfg> model) : cfg(std::move(model)) { Reopen(); }
  // Opens the page (again) on the model.
  void Reopen() {
    // The old editor is destroyed before the new one is made, so two editors never work on the
    // model at once. Edits that did not reach the model are lost here, which lets a test tell
    // stored values from displayed ones.
    editor.reset();
    editor = std::make_unique<RecordingPanelEditor>();
    editor->resize(1100, 760);
    editor->InitData(cfg.get());
    editor->show();
    editor->activateWindow();
    active = vktest::WaitForWindowActive(editor.get());
  }
  MySourceCug* Grid() const { return editor->GetPanelGrid(); }
  MyCug* Specific() const { return editor->GetSpecificGrid(); }
  MyCug* Properties() const { return editor->GetPropertiesGrid(); }
  // An empty cell is skipped before its number is compared, so a blank row cannot match. The
  // result is -1 when no row has the address.
  long RowOf(uint16_t address) const {
    for (long r = 0; r < Grid()->RowCount(); ++r)
      if (!Grid()->QuickGetText(0, r).isEmpty() && Grid()->GetCellNumber(0, r) == address) return r;
    return -1;
  }
  void Select(uint16_t address) {
    const long row = RowOf(address);
    // A failed QVERIFY2 marks the test as failed but returns only from this method; the calling
    // test function runs on.
    QVERIFY2(row >= 0, qPrintable(QString::number(address)));
    Grid()->GotoCell(1, row);
    QCoreApplication::processEvents();
  }
  // Types into a cell as a user does (the first key starts the edit); an
  // empty text empties the cell.
  static void TypeInto(MyCug* grid, int col, long row, const QString& text) {
    grid->GotoCell(col, row);
    grid->setFocus();
    // The first character goes to the grid and opens the edit, the rest goes to the edit control:
    // for HELLO the grid gets H and the control ELLO. To empty a cell, a 1 is typed just to open
    // the edit, then everything is selected and deleted. If no edit opens, nothing more is typed.
    QTest::keyClicks(grid, text.isEmpty() ? QStringLiteral("1") : text.left(1));
    if (QLineEdit* edit = grid->EditCtrl(); edit && grid->IsEditing()) {
      if (text.isEmpty()) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
      } else {
        QTest::keyClicks(edit, text.mid(1));
      }
      QTest::keyClick(edit, Qt::Key_Return);
    }
    QCoreApplication::processEvents();
    // The second call handles events that were posted while the first one ran.
    QCoreApplication::processEvents();
  }
  // The panel-specific grid's row with that side heading, -1 if none.
  long SpecificRow(const QString& heading) const {
    for (long r = 0; r < Specific()->RowCount(); ++r)
      if (Specific()->QuickGetText(-1, r) == heading) return r;
    return -1;
  }
  QStringList SpecificHeadings() const {
    QStringList out;
    for (long r = 0; r < Specific()->RowCount(); ++r) out << Specific()->QuickGetText(-1, r);
    return out;
  }
  // Chooses an option of a drop-list cell by its text.
  static void Choose(MyCug* grid, int col, long row, const QString& text) {
    vkgrid::GridCell cell;
    grid->GetCellIndirect(col, row, &cell);
    // The cell's label text holds the options, one per line. Empty parts are dropped, so the index
    // counts only real options: in the lines A, B and an empty one, B has index 1. Options()
    // splits the text the same way.
    const QStringList options = cell.GetLabelText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const int index = static_cast<int>(options.indexOf(text));
    QVERIFY2(index >= 0, qPrintable(text + " not in " + options.join(',')));
    grid->GotoCell(col, row);
    grid->ChooseDropListItem(col, row, index);
    QCoreApplication::processEvents();
  }
  static QStringList Options(MyCug* grid, int col, long row) {
    vkgrid::GridCell cell;
    grid->GetCellIndirect(col, row, &cell);
    return cell.GetLabelText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  // Reads the model and not the editor, so it shows what an edit has stored. The model keeps
  // ownership of the record.
  const p2_com_panel_data* Stored(uint16_t address) const { return cfg->Config_Get_Panel(address); }
};

}  // namespace paneltest
