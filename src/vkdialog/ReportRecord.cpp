/*
 * Implements the record tree behind a report's rows. A record owns its items and child records and
 * keeps plain pointers to its parent and its control. Freeing children or opening a row goes
 * through the control while one is attached, so that the rows can follow; without a control the
 * record changes only itself.
 */
#include "vkdialog/ReportRecord.h"

#include <atomic>

#include "vkdialog/ReportColumn.h"
#include "vkdialog/ReportControl.h"

namespace vkreport {

namespace {
uint64_t NextSerial() {
  // Counting starts at 1, so a serial of 0 marks no record; the atomic keeps serials unique across
  // threads.
  static std::atomic<uint64_t> next{1};
  return next++;
}
}  // namespace

ReportRecord::ReportRecord() : serial_(NextSerial()) {}

ReportRecord::~ReportRecord() {
  // Runs before the members are destroyed, so the control forgets a record ahead of its children.
  if (control_) control_->ForgetRecord(this);
}

ReportRecordItem* ReportRecord::GetItem(int index) const {
  return index >= 0 && index < static_cast<int>(items_.size()) ? items_[index].get() : nullptr;
}

ReportRecordItem* ReportRecord::GetItem(const ReportColumn* column) const {
  return column ? GetItem(column->GetItemIndex()) : nullptr;
}

void ReportRecord::GetItemMetrics(const ReportDrawArgs&, ReportItemMetrics&) {}

ReportRecord* ReportRecord::GetChild(int index) const {
  return index >= 0 && index < static_cast<int>(children_.size()) ? children_[index].get() : nullptr;
}

void ReportRecord::AdoptItem(std::unique_ptr<ReportRecordItem> item) {
  if (!item) return;
  item->record_ = this;
  items_.push_back(std::move(item));
}

void ReportRecord::AdoptChild(std::unique_ptr<ReportRecord> child) {
  if (!child) return;
  child->Attach(control_, this);
  children_.push_back(std::move(child));
}

void ReportRecord::Attach(ReportControl* control, ReportRecord* parent) {
  control_ = control;
  parent_ = parent;
  // Passes the control down the whole branch, because children may have been added before their
  // parent joined a report.
  for (auto& child : children_) child->Attach(control, this);
}

void ReportRecord::RemoveChildren() {
  if (children_.empty()) return;
  if (control_) {
    control_->RemoveChildrenOf(this);
  } else {
    children_.clear();
  }
}

void ReportRecord::SetExpanded(bool expanded) {
  expanded_ = expanded;
  if (control_) control_->OnRecordExpandedChanged(this);
}

}  // namespace vkreport
