#pragma once
// What the two category pages share: the categories of a controller's
// router database in a one-column grid, in the model's order. A name typed
// into an empty row adds a category, an overwritten name renames it, an
// erased name or the Delete key deletes it. The pages differ only in their
// grid (a growing list grid, or a fixed grid of 32 rows) and in when it is
// made.
#include <QString>

#include "corvane/controls/SCCfgDlg.h"
#include "corvane/model/P2ConfigRecords.h"

class CSCCommonCfg;
class MyCug;
class QLabel;

namespace VkControl {

class CCategoryGridEditor : public CSCCfgDlg {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 808;
  static constexpr int IDC_CATEGORY_LIST = 1202;
  static constexpr long kFixedRows = 32;   // the small-scale grid
  static constexpr long kSpareRows = 20;   // the list grid's rows below the categories
  static constexpr long kMostRows = 1024;  // and the most it grows to

  ~CCategoryGridEditor() override;

  // Binds the configuration (not owned) and fills the grid.
  void InitData(CSCCommonCfg* config);

  MyCug* GetGrid() const { return m_pGrid; }

  platform::LRESULT OnGridNotify(MyCugNotify& notify) override;

 protected:
  // smallScale: a fixed grid of 32 rows made with the window; else a list
  // grid made by InitData.
  CCategoryGridEditor(QWidget* parent, bool smallScale);

  bool IsOnlineUpdate() override;

  // Hooks, called after the model holds the change; empty here.
  virtual void DoUpdateCatName(p2_category_data* record, const QString& oldName, const QString& newName);
  virtual void DoAddCat(p2_category_data* record);

  platform::LRESULT OnMessage(platform::Message& m) override;
  void resizeEvent(QResizeEvent* e) override;
  void OnSize();

  void InitCategoryGrid();
  void InitCatListData();
  bool SetCategory(p2_category_data* record);
  bool DeleteCategory(const QString& name);
  // Makes the first cell holding the name current, then redraws.
  void UpdateValToCtrl(const QString& name);
  void OnCatGridCellChange(int col, long row, int, long);
  void OnGridEditFinish(int col, long row);
  void OnGridDeleteKeyPressed();

 private:
  void Refill();

  const bool m_bSmallScale;
  MyCug* m_pGrid = nullptr;
  CSCCommonCfg* m_pConfig = nullptr;
  QLabel* m_pPlaceholder = nullptr;
};

}  // namespace VkControl
