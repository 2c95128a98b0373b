// The data-key list editor's context menus and block operations driven like a
// user: the key grid's and the pickers' menus, copy, cut and paste through the
// clipboard, fills, deletes (with the page question of the touch panel), the
// keyboard, online update, and the soft source and soft destination
// definitions with their dialogs.
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QtTest>

#include "DKListFixtures.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "TestPictures.h"
#include "corvane/TextBitmap.h"
#include "corvane/listeditors/DKPasteText.h"
#include "corvane/listeditors/SoftKeyDialogs.h"

namespace dklistblockstest {

using dklisttest::DKPage;
using dklisttest::Key;
using dklisttest::MakeDKModel;
using VkControl::CSoftDestDlg;
using VkControl::CSoftSourceDlg;
using vkgrid::Block;

// The command ids as the menus carry them. The enumeration is unscoped, so the names pass as plain
// int, both as menu answers and as the last word of a grid notification.
enum : int {
  kSoftDest = 1000,
  kSoftSource = 1001,
  kFillDown = 2003,
  kFillUp = 2004,
  kCopy = 2007,
  kCut = 2008,
  kPaste = 2009,
  kDelete = 2010,
};
// The line break at the end belongs to the text; the comparison with the recorded message is
// exact.
const QString kOneBlock = QStringLiteral("The selected area must be one contiguous block.\n");
const QString kPageQuestion = QStringLiteral("The whole page will be deleted after this key deleted, continue?");

// Soft-key fixtures on top of the editor's: panels 9 and 10 of the test
// panel's type (the list "DK2"), whose keys 5 and 6 are a soft source and a
// soft destination; a stored soft source of panel 9 (VID: CAM1, AUD: CAM2)
// and a stored soft destination of panel 10 (MON2), both for their key.
std::unique_ptr<CSCCommonCfg> MakeSoftModel() {
  // Panels and definitions are added to the editor's own model, which stays the owner of all
  // records.
  auto cfg = MakeDKModel(SC_CONFIGURE_V2);
  for (uint16_t id : {9, 10}) {
    auto panel = inclisttest::Zeroed<p2_com_panel_data>();
    panel->id = id;
    inclisttest::Put(panel->name, "P" + std::to_string(id));
    // The type ties the panels to the list "DK2": the soft key dialogs offer the panels whose type
    // equals the one they are given, 2 in these tests.
    panel->panelType = 2;
    cfg->GetPanelsInfo().push_back(std::move(panel));
  }
  auto source = inclisttest::Zeroed<p2_com_softsource_data>();
  source->id = 1;
  source->panelId = 9;
  // Soft definitions count keys from 1 and the key list from 0. Key 5 here is therefore keyType[4]
  // below, and key 6 is keyType[5].
  source->key = 5;
  // The sources are stored by level: entry 0 is VID, entry 1 is AUD, and the untouched entry 2
  // stays 0, which means no source on TC.
  source->source[0] = 1;
  source->source[1] = 2;
  cfg->GetSoftSourcesInfo().push_back(std::move(source));
  auto dest = inclisttest::Zeroed<p2_softdest_data>();
  dest->id = 1;
  dest->panelId = 10;
  dest->key = 6;
  dest->destId = 2;
  cfg->GetSoftDestsInfo().push_back(std::move(dest));
  p2_com_data_key_list_data* dk2 = cfg->Config_Get_DataKeyList(2);
  dk2->keyType[4] = P2_KEY_SOFT_SOURCE;
  dk2->keyType[5] = P2_KEY_SOFT_DESTINATION;
  cfg->EnableSoftSrcs(1);
  cfg->EnableSoftDests(1);
  // Cleared last, after all the fixture changes, so that a modified flag seen later comes from
  // what the test did.
  cfg->SetModified(0);
  return cfg;
}

// The old selection goes first and the current cell moves to the first block; then the ranges are
// added one after the other, which is how a test gets two separate blocks. An empty list just
// clears the selection.
void SelectBlocks(MyCug* grid, const std::vector<Block>& blocks) {
  grid->ClearSelections();
  if (!blocks.empty()) grid->GotoCell(blocks.front().startCol, blocks.front().startRow);
  for (const Block& b : blocks) grid->SelectRange(b.startCol, b.startRow, b.endCol, b.endRow);
  QCoreApplication::processEvents();
}

// A right click on the cell; the menu is answered with the id (0: none).
void RightClick(DKPage& p, MyCug* grid, int col, long row, int answer) {
  // The answer has to be queued before the click, because the menu opens while the click is being
  // handled. Events are run twice, so that work posted during the first round is done too when the
  // function returns.
  p.boxes.AnswerMenus({answer});
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->CellRect(col, row).center());
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

// Clicks the middle of the cell's rectangle, so the grid must be shown and the cell in view.
void DClick(MyCug* grid, int col, long row) {
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->CellRect(col, row).center());
  QCoreApplication::processEvents();
}

// Gives the entries of the last menu shown as "id text" and a separator, which has a negative id,
// as "-". Without a menu the list is empty.
QStringList MenuTexts(const vkui::ModalRecorder& r) {
  QStringList out;
  if (!r.Menus().empty())
    for (const auto& item : r.Menus().back().items)
      out << (item.id < 0 ? QStringLiteral("-") : QStringLiteral("%1 %2").arg(item.id).arg(item.text));
  return out;
}

QString Clipboard() { return QGuiApplication::clipboard()->text(); }

// Writes keys as index:type/value1/value2, for example 5:1/2/0. The overload below gives expected
// keys the same form, so that a failed comparison can be read as text.
QStringList KeysOf(const p2_com_data_key_list_data& l, const std::vector<int>& indexes) {
  QStringList out;
  for (int k : indexes) out << QStringLiteral("%1:%2/%3/%4").arg(k).arg(l.keyType[k]).arg(l.value1[k]).arg(l.value2[k]);
  return out;
}

QStringList KeysOf(std::initializer_list<Key> keys) {
  QStringList out;
  for (const Key& k : keys) out << QStringLiteral("%1:%2/%3/%4").arg(k.index).arg(k.type).arg(k.v1).arg(k.v2);
  return out;
}

// A grid notification to the editor as its key grid sends it.
platform::LRESULT KeyGridNotify(DKPage& p, int code, intptr_t w1, intptr_t w2, intptr_t w3, intptr_t w4) {
  // The meaning of the four words depends on the code: for a menu command they are column, row,
  // section and command id. The grid pointer is filled in as well, since the editor receives
  // notifications from several grids.
  MyCugNotify n;
  n.hdr.idFrom = VkControl::CDlgDKListEditor::IDC_DKLIST_GRID;
  n.hdr.code = code;
  n.word1 = w1;
  n.word2 = w2;
  n.word3 = w3;
  n.word4 = w4;
  n.grid = p.Keys();
  return static_cast<vkui::DialogBase*>(p.editor.get())->OnGridNotify(n);
}

// The menu command chosen over a cell that need not be in view.
void MenuCommand(DKPage& p, int id, int col, long row) {
  // Sends the command without opening a menu. This reaches rows that a mouse click could not, such
  // as the last row or row 900, but it does not show that the menu offers the command.
  KeyGridNotify(p, MYCUG_MENUCOMMAND, col, row, vkgrid::kSectionGrid, id);
  QCoreApplication::processEvents();
}

// Shows each pop-up menu as the program does, saves a picture of it (and,
// on a real screen, of the whole screen) and closes it unchosen.
class MenuPictures : public vkui::ModalRecorder {
 public:
  int TrackPopupMenu(QWidget* parent, const std::vector<vkui::MenuItem>& items, const QPoint& at) override {
    QMenu menu(parent);
    for (const vkui::MenuItem& item : items) {
      if (item.IsSeparator()) {
        menu.addSeparator();
      } else {
        menu.addAction(item.text);
      }
    }
    // popup() returns at once, unlike exec(), which would wait for a user. The menu can therefore
    // be photographed while open and closed from here.
    menu.popup(at);
    vktest::WaitForWindowExposed(&menu);
    vktest::SavePng(menu, "dklist_key_grid_menu");
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
      QGuiApplication::primaryScreen()->grabWindow(0).save(
          QStringLiteral(VK_TEST_OUTPUT_DIR "/dklist_key_grid_menu_screen.png"));
    menu.close();
    // The base class still records the entries and gives the queued answer, so the menu can be
    // checked in the same way as without pictures.
    return ModalRecorder::TrackPopupMenu(parent, items, at);
  }
};

