#pragma once
// A report cell carrying two status flags of an alarm-log row (acknowledged
// and fixed); rows sort by the first flag, then by the second.
#include <cstdint>

#include "vkdialog/ReportRecordItem.h"

class CMessageRecordItemAlarmStatus : public vkreport::ReportRecordItem {
 public:
  CMessageRecordItemAlarmStatus(uint8_t first, uint8_t second);

  uint8_t GetFirstFlag() const { return first_; }
  void SetFirstFlag(uint8_t flag) { first_ = flag; }
  uint8_t GetSecondFlag() const { return second_; }
  void SetSecondFlag(uint8_t flag) { second_ = flag; }

  // 10 x (first - other's first) + (second - other's second), flags as 0 or 1.
  int Compare(const vkreport::ReportColumn* column, const vkreport::ReportRecordItem* other) const override;

 private:
  uint8_t first_;
  uint8_t second_;
};
