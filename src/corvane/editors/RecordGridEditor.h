#pragma once
// What the source and the destination pages share: one grid row per record
// with its number, its three names and its value on every level; the edit
// checks, the store and the hooks; the grid commands (copy, cut, paste,
// delete, fills, increments, add range, column locking). The two pages
// differ only where their traits and the few virtual steps below say so.
#include <QString>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "corvane/controls/LevelChanges.h"
#include "corvane/controls/SCCfgDlg.h"
#include "corvane/model/P2ConfigRecords.h"
#include "vkdialog/StatusDisplay.h"

class CSCCommonCfg;
class MySourceCug;

namespace VkControl {

// Columns of both pages' grids: the number, the three names, then one
// column per level.
namespace recordgrid {
inline constexpr int kNumberCol = 0;
inline constexpr int kNameCol = 1;
inline constexpr int kPanelNameCol = 2;
inline constexpr int kLongNameCol = 3;
inline constexpr int kFirstLevelCol = 4;
}  // namespace recordgrid

// Command ids of the grid's pop-up menu.
inline constexpr int ID_GRID_COPY_AND_INCR = 2001;
inline constexpr int ID_GRID_AUTO_INCR = 2002;
inline constexpr int ID_GRID_FILL_DOWN = 2003;
inline constexpr int ID_GRID_FILL_UP = 2004;
inline constexpr int ID_GRID_FILL_RIGHT = 2005;
inline constexpr int ID_GRID_FILL_LEFT = 2006;
inline constexpr int ID_GRID_COPY = 2007;
inline constexpr int ID_GRID_CUT = 2008;
inline constexpr int ID_GRID_PASTE = 2009;
inline constexpr int ID_GRID_DELETE = 2010;
inline constexpr int ID_GRID_SELECT_ALL = 2011;
inline constexpr int ID_GRID_AUTO_INCR_BLOCK = 2012;
inline constexpr int ID_GRID_LOCK_COLUMNS = 2013;
inline constexpr int ID_GRID_ADD_RANGE = 2014;

// What tells the two pages apart: the record, its level change, the page's
// template and controls; the configuration's operations on the record are
// specialised per record.
template <class R, class C, bool Source>
struct RecordGridTraits {
  using Record = R;
  using Change = C;
  static constexpr bool kSource = Source;
  static constexpr uint32_t kEntity = Source ? SCCFG_SOURCE : SCCFG_DESTINATION;
  static constexpr unsigned kTemplate = Source ? 809 : 810;
  static constexpr int kGridId = Source ? 1208 : 1207;
  static constexpr int kTitleId = Source ? 1210 : 1211;
  static constexpr int kPageWidth = Source ? 343 : 516;
  static constexpr int kPageHeight = Source ? 243 : 268;

  static Change MakeChange(int index, int oldValue, int newValue, const QString& level) {
    return {index, oldValue, newValue, level};
  }
  // The level values: a source's inputs, a destination's outputs.
  static uint16_t* Values(Record& r);
  // The configuration's records in their order (null entries included).
  static size_t Count(CSCCommonCfg& c);
  static const Record* At(CSCCommonCfg& c, size_t i);
  static Record* Get(CSCCommonCfg& c, uint16_t id);
  static int GetById(CSCCommonCfg& c, uint16_t id, Record* out);
  static int Set(CSCCommonCfg& c, Record* r);
  static int Delete(CSCCommonCfg& c, uint16_t id);
  static int NewId(CSCCommonCfg& c, uint16_t& id);
  static int NewNumber(CSCCommonCfg& c, uint16_t& number);
  static int ValidEngName(CSCCommonCfg& c, const std::string& s, uint16_t id);
  static int ValidNickName(CSCCommonCfg& c, const std::string& s, uint16_t id);
  static int ValidName(CSCCommonCfg& c, const std::string& s, uint16_t id);
  static int ValidNumber(CSCCommonCfg& c, int number, uint16_t id, std::string& why);
  static int MaxCount(const CSCCommonCfg& c);
};

using SourceGridTraits = RecordGridTraits<p2_com_source_data, LEVEL_INPUT_CHANGE, true>;
using DestinationGridTraits = RecordGridTraits<p2_com_destination_data, LEVEL_OUTPUT_CHANGE, false>;

template <class Traits>
class CDlgRecordGridEditor : public CSCCfgDlg {
 public:
  using Record = typename Traits::Record;
  using Change = typename Traits::Change;
  using Changes = std::vector<Change>;

  static constexpr int IDC_GRID = Traits::kGridId;
  static constexpr int IDC_TITLE = Traits::kTitleId;

  CDlgRecordGridEditor(QWidget* parent, const QString& placeholder, const QString& title);
  ~CDlgRecordGridEditor() override;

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

  // The grid commands; the keys reach the first five without the menu's
  // permission tests.
  virtual void OnCopySelected();
  virtual void OnCutSelected();
  virtual void OnDeleteSelected();
  virtual void OnSelectedAll();
  virtual void OnPasteSelected(int col, long row);
  void OnFillDown();
  void OnFillUp();
  void OnFillRight();
  void OnFillLeft();
  void OnAutoIncr();
  void OnAutoIncrBlock();
  void OnCopyAndIncr();
  void OnAddRange();
  void FillVertical(bool down);
  void FillHorizontal(bool right);

  void OnSize(int type, int cx, int cy);
  void resizeEvent(QResizeEvent* e) override;