// The tests make a new configuration and page for each case or scene. The clipboard is shared by
// the whole process, so tests that depend on it first put a known text such as "before" there.
class DKListBlocksTest : public QObject {
  Q_OBJECT

 private slots:
  // The text renderer is installed once, ahead of the first page that is built.
  void initTestCase() {
    QApplication::setActiveWindow(nullptr);
    corvane::InstallQtTextBitmapRenderer();
  }

  // Lines end at CR, LF or a pair of them; a tab ends a field; fields past
  // the column count are dropped; the last line needs no break.
  void pasteSplitter() {
    // Two different or equal break characters in a row count as one line end, not two. In
    // "a\n\n\nb" the first pair ends the line "a", the third character ends an empty line, and "b"
    // follows: three lines. A tab at the end of a line yields one more empty field, so "x\t" gives
    // two.
    const struct {
      const char* text;
      size_t columns;
      QStringList lines;  // fields joined by "|"
    } cases[] = {
        {"", 4, {}},
        {"SRC\tCAM1", 4, {"SRC|CAM1"}},
        {"SRC\tCAM1\r\nSRC\tCAM2\r\n", 4, {"SRC|CAM1", "SRC|CAM2"}},
        {"a\nb\n", 4, {"a", "b"}},
        {"a\rb\r", 4, {"a", "b"}},
        {"a\n\rb", 4, {"a", "b"}},
        {"a\n\nb", 4, {"a", "b"}},
        {"a\n\n\nb", 4, {"a", "", "b"}},
        {"a\r\n\r\nb", 4, {"a", "", "b"}},
        {"\t\t\t", 4, {"|||"}},
        {"a\tb\tc\td\te\tf\n", 4, {"a|b|c|d"}},
        {"SRC\tname\t\t\nDST\tname\t\t", 4, {"SRC|name||", "DST|name||"}},
        {"x\t", 2, {"x|"}},
        {"\n", 4, {""}},
    };
    for (const auto& c : cases) {
      QStringList got;
      // The column count limits the fields: with 4 columns "a" to "f" keep just the first four.
      // The fields are joined by a bar below, so that empty ones remain visible in the comparison.
      for (const auto& line : VkControl::SplitDKPasteText(c.text, c.columns)) {
        QStringList fields;
        for (const auto& f : line) fields << QString::fromStdString(f);
        got << fields.join(QLatin1Char('|'));
      }
      QVERIFY2(got == c.lines, qPrintable(QString::fromLatin1(c.text) + " -> " + got.join(';')));
    }
  }

  // The key grid's menu by permissions, column, type and variant; a
  // picker's menu; a heading's.
  void menus() {
    // The offline menu of the key grid. During an online update Cut and Delete are missing, as in
    // the second list, while Copy, Paste and the fills stay. A soft definition entry follows after
    // a separator if the clicked cell is in column 0 of such a key.
    const QStringList blocks = {"2003 Fill Down", "2004 Fill Up", "-",          "2007 Copy",
                                "2008 Cut",       "2009 Paste",   "2010 Delete"};
    const QStringList online = {"2003 Fill Down", "2004 Fill Up", "-", "2007 Copy", "2009 Paste"};
    const struct {
      const char* name;
      bool online;
      bool softEnabled;
      long row;
      int col;
      QStringList items;
    } cases[] = {
        {"a source key", false, true, 0, 0, blocks},
        {"online", true, true, 0, 0, online},
        {"soft source key", false, true, 4, 0, blocks + QStringList{"-", "1001 Soft Source Definition"}},
        {"soft destination key", false, true, 5, 0, blocks + QStringList{"-", "1000 Soft Dest Definition"}},
        {"soft source key, column 1", false, true, 4, 1, blocks},
        {"soft keys not enabled", false, false, 4, 0, blocks},
        {"online soft destination", true, true, 5, 0, online + QStringList{"-", "1000 Soft Dest Definition"}},
    };
    for (const auto& c : cases) {
      auto cfg = MakeSoftModel();
      // The fixture has enabled both soft key kinds, so they are set again for the case. All of
      // this happens before the page is made.
      cfg->EnableSoftSrcs(c.softEnabled ? 1 : 0);
      cfg->EnableSoftDests(c.softEnabled ? 1 : 0);
      cfg->SetOnlineUpdating(c.online ? 1 : 0);
      DKPage p(std::move(cfg));
      p.Select("DK2");
      RightClick(p, p.Keys(), c.col, c.row, 0);
      QVERIFY2(MenuTexts(p.boxes) == c.items, c.name);
    }
    DKPage p(MakeSoftModel());
    // The pickers are sources to copy from, and their menu has no other command than Copy.
    RightClick(p, p.Picker(P2_KEY_SOURCE), 1, 0, 0);
    QCOMPARE(MenuTexts(p.boxes), QStringList{"2007 Copy"});
    // Over a heading the menu is empty.
    KeyGridNotify(p, MYCUG_MENUSTART, 1, -1, vkgrid::kSectionTopHeading, 0);
    // The entries are read from the grid itself: this notification came from the test and not from
    // a click, so the recorder has no new menu to look at.
    QVERIFY(p.Keys()->MenuItems().empty());
    // The small-scale variants offer no soft definitions.
    auto tarvo = MakeDKModel(SC_CONFIGURE_TARVO);
    tarvo->GetDataKeyListsInfo().push_back(dklisttest::MakeDKList(9, "DK9", 29, {{0, P2_KEY_SOFT_SOURCE, 0, 0}}));
    // Soft sources are enabled and key 0 is a soft source, so the entry is missing because of the
    // Tarvo variant and not because a condition was left out.
    tarvo->EnableSoftSrcs(1);
    DKPage t(std::move(tarvo));
    t.Select("DK9");
    RightClick(t, t.Keys(), 0, 0, 0);
    QCOMPARE(MenuTexts(t.boxes), blocks);
  }

