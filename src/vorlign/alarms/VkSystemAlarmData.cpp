/*
 * Ties an event code to its row in the event message table. The row is looked up once, when the
 * code is set, and the two text getters then index the table directly; they return empty text
 * while the row is still -1.
 */
#include "vorlign/alarms/VkSystemAlarmData.h"

#include "vorlign/core/EventMessageTable.h"

namespace VkAlarm {

CVkSystemAlarmData::CVkSystemAlarmData() = default;

CVkSystemAlarmData::~CVkSystemAlarmData() = default;

void CVkSystemAlarmData::SetAlarmNumber(int32_t code) {
  number_ = code;
  const int index = FindEventMessageIndex(code);
  if (index >= 0) tableIndex_ = index;
}

std::string CVkSystemAlarmData::GetAlarmText() const {
  if (tableIndex_ < 0) return std::string();
  return std::string(EventMessageTable[static_cast<size_t>(tableIndex_)].format);
}

std::string CVkSystemAlarmData::GetAlarmDescription() const {
  if (tableIndex_ < 0) return std::string();
  return std::string(EventMessageTable[static_cast<size_t>(tableIndex_)].description);
}

}  // namespace VkAlarm
