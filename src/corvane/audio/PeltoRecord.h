#pragma once
// One Pelto module of the Pelto summary: name, slot, presence, address,
// output range, serial number, sync reference, temperature and power. Absent
// modules show "-"; faults are drawn bold (red temperature, red "Error",
// yellow "N/A" power).
#include <QString>
#include <cstdint>

#include "vkdialog/ReportRecord.h"

namespace VkControl {

// The values of a row that a refresh rewrites.
struct PeltoRow {
  int present = 0;
  QString ip, range, serial, sync;
  bool temperatureGood = true;
  uint16_t temperature = 0;
  QString power;
};

class CPeltoRecord : public vkreport::ReportRecord {
 public:
  static constexpr int kColumns = 9;

  CPeltoRecord(uint16_t moduleId, const QString& name, const QString& slot, const PeltoRow& row);

  uint16_t GetModuleId() const { return m_nModuleId; }
  bool IsTemperatureGood() const { return m_bTemperatureGood; }
  // Items 2 to 8 and the flag; name and slot stay.
  void Refresh(const PeltoRow& row);

  void GetItemMetrics(const vkreport::ReportDrawArgs& args, vkreport::ReportItemMetrics& metrics) override;

 private:
  uint16_t m_nModuleId;
  bool m_bTemperatureGood = true;
};

}  // namespace VkControl
