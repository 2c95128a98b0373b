// The device services' configuration text reader: the devices reach the
// maintenance tools only through their services.
#include "corvane/model/SCCommonCfg.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/maintenance/SCCfgTextReader.h"

ConfigTextImport HeadlessDeviceServices::ReadConfigurationText(CSCCommonCfg& model, const std::string& path) {
  CSCCfgTextReader reader;
  reader.SetConfiguration(&model);
  ConfigTextImport result;
  result.applied = reader.ReadFile(path);
  result.error = reader.GetError();
  result.skippedLines = reader.GetSkippedLines();
  return result;
}
