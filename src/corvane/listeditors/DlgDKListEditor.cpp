/*
 * Edits data key lists, the records that give the keys of a panel type their types and values. The
 * constructor builds the controls with placeholders; InitData, called once the host has a
 * configuration, puts the grids in their places, fills the list and selects its first row.
 * Selecting a row loads the stored record into m_DKListData, rebuilds the tabs for its panel type
 * and draws the keys. A rename is stored from a copy first and taken into m_DKListData after that
 * succeeds. In the new interface m_SKListData holds a companion salvo-key list, tied to the data
 * key list by name alone.
 */
#include "corvane/listeditors/DlgDKListEditor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabBar>
#include <algorithm>
#include <cstring>
#include <memory>

#include "corvane/controls/CorvaneStrings.h"
#include "corvane/controls/RecordEditorFields.h"
#include "corvane/controls/TemplateControls.h"
#include "corvane/listeditors/PanelTypeOffer.h"
#include "corvane/listeditors/SelectPanelTypeDlg.h"
#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "corvane/panelconfig/PanelTypeList.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/ListCtrlEx.h"
#include "vkdialog/MySourceCug.h"
#include "vkdialog/PreTranslate.h"
#include "vkdialog/VkRegisteredMessages.h"
#include "vkshared/PanelModelNames.h"

namespace VkControl {

namespace dlgdklisteditor {

constexpr int kDKMargin = 20;  // M of the layout
constexpr int kDKGap = 10;     // G of the layout
constexpr int kDKPageGroupHeight = 60;
constexpr short kDKAlignCentred = vkgrid::kAlignCenter | vkgrid::kAlignVCenter;
constexpr uint32_t kDKFirstModelType = 14;  // the picture shown before a list is selected
// No model of the table bears this name, so the small-scale variants start
// with the null model.
const char* const kDKNoModelName = "Small-scale Panel";
const char* const kDKGraphicNotFound = "Panel graphic not found.";
const char* const kDKUnableAdd = "Unable to add Data Key List.";
const char* const kDKSelectFirst = "Please select an existed item at first.";
const char* const kDKNoDeleteOnline = "Cannot delete data key list data in online mode.";
const char* const kDKDeleteFailed = "Failed to delete this data key list from configuration.";
const char* const kDKNoSalvoDeleteOnline = "Cannot delete salvo key list data in online mode.";
const char* const kDKSalvoListNotValid = "Salvo Key List is not valid for this panel type.";
const char* const kDKUnableAddSalvo = "Unable to add Salvo Key List.";

QString DKLatin(const char* text) { return QString::fromLatin1(text); }

template <size_t N>
void DKPutName(char (&field)[N], const QString& text) {
  // Clearing the whole field first leaves no tail of a longer old name behind a shorter new one.
  std::memset(field, 0, N);
  PutRecordText(field, N, text);
}

// Tabs as wide as the tab table gives them, each overlapping the next by 4
// pixels as the strip of W pixels expects.
class DKListTabBar : public QTabBar {
 public:
  explicit DKListTabBar(QWidget* parent) : QTabBar(parent) {}

 protected:
  // Finds the width by title, because unsupported key types leave gaps and the tab index need not
  // match the table row. "Sources" gets 54 - 4 = 50 pixels, or the full 54 when it is the last
  // tab.
  QSize tabSizeHint(int index) const override {
    QSize size = QTabBar::tabSizeHint(index);
    for (const auto& row : CDlgDKListEditor::s_TabInfo)
      if (tabText(index) == QLatin1String(row.strTitle)) size.setWidth(row.nWidth - (index + 1 < count() ? 4 : 0));
    return size;
  }
  // With the minimum equal to the wanted size, the tab bar has no room to squeeze a tab below its
  // table width.
  QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
};

}  // namespace dlgdklisteditor

using namespace dlgdklisteditor;

// The order gives both the order of the tabs and the slots of m_TabGrids, which runs parallel to
// this table. The titles serve as lookup keys from a tab back to its row, so they must stay
// distinct.
const std::array<CDlgDKListEditor::TabInfo, 7> CDlgDKListEditor::s_TabInfo = {{
    {P2_KEY_SOURCE, "Sources", 54},
    {P2_KEY_DESTINATION, "Destinations", 75},
    {P2_KEY_SALVO, "Salvos", 47},
    {P2_KEY_LEVEL, "Levels", 46},
    {P2_KEY_TAKE, "Control", 51},
    {P2_KEY_PAGE, "Page", 46},
    {P2_KEY_CATEGORY, "Categories", 68},
}};

CDlgDKListEditor::CDlgDKListEditor(QWidget* parent) : CSCCfgDlg(IDD, parent) {
  // With a parent the dialog becomes an embedded child widget instead of a window of its own.
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(589, 324)));
  // A zeroed record means that no list is loaded: id 0, panel type 0 and an empty name, which the
  // name cell takes as the start of a new list.
  std::memset(static_cast<void*>(&m_DKListData), 0, sizeof m_DKListData);
  std::memset(static_cast<void*>(&m_SKListData), 0, sizeof m_SKListData);
  std::memset(static_cast<void*>(&m_CloneDKListData), 0, sizeof m_CloneDKListData);
  CDialogEx& d = *this;
  m_grpLists = vkui::AddGroup(d, IDC_GROUP_DKLISTS, QStringLiteral("Data Key Lists"), QRect(7, 7, 172, 310));
  m_ListDKLists = new CListCtrlEx;
  PlaceTemplateList(d, *m_ListDKLists, IDC_LIST_DKLISTS, QRect(14, 20, 158, 268));
  m_btnAdd = vkui::AddButton(d, IDC_ADD_DKLIST, QStringLiteral("Add"), QRect(14, 296, 48, 14));
  m_btnClone = vkui::AddButton(d, IDC_CLONE_DKLIST, QStringLiteral("Clone"), QRect(68, 296, 48, 14));
  m_btnDelete = vkui::AddButton(d, IDC_DEL_DKLIST, QStringLiteral("Delete"), QRect(122, 296, 48, 14));
  m_PanelDisplay.PlaceOn(d);
  TemplateGridPlaceholder(d, IDC_NAME_TYPE_GRID, QStringLiteral("Name/Panel Type"), QRect(186, 78, 200, 26));
  TemplateGridPlaceholder(d, IDC_DKLIST_GRID, QStringLiteral("DataKey List"), QRect(186, 130, 200, 180));
  m_TabCtrl = vkui::PlaceAt(d, new DKListTabBar(this), IDC_TAB, QRect(400, 116, 180, 13));
  m_TabCtrl->setExpanding(false);
  m_TabCtrl->setUsesScrollButtons(false);
  m_TabCtrl->setDrawBase(false);
  m_TabCtrl->setElideMode(Qt::ElideNone);
  // The titles fit the table's widths with the template's small font.
  m_TabCtrl->setStyleSheet(QStringLiteral("QTabBar { font-size: 11px; } QTabBar::tab { padding: 3px 1px; }"));
  const struct {
    int id;
    const char* text;
  } placeholders[] = {
      {IDC_SRC_GRID, "Available Sources"},       {IDC_DST_GRID, "Available Destinations"},
      {IDC_LEV_GRID, "Available Levels"},        {IDC_CAT_GRID, "Available Categories"},
      {IDC_SVG_GRID, "Available Salvo Groups"},  {IDC_PAGE_GRID, "Available Page List"},
      {IDC_CTRL_GRID, "Available Control Keys"},
  };
  // The pickers share one place, so their placeholders start hidden. The grids are attached later
  // by these control ids.
  for (const auto& p : placeholders)
    TemplateGridPlaceholder(d, p.id, DKLatin(p.text), QRect(400, 130, 150, 90))->hide();
  m_grpPages = vkui::AddGroup(d, IDC_PAGE_GROUP, QStringLiteral("Page List"), QRect(392, 80, 190, 34));
  vkui::AddLabel(d, IDC_PAGE_LABEL, QStringLiteral("Page"), QRect(398, 92, 18, 8), vkui::LabelAlign::Left);
  m_ComboPage = TemplateDropList(d, IDC_COMBO_PAGE, QRect(418, 90, 50, 80));
  vkui::AddLabel(d, IDC_PAGE_NAME_LABEL, QStringLiteral("Name"), QRect(474, 92, 20, 8), vkui::LabelAlign::Left);
  m_edPageName = vkui::AddEdit(d, IDC_PAGE_NAME, QRect(496, 90, 80, 12));
  vkui::AddButton(d, IDC_ADD_PAGE, QStringLiteral("Add"), QRect(418, 103, 36, 10));
  vkui::AddButton(d, IDC_CLONE_PAGE, QStringLiteral("Clone"), QRect(458, 103, 36, 10));
  vkui::AddButton(d, IDC_DEL_PAGE, QStringLiteral("Delete"), QRect(498, 103, 36, 10));
  connect(m_TabCtrl, &QTabBar::currentChanged, this, [this](int) {
    // Adding, removing or selecting tabs in code also raises currentChanged; the flag keeps those
    // steps from switching pickers halfway through.
    if (!m_bFilling) OnSelchange();
  });
  // The activated signal comes from a choice by the user and not from setCurrentIndex, so filling
  // the page list needs no guard flag here.
  connect(m_ComboPage, qOverload<int>(&QComboBox::activated), this, [this](int) { OnCbnSelchangePage(); });
  // The grids and the configuration do not exist yet at this point, so this set-up must work
  // without them.
  OnInitDialog();
}

