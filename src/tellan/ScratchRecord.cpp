/*
 * Builds one scratchpad row of four cells and gives typed access to them. Only the output number
 * is also kept as a member; status, scratch input and Sync2 live in their cells, and the getters
 * read them back from there.
 */
#include "tellan/ScratchRecord.h"

#include "tellan/XTPReportRecordItemScratch.h"
#include "vkdialog/MessageRecordItemCheck.h"

namespace VkControl {

CScratchRecord::CScratchRecord(uint16_t output, uint16_t status, uint16_t maximum) : m_nOutput(output) {
  SetId(output);
  AddItem(std::make_unique<vkreport::ReportRecordItemText>(QString::number(output)))->SetEditable(false);
  m_pStatus = AddItem(std::make_unique<vkreport::ReportRecordItemText>(StatusText(status)));
  m_pStatus->SetEditable(false);
  m_pScratch = AddItem(std::make_unique<CXTPReportRecordItemScratch>(0, maximum));
  m_pSync2 = AddItem(std::make_unique<CMessageRecordItemCheck>(false));
}

// 0 is an ordinary number here: it shows as "0", while 65535 gives the dash.
QString CScratchRecord::StatusText(uint16_t status) {
  return status == 0xFFFF ? QStringLiteral("-") : QString::number(status);
}

void CScratchRecord::SetStatus(uint16_t status) { m_pStatus->SetValue(StatusText(status)); }

// Returns the text of the cell, so "-" and not 65535 after such a status.
QString CScratchRecord::GetStatusText() const { return m_pStatus->GetValue(); }

uint16_t CScratchRecord::GetScratch() const { return m_pScratch->GetValue(); }

void CScratchRecord::SetScratch(uint16_t input) { m_pScratch->SetValue(input); }

bool CScratchRecord::IsSync2() const { return m_pSync2->IsChecked(); }

void CScratchRecord::SetSync2(bool sync2) { m_pSync2->SetChecked(sync2); }

}  // namespace VkControl
