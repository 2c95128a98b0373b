#include "vorlign/alarms/VkAlarmLogData.h"

namespace VkAlarm {

CVkAlarmLogData::CVkAlarmLogData() = default;

CVkAlarmLogData::~CVkAlarmLogData() = default;

}  // namespace VkAlarm