// The grid members own the grids, while m_TabGrids holds second pointers to the same pickers and
// must not be deleted too. A grid that was not created is null, which delete accepts.
CDlgDKListEditor::~CDlgDKListEditor() {
  for (MyCug* grid :
       std::initializer_list<MyCug*>{m_pDKListGrid, m_pSrcListGrid, m_pDstListGrid, m_pLevListGrid, m_pCatListGrid,
                                     m_pSvgListGrid, m_pPageListGrid, m_pCtrlListGrid, m_pNameTypeGrid})
    delete grid;
}

void CDlgDKListEditor::OnInitDialog() {
  m_ListDKLists->SetExtendedStyle(m_ListDKLists->GetExtendedStyle() | vkui::LVS_EX_FULLROWSELECT);
  InitPageGroup();
}

// The columns follow the old-interface flag, which the host sets after the
// window exists.
void CDlgDKListEditor::MakeListColumns() {
  while (m_ListDKLists->GetColumnCount() > 0) m_ListDKLists->DeleteColumn(0);
  if (m_bUseOldInterface) {
    m_ListDKLists->InsertColumn(0, QStringLiteral("Data Key List Name"), vkui::LVCFMT_LEFT, 230);
  } else {
    // The two widths add up to 230, the width of the single column in the old interface, so the
    // list fills the same room either way.
    m_ListDKLists->InsertColumn(0, QStringLiteral("Data Key List Name"), vkui::LVCFMT_LEFT, 150);
    m_ListDKLists->InsertColumn(1, QStringLiteral("Panel Type"), vkui::LVCFMT_LEFT, 80);
  }
}

bool CDlgDKListEditor::IsOnlineUpdate() { return m_pCfg && m_pCfg->IsOnlineUpdating(); }

QString CDlgDKListEditor::GetPanelTypeName(p2_panel_subtype type) {
  return QString::fromStdString(PanelTypeText(static_cast<uint32_t>(type)));
}

QString CDlgDKListEditor::KeyTypeText(int type) {
  // The texts lie at consecutive string ids in the order of the key type values: type 2 reads
  // IDS_KEY_TYPE + 2. A change to one order needs the same change to the other.
  return QString::fromUtf8(CorvaneString(IDS_KEY_TYPE + static_cast<unsigned>(type)));
}

// Returns null both for a type that has no tab and for a picker that was not created, so the
// result needs a test.
MySourceCug* CDlgDKListEditor::GetPicker(p2_key_type type) const {
  for (size_t i = 0; i < s_TabInfo.size(); ++i)
    if (s_TabInfo[i].nKeyType == type) return m_TabGrids[i];
  return nullptr;
}

bool CDlgDKListEditor::IsSmallScale() const {
  // Without a configuration the answer is false, which selects the full layout.
  const auto v = m_pCfg ? m_pCfg->GetConfigureVersion() : SC_CONFIGURE_NONE;
  return v == SC_CONFIGURE_TARVO || v == SC_CONFIGURE_MELKO;
}

// The conditional takes the whole "or" as its test, so either condition gives 0. InitData creates
// the category picker on this answer, which is why other methods test the pointer as well.
int CDlgDKListEditor::IsHaveCatgaries() const { return IsSmallScale() || IsTapfield72Panel() ? 0 : 1; }

// Reverses KeyTypeText by comparing the text with that of each type in turn. The match is exact,
// and an unknown text gives 0.
int CDlgDKListEditor::KeyTypeStringToEnum(const QString& text) const {
  for (int t = P2_KEY_NONE; t <= P2_KEY_CLEAR; ++t)
    if (KeyTypeText(t) == text) return t;
  return 0;
}

int CDlgDKListEditor::PanelTypeStringToEnum(const QString& text) const {
  // The small-scale variants search no further than type 36, so a name that belongs to a later
  // type is not found there.
  const uint32_t last = IsSmallScale() ? 36 : P2_PANEL_SUBTYPE_LAST;
  return static_cast<int>(PanelTypeFromText(text.toStdString(), last));
}

QString CDlgDKListEditor::BuildPanelDropdownLabel() const {
  const auto version = m_pCfg ? m_pCfg->GetConfigureVersion() : SC_CONFIGURE_NONE;
  return QString::fromStdString(PanelTypeLabel(OfferedPanelTypes(version, nullptr, false, false)));
}

QString CDlgDKListEditor::GetTabTitle(int index) const {
  if (index < 0 || index >= m_TabCtrl->count()) return QString();
  return m_TabCtrl->tabText(index).left(256);
}

// Goes through the title because the tab index is not the table index: if Salvos is left out, tab
// 2 is Levels while row 2 is still Salvos. Without a current tab the title is empty, matches no
// row and the result is null.
MySourceCug* CDlgDKListEditor::GetTabSelectedGrid() const {
  const QString title = GetTabTitle(m_TabCtrl->currentIndex());
  for (size_t i = 0; i < s_TabInfo.size(); ++i)
    if (DKLatin(s_TabInfo[i].strTitle) == title) return m_TabGrids[i];
  return nullptr;
}

// Stores a second pointer in the slot of the type and takes no ownership. A type that is not in
// the table is ignored.
void CDlgDKListEditor::SetKeyTypeGrid(p2_key_type type, MySourceCug* grid) {
  for (size_t i = 0; i < s_TabInfo.size(); ++i)
    if (s_TabInfo[i].nKeyType == type) m_TabGrids[i] = grid;
}

void CDlgDKListEditor::MakeGridGray(MyCug* grid, int gray) {
  if (!grid) return;
  const COLORREF colour = gray ? kReadOnlyGrey : kDialogWhite;
  // Both loops start at 0, so the headings, which sit at index -1, keep their colour.
  for (long row = 0; row < grid->RowCount(); ++row)
    for (int col = 0; col < grid->ColCount(); ++col) grid->QuickSetBackColor(col, row, colour);
  grid->RedrawAll();
}

// Undoes the widening done for the previous list, so that the width tests that follow start from
// the same values for every list.
void CDlgDKListEditor::SetGridColWidthDefault() {
  for (MySourceCug* g : {m_pSrcListGrid, m_pDstListGrid}) {
    if (!g) continue;
    g->SetColWidth(1, 100);
    g->SetColWidth(2, 100);
    g->RedrawAll();
  }
  for (MySourceCug* g : {m_pLevListGrid, m_pSvgListGrid, m_pPageListGrid, m_pCtrlListGrid}) {
    if (!g) continue;
    g->SetColWidth(0, 130);
    g->RedrawAll();
  }
  if (m_pCatListGrid && IsHaveCatgaries()) {
    m_pCatListGrid->SetColWidth(0, 130);
    m_pCatListGrid->RedrawAll();
  }
}

// --- initialisation --------------------------------------------------------------------------

