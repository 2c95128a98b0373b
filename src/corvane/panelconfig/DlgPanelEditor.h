#pragma once
// The page on which an engineer edits the control panels of a system
// controller's router database: every panel in a grid, the picture of the
// selected panel's model, and below them the selected panel's properties
// and the settings its panel type calls for (status, lists, default
// destination, or a status panel's displays). Every change is stored in the
// configuration first and then reported through a hook the control host
// overrides; adding is reported, deleting never is.
#include <QString>
#include <cstdint>
#include <string>

#include "corvane/controls/SCCfgDlg.h"
#include "corvane/model/P2ConfigRecords.h"
#include "corvane/panelconfig/PanelDisplay.h"

class CSCCommonCfg;
class MyCug;
class MySourceCug;
class QPushButton;

namespace VkControl {

class CDlgPanelEditor : public CSCCfgDlg {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 818;
  static constexpr int IDC_PANEL_GRID = 1129, IDC_SPECIFIC_GRID = 1131, IDC_PROPERTIES_GRID = 1132,
                       IDC_PANEL_DISPLAY = 1140, IDC_ADD_PANEL = 1248, IDC_DEL_PANEL = 1249;

  // Panel-grid columns.
  enum PanelColumn {
    kColAddress,
    kColName,
    kColType,
    kColIp,
    kColDataKeyList,
    kColSalvoKeyList,
    kColDest,
    kColDescription,
    kPanelColumns
  };
  // Row codes of the panel-specific grid's list layout.
  enum SpecificRow {
    kRowStatusLevel = 1,
    kRowStatusMethod,
    kRowLevelList,
    kRowDataKeyList,
    kRowSalvoKeyList,
    kRowUnused6,
    kRowSrcIncList,
    kRowDestIncList,
    kRowSalvoIncList,
    kRowDefaultDest,
    kRowRequestor,
    kRowLockPriority
  };

  explicit CDlgPanelEditor(QWidget* parent = nullptr);
  ~CDlgPanelEditor() override;

  // Binds the configuration (not owned) and fills the page; with none it
  // only keeps the null pointer.
  void InitData(CSCCommonCfg* config);

  MySourceCug* GetPanelGrid() const { return m_pPanelGrid; }
  MyCug* GetSpecificGrid() const { return m_pSpecificGrid; }
  MyCug* GetPropertiesGrid() const { return m_pPropertiesGrid; }
  CPanelDisplay& GetPanelDisplay() { return m_PanelDisplay; }
  const p2_com_panel_data& GetCurrentPanel() const { return m_Panel; }

  // The display texts of a panel type and a status method.
  static QString GetPanelTypeName(p2_panel_subtype type);
  static QString GetMethodName(int method);

  // The drop-list texts of the panel-specific grid, each entry followed by
  // a newline.
  QString BuildDstIncListDropdownLabel();
  QString BuildSrcIncListDropdownLabel();
  QString BuildSalvoIncListDropdownLabel();
  QString BuildDataKeyListDropdownLabel(uint32_t panelType);
  QString BuildSalvoKeyListDropdownLabel(uint32_t panelType);
  QString BuildFeatureKeyListDropdownLabel(uint32_t panelType);
  QString BuildLevelListDropdownLabel();
  QString BuildDestDropdownLabel();
  QString BuildLevelDropdownLabel();
  QString BuildPanelDropdownLabel();
  uint32_t PanelTypeStringToEnum(const QString& text) const;

 protected:
  bool IsOnlineUpdate() override;

