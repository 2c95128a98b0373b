// The settings container reader: index checks, every entry looked up by its
// own name and inflated.
// Reaches: SettingContainerReader::Open SettingContainerReader::Refuse SettingContainerReader::FindName
// Reaches: SettingContainerReader::FindOrvik SettingContainerReader::OrvikNameMatches
// Reaches: SettingContainerReader::ReadEntry
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "vorlign/maintenance/SettingContainerReader.h"

using namespace VkSetting;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  const auto path = vkfuzz::WriteScratch("Setting.vws", data, size);
  SettingContainerReader reader;
  if (!reader.Open(path, true)) return 0;
  std::string content;
  for (int i = 0; i < reader.Count(); ++i) {
    const std::string name = reader.EntryName(i);
    if (reader.FindName(name) > i) __builtin_trap();
    reader.FindOrvik(name, i);
    reader.ReadEntry(i, content);
  }
  return 0;
}
