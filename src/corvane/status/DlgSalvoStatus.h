#pragma once
// The salvos of a system controller: the salvo groups on the right ("UNDO"
// after the last), the entries of the selected group on the left (one row
// per destination, one column per level, the source the salvo puts there).
// Choosing a group asks the host for its entries; "Fire Salvo" asks it to
// fire the selected one. Both are messages to the dialog's own window; the
// host that derives from the dialog carries them out and calls
// RefreshSalvoEntries when the entries have arrived.
#include <QString>
#include <cstdint>

#include "corvane/model/P2ConfigRecords.h"
#include "vkdialog/DialogEx.h"
#include "vkshared/MapIdToPtr.h"

class MyCug;

namespace VkControl {

class CDlgSalvoStatus : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 803;
  enum : int {
    IDC_ENTRY_GRID = 1041,
    IDC_GROUP_GRID = 1043,
    IDC_FIRE_SALVO = 1045,
  };
  static constexpr long kUndoId = 65535;

  explicit CDlgSalvoStatus(QWidget* parent = nullptr);
  ~CDlgSalvoStatus() override;

  void InitData(CMapIdToPtr<p2_com_level_data>* levels, CMapIdToPtr<p2_com_destination_data>* dests,
                CMapIdToPtr<p2_com_source_data>* sources, CMapIdToPtr<p2_salvo_group_data>* groups,
                CMapIdToPtr<p2_com_salvo_entry_data>* entries);
  void RefreshSalvoEntries();

  MyCug* GetEntryGrid() const { return m_pEntryGrid; }
  MyCug* GetGroupGrid() const { return m_pGroupGrid; }
  int GetNextFreeRow() const { return m_nNextFreeRow; }

 protected:
  // What the small-scale controller's page does differently.
  struct Variant {
    long groupRows;  // rows of the salvo-group grid
    bool shade;      // odd rows 0xF0FFF0
    int setupCols;   // entry grid at set-up
    long setupRows;
    long fixedEntryRows;  // entry rows in InitData and RebuildSalvoGrid; -1: one per destination
    bool levelsById;      // level columns in ascending id, else by level number
    int entryLevels;      // level ids read from an entry
    int maxFetchId;       // the highest group id whose entries are asked for
    bool rebuildWithoutDests;
  };
  static constexpr Variant kStandard = {256, true, 18, 0, -1, false, 17, 256, false};

  CDlgSalvoStatus(const Variant& variant, QWidget* parent);

  void ReSizeGrids();
  void InitStatusGrid();
  void InitSlvListGrid();
  void RebuildSalvoGrid(int col, long row);
  void InsertSalvoEntryByGridRow(long row, const p2_com_salvo_entry_data& entry);
  QString GetSourceNameById(uint16_t id) const;
  QString GetDestNameById(uint16_t id) const;
  int GetLevelColByLevelId(uint16_t id) const;
  long GetDestRowByDestId(uint16_t id) const;
  int Get_First_Level_Data_ByLevelNum(p2_com_level_data* level) const;
  int Get_Next_Level_Data_ByLevelNum(p2_com_level_data* level) const;

  void OnCmdFireSalvo();
  void OnGridCellChange(const MyCugNotify& notify);

  bool OnCommand(int id) override;
  platform::LRESULT OnGridNotify(MyCugNotify& notify) override;
  void resizeEvent(QResizeEvent* e) override;

  const Variant m_variant;
  MyCug* m_pEntryGrid = nullptr;
  MyCug* m_pGroupGrid = nullptr;
  CMapIdToPtr<p2_com_level_data>* m_pLevels = nullptr;
  CMapIdToPtr<p2_com_destination_data>* m_pDests = nullptr;
  CMapIdToPtr<p2_com_source_data>* m_pSources = nullptr;
  CMapIdToPtr<p2_salvo_group_data>* m_pGroups = nullptr;
  CMapIdToPtr<p2_com_salvo_entry_data>* m_pEntries = nullptr;
  int m_nNextFreeRow = 0;

 private:
  void ShadeRows(MyCug& grid, long rows, int cols);
  long EntryRows() const;
};

// The salvo page of the system controller inside a small-scale controller:
// 32 groups, 8 levels in id order, 256 entry rows, no shading.
class CDlgSSSCSalvoStatus : public CDlgSalvoStatus {
  Q_OBJECT

 public:
  explicit CDlgSSSCSalvoStatus(QWidget* parent = nullptr);
  ~CDlgSSSCSalvoStatus() override;

  // The flag changes nothing: the headings are the levels' nicknames.
  void InitData(CMapIdToPtr<p2_com_level_data>* levels, CMapIdToPtr<p2_com_destination_data>* dests,
                CMapIdToPtr<p2_com_source_data>* sources, CMapIdToPtr<p2_salvo_group_data>* groups,
                CMapIdToPtr<p2_com_salvo_entry_data>* entries, int flag);

 private:
  static constexpr Variant kSmallScale = {32, false, 9, 256, 256, true, 8, 32, true};
};

}  // namespace VkControl
