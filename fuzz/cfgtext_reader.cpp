// Configuration text files: any bytes are read into a second-version model.
// A file the reader refuses leaves the model's file save as it was; a file it
// imports can be written as text again.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "corvane/model/Archive.h"
#include "corvane/model/SystemCtrlConfig_V2.h"
#include "vorlign/maintenance/SCCfgTextReader.h"
#include "vorlign/maintenance/SCCfgTextWriter.h"

namespace {
std::vector<uint8_t> Saved(CSCCommonCfg& model) {
  std::vector<uint8_t> bytes;
  {
    corvane::Archive ar(bytes);
    model.Serialize(ar);
  }
  return bytes;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  const auto path = vkfuzz::WriteScratch("config.txt", data, size);
  CSystemCtrlConfig_V2 model;
  const std::vector<uint8_t> before = Saved(model);
  CSCCfgTextReader reader;
  reader.SetConfiguration(&model);
  if (!reader.ReadFile(path.string())) {
    if (reader.GetError().empty() || Saved(model) != before) __builtin_trap();
    return 0;
  }
  CSCCfgTextWriter writer(&model);
  writer.WriteFile((vkfuzz::Home::Root() / "scratch" / "export.txt").string());
  return 0;
}
