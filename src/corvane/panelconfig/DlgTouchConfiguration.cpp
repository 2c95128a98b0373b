// The model's headers come before any Qt header: they use words Qt takes as macros.
#include "corvane/model/SCCommonCfg.h"

#include "corvane/panelconfig/DlgTouchConfiguration.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>
#include <QTextOption>
#include <algorithm>
#include <vector>

#include "corvane/TextBitmap.h"
#include "corvane/controls/RecordEditorFields.h"
#include "corvane/controls/TemplateControls.h"
#include "corvane/model/CfgFieldText.h"
#include "platform/AtomicFile.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/MySourceCug.h"

namespace VkControl {

namespace {

constexpr int kTouchMargin = 20;
constexpr int kTouchGap = 10;
constexpr int kTouchStripWidth = 305;
constexpr int kTouchPictureBoxWidth = 68, kTouchPictureBoxHeight = 36;
constexpr COLORREF kTouchWhite = 0xFFFFFF;
constexpr int kTouchFontHeight = 24;
constexpr int kTextFieldWidth = 32;
// Compared with QString::size(), so this limit counts UTF-16 units, whereas kTextFieldWidth counts
// bytes including the terminator.
constexpr int kMostCustomChars = 30;
const char* const kTouchFace = "Arial Narrow";
const char* const kPictureFilter = "Bitmap Files(*.bmp)|*.bmp|All Files(*.*)|*.*||";

// Per tab: caption, grid id, key type (0: the row's own), column of the image kind.
struct TouchTab {
  const char* caption;
  int gridId;
  int32_t keyType;
  int kindCol;
  const char* nameCaption;  // caption of the first radio button
};
// The position in this table is the tab number and also the index into m_grids. The fill methods,
// KeyOfRow and DefaultNameOfCurrentRow use the same numbers as literals, so a reordered or
// inserted tab has to be changed there too. kindCol must match the column in which the fill method
// writes the image type, since SubmitChange rewrites that cell.
constexpr TouchTab kTouchTabs[CDlgTouchConfiguration::kTabCount] = {
    {"Sources", CDlgTouchConfiguration::IDC_SRC_GRID, P2_KEY_SOURCE, 3, "Panel Name"},
    {"Destinations", CDlgTouchConfiguration::IDC_DST_GRID, P2_KEY_DESTINATION, 3, "Panel Name"},
    {"Levels", CDlgTouchConfiguration::IDC_LEV_GRID, P2_KEY_LEVEL, 1, "Panel Name"},
    {"Salvos", CDlgTouchConfiguration::IDC_SLV_GRID, P2_KEY_SALVO, 1, "Salvo Name"},
    {"Pages", CDlgTouchConfiguration::IDC_PAGE_GRID, P2_KEY_PAGE, 2, "Page Name"},
    {"Controls", CDlgTouchConfiguration::IDC_CTRL_GRID, 0, 1, "Name"},
};

// Radio buttons in the order of the kinds they choose: 0 panel name, 1
// custom text, 2 user image, 3 predefined image.
constexpr int kKindRadio[4] = {CDlgTouchConfiguration::IDC_RADIO_DEFNAME, CDlgTouchConfiguration::IDC_RADIO_CUSTOMTEXT,
                               CDlgTouchConfiguration::IDC_RADIO_CUSTOMIMAGE,
                               CDlgTouchConfiguration::IDC_RADIO_STDIMAGE};

template <size_t N>
QString TouchFieldText(const char (&field)[N]) {
  return QString::fromStdString(corvane::cfgtext::Text(field));
}

// Puts a text into a picture's text field: at most 31 bytes in the ANSI code
// page, cut at a character, then the terminator.
void SetImageText(p2_button_image& rec, const QString& text) {
  platform::ansi::FillField(rec.text, kTextFieldWidth, text.toStdString(), true);
}

}  // namespace

// --- natural order ---------------------------------------------------------------------------

void SplitIntoDigitRuns(const QString& text, QStringList& runs) {
  // Cuts the text wherever it changes between ASCII digits and other characters, so that "Page
  // 12b" gives "Page ", "12" and "b". Joining the runs gives back the text, and an empty text
  // gives no runs.
  runs.clear();
  QString run;
  bool digits = false;
  for (const QChar ch : text) {
    const bool isDigit = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    if (!run.isEmpty() && isDigit != digits) {
      runs << run;
      run.clear();
    }
    digits = isDigit;
    run += ch;
  }
  if (!run.isEmpty()) runs << run;
}

namespace {

// A run's value: 0 for a run of other characters and for a run of zeros.
quint64 RunValue(const QString& run) {
  if (run.isEmpty() || run[0] < QLatin1Char('0') || run[0] > QLatin1Char('9')) return 0;
  quint64 value = 0;
  for (const QChar ch : run) {
    const quint64 next = value * 10 + static_cast<quint64>(ch.unicode() - '0');
    value = next < value ? ~quint64{0} : next;  // a run too long for the number saturates
  }
  return value;
}

}  // namespace

// Compares run by run, numbers by value and other runs by text. "Page 2" against "Page 10": the
// runs "Page " are equal, then 2 < 10 decides, where a plain comparison would put "Page 10" first.
// The result must stay a strict ordering, because std::stable_sort in InitPageListGrid relies on
// it.
bool NaturalLess(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return a < b;
  QStringList ra, rb;
  SplitIntoDigitRuns(a, ra);
  SplitIntoDigitRuns(b, rb);
  const qsizetype n = std::min(ra.size(), rb.size());
  for (qsizetype i = 0; i < n; ++i) {
    const quint64 va = RunValue(ra[i]);
    const quint64 vb = RunValue(rb[i]);
    // A value of 0 means either ordinary characters or a run of zeros, so the texts are compared
    // instead. "0" against "7" still comes out right, because the digit characters are in
    // ascending order.
    if (va == 0 || vb == 0) {
      if (ra[i] != rb[i]) return ra[i] < rb[i];
    } else if (va != vb) {
      return va < vb;
    }
  }
  // Equal in every compared run: the shorter first; same runs count, the
  // ordinal order decides ("Page 02" and "Page 2"); equal texts are not less.
  if (ra.size() != rb.size()) return ra.size() < rb.size();
  return a < b;
}

// Plain text order, unlike the page names: "List 10" comes before "List 2".
bool LessByListName(const p2_com_data_key_list_data* a, const p2_com_data_key_list_data* b) {
  return TouchFieldText(a->name) < TouchFieldText(b->name);
}

bool LessByPageName(const p2_data_key_list_page& a, const p2_data_key_list_page& b) {
  return NaturalLess(TouchFieldText(a.name), TouchFieldText(b.name));
}

// --- the dialog ------------------------------------------------------------------------------

CDlgTouchConfiguration::CDlgTouchConfiguration(QWidget* parent) : CSCCfgDlg(IDD, parent) {
  // With a parent the page becomes a plain child widget inside it, instead of opening as a window
  // of its own.
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(470, 393)));
  CDialogEx& d = *this;
  m_tab = vkui::PlaceAt(d, new QTabBar(this), IDC_TAB, QRect(7, 7, 200, 14));
  // Each grid id is first given to a label as a placeholder; SetUpGrid later passes the same id to
  // AttachGrid.
  for (const TouchTab& t : kTouchTabs) vkui::PlaceAt(d, new QLabel(this), t.gridId, QRect(7, 21, 200, 300));
  m_typeLabel = vkui::AddLabel(d, IDC_TYPE_LABEL, QStringLiteral("Button Image Type"), QRect(220, 7, 80, 9),
                               vkui::LabelAlign::Left);
  // This is the order on screen, and it differs from the order of the stored kinds: m_radios[2] is
  // the predefined image, which is customFlag 3, and m_radios[3] is the user image, which is
  // customFlag 2. OnSize lines up the drop list and the file name by these positions, so go
  // through the control ids when a kind is meant.
  const char* radioTexts[4] = {"Panel &Name", "Custom &Text", "&Predefined Image", "&User Image"};
  const int radioIds[4] = {IDC_RADIO_DEFNAME, IDC_RADIO_CUSTOMTEXT, IDC_RADIO_STDIMAGE, IDC_RADIO_CUSTOMIMAGE};
  for (int i = 0; i < 4; ++i) {
    m_radios[static_cast<size_t>(i)] =
        vkui::AddRadio(d, radioIds[i], QString::fromLatin1(radioTexts[i]), QRect(220, 20 + 16 * i, 80, 10));
  }
  m_pictureCtrl = vkui::PlaceAt(d, new QLabel(this), IDC_PICTURE, QRect(310, 20, 0, 0));
  m_pictureCtrl->setFrameStyle(QFrame::Box | QFrame::Plain);
  m_pictureCtrl->setAlignment(Qt::AlignCenter);
  m_pictureCtrl->resize(kTouchPictureBoxWidth, kTouchPictureBoxHeight);
  // The editor lies exactly over the picture and stays hidden until OnLButtonDown swaps the two,
  // so a custom text is normally seen as its rendered picture.
  m_customText = new QTextEdit(this);
  vkui::SetCtrlId(m_customText, IDC_CUSTOMTEXT);
  m_customText->setAcceptRichText(false);
  m_customText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_customText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_customText->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
  m_customText->setGeometry(m_pictureCtrl->geometry());
  m_customText->hide();
  m_stdImage = TemplateDropList(d, IDC_STDIMAGE, QRect(308, 50, 90, 120));
  m_fileName = vkui::AddReadOnlyEdit(d, IDC_FILENAME, QRect(310, 68, 90, 12));
  m_submit = vkui::AddButton(d, IDC_SUBMIT, QStringLiteral("Submit"), QRect(308, 90, 50, 14));
  // Null means that InitData has not built the grids yet. GetGrid hands the null on, KeyOfRow
  // refuses it and OnSize returns early, so resize events before InitData do no harm.
  for (MySourceCug*& grid : m_grids) grid = nullptr;
  // QComboBox emits activated for a choice by the user but not for setCurrentIndex, so
  // SelectPredefined can move the selection without submitting anything.
  connect(m_stdImage, qOverload<int>(&QComboBox::activated), this, [this](int) { OnCbnSelchangeComboStdImage(); });
  // Removing and adding tabs also emits currentChanged. The property on the tab bar keeps InitData
  // from running OnSelchange while the tabs are being rebuilt.
  connect(m_tab, &QTabBar::currentChanged, this, [this](int) {
    if (m_tab->property("filling").toBool()) return;
    OnSelchange();
  });
  OnInitDialog();
}