  // Fills and deletes of the list "DK7" (keys: 0 SRC CAM1, 1 DST MON1,
  // 2 CAT NEWS, 3 a feature key; salvos SV2 and UNDO on keys 0 and 1) and of
  // the touch lists: what is stored, shown and reported.
  void blockOperations() {
    // A change is reported as one "Multi" call with old and new values by key index. Filling row 1
    // (DST, MON1) down to row 4 gives T{2:3>2,3:4>2,4:0>2}, but key 2 is missing in V1, since its
    // value was 1 before. Deleting column 0 clears a whole key, deleting column 1 just its value,
    // and a cut clears the whole rows whatever column is selected.
    const struct {
      const char* name;
      SC_CONFIGURE_VERSION version;
      const char* list;
      int page;
      std::vector<Block> blocks;
      int command;
      bool online;
      int answer;  // to the page question
      std::vector<int> keys;
      QStringList stored;  // the keys listed, as index:type/value1/value2
      long row;            // a row whose texts are checked
      QStringList rowTexts;
      QStringList calls;
      QStringList boxes;
    } cases[] = {
        {"fill down rows 1 to 4, columns 0 and 1",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         {{0, 1, 1, 4}},
         kFillDown,
         false,
         0,
         {1, 2, 3, 4},
         KeysOf({{1, 2, 1, 0}, {2, 2, 1, 0}, {3, 2, 1, 0}, {4, 2, 1, 0}}),
         4,
         {"DST", "MON1", "", ""},
         {"Multi T{2:3>2,3:4>2,4:0>2} V1{3:0>1,4:0>1} V2{}"},
         {}},
        {"fill up column 0 only",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         {{0, 0, 0, 2}},
         kFillUp,
         false,
         0,
         {0, 1, 2},
         KeysOf({{0, 3, 1, 0}, {1, 3, 1, 0}, {2, 3, 1, 0}}),
         0,
         {"CAT", "CAM1", "", "SV2"},
         {"Multi T{0:1>3,1:2>3} V1{} V2{}"},
         {}},
        {"a single row fills nothing",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         {{0, 1, 1, 1}},
         kFillDown,
         false,
         0,
         {1, 2},
         KeysOf({{1, 2, 1, 0}, {2, 3, 1, 0}}),
         2,
         {"CAT", "NEWS", "", ""},
         {},
         {}},
        {"a single-row block after another stores nothing",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         {{0, 0, 0, 1}, {0, 3, 0, 3}},
         kFillDown,
         false,
         0,
         {0, 1},
         KeysOf({{0, 1, 1, 0}, {1, 2, 1, 0}}),
         1,
         {"SRC", "MON1", "", "UNDO"},
         {},
         {}},
        {"delete column 1",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         {{1, 0, 1, 2}},
         kDelete,
         false,
         0,
         {0, 1, 2},
         KeysOf({{0, 1, 0, 0}, {1, 2, 0, 0}, {2, 3, 0, 0}}),
         0,
         {"SRC", "", "", "SV2"},
         {"Multi T{} V1{0:1>0,1:1>0,2:1>0} V2{}"},
         {}},
        {"delete column 0",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         {{0, 2, 0, 3}},
         kDelete,
         false,
         0,
         {2, 3},
         KeysOf({{2, 0, 0, 0}, {3, 0, 0, 0}}),
         2,
         {"", "", "", ""},
         {"Multi T{2:3>0,3:4>0} V1{2:1>0} V2{}"},
         {}},
        {"delete empty keys still reports",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         {{0, 5, 3, 6}},
         kDelete,
         false,
         0,
         {5, 6},
         KeysOf({{5, 0, 0, 0}, {6, 0, 0, 0}}),
         5,
         {"", "", "", ""},
         {"Multi T{} V1{} V2{}"},
         {}},
        {"delete the salvo column",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         {{3, 0, 3, 1}},
         kDelete,
         false,
         0,
         {0, 1},
         KeysOf({{0, 1, 1, 0}, {1, 2, 1, 0}}),
         1,
         {"DST", "MON1", "", ""},
         {"Multi T{} V1{} V2{}"},
         {}},
        {"cut two rows",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         {{1, 0, 1, 1}},
         kCut,
         false,
         0,
         {0, 1},
         KeysOf({{0, 0, 0, 0}, {1, 0, 0, 0}}),
         0,
         {"", "", "", ""},
         {"Multi T{0:1>0,1:2>0} V1{0:1>0,1:1>0} V2{}"},
         {}},
        {"copy of two blocks",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         {{0, 0, 0, 0}, {0, 2, 0, 2}},
         kCopy,
         false,
         0,
         {0},
         KeysOf({{0, 1, 1, 0}}),
         0,
         {"SRC", "CAM1", "", "SV2"},
         {},
         {kOneBlock}},
        {"cut of two blocks",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         {{0, 0, 0, 0}, {0, 2, 0, 2}},
         kCut,
         false,
         0,
         {0, 2},
         KeysOf({{0, 1, 1, 0}, {2, 3, 1, 0}}),
         0,
         {"SRC", "CAM1", "", "SV2"},
         {},
         {kOneBlock}},
        {"online fill down",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         {{0, 0, 1, 1}},
         kFillDown,
         true,
         0,
         {1},
         KeysOf({{1, 1, 1, 0}}),
         1,
         {"SRC", "CAM1", "", "UNDO"},
         {"Multi T{1:2>1} V1{} V2{}"},
         {}},
        {"online cut",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         {{0, 0, 1, 1}},
         kCut,
         true,
         0,
         {0, 1},
         KeysOf({{0, 1, 1, 0}, {1, 2, 1, 0}}),
         0,
         {"SRC", "CAM1", "", "SV2"},
         {},
         {}},
        {"online delete",
         SC_CONFIGURE_V2,
         "DK7",
         0,
         {{0, 0, 1, 1}},
         kDelete,
         true,
         0,
         {0, 1},
         KeysOf({{0, 1, 1, 0}, {1, 2, 1, 0}}),
         0,
         {"SRC", "CAM1", "", "SV2"},
         {},
         {}},
        {"fill down on page 2 reaches key 75",
         SC_CONFIGURE_V3,
         "TOUCH4",
         1,
         {{0, 0, 1, 3}},
         kFillDown,
         false,
         0,
         {72, 73, 74, 75},
         KeysOf({{72, 1, 1, 0}, {73, 1, 1, 0}, {74, 1, 1, 0}, {75, 1, 1, 0}}),
         3,
         {"SRC", "CAM1", "", ""},
         {"Multi T{73:0>1,74:0>1,75:0>1} V1{73:0>1,74:0>1,75:0>1} V2{}"},
         {}},
        {"the last key of a page: No",
         SC_CONFIGURE_V3,
         "TOUCH2",
         0,
         {{0, 0, 1, 0}},
         kDelete,
         false,
         IDNO,
         {0},
         KeysOf({{0, 1, 1, 0}}),
         0,
         {"SRC", "CAM1", "", ""},
         {},
         {kPageQuestion}},
        {"the last key of a one-page list",
         SC_CONFIGURE_V3,
         "TOUCH1",
         0,
         {{0, 0, 1, 0}},
         kDelete,
         false,
         0,
         {0},
         KeysOf({{0, 0, 0, 0}}),
         0,
         {"", "", "", ""},
         {"Multi T{} V1{} V2{}"},
         {}},
    };
    for (const auto& c : cases) {
      auto cfg = MakeDKModel(c.version);
      // Set before the page takes the configuration, so that the editor starts in the online
      // state.
      cfg->SetOnlineUpdating(c.online ? 1 : 0);
      DKPage p(std::move(cfg));
      p.Select(c.list);
      // Grid rows count from the start of the shown page. On the second page row 0 is key 72, so
      // the block down to row 3 ends at key 75.
      if (c.page > 0) p.ShowPage(c.page);
      // Selecting the list and the page is preparation. The calls and messages up to here are
      // dropped, so that the comparison sees the block command alone.
      p.editor->calls.clear();
      p.boxes.Clear();
      // 0 means that no question is expected. In the one-page list the last key is deleted without
      // asking, whereas the two-page list asks and a No leaves the key in place.
      if (c.answer) p.boxes.AnswerBoxes({c.answer});
      QGuiApplication::clipboard()->setText(QStringLiteral("before"));
      SelectBlocks(p.Keys(), c.blocks);
      // The click goes to the first cell of the first block, inside the selection, so the command
      // applies to the selected blocks.
      RightClick(p, p.Keys(), c.blocks.begin()->startCol, c.blocks.begin()->startRow, c.command);
      const uint16_t id = p.Work().id;
      // The editor's working copy and the record in the configuration are both compared; a command
      // that changed just one of them would leave the two apart.
      QVERIFY2(KeysOf(p.Work(), c.keys) == c.stored, c.name);
      QVERIFY2(KeysOf(*p.Stored(id), c.keys) == c.stored, c.name);
      QVERIFY2(p.Row(c.row) == c.rowTexts, qPrintable(QString(c.name) + ": " + p.Row(c.row).join('|')));
      QVERIFY2(p.editor->calls == c.calls, qPrintable(QString(c.name) + ": " + p.editor->calls.join(';')));
      QVERIFY2(p.BoxTexts() == c.boxes, c.name);
      // A refused cut, online or over two blocks, must not touch the clipboard either. An empty
      // call list is the sign of such a case.
      if (c.command == kCut && c.calls.isEmpty()) QCOMPARE(Clipboard(), QStringLiteral("before"));
    }
  }

