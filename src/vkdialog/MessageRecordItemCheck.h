#pragma once
// A report cell with a two-state check box and no text; it sorts by its state
// (unchecked first in ascending order).
#include "vkdialog/ReportRecordItem.h"

class CMessageRecordItemCheck : public vkreport::ReportRecordItem {
 public:
  explicit CMessageRecordItemCheck(bool checked);
  int Compare(const vkreport::ReportColumn* column, const vkreport::ReportRecordItem* other) const override;
};
