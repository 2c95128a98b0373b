#pragma once
// The page on which an engineer edits the data-key lists of a system
// controller's router database: the lists in a list control, the picture of
// the selected list's panel, its name and panel type, one grid row per key of
// the current page, and the pickers (sources, destinations, salvos, levels,
// control keys, pages, categories) whose entries a double click assigns to
// the current key. Lists of the 72-key touch panel keep their keys in pages.
// Beside each list the editor keeps the salvo-key list of the same name,
// whose salvos fill the key grid's "Salvo" column. Every change is stored in
// the configuration first and then reported through a hook that the control
// host overrides; deleting is never reported.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "corvane/controls/DKListChanges.h"
#include "corvane/controls/SCCfgDlg.h"
#include "corvane/model/P2ConfigRecords.h"
#include "corvane/panelconfig/PanelDisplay.h"
#include "vkdialog/GridCtrl.h"

class CListCtrlEx;
class CSCCommonCfg;
class MyCug;
class MySourceCug;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace VkControl {

class CDlgDKListEditor : public CSCCfgDlg {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 820;
  static constexpr int IDC_LIST_DKLISTS = 1228, IDC_GROUP_DKLISTS = 1232, IDC_ADD_DKLIST = 1230,
                       IDC_CLONE_DKLIST = 1234, IDC_DEL_DKLIST = 1231, IDC_PANEL_DISPLAY = 1209,
                       IDC_NAME_TYPE_GRID = 1183, IDC_DKLIST_GRID = 1163, IDC_TAB = 2159, IDC_SRC_GRID = 1182,
                       IDC_DST_GRID = 1181, IDC_LEV_GRID = 1177, IDC_CAT_GRID = 1179, IDC_SVG_GRID = 2158,
                       IDC_PAGE_GRID = 1831, IDC_CTRL_GRID = 2160, IDC_PAGE_GROUP = 2191, IDC_PAGE_LABEL = 1832,
                       IDC_COMBO_PAGE = 2181, IDC_PAGE_NAME_LABEL = 2185, IDC_PAGE_NAME = 2182, IDC_ADD_PAGE = 2188,
                       IDC_CLONE_PAGE = 2189, IDC_DEL_PAGE = 2190;

  // Pages a list may have in this editor; the record has room for more.
  static constexpr int kMaxPages = 16;
  static constexpr int kKeysPerPage = 72;

  // One row of the picker tabs: the key type, the tab's title and width.
  struct TabInfo {
    p2_key_type nKeyType;
    const char* strTitle;
    int nWidth;
  };
  static const std::array<TabInfo, 7> s_TabInfo;

  explicit CDlgDKListEditor(QWidget* parent = nullptr);
  ~CDlgDKListEditor() override;

  // Binds the configuration (not owned) and fills the page; with none it
  // only keeps the null pointer. Called once, after the window exists.
  void InitData(CSCCommonCfg* cfg);

  // Set by the host right after construction: the layout without tabs,
  // without the panel-type column and without salvo-key lists.
  bool m_bUseOldInterface = false;

  // What the page shows, for the host and for tests.
  MySourceCug* GetKeyGrid() const { return m_pDKListGrid; }
  MyCug* GetNameTypeGrid() const { return m_pNameTypeGrid; }
  MySourceCug* GetPicker(p2_key_type type) const;
  CListCtrlEx* GetListCtrl() const { return m_ListDKLists; }
  CPanelDisplay& GetPanelDisplay() { return m_PanelDisplay; }
  QTabBar* GetTabCtrl() const { return m_TabCtrl; }
  QComboBox* GetPageCombo() const { return m_ComboPage; }
  QLineEdit* GetPageNameEdit() const { return m_edPageName; }
  const p2_com_data_key_list_data& GetWorkingList() const { return m_DKListData; }
  const p2_salvo_key_list_data& GetSalvoKeyList() const { return m_SKListData; }
  int GetCurrentPage() const { return m_nCurPage; }
  int GetTabsWidth() const { return m_nTabsWidth; }
  // The pickers' grid of the selected tab.
  MySourceCug* GetTabSelectedGrid() const;

  // The display text of a panel type.
  static QString GetPanelTypeName(p2_panel_subtype type);
  // The display text of a key type ("UNKNOWN" to "CLEAR").
  static QString KeyTypeText(int type);

 protected:
  bool IsOnlineUpdate() override;

