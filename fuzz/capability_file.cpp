// Controller capability files in both record layouts.
#include <cstdint>

#include "FuzzSupport.h"
#include "vorlign/devices/VkCapabilityFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  const auto path = vkfuzz::WriteScratch("SysCtrlCfg.xml", data, size);
  VkBDXData::SysCtrlCfgMap full;
  VkBDXData::LoadSysCtrlCfgBDF(path, full);
  VkBDXData::SSSCCtrlCfgMap compact;
  VkBDXData::LoadSSSCCtrlCfgBDF(path, compact);
  return 0;
}