  // Hooks, called after the model accepted the record; empty here.
  virtual void DoUpdateName(p2_com_panel_data* rec, const QString& oldName, const QString& newName);
  virtual void DoUpdatePanelType(p2_com_panel_data* rec, p2_panel_subtype oldType, p2_panel_subtype newType);
  virtual void DoUpdateIPAddr(p2_com_panel_data* rec, unsigned long oldAddr, unsigned long newAddr);
  virtual void DoUpdateNetmask(p2_com_panel_data* rec, unsigned long oldMask, unsigned long newMask);
  virtual void DoUpdateGateway(p2_com_panel_data* rec, unsigned long oldGateway, unsigned long newGateway);
  virtual void DoUpdateRequester(p2_com_panel_data* rec, int oldCode, int newCode);
  virtual void DoUpdateLockPriority(p2_com_panel_data* rec, uint16_t oldPriority, uint16_t newPriority);
  virtual void DoUpdateDescription(p2_com_panel_data* rec, const QString& oldText, const QString& newText);
  virtual void DoUpdateStatusLevID(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                                   const QString& newName);
  virtual void DoUpdateStatusMethod(p2_com_panel_data* rec, int oldMethod, int newMethod);
  virtual void DoUpdateLevelList(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                                 const QString& newName);
  virtual void DoUpdateSourceList(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                                  const QString& newName);
  virtual void DoUpdateDestinationList(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                                       const QString& newName);
  virtual void DoUpdateFKList(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                              const QString& newName);
  virtual void DoUpdateSalvoList(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                                 const QString& newName);
  virtual void DoUpdateDKList(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                              const QString& newName);
  virtual void DoUpdateSKList(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                              const QString& newName);
  virtual void DoUpdateDefDesID(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                                const QString& newName);
  virtual void DoUpdatePanelDisplay1(p2_com_panel_data* rec, int oldType, int newType);
  virtual void DoUpdatePanelDisplay2(p2_com_panel_data* rec, int oldType, int newType);
  virtual void DoUpdateJustify1(p2_com_panel_data* rec, int oldValue, int newValue);
  virtual void DoUpdateJustify2(p2_com_panel_data* rec, int oldValue, int newValue);
  virtual void DoUpdateDispDest1(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                                 const QString& newName);
  virtual void DoUpdateDispDest2(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                                 const QString& newName);
  virtual void DoUpdateDispLev1(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                                const QString& newName);
  virtual void DoUpdateDispLev2(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                                const QString& newName);
  virtual void DoUpdateCustomMsg1(p2_com_panel_data* rec, const QString& oldText, const QString& newText);
  virtual void DoUpdateCustomMsg2(p2_com_panel_data* rec, const QString& oldText, const QString& newText);
  virtual void DoAddPanel(p2_com_panel_data* rec);

  // Message handlers.
  bool OnCommand(int id) override;
  platform::LRESULT OnGridNotify(MyCugNotify& notify) override;
  void resizeEvent(QResizeEvent* e) override;

  void OnSize(unsigned type, int cx, int cy);
  void OnPanelGridCellChange(int oldCol, long oldRow, int newCol, long newRow);
  platform::LRESULT OnGridEditVerify(int col, long row, int32_t* ch);
  void OnPanelGridEditFinish(int col, long row);
  platform::LRESULT OnPanelGridCellTypeNotify(int typeId, int col, long row, int msg, intptr_t param);
  void OnGridPanelClick(int col, long row);
  void OnBnClickedButtonAddPanel();
  void OnBnClickedButtonDelPanel();
  void OnPropertyCellChange(int oldCol, long oldRow, int newCol, long newRow);
  void OnPropertyEditFinish(int col, long row);
  platform::LRESULT OnPropertyCellTypeNotify(int typeId, int col, long row, int msg, intptr_t param);
  void OnGridEditFinish(int col, long row);
  platform::LRESULT OnGridCellTypeNotify(int typeId, int col, long row, int msg, intptr_t param);

