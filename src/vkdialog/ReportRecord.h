#pragma once
// One row of the report kit: its items in column order, an id by which the
// report finds it, child rows, and a hook to colour its cells.
#include <QRect>
#include <cstdint>
#include <memory>
#include <vector>

#include "vkdialog/ReportRecordItem.h"

namespace vkreport {

class ReportControl;

// What a cell's look is asked for.
struct ReportDrawArgs {
  ReportControl* control = nullptr;
  ReportRecord* record = nullptr;
  ReportRecordItem* item = nullptr;
  ReportColumn* column = nullptr;
  QRect cellRect;     // the whole cell, viewport coordinates
  QRect captionRect;  // the part left for the caption
  bool selected = false;
};

class ReportRecord {
 public:
  ReportRecord();
  virtual ~ReportRecord();
  ReportRecord(const ReportRecord&) = delete;
  ReportRecord& operator=(const ReportRecord&) = delete;

  // Appends an item (owned); returns it.
  template <class T>
  T* AddItem(std::unique_ptr<T> item) {
    T* raw = item.get();
    AdoptItem(std::unique_ptr<ReportRecordItem>(std::move(item)));
    return raw;
  }
  int GetItemCount() const { return static_cast<int>(items_.size()); }
  // The item at that index, null when there is none.
  ReportRecordItem* GetItem(int index) const;
  // The item a column shows.
  ReportRecordItem* GetItem(const ReportColumn* column) const;

  // The key by which the report finds the row.
  int64_t GetId() const { return id_; }
  void SetId(int64_t id) { id_ = id; }

  // Called for every cell drawn: may change its colours and boldness.
  virtual void GetItemMetrics(const ReportDrawArgs& args, ReportItemMetrics& metrics);

  // Child rows (owned); shown after the report is populated again.
  template <class T>
  T* AddChild(std::unique_ptr<T> child) {
    T* raw = child.get();
    AdoptChild(std::unique_ptr<ReportRecord>(std::move(child)));
    return raw;
  }
  int GetChildCount() const { return static_cast<int>(children_.size()); }
  ReportRecord* GetChild(int index) const;
  bool HasChildren() const { return !children_.empty(); }
  // Frees every child row; the report's rows are rebuilt at once.
  void RemoveChildren();
  ReportRecord* GetParentRecord() const { return parent_; }

  bool IsExpanded() const { return expanded_; }
  // Opens or closes the row; in a populated report the view follows.
  void SetExpanded(bool expanded);

  ReportControl* GetControl() const { return control_; }

 private:
  friend class ReportControl;
  void AdoptItem(std::unique_ptr<ReportRecordItem> item);
  void AdoptChild(std::unique_ptr<ReportRecord> child);
  void Attach(ReportControl* control, ReportRecord* parent);

  std::vector<std::unique_ptr<ReportRecordItem>> items_;
  std::vector<std::unique_ptr<ReportRecord>> children_;
  ReportRecord* parent_ = nullptr;
  ReportControl* control_ = nullptr;
  int64_t id_ = 0;
  bool expanded_ = false;

  // Rows as last populated.
  uint64_t serial_;
  std::vector<ReportRecord*> shownChildren_;
  int shownIndex_ = -1;
};

}  // namespace vkreport
