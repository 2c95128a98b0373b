/*
 * Implements the report's cells: the plain item sorts and edits by its caption, while the number
 * item keeps a double and makes its caption from it on demand. An edit's text comes in through
 * OnEditChanged, a picked choice through OnConstraintChanged, and the next GetCaption shows the
 * result. Edit options come from the item or, failing that, from its column.
 */
#include "vkdialog/ReportRecordItem.h"

#include <cstdio>
#include <string>

#include "platform/NumberFormat.h"
#include "platform/Text.h"
#include "vkdialog/ReportColumn.h"
#include "vkdialog/ReportRecord.h"

namespace vkreport {

const ReportConstraint* ReportEditOptions::FindConstraint(intptr_t data) const {
  for (const auto& c : constraints_)
    if (c.data == data) return &c;
  return nullptr;
}

int ReportEditOptions::IndexOfCaption(const QString& caption) const {
  for (size_t i = 0; i < constraints_.size(); ++i)
    if (constraints_[i].caption == caption) return static_cast<int>(i);
  return -1;
}

ReportRecordItem::ReportRecordItem() = default;

ReportRecordItem::ReportRecordItem(const QString& caption) : caption_(caption) {}

ReportRecordItem::~ReportRecordItem() = default;

// Searches the record on each call, as the item stores no position of its own.
int ReportRecordItem::GetIndex() const {
  if (!record_) return -1;
  for (int i = 0; i < record_->GetItemCount(); ++i)
    if (record_->GetItem(i) == this) return i;
  return -1;
}

QString ReportRecordItem::GetCaption(const ReportColumn*) const { return caption_; }

int ReportRecordItem::Compare(const ReportColumn* column, const ReportRecordItem* other) const {
  // A missing item ranks below an existing one.
  if (!other) return 1;
  return QString::compare(GetCaption(column), other->GetCaption(column), Qt::CaseInsensitive);
}

ReportEditOptions* ReportRecordItem::GetEditOptions(const ReportColumn* column) const {
  // The item's own options replace the column's as a whole; the two are not merged. A call to
  // EditOptions() is therefore enough to hide the column's choices, even if nothing is added.
  if (editOptions_) return editOptions_.get();
  return column && column->HasEditOptions() ? &const_cast<ReportColumn*>(column)->GetEditOptions() : nullptr;
}

ReportEditOptions& ReportRecordItem::EditOptions() {
  if (!editOptions_) editOptions_ = std::make_unique<ReportEditOptions>();
  return *editOptions_;
}

void ReportRecordItem::OnEditChanged(const QString& text) { caption_ = text; }

void ReportRecordItem::OnConstraintChanged(const ReportConstraint& constraint) { caption_ = constraint.caption; }

int ReportRecordItem::AddButton(const QString& caption, int width) {
  buttons_.push_back({caption, width});
  // Indexes follow the order of adding from 0, and start at 0 again after RemoveButtons.
  return static_cast<int>(buttons_.size()) - 1;
}

ReportRecordItemNumber::ReportRecordItemNumber(double value, const QString& format) : value_(value), format_(format) {}

QString ReportRecordItemNumber::GetCaption(const ReportColumn*) const { return FormatNumber(format_, value_); }

int ReportRecordItemNumber::Compare(const ReportColumn* column, const ReportRecordItem* other) const {
  // Two number items compare by value, so 9 comes before 10, where their captions would put "10"
  // first. Against another kind of item the captions decide.
  const auto* number = dynamic_cast<const ReportRecordItemNumber*>(other);
  if (!number) return ReportRecordItem::Compare(column, other);
  return value_ < number->value_ ? -1 : (number->value_ < value_ ? 1 : 0);
}

// Text after the number is dropped: "12.5 mm" stores 12.5, and the caption is then made afresh
// through the format.
void ReportRecordItemNumber::OnEditChanged(const QString& text) { value_ = LeadingNumber(text); }

QString FormatNumber(const QString& format, double value) {
  return QString::fromStdString(platform::FormatDouble(format.toStdString(), value, "%g"));
}

double LeadingNumber(const QString& text) { return platform::ReadReal(text.toStdString()); }

}  // namespace vkreport
