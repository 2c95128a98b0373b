#pragma once
// Matrix presets: crosspoints and destination locks prepared offline in a
// preset grid (one row per destination, its lock box and a source name per
// level), filled from the source and destination lists, by copy and paste,
// from a ".preset" file or from the router's present state, and taken to the
// router wholly or in part. Every take, lock and unlock is a message to the
// dialog's own window, carried out by the deriving host.
// CDlgSSSCMatrixPreset is the small-scale controller's variant: 8 levels,
// levels by id, and a take that always leaves the destination locked or
// unlocked as its row says, without pauses.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "corvane/model/P2ConfigRecords.h"
#include "corvane/model/P2StatusRecords.h"
#include "vkdialog/DialogEx.h"
#include "vkdialog/MySourceCug.h"
#include "vkshared/MapIdToPtr.h"

class MyCug;
class QCheckBox;

namespace VkControl {

class CDlgMatrixPreset : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 801;
  enum : int {
    IDC_PRESET_GRID = 1010,
    IDC_SOURCE_LIST = 1012,
    IDC_DEST_LIST = 1014,
    IDC_SAVE = 1017,
    IDC_LOAD = 1020,
    IDC_CLEAR_ALL = 1022,
    IDC_CLEAR_SELECTED = 1024,
    IDC_TAKE_ALL = 1026,
    IDC_TAKE_SELECTED = 1028,
    IDC_GET_CURRENT = 1030,
    IDC_OVERRIDE = 1033,
    IDC_TAKE_LABEL = 2138,
    ID_COPY = 2007,
    ID_PASTE = 2009,
    ID_LOCK_COLUMNS = 2013,
  };
  // The odd rows' shade: the grid kit's stripe green (ShadeOddRows).
  static constexpr COLORREF kShade = kGridStripeGreen;

  explicit CDlgMatrixPreset(QWidget* parent = nullptr);
  ~CDlgMatrixPreset() override;

  void InitData(CMapIdToPtr<p2_com_level_data>* levels, CMapIdToPtr<p2_com_destination_data>* dests,
                CMapIdToPtr<p2_com_source_data>* sources, CMapIdToPtr<ComDstStatus>* status, int saveTitleFlag);

  MyCug* GetPresetGrid() const { return m_pPresetGrid; }
  MyCug* GetSourceList() const { return m_pSourceList; }
  MyCug* GetDestList() const { return m_pDestList; }
  bool IsSmallScale() const { return m_bSmallScale; }
  // The pauses of a take (milliseconds) run through this; a sleep by default.
  void SetPause(std::function<void(int)> pause) { m_pause = std::move(pause); }

 protected:
  CDlgMatrixPreset(QWidget* parent, bool smallScale);

  int Levels() const { return m_bSmallScale ? 8 : 17; }
  uint16_t GetSourceIdByName(const QString& name) const;
  uint16_t GetDestIdByName(const QString& name) const;
  uint16_t GetLevelIdByName(const QString& name) const;
  int GetLevelColByLevelId(uint16_t id) const;
  int Get_First_Level_Data_ByLevelNum(p2_com_level_data* level) const;
  int Get_Next_Level_Data_ByLevelNum(p2_com_level_data* level) const;
  void UpdateGridWithDestStatus(long row, const ComDstStatus& status);
  void GridBlockTakeSwitchCmd(int startCol, long startRow, int endCol, long endRow);
  void PasteGridRow(int col, long row, const QStringList& texts);
  void OnCopySelected();
  void OnPasteSelected();
  void InitPresetGrid();
  void InitSrcListGrid();
  void InitDstListGrid();
  void InitListGrid(MyCug& grid, const QString& heading);
  void SetLockBox(long row);

  // Handlers.
  void OnSave();
  void OnLoad();
  void OnClearAll();
  void OnClearSelected();
  void OnTakeAll();
  void OnTakeSelected();
  void OnGetMatrixCurrent();
  void OnListDClick(int listId, int col, long row);
  void OnSort(MyCug& grid, int& direction, int col);
  void OnMenuStart(int col, long row);
  void OnMenuCommand(int col, int item);
  void OnSize();

  bool OnCommand(int id) override;
  platform::LRESULT OnGridNotify(MyCugNotify& notify) override;
  void resizeEvent(QResizeEvent* e) override;

  void Send(uint32_t message, uintptr_t wParam);
  void Pause(int ms) const;
  QString SaveTitle() const;

  const bool m_bSmallScale;
  MyCug* m_pPresetGrid = nullptr;
  MyCug* m_pSourceList = nullptr;
  MyCug* m_pDestList = nullptr;
  QCheckBox* m_chkOverride = nullptr;
  bool m_bOverride = false;
  int m_nSaveTitleFlag = 0;
  int m_nPresetSortDirection = 0;
  int m_nSourceSortDirection = 0;
  int m_nDestSortDirection = 0;
  CMapIdToPtr<p2_com_level_data>* m_pLevels = nullptr;
  CMapIdToPtr<p2_com_destination_data>* m_pDests = nullptr;
  CMapIdToPtr<p2_com_source_data>* m_pSources = nullptr;
  CMapIdToPtr<ComDstStatus>* m_pStatus = nullptr;
  std::function<void(int)> m_pause;
};

class CDlgSSSCMatrixPreset : public CDlgMatrixPreset {
  Q_OBJECT

 public:
  explicit CDlgSSSCMatrixPreset(QWidget* parent = nullptr);
  ~CDlgSSSCMatrixPreset() override;
};

}  // namespace VkControl