void CDlgDKListEditor::InitData(CSCCommonCfg* cfg) {
  m_pCfg = cfg;
  // The key grid doubles as the mark that set-up has run. A later call replaces the configuration
  // pointer but builds no second set of grids and does not refill the list.
  if (!m_pCfg || m_pDKListGrid) return;
  // The columns must exist before rows are inserted below, and they depend on the interface flag
  // that the host has set by now.
  MakeListColumns();
  InitDialogControl();
  m_pNameTypeGrid = new MyCug;
  InitNameTypeGrid();
  m_pDKListGrid = new MySourceCug;
  InitDKListGrid();
  m_pSrcListGrid = new MySourceCug;
  SetKeyTypeGrid(P2_KEY_SOURCE, m_pSrcListGrid);
  InitSrcListGrid();
  m_pDstListGrid = new MySourceCug;
  SetKeyTypeGrid(P2_KEY_DESTINATION, m_pDstListGrid);
  InitDstListGrid();
  m_pLevListGrid = new MySourceCug;
  SetKeyTypeGrid(P2_KEY_LEVEL, m_pLevListGrid);
  InitLevListGrid();
  // In variants without categories the pointer and its slot stay null, and the later loops skip
  // them.
  if (IsHaveCatgaries()) {
    m_pCatListGrid = new MySourceCug;
    SetKeyTypeGrid(P2_KEY_CATEGORY, m_pCatListGrid);
    InitCatListGrid();
  }
  m_pSvgListGrid = new MySourceCug;
  SetKeyTypeGrid(P2_KEY_SALVO, m_pSvgListGrid);
  InitSvgListGrid();
  m_pPageListGrid = new MySourceCug;
  SetKeyTypeGrid(P2_KEY_PAGE, m_pPageListGrid);
  InitPageListGrid();
  m_pCtrlListGrid = new MySourceCug;
  SetKeyTypeGrid(P2_KEY_TAKE, m_pCtrlListGrid);
  InitCtrlListGrid();

  // Must come before the loop below: it may store one more data key list, which then gets its row
  // along with the others.
  if (!m_bUseOldInterface) AddDatakeyListwithSKName();
  for (const auto& rec : m_pCfg->GetDataKeyListsInfo()) {
    if (!rec) continue;
    const int row = m_ListDKLists->InsertItem(m_ListDKLists->GetItemCount(), RecordFieldText(rec->name));
    if (!m_bUseOldInterface)
      m_ListDKLists->SetItemText(row, 1, GetPanelTypeName(static_cast<p2_panel_subtype>(rec->panelType)));
    m_ListDKLists->SetItemData(row, rec->id);
  }
  // The selection raises the list notification that loads the record and draws it, so the grids
  // have to be complete by now.
  if (m_ListDKLists->GetItemCount() > 0) SelectAndFocusRow(*m_ListDKLists, 0);
  if (!m_bUseOldInterface) {
    if (m_TabCtrl->count() > 0) {
      m_bFilling = true;
      m_TabCtrl->setCurrentIndex(0);
      m_bFilling = false;
    }
    ShowPickers(true);
  } else {
    ShowPickers(false);
  }
  // OnSize returns early while a grid is missing; this call, with the grids in place, gives them
  // their positions even if no list was selected.
  OnSize(0, 0, 0);
  EnableAllSubCtrls(IsCanUpdate(SCCFG_DATA_KEY | SCCFG_MODIFY));
}

// In the tab layout the pickers share one place, so Sources alone is shown, to go with tab 0,
// which the callers select. The old interface has no tabs and shows its pickers side by side, with
// salvos, pages and control keys kept for the Tapfield72 panel.
void CDlgDKListEditor::ShowPickers(bool tabsLayout) {
  if (tabsLayout) {
    if (m_pSrcListGrid) m_pSrcListGrid->show();
    for (MySourceCug* g :
         {m_pDstListGrid, m_pLevListGrid, m_pCatListGrid, m_pSvgListGrid, m_pPageListGrid, m_pCtrlListGrid})
      if (g) g->hide();
    return;
  }
  m_TabCtrl->hide();
  for (MySourceCug* g : {m_pSrcListGrid, m_pDstListGrid, m_pLevListGrid})
    if (g) g->show();
  if (m_pCatListGrid) m_pCatListGrid->setVisible(IsHaveCatgaries() != 0);
  for (MySourceCug* g : {m_pSvgListGrid, m_pPageListGrid, m_pCtrlListGrid})
    if (g) g->setVisible(IsTapfield72Panel());
}

void CDlgDKListEditor::InitDialogControl() {
  if (!IsHaveCatgaries())
    if (QWidget* w = findControl(IDC_CAT_GRID)) w->hide();
  if (m_pCfg->GetConfigureVersion() != SC_CONFIGURE_V3) m_ComboPage->hide();
  const QString model =
      IsSmallScale() ? DKLatin(kDKNoModelName) : GetPanelTypeName(p2_panel_subtype(kDKFirstModelType));
  // A result of 0 means that no picture was found. The user is told, and set-up goes on without
  // one.
  if (m_PanelDisplay.SetPanelModel(model) == 0)
    MessageBox(DKLatin(kDKGraphicNotFound), QStringLiteral("Error"), MB_ICONERROR);
}

// One column with two rows: row 0 holds the list name, which can be edited, and row 1 the panel
// type. The captions are in the side heading, column -1.
void CDlgDKListEditor::InitNameTypeGrid() {
  MyCug& grid = *m_pNameTypeGrid;
  grid.AttachGrid(this, IDC_NAME_TYPE_GRID);
  vkgrid::GridCell def = grid.GridDefault();
  def.SetAlignment(kDKAlignCentred);
  grid.SetGridDefault(def);
  grid.SetColCount(1);
  grid.SetRowCount(2);
  grid.SetDefColWidth(150);
  grid.SetColWidth(0, 150);
  grid.SetSideHeadingWidth(150);
  grid.SetTopHeadingHeight(0);
  grid.QuickSetText(-1, 0, QStringLiteral("List Name"));
  grid.QuickSetText(-1, 1, QStringLiteral("Panel Type"));
  // The panel type is a drop list without its button and read-only, so it shows the type but
  // cannot change it. The type is chosen when a list is added.
  grid.QuickSetCellType(0, 1, vkgrid::kCellTypeDropList);
  grid.QuickSetCellTypeEx(0, 1, vkgrid::kDropListHideButton);
  grid.QuickSetLabelText(0, 1, BuildPanelDropdownLabel());
  grid.QuickSetParam(0, 1, -1);
  grid.QuickSetReadOnly(0, 1, true);
  grid.RedrawAll();
}

void CDlgDKListEditor::InitDKListGrid() {
  MySourceCug& grid = *m_pDKListGrid;
  grid.AttachGrid(this, IDC_DKLIST_GRID);
  vkgrid::GridCell def = grid.GridDefault();
  def.SetAlignment(kDKAlignCentred);
  grid.SetGridDefault(def);
  grid.SetDefColWidth(120);
  // The columns are type, name or first category, second category and salvo. The small-scale
  // variants stop after the second, so code that writes to column 2 or 3 checks the column count
  // first.
  grid.SetColCount(IsSmallScale() ? 2 : 4);
  grid.SetRowCount(0);
  grid.SetSideHeadingWidth(50);
  grid.SetTopHeadingRows(1);
  grid.QuickSetText(-1, -1, QStringLiteral("Key #"));
  grid.QuickSetText(0, -1, QStringLiteral("Type"));
  grid.SetColWidth(0, 60);
  grid.SetColWidth(1, 80);
  if (IsSmallScale()) {
    grid.QuickSetText(1, -1, QStringLiteral("Name"));
  } else {
    grid.QuickSetText(1, -1, QStringLiteral("Name/Cat"));
    grid.QuickSetText(2, -1, QStringLiteral("Cat2"));
    // A width of 0 hides a column and keeps its index, so the drawing code can use the same column
    // numbers whether it shows or not.
    grid.SetColWidth(2, IsHaveCatgaries() ? 80 : 0);
    const bool salvo = !m_bUseOldInterface && !IsTapfield72Panel();
    if (salvo) grid.QuickSetText(3, -1, QStringLiteral("Salvo"));
    grid.SetColWidth(3, salvo ? 80 : 0);
  }
  grid.SetCurrentRowHighlight(1);
  grid.EnableMenu(true);
  grid.SetMultiSelect(true);
  grid.resize(grid.GetFullWidth(), grid.height());
}

// --- the list of lists ------------------------------------------------------------------------

int CDlgDKListEditor::SelectedListRow() const { return FirstSelectedRow(*m_ListDKLists); }

// Compares without regard to case and returns the first match, or -1 when the name has no row.
int CDlgDKListEditor::FindListRowByName(const QString& name) const {
  for (int row = 0; row < m_ListDKLists->GetItemCount(); ++row)
    if (m_ListDKLists->GetItemText(row, 0).compare(name, Qt::CaseInsensitive) == 0) return row;
  return -1;
}

platform::LRESULT CDlgDKListEditor::OnListNotify(vkui::NMLISTVIEW& n) {
  if (n.idFrom != IDC_LIST_DKLISTS) return 0;
  // Reacts to the row that gains the selection; the row that loses it sends a change too, and
  // loading that one would bring the old record back.
  if (n.code == vkui::LVN_ITEMCHANGED && n.Gains(vkui::LVIS_SELECTED)) {
    OnLvnItemchangedListDKLists(n.iItem);
  } else if (n.code == vkui::LVN_KEYDOWN && n.wVKey == vkgrid::VK_DELETE) {
    OnBnClickedButtonDelDKList();
  }
  return 0;
}

