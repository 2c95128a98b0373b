// The device services' configuration text reader: the devices reach the
// maintenance tools only through their services.
#include "corvane/model/SCCommonCfg.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/maintenance/SCCfgTextReader.h"
#include "vorlign/maintenance/SCCfgTextWriter.h"

ConfigTextImport HeadlessDeviceServices::ReadConfigurationText(CSCCommonCfg& model, const std::string& path) {
  CSCCfgTextReader reader;
  reader.SetConfiguration(&model);
  ConfigTextImport result;
  result.applied = reader.ReadFile(path);
  result.error = reader.GetError();
  result.skippedLines = reader.GetSkippedLines();
  result.stopLine = reader.GetStopLine();
  result.byteOrderMark = reader.StoppedAtByteOrderMark();
  return result;
}

bool HeadlessDeviceServices::WriteConfigurationText(const CSCCommonCfg& model, const std::string& path,
                                                    std::string& error) {
  // The writer only reads; the model's look-ups are not const.
  CSCCfgTextWriter writer(const_cast<CSCCommonCfg*>(&model));
  const bool written = writer.WriteFile(path);
  error = written ? writer.GetNotice() : writer.GetError();
  return written;
}