  // The hooks of the deriving page, called after the store succeeded.
  // The three name hooks, by the column that changed: the English name, the
  // nickname, the long name.
  virtual void DoUpdateEngName(Record* record, const QString& oldName, const QString& newName) = 0;
  virtual void DoUpdateNickName(Record* record, const QString& oldName, const QString& newName) = 0;
  virtual void DoUpdateName(Record* record, const QString& oldName, const QString& newName) = 0;
  void ReportName(int col, Record* record, const QString& oldName, const QString& newName) {
    if (col == recordgrid::kNameCol)
      DoUpdateEngName(record, oldName, newName);
    else if (col == recordgrid::kNameCol + 1)
      DoUpdateNickName(record, oldName, newName);
    else
      DoUpdateName(record, oldName, newName);
  }
  virtual void ReportOrder(Record* record, const int& oldNumber, const int& newNumber) = 0;
  virtual void ReportLevels(Record* record, Changes& changes) = 0;
  virtual void ReportAdd(Record* record) = 0;
  // Menu item 1000: the source's tieline source, the destination's sync reference.
  virtual void OnCellCommand(int col, long row) = 0;
  // Source tieline steps; nothing for destinations.
  virtual void ShowLevelExtras(long, const Record&) {}
  virtual bool GuardLevelEdit(int, long, uint16_t, uint16_t) { return false; }
  virtual bool ClearLevelExtras(uint16_t, uint16_t) { return true; }

  // Rows.
  void InitGrid();
  void UpdateGridRow(long row, const Record* record);
  void GetRecordFromGridRow(long row, Record* record);
  long GetRowById(uint16_t id) const;
  int GetLevelColByLevelId(uint16_t levelId) const;
  long GetGridRowById(uint16_t number) const;
  uint16_t RowId(long row) const;
  uint16_t ColumnLevelId(int col) const;
  QString LevelNickName(uint16_t levelId);
  int LevelSlots() const;
  bool IsTarvoOrMelko() const;
  bool HasNumbers() const;  // V2, V3 and Melko: the number is not the id
  bool IsValidSourceNumber(uint16_t input, uint16_t levelInputs) const;
  // The level check: 0 for a level that does not exist or a value it refuses.
  uint16_t CheckLevelValue(uint16_t levelId, uint16_t value, bool byId = false);
  // The check of a typed or pasted value: the refusal's message, empty when
  // the level takes it (or does not exist).
  QString LevelValueRefusal(uint16_t levelId, uint16_t value);

  // The new-row operations.
  bool SetNewData(int col, long row, Record& record);
  // True when it filled in a new number.
  bool CreateNewNumber(long row);
  void NameToAllNameCells(long row);

  // The block commands.
  void DeleteSelected(int startCol, long startRow, int endCol, long endRow);
  // Applies one pasted row; a level value refused leaves its stored value and
  // puts the message into `refusal`. True when an output was zeroed by a conflict.
  bool PasteGridRow(int col, long row, const QStringList& cells, QString& refusal);
  void AddRange(uint16_t count, long row, Record* record);

  // Whether another cell of the grid already uses the output on the
  // column's level or on a level sharing a component with it (not in V1).
  bool IsLevelConflict(int col, long row, int output);

  CStatusDisplay m_Title;
  MySourceCug* m_pGrid = nullptr;
  QString m_strProfileKey;
  CSCCommonCfg* m_pConfig = nullptr;
  int m_nSortDirection = 0;
  int m_nDefaultId = 0;
  int m_nDefaultLevId = 0;

 private:
  void DoDataExchange();
  void OnInitDialog();
  bool Can(uint32_t kind) { return IsCanUpdate(Traits::kEntity | kind); }
  int Ask(const QString& text, unsigned type) { return MessageBox(text, QString(), type); }
  void RebuildGrid();
  void SetRowColour(int col, long row, bool black);
  void RestoreCell(int col, long row, const Record& stored, bool storedExists);
  // Every name cell of the row that differs from the stored record passes its
  // own check: the refusal's message, empty when all pass.
  QString NameCellsRefusal(long row, uint16_t id, const Record& stored, bool storedExists);
  void RecordChange(Changes& changes, uint16_t levelId, int oldValue, int newValue);
  bool StoreRow(long row, Record& record);
  void PasteLine(const QStringList& cells, long row, int c0, int cmax, bool& conflict, QString& refusal);
  QString Kind() const;  // "source" or "destination"

  // Notification handlers.
  void OnGridSetFocus();
  void OnGridDeleteKeyPressed();
  platform::LRESULT OnGridEditVerify(MyCugNotify& n);
  void OnGridEditFinish(int col, long row);
  void OnCellDataChange(int col, long row);
  void OnGridSetCell(MyCugNotify& n);
  void OnGridMenuStart(int col, long row, int section);
  void OnGridMenuCommand(int col, long row, int section, int item);
  void OnGridTHDClick(MyCugNotify& n);

  // The outputs in use per level column while a command or an edit asks for
  // conflicts: built at the first question, kept up to date as rows are
  // refilled, dropped when the command ends.
  struct ConflictIndex {
    bool built = false;
    std::vector<std::unordered_map<int, int>> counts;  // [col] output -> cells
    std::vector<std::vector<int>> related;             // [col] columns whose outputs count
  };
  void BuildConflictIndex();
  void TrackRow(long row, int sign);
  struct IndexScope {
    explicit IndexScope(ConflictIndex& i) : index(i) { index = ConflictIndex{}; }
    ~IndexScope() { index = ConflictIndex{}; }
    ConflictIndex& index;
  };
  ConflictIndex m_conflicts;
};

extern template class CDlgRecordGridEditor<SourceGridTraits>;
extern template class CDlgRecordGridEditor<DestinationGridTraits>;

}  // namespace VkControl