void CDlgDKListEditor::OnLvnItemchangedListDKLists(int row) {
  if (!m_pCfg || row < 0 || row >= m_ListDKLists->GetItemCount()) return;
  const QString name = m_ListDKLists->GetItemText(row, 0);
  if (!m_bUseOldInterface) {
    // Cleared first, so that a list without a companion does not show the salvos of the list
    // selected before it.
    std::memset(static_cast<void*>(&m_SKListData), 0, sizeof m_SKListData);
    p2_salvo_key_list_data found{};
    if (m_pCfg->Config_Get_SalvoKeyList_ByName(name.toStdString(), &found)) {
      m_SKListData = found;
    } else {
      // No companion bears this name, so one may be made from a list that a panel uses.
      // AddSalvoKeyList then leaves the stored copy in m_SKListData.
      CheckSKLAssignedtoPanel(name);
    }
  }
  m_nCurPage = 0;
  // Needs m_SKListData and the page number to be set already, because it ends by drawing the key
  // grid, whose salvo column reads both.
  InitializeTabCtrl(name);
  if (!m_bUseOldInterface) {
    SetGridColWidthDefault();
    const int tabs = m_TabCtrl->count();
    if (tabs > 0) {
      m_bFilling = true;
      m_TabCtrl->setCurrentIndex(0);
      m_bFilling = false;
      // Neighbouring tabs overlap by 4 pixels. All seven widths add up to 387, and 6 overlaps take
      // off 24, which leaves a strip of 363.
      const int w = m_nTabsWidth - 4 * (tabs - 1);
      if (m_pSrcListGrid && m_pSrcListGrid->GetFullWidth() < w) {
        // Splits the strip, less 50 pixels, over the two name columns: a strip of 363 gives (363 -
        // 50) / 2 = 156 for each.
        m_pSrcListGrid->SetColWidth(1, (w - 50) / 2);
        m_pSrcListGrid->SetColWidth(2, (w - 50) / 2);
        m_pSrcListGrid->RedrawAll();
        m_pSrcListGrid->resize(m_pSrcListGrid->GetFullWidth(), m_pSrcListGrid->height());
      }
    }
    ShowPickers(true);
  } else {
    ShowPickers(false);
  }
  OnSize(0, 0, 0);
}

void CDlgDKListEditor::InitializeTabCtrl(const QString& name) {
  m_bFilling = true;
  while (m_TabCtrl->count() > 0) m_TabCtrl->removeTab(0);
  m_bFilling = false;
  m_nTabsWidth = 0;
  auto found = std::make_unique<p2_com_data_key_list_data>();
  std::memset(static_cast<void*>(found.get()), 0, sizeof *found);
  // The tabs are gone by now, so an unknown name leaves no tabs, a strip width of 0 and the
  // working record as it was.
  if (!m_pCfg->Config_Get_DataKeyList_ByName(name.toStdString(), found.get())) return;
  m_DKListData = *found;
  // Reset before the page group is set up below, so that AddDataKeyList, which reads the flag
  // after selecting a new row, sees the state of this list and not of the last one.
  m_bFirstPageShownOnly = false;
  m_bFilling = true;
  for (const TabInfo& row : s_TabInfo) {
    if (row.nKeyType == P2_KEY_CATEGORY && !IsHaveCatgaries()) continue;
    // A key type that the panel does not support gets no tab, so the tab positions vary with the
    // panel type.
    if (!CSCCommonCfg::IsPanelSupportKeyType(static_cast<p2_panel_subtype>(m_DKListData.panelType), row.nKeyType))
      continue;
    m_TabCtrl->addTab(DKLatin(row.strTitle));
    // This is the plain sum of the table widths; the methods that need the width of the strip
    // subtract the overlaps themselves.
    m_nTabsWidth += row.nWidth;
  }
  m_bFilling = false;
  // The selection lays the page out once its tabs are final.
  UpdateValToCtrl(false);
}

// Hides the pickers and then shows the one that belongs to the current tab, widened if it is
// narrower than the strip of tabs. The closing OnSize places it, since a hidden picker was not
// moved by earlier layouts.
void CDlgDKListEditor::OnSelchange() {
  for (MySourceCug* g :
       {m_pSrcListGrid, m_pDstListGrid, m_pLevListGrid, m_pSvgListGrid, m_pPageListGrid, m_pCtrlListGrid})
    if (g) g->hide();
  if (m_pCatListGrid) m_pCatListGrid->hide();
  MySourceCug* grid = GetTabSelectedGrid();
  if (grid) {
    grid->show();
    const int tabs = m_TabCtrl->count();
    const int w = m_nTabsWidth - 4 * (tabs - 1);
    if (grid->GetFullWidth() < w) {
      const int index = m_TabCtrl->currentIndex();
      // The first two tabs divide the room over their columns 1 and 2; the later ones give the
      // full strip width to column 0.
      if (index == 0 || index == 1) {
        grid->SetColWidth(1, (w - 50) / 2);
        grid->SetColWidth(2, (w - 50) / 2);
      } else {
        grid->SetColWidth(0, w);
      }
      grid->RedrawAll();
    }
  }
  OnSize(0, 0, 0);
}

// --- showing the working record ---------------------------------------------------------------

void CDlgDKListEditor::SelectPanelImage(const QString& text) {
  // An empty text, as for a record without a panel type, keeps the picture shown last.
  if (!text.isEmpty()) m_PanelDisplay.SetPanelModel(text);
}

// Redraws everything from m_DKListData: name, type, picture, page group and keys. Pass false when
// the caller lays the window out itself afterwards, as the selection of a list does once its tabs
// are final.
void CDlgDKListEditor::UpdateValToCtrl(bool layout) {
  if (!m_pCfg || !m_pDKListGrid || !m_pNameTypeGrid) return;
  m_pNameTypeGrid->ClearAllCells();
  m_pDKListGrid->ClearAllCells();
  m_pDKListGrid->ClearCellBackColors();
  m_pNameTypeGrid->QuickSetText(0, 0, RecordFieldText(m_DKListData.name));
  const QString typeText =
      m_DKListData.panelType > 0 ? GetPanelTypeName(static_cast<p2_panel_subtype>(m_DKListData.panelType)) : QString();
  m_pNameTypeGrid->QuickSetText(0, 1, typeText);
  SelectPanelImage(typeText);
  m_pNameTypeGrid->RedrawAll();
  const int keys = CSCCommonCfg::GetMaxPanelKeys(static_cast<p2_panel_subtype>(m_DKListData.panelType));
  // The row count follows the panel type and must be set before UpdateDKListGrid writes to the
  // rows.
  m_pDKListGrid->SetRowCount(keys);
  InitPageGroup();
  UpdatePageGrid();
  UpdateDKListGrid(keys);
  // The detour over the heading row makes the move to the first cell a real change of cell, even
  // if that cell was current before.
  m_pDKListGrid->GotoCell(0, -1);
  m_pDKListGrid->GotoCell(0, 0);
  m_PanelDisplay.SelectKey(0);
  if (layout) OnSize(0, width(), height());
}

QString CDlgDKListEditor::SalvoGroupName(uint16_t id) {
  // The value 0xFFFF stands for the undo key and not for a group. Id 0 and an id that has no group
  // both give an empty text.
  if (id == 0xFFFF) return QString::fromUtf8(CorvaneString(IDS_UNDO));
  std::string name;
  if (id != 0 && m_pCfg->Config_Get_SalvoGrpEngName_ByID(id, name)) return QString::fromStdString(name);
  return QString();
}