  // Hooks, called after the configuration has stored the change; empty here.
  virtual void DoUpdateKeyType(p2_com_data_key_list_data* list, int keyIndex, p2_key_type oldType, p2_key_type newType);
  virtual void DoUpdateKeyVal1(p2_com_data_key_list_data* list, int keyIndex, int oldValue, int newValue);
  virtual void DoUpdateKeyVal2(p2_com_data_key_list_data* list, int keyIndex, int oldValue, int newValue);
  virtual void DoUpdateName(p2_com_data_key_list_data* list, const QString& oldName, const QString& newName);
  virtual void DoUpdateMultipleData(p2_com_data_key_list_data* list, DKListKeyTypeChanges& types,
                                    DKListKeyVal1Changes& values1, DKListKeyVal2Changes& values2);
  virtual void DoAddDKList(p2_com_data_key_list_data* list);

  // Message handlers.
  bool OnCommand(int id) override;
  platform::LRESULT OnGridNotify(MyCugNotify& notify) override;
  platform::LRESULT OnListNotify(vkui::NMLISTVIEW& notify) override;
  platform::LRESULT OnMessage(platform::Message& m) override;
  void OnCtrlNotify(int id, int code) override;
  bool PreTranslateMessage(QKeyEvent* key) override;
  void resizeEvent(QResizeEvent* e) override;

 public:
  // Handlers a user reaches by a control; public so that tests drive them
  // as the controls do.
  void OnSize(unsigned type, int cx, int cy);
  void OnLvnItemchangedListDKLists(int row);
  void OnBnClickedButtonAddDKList();
  void OnBnClickedButtonTempDKList();
  void OnBnClickedButtonDelDKList();
  void OnSelchange();
  void OnCbnSelchangePage();
  void OnEnKillfocusPageName();
  void OnBnClickedAddPage();
  void OnBnClickedClonePage();
  void OnBnClickedDeletePage();
  platform::LRESULT OnPanelButtonPress(platform::WPARAM wParam, platform::LPARAM key);
  int DeleteDataKeyListByName(const QString& name);

 private:
  // Set-up.
  void OnInitDialog();
  void MakeListColumns();
  void InitDialogControl();
  void InitNameTypeGrid();
  void InitDKListGrid();
  void SetKeyTypeGrid(p2_key_type type, MySourceCug* grid);
  void InitPickerGrid(MySourceCug& grid, int ctrlId, std::initializer_list<const char*> headings, long rows);
  void FinishPickerGrid(MySourceCug& grid, bool gotoFirst);
  void InitSrcListGrid();
  void InitDstListGrid();
  void InitEndpointListGrid(bool destinations);
  void InitLevListGrid();
  void InitCatListGrid();
  void InitSvgListGrid();
  void InitPageListGrid();
  void InitCtrlListGrid();
  QString BuildPanelDropdownLabel() const;

  // Lists.
  bool IsSmallScale() const;
  bool IsTapfield72Panel() const { return m_DKListData.panelType == P2_PANEL_TAPFIELD72; }
  int IsHaveCatgaries() const;
  int KeyTypeStringToEnum(const QString& text) const;
  int PanelTypeStringToEnum(const QString& text) const;
  QString GetTabTitle(int index) const;
  void MakeGridGray(MyCug* grid, int gray);
  void SetGridColWidthDefault();
  void InitializeTabCtrl(const QString& name);
  void ShowPickers(bool tabsLayout);
  void UpdateValToCtrl(bool layout = true);
  void SelectPanelImage(const QString& text);
  void UpdateDKListGrid(int rows);
  int GetPageKeysNumber() const;
  int AddDataKeyList(p2_com_data_key_list_data& record);
  int AddDatakeyListwithSKName();
  int AddSalvoKeyList(p2_salvo_key_list_data& record);
  int AddSalvoKeyList();
  void UpdateSalvoKeyListName(const QString& name);
  int DeleteSalvoKeyListByName(const QString& name);
  void CheckSKLAssignedtoPanel(const QString& name);
  void OnNameTypeGridEditFinish(int col, long row);
  QString DefaultListName() const;
  void ShowPageWindow(int show);
  int SelectedListRow() const;
  int FindListRowByName(const QString& name) const;

  // Pages.
  int PageCount() const;
  void InitPageGroup();
  void UpdateDefaultPageImage(int listId, const p2_data_key_list_page& page);
  bool IsNameInPageList(const char* name) const;
  void UpdatePageGrid();
  static void PutPageNames(p2_data_key_list_page& page, const QString& name);
  bool StoreWorking();
  bool StoreList(p2_com_data_key_list_data& record);

