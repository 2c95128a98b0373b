#pragma once
// One record of the alarm log: a line of the file and the object the alarm
// pane's row points to. An event (type 3) is stored acknowledged and fixed,
// fixed when raised.
#include <cstdint>
#include <string>

#include "vorlign/alarms/VkDateTime.h"

namespace VkAlarm {

class CVkAlarmLogData {
 public:
  CVkAlarmLogData();
  virtual ~CVkAlarmLogData();

  int32_t GetIndex() const { return index_; }
  void SetIndex(int32_t index) { index_ = index; }
  int32_t GetAlarmCode() const { return alarmCode_; }
  void SetAlarmCode(int32_t code) { alarmCode_ = code; }
  int32_t GetAlarmType() const { return alarmType_; }
  void SetAlarmType(int32_t type) { alarmType_ = type; }
  const CVkDateTime& GetRaisedTime() const { return raisedTime_; }
  void SetRaisedTime(const CVkDateTime& time) { raisedTime_ = time; }
  const CVkDateTime& GetFixedTime() const { return fixedTime_; }
  void SetFixedTime(const CVkDateTime& time) { fixedTime_ = time; }
  std::string GetMessage() const { return message_; }
  void SetMessage(const std::string& message) { message_ = message; }
  std::string GetDeviceID() const { return deviceId_; }
  void SetDeviceID(const std::string& id) { deviceId_ = id; }
  std::string GetLocation() const { return location_; }
  void SetLocation(const std::string& location) { location_ = location; }
  std::string GetName() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  uint8_t GetAcknowledged() const { return acknowledged_; }
  void SetAcknowledged(uint8_t acknowledged) { acknowledged_ = acknowledged; }
  uint8_t GetFixed() const { return fixed_; }
  void SetFixed(uint8_t fixed) { fixed_ = fixed; }

 private:
  int32_t index_ = 0;
  int32_t alarmCode_ = 0;
  int32_t alarmType_ = 0;
  CVkDateTime raisedTime_;
  CVkDateTime fixedTime_;
  std::string message_;
  std::string deviceId_;
  std::string location_;
  std::string name_;
  uint8_t acknowledged_ = 0;
  uint8_t fixed_ = 0;
};

}  // namespace VkAlarm
