#pragma once
// One row of the crosspoint scratchpad: the output, the input routed to it
// ("-" for none), the input to take and the Sync2 flag.
#include <cstdint>

#include "vkdialog/ReportRecord.h"

class CMessageRecordItemCheck;

namespace VkControl {

class CXTPReportRecordItemScratch;

class CScratchRecord : public vkreport::ReportRecord {
 public:
  // The status 0xFFFF shows as "-".
  CScratchRecord(uint16_t output, uint16_t status, uint16_t maximum);

  uint16_t GetOutput() const { return m_nOutput; }
  void SetStatus(uint16_t status);
  QString GetStatusText() const;
  uint16_t GetScratch() const;
  void SetScratch(uint16_t input);
  bool IsSync2() const;
  void SetSync2(bool sync2);

  static QString StatusText(uint16_t status);

 private:
  uint16_t m_nOutput;
  vkreport::ReportRecordItemText* m_pStatus;
  CXTPReportRecordItemScratch* m_pScratch;
  CMessageRecordItemCheck* m_pSync2;
};

}  // namespace VkControl
