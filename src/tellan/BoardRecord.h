#pragma once
// One card of a frame's board report: its number (kept for an absent card
// too), whether its power and temperature are good, and the eight cells.
// A bad power or temperature cell is drawn bold on red.
#include <QString>
#include <cstdint>

#include "vkdialog/ReportRecord.h"

namespace VkControl {

class CBoardRecord : public vkreport::ReportRecord {
 public:
  static constexpr uint32_t kAlarmBack = 0x0000FF;  // RGB(255, 0, 0)

  CBoardRecord(uint16_t card, int present, bool standby, const QString& type, uint16_t errors, bool powerGood,
               int temperature, bool temperatureGood, const QString& revision, int powered);

  uint16_t GetCardNumber() const { return m_nCard; }
  // Rewrites the flags and all eight texts.
  void Refresh(int present, bool standby, const QString& type, uint16_t errors, bool powerGood, int temperature,
               bool temperatureGood, const QString& revision, int powered);

  void GetItemMetrics(const vkreport::ReportDrawArgs& args, vkreport::ReportItemMetrics& metrics) override;

 private:
  uint16_t m_nCard;
  uint8_t m_bPowerGood = 1;
  uint8_t m_bTemperatureGood = 1;
};

}  // namespace VkControl
