#include "vorlign/alarms/VkAlarmData.h"

#include <utility>

namespace VkAlarm {

CVkAlarmData::CVkAlarmData(std::string wenName) : wenName_(std::move(wenName)) {}

CVkAlarmData::~CVkAlarmData() = default;

}  // namespace VkAlarm
