// The alarm-definition file: any bytes read into a manager of its own, a
// board looked up and the definitions written back.
// Reaches: CVkAlarmDataManager::LoadAlarmDefine CVkAlarmDataLoader::LoadAlarm CVkAlarmDataLoader::LoadFrame
// Reaches: CVkAlarmDataLoader::LoadBoard CVkFrameAlarm::GetBoardAlarm CVkBoardAlarm::GetAlarmData
// Reaches: CVkAlarmDataManager::WriteAlarmDefine CVkAlarmDataLoader::WriteAlarm CVkAlarmDataLoader::WriteFrame
// Reaches: CVkAlarmDataLoader::WriteBoard
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "vorlign/alarms/VkAlarmDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  VkAlarm::CVkAlarmDataManager manager;
  manager.SetFilePath(vkfuzz::WriteScratch("AlarmDefine.xml", data, size));
  if (!manager.LoadAlarmDefine()) return 0;
  if (VkAlarm::CVkFrameAlarm* frame = manager.GetFrameAlarm(0)) {
    if (VkAlarm::CVkBoardAlarm* board = frame->GetBoardAlarm(0)) (void)board->GetAlarmData(std::string("TEMP"));
  }
  manager.SetFilePath(vkfuzz::WriteScratch("AlarmDefineOut.xml", nullptr, 0));
  manager.WriteAlarmDefine();
  return 0;
}
