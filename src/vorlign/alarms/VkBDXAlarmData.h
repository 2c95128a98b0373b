#pragma once
// One alarm definition that a BDX description brings with its type: the
// definition's fields plus the parameter's name in the description.
#include <string>

#include "vorlign/alarms/VkAlarmData.h"

namespace VkAlarm {

class CVkBDXAlarmData : public CVkAlarmData {
 public:
  // Type 2 ("Major") until the file's value is set.
  explicit CVkBDXAlarmData(std::string wenName);
  ~CVkBDXAlarmData() override;

  std::string GetParameter() const { return parameter_; }
  void SetParameter(const std::string& parameter) { parameter_ = parameter; }

 private:
  std::string parameter_;
};

}  // namespace VkAlarm
