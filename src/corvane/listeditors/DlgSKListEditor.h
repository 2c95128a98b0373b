#pragma once
// The page on which an engineer creates, renames and deletes the salvo-key
// lists of a system controller's router database and says which salvo group
// (or the UNDO salvo) each key of the list's panel type fires: by typing the
// group's name into the key's cell, or by double-clicking it among the
// available groups, the key chosen on the grid or on the panel picture.
// Every change is stored in the configuration first and then reported
// through a hook the control host overrides; deleting is never reported.
#include <QString>
#include <cstdint>

#include "corvane/controls/SCCfgDlg.h"
#include "corvane/model/P2ConfigRecords.h"
#include "corvane/panelconfig/PanelDisplay.h"

class CListCtrlEx;
class CSCCommonCfg;
class MyCug;
class MySourceCug;
class QGroupBox;
class QPushButton;

namespace VkControl {

class CDlgSKListEditor : public CSCCfgDlg {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 817;
  static constexpr int IDC_LIST_SKLISTS = 1233, IDC_ADD_SKLIST = 1235, IDC_DEL_SKLIST = 1236, IDC_GROUP_SKLISTS = 1237,
                       IDC_PANEL_DISPLAY = 1155, IDC_NAME_TYPE_GRID = 1156, IDC_SKLIST_GRID = 1078, IDC_SVG_GRID = 1086;

  explicit CDlgSKListEditor(QWidget* parent = nullptr);
  ~CDlgSKListEditor() override;

  // Binds the configuration (not owned) and fills the page; with none the
  // page stays empty and inert.
  void InitData(CSCCommonCfg* config);

  MyCug* GetNameTypeGrid() const { return m_pNameTypeGrid; }
  MySourceCug* GetSKListGrid() const { return m_pSKListGrid; }
  MySourceCug* GetSvgGrid() const { return m_pSvgGrid; }
  CListCtrlEx* GetListCtrl() const { return m_ListSKLists; }
  CPanelDisplay& GetPanelDisplay() { return m_PanelDisplay; }
  const p2_salvo_key_list_data& GetCurrentList() const { return m_List; }

  // The "Panel Type" cell's options, each followed by a newline, and the
  // code of a chosen text.
  QString BuildPanelDropdownLabel() const;
  int PanelTypeStringToEnum(const QString& text) const;

 protected:
  bool IsOnlineUpdate() override;

  // The display name of a panel type; empty for a code without one.
  static QString GetPanelTypeName(p2_panel_subtype code);

  // Hooks, called with the current record after the model stored it; empty here.
  virtual void DoUpdateSalvoID(p2_salvo_key_list_data* rec, int key, int oldId, int newId);
  virtual void DoUpdateName(p2_salvo_key_list_data* rec, const QString& oldName, const QString& newName);
  virtual void DoAddSalvo(p2_salvo_key_list_data* rec);

  // Deletes the list of that name and its row (the selection is left as it
  // is); 0 when nothing was deleted.
  int DeleteSalvoKeyListByName(const QString& name);

  // Message handlers.
  bool OnCommand(int id) override;
  platform::LRESULT OnGridNotify(MyCugNotify& notify) override;
  platform::LRESULT OnListNotify(vkui::NMLISTVIEW& notify) override;
  platform::LRESULT OnMessage(platform::Message& m) override;
  void resizeEvent(QResizeEvent* e) override;

  void OnSize();
  void OnSvgGridCellDClick(int col, long row);
  void OnGridEditFinish(int col, long row);
  void OnGridCellChange(int oldCol, long oldRow, int newCol, long newRow);
  void OnGridDeleteKeyPressed();
  void OnGridKillFocus();
  void OnNameTypeGridEditFinish(int col, long row);
  platform::LRESULT OnPanelButtonPress(platform::WPARAM wParam, platform::LPARAM lParam);
  void OnBnClickedButtonAddSKList();
  void OnBnClickedButtonDelSKList();
  void OnLvnItemchangedListSKLists(const vkui::NMLISTVIEW& notify);

 private:
  void OnInitDialog();
  bool AddSalvoKeyList(p2_salvo_key_list_data& rec);
  void InitNameTypeGrid();
  void InitSKListGrid();
  void InitSvgListGrid();
  void InitDialogControl();
  void UpdateValToCtrl();
  void SelectPanelImage(QString name);
  // Examines a key cell that was left (or is current) and stores what it names.
  void OnSKListGridCellChange(int oldCol, long oldRow, int newCol, long newRow);
  // What a key's cell shows for a stored assignment.
  QString AssignmentText(uint16_t id) const;
  long KeyRows() const;

  CSCCommonCfg* m_pConfig = nullptr;
  p2_salvo_key_list_data m_List;
  MyCug* m_pNameTypeGrid = nullptr;
  MySourceCug* m_pSKListGrid = nullptr;
  MySourceCug* m_pSvgGrid = nullptr;
  CPanelDisplay m_PanelDisplay;
  CListCtrlEx* m_ListSKLists = nullptr;
  QGroupBox* m_grpSKLists = nullptr;
  QPushButton* m_btnAdd = nullptr;
  QPushButton* m_btnDelete = nullptr;
};

}  // namespace VkControl
