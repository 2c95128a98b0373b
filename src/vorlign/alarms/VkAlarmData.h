#pragma once
// One alarm definition: when the parameter's value meets the operator and
// the threshold, an alarm of the type is raised with the message.
#include <cstdint>
#include <string>

namespace VkAlarm {

class CVkAlarmData {
 public:
  explicit CVkAlarmData(std::string wenName);
  virtual ~CVkAlarmData();

  std::string GetWenName() const { return wenName_; }
  int32_t GetType() const { return type_; }
  std::string GetOperator() const { return operator_; }
  std::string GetValue() const { return value_; }
  std::string GetMessage() const { return message_; }

  void SetType(int32_t type) { type_ = type; }
  void SetOperator(const std::string& op) { operator_ = op; }
  void SetValue(const std::string& value) { value_ = value; }
  void SetMessage(const std::string& message) { message_ = message; }

 private:
  const std::string wenName_;
  int32_t type_ = 0;
  std::string operator_;
  std::string value_;
  std::string message_;
};

}  // namespace VkAlarm
