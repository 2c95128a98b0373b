// The XML reader every data file goes through: parse, write back, and the
// XPath selections the loaders use.
// Reaches: CVkDataLoader::LoadXml CVkDataLoader::SaveToString CVkDataLoader::Serialize CVkDataLoader::SelectNodes
// Reaches: CVkDataLoader::GetAttribute
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "vorlign/core/VkDataLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  CVkDataLoader loader;
  if (!loader.Init()) return 0;
  if (!loader.LoadXml(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  const std::string text = loader.SaveToString();
  // What was written reads back.
  CVkDataLoader again;
  if (!again.Init() || !again.LoadXml(text)) __builtin_trap();
  for (const char* xpath : {"//Protocol", "/Card/Protocol[@Type]", "//*[@Name]"}) {
    for (const auto& node : loader.SelectNodes(xpath)) (void)CVkDataLoader::GetAttribute(node, "Type");
  }
  return 0;
}
