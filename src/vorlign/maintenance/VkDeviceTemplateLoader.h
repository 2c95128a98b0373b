#pragma once
// Reads and writes one device template file (".tml"): root "Device" with the
// template's fields as attributes and one "Slot" child per slot record, each
// slot on a line of its own, indented by one tab.
#include <filesystem>

#include "vorlign/core/VkDataLoader.h"
#include "vorlign/maintenance/VkDeviceTemplate.h"

namespace VkTemplate {

class CVkDeviceTemplateLoader : public CVkDataLoader {
 public:
  // Fills the template from the file. False (with an Event line) when the
  // file cannot be read or parsed; true and the template unchanged when it
  // has no "Device" root.
  bool LoadTemplate(const std::filesystem::path& path, CVkDeviceTemplate& deviceTemplate);
  // Writes the template whole, through a temporary file renamed over the
  // target; false when it cannot be written (the old file then stays).
  bool SaveTemplate(const std::filesystem::path& path, const CVkDeviceTemplate& deviceTemplate);

 private:
  bool BuildDocument(const CVkDeviceTemplate& deviceTemplate);
};

}  // namespace VkTemplate
