#pragma once
// The page on which an engineer edits the blocks of a system controller's
// router database (sources that may not be routed to a destination): per
// destination, its blocked sources in one grid and all other sources in a
// second grid, with buttons moving sources between them. Each new block is
// stored at once and reported through a hook; removing blocks is refused
// during an online update, adding them is not.
#include <QString>
#include <cstdint>
#include <map>

#include "corvane/controls/SCCfgDlg.h"
#include "corvane/model/P2ConfigRecords.h"

class CSCCommonCfg;
class CListCtrlEx;
class MySourceCug;
class QComboBox;
class QGroupBox;

namespace VkControl {

class CDlgBlockEditor : public CSCCfgDlg {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 811;
  static constexpr int IDC_BLOCKED = 1201, IDC_UNBLOCK = 1173, IDC_BLOCK = 1174, IDC_AVAILABLE = 1206,
                       IDC_DEST_LABEL = 1061, IDC_DEST = 1212, IDC_CLEAR = 1213, IDC_BLOCKS = 2201, IDC_DESTLIST = 1220,
                       IDC_INFORMATION = 2196, IDC_REQUIRED = 1305;

  explicit CDlgBlockEditor(QWidget* parent = nullptr);
  ~CDlgBlockEditor() override;

  // Binds the configuration (not owned) and fills the page; called once.
  void InitData(CSCCommonCfg* config);

  MySourceCug* GetBlockedGrid() const { return m_pBlkSrcGrid; }
  MySourceCug* GetAvailableGrid() const { return m_pSrcsGrid; }

 protected:
  bool IsOnlineUpdate() override;

  // Called after a block has been stored; empty here.
  virtual void DoAddBlocking(p2_blocking_data* block, const QString& srcEngName, const QString& destEngName);

  // Message handlers.
  bool OnCommand(int id) override;
  platform::LRESULT OnListNotify(vkui::NMLISTVIEW& notify) override;
  void resizeEvent(QResizeEvent* e) override;

  void OnSize();
  void OnMoveRight();
  void OnMoveLeft();
  void OnCmdClearBlocks();
  void OnSelendokDstNameCbo();
  void OnLvnItemchangedListBlocks(int row);

 private:
  void OnInitDialog();
  void InitSrcsGrid();
  void InitBlkSrcGrid();
  void InitSourceGrid(MySourceCug& grid, int id, const QString& heading);
  void UpdateValToCtrl();
  int GetDestBlockingData(uint16_t destId);
  bool AddBlockingData(p2_blocking_data& block);
  bool DeleteBlockingData(p2_blocking_data& block);
  int GetExistingDestItem(const QString& name) const;
  // The destination chosen in the combo box, 0 when none.
  uint16_t SelectedDestId() const;
  void SelectDestInCombo(uint16_t destId);

  CSCCommonCfg* m_pConfig = nullptr;
  std::map<uint16_t, QString> m_mapBlkSrcs;  // source id -> engineering name
  MySourceCug* m_pBlkSrcGrid = nullptr;
  MySourceCug* m_pSrcsGrid = nullptr;
  QComboBox* m_cboDest = nullptr;
  CListCtrlEx* m_lstDests = nullptr;
  QGroupBox* m_grpBlocks = nullptr;
  QGroupBox* m_grpInformation = nullptr;
  bool m_bRemovingDest = false;
};

}  // namespace VkControl
