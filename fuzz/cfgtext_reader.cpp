// Configuration text files: any bytes are read into a second-version model
// with every section and small limits (a model of the default limits stores
// megabytes, which made each input take a third of a second).
// Reaches: CSCCfgTextReader::ReadFile CSCCfgTextReader::ImportLines CSCCfgTextReader::Dispatch
// Reaches: CSCCfgTextReader::ParseSysRecord CSCCfgTextReader::ReadLevel CSCCfgTextReader::ReadComponent
// Reaches: CSCCfgTextReader::ParseCatRecord CSCCfgTextReader::ReadSource CSCCfgTextReader::ReadDest
// Reaches: CSCCfgTextReader::ParseRtyRecord CSCCfgTextReader::ParseTieRecord CSCCfgTextReader::ParseStlRecord
// Reaches: CSCCfgTextReader::ParseSrnRecord CSCCfgTextReader::ParseSrdRecord CSCCfgTextReader::ParseSvgRecord
// Reaches: CSCCfgTextReader::ParseSveRecord CSCCfgTextReader::ParseBlkRecord CSCCfgTextReader::ParseDscRecord
// Reaches: CSCCfgTextReader::ParseSftRecord CSCCfgTextReader::ParseLnkRecord CSCCfgTextReader::ParsePrtRecord
// Reaches: CSCCfgTextReader::ParseLstRecord CSCCfgTextReader::ParsePnlRecord CSCCfgTextWriter::WriteFile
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