  // The cut text and the salvo column: cleared in the editor's salvo-key
  // list only; the last key of page 1 of a two-page list: Yes deletes the
  // page too.
  void cutAndPageDelete() {
    {
      DKPage p(MakeDKModel(SC_CONFIGURE_V2));
      // Only column 1 is selected, yet the cut takes rows: the text has all four columns, with a
      // tab between fields and a line feed between rows but none at the end.
      SelectBlocks(p.Keys(), {{1, 0, 1, 1}});
      RightClick(p, p.Keys(), 1, 0, kCut);
      QCOMPARE(Clipboard(), QStringLiteral("SRC\tCAM1\t\tSV2\nDST\tMON1\t\tUNDO"));
      // The salvo of key 0 is gone from the list the editor works on, while the configuration
      // still holds group 2 for it.
      QCOMPARE(p.editor->GetSalvoKeyList().salvoGroupId[0], uint16_t(0));
      QCOMPARE(p.cfg->Config_Get_SalvoKeyList(1)->salvoGroupId[0], uint16_t(2));
      QCOMPARE(p.Keys()->CurrentRow(), 0L);
    }
    DKPage p(MakeDKModel(SC_CONFIGURE_V3));
    p.Select("TOUCH2");
    // The question appears while the key press is being handled, so the Yes has to be waiting
    // before that.
    p.boxes.AnswerBoxes({IDYES});
    SelectBlocks(p.Keys(), {{0, 0, 0, 0}});
    QTest::keyClick(p.Keys(), Qt::Key_Delete);
    QCoreApplication::processEvents();
    QCOMPARE(p.BoxTexts(), QStringList{kPageQuestion});
    QCOMPARE(p.boxes.Boxes()[0].type, unsigned(MB_YESNO | MB_ICONWARNING));
    // The list had two pages and now has one. The report below names just the key that was
    // deleted; the removed page has no entry of its own in it.
    QCOMPARE(p.Stored(4)->pageLimit, uint16_t(1));
    QCOMPARE(p.Stored(4)->keyType[0], uint32_t(P2_KEY_NONE));
    QCOMPARE(p.editor->calls, QStringList{"Multi T{0:1>0} V1{0:1>0} V2{}"});
  }

  // A cut whose text the clipboard did not take keeps the keys, through the
  // menu and the keyboard; once the clipboard takes it the keys go.
  void aCutKeepsTheKeysWhenTheClipboardFails() {
    // The clipboard writer is one setting for all grids. The destructor puts the empty writer back
    // even when a failed check returns early, so the replacement cannot leak into the next test.
    struct ClipboardScope {
      explicit ClipboardScope(vkgrid::GridCtrl::ClipboardWriter w) {
        vkgrid::GridCtrl::SetClipboardWriter(std::move(w));
      }
      ~ClipboardScope() { vkgrid::GridCtrl::SetClipboardWriter({}); }
    };
    const struct {
      const char* name;
      bool takes;
      bool keyboard;
    } cases[] = {
        {"menu, the clipboard refuses", false, false},
        {"keyboard, the clipboard refuses", false, true},
        {"menu, the clipboard takes it", true, false},
        {"keyboard, the clipboard takes it", true, true},
    };
    for (const auto& c : cases) {
      QStringList offered;
      // The writer notes the offered text and returns whether the clipboard took it. It refers to
      // the list above, which is declared first and therefore outlives the scope object that
      // removes the writer.
      ClipboardScope scope([&](const QString& text) {
        offered << text;
        return c.takes;
      });
      DKPage p(MakeDKModel(SC_CONFIGURE_V2));
      p.editor->calls.clear();
      SelectBlocks(p.Keys(), {{1, 0, 1, 1}});
      if (c.keyboard) {
        QTest::keyClick(p.Keys(), Qt::Key_X, Qt::ControlModifier);
        QCoreApplication::processEvents();
      } else {
        RightClick(p, p.Keys(), 1, 0, kCut);
      }
      // The text is offered exactly once in all four cases, so a refusal is met after the text was
      // built and before the keys are cleared.
      QVERIFY2(offered == QStringList{QStringLiteral("SRC\tCAM1\t\tSV2\nDST\tMON1\t\tUNDO")},
               qPrintable(QString(c.name) + ": " + offered.join('|')));
      const QStringList kept = KeysOf({{0, 1, 1, 0}, {1, 2, 1, 0}});
      const QStringList cleared = KeysOf({{0, 0, 0, 0}, {1, 0, 0, 0}});
      // The result of the writer alone decides: refused, keys 0 and 1 stay SRC CAM1 and DST MON1
      // in both copies; taken, they are empty in both.
      QVERIFY2(KeysOf(p.Work(), {0, 1}) == (c.takes ? cleared : kept), c.name);
      QVERIFY2(KeysOf(*p.Stored(1), {0, 1}) == (c.takes ? cleared : kept), c.name);
      // The editor must report a call exactly when the keys were cleared. A refused cut is also
      // silent: no message box appears in any case.
      QVERIFY2(p.editor->calls.isEmpty() == !c.takes, qPrintable(QString(c.name) + ": " + p.editor->calls.join(';')));
      QVERIFY2(p.Row(0) == (c.takes ? QStringList{"", "", "", ""} : QStringList{"SRC", "CAM1", "", "SV2"}),
               qPrintable(QString(c.name) + ": " + p.Row(0).join('|')));
      QVERIFY2(p.BoxTexts().isEmpty(), c.name);
    }
  }

  // Copy of key-grid rows and picker rows, byte for byte.
  void copyTexts() {
    // The two kinds of grid write different texts. Key rows have four fields and a line feed
    // between rows; picker rows have a type word and a name, and end with CR LF, the last one too.
    // The selected column does not matter, since whole rows are copied. In the old layout the
    // fourth field stays empty.
    const struct {
      const char* name;
      SC_CONFIGURE_VERSION version;
      bool oldInterface;
      const char* list;
      const char* tab;  // nullptr: the key grid
      p2_key_type picker;
      std::vector<Block> blocks;
      QString text;
    } cases[] = {
        {"key rows, old layout",
         SC_CONFIGURE_V1,
         true,
         "DK7",
         nullptr,
         P2_KEY_NONE,
         {{1, 0, 1, 1}},
         "SRC\tCAM1\t\t\nDST\tMON1\t\t"},
        {"key rows with salvos",
         SC_CONFIGURE_V2,
         false,
         "DK7",
         nullptr,
         P2_KEY_NONE,
         {{0, 0, 0, 1}},
         "SRC\tCAM1\t\tSV2\nDST\tMON1\t\tUNDO"},
        {"key rows, third variant",
         SC_CONFIGURE_V3,
         false,
         "DK7",
         nullptr,
         P2_KEY_NONE,
         {{2, 1, 2, 2}},
         "DST\tMON1\t\tUNDO\nCAT\tNEWS\t\t"},
        {"two source rows",
         SC_CONFIGURE_V2,
         false,
         "DK7",
         "Sources",
         P2_KEY_SOURCE,
         {{0, 0, 2, 1}},
         "SRC\tCAM1\r\nSRC\tCAM2\r\n"},
        {"destination",
         SC_CONFIGURE_V2,
         false,
         "DK7",
         "Destinations",
         P2_KEY_DESTINATION,
         {{0, 2, 0, 2}},
         "DST\tTX1\r\n"},
        {"category", SC_CONFIGURE_V2, false, "DK7", "Categories", P2_KEY_CATEGORY, {{0, 0, 0, 0}}, "CAT\tNEWS\r\n"},
        {"salvo groups",
         SC_CONFIGURE_V2,
         false,
         "DK7",
         "Salvos",
         P2_KEY_SALVO,
         {{0, 1, 0, 3}},
         "SVG\tSV2\r\nSVG\tSV3\r\nSVG\tUNDO\r\n"},
        {"control keys",
         SC_CONFIGURE_V3,
         false,
         "TOUCH3",
         "Control",
         P2_KEY_TAKE,
         {{0, 1, 0, 2}},
         "LOCK\tLOCK\r\nPRESET MODE\tPRESET MODE\r\n"},
        {"pages", SC_CONFIGURE_V3, false, "TOUCH3", "Page", P2_KEY_PAGE, {{0, 2, 0, 2}}, "PAGE\tX\r\n"},
        {"levels", SC_CONFIGURE_V1, true, "DK7", nullptr, P2_KEY_LEVEL, {{0, 1, 0, 1}}, "LEV\tAUD\r\n"},
    };
    for (const auto& c : cases) {
      DKPage p(MakeDKModel(c.version), c.oldInterface);
      p.Select(c.list);
      if (c.tab) p.ShowTab(c.tab);
      QGuiApplication::clipboard()->setText(QStringLiteral("before"));
      // The picker type decides which grid is used, not the tab: the levels case has no tab to
      // show but still copies from a picker.
      MyCug* grid = c.picker == P2_KEY_NONE ? static_cast<MyCug*>(p.Keys()) : p.Picker(c.picker);
      SelectBlocks(grid, c.blocks);
      const Block& first = *c.blocks.begin();
      RightClick(p, grid, first.startCol, first.startRow, kCopy);
      QVERIFY2(Clipboard() == c.text, qPrintable(QString(c.name) + ": " + Clipboard()));
      // Copying changes nothing, so no hook may be reported.
      QVERIFY2(p.editor->calls.isEmpty(), c.name);
    }
  }

