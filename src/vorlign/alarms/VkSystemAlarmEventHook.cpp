/*
 * Answers questions about an event code's type and text by passing them straight to one catalogue,
 * which is not owned and must outlive the hook.
 */
#include "vorlign/alarms/VkSystemAlarmEventHook.h"

#include "vorlign/alarms/VkSystemAlarmDataManager.h"

namespace VkAlarm {

CVkSystemAlarmEventHook::CVkSystemAlarmEventHook(const CVkSystemAlarmDataManager* catalogue)
    : catalogue_(catalogue ? catalogue : CVkSystemAlarmDataManager::GetInstance()) {}

int32_t CVkSystemAlarmEventHook::GetAlarmType(int32_t code) { return catalogue_->GetAlarmType(code); }

std::string CVkSystemAlarmEventHook::GetAlarmText(int32_t code) { return catalogue_->GetAlarmText(code); }

}  // namespace VkAlarm
