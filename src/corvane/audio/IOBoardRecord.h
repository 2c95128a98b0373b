#pragma once
// One I/O port of the ports summary: whether a board is present, its type,
// range, sync reference, temperature and its supplies and fans. Absent ports
// show "-"; faults are drawn bold (red temperature, red "Error", yellow "N/A").
#include <QString>
#include <cstdint>

#include "vkdialog/ReportRecord.h"

namespace VkControl {

// The values of one row, as the host hands them over.
struct IOBoardRow {
  int present = 0;
  unsigned boardType = 0;
  QString type, range, sync;
  bool temperatureGood = true;
  uint16_t temperature = 0;
  bool supply1[2] = {false, false};
  bool supply2[2] = {false, false};
};

class CIOBoardRecord : public vkreport::ReportRecord {
 public:
  static constexpr int kColumns = 10;

  CIOBoardRecord(uint16_t portId, const IOBoardRow& row);

  uint16_t GetPortId() const { return m_nPortId; }
  uint16_t GetBoardType() const { return m_nBoardType; }
  bool IsTemperatureGood() const { return m_bTemperatureGood; }
  // Items 1 to 9 and the flags; an absent port also takes every supply flag as set.
  void Refresh(const IOBoardRow& row, bool refresh = true);

  void GetItemMetrics(const vkreport::ReportDrawArgs& args, vkreport::ReportItemMetrics& metrics) override;

 private:
  uint16_t m_nPortId;
  uint16_t m_nBoardType = 0;
  bool m_bTemperatureGood = true;
  bool m_bSupply1[2] = {false, false};
  bool m_bSupply2[2] = {false, false};
};

}  // namespace VkControl