// Draws the current page of the working record, one row per key. Row r of page p shows entry p *
// kKeysPerPage + r, so the same row means another key once m_nCurPage changes.
void CDlgDKListEditor::UpdateDKListGrid(int rows) {
  if (!m_pCfg || !m_pDKListGrid) return;
  MySourceCug& grid = *m_pDKListGrid;
  const auto type = static_cast<p2_panel_subtype>(m_DKListData.panelType);
  const bool categories = IsHaveCatgaries() != 0;
  if (grid.ColCount() > 3) {
    if (m_bUseOldInterface || IsTapfield72Panel()) {
      grid.SetColWidth(3, 0);
    } else {
      SysConfig_PanelTypeFieldData fields{};
      fields.panelType = type;
      if (CSCCommonCfg::GetPanelTypeFieldData(&fields)) {
        // The salvo column opens for panel types that support a salvo-key list and is closed to
        // width 0 for the others. If the type is not known, the width stays as it is.
        grid.SetColWidth(3, fields.salvoKeyList ? 80 : 0);
        if (fields.salvoKeyList) grid.QuickSetText(3, -1, QStringLiteral("Salvo"));
      }
    }
  }
  const bool salvoColumn = grid.ColCount() > 3 && !m_bUseOldInterface && !IsTapfield72Panel();
  for (long row = 0; row < rows; ++row) {
    grid.QuickSetText(-1, row, QString::number(row + 1));
    const size_t k = static_cast<size_t>(m_nCurPage) * kKeysPerPage + static_cast<size_t>(row);
    // Rows past the record's keys show nothing.
    if (k >= P2_MAX_DATA_KEYS) continue;
    // The salvo-key list holds 192 keys; rows past them show no salvo.
    if (salvoColumn && k < P2_MAX_PANEL_KEYS) grid.QuickSetText(3, row, SalvoGroupName(m_SKListData.salvoGroupId[k]));
    const int keyType = static_cast<int>(m_DKListData.keyType[k]);
    const uint16_t v1 = m_DKListData.value1[k];
    const uint16_t v2 = m_DKListData.value2[k];
    QString c0, c1, c2;
    bool shown = true;
    std::string text;
    switch (keyType) {
      case P2_KEY_SOURCE:
        c0 = KeyTypeText(keyType);
        c1 = QString::fromStdString(m_pCfg->Config_Get_SrcReentryName_ById(v1));
        break;
      case P2_KEY_DESTINATION:
        c0 = KeyTypeText(keyType);
        c1 = QString::fromStdString(m_pCfg->Config_Get_DestReentryName_ById(v1));
        break;
      case P2_KEY_CATEGORY:
        // Without categories the type cell stays blank and no type is attached to it, while the
        // category names are still looked up.
        shown = categories;
        if (categories) c0 = KeyTypeText(keyType);
        c1 = QString::fromStdString(m_pCfg->Config_Get_CategoryName_ByID(v1));
        c2 = QString::fromStdString(m_pCfg->Config_Get_CategoryName_ByID(v2));
        break;
      case P2_KEY_SOFT_SOURCE:
      case P2_KEY_SOFT_DESTINATION:
      case P2_KEY_SOFT_FEATURE:
        c0 = KeyTypeText(keyType);
        break;
      case P2_KEY_LEVEL:
        c0 = KeyTypeText(keyType);
        if (m_pCfg->Config_Get_LevelNickName_ByID(v1, text)) c1 = QString::fromStdString(text);
        break;
      case P2_KEY_SALVO:
        // The type text shows on the Tapfield72 panel alone; on other panels such a key shows just
        // the name of its group.
        shown = IsTapfield72Panel();
        if (shown) c0 = KeyTypeText(keyType);
        c1 = SalvoGroupName(v1);
        break;
      case P2_KEY_PAGE:
        c0 = KeyTypeText(keyType);
        // Page numbers count from 1 and the array from 0, so a key for page 2 shows the name in
        // pages[1]. A number out of range shows no name.
        if (v1 >= 1 && v1 <= P2_MAX_KEY_PAGES) c1 = RecordFieldText(m_DKListData.pages[v1 - 1].name);
        break;
      case P2_KEY_TAKE:
      case P2_KEY_PRESET_MODE:
      case P2_KEY_LOCK:
      case P2_KEY_CLEAR:
        // These keys carry no value of their own, so the type text fills the name column as well.
        c0 = c1 = KeyTypeText(keyType);
        break;
      default:
        shown = false;
        break;
    }
    // Empty texts are not written, so a cell would keep its old content. A caller has to clear the
    // grid first, as UpdateValToCtrl does.
    if (!c0.isEmpty()) grid.QuickSetText(0, row, c0);
    if (shown && !c0.isEmpty()) grid.SetCellParam(0, row, keyType);
    if (!c1.isEmpty()) grid.QuickSetText(1, row, c1);
    if (!c2.isEmpty() && grid.ColCount() > 2) grid.QuickSetText(2, row, c2);
  }
  grid.RedrawAll();
}

// Counts the rows with a text in the type column. It reads the grid and not the record, so it
// covers the page on display and needs that page to be drawn.
int CDlgDKListEditor::GetPageKeysNumber() const {
  if (!m_pDKListGrid) return 0;
  int n = 0;
  for (long row = 0; row < m_pDKListGrid->RowCount(); ++row)
    if (!m_pDKListGrid->QuickGetText(0, row).isEmpty()) ++n;
  return n;
}

// --- the name cell ------------------------------------------------------------------------------

void CDlgDKListEditor::OnNameTypeGridEditFinish(int col, long row) {
  if (!m_pCfg || !m_pNameTypeGrid || col != 0 || row != 0) return;
  // Cuts the name to 32 characters and writes it back at once, so that the cell shows what will be
  // compared and stored.
  const QString newName = m_pNameTypeGrid->QuickGetText(col, row).left(32);
  m_pNameTypeGrid->QuickSetText(col, row, newName);
  m_pNameTypeGrid->RedrawCell(col, row);
  const QString oldName = RecordFieldText(m_DKListData.name);
  // The test runs for a changed name only, so an old name that already holds such a character can
  // be left without an error.
  if (const QString unheld = UnheldCharacterMessage(newName); newName != oldName && !unheld.isEmpty()) {
    m_pNameTypeGrid->RefuseEdit(col, row, unheld, oldName);
    return;
  }
  // The edit is made on a copy, so the working record keeps the old name when the dialog is
  // cancelled or storing fails.
  auto copy = std::make_unique<p2_com_data_key_list_data>(m_DKListData);
  // A list without a name but with an id exists: it is renamed, not added.
  if (newName != oldName && oldName.isEmpty() && m_DKListData.id == 0) {
    DKPutName(copy->name, newName);
    CSelectPanelTypeDlg dlg;
    dlg.m_nConfigVersion = m_pCfg->GetConfigureVersion();
    dlg.m_pConfig = nullptr;
    if (dlg.DoModal() != IDOK) return;
    copy->panelType = PanelTypeStringToEnum(dlg.m_strPanelType);
    // Selecting the new row loaded it, with the first page it was given.
    if (AddDataKeyList(*copy))
      if (const p2_com_data_key_list_data* stored = m_pCfg->Config_Get_DataKeyList(copy->id)) m_DKListData = *stored;
  } else if (newName.isEmpty()) {
    m_pNameTypeGrid->QuickSetText(col, row, oldName);
    m_pNameTypeGrid->RedrawCell(col, row);
  } else if (newName != oldName) {
    DKPutName(copy->name, newName);
    // Nothing on screen or in the working record has followed the new name yet, so a failure can
    // simply return.
    if (!StoreList(*copy)) return;
    // The row still bears the old name and is found by it, so this lookup must come before the
    // text changes.
    const int listRow = FindListRowByName(oldName);
    if (listRow >= 0) m_ListDKLists->SetItemText(listRow, 0, newName);
    m_DKListData = *copy;
    // The companion is found by its name, so it has to be renamed too, or the next selection would
    // not find it.
    UpdateSalvoKeyListName(newName);
    DoUpdateName(&m_DKListData, oldName, newName);
  }
}

// --- adding, cloning, deleting ------------------------------------------------------------------

QString CDlgDKListEditor::DefaultListName() const {
  const int bound = m_pCfg->GetMaxDatakeyListCount();
  QString name;
  for (int i = 1;; ++i) {
    name = QString::asprintf("DKLst%d", i);
    const std::string ansi = corvane::cfgtext::ToAnsi(name.toStdString());
    if (m_pCfg->Config_Get_DataKeyListID_ByName(ansi.c_str()) == 0 || i >= bound) break;
  }
  return name;
}

// Stores a record and shows it as the selected row. An id of 0 asks for a new id and an empty name
// for a default one, and both are written back into the caller's record. Returns 0 if no id is
// left or storing fails.
int CDlgDKListEditor::AddDataKeyList(p2_com_data_key_list_data& record) {
  if (!m_pCfg) return 0;
  if (record.id == 0) {
    uint16_t id = 0;
    if (!m_pCfg->Config_GetNewDataKeyListID(id)) return 0;
    record.id = id;
  }
  if (RecordFieldText(record.name).isEmpty()) DKPutName(record.name, DefaultListName());
  if (!m_pCfg->Config_Set_DataKeyListData(&record)) {
    // Back to 0, so that the caller's record does not claim an id under which nothing was stored.
    record.id = 0;
    return 0;
  }
  const int row = m_ListDKLists->InsertItem(m_ListDKLists->GetItemCount(), RecordFieldText(record.name));
  if (!m_bUseOldInterface)
    m_ListDKLists->SetItemText(row, 1, GetPanelTypeName(static_cast<p2_panel_subtype>(record.panelType)));
  // The selection reads the record back from the configuration by name, so it has to follow the
  // store above.
  SelectAndFocusRow(*m_ListDKLists, row);
  // A new list is stored with the first page it is shown with.
  if (m_bFirstPageShownOnly && m_DKListData.id == record.id && StoreWorking()) record = m_DKListData;
  DoAddDKList(&record);
  return 1;
}

