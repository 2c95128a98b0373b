#pragma once
// One fan of the frame-controller status report: "Fan<n>", "On" or "Off" and
// the host's error text. The Status cell of a fan that is off is drawn bold
// on red.
#include <cstdint>

#include "vkdialog/ReportRecord.h"

namespace VkControl {

class CFanStatusRecord : public vkreport::ReportRecord {
 public:
  static constexpr COLORREF kOffBack = 0x0000FF;  // RGB(255, 0, 0)

  CFanStatusRecord(uint16_t fanId, bool on, const QString& errorText);

  uint16_t GetFanId() const { return m_nFanId; }
  bool IsOn() const { return m_bOn != 0; }
  void Update(bool on, const QString& errorText);

  void GetItemMetrics(const vkreport::ReportDrawArgs& args, vkreport::ReportItemMetrics& metrics) override;

 private:
  uint16_t m_nFanId;
  uint8_t m_bOn;
};

}  // namespace VkControl
