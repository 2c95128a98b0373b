/*
 * Describes the SFP report of an output card and passes its data on to the shared SFP dialog,
 * which does the work. The constructor hands over a template with the dialog id, size, columns and
 * row layout. AddRecord and RefreshRecord pack their arguments into the same SfpModuleValues, so a
 * new row and a refreshed one are built from identical data. FindRecord narrows the base's lookup
 * to the record type that AddRecord creates.
 */
#include "tellan/DlgOutputStatusSFP.h"

namespace VkControl {

namespace {

// The column order must stay in step with kOutputSfpRow, which is passed beside it in the
// template. The flag is true just for the two "Ignore Power" columns.
constexpr tellan::SfpColumn kOutputSfpColumns[] = {
    {"SFP", 40, false},         {"Installed", 60, false},     {"Vendor Name", 100, false}, {"Part Number", 160, false},
    {"Temperature", 90, false}, {"Voltage", 60, false},       {"TX Power1", 80, false},    {"Ignore Power1", 100, true},
    {"TX Power2", 80, false},   {"Ignore Power2", 100, true},
};
constexpr tellan::SfpDialogTemplate kOutputSfpTemplate{CDlgOutputStatusSFP::IDD, QSize(477, 272),
                                                       CDlgOutputStatusSFP::kReportId, kOutputSfpColumns,
                                                       tellan::kOutputSfpRow};

}  // namespace

CDlgOutputStatusSFP::CDlgOutputStatusSFP(QWidget* parent) : CardSfpDialog(kOutputSfpTemplate, parent) {}

CDlgOutputStatusSFP::~CDlgOutputStatusSFP() = default;

void CDlgOutputStatusSFP::AddRecord(uint16_t id, int installed, bool partFlag, const QString& vendor,
                                    const QString& part, bool temperatureFlag, const QString& temperature,
                                    bool voltageFlag, const QString& voltage, bool power1Flag, const QString& power1,
                                    uint32_t colour1, int ignore1, bool power2Flag, const QString& power2,
                                    uint32_t colour2, int ignore2) {
  // Many neighbours share a type, such as the texts and the two power groups, so a swapped
  // argument would compile and show up only as a wrong cell.
  AddModule(std::make_unique<COutputSFPRecord>(
      tellan::SfpModuleValues(id, installed, partFlag, vendor, part, temperatureFlag, temperature, voltageFlag, voltage,
                              power1Flag, power1, colour1, ignore1, power2Flag, power2, colour2, ignore2)));
}

void CDlgOutputStatusSFP::RefreshRecord(uint16_t id, int installed, bool partFlag, const QString& vendor,
                                        const QString& part, bool temperatureFlag, const QString& temperature,
                                        bool voltageFlag, const QString& voltage, bool power1Flag,
                                        const QString& power1, uint32_t colour1, int ignore1, bool power2Flag,
                                        const QString& power2, uint32_t colour2, int ignore2) {
  // The id travels inside the values; nothing else in this call tells RefreshModule which row is
  // meant.
  RefreshModule(tellan::SfpModuleValues(id, installed, partFlag, vendor, part, temperatureFlag, temperature,
                                        voltageFlag, voltage, power1Flag, power1, colour1, ignore1, power2Flag, power2,
                                        colour2, ignore2));
}

COutputSFPRecord* CDlgOutputStatusSFP::FindRecord(uint16_t id) const {
  // The result is null both for an unknown id and for a row of another type, so callers have to
  // test it.
  return dynamic_cast<COutputSFPRecord*>(FindModule(id));
}

}  // namespace VkControl
