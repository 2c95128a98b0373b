// Configuration text files of the small-scale controller family: any bytes
// are read into a first-version model (its records are not numbered, as this
// family's reader leaves them) with every section and small limits.
// Reaches: CSCCfgTextReader::ReadFile CSmallScaleCfgTextReader::Dispatch CSmallScaleCfgTextReader::ParseSysRecord
// Reaches: CSCCfgTextReader::ReadLevel CSCCfgTextReader::ReadComponent CSCCfgTextReader::ReadSource
// Reaches: CSCCfgTextReader::ReadDest CSCCfgTextReader::ParseCatRecord CSCCfgTextReader::ParseSrnRecord
// Reaches: CSCCfgTextReader::ParseSrdRecord CSCCfgTextReader::ParseSvgRecord CSCCfgTextReader::ParseSveRecord
// Reaches: CSCCfgTextReader::ParseLnkRecord CSmallScaleCfgTextReader::ParseLstRecord
// Reaches: CSmallScaleCfgTextReader::ParsePnlRecord CSmallScaleCfgTextWriter::WriteSections
#include <cstddef>
#include <cstdint>

#include "FuzzConfigShape.h"
#include "corvane/model/SystemCtrlConfig_V1.h"
#include "vorlign/maintenance/SCCfgTextReader.h"
#include "vorlign/maintenance/SCCfgTextWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return vkfuzz::FuzzConfigText<CSystemCtrlConfig_V1, CSmallScaleCfgTextReader, CSmallScaleCfgTextWriter>(
      data, size, "small.txt", "small_export.txt");
}