// The dialog deletes its grids itself. Qt takes a deleted child off its parent's list, so the base
// destructor does not delete it again, and entries that are still null are harmless to delete.
CDlgTouchConfiguration::~CDlgTouchConfiguration() {
  for (MySourceCug*& grid : m_grids) {
    delete grid;
    grid = nullptr;
  }
}

void CDlgTouchConfiguration::OnInitDialog() {
  for (const char* name : kPredefinedNames) m_stdImage->addItem(QString::fromLatin1(name));
  m_stdImage->setCurrentIndex(-1);
  LoadControlsFromMembers();
  ShowControl(0);
}

MySourceCug* CDlgTouchConfiguration::GetGrid(int tab) const {
  // An empty tab bar reports index -1, which yields a null grid here; callers test for null rather
  // than checking the tab number.
  return tab >= 0 && tab < kTabCount ? m_grids[static_cast<size_t>(tab)] : nullptr;
}

int CDlgTouchConfiguration::GetCurSelTab() const { return m_tab->currentIndex(); }

MySourceCug* CDlgTouchConfiguration::GetCurrSelGrid() const { return GetGrid(GetCurSelTab()); }

// --- filling ---------------------------------------------------------------------------------

void CDlgTouchConfiguration::InitData(CSCCommonCfg* config) {
  m_pConfig = config;
  if (!m_pConfig) return;
  // Grids that exist are kept, so a later call with another configuration refills the same
  // widgets.
  for (MySourceCug*& grid : m_grids)
    if (!grid) grid = new MySourceCug;
  // While this property is set, OnGridNotify leaves cell changes to the base class. Without it,
  // the GotoCell in FinishGrid could make OnGridCellChange submit the controls' old contents into
  // a row of the new configuration. The tab bar has a separate property of the same name for its
  // own signal.
  setProperty("filling", true);
  InitDstListGrid();
  InitLevListGrid();
  InitSalvoListGrid();
  InitPageListGrid();
  InitControlListGrid();
  InitSrcListGrid();
  m_tab->setProperty("filling", true);
  while (m_tab->count() > 0) m_tab->removeTab(0);
  for (const TouchTab& t : kTouchTabs) m_tab->addTab(QString::fromLatin1(t.caption));
  m_tab->setCurrentIndex(0);
  m_tab->setProperty("filling", false);
  for (int tab = 0; tab < kTabCount; ++tab) GetGrid(tab)->setVisible(tab == 0);
  setProperty("filling", false);
  const p2_com_source_data* first = nullptr;
  for (const auto& s : m_pConfig->GetSourcesInfo())
    if (s && !first) first = s.get();
  if (GetGrid(0)->RowCount() > 0 && first) CreateBitmapFromCfg(P2_KEY_SOURCE, first->id, 0);
  OnSize();
}

