// Device template files (.tml): read any file, write what was read, and read
// that back. A text an XML file cannot hold is written with '?' in place of
// its control characters, so the first write may change it; from then on a
// write and a read keep the template as it is.
// Reaches: CVkDeviceTemplateLoader::LoadTemplate CVkDeviceTemplate::BoardTypeFromText CVkDeviceTemplate::AddSlot
// Reaches: CVkDeviceTemplateLoader::SaveTemplate CVkDeviceTemplateLoader::BuildDocument
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "vorlign/maintenance/VkDeviceTemplateLoader.h"

namespace {

bool Same(const VkTemplate::CVkDeviceTemplate& a, const VkTemplate::CVkDeviceTemplate& b) {
  if (a.GetID() != b.GetID() || a.GetName() != b.GetName() || a.GetIP() != b.GetIP() || a.GetType() != b.GetType() ||
      a.GetTotalSlots() != b.GetTotalSlots() || a.GetBoardType() != b.GetBoardType() ||
      a.GetSlotCount() != b.GetSlotCount())
    return false;
  for (int32_t i = 0; i < a.GetSlotCount(); ++i) {
    auto x = a.GetSlot(i);
    auto y = b.GetSlot(i);
    if (!x || !y || x->GetSlotNum() != y->GetSlotNum() || x->GetMode() != y->GetMode() ||
        x->GetVersion() != y->GetVersion())
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  const auto path = vkfuzz::WriteScratch("fuzz.tml", data, size);
  VkTemplate::CVkDeviceTemplate read;
  if (!VkTemplate::CVkDeviceTemplateLoader().LoadTemplate(path, read)) return 0;
  const auto saved = vkfuzz::Home::Root() / "scratch" / "saved.tml";
  if (!VkTemplate::CVkDeviceTemplateLoader().SaveTemplate(saved, read)) return 0;
  VkTemplate::CVkDeviceTemplate again;
  if (!VkTemplate::CVkDeviceTemplateLoader().LoadTemplate(saved, again)) __builtin_trap();
  if (again.GetSlotCount() != read.GetSlotCount() || again.GetTotalSlots() != read.GetTotalSlots()) __builtin_trap();
  if (!VkTemplate::CVkDeviceTemplateLoader().SaveTemplate(saved, again)) __builtin_trap();
  VkTemplate::CVkDeviceTemplate third;
  if (!VkTemplate::CVkDeviceTemplateLoader().LoadTemplate(saved, third)) __builtin_trap();
  if (!Same(again, third)) __builtin_trap();
  return 0;
}
