// SystemAlarm.xml: any bytes read into the catalogue, every event's type
// asked, and the catalogue written back.
// Reaches: CVkSystemAlarmDataManager::LoadSysAlarmDefine CVkSystemAlarmDataLoader::LoadAlarm
// Reaches: CVkSystemAlarmContainer::AppendAlarmData CVkSystemAlarmDataManager::GetAlarmType
// Reaches: CVkSystemAlarmContainer::GetAlarmDataFromIndex CVkSystemAlarmDataManager::WriteSysAlarmDefine
// Reaches: CVkSystemAlarmDataLoader::WriteAlarm
#include <cstdint>

#include "FuzzSupport.h"
#include "vorlign/alarms/VkSystemAlarmDataManager.h"
#include "vorlign/core/EventMessageTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  VkAlarm::CVkSystemAlarmDataManager catalogue;
  catalogue.SetFilePath(vkfuzz::WriteScratch("SystemAlarm.xml", data, size));
  if (!catalogue.LoadSysAlarmDefine()) return 0;
  for (const EVENT_MESSAGE_ITEM& item : EventMessageTable) (void)catalogue.GetAlarmType(item.code);
  for (int32_t i = 0; i < catalogue.GetContainer().GetAlarmDataCount(); ++i) {
    (void)catalogue.GetContainer().GetAlarmDataFromIndex(i)->GetAlarmDescription();
  }
  catalogue.SetFilePath(vkfuzz::WriteScratch("SystemAlarmOut.xml", nullptr, 0));
  catalogue.WriteSysAlarmDefine();
  return 0;
}
