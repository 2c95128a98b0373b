#pragma once
// One power supply of a frame's power-supply report: its id and whether its
// current, voltage and temperature are in range; a reading out of range is
// drawn bold on red. The fan cells are never highlighted.
#include <QString>
#include <cstdint>

#include "vkdialog/ReportRecord.h"

namespace VkControl {

struct PowerSupplyValues {
  int present = 0;  // 0: absent
  uint16_t errors = 0;
  bool fan1Good = false;
  bool fan2Good = false;
  double power = 0;
  double current = 0;
  bool currentValid = true;
  double voltage = 0;
  bool voltageValid = true;
  int temperature = 0;
  bool temperatureValid = true;
};

class CPowerRecord : public vkreport::ReportRecord {
 public:
  static constexpr uint32_t kAlarmBack = 0x0000FF;  // RGB(255, 0, 0)

  CPowerRecord(uint16_t id, const PowerSupplyValues& values);
  ~CPowerRecord() override;

  uint16_t GetPowerId() const { return m_nId; }
  // Rewrites the nine cells and the flags; an absent supply has all flags true.
  void Refresh(const PowerSupplyValues& values);

  void GetItemMetrics(const vkreport::ReportDrawArgs& args, vkreport::ReportItemMetrics& metrics) override;

 private:
  uint16_t m_nId;
  bool m_bCurrentValid = true;
  bool m_bVoltageValid = true;
  bool m_bTemperatureValid = true;
};

}  // namespace VkControl
