#pragma once
// The row of a numeric parameter: every operator, the threshold as a number
// shown and edited with the parameter's format.
#include "vorlign/alarms/ui/VkAlarmFieldRecord.h"

namespace VkAlarm {

class CVkAlarmNumberRecord : public CVkAlarmFieldRecord {
 public:
  CVkAlarmNumberRecord(const std::string& name, const std::string& code, int32_t condition, int32_t type,
                       const std::string& message, const std::string& value, const std::string& format);
  ~CVkAlarmNumberRecord() override;

  void InsertConditionItem(vkreport::ReportRecordItem* item) override;
  void InsertValueItem() override;
  // The number as shown, without surrounding white space.
  std::string GetValue() override;

 private:
  std::string format_;
};

}  // namespace VkAlarm
