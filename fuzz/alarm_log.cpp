// The alarm log file: any bytes loaded as a log, then one record
// acknowledged, one fixed and one deleted in place, and the result reloaded.
// Reaches: CVkAlarmLogDataManager::SetLogFile CVkAlarmLogDataManager::LoadLog CVkAlarmLogDataLoader::LoadAlarmLog
// Reaches: CVkAlarmLogDataLoader::ReadAlarmLogData CVkAlarmLogDataLoader::ReadAlarmLogTime
// Reaches: CVkAlarmLogDataManager::ModifyLog CVkAlarmLogDataLoader::ModifyAlarmLog CVkAlarmLogDataManager::DeleteLog
// Reaches: CVkAlarmLogDataLoader::DeleteAlarmLog CVkAlarmLogDataLoader::WriteAlarmLogData
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "vorlign/alarms/VkAlarmLogDataLoader.h"
#include "vorlign/alarms/VkAlarmLogDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  const std::filesystem::path log = vkfuzz::WriteScratch("AlarmLog.log", data, size);
  VkAlarm::CVkAlarmLogDataManager manager;
  if (!manager.SetLogFile(log)) return 0;
  const auto& list = manager.GetAlarmLogList();
  if (!list.empty()) {
    const int32_t first = list.front()->GetIndex();
    const int32_t last = list.back()->GetIndex();
    manager.ModifyLog(first, true, false);
    manager.ModifyLog(last, VkAlarm::CVkDateTime(2026, 3, 1, 10, 0, 0), true, true);
    manager.DeleteLog({first});
  }
  VkAlarm::CVkAlarmLogDataManager again;
  again.SetLogFile(log);
  VkAlarm::CVkAlarmLogDataLoader loader;
  for (const auto& record : again.GetAlarmLogList()) (void)loader.WriteAlarmLogData(*record);
  return 0;
}
