#pragma once
// One input of an input card's signal report: board input, frame input and a
// signal check box; the SFP variant adds the SFP power (on its colour) and
// the SFP module text.
#include <QString>
#include <cstdint>

#include "vkdialog/ReportRecord.h"

class CMessageRecordItemCheck;

namespace VkControl {

class CInputSignalRecord : public vkreport::ReportRecord {
 public:
  CInputSignalRecord(uint16_t id, const QString& boardInput, const QString& frameInput, int signal);
  ~CInputSignalRecord() override;

  // Ticked when the signal value is not 0.
  void SetSignal(int signal);
  CMessageRecordItemCheck* GetSignalItem() const { return m_pSignal; }

 private:
  CMessageRecordItemCheck* m_pSignal;
};

class CInputSFPSignalRecord : public CInputSignalRecord {
 public:
  CInputSFPSignalRecord(uint16_t id, const QString& boardInput, const QString& frameInput, int signal,
                        const QString& sfpPower, uint32_t colour, const QString& sfp);
  ~CInputSFPSignalRecord() override;

  void SetSFP(const QString& sfpPower, uint32_t colour, const QString& sfp);
};

}  // namespace VkControl