  // Key assignment.
  bool IsKeyAssigned(p2_key_type type, const QString& name, long row) const;
  bool PickerFrame(MySourceCug* picker, int ctrlId, int col, long row, long& r, int& c, QString& text);
  void AfterPick(MySourceCug* picker, int col, long row, long r, int c);
  // One key's three items.
  struct DKKey {
    uint32_t type = 0;
    uint16_t value1 = 0;
    uint16_t value2 = 0;
  };
  DKKey KeyAt(int k) const;
  bool StoreKey(int k, const DKKey& key, bool report = true);
  void ReportKey(int k, const DKKey& before, const DKKey& after);
  void SetRowType(long row, int type, const QString& typeText);
  void OnSrcGridCellDClick(int col, long row);
  void OnDstGridCellDClick(int col, long row);
  void OnLevGridCellDClick(int col, long row);
  void AssignNamedKey(MySourceCug* picker, int ctrlId, p2_key_type type, const char* label, int col, long row);
  void OnCatGridCellDClick(int col, long row);
  void OnSvgGridCellDClick(int col, long row);
  void OnPageGridCellDClick(int col, long row);
  void OnCtrlGridCellDClick(int col, long row);
  void OnSrcGridTHDClick(int col, long row);
  void OnDstGridTHDClick(int col, long row);
  platform::LRESULT OnGridEditVerify(int col, long row, QWidget* edit, int32_t* ch);
  void OnGridEditFinish(int col, long row);
  void OnGridCellChange(int oldCol, long oldRow, int newCol, long newRow);
  void OnGridKillFocus();
  void OnDKListGridDataChange(int col, long row);
  QString SalvoGroupName(uint16_t id);

  // Context menus and block operations.
  bool CanModifyKeys();
  bool CanDeleteKeys();
  void OnGridMenuStart(int col, long row, int section);
  void OnGridMenuCommand(int col, long row, int section, int item);
  void OnPickerMenuStart(MyCug* picker, int section);
  void OnPickerMenuCommand(MyCug* picker, int section, int item);
  void OnGridDeleteKeyPressed();
  void SelectWholeRows(const vkgrid::Block& block);
  QString PickerCopyText(MyCug* grid) const;
  void OnCopySelected(MyCug* grid);
  void OnCutSelected();
  void OnPasteSelected(int col, long row);
  void PasteGridRow(int col, long row, const std::vector<std::string>& fields);
  void OnFillDown();
  void OnFillUp();
  struct DKBlockEdit;
  bool StoreBlock(DKBlockEdit& edit, const std::function<void()>& shown = {});
  void FillBlocks(bool down);
  void DeleteSelected(int startCol, long startRow, int endCol, long endRow);
  void OnDeleteSelected();
  void OnSelSoftSource(int col, long row);
  void OnSelSoftDest(int col, long row);

  MySourceCug* m_pDKListGrid = nullptr;
  MySourceCug* m_pSrcListGrid = nullptr;
  MySourceCug* m_pDstListGrid = nullptr;
  MySourceCug* m_pLevListGrid = nullptr;
  MySourceCug* m_pCatListGrid = nullptr;
  MySourceCug* m_pSvgListGrid = nullptr;
  MySourceCug* m_pPageListGrid = nullptr;
  MySourceCug* m_pCtrlListGrid = nullptr;
  MyCug* m_pNameTypeGrid = nullptr;
  CPanelDisplay m_PanelDisplay;
  CListCtrlEx* m_ListDKLists = nullptr;
  QComboBox* m_ComboPage = nullptr;
  CSCCommonCfg* m_pCfg = nullptr;
  p2_com_data_key_list_data m_DKListData{};
  p2_salvo_key_list_data m_SKListData{};
  int m_nSrcSortOrder = 0;
  int m_nDstSortOrder = 0;
  QTabBar* m_TabCtrl = nullptr;
  p2_com_data_key_list_data m_CloneDKListData{};
  int m_nCurPage = 0;
  int m_nTabsWidth = 0;
  // This editor's pickers, one per row of the tab table.
  std::array<MySourceCug*, 7> m_TabGrids{};

  QGroupBox* m_grpLists = nullptr;
  QPushButton* m_btnAdd = nullptr;
  QPushButton* m_btnClone = nullptr;
  QPushButton* m_btnDelete = nullptr;
  QGroupBox* m_grpPages = nullptr;
  QLineEdit* m_edPageName = nullptr;
  bool m_bFilling = false;  // the tab bar is being rebuilt
  // The working list has no page stored yet; it shows its first page until
  // an edit stores the list.
  bool m_bFirstPageShownOnly = false;
};

}  // namespace VkControl
