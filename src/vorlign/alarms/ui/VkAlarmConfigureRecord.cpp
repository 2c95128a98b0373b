/*
 * Gives the base row its constructor and destructor, both defaulted.
 */
#include "vorlign/alarms/ui/VkAlarmConfigureRecord.h"

namespace VkAlarm {

CVkAlarmConfigureRecord::CVkAlarmConfigureRecord() = default;
CVkAlarmConfigureRecord::~CVkAlarmConfigureRecord() = default;

}  // namespace VkAlarm