void CDlgDKListEditor::OnBnClickedButtonAddDKList() {
  if (!m_pCfg) return;
  auto record = std::make_unique<p2_com_data_key_list_data>();
  std::memset(static_cast<void*>(record.get()), 0, sizeof *record);
  CSelectPanelTypeDlg dlg;
  dlg.m_nConfigVersion = m_pCfg->GetConfigureVersion();
  dlg.m_pConfig = m_pCfg;
  dlg.m_nDataKeyFilter = 1;
  if (dlg.DoModal() != IDOK) return;
  const int selected = SelectedListRow();
  // Done after the dialog, so that a cancel leaves the old selection alone, and before the add,
  // which selects the new row.
  if (selected >= 0) m_ListDKLists->SetItemState(selected, 0, vkui::LVIS_SELECTED | vkui::LVIS_FOCUSED);
  record->panelType = PanelTypeStringToEnum(dlg.m_strPanelType);
  if (!AddDataKeyList(*record)) MessageBox(DKLatin(kDKUnableAdd));
}

void CDlgDKListEditor::OnBnClickedButtonTempDKList() {
  if (!m_pCfg) return;
  const int selected = SelectedListRow();
  if (selected < 0) {
    MessageBox(DKLatin(kDKSelectFirst), QString(), MB_ICONINFORMATION);
    return;
  }
  const QString name = m_ListDKLists->GetItemText(selected, 0);
  // Reads the stored record and not the working one, so the clone starts from what the
  // configuration holds.
  if (!m_pCfg->Config_Get_DataKeyList_ByName(name.toStdString(), &m_CloneDKListData)) return;
  // The id of 0 and the cleared name make AddDataKeyList give the clone an id and a default name;
  // with the old id it would be stored over its source.
  m_CloneDKListData.id = 0;
  std::memset(m_CloneDKListData.name, 0, sizeof m_CloneDKListData.name);
  if (!AddDataKeyList(m_CloneDKListData)) {
    MessageBox(DKLatin(kDKUnableAdd));
    return;
  }
  // The limit comes from the record, so it is capped at the size of the page array. Entries with
  // page number 0 are passed over.
  const int pages = std::min<int>(m_CloneDKListData.pageLimit, P2_MAX_KEY_PAGES);
  for (int p = 0; p < pages; ++p)
    if (m_CloneDKListData.pages[p].pageNumber != 0)
      UpdateDefaultPageImage(m_CloneDKListData.id, m_CloneDKListData.pages[p]);
}

void CDlgDKListEditor::OnBnClickedButtonDelDKList() {
  if (!m_pCfg) return;
  if (m_pCfg->IsOnlineUpdating()) {
    MessageBox(DKLatin(kDKNoDeleteOnline));
    return;
  }
  const int row = SelectedListRow();
  if (row < 0) return;
  const QString name = m_ListDKLists->GetItemText(row, 0);
  const uint16_t id = m_pCfg->Config_Get_DataKeyListID_ByName(corvane::cfgtext::ToAnsi(name.toStdString()).c_str());
  if (id == 0) return;
  if (!m_pCfg->Config_Delete_DataKeyList(id)) {
    MessageBox(DKLatin(kDKDeleteFailed), QStringLiteral("Warning"), MB_ICONWARNING);
    return;
  }
  // Comes after the data key list is gone, so a failed deletion leaves the pair together. The name
  // was read from the row before, since the row is about to go.
  DeleteSalvoKeyListByName(name);
  DeleteRowUnselected(*m_ListDKLists, row);
  // The follower moves up into the freed row: deleting row 1 of 5 selects row 1 again, deleting
  // row 4 selects row 3. With the last list gone the result is -1.
  const int next = std::min(row, m_ListDKLists->GetItemCount() - 1);
  if (next >= 0) {
    SelectAndFocusRow(*m_ListDKLists, next);
  } else {
    // A zeroed record empties the grids, and a name typed now starts a new list because its id is
    // 0.
    std::memset(static_cast<void*>(&m_DKListData), 0, sizeof m_DKListData);
    UpdateValToCtrl();
  }
}

int CDlgDKListEditor::DeleteDataKeyListByName(const QString& name) {
  DeleteSalvoKeyListByName(name);
  if (!m_pCfg) return 0;
  if (m_pCfg->IsOnlineUpdating()) {
    MessageBox(DKLatin(kDKNoDeleteOnline));
    return 0;
  }
  const uint16_t id = m_pCfg->Config_Get_DataKeyListID_ByName(corvane::cfgtext::ToAnsi(name.toStdString()).c_str());
  if (id == 0) return 0;
  if (m_pCfg->Config_Delete_DataKeyList(id)) {
    // The row is looked up by name, so a list that is not on display is deleted without touching
    // the rows.
    const int row = FindListRowByName(name);
    if (row >= 0) m_ListDKLists->DeleteItem(row);
  }
  return 1;
}

// --- the companion salvo-key list ---------------------------------------------------------------

int CDlgDKListEditor::AddDatakeyListwithSKName() {
  if (!m_pCfg) return 0;
  const p2_salvo_key_list_data* orphan = nullptr;
  for (const auto& sk : m_pCfg->GetSalvoKeyListsInfo()) {
    if (!sk) continue;
    if (m_pCfg->Config_Get_DataKeyListID_ByName(std::string(corvane::cfgtext::Field(sk->name)).c_str()) == 0) {
      orphan = sk.get();
      break;
    }
  }
  if (!orphan) return 0;
  auto record = std::make_unique<p2_com_data_key_list_data>();
  std::memset(static_cast<void*>(record.get()), 0, sizeof *record);
  std::memcpy(record->name, orphan->name, sizeof record->name);
  record->panelType = orphan->panelType;
  uint16_t id = 0;
  if (!m_pCfg->Config_GetNewDataKeyListID(id)) return 0;
  record->id = id;
  // A data key list without a name could not be matched with its salvo-key list, so a nameless one
  // is not stored.
  if (RecordFieldText(record->name).isEmpty()) return 0;
  if (!m_pCfg->Config_Set_DataKeyListData(record.get())) {
    record->id = 0;
    return 0;
  }
  DoAddDKList(record.get());
  return 1;
}

// Stores a salvo-key list and makes it the working one. A record without a name takes the name of
// the working data key list, but is refused if a list of that name exists, since the pair is found
// by name. A record that comes with a name is stored without that check.
int CDlgDKListEditor::AddSalvoKeyList(p2_salvo_key_list_data& record) {
  if (!m_pCfg) return 0;
  if (record.id == 0) {
    uint16_t id = 0;
    if (!m_pCfg->Config_GetNewSalvoKeyListID(id)) return 0;
    record.id = id;
  }
  if (RecordFieldText(record.name).isEmpty()) {
    const QString name = RecordFieldText(m_DKListData.name);
    p2_salvo_key_list_data existing{};
    if (m_pCfg->Config_Get_SalvoKeyList_ByName(name.toStdString(), &existing)) return 0;
    DKPutName(record.name, name);
  }
  if (!m_pCfg->Config_Set_SalvoKeyListData(&record)) {
    record.id = 0;
    return 0;
  }
  m_SKListData = record;
  return 1;
}

// Makes an empty companion for the working list. A panel type of 0 returns without a message
// because no list is loaded; a type that cannot have a salvo-key list is reported to the user.
int CDlgDKListEditor::AddSalvoKeyList() {
  p2_salvo_key_list_data record{};
  record.panelType = m_DKListData.panelType;
  if (record.panelType == 0) return 0;
  SysConfig_PanelTypeFieldData fields{};
  fields.panelType = record.panelType;
  if (!CSCCommonCfg::GetPanelTypeFieldData(&fields) || fields.salvoKeyList == 0) {
    MessageBox(DKLatin(kDKSalvoListNotValid));
    return 0;
  }
  if (!AddSalvoKeyList(record)) {
    MessageBox(DKLatin(kDKUnableAddSalvo));
    return 0;
  }
  return 1;
}

void CDlgDKListEditor::UpdateSalvoKeyListName(const QString& name) {
  // An empty name means that no companion is loaded, so there is nothing to rename.
  if (!m_pCfg || RecordFieldText(m_SKListData.name).isEmpty()) return;
  p2_salvo_key_list_data copy = m_SKListData;
  DKPutName(copy.name, name);
  if (m_pCfg->Config_Set_SalvoKeyListData(&copy)) m_SKListData = copy;
}

