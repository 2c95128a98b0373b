// The template type file (Template.xml): read any file; every type read keeps
// its bounds, and each type's slot rows and the split of every choice hold.
// Reaches: VkTemplate::LoadTemplateTypes TemplateTypesChoices VkTemplate::TemplateSlotRows
// Reaches: VkTemplate::SplitTemplateChoice VkTemplate::TemplateRowSlot
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "vorlign/maintenance/TemplateTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  const auto path = vkfuzz::WriteScratch("Template.xml", data, size);
  VkTemplate::CTemplateTypeTable table;
  if (!VkTemplate::LoadTemplateTypes(path.parent_path(), table)) return 0;
  for (const auto& [name, type] : table.Entries()) {
    if (type.totalSlots < 0 || type.deviceSlotNumber < 0 || type.deviceSlotNumber > type.totalSlots) __builtin_trap();
    if (type.showType != 0 && type.showType != 1 && type.showType != 2) __builtin_trap();
    // Huge slot counts are the file's to ask for; rows are built for the small ones.
    if (type.totalSlots > 4096) continue;
    const auto rows = VkTemplate::TemplateSlotRows(name, type);
    for (size_t r = 0; r < rows.size(); ++r) {
      if (rows[r].slotNum != VkTemplate::TemplateRowSlot(type, static_cast<int>(r))) __builtin_trap();
      for (const std::string& choice : rows[r].choices) {
        const auto parts = VkTemplate::SplitTemplateChoice(name, choice, "00");
        if (parts.mode.size() + parts.version.size() > choice.size()) __builtin_trap();
      }
    }
  }
  return 0;
}
