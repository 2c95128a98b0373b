/*
 * Shows SFP modules as a table whose layout comes from a constant template and whose behaviour
 * comes from the base dialog. AddRecord and RefreshRecord each pack their long argument list into
 * one SfpModuleValues, which then makes a new row or goes to the base to update one. The id
 * travels inside those values, so adding, refreshing and finding must use the same id for a
 * module.
 */
#include "tellan/DlgInputStatusSFP.h"

namespace VkControl {

namespace {

// Only the two Ignore Power columns carry true as their third value.
constexpr tellan::SfpColumn kInputSfpColumns[] = {
    {"SFP", 40, false},         {"Installed", 60, false}, {"Vendor Name", 100, false},  {"Part Number", 160, false},
    {"Temperature", 90, false}, {"Voltage", 100, false},  {"RX Power1", 80, false},     {"Ignore Power1", 100, true},
    {"Signal1", 60, false},     {"RX Power2", 80, false}, {"Ignore Power2", 100, true}, {"Signal2", 60, false},
};
constexpr tellan::SfpDialogTemplate kInputSfpTemplate{
    CDlgInputStatusSFP::IDD, QSize(603, 272), CDlgInputStatusSFP::kReportId, kInputSfpColumns, tellan::kInputSfpRow};

}  // namespace

CDlgInputStatusSFP::CDlgInputStatusSFP(QWidget* parent) : CardSfpDialog(kInputSfpTemplate, parent) {}

CDlgInputStatusSFP::~CDlgInputStatusSFP() = default;

// The argument order is not the column order: signal1 and signal2 come last, while the Signal1
// column stands before RX Power2. Neighbouring bool, int and uint32_t arguments convert silently,
// so a swapped pair would still compile.
void CDlgInputStatusSFP::AddRecord(uint16_t id, int installed, bool partFlag, const QString& vendor,
                                   const QString& part, bool temperatureFlag, const QString& temperature,
                                   bool voltageFlag, const QString& voltage, bool power1Flag, const QString& power1,
                                   uint32_t colour1, int ignore1, bool power2Flag, const QString& power2,
                                   uint32_t colour2, int ignore2, bool signal1, bool signal2) {
  AddModule(std::make_unique<CInputSFPRecord>(tellan::SfpModuleValues(
      id, installed, partFlag, vendor, part, temperatureFlag, temperature, voltageFlag, voltage, power1Flag, power1,
      colour1, ignore1, power2Flag, power2, colour2, ignore2, signal1, signal2)));
}

void CDlgInputStatusSFP::RefreshRecord(uint16_t id, int installed, bool partFlag, const QString& vendor,
                                       const QString& part, bool temperatureFlag, const QString& temperature,
                                       bool voltageFlag, const QString& voltage, bool power1Flag, const QString& power1,
                                       uint32_t colour1, int ignore1, bool power2Flag, const QString& power2,
                                       uint32_t colour2, int ignore2, bool signal1, bool signal2) {
  // Takes the same values in the same order as AddRecord, so a new field has to be added to both
  // calls.
  RefreshModule(tellan::SfpModuleValues(id, installed, partFlag, vendor, part, temperatureFlag, temperature,
                                        voltageFlag, voltage, power1Flag, power1, colour1, ignore1, power2Flag, power2,
                                        colour2, ignore2, signal1, signal2));
}

CInputSFPRecord* CDlgInputStatusSFP::FindRecord(uint16_t id) const {
  // Null from FindModule stays null through the cast, so callers must check the result.
  return dynamic_cast<CInputSFPRecord*>(FindModule(id));
}

}  // namespace VkControl