int CDlgDKListEditor::DeleteSalvoKeyListByName(const QString& name) {
  if (!m_pCfg) return 0;
  if (m_pCfg->IsOnlineUpdating()) {
    MessageBox(DKLatin(kDKNoSalvoDeleteOnline));
    return 0;
  }
  p2_salvo_key_list_data found{};
  if (!m_pCfg->Config_Get_SalvoKeyList_ByName(name.toStdString(), &found)) return 0;
  return m_pCfg->Config_Delete_SalvoKeyList(found.id) ? 1 : 0;
}

void CDlgDKListEditor::CheckSKLAssignedtoPanel(const QString& name) {
  if (!m_pCfg) return;
  const std::string ansi = corvane::cfgtext::ToAnsi(name.toStdString());
  // Copies, so that storing new lists cannot move what is being walked.
  std::vector<uint16_t> listIds;
  for (const auto& panel : m_pCfg->GetPanelsInfo())
    if (panel && panel->salvoKeyListId != 0) listIds.push_back(panel->salvoKeyListId);
  for (uint16_t listId : listIds) {
    const p2_salvo_key_list_data* list = m_pCfg->Config_Get_SalvoKeyList(listId);
    if (!list) continue;
    // A list in use by a panel already bears this name, so no copy is needed.
    if (corvane::cfgtext::Field(list->name) == ansi) return;
    p2_salvo_key_list_data copy = *list;
    // With id 0 the copy gets an id of its own, so the list that the panel uses stays unchanged.
    copy.id = 0;
    DKPutName(copy.name, name);
    AddSalvoKeyList(copy);
  }
}

// --- layout -------------------------------------------------------------------------------------

void CDlgDKListEditor::resizeEvent(QResizeEvent* e) {
  CSCCfgDlg::resizeEvent(e);
  OnSize(0, e->size().width(), e->size().height());
}

// The page list itself is left out of the loop because it needs a further condition: the other
// controls follow the argument alone.
void CDlgDKListEditor::ShowPageWindow(int show) {
  for (int id :
       {IDC_PAGE_GROUP, IDC_PAGE_LABEL, IDC_PAGE_NAME_LABEL, IDC_PAGE_NAME, IDC_ADD_PAGE, IDC_CLONE_PAGE, IDC_DEL_PAGE})
    if (QWidget* w = findControl(id)) w->setVisible(show != 0);
  // The combo exists only in the third variant.
  const bool combo = show != 0 && m_pCfg && m_pCfg->GetConfigureVersion() == SC_CONFIGURE_V3;
  m_ComboPage->setVisible(combo);
}

// Lays the whole window out from the top left, each part placed by the edges of those before it,
// so the order of the steps matters. The arguments are not used; sizes come from the widgets,
// which is why callers may pass zeros.
void CDlgDKListEditor::OnSize(unsigned, int, int) {
  if (m_TabCtrl) m_TabCtrl->setVisible(m_TabCtrl->count() > 0 && !m_bUseOldInterface);
  // Resize events can arrive before InitData has created the grids, and the steps below use them
  // without further tests.
  if (!m_pNameTypeGrid || !m_pDKListGrid || !m_pSrcListGrid || !m_pDstListGrid || !m_pLevListGrid || !m_pSvgListGrid ||
      !m_pPageListGrid || !m_pCtrlListGrid)
    return;
  if (IsHaveCatgaries() && (!m_pCatListGrid || !m_btnClone)) return;
  const int m = kDKMargin, g = kDKGap;
  const int bottom = height();
  // 1. The list side.
  const QRect group = m_grpLists->geometry();
  // Measured before the group changes its height, so that the buttons keep their distance from its
  // lower edge at each new size.
  const int addOffset = group.bottom() - m_btnAdd->geometry().bottom();
  m_grpLists->setGeometry(group.x(), group.y(), group.width(), std::max(bottom - m - group.y(), 0));
  // The 1 is added because bottom() is the last row inside a rectangle. With a group bottom of
  // 300, an offset of 10 and a height of 20 the top is 271, and the button then ends at 290.
  const int buttonTop = m_grpLists->geometry().bottom() - addOffset - m_btnAdd->height() + 1;
  for (QPushButton* b : {m_btnAdd, m_btnDelete, m_btnClone}) b->move(b->x(), buttonTop);
  const QRect list = m_ListDKLists->geometry();
  m_ListDKLists->setGeometry(list.x(), list.y(), list.width(), std::max(buttonTop - m - list.y(), 0));
  // 2. The panel display.
  const int left = m_grpLists->geometry().right() + 1 + m;
  m_PanelDisplay.setGeometry(left, m, std::max(width() - m - left, 0), m_PanelDisplay.height());
  // 3. The page group.
  int pageHeight = 0;
  SysConfig_PanelTypeFieldData fields{};
  fields.panelType = m_DKListData.panelType;
  // Room for the page group is kept only if the panel type has key pages; otherwise the key grid
  // moves up. For an unknown type the group keeps its visibility.
  if (CSCCommonCfg::GetPanelTypeFieldData(&fields)) {
    if (fields.keyPages) pageHeight = kDKPageGroupHeight;
    ShowPageWindow(fields.keyPages ? 1 : 0);
  }
  // 4. to 6. The name-and-type grid and the key grid.
  MyCug& names = *m_pNameTypeGrid;
  const int namesTop = m_PanelDisplay.geometry().bottom() + 1 + m;
  names.setGeometry(left, namesTop, names.width(), names.GetTotalRowsHeight());
  const int namesBottom = names.geometry().bottom() + 1;
  // The height left for the keys after both gaps and the page group: 800 - 300 - 20 - 10 - 60 =
  // 410. It can fall below 0 in a small window, so its uses cap it at 0.
  const int area = bottom - namesBottom - m - g - pageHeight;
  MySourceCug& keys = *m_pDKListGrid;
  keys.setGeometry(left, namesBottom + g + pageHeight, keys.GetFullWidth(), keys.FitHeightToRows(std::max(area, 0)));
  // The name grid takes the width of the key grid, which is known only after the step above, and
  // shares it equally between heading and cell.
  names.resize(keys.width(), names.height());
  names.SetColWidth(-1, (keys.width() - 4) / 2);
  names.SetColWidth(0, (keys.width() - 4) / 2);
  names.RedrawAll();
  // 7. The page group follows the key grid's right edge.
  const int pageLeft = keys.geometry().right() + 1 + m;
  // Moving each control by the same distance keeps their arrangement. Once the group is in place
  // the distance is 0, so repeated calls do not make it drift.
  const int dx = pageLeft - m_grpPages->x();
  for (int id : {IDC_PAGE_GROUP, IDC_PAGE_LABEL, IDC_COMBO_PAGE, IDC_PAGE_NAME_LABEL, IDC_PAGE_NAME, IDC_ADD_PAGE,
                 IDC_CLONE_PAGE, IDC_DEL_PAGE})
    if (QWidget* w = findControl(id)) w->move(w->x() + dx, w->y());
  const int keysRight = keys.geometry().right() + 1;
  if (!m_bUseOldInterface) {
    // 8. Tabs over the picker of the selected tab.
    const int tabs = m_TabCtrl->count();
    const int w = m_nTabsWidth - 4 * (tabs - 1);
    const int tabHeight = m_TabCtrl->sizeHint().height();
    // Stands the tabs on top of the picker with one row of pixels between them.
    m_TabCtrl->setGeometry(keysRight + m, keys.y() - 1 - tabHeight, std::max(w, 0), tabHeight);
    MySourceCug* picker = GetTabSelectedGrid();
    // Without a selected list there are no tabs: the picker shown keeps the
    // place it has with one, beside the key grid.
    for (MySourceCug* g : {m_pSrcListGrid, m_pDstListGrid, m_pLevListGrid, m_pCatListGrid, m_pSvgListGrid,
                           m_pPageListGrid, m_pCtrlListGrid})
      if (!picker && g && !g->isHidden()) picker = g;
    if (picker)
      picker->setGeometry(keysRight + m, keys.y(), std::max(picker->GetFullWidth(), w),
                          picker->FitHeightToRows(std::max(area, 0)));
    return;
  }
  // 9. The old interface: pickers in two columns.
  const int h = std::max((keys.height() - m) / 2, 0);
  MySourceCug& src = *m_pSrcListGrid;
  MySourceCug& dst = *m_pDstListGrid;
  src.setGeometry(keysRight + m, keys.y(), src.GetFullWidth(), h);
  dst.setGeometry(src.geometry().right() + 1 + m, keys.y(), dst.GetFullWidth(), h);
  m_pLevListGrid->setGeometry(src.x(), src.geometry().bottom() + 1 + m, m_pLevListGrid->GetFullWidth(), h);
  const int belowDst = dst.geometry().bottom() + 1 + m;
  if (m_pCatListGrid) {
    m_pCatListGrid->setVisible(IsHaveCatgaries() != 0);
    m_pCatListGrid->setGeometry(dst.x(), belowDst, m_pCatListGrid->GetFullWidth(), h);
  }
  if (IsTapfield72Panel()) {
    // Without a category picker the pickers keep their own widths.
    const int catWidth = m_pCatListGrid ? m_pCatListGrid->GetFullWidth() : -1;
    // Takes the place under the destinations, which the category picker leaves free because it is
    // hidden for this panel. Pages and control keys form a third column.
    m_pSvgListGrid->setGeometry(dst.x(), belowDst, catWidth >= 0 ? catWidth : m_pSvgListGrid->GetFullWidth(), h);
    m_pPageListGrid->setGeometry(dst.geometry().right() + 1 + m, dst.y(), dst.GetFullWidth(), h);
    m_pCtrlListGrid->setGeometry(m_pPageListGrid->x(), m_pPageListGrid->geometry().bottom() + 1 + m,
                                 catWidth >= 0 ? catWidth : m_pCtrlListGrid->GetFullWidth(), h);
  }
}

