/*
 * Builds the rows of an input card's report. Cells are appended in column order, so the sequence
 * of AddItem calls fixes the indexes used later: the base constructor makes cells 0 to 2 and the
 * SFP constructor then appends 3 and 4.
 */
#include "tellan/InputSignalRecord.h"

#include "vkdialog/MessageRecordItemCheck.h"

namespace VkControl {

CInputSignalRecord::CInputSignalRecord(uint16_t id, const QString& boardInput, const QString& frameInput, int signal) {
  SetId(id);
  AddItem(std::make_unique<vkreport::ReportRecordItemText>(boardInput));
  AddItem(std::make_unique<vkreport::ReportRecordItemText>(frameInput));
  // AddItem takes ownership; the returned pointer is kept so that SetSignal can reach the check
  // box.
  m_pSignal = AddItem(std::make_unique<CMessageRecordItemCheck>(signal != 0));
}

CInputSignalRecord::~CInputSignalRecord() = default;

void CInputSignalRecord::SetSignal(int signal) { m_pSignal->SetChecked(signal != 0); }

CInputSFPSignalRecord::CInputSFPSignalRecord(uint16_t id, const QString& boardInput, const QString& frameInput,
                                             int signal, const QString& sfpPower, uint32_t colour, const QString& sfp)
    : CInputSignalRecord(id, boardInput, frameInput, signal) {
  // Both start empty because SetSFP fills them.
  AddItem(std::make_unique<vkreport::ReportRecordItemText>());
  AddItem(std::make_unique<vkreport::ReportRecordItemText>());
  SetSFP(sfpPower, colour, sfp);
}

CInputSFPSignalRecord::~CInputSFPSignalRecord() = default;

void CInputSFPSignalRecord::SetSFP(const QString& sfpPower, uint32_t colour, const QString& sfp) {
  GetItem(3)->SetCaption(sfpPower);
  GetItem(3)->SetBackgroundColor(colour);
  GetItem(4)->SetCaption(sfp);
}

}  // namespace VkControl
