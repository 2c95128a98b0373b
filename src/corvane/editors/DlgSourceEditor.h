#pragma once
// The page on which an engineer edits a system controller's sources: one
// grid row per source with its number, its three names and its input on
// every level. Each edit is checked against the configuration, stored in it
// at once and reported through a hook that the control host overrides.
#include <QString>
#include <cstdint>
#include <vector>

#include "corvane/controls/LevelChanges.h"
#include "corvane/controls/SCCfgDlg.h"
#include "corvane/model/P2ConfigRecords.h"
#include "vkdialog/StatusDisplay.h"

class CSCCommonCfg;
class MySourceCug;

namespace VkControl {

class CDlgSourceEditor : public CSCCfgDlg {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 809;
  static constexpr int IDC_GRID = 1208;
  static constexpr int IDC_TITLE = 1210;
  static constexpr int ID_SET_TIELINE_SOURCE = 1000;

  explicit CDlgSourceEditor(QWidget* parent = nullptr);
  ~CDlgSourceEditor() override;

  // Binds the configuration (not owned) and builds the grid; called once.
  void InitData(CSCCommonCfg* config);

  // The profile-key prefix; the host sets it before InitData. While it is
  // empty no default cell is restored or saved.
  void SetProfileKey(const QString& prefix) { m_strProfileKey = prefix; }
  const QString& GetProfileKey() const { return m_strProfileKey; }

  MySourceCug* GetGrid() const { return m_pGrid; }
  CStatusDisplay& GetTitle() { return m_Title; }

  bool PreTranslateMessage(QKeyEvent* key) override;
  platform::LRESULT OnGridNotify(MyCugNotify& notify) override;

 protected:
  // Moves the grid's current cell to the cell remembered in the profile.
  void SelectDefaultCell();
  bool IsOnlineUpdate() override;

  // Hooks, called after the change is stored; empty here.
  virtual void DoUpdateEngName(p2_com_source_data* source, const QString& oldName, const QString& newName);
  virtual void DoUpdateNickName(p2_com_source_data* source, const QString& oldName, const QString& newName);
  virtual void DoUpdateName(p2_com_source_data* source, const QString& oldName, const QString& newName);
  virtual void DoUpdateOrder(p2_com_source_data* source, const int& oldNumber, const int& newNumber);
  virtual void DoUpdateLevInput(p2_com_source_data* source, LevelInputChanges& changes);
  virtual void DoAddSrc(p2_com_source_data* source);

  // The grid's editing commands (the grid-commands work fills them).
  virtual void OnCopySelected();
  virtual void OnCutSelected();
  virtual void OnDeleteSelected();
  virtual void OnSelectedAll();
  virtual void OnPasteSelected(int col, long row);

  void OnSize(int type, int cx, int cy);
  void resizeEvent(QResizeEvent* e) override;

 private:
  void DoDataExchange();
  void OnInitDialog();

  void InitSourceGrid();
  void UpdateGridRowWithSourceData(long row, const p2_com_source_data* source);
  void GetSourceDataFromGridRow(long row, p2_com_source_data* source);
  bool IsValidSourceNumber(uint16_t input, uint16_t levelInputs) const;
  long GetSrcRowBySrcId(uint16_t id) const;
  int GetLevelColByLevelId(uint16_t levelId) const;
  long GetGridRowById(uint16_t number) const;
  bool DeleteTielineSourceData(uint16_t sourceId, uint16_t levelId);
  bool SetTielineSourceData(p2_tieline_source_data& record);
  void OnSetTielineSource(int col, long row);
  void OnSourceGridCellDataChange(int col, long row);

  // The new-row operations.
  bool SetNewSourceData(int col, long row, p2_com_source_data& record);
  void CreateNewSourceNumber(long row);
  void SourceNameToAllNameCells(long row);

  // Notification handlers.
  void OnGridSetFocus(MyCugNotify& n);
  void OnGridDeleteKeyPressed();
  platform::LRESULT OnGridEditVerify(MyCugNotify& n);
  void OnGridEditFinish(int col, long row);
  void OnGridSetCell(MyCugNotify& n);
  void OnGridMenuStart(int col, long row, int section);
  void OnGridMenuCommand(int col, long row, int section, int item);
  void OnGridTHDClick(MyCugNotify& n);

  // Level slots a loop visits: the lower of the level limit and the slots a
  // source record holds.
  int LevelSlots() const;
  bool IsTarvoOrMelko() const;
  bool HasNumbers() const;  // V2, V3 and Melko: the number is not the id
  // The source's tieline sources, one entry per level; false (and none) when
  // the configuration cannot give them.
  bool ReadTielineSources(uint16_t sourceId, std::vector<p2_tieline_source_data>& out);
  QString TielineText(const p2_tieline_source_data& entry);
  uint16_t RowSourceId(long row) const;
  uint16_t ColumnLevelId(int col) const;
  QString LevelNickName(uint16_t levelId);
  void SetRowColour(int col, long row, bool black);
  void RestoreCell(int col, long row, const p2_com_source_data& stored, bool storedExists);

  CStatusDisplay m_Title;
  MySourceCug* m_pGrid = nullptr;
  QString m_strProfileKey;
  CSCCommonCfg* m_pConfig = nullptr;
  std::vector<p2_tieline_source_data> m_arrTielineSrc;
  int m_nSortDirection = 0;
  int m_nDefaultSrcId = 0;
  int m_nDefaultLevId = 0;
};

}  // namespace VkControl