  // Pasting applies each cell as typed: no duplicate test, one hook per
  // changed item; extra fields, lines past the last key, a last line without
  // a break; an empty clipboard.
  void paste() {
    {
      DKPage p(MakeDKModel(SC_CONFIGURE_V2));
      // The tab is brought to the front first, because the picker must be visible for the right
      // click that follows.
      p.ShowTab("Sources");
      SelectBlocks(p.Picker(P2_KEY_SOURCE), {{1, 0, 1, 1}});
      RightClick(p, p.Picker(P2_KEY_SOURCE), 1, 0, kCopy);
      p.editor->calls.clear();
      // The paste starts at the row of the selected cell and in the first column, although column
      // 2 is selected. The two copied sources land on keys 5 and 6.
      SelectBlocks(p.Keys(), {{2, 5, 2, 5}});
      RightClick(p, p.Keys(), 1, 0, kPaste);  // the menu's own cell is not used
      QCOMPARE(KeysOf(*p.Stored(1), {5, 6}), KeysOf({{5, 1, 1, 0}, {6, 1, 2, 0}}));
      // Each key is handled cell by cell, so type and value are reported separately and in that
      // order, four calls for two keys. CAM1 is already on key 0 and is still taken without a
      // message.
      QCOMPARE(p.editor->calls, (QStringList{"Type 5 0>1 @1", "Val1 5 0>1 @1", "Type 6 0>1 @1", "Val1 6 0>2 @2"}));
      QCOMPARE(p.Row(5), (QStringList{"SRC", "CAM1", "", ""}));
      QVERIFY(p.BoxTexts().isEmpty());
      // Key-grid rows copied by the keyboard and pasted by it onto rows 7 and 8.
      SelectBlocks(p.Keys(), {{0, 0, 0, 1}});
      QTest::keyClick(p.Keys(), Qt::Key_C, Qt::ControlModifier);
      QCOMPARE(Clipboard(), QStringLiteral("SRC\tCAM1\t\tSV2\nDST\tMON1\t\tUNDO"));
      p.editor->calls.clear();
      SelectBlocks(p.Keys(), {{1, 7, 1, 7}});
      QTest::keyClick(p.Keys(), Qt::Key_V, Qt::ControlModifier);
      QCOMPARE(KeysOf(*p.Stored(1), {7, 8}), KeysOf({{7, 1, 1, 0}, {8, 2, 1, 0}}));
      QCOMPARE(p.Row(8), (QStringList{"DST", "MON1", "", "UNDO"}));
      // The salvo column's text is only shown.
      QCOMPARE(p.cfg->Config_Get_SalvoKeyList(1)->salvoGroupId[8], uint16_t(0));
      // Two keys with type and value give four calls; the salvo text "UNDO" shown in row 8 adds
      // none.
      QCOMPARE(p.editor->calls.size(), 4);
    }
    {
      DKPage p(MakeDKModel(SC_CONFIGURE_V2));
      const long last = p.Keys()->RowCount() - 1;
      // The first line has more fields than the grid has columns, and the second has no row left
      // to go to. Both surpluses are dropped without a message, so only the last key becomes DST
      // MON2.
      QGuiApplication::clipboard()->setText(QStringLiteral("DST\tMON2\t\t\tmore\tfields\nSRC\tCAM2\n"));
      SelectBlocks(p.Keys(), {{0, last, 0, last}});
      // The last row need not be in view, so the command is sent directly instead of clicking the
      // cell.
      MenuCommand(p, kPaste, 0, last);
      QCOMPARE(KeysOf(*p.Stored(1), {int(last)}), KeysOf({{int(last), 2, 2, 0}}));
      QCOMPARE(p.Row(last), (QStringList{"DST", "MON2", "", ""}));
      QGuiApplication::clipboard()->setText(QStringLiteral("DST\tTX1"));
      SelectBlocks(p.Keys(), {{0, 4, 0, 4}});
      MenuCommand(p, kPaste, 0, 4);
      QCOMPARE(KeysOf(*p.Stored(1), {4}), KeysOf({{4, 2, 3, 0}}));
      QGuiApplication::clipboard()->clear();
      // Earlier messages are removed, so that the list holds just the one for the empty clipboard.
      p.boxes.Clear();
      MenuCommand(p, kPaste, 0, 4);
      QCOMPARE(p.BoxTexts(), QStringList{"Unable to get data from clipboard."});
    }
  }

