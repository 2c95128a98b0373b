#pragma once
// Cells of the report kit: the base item (caption, check box, push buttons,
// in-place editing with free text or a choice among constraints, per-cell
// colours and bold), the text item and the number item.
#include <QString>
#include <Qt>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "vkdialog/ColorConvert.h"

namespace vkreport {

class ReportColumn;
class ReportRecord;

// One choice of a drop-down cell.
struct ReportConstraint {
  QString caption;
  intptr_t data = 0;
};

class ReportEditOptions {
 public:
  // Only the constraints can be chosen; no free text is taken.
  bool constraintEdit = false;
  // The cell shows a drop-down button while it is edited.
  bool comboButton = false;

  void AddConstraint(const QString& caption, intptr_t data) { constraints_.push_back({caption, data}); }
  const std::vector<ReportConstraint>& Constraints() const { return constraints_; }
  bool HasConstraints() const { return !constraints_.empty(); }
  // The first constraint with that data, null when none has it.
  const ReportConstraint* FindConstraint(intptr_t data) const;
  int IndexOfCaption(const QString& caption) const;

 private:
  std::vector<ReportConstraint> constraints_;
};

// Look of one cell; an unset colour keeps the report's default.
struct ReportItemMetrics {
  std::optional<COLORREF> textColor;
  std::optional<COLORREF> backColor;
  bool bold = false;
};

// A push button shown in a cell.
struct ReportItemButton {
  QString caption;
  int width = 0;
};

class ReportRecordItem {
 public:
  ReportRecordItem();
  explicit ReportRecordItem(const QString& caption);
  virtual ~ReportRecordItem();
  ReportRecordItem(const ReportRecordItem&) = delete;
  ReportRecordItem& operator=(const ReportRecordItem&) = delete;

  ReportRecord* GetRecord() const { return record_; }
  // Position of the item in its record, -1 when it belongs to none.
  int GetIndex() const;

  // The text the cell shows.
  virtual QString GetCaption(const ReportColumn* column) const;
  void SetCaption(const QString& caption) { caption_ = caption; }
  // Order in a sorted column: negative, 0 or positive. By default the
  // captions, ignoring case.
  virtual int Compare(const ReportColumn* column, const ReportRecordItem* other) const;

  // Check box (two states).
  void HasCheckbox(bool has) { hasCheckbox_ = has; }
  bool GetHasCheckbox() const { return hasCheckbox_; }
  bool IsChecked() const { return checked_; }
  void SetChecked(bool checked) { checked_ = checked; }

  // Editing: the item, its column and the report must all allow it.
  void SetEditable(bool editable) { editable_ = editable; }
  bool IsEditable() const { return editable_; }
  // The item's own options when it has any, else the column's (null when neither).
  ReportEditOptions* GetEditOptions(const ReportColumn* column) const;
  // The item's own options, made on first use.
  ReportEditOptions& EditOptions();
  // The text an in-place edit starts with.
  virtual QString GetEditText(const ReportColumn* column) const { return GetCaption(column); }
  // The user finished editing the cell with this text.
  virtual void OnEditChanged(const QString& text);
  // The user picked a choice of the cell's drop-down list.
  virtual void OnConstraintChanged(const ReportConstraint& constraint);

  void SetTextColor(COLORREF color) { metrics_.textColor = color; }
  void SetBackgroundColor(COLORREF color) { metrics_.backColor = color; }
  void SetBold(bool bold) { metrics_.bold = bold; }
  const ReportItemMetrics& GetMetrics() const { return metrics_; }
  // Alignment of the caption; by default the column's.
  void SetAlignment(Qt::Alignment alignment) { alignment_ = alignment; }
  std::optional<Qt::Alignment> GetAlignment() const { return alignment_; }

  // Push buttons in the cell, left to right; returns the button's index.
  int AddButton(const QString& caption, int width);
  void RemoveButtons() { buttons_.clear(); }
  const std::vector<ReportItemButton>& GetButtons() const { return buttons_; }

  void SetItemData(intptr_t data) { itemData_ = data; }
  intptr_t GetItemData() const { return itemData_; }

 private:
  friend class ReportRecord;

  ReportRecord* record_ = nullptr;
  QString caption_;
  bool hasCheckbox_ = false;
  bool checked_ = false;
  bool editable_ = true;
  std::unique_ptr<ReportEditOptions> editOptions_;
  ReportItemMetrics metrics_;
  std::optional<Qt::Alignment> alignment_;
  std::vector<ReportItemButton> buttons_;
  intptr_t itemData_ = 0;
};

class ReportRecordItemText : public ReportRecordItem {
 public:
  explicit ReportRecordItemText(const QString& text = QString()) : ReportRecordItem(text) {}
  void SetValue(const QString& text) { SetCaption(text); }
  QString GetValue() const { return GetCaption(nullptr); }
};

// A number shown through a printf format of one floating-point value.
class ReportRecordItemNumber : public ReportRecordItem {
 public:
  explicit ReportRecordItemNumber(double value = 0.0, const QString& format = QStringLiteral("%0.f"));
  double GetValue() const { return value_; }
  void SetValue(double value) { value_ = value; }
  void SetFormatString(const QString& format) { format_ = format; }
  const QString& GetFormatString() const { return format_; }

  QString GetCaption(const ReportColumn* column) const override;
  int Compare(const ReportColumn* column, const ReportRecordItem* other) const override;
  // The leading number of the text (0 when there is none).
  void OnEditChanged(const QString& text) override;

 private:
  double value_;
  QString format_;
};

// printf of one double through a format that may come from a description
// file: a format that is not literal text around exactly one floating-point
// conversion is replaced by "%g", so no format can read a missing argument.
QString FormatNumber(const QString& format, double value);
// The leading decimal number of a text, as atof reads it; 0 when none.
double LeadingNumber(const QString& text);

}  // namespace vkreport
