#pragma once
// The report kit: a list (or tree) of records with fixed columns and typed
// cells, standing in for the report control of the dialogs and panes.
// Records are added, then Populate() builds the rows, sorted by the sort
// column when one is set; a click on a sortable column's header sorts by it
// (again: the other way round). Rows are found by their record's id. Cells
// take their colours and boldness from the item and then from the record's
// GetItemMetrics. The parent hears of double and right clicks, check boxes,
// item buttons, finished edits and opened rows (ReportNotify.h).
#include <QTreeView>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "vkdialog/ReportColumn.h"
#include "vkdialog/ReportNotify.h"
#include "vkdialog/ReportPaintManager.h"
#include "vkdialog/ReportRecord.h"

namespace vkreport {

// What lies under a point of the report's viewport.
struct ReportHitTest {
  ReportRecord* record = nullptr;
  ReportRecordItem* item = nullptr;
  ReportColumn* column = nullptr;
  QRect cellRect;
};

class ReportControl : public QTreeView {
  Q_OBJECT

 public:
  explicit ReportControl(QWidget* parent = nullptr);
  ~ReportControl() override;

  // --- columns ---
  ReportColumn* AddColumn(std::unique_ptr<ReportColumn> column);
  int GetColumnCount() const { return static_cast<int>(columns_.size()); }
  ReportColumn* GetColumn(int index) const;
  // The width the column needs to show its heading and each row's caption
  // whole, each in the font its cell is drawn with.
  int GetColumnTextWidth(int index) const;

  // --- records ---
  template <class T>
  T* AddRecord(std::unique_ptr<T> record) {
    return InsertRecord(GetRecordCount(), std::move(record));
  }
  template <class T>
  T* InsertRecord(int index, std::unique_ptr<T> record) {
    T* raw = record.get();
    AdoptRecord(index, std::unique_ptr<ReportRecord>(std::move(record)));
    return raw;
  }
  int GetRecordCount() const { return static_cast<int>(records_.size()); }
  ReportRecord* GetRecord(int index) const;
  // Frees the record and its children; the rows are rebuilt at once.
  void RemoveRecord(ReportRecord* record);
  // Frees every record.
  void ResetContent();
  // The first record (depth first, in record order) with that id, or null.
  ReportRecord* FindRecord(int64_t id) const;

  // --- rows ---
  // Builds the rows from the records, sorted by the sort column.
  void Populate();
  // Repaints every row, or one record's row.
  void RedrawControl();
  void UpdateRecord(ReportRecord* record);
  // Holds painting back until the matching EndUpdate.
  void BeginUpdate();
  void EndUpdate();
  // Rows that can be seen (children of open rows), in display order.
  int GetRowCount() const;
  ReportRecord* GetRowRecord(int row) const;
  int GetRowIndex(const ReportRecord* record) const;
  std::vector<ReportRecord*> GetSelectedRecords() const;
  void SelectRecord(ReportRecord* record, bool addToSelection = false);
  void ClearSelection();
  ReportRecord* GetFocusedRecord() const;
  void SetFocusedRecord(ReportRecord* record);
  // The row at the top of the view. A hidden view keeps the top row it had
  // when it was hidden, as SetTopRow moves it, and shows it again.
  int GetTopRowIndex() const;
  void SetTopRow(int row);
  // Starts the in-place edit of one cell; false when it cannot be edited.
  bool EditItem(ReportRecord* record, int columnIndex);

