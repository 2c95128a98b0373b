#pragma once
// A report cell whose value is chosen from the drop-down choices of its
// column (or its own) and shown as the chosen choice's text.
#include <cstdint>

#include "vkdialog/ReportRecordItem.h"

class CMessageRecordItemCombo : public vkreport::ReportRecordItem {
 public:
  explicit CMessageRecordItemCombo(int32_t value);

  int32_t GetValue() const { return value_; }
  void SetValue(int32_t value) { value_ = value; }

  // The text of the choice whose data equals the value; empty when none has it.
  QString GetCaption(const vkreport::ReportColumn* column) const override;
  void OnConstraintChanged(const vkreport::ReportConstraint& constraint) override;

 private:
  int32_t value_;
};
