#pragma once
// The row of a switch parameter: "==" and "!=" only, the threshold chosen
// among the parameter's items. The content belongs to a description pane
// that the dialog keeps alive while the row exists.
#include "vorlign/alarms/ui/VkAlarmFieldRecord.h"

namespace VkBDXData {
class CVkBDXSwitcheContent;
}

namespace VkAlarm {

class CVkAlarmSwitchRecord : public CVkAlarmFieldRecord {
 public:
  CVkAlarmSwitchRecord(const std::string& name, const std::string& code, int32_t condition, int32_t type,
                       const std::string& message, const std::string& value,
                       const VkBDXData::CVkBDXSwitcheContent* content);
  ~CVkAlarmSwitchRecord() override;

  void InsertConditionItem(vkreport::ReportRecordItem* item) override;
  void InsertValueItem() override;
  // The value of the chosen item; empty when there is none.
  std::string GetValue() override;

 private:
  const VkBDXData::CVkBDXSwitcheContent* content_;
};

}  // namespace VkAlarm