 private:
  // The panel list.
  void InitDialogControl();
  void InitPanelGrid();
  void PopulatePanelGrid();
  void SetPanelRowDynamically(int rows);
  void MakeTypeDropList(MyCug& grid, int col, long row);
  void UpdateGridRowWithPanelData(long row, const p2_com_panel_data* rec);
  long GetGridRowByAddr(uint16_t address) const;
  bool IsConfigSupportIP() const;
  bool IsSmallScale() const;
  // Applies a cell and, when the model refused it for the panel's missing
  // requestor code, says so and shows the stored record again.
  void CheckPanelGridCellForUpdate(int col, long row);
  void ApplyPanelGridCell(int col, long row);
  static bool IsUnsetRequestor(uint16_t code);
  static QString SetRequestorFirstText();
  // The properties grid shows the panel list's row again.
  void ShowRowInProperties(long row);
  void UpdateAddress(long row, uint16_t oldAddress, p2_com_panel_data& work);
  // The row's address cell, and the properties' Address row for the
  // selected row, show that address (empty for 0).
  void ShowAddress(long row, uint16_t address);
  // Name and description: cut to the field, stored and reported when changed.
  using TextHook = void (CDlgPanelEditor::*)(p2_com_panel_data*, const QString&, const QString&);
  void UpdateTextField(long row, uint16_t address, p2_com_panel_data& work, int col, char* field, size_t width,
                       TextHook hook);
  void UpdateType(long row, uint16_t address, p2_com_panel_data& work);
  void UpdateIpAddress(long row, uint16_t address, p2_com_panel_data& work);
  void RestoreIpText(long row, const QString& text);
  p2_com_panel_data* AddPanel(p2_com_panel_data& rec);
  void DeletePanel(uint16_t address);
  void EmptyRow(long row);
  void UpdateFormData(uint16_t address);
  void UpdateFormData(const QString& text);
  void SelectPanelImage(const QString& name);
  void HandleUseOldInterface();
  QString CurrentTypeText() const;
  QString ModelNameOf(uint32_t type) const;
  void StoreIfCurrent(long row, const p2_com_panel_data& work);

  // The grids below the list.
  void BuildPanelSpecificGrid(const QString& typeText);
  void BuildPanelPropertiesGrid();
  void InitPropertiesGrid();
  void SetIPAddressReadOnly();
  bool SaveProperties(int r, long b);
  void CheckPropertiesGrid(long a);
  void CheckSpecificGrid(long row);
  void InitGridForOtherPanels(const SysConfig_PanelTypeFieldData& fields);
  void InitGridDataForOtherPanels(const SysConfig_PanelTypeFieldData& fields);
  void InitGridForStatPanels(int displays);
  void InitGridDataForStatPanels(int displays);
  // As CheckPanelGridCellForUpdate, for the panel-specific grid; a refused
  // requestor code or lock priority is named too.
  void CheckPanelSpecificGridCellForUpdate(int col, long row);
  void ApplySpecificGridCell(int col, long row);
  bool CheckSmallScaleListCell(int code, const QString& text, p2_com_panel_data& work);
  bool CheckListCell(int code, const QString& text, p2_com_panel_data& work);
  bool CheckDisplayCell(int col, long row, const QString& text, p2_com_panel_data& work);
  bool CheckStatusLevel(const QString& text, p2_com_panel_data& work);
  bool CheckStatusMethod(long row, p2_com_panel_data& work);
  bool CheckDataKeyList(const QString& text, p2_com_panel_data& work);
  bool CheckDefaultDest(const QString& text, p2_com_panel_data& work);
  void SetPanelGridText(int col, const QString& text);
  long RowOfCode(const MyCug& grid, int code) const;
  void MakeDropCell(MyCug& grid, int col, long row, const QString& label, long param = -1);
  bool Store(p2_com_panel_data& work);
  QString LevelNickName(uint16_t id);
  QString DestReentryName(uint16_t id);

  CSCCommonCfg* m_pConfig = nullptr;
  p2_com_panel_data m_Panel{};
  MySourceCug* m_pPanelGrid = nullptr;
  MyCug* m_pSpecificGrid = nullptr;
  MyCug* m_pPropertiesGrid = nullptr;
  CPanelDisplay m_PanelDisplay;
  int m_nSortOrder = 1;
  int m_nSortColumn = 0;
  int m_nRefused = 0;  // records the model refused, counted to tell which edit was

  QPushButton* m_btnAdd = nullptr;
  QPushButton* m_btnDelete = nullptr;
};

}  // namespace VkControl
