// Configuration text files: any bytes are read into a second-version model
// with every section and small limits (a model of the default limits stores
// megabytes, which made each input take a third of a second).
#include <cstddef>
#include <cstdint>

#include "FuzzConfigShape.h"
#include "corvane/model/SystemCtrlConfig_V2.h"
#include "vorlign/maintenance/SCCfgTextReader.h"
#include "vorlign/maintenance/SCCfgTextWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return vkfuzz::FuzzConfigText<CSystemCtrlConfig_V2, CSCCfgTextReader, CSCCfgTextWriter>(data, size, "config.txt",
                                                                                          "export.txt");
}
