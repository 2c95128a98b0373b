#pragma once
// The Scratch cell of the crosspoint scratchpad: the input to take (0 =
// empty) and its maximum, fixed when the row is made; every assignment
// keeps the smaller of the two.
#include <cstdint>

#include "vkdialog/ReportRecordItem.h"

namespace VkControl {

class CXTPReportRecordItemScratch : public vkreport::ReportRecordItem {
 public:
  CXTPReportRecordItemScratch(uint16_t input, uint16_t maximum);

  uint16_t GetValue() const { return m_nValue; }
  uint16_t GetMaximum() const { return m_nMaximum; }
  void SetValue(uint16_t input);

  // Empty for 0, else the number.
  QString GetCaption(const vkreport::ReportColumn* column) const override;
  // The typed text as a decimal number (non-digits give 0), taken as 16 bits.
  void OnEditChanged(const QString& text) override;

 private:
  uint16_t m_nValue = 0;
  uint16_t m_nMaximum;
};

}  // namespace VkControl
