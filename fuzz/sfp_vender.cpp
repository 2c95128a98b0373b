// SFPVender.xml: the vendor table read from any file.
// Reaches: CVkSFPVenderManager::CVkSFPVenderManager CVkSFPVenderLoader::LoadVender CVkSFPVenderLoader::ColorFromName
// Reaches: CVkSFPVenderManager::FindVender CVkSFPVenderManager::GetRangeColor
#include <cstdint>

#include "FuzzSupport.h"
#include "vorlign/core/VkSFPVenderManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  const auto path = vkfuzz::WriteScratch("SFPVender.xml", data, size);
  CVkSFPVenderManager manager(path);
  for (uint16_t code : {uint16_t{0}, uint16_t{1}, uint16_t{0xFFFF}}) {
    const SFPVenderRecord* record = manager.FindVender(code);
    (void)CVkSFPVenderManager::GetRangeColor(-12.5, record);
  }
  return 0;
}
