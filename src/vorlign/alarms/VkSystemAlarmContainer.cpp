/*
 * Owns the system alarm definitions and finds them by position or by event code. It has no lock,
 * so filling and clearing must not overlap with lookups on other threads.
 */
#include "vorlign/alarms/VkSystemAlarmContainer.h"

#include <utility>

#include "vorlign/core/VkException.h"

namespace VkAlarm {

CVkSystemAlarmContainer::CVkSystemAlarmContainer() = default;

CVkSystemAlarmContainer::~CVkSystemAlarmContainer() = default;

CVkSystemAlarmData* CVkSystemAlarmContainer::GetAlarmDataFromIndex(int32_t index) const {
  if (index < 0 || index >= GetAlarmDataCount()) return nullptr;
  return definitions_[static_cast<size_t>(index)].get();
}

CVkSystemAlarmData* CVkSystemAlarmContainer::GetAlarmDataFromNumber(int32_t code) const {
  for (const auto& data : definitions_) {
    // When a code is listed twice the earlier entry wins, though the later one is still counted
    // and reachable by index.
    if (data->GetAlarmNumber() == code) return data.get();
  }
  return nullptr;
}

void CVkSystemAlarmContainer::AppendAlarmData(std::unique_ptr<CVkSystemAlarmData> data) {
  VK_TRY
    if (data) definitions_.push_back(std::move(data));
  VK_CATCH_VOID("CVkSystemAlarmContainer::AppendAlarmData()")
}

void CVkSystemAlarmContainer::ClearAlarmData() {
  VK_TRY
    definitions_.clear();
  VK_CATCH_VOID("CVkSystemAlarmContainer::ClearAlarmData()")
}

}  // namespace VkAlarm
