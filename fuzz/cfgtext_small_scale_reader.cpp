// Configuration text files of the small-scale controller family: any bytes
// are read into a first-version model (its records are not numbered, as this
// family's reader leaves them) with every section and small limits. A file
// the reader refuses leaves the model as it was; a file it imports can be
// written as the family's text again.
#include <cstdint>
#include <vector>

#include "FuzzConfigShape.h"
#include "FuzzSupport.h"
#include "corvane/model/SystemCtrlConfig_V1.h"
#include "vorlign/maintenance/SCCfgTextReader.h"
#include "vorlign/maintenance/SCCfgTextWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  // The whole-model comparison and the export run for one input in eight.
  const bool full = vkfuzz::Sampled(data, size, 8);
  const auto path = vkfuzz::WriteScratch("small.txt", data, size);
  CSystemCtrlConfig_V1 model;
  // Every section, at most 15 records of each, 15 panel keys.
  static constexpr uint8_t kSmall[vkfuzz::kShapeSize] = {0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F,
                                                         0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F,
                                                         0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x0F};
  vkfuzz::Shape(model, kSmall);
  const std::vector<size_t> counts = vkfuzz::ConfigCounts(model);
  const std::vector<uint8_t> before = full ? vkfuzz::StoreConfig(model) : std::vector<uint8_t>();
  CSmallScaleCfgTextReader reader;
  reader.SetConfiguration(&model);
  if (!reader.ReadFile(path.string())) {
    if (reader.GetError().empty() || vkfuzz::ConfigCounts(model) != counts) __builtin_trap();
    if (full && vkfuzz::StoreConfig(model) != before) __builtin_trap();
    return 0;
  }
  if (!full) return 0;
  CSmallScaleCfgTextWriter writer(&model);
  writer.WriteFile((vkfuzz::Home::Root() / "scratch" / "small_export.txt").string());
  return 0;
}
