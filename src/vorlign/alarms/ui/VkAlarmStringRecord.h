#pragma once
// The row of a text parameter: "==" and "!=" only, the threshold as free text.
#include "vorlign/alarms/ui/VkAlarmFieldRecord.h"

namespace VkAlarm {

class CVkAlarmStringRecord : public CVkAlarmFieldRecord {
 public:
  CVkAlarmStringRecord(const std::string& name, const std::string& code, int32_t condition, int32_t type,
                       const std::string& message, const std::string& value);
  ~CVkAlarmStringRecord() override;

  void InsertConditionItem(vkreport::ReportRecordItem* item) override;
  void InsertValueItem() override;
};

}  // namespace VkAlarm
