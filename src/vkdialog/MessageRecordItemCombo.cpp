/*
 * Stores only the chosen value and looks up its caption in the edit options on each call; without
 * options the caption is empty too.
 */
#include "vkdialog/MessageRecordItemCombo.h"

CMessageRecordItemCombo::CMessageRecordItemCombo(int32_t value) : value_(value) {}

QString CMessageRecordItemCombo::GetCaption(const vkreport::ReportColumn* column) const {
  const vkreport::ReportEditOptions* options = GetEditOptions(column);
  const vkreport::ReportConstraint* c = options ? options->FindConstraint(value_) : nullptr;
  return c ? c->caption : QString();
}

void CMessageRecordItemCombo::OnConstraintChanged(const vkreport::ReportConstraint& constraint) {
  value_ = static_cast<int32_t>(constraint.data);
}
