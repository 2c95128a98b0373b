#pragma once
// The page on which an engineer edits the salvos of a system controller's
// router database: the list of salvo groups, and for the group shown its
// names and a grid of its entries (a destination and, per level, the source
// routed to it). Two read-only grids offer every destination and source (and
// the reentries) to double-click into the entry grid. Every accepted change
// is stored at once and reported through a hook the control host overrides.
#include <QString>
#include <cstdint>
#include <vector>

#include "corvane/controls/LevelChanges.h"
#include "corvane/controls/SCCfgDlg.h"
#include "corvane/model/P2ConfigRecords.h"

class CSCCommonCfg;
class CListCtrlEx;
class MySourceCug;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace VkControl {

class CStatusDisplay;

class CDlgSalvoEditor : public CSCCfgDlg {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 812;
  static constexpr int IDC_ENGNAME = 1198, IDC_NICKNAME = 1199, IDC_NAME = 1165, IDC_NUMBER = 1166, IDC_DSTGRID = 1204,
                       IDC_SRCGRID = 1205, IDC_SVEGRID = 1168, IDC_ENGNAME_LABEL = 1197, IDC_NICKNAME_LABEL = 1200,
                       IDC_NAME_LABEL = 1164, IDC_NUMBER_LABEL = 1167, IDC_SALVOS = 2195, IDC_GROUPS = 1221,
                       IDC_ADD = 1222, IDC_DELETE = 1223, IDC_INFORMATION = 2196, IDC_STATUS = 1224,
                       IDC_REQUIRED = 1305;

  explicit CDlgSalvoEditor(QWidget* parent = nullptr);
  ~CDlgSalvoEditor() override;

  // Binds the configuration (not owned), builds the grids and lists the
  // groups; with none the page stays empty and inert.
  void InitData(CSCCommonCfg* config);
  // Commits the group's engineering name, name and nickname.
  void CheckForChangedData() override;

  CStatusDisplay* GetStatusLine() const { return m_pStatus; }
  MySourceCug* GetEntryGrid() const { return m_pSveGrid; }
  MySourceCug* GetDestGrid() const { return m_pDstGrid; }
  MySourceCug* GetSourceGrid() const { return m_pSrcGrid; }
  const p2_salvo_group_data& GetCurrentGroup() const { return m_Group; }

 protected:
  bool IsOnlineUpdate() override;

  // Hooks, called after the model holds the change; empty here.
  virtual void DoUpdateSvgEngName(p2_salvo_group_data* group, const QString& oldName, const QString& newName);
  virtual void DoUpdateSvgNickName(p2_salvo_group_data* group, const QString& oldName, const QString& newName);
  virtual void DoUpdateSvgName(p2_salvo_group_data* group, const QString& oldName, const QString& newName);
  virtual void DoAddSvg(p2_salvo_group_data* group);
  virtual void DoUpdateSveDesID(p2_com_salvo_entry_data* entry, const QString& groupEngName, int oldDest, int newDest,
                                const QString& oldDestName, const QString& newDestName);
  virtual void DoUpdateSveSrcID(p2_com_salvo_entry_data* entry, const QString& groupEngName, SalvoSrcChanges& changes);
  virtual void DoAddSve(p2_com_salvo_entry_data* entry, const QString& groupEngName);

  void InitSveGrid();
  void InitDstListGrid();
  void InitSrcListGrid();

  // Message handlers.
  bool OnCommand(int id) override;
  platform::LRESULT OnListNotify(vkui::NMLISTVIEW& notify) override;
  platform::LRESULT OnGridNotify(MyCugNotify& notify) override;
  void OnCtrlNotify(int id, int code) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

  void OnSize();
  void OnDestroy();
  void OnKillfocusSvgEngName();
  void OnKillfocusSvgName();
  void OnKillfocusSvgNickname();
  void OnBnClickedButtonAddSalvo();
  void OnBnClickedButtonDelSalvo();
  void OnGridEditFinish(int col, long row);
  void OnGridDeleteKeyPressed();
  void OnGridCellDClick(int gridId, int col, long row);

 private:
  enum class Text { EngName, Name, NickName };
  void OnInitDialog();
  void CommitText(Text which);
  void OnDstGridCellDClick(int col, long row);
  void OnSrcGridCellDClick(int col, long row);
  void UpdateValToCtrl();
  int SetSalvoGrpData();
  bool SetSalvoEntryData(p2_com_salvo_entry_data* entry);
  int GetLevelColByLevelId(uint16_t levelId) const;
  bool IsBlockSource(const QString& destName, const QString& srcName);
  void ProcessSveGridDestChange(long row);
  void ProcessSveGridSourceChange(int col, long row);
  // A grid of names (destinations or sources) with the reentries after them.
  void InitListGrid(MySourceCug& grid, int id, const QString& heading, bool sources);
  void ShowStatus(const QString& text);
  bool IsSmallScale() const;  // variants 4 and 5
  bool HasReentries() const;  // variants 1 to 3
  int FindGroupRow(uint16_t id) const;
  QString GroupEngName() const;
  // Row r's entry, null when the row has none.
  p2_com_salvo_entry_data* EntryOfRow(long row);
  void EnsureRows(long rows);

  CSCCommonCfg* m_pConfig = nullptr;
  p2_salvo_group_data m_Group{};
  std::vector<p2_com_salvo_entry_data> m_Entries;  // by row; id 0: the row has none
  bool m_bDestroyed = false;
  bool m_bDeleting = false;

  MySourceCug* m_pSveGrid = nullptr;
  MySourceCug* m_pDstGrid = nullptr;
  MySourceCug* m_pSrcGrid = nullptr;
  CStatusDisplay* m_pStatus = nullptr;
  QLineEdit* m_edEngName = nullptr;
  QLineEdit* m_edNickName = nullptr;
  QLineEdit* m_edName = nullptr;
  QLineEdit* m_edNumber = nullptr;
  CListCtrlEx* m_lstGroups = nullptr;
  QGroupBox* m_grpSalvos = nullptr;
  QGroupBox* m_grpInformation = nullptr;
};

}  // namespace VkControl
