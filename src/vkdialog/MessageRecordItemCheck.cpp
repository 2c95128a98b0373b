/*
 * Keeps its state in the base class's check box and compares by it, taking a null other cell as
 * unchecked.
 */
#include "vkdialog/MessageRecordItemCheck.h"

CMessageRecordItemCheck::CMessageRecordItemCheck(bool checked) {
  HasCheckbox(true);
  SetChecked(checked);
}

int CMessageRecordItemCheck::Compare(const vkreport::ReportColumn*, const vkreport::ReportRecordItem* other) const {
  return (IsChecked() ? 1 : 0) - (other && other->IsChecked() ? 1 : 0);
}
