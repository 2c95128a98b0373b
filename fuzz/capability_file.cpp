// Controller capability files in both record layouts.
// Reaches: CVkBDXPaneLoader::LoadSysCtrlCfgBDF CVkBDXPaneLoader::LoadSSSCCtrlCfgBDF
#include <cstdint>

#include "FuzzSupport.h"
#include "vorlign/bdx/VkBDXPaneLoader.h"

// Parses one scratch file twice, with a fresh loader and map each time, and checks neither result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  const auto path = vkfuzz::WriteScratch("SysCtrlCfg.xml", data, size);
  VkBDXData::SysCtrlCfgMap full;
  VkBDXData::CVkBDXPaneLoader().LoadSysCtrlCfgBDF(path, full);
  VkBDXData::SSSCCtrlCfgMap compact;
  // Not gated on the first load's outcome, so a file that fails there is still tried here.
  VkBDXData::CVkBDXPaneLoader().LoadSSSCCtrlCfgBDF(path, compact);
  return 0;
}
