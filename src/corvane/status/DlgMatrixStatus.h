#pragma once
// The live crosspoint state of a system controller's router: one row per
// destination (its lock box and, per level, the source switched to it with
// the R and C marks) beside the list of all sources. A double click on a
// source takes it to the selected destinations and levels; the lock boxes
// and buttons lock and unlock; "Refresh" asks for the whole status again.
// Every action is a message to the dialog's own window, carried out by the
// host that derives from it; the grid shows the result only when the host
// feeds the new status back.
#include <QString>
#include <cstdint>
#include <unordered_map>

#include "corvane/model/P2ConfigRecords.h"
#include "corvane/model/P2StatusRecords.h"
#include "vkdialog/DialogEx.h"
#include "vkshared/MapIdToPtr.h"

class CSCCommonCfg;
class MySourceCug;

namespace VkControl {

class CDlgMatrixStatus : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 800;
  enum : int {
    IDC_STATUS_GRID = 1001,
    IDC_SOURCE_GRID = 1002,
    IDC_TAKE = 1004,
    IDC_LOCK = 1006,
    IDC_UNLOCK = 1008,
    IDC_REFRESH = 2043,
    ID_EDIT_COPY = 57634,
    ID_LOCK_COLUMNS = 2013,
    ID_UNSORT = 2015,
  };
  static constexpr COLORREF kMarkRed = 0x5050FF;

  explicit CDlgMatrixStatus(QWidget* parent = nullptr);
  ~CDlgMatrixStatus() override;

  // Board types 9 and 13 (the older controllers): 8 levels, the short take,
  // sources shown only where both ends have a port, no "Refresh".
  void SetBoardType(int boardType);
  int GetBoardType() const { return m_nBoardType; }
  void InitData(CMapIdToPtr<p2_com_level_data>* levels, CMapIdToPtr<p2_com_destination_data>* dests,
                CMapIdToPtr<p2_com_source_data>* sources, CMapIdToPtr<ComDstStatus>* status, CSCCommonCfg* config);
  void RefreshStatus(uint16_t destId);
  void InitStatusGridData();
  void InitSourceGridData();
  void ClearGrids();

  MySourceCug* GetStatusGrid() const { return m_pStatusGrid; }
  MySourceCug* GetSourceGrid() const { return m_pSourceGrid; }
  int GetSortColumn() const { return m_nSortColumn; }
  int GetStatusSortDirection() const { return m_nStatusSortDirection; }

 protected:
  bool IsShortForm() const { return m_nBoardType == 9 || m_nBoardType == 13; }
  int LevelCount() const { return IsShortForm() ? 8 : 17; }
  static void FixName(QString& text);
  void InitDialogControl();
  long GetDestRowByDestId(uint16_t id) const;
  int GetLevelColByLevelId(uint16_t id) const;
  int Get_First_Level_Data_ByLevelNum(p2_com_level_data* level) const;
  int Get_Next_Level_Data_ByLevelNum(p2_com_level_data* level) const;
  void UpdateGridWithDestStatus(long row, const ComDstStatus& status);
  void InitStatusGrid();
  void InitSrcListGrid();
  void ReSizeGrids();
  void ClearStatusGrid();
  void ClearSourceGrid();

  // Handlers.
  void OnTake();
  void OnLockButton(bool lock);
  void OnRefresh();
  void OnCopy();
  void TakeSource(long sourceRow);
  void SortStatusGrid(int col);
  void SortSourceGrid();
  void OnHeadingMenuStart(int col, long row, int section);
  void OnHeadingMenuCommand(int col, int item);
  void OnLockBox(long row, intptr_t state);

  bool OnCommand(int id) override;
  platform::LRESULT OnGridNotify(MyCugNotify& notify) override;
  void resizeEvent(QResizeEvent* e) override;

  MySourceCug* m_pStatusGrid = nullptr;
  MySourceCug* m_pSourceGrid = nullptr;
  int m_nSortColumn = 0;
  int m_nStatusSortDirection = 1;
  int m_nSourceSortDirection = 1;
  int m_nBoardType = 0;
  CMapIdToPtr<p2_com_level_data>* m_pLevels = nullptr;
  CMapIdToPtr<p2_com_destination_data>* m_pDests = nullptr;
  CMapIdToPtr<p2_com_source_data>* m_pSources = nullptr;
  CMapIdToPtr<ComDstStatus>* m_pStatus = nullptr;
  CSCCommonCfg* m_pConfig = nullptr;
  // Row of each destination id as last seen; checked on every lookup and
  // read again from the grid when a fill or sort has moved the rows.
  mutable std::unordered_map<uint16_t, long> m_rowByDestId;
};

}  // namespace VkControl