  // Online, the keyboard's cut and delete do nothing; copy, paste and fills
  // still store and report.
  void onlineKeyboard() {
    auto cfg = MakeDKModel(SC_CONFIGURE_V2);
    // The state is set while the test still owns the configuration, before the page is built on
    // it.
    cfg->SetOnlineUpdating(1);
    DKPage p(std::move(cfg));
    p.editor->calls.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    SelectBlocks(p.Keys(), {{0, 0, 1, 1}});
    QTest::keyClick(p.Keys(), Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(p.Keys(), Qt::Key_Delete);
    QCoreApplication::processEvents();
    // The marker must survive: a cut that is not allowed may not even replace the clipboard text.
    QCOMPARE(Clipboard(), QStringLiteral("before"));
    QCOMPARE(KeysOf(*p.Stored(1), {0, 1}), KeysOf({{0, 1, 1, 0}, {1, 2, 1, 0}}));
    QCOMPARE(p.editor->calls, QStringList{});
    QTest::keyClick(p.Keys(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Clipboard(), QStringLiteral("SRC\tCAM1\t\tSV2\nDST\tMON1\t\tUNDO"));
    // The two rows just copied go to keys 5 and 6, which shows that storing keys still works
    // online and that just the removing commands are blocked.
    SelectBlocks(p.Keys(), {{0, 5, 0, 5}});
    QTest::keyClick(p.Keys(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(KeysOf(*p.Stored(1), {5, 6}), KeysOf({{5, 1, 1, 0}, {6, 2, 1, 0}}));
  }

  // Ctrl+C, Ctrl+V and Ctrl+X typed where the focus is: in a text field (the
  // page's Name, the list-name cell being edited) they edit the text and the
  // keys stay; only the key grid itself copies, pastes and cuts keys; a
  // picker with the focus leaves the keys alone too. What is stored after
  // Return, what the page shows and what the clipboard holds.
  void clipboardKeysFollowTheFocus() {
    // The target names the widget that gets the focus. The expected key 1 shows whether the
    // shortcut reached the keys: it changes for paste and cut in the key grid and stays SRC CAM1
    // in the other cases.
    enum Target { kPageName, kListName, kKeyGrid, kPicker };
    const QStringList cam1 = {"SRC", "CAM1"};
    const struct {
      const char* name;
      Target target;
      Qt::Key key;
      const char* clipboard;  // before the key
      const char* field;      // the text field's text after the key (nullptr: no field)
      const char* after;      // the clipboard after the key
      QStringList key1;       // key 1's type and name as the grid shows them
      int storedType;         // key 1 as stored
      int storedValue;
      const char* committed;  // the page or list name stored after Return (nullptr: no Return)
    } cases[] = {
        {"page name, paste", kPageName, Qt::Key_V, "Studio", "Studio", "Studio", cam1, 1, 1, "Studio"},
        {"page name, paste of a key row", kPageName, Qt::Key_V, "DST\tTX1", nullptr, "DST\tTX1", cam1, 1, 1, nullptr},
        {"page name, cut", kPageName, Qt::Key_X, "before", "", "Page 1", cam1, 1, 1, nullptr},
        {"page name, copy", kPageName, Qt::Key_C, "before", "Page 1", "Page 1", cam1, 1, 1, "Page 1"},
        {"list name cell, paste", kListName, Qt::Key_V, "Studio", "Studio", "Studio", cam1, 1, 1, "Studio"},
        {"list name cell, cut", kListName, Qt::Key_X, "before", "", "T", cam1, 1, 1, "TOUCH3"},
        {"key grid, paste", kKeyGrid, Qt::Key_V, "DST\tTX1", nullptr, "DST\tTX1", {"DST", "TX1"}, 2, 3, nullptr},
        {"key grid, cut", kKeyGrid, Qt::Key_X, "before", nullptr, nullptr, {"", ""}, 0, 0, nullptr},
        {"key grid, copy", kKeyGrid, Qt::Key_C, "before", nullptr, nullptr, cam1, 1, 1, nullptr},
        {"picker, paste", kPicker, Qt::Key_V, "DST\tTX1", nullptr, "DST\tTX1", cam1, 1, 1, nullptr},
        {"picker, cut", kPicker, Qt::Key_X, "before", nullptr, "before", cam1, 1, 1, nullptr},
    };
    for (const auto& c : cases) {
      DKPage p(MakeDKModel(SC_CONFIGURE_V3));
      // Without an active window Qt gives no widget the keyboard focus, and the rest of the case
      // would test nothing.
      QVERIFY2(p.active, c.name);
      p.Select("TOUCH3");
      QCOMPARE(p.Row(1).mid(0, 2), cam1);
      // Key 1 is selected in all cases, also when the focus goes elsewhere. A shortcut that
      // wrongly reached the key grid would then change exactly the key that is checked.
      SelectBlocks(p.Keys(), {{0, 1, 0, 1}});
      QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
      p.editor->calls.clear();
      QWidget* focus = nullptr;
      switch (c.target) {
        case kPageName:
          QTest::mouseClick(p.editor->GetPageNameEdit(), Qt::LeftButton);
          focus = p.editor->GetPageNameEdit();
          break;
        case kListName:
          // The first key typed into the cell opens its editor.
          p.editor->GetNameTypeGrid()->GotoCell(0, 0);
          p.editor->GetNameTypeGrid()->setFocus();
          // The cell editor does not exist before this key, so its pointer is fetched afterwards.
          // The typed "T" is also the text that the cut case finds on the clipboard.
          QTest::keyClicks(p.editor->GetNameTypeGrid(), "T");
          focus = p.editor->GetNameTypeGrid()->EditCtrl();
          break;
        case kKeyGrid:
          QTest::mouseClick(p.Keys()->viewport(), Qt::LeftButton, {}, p.Keys()->CellRect(0, 1).center());
          focus = p.Keys();
          break;
        case kPicker:
          p.ShowTab("Sources");
          QTest::mouseClick(p.Picker(P2_KEY_SOURCE)->viewport(), Qt::LeftButton, {},
                            p.Picker(P2_KEY_SOURCE)->CellRect(1, 1).center());
          focus = p.Picker(P2_KEY_SOURCE);
          break;
      }
      QCoreApplication::processEvents();
      // Proves that the focus is where the case wants it; otherwise a shortcut sent to another
      // widget could give the expected result by chance.
      QVERIFY2(focus && QApplication::focusWidget() == focus,
               qPrintable(
                   QString(c.name) + ": focus on " +
                   (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing")));
      // The cast gives null for the two grids, which tells text fields apart from them for the
      // checks below.
      auto* field = qobject_cast<QLineEdit*>(focus);
      // All the text is marked first, so a paste replaces the whole name and a cut takes all of
      // it: "Page 1" goes to the clipboard and the field is left empty.
      if (field) QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(QApplication::focusWidget(), c.key, Qt::ControlModifier);
      QCoreApplication::processEvents();
      const QString label = QString::fromLatin1(c.name);
      if (field && c.field) {
        QVERIFY2(field->text() == QString::fromLatin1(c.field), qPrintable(label + ": " + field->text()));
      } else if (field) {
        // Whatever the field makes of a pasted key row, it is its own text now.
        QVERIFY2(field->text().contains(QStringLiteral("TX1")), qPrintable(label + ": " + field->text()));
      }
      if (c.after) QVERIFY2(Clipboard() == QString::fromLatin1(c.after), qPrintable(label + ": " + Clipboard()));
      // For cut and copy in the key grid the table gives no clipboard text. The start of the row
      // is enough to show that the key and not some other text was taken.
      if (c.target == kKeyGrid && c.key != Qt::Key_V)
        QVERIFY2(Clipboard().startsWith(QStringLiteral("SRC\tCAM1")), qPrintable(label + ": " + Clipboard()));
      QVERIFY2(p.Row(1).mid(0, 2) == c.key1, qPrintable(label + ": " + p.Row(1).join('|')));
      QVERIFY2(KeysOf(*p.Stored(3), {1}) == KeysOf({{1, uint32_t(c.storedType), uint16_t(c.storedValue), 0}}),
               qPrintable(label + ": " + KeysOf(*p.Stored(3), {1}).join(',')));
      // Cases without a name to commit end here. The others all have a text field as target, so
      // the field used below is not null.
      if (!c.committed) continue;
      QTest::keyClick(field, Qt::Key_Return);
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
      const QString committed = QString::fromLatin1(c.committed);
      // A page name is stored in the list's page record and shown in the page box; a list name is
      // stored in the list itself and shown in the list names and its cell. An emptied list name
      // cell is not taken: the name stays "TOUCH3".
      if (c.target == kPageName) {
        QVERIFY2(QString::fromLatin1(p.Stored(3)->pages[0].name) == committed, c.name);
        QVERIFY2(p.editor->GetPageCombo()->itemText(0) == committed, c.name);
      } else {
        QVERIFY2(QString::fromLatin1(p.Stored(3)->name) == committed, c.name);
        QVERIFY2(p.ListNames().contains(committed), qPrintable(label + ": " + p.ListNames().join(',')));
        QVERIFY2(p.editor->GetNameTypeGrid()->QuickGetText(0, 0) == committed, c.name);
      }
      // Return must commit the name and nothing else, so key 1 is compared once more.
      QVERIFY2(KeysOf(*p.Stored(3), {1}) == KeysOf({{1, 1, 1, 0}}), c.name);
      QVERIFY2(p.BoxTexts().isEmpty(), qPrintable(label + ": " + p.BoxTexts().join('|')));
    }
  }

  // The soft-source dialog on its own: panels of the type sorted as text,
  // the key number, the two grids.
  void softSourceDialog() {
    auto cfg = MakeSoftModel();
    vkui::ModalRecorder boxes;
    {
      CSoftSourceDlg dlg;
      // The dialog gets its configuration, key number and panel type through these members, which
      // must be set before DoModal() fills the controls.
      dlg.m_pConfig = cfg.get();
      dlg.m_nKeyNumber = 5;
      dlg.m_nPanelType = 2;
      QStringList panels, sources, levels, names;
      QList<long> params;
      // The contents are collected while the dialog is open and compared after it has closed.
      // Cancel ends it without storing.
      boxes.AnswerModal([&](QDialog&) {
        for (int i = 0; i < dlg.GetPanelCombo()->count(); ++i) panels << dlg.GetPanelCombo()->itemText(i);
        MyCug* available = dlg.GetAvailableGrid();
        for (long r = 0; r < 6; ++r) sources << available->QuickGetText(0, r);
        for (long r = 0; r < 6; ++r) params << available->GetCellParam(0, r);
        MyCug* define = dlg.GetDefinitionGrid();
        for (long r = 0; r < define->RowCount(); ++r) levels << define->QuickGetText(-1, r);
        for (long r = 0; r < define->RowCount(); ++r) params << define->GetCellParam(-1, r);
        return IDCANCEL;
      });
      QCOMPARE(dlg.DoModal(), int(IDCANCEL));
      QCOMPARE(dlg.windowTitle(), QStringLiteral("Soft Source Definition"));
      QCOMPARE(dlg.GetKeyNumberText(), QStringLiteral("Key Number: 5"));
      // The panel names are sorted as text, so "10" comes before "9" and is the panel selected at
      // the start.
      QCOMPARE(panels, (QStringList{"10", "9"}));
      QCOMPARE(dlg.GetPanelCombo()->currentText(), QStringLiteral("10"));
      QCOMPARE(sources, (QStringList{"None", "CAM1", "CAM2", "VTR1", "RENT1", "RENT2"}));
      QCOMPARE(dlg.GetAvailableGrid()->RowCount(), long(cfg->GetMaxSrcCount()));
      QCOMPARE(levels, (QStringList{"VID", "AUD", "TC"}));
      // The first six values belong to the source rows: 0 for "None", then the source ids, with 50
      // for RENT1 and 2 for RENT2. The last three are the level ids from the row headings of the
      // definition grid.
      QCOMPARE(params, (QList<long>{0, 1, 2, 3, 50, 2, 1, 2, 3}));
      QCOMPARE(dlg.GetDefinitionGrid()->QuickGetText(-1, -1), QStringLiteral("Level Name"));
      // The stored definition of panel 9 is in the records.
      QCOMPARE(dlg.m_Records.size(), size_t(1));
      QCOMPARE(dlg.m_Records[0].id, uint16_t(1));
    }
    // A source picked moves the definition grid one row down, but not past
    // the last level row.
    {
      CSoftSourceDlg dlg;
      dlg.m_pConfig = cfg.get();
      dlg.m_nKeyNumber = 5;
      dlg.m_nPanelType = 2;
      QList<long> rows;
      boxes.AnswerModal([&](QDialog&) {
        // The dialog is shown, because the double clicks below need cells with a place on the
        // screen.
        dlg.show();
        MyCug* define = dlg.GetDefinitionGrid();
        MyCug* available = dlg.GetAvailableGrid();
        // The source goes to the current level row and the current cell moves down: from row 0 to
        // row 1. In row 2, the last level, a pick still enters CAM2 but the row stays 2.
        DClick(available, 0, 1);
        rows << define->CurrentRow();
        define->GotoCell(0, 2);
        DClick(available, 0, 2);
        rows << define->CurrentRow();
        return IDCANCEL;
      });
      dlg.DoModal();
      QCOMPARE(rows, (QList<long>{1, 2}));
      QCOMPARE(dlg.GetDefinitionGrid()->QuickGetText(0, 2), QStringLiteral("CAM2"));
    }
    // No panel of the type: nothing to show and no records.
    CSoftSourceDlg none;
    none.m_pConfig = cfg.get();
    none.m_nKeyNumber = 5;
    none.m_nPanelType = 30;
    boxes.AnswerModal([&](QDialog&) {
      // OK is pressed with no panel to define anything for. The dialog must cope with that and
      // create no record.
      none.FireCommand(IDOK);
      return IDOK;
    });
    none.DoModal();
    QCOMPARE(none.GetPanelCombo()->count(), 0);
    QCOMPARE(none.GetDefinitionGrid()->QuickGetText(0, 0), QString());
    QVERIFY(none.m_Records.empty());
  }

  // What a soft definition from the key grid's menu does to the
  // configuration, as one table of what the user does in the dialog.
  void softDefinitions() {
    using Act = std::function<void(VkControl::CSoftKeyDlgBase&)>;
    // Setting the index by program does not send activated(), which Qt keeps for a choice made by
    // the user, so the signal is sent by hand.
    auto panel = [](int index) {
      return [index](VkControl::CSoftKeyDlgBase& d) {
        d.GetPanelCombo()->setCurrentIndex(index);
        emit d.GetPanelCombo()->activated(index);
      };
    };
    // Goes to a level row and double-clicks the source with the given name among the first eight
    // rows. The values are captured as copies, since the action runs long after this call has
    // returned. A name that is not found picks nothing.
    auto pick = [](long defRow, const QString& name) {
      return [defRow, name](VkControl::CSoftKeyDlgBase& d) {
        auto& s = static_cast<CSoftSourceDlg&>(d);
        s.GetDefinitionGrid()->GotoCell(0, defRow);
        MyCug* available = s.GetAvailableGrid();
        for (long r = 0; r < 8; ++r)
          if (available->QuickGetText(0, r) == name) DClick(available, 0, r);
      };
    };
    // Types into the definition cell instead of picking, which also covers names that do not exist
    // and emptied cells.
    auto type = [](long defRow, const QString& text) {
      return [defRow, text](VkControl::CSoftKeyDlgBase& d) {
        dklisttest::TypeIntoCell(static_cast<CSoftSourceDlg&>(d).GetDefinitionGrid(), 0, defRow, text);
      };
    };
    // A destination chosen, then the focus leaves the grid.
    auto dest = [](long row) {
      // The grid gets the focus first, so that moving it to the panel box is a real loss of focus
      // for the grid with the new destination current.
      return [row](VkControl::CSoftKeyDlgBase& d) {
        MyCug* grid = d.GetAvailableGrid();
        grid->setFocus();
        grid->GotoCell(0, row);
        d.GetPanelCombo()->setFocus();
        QCoreApplication::processEvents();
      };
    };
    // Opening and closing the list is what separates the two panel cases of the table: after it,
    // the definition of the panel being left is stored with OK; without it, the switch drops it.
    auto dropDown = [](VkControl::CSoftKeyDlgBase& d) {
      d.GetPanelCombo()->showPopup();
      d.GetPanelCombo()->hidePopup();
    };
    // The stored records are compared as short texts. "10:5:2:2,0,3" is panel 10, key 5, record id
    // 2, with source 2 on VID, none on AUD and source 3 on TC. It comes from picking CAM2 and VTR1
    // on the first panel of the box, while panel 9 keeps its record. A definition with no source
    // at all is not kept, and a stored one is deleted.
    const struct {
      const char* name;
      int command;
      std::vector<Act> acts;
      int end;              // IDOK or IDCANCEL
      QStringList sources;  // the stored soft sources as panel:key:id:level sources
      QStringList dests;    // panel:key:id:destination
      QStringList defined;  // the definition grid's names when the dialog ends
      int modified;
    } cases[] = {
        {"a new soft source on panel 10",
         kSoftSource,
         {pick(0, "CAM2"), pick(2, "VTR1")},
         IDOK,
         {"9:5:1:1,2,0", "10:5:2:2,0,3"},
         {"10:6:1:2"},
         {"CAM2", "", "VTR1"},
         1},
        {"cancelled", kSoftSource, {pick(0, "CAM2")}, IDCANCEL, {"9:5:1:1,2,0"}, {"10:6:1:2"}, {"CAM2", "", ""}, 0},
        {"a new definition left all None is dropped",
         kSoftSource,
         {pick(0, "None")},
         IDOK,
         {"9:5:1:1,2,0"},
         {"10:6:1:2"},
         {"", "", ""},
         0},
        {"a stored soft source set to None is deleted",
         kSoftSource,
         {panel(1), pick(0, "None"), pick(1, "None")},
         IDOK,
         {},
         {"10:6:1:2"},
         {"", "", ""},
         1},
        {"the last level row stays current",
         kSoftSource,
         {panel(1), pick(2, "CAM1")},
         IDOK,
         {"9:5:1:1,2,1"},
         {"10:6:1:2"},
         {"CAM1", "CAM2", "CAM1"},
         1},
        {"a reentry by its source id",
         kSoftSource,
         {pick(1, "RENT1")},
         IDOK,
         {"9:5:1:1,2,0", "10:5:2:0,50,0"},
         {"10:6:1:2"},
         {"", "RENT1", ""},
         1},
        {"a panel switched with the keyboard is not stored",
         kSoftSource,
         {pick(0, "CAM2"), panel(1)},
         IDOK,
         {"9:5:1:1,2,0"},
         {"10:6:1:2"},
         {"CAM1", "CAM2", ""},
         0},
        {"a panel left through the drop-down list is stored",
         kSoftSource,
         {pick(0, "CAM2"), dropDown, panel(1)},
         IDOK,
         {"9:5:1:1,2,0", "10:5:2:2,0,0"},
         {"10:6:1:2"},
         {"CAM1", "CAM2", ""},
         1},
        {"a mistyped name keeps the previous one",
         kSoftSource,
         {panel(1), type(0, "CAMX")},
         IDOK,
         {"9:5:1:1,2,0"},
         {"10:6:1:2"},
         {"CAM1", "CAM2", ""},
         0},
        {"a typed name and an emptied cell",
         kSoftSource,
         {panel(1), type(0, "VTR1"), type(1, "")},
         IDOK,
         {"9:5:1:3,0,0"},
         {"10:6:1:2"},
         {"VTR1", "", ""},
         1},
        {"a stored soft destination set to None is deleted", kSoftDest, {dest(0)}, IDOK, {"9:5:1:1,2,0"}, {}, {}, 1},
        {"None for a panel without one stores nothing",
         kSoftDest,
         {panel(1), dest(0)},
         IDOK,
         {"9:5:1:1,2,0"},
         {"10:6:1:2"},
         {},
         1},
        {"a new soft destination",
         kSoftDest,
         {panel(1), dest(3)},
         IDOK,
         {"9:5:1:1,2,0"},
         {"10:6:1:2", "9:6:2:3"},
         {},
         1},
    };
    for (const auto& c : cases) {
      DKPage p(MakeSoftModel());
      p.Select("DK2");  // makes its salvo-key list
      // Choosing the list has already changed the configuration, so the flag is cleared here and
      // not just in the fixture.
      p.cfg->SetModified(0);
      p.editor->calls.clear();
      QStringList defined;
      QString shown;
      bool active = false;
      p.boxes.AnswerModal([&](QDialog& d) {
        auto& dlg = static_cast<VkControl::CSoftKeyDlgBase&>(d);
        dlg.show();
        dlg.activateWindow();
        // The actions rely on focus changes, which need an active window. The outcome is noted
        // here and checked after the dialog has closed, since a check inside this function would
        // have to return a dialog result.
        active = vktest::WaitForWindowActive(&dlg);
        shown = dlg.GetPanelCombo()->currentText();
        for (const Act& act : c.acts) act(dlg);
        // The destination dialog has no definition grid, so the list stays empty for it, as its
        // cases expect. The names are read before the command ends the dialog.
        if (c.command == kSoftSource) {
          MyCug* define = static_cast<CSoftSourceDlg&>(dlg).GetDefinitionGrid();
          for (long r = 0; r < define->RowCount(); ++r) defined << define->QuickGetText(0, r);
        }
        dlg.FireCommand(c.end);
        return c.end;
      });
      // Rows 4 and 5 hold the soft source and the soft destination key of "DK2", and column 0 is
      // the one whose menu offers the definitions.
      RightClick(p, p.Keys(), 0, c.command == kSoftSource ? 4 : 5, c.command);
      QVERIFY2(p.boxes.Modals().size() == 1, c.name);
      QVERIFY2(active, c.name);
      QCOMPARE(p.boxes.Modals()[0].title, c.command == kSoftSource ? QStringLiteral("Soft Source Definition")
                                                                   : QStringLiteral("Soft Destination Definition"));
      QCOMPARE(shown, QStringLiteral("10"));
      QStringList sources, dests;
      for (const auto& s : p.cfg->GetSoftSourcesInfo())
        if (s)
          sources << QStringLiteral("%1:%2:%3:%4,%5,%6")
                         .arg(s->panelId)
                         .arg(s->key)
                         .arg(s->id)
                         .arg(s->source[0])
                         .arg(s->source[1])
                         .arg(s->source[2]);
      for (const auto& s : p.cfg->GetSoftDestsInfo())
        if (s) dests << QStringLiteral("%1:%2:%3:%4").arg(s->panelId).arg(s->key).arg(s->id).arg(s->destId);
      QVERIFY2(sources == c.sources, qPrintable(QString(c.name) + ": " + sources.join(' ')));
      QVERIFY2(dests == c.dests, qPrintable(QString(c.name) + ": " + dests.join(' ')));
      QVERIFY2(defined == c.defined, qPrintable(QString(c.name) + ": " + defined.join('|')));
      // The flag is 1 even where None was chosen for a panel without a soft destination, although
      // no record changed.
      QVERIFY2(p.cfg->IsModified() == c.modified, c.name);
      // Soft definitions go straight to the configuration and are not key changes, so none of the
      // editor's hooks is called.
      QVERIFY2(p.editor->calls.isEmpty(), c.name);
      QVERIFY2(p.BoxTexts().isEmpty(), c.name);
    }
    // The reentry comes back under its name; a key past the soft keys'
    // maximum is refused for each panel, and each refusal is told.
    DKPage p(MakeSoftModel());
    p.Select("DK2");
    p.boxes.AnswerModal([&](QDialog& d) {
      auto& dlg = static_cast<CSoftSourceDlg&>(d);
      // pick() returns an action, which is run at once on the open dialog.
      pick(1, "RENT1")(dlg);
      dlg.FireCommand(IDOK);
      return IDOK;
    });
    RightClick(p, p.Keys(), 0, 4, kSoftSource);
    QString again;
    p.boxes.AnswerModal([&](QDialog& d) {
      // The dialog is opened a second time to read what it makes of the stored source id 50: it
      // must show the name RENT1 again.
      again = static_cast<CSoftSourceDlg&>(d).GetDefinitionGrid()->QuickGetText(0, 1);
      return IDCANCEL;
    });
    RightClick(p, p.Keys(), 0, 4, kSoftSource);
    QCOMPARE(again, QStringLiteral("RENT1"));
    p2_com_data_key_list_data* dk2 = p.cfg->Config_Get_DataKeyList(2);
    // Index 900 is far beyond the keys for which a soft source can be stored, so the configuration
    // has to refuse it.
    dk2->keyType[900] = P2_KEY_SOFT_SOURCE;
    // The key was changed behind the editor's back. Switching to another list and back makes the
    // editor load it again.
    p.Select("DK7");
    p.Select("DK2");
    p.boxes.Clear();
    p.boxes.AnswerModal([&](QDialog& d) {
      auto& dlg = static_cast<CSoftSourceDlg&>(d);
      pick(0, "CAM1")(dlg);
      // With the drop-down step the definition of panel 10 is kept when the box moves to panel 9.
      // OK then tries to store both, and the two refusals give two messages.
      dropDown(dlg);
      panel(1)(dlg);
      pick(0, "CAM2")(dlg);
      dlg.FireCommand(IDOK);
      return IDOK;
    });
    p.Keys()->GotoCell(0, 900);
    MenuCommand(p, kSoftSource, 0, 900);
    QCOMPARE(p.BoxTexts(), (QStringList{"Unable to add soft source.", "Unable to add soft source."}));
  }

  void pictures() {
    {
      DKPage p(MakeSoftModel());
      p.Select("DK2");
      // Made after the page and its own recorder, this one receives the menu. It has no answer
      // queued, so the menu closes without a command.
      MenuPictures shown;
      SelectBlocks(p.Keys(), {{0, 3, 1, 4}});
      RightClick(p, p.Keys(), 0, 4, 0);
      // Seven entries for the block commands including their separator, one more separator and the
      // soft source definition make nine.
      QCOMPARE(MenuTexts(shown).size(), 9);
    }
    {
      DKPage p(MakeDKModel(SC_CONFIGURE_V2));
      SelectBlocks(p.Keys(), {{0, 1, 1, 4}});
      RightClick(p, p.Keys(), 0, 1, kFillDown);
      vktest::SaveShot(p.editor.get(), "dklist_editor_after_fill");
    }
    auto cfg = MakeSoftModel();
    // The first round shows the soft source dialog for key 5, the second the soft destination
    // dialog for key 6, matching the two soft keys of the fixture. Both are cancelled, so they can
    // share one configuration.
    for (int which = 0; which < 2; ++which) {
      vkui::ModalRecorder boxes;
      std::unique_ptr<VkControl::CSoftKeyDlgBase> dlg;
      if (which == 0) {
        dlg = std::make_unique<CSoftSourceDlg>();
      } else {
        dlg = std::make_unique<CSoftDestDlg>();
      }
      dlg->m_pConfig = cfg.get();
      dlg->m_nKeyNumber = static_cast<uint16_t>(5 + which);
      dlg->m_nPanelType = 2;
      boxes.AnswerModal([&](QDialog& d) {
        d.show();
        vktest::WaitForWindowExposed(&d);
        vktest::SaveShot(&d, which == 0 ? "dklist_soft_source_dialog" : "dklist_soft_dest_dialog");
        return IDCANCEL;
      });
      dlg->DoModal();
    }
  }
};

}  // namespace dklistblockstest

VK_QTEST_MAIN(dklistblockstest::DKListBlocksTest)
#include "test_dklist_blocks.moc"