// Must run before any cell is written, because it attaches the grid and sets the row and column
// counts. The cells are read-only by default, so a kind is changed through the controls at the
// right and not in the grid. Row -1 is the heading row.
void CDlgTouchConfiguration::SetUpGrid(MySourceCug& grid, int id, const QStringList& headings, int defWidth,
                                       long rows) {
  grid.AttachGrid(this, id);
  vkgrid::GridCell def;
  def.SetAlignment(vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
  def.SetReadOnly(true);
  grid.SetGridDefault(def);
  grid.SetDefColWidth(defWidth);
  grid.SetColCount(static_cast<int>(headings.size()));
  grid.SetRowCount(rows);
  grid.SetSideHeadingWidth(0);
  grid.SetTopHeadingRows(1);
  for (int col = 0; col < headings.size(); ++col) grid.QuickSetText(col, -1, headings[col]);
}

// Called after the rows are filled and sorted, so cell 0, 0 is the first row as displayed. An
// empty grid has no cell to go to and skips that step.
void CDlgTouchConfiguration::FinishGrid(MySourceCug& grid, long rows) {
  grid.SetRowCount(rows);
  grid.SetMultiSelect(true);
  if (rows > 0) grid.GotoCell(0, 0);
  grid.RedrawAll();
}

// Callers must have checked m_pConfig already. A reentry carries both a source and a destination
// number and id, so where reentries are listed, each one adds a row to both of the first two
// grids.
bool CDlgTouchConfiguration::ListsReentries() const {
  const auto version = m_pConfig->GetConfigureVersion();
  return version != SC_CONFIGURE_TARVO && version != SC_CONFIGURE_MELKO;
}

// Shared by Sources and Destinations. Column 0 displays the number but carries the id as its
// parameter, and KeyOfRow builds the key from the parameter: a source shown as 5 with id 17 has
// the key {P2_KEY_SOURCE, 17, 0}. Sorting comes last, once each row has its texts and its
// parameter.
void CDlgTouchConfiguration::FillTargetGrid(int tab, const QStringList& headings, const std::vector<TargetRow>& rows) {
  MySourceCug& grid = *m_grids[static_cast<size_t>(tab)];
  const long count = static_cast<long>(rows.size());
  SetUpGrid(grid, kTouchTabs[tab].gridId, headings, 100, count);
  grid.SetColWidth(0, 50);
  for (long row = 0; row < count; ++row) {
    const TargetRow& r = rows[static_cast<size_t>(row)];
    grid.QuickSetNumber(0, row, r.number);
    grid.QuickSetParam(0, row, r.id);
    grid.QuickSetText(1, row, r.engName);
    grid.QuickSetText(2, row, r.nickName);
    grid.QuickSetText(3, row, GetImageTypeString({kTouchTabs[tab].keyType, r.id, 0}));
  }
  grid.SortByColumn(0, count, vkgrid::kSortAscending);
  FinishGrid(grid, count);
}

void CDlgTouchConfiguration::InitSrcListGrid() {
  if (!m_pConfig) return;
  std::vector<TargetRow> rows;
  for (const auto& s : m_pConfig->GetSourcesInfo())
    if (s) rows.push_back({s->number, s->id, TouchFieldText(s->engName), TouchFieldText(s->nickName)});
  if (ListsReentries())
    for (const auto& r : m_pConfig->GetReentriesInfo())
      if (r) rows.push_back({r->srcNumber, r->srcId, TouchFieldText(r->engName), TouchFieldText(r->nickName)});
  FillTargetGrid(0, {"Src #", "Src Name", "Panel Name", "Image Type"}, rows);
}

void CDlgTouchConfiguration::InitDstListGrid() {
  if (!m_pConfig) return;
  std::vector<TargetRow> rows;
  for (const auto& d : m_pConfig->GetDestinationsInfo())
    if (d) rows.push_back({d->number, d->id, TouchFieldText(d->engName), TouchFieldText(d->nickName)});
  if (ListsReentries())
    for (const auto& r : m_pConfig->GetReentriesInfo())
      if (r) rows.push_back({r->destNumber, r->destId, TouchFieldText(r->engName), TouchFieldText(r->nickName)});
  FillTargetGrid(1, {"Dest #", "Dest Name", "Panel Name", "Image Type"}, rows);
}

void CDlgTouchConfiguration::InitLevListGrid() {
  if (!m_pConfig) return;
  std::vector<p2_com_level_data> levels;
  // One struct serves the whole walk, so each level is copied into the vector before the next call
  // overwrites it. The levels keep the order in which the configuration returns them.
  p2_com_level_data level{};
  for (int ok = m_pConfig->Get_First_Level_Data(&level); ok; ok = m_pConfig->Get_Next_Level_Data(&level))
    levels.push_back(level);
  MySourceCug& grid = *m_grids[2];
  const long count = static_cast<long>(levels.size());
  SetUpGrid(grid, IDC_LEV_GRID, {"Levels", "Image Type"}, 150, count);
  for (long row = 0; row < count; ++row) {
    const p2_com_level_data& l = levels[static_cast<size_t>(row)];
    grid.QuickSetText(0, row, TouchFieldText(l.nickName));
    grid.QuickSetParam(0, row, l.id);
    grid.QuickSetText(1, row, GetImageTypeString({P2_KEY_LEVEL, l.id, 0}));
  }
  FinishGrid(grid, count);
}

void CDlgTouchConfiguration::InitSalvoListGrid() {
  if (!m_pConfig) return;
  // Counted first: every group and the UNDO key get a row.
  long count = 1;
  for (const auto& g : m_pConfig->GetSvgInfo())
    if (g) ++count;
  MySourceCug& grid = *m_grids[3];
  SetUpGrid(grid, IDC_SLV_GRID, {"Salvos", "Image Type"}, 150, count);
  long row = 0;
  for (const auto& g : m_pConfig->GetSvgInfo()) {
    if (!g) continue;
    grid.QuickSetText(0, row, TouchFieldText(g->engName));
    grid.QuickSetParam(0, row, g->id);
    grid.QuickSetText(1, row, GetImageTypeString({P2_KEY_SALVO, g->id, 0}));
    ++row;
  }
  // The loop leaves row at count - 1, the place reserved for UNDO. The sort below may move it
  // among the salvos, so it has to be recognized by its parameter UNDO_SALVO_ID and not by its
  // position.
  grid.QuickSetText(0, row, QStringLiteral("UNDO"));
  grid.QuickSetParam(0, row, CSCCommonCfg::UNDO_SALVO_ID);
  grid.QuickSetText(1, row, GetImageTypeString({P2_KEY_SALVO, CSCCommonCfg::UNDO_SALVO_ID, 0}));
  grid.SortByColumn(0, count, vkgrid::kSortAscending);
  FinishGrid(grid, count);
}

void CDlgTouchConfiguration::InitPageListGrid() {
  if (!m_pConfig) return;
  std::vector<const p2_com_data_key_list_data*> lists;
  for (const auto& l : m_pConfig->GetDataKeyListsInfo())
    if (l) lists.push_back(l.get());
  std::stable_sort(lists.begin(), lists.end(), LessByListName);
  struct PageRow {
    const p2_com_data_key_list_data* list;
    p2_data_key_list_page page;
  };
  // Counted first: every page of every list gets a row.
  std::vector<PageRow> rows;
  for (const p2_com_data_key_list_data* list : lists) {
    // The pages are sorted in a copy, which leaves the order of the slots in the configuration
    // untouched.
    std::vector<p2_data_key_list_page> pages(std::begin(list->pages), std::end(list->pages));
    std::stable_sort(pages.begin(), pages.end(), LessByPageName);
    // Slots whose page number lies outside 1 to P2_MAX_KEY_PAGES get no row, so a list may show
    // fewer rows than it has slots.
    for (const p2_data_key_list_page& page : pages)
      if (page.pageNumber >= 1 && page.pageNumber <= P2_MAX_KEY_PAGES) rows.push_back({list, page});
  }
  MySourceCug& grid = *m_grids[4];
  const long count = static_cast<long>(rows.size());
  SetUpGrid(grid, IDC_PAGE_GRID, {"DK List Name", "Page Name", "Image Type"}, 100, count);
  for (long row = 0; row < count; ++row) {
    const PageRow& r = rows[static_cast<size_t>(row)];
    // A page needs two values in its key: the list id goes with column 0 and the page number with
    // column 1. Page 2 of list 3 is later read back by KeyOfRow as {P2_KEY_PAGE, 3, 2}.
    grid.QuickSetText(0, row, TouchFieldText(r.list->name));
    grid.QuickSetParam(0, row, r.list->id);
    grid.QuickSetText(1, row, TouchFieldText(r.page.name));
    grid.QuickSetParam(1, row, r.page.pageNumber);
    grid.QuickSetText(2, row, GetImageTypeString({P2_KEY_PAGE, r.list->id, r.page.pageNumber}));
  }
  // The sort keeps the pages of a list in their natural order.
  grid.SortByColumn(0, count, vkgrid::kSortAscending);
  FinishGrid(grid, count);
}

// This grid must stay unsorted: DefaultNameOfCurrentRow uses the row number directly as an index
// into kControlKeys. The keys have no id, so the parameter carries the key type instead.
void CDlgTouchConfiguration::InitControlListGrid() {
  if (!m_pConfig) return;
  MySourceCug& grid = *m_grids[5];
  const long count = static_cast<long>(kControlKeys.size());
  SetUpGrid(grid, IDC_CTRL_GRID, {"Control Type", "Image Type"}, 150, count);
  for (long row = 0; row < count; ++row) {
    const ControlKey& k = kControlKeys[static_cast<size_t>(row)];
    grid.QuickSetText(0, row, QString::fromLatin1(k.name));
    grid.QuickSetParam(0, row, k.keyType);
    grid.QuickSetText(1, row, GetImageTypeString({k.keyType, 0, 0}));
  }
  FinishGrid(grid, count);
}

// --- records -----------------------------------------------------------------------------------

QString CDlgTouchConfiguration::GetImageTypeString(const _p2_data_key_com& key) {
  if (!m_pConfig) return QString();
  p2_button_image rec{};
  rec.key = key;
  // The key filled in above selects the record, and the call fills in the rest. A key without a
  // record gives an empty cell.
  if (!m_pConfig->GetImage(rec)) return QString();
  // customFlag 0 is worded by key type, in the same words as the first radio button's caption on
  // each tab. The wording is for display; code that needs the kind reads customFlag.
  switch (rec.customFlag) {
    case 0:
      if (key.keyType == P2_KEY_SOURCE || key.keyType == P2_KEY_DESTINATION || key.keyType == P2_KEY_LEVEL)
        return QStringLiteral("Panel Name");
      if (key.keyType == P2_KEY_SALVO) return QStringLiteral("Salvo Name");
      if (key.keyType == P2_KEY_PAGE) return QStringLiteral("Page Name");
      return QStringLiteral("Name");
    case 1:
      return QStringLiteral("Custom Text");
    case 2:
      return QStringLiteral("User Image");
    case 3:
      return QStringLiteral("Predefined Image");
    default:
      return QString();
  }
}

// Turns a grid row back into the key of its image record, using the parameters stored by the fill
// methods. It returns false for a missing grid, for a row out of range and, except on the Controls
// tab, for a negative parameter. Callers then leave the record alone.
bool CDlgTouchConfiguration::KeyOfRow(int tab, long row, _p2_data_key_com& key) const {
  MySourceCug* grid = GetGrid(tab);
  if (!grid || row < 0 || row >= grid->RowCount()) return false;
  const long value1 = grid->GetCellParam(0, row);
  // On the Controls tab the parameter is the key type itself, so it is taken before the test for a
  // negative id, and both values stay 0.
  if (tab == 5) {
    key = {static_cast<int32_t>(value1), 0, 0};
    return true;
  }
  if (value1 < 0) return false;
  const int32_t type = kTouchTabs[tab].keyType;
  const uint16_t value2 = type == P2_KEY_PAGE ? static_cast<uint16_t>(grid->GetCellParam(1, row)) : 0;
  key = {type, static_cast<uint16_t>(value1), value2};
  return true;
}

// Reads the record of the current row on the current tab. The result is false without a
// configuration, a grid, a valid row or a stored record, and the handlers then stop before
// changing anything.
bool CDlgTouchConfiguration::GetCurImageEntry(p2_button_image& rec) {
  rec = p2_button_image{};
  MySourceCug* grid = GetCurrSelGrid();
  if (!m_pConfig || !grid) return false;
  if (!KeyOfRow(GetCurSelTab(), grid->CurrentRow(), rec.key)) return false;
  return m_pConfig->GetImage(rec);
}

// Needs a configuration; both callers have already read the record from it.
void CDlgTouchConfiguration::StoreRecord(p2_button_image& rec) {
  m_pConfig->UpdateImage(rec);
  // Writing a picture does not mark the configuration; the page does, so
  // the close offers to save it.
  m_pConfig->SetModified(1);
}

// Brings a stored record into the controls: the kind selects the radio button, the text goes to
// the matching member or list entry, and the stored bits become the picture. The selection is
// cleared first, so a key without a record leaves no radio button checked.
void CDlgTouchConfiguration::CreateBitmapFromCfg(int32_t type, uint16_t value1, uint16_t value2) {
  ClearCreationSelect();
  if (!m_pConfig) return;
  p2_button_image rec{};
  // The second value counts for pages alone. It is set to 0 for other types so that the key equals
  // the one built by KeyOfRow.
  rec.key = {type, value1, type == P2_KEY_PAGE ? value2 : uint16_t{0}};
  if (!m_pConfig->GetImage(rec)) return;
  const QString text = TouchFieldText(rec.text);
  const int kind = static_cast<int>(rec.customFlag);
  switch (kind) {
    case 0:
      SetRadio(IDC_RADIO_DEFNAME);
      break;
    case 1:
      m_strCustomText = text;
      SetRadio(IDC_RADIO_CUSTOMTEXT);
      LoadControlsFromMembers();
      break;
    case 2:
      m_strUserFile = text;
      SetRadio(IDC_RADIO_CUSTOMIMAGE);
      break;
    case 3:
      SetRadio(IDC_RADIO_STDIMAGE);
      SelectPredefined(text);
      break;
    default:
      break;
  }
  // The order matters: for kind 3, ShowControl runs the list handler, which draws the predefined
  // picture and submits it. Setting the picture afterwards leaves the box with the bits that were
  // read from the record above.
  ShowControl(kind);
  CreateBitmapFromString(rec.picture);
}

// A prefix is enough for a match, so a name that was cut to fit the text field still finds its
// entry. The first match wins, an empty text matches the first entry, and without a match the list
// shows no selection.
void CDlgTouchConfiguration::SelectPredefined(const QString& text) {
  int found = -1;
  for (int i = 0; i < m_stdImage->count() && found < 0; ++i)
    if (m_stdImage->itemText(i).startsWith(text, Qt::CaseInsensitive)) found = i;
  m_stdImage->setCurrentIndex(found);
}

// Id 0 belongs to none of the radio buttons, so this unchecks all four, and CheckedRadio then
// returns 0.
void CDlgTouchConfiguration::ClearCreationSelect() {
  SetRadio(0);
  ShowControl(0);
}

// Chooses which controls accompany the picture. Custom text shows the picture too, since the
// editor opens on a click. The last branch does more than show the list: with an entry selected,
// its handler replaces the picture and submits it, so set the list's index before calling this
// with kind 3.
void CDlgTouchConfiguration::ShowControl(int kind) {
  m_pictureCtrl->show();
  m_fileName->hide();
  if (kind == 0 || kind == 1) {
    m_customText->hide();
    m_stdImage->hide();
  } else if (kind == 2) {
    m_customText->hide();
    m_stdImage->hide();
    m_fileName->show();
  } else {
    m_customText->hide();
    m_stdImage->show();
    OnCbnSelchangeComboStdImage();
  }
  LoadControlsFromMembers();
}

// Writes the current controls and m_picture into the record of the given row. The controls are
// shared by all rows, so when the row changes this has to run before the next row is loaded into
// them. Changes are made in a local record, and an early return therefore leaves the configuration
// as it was.
void CDlgTouchConfiguration::SubmitChange(int tab, long row) {
  LoadMembersFromControls();
  if (!m_pConfig) return;
  p2_button_image rec{};
  if (!KeyOfRow(tab, row, rec.key)) return;
  // Kept for the cell text below, because rec is passed on to calls that can write to it.
  const _p2_data_key_com key = rec.key;
  if (!m_pConfig->GetImage(rec)) return;  // existing records only
  // Each kind is stored with its rendered picture, so handlers must set m_picture before they
  // submit. A null picture, such as one from an unreadable file, stores nothing.
  if (m_picture.isNull() || !PictureToStored(m_picture, rec.picture)) return;
  switch (CheckedRadio()) {
    case IDC_RADIO_DEFNAME:
      // The text field keeps its former contents; with flag 0 CreateBitmapFromCfg does not use
      // them.
      rec.customFlag = 0;
      break;
    case IDC_RADIO_CUSTOMTEXT:
      if (const QString unheld = UnheldCharacterMessage(m_strCustomText); !unheld.isEmpty()) {
        MessageBox(unheld);
        return;
      }
      rec.customFlag = 1;
      SetImageText(rec, m_strCustomText);
      break;
    case IDC_RADIO_CUSTOMIMAGE:
      rec.customFlag = 2;
      SetImageText(rec, m_strUserFile);
      break;
    case IDC_RADIO_STDIMAGE:
      if (m_stdImage->currentIndex() < 0) {
        MessageBox(QStringLiteral("Please select one of the image types. "));
        return;
      }
      rec.customFlag = 3;
      SetImageText(rec, m_stdImage->currentText());
      break;
    // With no radio button checked, the record keeps its kind and text and takes just the picture.
    default:
      break;
  }
  StoreRecord(rec);
  MySourceCug* grid = GetGrid(tab);
  // The image type is read back from the configuration, so the cell shows what was stored.
  const int col = kTouchTabs[tab].kindCol;
  grid->QuickSetText(col, row, GetImageTypeString(key));
  grid->RedrawCell(col, row);
}

void CDlgTouchConfiguration::ShowRow(int tab, long row) {
  _p2_data_key_com key{};
  if (!KeyOfRow(tab, row, key)) return;
  CreateBitmapFromCfg(key.keyType, key.value1, key.value2);
}

// Takes the name from the grid, in the column that holds it on each tab: column 2 for sources and
// destinations, 0 for levels and salvos, 1 for pages. Controls use the table. Callers check that
// there is a current row.
QString CDlgTouchConfiguration::DefaultNameOfCurrentRow() const {
  const int tab = GetCurSelTab();
  MySourceCug* grid = GetGrid(tab);
  if (!grid) return QString();
  const long row = grid->CurrentRow();
  switch (tab) {
    case 0:
    case 1:
      return grid->QuickGetText(2, row);
    case 2:
    case 3:
      return grid->QuickGetText(0, row);
    case 4:
      return grid->QuickGetText(1, row);
    case 5:
      return row >= 0 && row < static_cast<long>(kControlKeys.size())
                 ? QString::fromLatin1(kControlKeys[static_cast<size_t>(row)].name)
                 : QString();
    default:
      return QString();
  }
}

// --- controls and members -----------------------------------------------------------------------

void CDlgTouchConfiguration::LoadMembersFromControls() {
  // Overwrites both members, and SubmitChange calls it first. Code that assigns m_strCustomText or
  // m_strUserFile must therefore run LoadControlsFromMembers before submitting, or the new value
  // is replaced by what the control still holds.
  m_strCustomText = m_customText->toPlainText();
  m_strUserFile = m_fileName->text();
}

void CDlgTouchConfiguration::LoadControlsFromMembers() {
  // setPlainText resets the cursor and the undo history, so it is skipped when the text is already
  // the same.
  if (m_customText->toPlainText() != m_strCustomText) m_customText->setPlainText(m_strCustomText);
  m_fileName->setText(m_strUserFile);
}

void CDlgTouchConfiguration::SetRadio(int id) {
  for (QRadioButton* radio : m_radios) {
    // Clearing every button of an exclusive group needs the group off a moment.
    radio->setAutoExclusive(false);
    radio->setChecked(vkui::CtrlId(radio) == id);
    radio->setAutoExclusive(true);
  }
}

int CDlgTouchConfiguration::CheckedRadio() const {
  for (QRadioButton* radio : m_radios)
    if (radio->isChecked()) return vkui::CtrlId(radio);
  return 0;
}

// m_picture is what SubmitChange stores, and the label merely displays it. Going through this
// method keeps the two the same; a null image empties both.
void CDlgTouchConfiguration::SetPicture(const QImage& picture) {
  m_picture = picture;
  if (picture.isNull())
    m_pictureCtrl->clear();
  else
    m_pictureCtrl->setPixmap(QPixmap::fromImage(picture));
}

void CDlgTouchConfiguration::CreateBitmapFromString(const unsigned char* bits) {
  if (!bits) return;
  SetPicture(StoredToPicture(bits));
  update();
}

void CDlgTouchConfiguration::ShowTextAsPicture(const QString& text) {
  TextBitmap renderer(this, kPictureHeight, kPictureWidth);
  SetPicture(renderer.CreateBitmap(text, QString::fromLatin1(kTouchFace), 1, kTouchWhite, kTouchFontHeight, true));
}

// Stretches the file to the fixed button size without keeping its proportions, so a square image
// comes out distorted unless the button is square too. A file Qt cannot read gives a null picture.
void CDlgTouchConfiguration::ShowPictureOfFile(const QString& path) {
  const QImage file(path);
  SetPicture(file.isNull() ? QImage()
                           : file.scaled(kPictureWidth, kPictureHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                 .convertToFormat(QImage::Format_RGB32));
}

// --- handlers ----------------------------------------------------------------------------------

bool CDlgTouchConfiguration::OnCommand(int id) {
  switch (id) {
    case IDC_RADIO_DEFNAME:
      OnBnClickedRadioDefName();
      return true;
    case IDC_RADIO_CUSTOMTEXT:
      OnBnClickedRadioCustomText();
      return true;
    case IDC_RADIO_CUSTOMIMAGE:
      OnBnClickedRadioCustomImage();
      return true;
    case IDC_RADIO_STDIMAGE:
      OnBnClickedRadioStdImage();
      return true;
    case IDC_SUBMIT:
      OnBnClickedButtonSubmit();
      return true;
    case ID_SAVE_IMAGE:
      OnSaveCustomTextImage();
      return true;
    default:
      return CSCCfgDlg::OnCommand(id);
  }
}

platform::LRESULT CDlgTouchConfiguration::OnGridNotify(MyCugNotify& notify) {
  // During filling, and for other notifications, the base class handles the message. word2 carries
  // the row being left and word4 the row being entered.
  if (notify.hdr.code != MYCUG_CELLCHANGE || property("filling").toBool()) return CSCCfgDlg::OnGridNotify(notify);
  for (int tab = 0; tab < kTabCount; ++tab) {
    if (kTouchTabs[tab].gridId != notify.hdr.idFrom) continue;
    OnGridCellChange(tab, static_cast<long>(notify.word2), static_cast<long>(notify.word4));
    return 0;
  }
  return CSCCfgDlg::OnGridNotify(notify);
}

void CDlgTouchConfiguration::OnGridCellChange(int tab, long oldRow, long newRow) {
  // A move between columns of one row has equal row numbers and must neither submit nor reload.
  if (newRow < 0 || newRow == oldRow) return;
  // Leaving a row stores its choice before the next one is shown.
  if (oldRow >= 0) SubmitChange(tab, oldRow);
  // ShowRow returns early for a row without a key; clearing here makes sure that the choice of the
  // former row does not stay on display.
  ClearCreationSelect();
  ShowRow(tab, newRow);
}

void CDlgTouchConfiguration::OnCtrlNotify(int id, int code) {
  if (id == IDC_CUSTOMTEXT && code == vkui::EN_KILLFOCUS && !m_bEndingEdit) OnKillFocusCustomText();
}

// Ends a custom text edit that is still open by running the focus-loss handler directly. That
// handler hides the editor, which can itself raise EN_KILLFOCUS; the flag makes OnCtrlNotify
// ignore it, so the text is not handled twice.
void CDlgTouchConfiguration::CheckForChangedData() {
  if (!m_customText || !m_customText->isVisible() || m_bEndingEdit) return;
  m_bEndingEdit = true;
  OnKillFocusCustomText();
  m_bEndingEdit = false;
}

// Shows the grid of the new tab and loads its current row into the shared controls. The first
// radio button takes the caption belonging to the tab, such as "Salvo Name" on Salvos.
void CDlgTouchConfiguration::OnSelchange() {
  ClearCreationSelect();
  const int tab = GetCurSelTab();
  for (int t = 0; t < kTabCount; ++t)
    if (GetGrid(t)) GetGrid(t)->setVisible(t == tab);
  if (tab >= 0 && tab < kTabCount) m_radios[0]->setText(QString::fromLatin1(kTouchTabs[tab].nameCaption));
  MySourceCug* grid = GetGrid(tab);
  if (grid && grid->RowCount() > 0) {
    long row = grid->CurrentRow();
    if (row < 0) {
      // Going to the first cell would otherwise come back as a cell change and load the row as
      // well; with the flag set, the ShowRow call below does it once.
      setProperty("filling", true);
      grid->GotoCell(0, 0);
      setProperty("filling", false);
      row = 0;
    }
    ShowRow(tab, row);
  }
  OnSize();
}

// By now the click has checked the button, so SubmitChange finds IDC_RADIO_DEFNAME and stores flag
// 0. The name has to be rendered before the submit, which stores m_picture.
void CDlgTouchConfiguration::OnBnClickedRadioDefName() {
  ShowControl(0);
  LoadMembersFromControls();
  MySourceCug* grid = GetCurrSelGrid();
  if (grid && grid->CurrentRow() >= 0) {
    ShowTextAsPicture(DefaultNameOfCurrentRow());
    OnBnClickedButtonSubmit();
  }
  LoadControlsFromMembers();
  OnSize();
}

void CDlgTouchConfiguration::OnBnClickedRadioCustomText() {
  ShowControl(1);
  MySourceCug* grid = GetCurrSelGrid();
  p2_button_image rec{};
  if (grid && grid->CurrentRow() >= 0 && GetCurImageEntry(rec)) {
    // A record that already has a custom text gets it back; any other kind starts from the row's
    // default name, which the user can then edit.
    m_strCustomText = rec.customFlag == 1 ? TouchFieldText(rec.text) : DefaultNameOfCurrentRow();
    ShowTextAsPicture(m_strCustomText);
    // The submit reads the editor back into the member, so the new text must be in the editor
    // first.
    LoadControlsFromMembers();
    OnBnClickedButtonSubmit();
  }
  OnSize();
}

// Checks and stores the edited text. Exactly 30 characters pass and 31 are refused. After a
// refusal the editor stays open with its text, and the record is unchanged.
void CDlgTouchConfiguration::OnKillFocusCustomText() {
  LoadMembersFromControls();
  if (m_strCustomText.size() > kMostCustomChars) {
    MessageBox(QStringLiteral("Please do not input the text more than 30 characters."));
    return;
  }
  // As a too long text: refused with the reason, the stored text stays.
  if (const QString unheld = UnheldCharacterMessage(m_strCustomText); !unheld.isEmpty()) {
    MessageBox(unheld);
    return;
  }
  p2_button_image rec{};
  if (!GetCurImageEntry(rec)) return;
  // The first store writes the text beside the old picture and kind. After the text is rendered,
  // the submit at the end writes the new picture and the kind, and refreshes the grid cell.
  SetImageText(rec, m_strCustomText);
  StoreRecord(rec);
  ShowTextAsPicture(m_strCustomText);
  m_pictureCtrl->show();
  m_customText->hide();
  OnBnClickedButtonSubmit();
}

void CDlgTouchConfiguration::OnBnClickedRadioStdImage() {
  p2_button_image rec{};
  if (!GetCurImageEntry(rec)) return;
  if (rec.customFlag == 3) {
    SelectPredefined(TouchFieldText(rec.text));
    OnBnClickedButtonSubmit();
  } else {
    // No entry is preselected for a record of another kind. ShowControl then runs the list handler
    // with index -1, which submits nothing, so the record stays as it is until the user picks an
    // image.
    m_stdImage->setCurrentIndex(-1);
  }
  ShowControl(3);
  OnSize();
}

// Runs on a choice by the user and also from ShowControl. The members are read from the controls
// first, so that loading them back at the end cannot undo what was typed. Index -1 leaves the
// picture and the record alone.
void CDlgTouchConfiguration::OnCbnSelchangeComboStdImage() {
  LoadMembersFromControls();
  if (m_stdImage->currentIndex() >= 0) {
    SetPicture(PredefinedPicture(m_stdImage->currentText()));
    OnBnClickedButtonSubmit();
  }
  LoadControlsFromMembers();
}

void CDlgTouchConfiguration::OnBnClickedRadioCustomImage() {
  p2_button_image rec{};
  if (!GetCurImageEntry(rec)) return;
  m_strUserFile = rec.customFlag == 2 ? TouchFieldText(rec.text) : QString();
  // Puts the file name into the read-only field before the file dialog opens. If that dialog is
  // cancelled, the record is not changed.
  ShowControl(2);
  LoadImageFile();
  OnSize();
}

void CDlgTouchConfiguration::LoadImageFile() {
  vkui::FileChoice choice;
  choice.filter = QString::fromLatin1(kPictureFilter);
  choice.defaultExtension = QStringLiteral("bmp");
  choice.startFolder = ButtonImagesFolder();
  const QString path = vkui::Modal().ChooseOpenFile(this, choice);
  if (path.isEmpty()) return;
  // The folder is dropped, and the record holds just the name. The picture itself is stored in the
  // record, so showing the row later does not need the file.
  const QString name = QFileInfo(path).fileName();
  m_fileName->setText(name);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.readAll();
  // Checks the contents and not the extension. Qt can read other formats as well, so a PNG renamed
  // to .bmp would otherwise be accepted.
  if (file.error() != QFileDevice::NoError || !bytes.startsWith("BM")) return;
  ShowPictureOfFile(path);
  m_strUserFile = name;
  LoadControlsFromMembers();
  OnBnClickedButtonSubmit();
}

// The radio button, list, file and text handlers store through this method as well as the Submit
// button, so the Shift test applies to them too. Without Shift it stores the current row; with
// Shift it offers to reset the images of the whole configuration.
void CDlgTouchConfiguration::OnBnClickedButtonSubmit() {
  if (!m_pConfig) return;
  // The state of Shift where the click (or key) arrived.
  if (!(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)) {
    const int tab = GetCurSelTab();
    MySourceCug* grid = GetGrid(tab);
    if (grid) SubmitChange(tab, grid->CurrentRow());
    return;
  }
  if (MessageBox(
          QStringLiteral(
              "This will reset all of the buttons to use the panel name and recreate all buttons images, continue?"),
          QString(), MB_YESNO | MB_ICONWARNING) != IDYES)
    return;
  m_pConfig->RecreateImageListWithDefaultName();
  m_pConfig->SetModified(1);
  MessageBox(QStringLiteral("Image recreate finished. "));
}

// A QLabel does not accept mouse presses, so a click on the picture arrives here in dialog
// coordinates, the same ones geometry() uses.
void CDlgTouchConfiguration::mousePressEvent(QMouseEvent* e) {
  const QPoint point = e->position().toPoint();
  if (e->button() == Qt::LeftButton) OnLButtonDown(point);
  if (e->button() == Qt::RightButton) OnRButtonDown(point);
  CSCCfgDlg::mousePressEvent(e);
}

// Opens and closes the custom text editor, and does so only while that kind is selected. A click
// on the picture swaps in the editor. A click elsewhere on the dialog takes the focus away, which
// leads through OnCtrlNotify to OnKillFocusCustomText and stores the text.
void CDlgTouchConfiguration::OnLButtonDown(const QPoint& point) {
  if (CheckedRadio() != IDC_RADIO_CUSTOMTEXT) return;
  if (m_customText->hasFocus()) {
    if (!m_customText->geometry().contains(point)) setFocus();  // ends the edit
  } else if (m_pictureCtrl->geometry().contains(point)) {
    m_pictureCtrl->hide();
    m_stdImage->hide();
    m_customText->show();
    m_customText->setFocus();
  }
}

void CDlgTouchConfiguration::OnRButtonDown(const QPoint& point) {
  if (!m_pictureCtrl->geometry().contains(point)) return;
  const int chosen = vkui::Modal().TrackPopupMenu(
      this, {vkui::MenuItem{ID_SAVE_IMAGE, QStringLiteral("Save image..."), true}}, mapToGlobal(point));
  if (chosen == ID_SAVE_IMAGE) OnSaveCustomTextImage();
}

void CDlgTouchConfiguration::OnSaveCustomTextImage() {
  if (m_picture.isNull()) return;
  vkui::FileChoice choice;
  choice.filter = QString::fromLatin1(kPictureFilter);
  choice.defaultExtension = QStringLiteral("bmp");
  choice.startFolder = ButtonImagesFolder();
  choice.askOverwrite = true;
  const QString path = vkui::Modal().ChooseSaveFile(this, choice);
  if (path.isEmpty()) return;
  std::vector<uint8_t> fileHeader, info, bits;
  if (!CreateBitBitmap(m_picture, fileHeader, info, bits)) {
    MessageBox(QStringLiteral("Saved failed."));
    return;
  }
  const std::filesystem::path target = path.toStdString();
  platform::AtomicFile file;
  // The three parts must be written in this order to form a bitmap file. The chain stops at the
  // first failure, so Commit is reached only after each write has succeeded.
  const bool written = file.Open(target) && file.Write(fileHeader.data(), fileHeader.size()) &&
                       file.Write(info.data(), info.size()) && file.Write(bits.data(), bits.size()) && file.Commit();
  if (!written) {
    MessageBox(QStringLiteral("Saved failed."));
    return;
  }
  // The chosen file is already written at this point. A message returned here concerns the
  // additional files, and an empty one means success.
  const QString failure = Create72pFiles(target, info, bits);
  MessageBox(failure.isEmpty() ? QStringLiteral("Saved successfully.") : failure);
}

void CDlgTouchConfiguration::resizeEvent(QResizeEvent* e) {
  CSCCfgDlg::resizeEvent(e);
  OnSize();
}

void CDlgTouchConfiguration::OnSize() {
  // The layout needs all the grids attached, so nothing is moved until InitData has done that.
  for (MySourceCug* grid : m_grids)
    if (!grid || !grid->parentWidget()) return;
  const QRect client = rect();
  const int tabHeight = m_tab->sizeHint().height();
  m_tab->setGeometry(client.left() + kTouchMargin, client.top() + kTouchMargin, kTouchStripWidth, tabHeight);
  int gridRight = m_tab->geometry().right();
  if (MySourceCug* grid = GetCurrSelGrid()) {
    const int top = m_tab->geometry().bottom() + 1;
    // A grid can be wider than the tab strip but not narrower. QRect::right() is left + width - 1,
    // so with a grid of 305 or less the right edge is 20 + 305 - 1 = 324, and the type label
    // starts at 344.
    const int width = std::max(grid->GetFullWidth(), kTouchStripWidth);
    grid->setGeometry(m_tab->x(), top, width, std::max(0, client.bottom() - kTouchMargin - top));
    gridRight = grid->geometry().right();
  }
  m_typeLabel->adjustSize();
  m_typeLabel->move(gridRight + kTouchMargin, m_tab->y());
  QSize radioSize;
  // All four buttons get the size of the largest one, so a longer caption set by OnSelchange moves
  // them together.
  for (QRadioButton* radio : m_radios) radioSize = radioSize.expandedTo(radio->sizeHint());
  int top = m_typeLabel->geometry().bottom() + kTouchGap;
  for (QRadioButton* radio : m_radios) {
    radio->setGeometry(m_typeLabel->x(), top, radioSize.width(), radioSize.height());
    top = radio->geometry().bottom() + kTouchGap;
  }
  const QRect picture(m_typeLabel->geometry().right() + kTouchMargin, m_radios[0]->y(), kTouchPictureBoxWidth,
                      kTouchPictureBoxHeight);
  m_pictureCtrl->setGeometry(picture);
  // The editor takes the same rectangle as the picture, so swapping them on a click does not shift
  // anything.
  m_customText->setGeometry(picture);
  // The list goes beside the "Predefined Image" button and the file name beside "User Image",
  // which are positions 2 and 3 in m_radios.
  m_stdImage->move(picture.left() - 2, m_radios[2]->y() - 3);
  m_fileName->move(picture.left(), m_radios[3]->y());
  m_submit->move(picture.left() - 2, m_fileName->y() + 36);
}

}  // namespace VkControl