// --- keyboard and notifications -------------------------------------------------------------------

bool CDlgDKListEditor::PreTranslateMessage(QKeyEvent* key) {
  if (key->type() == QEvent::KeyPress) {
    // Copy, paste and cut are the key grid's only while it has the keys: in
    // a text field (the page name, a cell being edited) they edit the text.
    const QWidget* receiver = vkui::KeyReceiver();
    const bool keyGrid =
        m_pDKListGrid && receiver && (receiver == m_pDKListGrid || receiver == m_pDKListGrid->viewport());
    // Returning true below ends the handling of the key, so the grid does not act on the same
    // shortcut again.
    if (keyGrid && (key->modifiers() & Qt::ControlModifier)) {
      switch (key->key()) {
        case Qt::Key_C:
          OnCopySelected(m_pDKListGrid);
          return true;
        case Qt::Key_V:
          OnPasteSelected(m_pDKListGrid ? m_pDKListGrid->CurrentCol() : -1,
                          m_pDKListGrid ? m_pDKListGrid->CurrentRow() : -1);
          return true;
        case Qt::Key_X:
          OnCutSelected();
          return true;
        default:
          break;
      }
    }
    // Leaving the field is what applies the page name, so Enter moves the focus to the key grid.
    // The key is consumed here and does not reach the base class.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_edPageName->hasFocus()) {
      if (m_pDKListGrid) m_pDKListGrid->setFocus();
      return true;
    }
  }
  return CSCCfgDlg::PreTranslateMessage(key);
}

bool CDlgDKListEditor::OnCommand(int id) {
  switch (id) {
    case IDC_ADD_DKLIST:
      OnBnClickedButtonAddDKList();
      return true;
    case IDC_CLONE_DKLIST:
      OnBnClickedButtonTempDKList();
      return true;
    case IDC_DEL_DKLIST:
      OnBnClickedButtonDelDKList();
      return true;
    case IDC_ADD_PAGE:
      OnBnClickedAddPage();
      return true;
    case IDC_CLONE_PAGE:
      OnBnClickedClonePage();
      return true;
    case IDC_DEL_PAGE:
      OnBnClickedDeletePage();
      return true;
    default:
      return CSCCfgDlg::OnCommand(id);
  }
}

void CDlgDKListEditor::OnCtrlNotify(int id, int code) {
  // The page name is taken when its field loses the focus and not while the user is typing.
  if (id == IDC_PAGE_NAME && code == vkui::EN_KILLFOCUS) OnEnKillfocusPageName();
}

platform::LRESULT CDlgDKListEditor::OnMessage(platform::Message& m) {
  if (m.msg == UWM_PANEL_BUTTON_PRESS) return OnPanelButtonPress(m.wParam, m.lParam);
  return CSCCfgDlg::OnMessage(m);
}

// Sends grid events to their handlers by control id. The first two words carry column and row; the
// meaning of the other two depends on the code. The result matters for the edit check, which
// passes on the verdict of its handler.
platform::LRESULT CDlgDKListEditor::OnGridNotify(MyCugNotify& n) {
  const int w1 = static_cast<int>(n.word1);
  const long w2 = static_cast<long>(n.word2);
  const int code = n.hdr.code;
  switch (n.hdr.idFrom) {
    case IDC_NAME_TYPE_GRID:
      if (code == MYCUG_EDITFINISH) OnNameTypeGridEditFinish(w1, w2);
      return 0;
    case IDC_DKLIST_GRID:
      switch (code) {
        case MYCUG_CELLCHANGE:
          OnGridCellChange(w1, w2, static_cast<int>(n.word3), static_cast<long>(n.word4));
          return 0;
        case MYCUG_KILLFOCUS:
          OnGridKillFocus();
          return 0;
        case MYCUG_EDITVERIFY:
          return OnGridEditVerify(w1, w2, n.EditWindow(), n.CharCode());
        case MYCUG_EDITFINISH:
          OnGridEditFinish(w1, w2);
          return 0;
        case MYCUG_DELETEKEY:
          OnGridDeleteKeyPressed();
          return 0;
        case MYCUG_MENUSTART:
          OnGridMenuStart(w1, w2, static_cast<int>(n.word3));
          return 0;
        case MYCUG_MENUCOMMAND:
          OnGridMenuCommand(w1, w2, static_cast<int>(n.word3), static_cast<int>(n.word4));
          return 0;
        default:
          return 0;
      }
    default:
      break;
  }
  // The pickers' menus hold "Copy" only.
  MyCug* picker = nullptr;
  // Looks the sender up by control id. Unused slots are null and skipped, and a sender that is no
  // picker leaves the pointer null.
  for (MySourceCug* g : m_TabGrids)
    if (g && vkui::CtrlId(g) == n.hdr.idFrom) picker = g;
  // The two menu codes are handled before the switch by id, because their treatment is the same
  // for every picker.
  if (code == MYCUG_MENUSTART) {
    OnPickerMenuStart(picker, static_cast<int>(n.word3));
    return 0;
  }
  if (code == MYCUG_MENUCOMMAND) {
    OnPickerMenuCommand(picker, static_cast<int>(n.word3), static_cast<int>(n.word4));
    return 0;
  }
  switch (n.hdr.idFrom) {
    case IDC_SRC_GRID:
      if (code == MYCUG_DCLICK) OnSrcGridCellDClick(w1, w2);
      // A double click on the top heading has a handler for sources and destinations only; the
      // other pickers react to cells.
      if (code == MYCUG_THDCLICK) OnSrcGridTHDClick(w1, w2);
      return 0;
    case IDC_DST_GRID:
      if (code == MYCUG_DCLICK) OnDstGridCellDClick(w1, w2);
      if (code == MYCUG_THDCLICK) OnDstGridTHDClick(w1, w2);
      return 0;
    case IDC_LEV_GRID:
      if (code == MYCUG_DCLICK) OnLevGridCellDClick(w1, w2);
      return 0;
    case IDC_CAT_GRID:
      if (code == MYCUG_DCLICK) OnCatGridCellDClick(w1, w2);
      return 0;
    case IDC_SVG_GRID:
      if (code == MYCUG_DCLICK) OnSvgGridCellDClick(w1, w2);
      return 0;
    case IDC_PAGE_GRID:
      if (code == MYCUG_DCLICK) OnPageGridCellDClick(w1, w2);
      return 0;
    case IDC_CTRL_GRID:
      if (code == MYCUG_DCLICK) OnCtrlGridCellDClick(w1, w2);
      return 0;
    default:
      return 0;
  }
}

// --- hooks ----------------------------------------------------------------------------------------

void CDlgDKListEditor::DoUpdateKeyType(p2_com_data_key_list_data*, int, p2_key_type, p2_key_type) {}
void CDlgDKListEditor::DoUpdateKeyVal1(p2_com_data_key_list_data*, int, int, int) {}
void CDlgDKListEditor::DoUpdateKeyVal2(p2_com_data_key_list_data*, int, int, int) {}
void CDlgDKListEditor::DoUpdateName(p2_com_data_key_list_data*, const QString&, const QString&) {}
void CDlgDKListEditor::DoUpdateMultipleData(p2_com_data_key_list_data*, DKListKeyTypeChanges&, DKListKeyVal1Changes&,
                                            DKListKeyVal2Changes&) {}
void CDlgDKListEditor::DoAddDKList(p2_com_data_key_list_data*) {}

}  // namespace VkControl
