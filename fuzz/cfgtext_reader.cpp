// Configuration text files: any bytes are read into a second-version model
// with every section and small limits (a model of the default limits stores
// megabytes, which made each input take a third of a second). A file the
// reader refuses leaves the model's file save as it was; a file it imports
// can be written as text again.
#include <cstdint>
#include <vector>

#include "FuzzConfigShape.h"
#include "FuzzSupport.h"
#include "corvane/model/Archive.h"
#include "corvane/model/SystemCtrlConfig_V2.h"
#include "vorlign/maintenance/SCCfgTextReader.h"
#include "vorlign/maintenance/SCCfgTextWriter.h"

namespace {
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  // The whole-model comparison and the text export (a file written and
  // synced) run for one input in eight; the record counts every time.
  const bool full = vkfuzz::Sampled(data, size, 8);
  const auto path = vkfuzz::WriteScratch("config.txt", data, size);
  CSystemCtrlConfig_V2 model;
  // Every section, at most 15 records of each, 15 panel keys.
  static constexpr uint8_t kSmall[vkfuzz::kShapeSize] = {
      0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F,
      0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x0F};
  vkfuzz::Shape(model, kSmall);
  const std::vector<size_t> counts = vkfuzz::ConfigCounts(model);
  const std::vector<uint8_t> before = full ? vkfuzz::StoreConfig(model) : std::vector<uint8_t>();
  CSCCfgTextReader reader;
  reader.SetConfiguration(&model);
  if (!reader.ReadFile(path.string())) {
    if (reader.GetError().empty() || vkfuzz::ConfigCounts(model) != counts) __builtin_trap();
    if (full && vkfuzz::StoreConfig(model) != before) __builtin_trap();
    return 0;
  }
  if (!full) return 0;
  CSCCfgTextWriter writer(&model);
  writer.WriteFile((vkfuzz::Home::Root() / "scratch" / "export.txt").string());
  return 0;
}