  // --- settings ---
  void AllowEdit(bool allow);
  bool IsAllowEdit() const { return allowEdit_; }
  void SetMultipleSelection(bool multiple);
  bool IsMultipleSelection() const { return multipleSelection_; }
  // Whether a click on a check box toggles it.
  void SetAutoCheckItems(bool autoCheck) { autoCheckItems_ = autoCheck; }
  bool IsAutoCheckItems() const { return autoCheckItems_; }
  // Whether the auto-size columns share the width of the report.
  void SetAutoColumnSizing(bool autoSizing);
  bool IsAutoColumnSizing() const { return autoColumnSizing_; }
  // -1: no sort column (rows in record order).
  void SetSortColumn(int columnIndex, bool ascending);
  int GetSortColumn() const { return sortColumn_; }
  bool IsSortAscending() const { return sortAscending_; }
  void SetPaintManager(std::unique_ptr<ReportPaintManager> manager);
  // Rows are at least this high (cells that draw their own content).
  void SetMinimumRowHeight(int height) { minimumRowHeight_ = height; }
  ReportPaintManager& GetPaintManager() const { return *paintManager_; }
  // The receiver of notifications; by default the nearest receiving ancestor.
  void SetNotifyReceiver(ReportNotifyReceiver* receiver) { receiver_ = receiver; }

  // --- geometry and look ---
  ReportHitTest HitTest(const QPoint& viewportPoint) const;
  QRect GetCellRect(const ReportRecord* record, int columnIndex) const;
  // Where a cell's check box and buttons lie, viewport coordinates.
  QRect GetCheckboxRect(const ReportRecord* record, int columnIndex) const;
  QRect GetButtonRect(const ReportRecord* record, int columnIndex, int button) const;
  ReportItemMetrics GetItemMetrics(const ReportDrawArgs& args) const;
  QModelIndex IndexOf(const ReportRecord* record, int columnIndex) const;
  ReportRecord* RecordOf(const QModelIndex& index) const;

  // Sends a notification to the receiver; its answer, 0 without receiver.
  platform::LRESULT Notify(int code, ReportRecord* record, ReportRecordItem* item, ReportColumn* column,
                           int button = -1, const QPoint& point = QPoint());

  // Internal to the kit's records and columns.
  void ForgetRecord(ReportRecord* record);
  void RemoveChildrenOf(ReportRecord* record);
  void OnRecordExpandedChanged(ReportRecord* record);
  void OnColumnChanged(ReportColumn* column);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  class Model;
  class Delegate;
  friend class Model;
  friend class Delegate;

  struct CellParts {
    QRect check;
    std::vector<QRect> buttons;
    QRect caption;
  };
  CellParts LayoutCell(const QRect& cell, const ReportRecordItem* item, const ReportColumn* column) const;

  void AdoptRecord(int index, std::unique_ptr<ReportRecord> record);
  // Rebuilds the rows around a change of the records, keeping selection and open rows.
  void Rebuild(const std::function<void()>& change);
  void BuildShown(std::vector<ReportRecord*>& shown, const std::vector<std::unique_ptr<ReportRecord>>& records);
  void ApplyExpansion(const std::vector<ReportRecord*>& rows);
  void ApplyColumns();
  void ApplyAutoSizing();
  void OnHeaderClicked(int section);
  void CollectVisible(std::vector<ReportRecord*>& out, const std::vector<ReportRecord*>& rows) const;
  void ToggleCheck(ReportRecord* record, ReportRecordItem* item, ReportColumn* column);
  void CommitEdit(const QModelIndex& index, const QString& text, int constraint);
  ReportNotifyReceiver* Receiver() const;

  Model* model_;
  std::vector<std::unique_ptr<ReportColumn>> columns_;
  std::vector<std::unique_ptr<ReportRecord>> records_;
  std::vector<ReportRecord*> shownTop_;
  std::unordered_map<uint64_t, ReportRecord*> shown_;
  std::unique_ptr<ReportPaintManager> paintManager_;
  ReportNotifyReceiver* receiver_ = nullptr;
  bool allowEdit_ = false;
  bool multipleSelection_ = true;
  bool autoCheckItems_ = true;
  bool autoColumnSizing_ = true;
  int sortColumn_ = -1;
  bool sortAscending_ = true;
  int updateDepth_ = 0;
  bool applyingColumns_ = false;
  bool expandingByCode_ = false;
  // The top row while hidden; -1 while shown.
  int hiddenTop_ = -1;
  bool destroying_ = false;
  int minimumRowHeight_ = 0;
};

}  // namespace vkreport
