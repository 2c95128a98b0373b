#pragma once
// A row of the alarm-define dialog without editable cells: a frame, a slot,
// the "BDX Alarm" group or the placeholder under a slot not yet opened. A
// frame or slot row holds its device.
#include <string>

#include "vorlign/alarms/ui/VkAlarmConfigureRecord.h"
#include "vorlign/devices/VkDevice.h"

namespace VkAlarm {

class CVkAlarmRootRecord : public CVkAlarmConfigureRecord {
 public:
  // Seven text items: the first holds the text, none can be edited.
  CVkAlarmRootRecord(int32_t recordType, const std::string& text);
  ~CVkAlarmRootRecord() override;

  const CVkDevicePtr& GetDevice() const { return device_; }
  void SetDevice(CVkDevicePtr device) { device_ = std::move(device); }

 private:
  CVkDevicePtr device_;
};

}  // namespace VkAlarm
