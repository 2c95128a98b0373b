#include "vorlign/alarms/VkSystemAlarmDataManager.h"

#include "vorlign/core/EventMessageTable.h"
#include "vorlign/core/VkException.h"

namespace VkAlarm {

CVkSystemAlarmDataManager* CVkSystemAlarmDataManager::GetInstance() {
  static CVkSystemAlarmDataManager instance;
  return &instance;
}

CVkSystemAlarmDataManager::CVkSystemAlarmDataManager() = default;

CVkSystemAlarmDataManager::~CVkSystemAlarmDataManager() = default;

bool CVkSystemAlarmDataManager::LoadSysAlarmDefine() {
  VK_TRY
    if (filePath_.empty()) return false;
    return loader_.LoadAlarm(filePath_, container_);
  VK_CATCH_RETURN("CVkSystemAlarmDataManager::LoadSysAlarmDefine()", false)
}

bool CVkSystemAlarmDataManager::WriteSysAlarmDefine() {
  VK_TRY
    if (filePath_.empty()) return false;
    return loader_.WriteAlarm(filePath_, container_);
  VK_CATCH_RETURN("CVkSystemAlarmDataManager::WriteSysAlarmDefine()", false)
}

int32_t CVkSystemAlarmDataManager::GetAlarmType(int32_t code) const {
  VK_TRY
    const CVkSystemAlarmData* data = container_.GetAlarmDataFromNumber(code);
    return data ? data->GetAlarmType() : 0;
  VK_CATCH_RETURN("CVkSystemAlarmDataManager::GetAlarmType()", 0)
}

std::string CVkSystemAlarmDataManager::GetAlarmText(int32_t code) const {
  VK_TRY
    return std::string(GetEventMessageFormat(code));
  VK_CATCH_RETURN("CVkSystemAlarmDataManager::GetAlarmText()", std::string())
}

std::string CVkSystemAlarmDataManager::GetAlarmDescription(int32_t code) const {
  VK_TRY
    return std::string(GetEventMessageDescription(code));
  VK_CATCH_RETURN("CVkSystemAlarmDataManager::GetAlarmDescription()", std::string())
}

int32_t CVkSystemAlarmDataManager::GetEventIndex(int32_t code) { return FindEventMessageIndex(code); }

}  // namespace VkAlarm
