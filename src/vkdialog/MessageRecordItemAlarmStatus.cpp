/*
 * Orders alarm-log cells by their two flags, where any non-zero byte counts as 1 and a null or
 * different kind of cell compares as equal.
 */
#include "vkdialog/MessageRecordItemAlarmStatus.h"

CMessageRecordItemAlarmStatus::CMessageRecordItemAlarmStatus(uint8_t first, uint8_t second)
    : first_(first), second_(second) {}

int CMessageRecordItemAlarmStatus::Compare(const vkreport::ReportColumn*,
                                           const vkreport::ReportRecordItem* other) const {
  const auto* o = dynamic_cast<const CMessageRecordItemAlarmStatus*>(other);
  if (!o) return 0;
  const int first = (first_ ? 1 : 0) - (o->first_ ? 1 : 0);
  const int second = (second_ ? 1 : 0) - (o->second_ ? 1 : 0);
  // Flags 1,0 against 0,1 give 10 - 1 = 9: the first flag outweighs the second.
  return 10 * first + second;
}
