/*
 * Holds a number that cannot exceed its maximum: construction and typed edits both go through
 * SetValue. With a maximum of 32, an input of 40 is stored as 32.
 */
#include "tellan/XTPReportRecordItemScratch.h"

#include <algorithm>

#include "platform/Text.h"

namespace VkControl {

CXTPReportRecordItemScratch::CXTPReportRecordItemScratch(uint16_t input, uint16_t maximum) : m_nMaximum(maximum) {
  // Reads m_nMaximum, which the initialiser list has already set.
  SetValue(input);
}

void CXTPReportRecordItemScratch::SetValue(uint16_t input) { m_nValue = std::min(input, m_nMaximum); }

QString CXTPReportRecordItemScratch::GetCaption(const vkreport::ReportColumn*) const {
  return m_nValue == 0 ? QString() : QString::number(m_nValue);
}

void CXTPReportRecordItemScratch::OnEditChanged(const QString& text) {
  SetValue(static_cast<uint16_t>(platform::ReadInt(text.toStdString())));
}

}  // namespace VkControl
