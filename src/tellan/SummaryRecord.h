#pragma once
// One card of the frame summary: its id, whether it is active, the port it
// talks on, its error count, and a "Reset" button while it was added active.
#include <cstdint>

#include "vkdialog/ReportRecord.h"

namespace VkControl {

class CSummaryRecord : public vkreport::ReportRecord {
 public:
  static constexpr int kResetButtonWidth = 70;

  CSummaryRecord(uint16_t id, int active, bool portA, uint16_t errors);

  uint16_t GetRecordId() const { return m_nId; }
  // Active rows show the port and count and leave "Clear" alone; inactive
  // rows show "-" everywhere and lose the "Reset" button for good.
  void Refresh(int active, bool portA, uint16_t errors);

 private:
  uint16_t m_nId;
};

}  // namespace VkControl
