/*
 * Hands the name to the base class, then sets the starting type.
 */
#include "vorlign/alarms/VkBDXAlarmData.h"

#include <utility>

namespace VkAlarm {

CVkBDXAlarmData::CVkBDXAlarmData(std::string wenName) : CVkAlarmData(std::move(wenName)) { SetType(2); }

CVkBDXAlarmData::~CVkBDXAlarmData() = default;

}  // namespace VkAlarm
