// The "Alarms" element of a BDX description: any bytes read as the file of
// one BDX type, and the definitions of one code gathered.
// Reaches: CVkBDXAlarmDataLoader::LoadBDF CVkBoardBDXAlarm::AppendAlarmData CVkBoardBDXAlarm::GetAlarmData
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "vorlign/alarms/VkBDXAlarmDataLoader.h"
#include "vorlign/alarms/VkBoardBDXAlarm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  VkAlarm::CVkBoardBDXAlarm record("FUZZ");
  VkAlarm::CVkBDXAlarmDataLoader loader;
  if (!loader.LoadBDF(vkfuzz::WriteScratch("FUZZ.xml", data, size), record)) return 0;
  std::vector<VkAlarm::CVkBDXAlarmData*> list;
  if (record.GetAlarmDataCount() > 0) record.GetAlarmData(record.GetAlarmData(0)->GetWenName(), list);
  return 0;
}
