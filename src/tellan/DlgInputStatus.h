#pragma once
// One input card: temperature, power rails, errors, port, board type and
// FPGA revision, its power switch, and one report row per input with its
// signal (and, on fiber cards, the SFP power and module).
#include <cstdint>

#include "tellan/DlgCardStatus.h"

namespace VkControl {

class CInputSignalRecord;

class CDlgInputStatus : public tellan::CardStatusDialog {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 1810;
  static constexpr int kReportId = 6138;

  explicit CDlgInputStatus(QWidget* parent = nullptr);
  ~CDlgInputStatus() override;

  void AddSignalRecord(uint16_t id, const QString& boardInput, const QString& frameInput, int signal);
  void AddSFPSignalRecord(uint16_t id, const QString& boardInput, const QString& frameInput, int signal,
                          const QString& sfpPower, uint32_t colour, const QString& sfp);
  // The first row of the id; the report is repopulated also without one.
  void SetSignal(uint16_t id, int signal);
  void SetSFPSignal(uint16_t id, int signal, const QString& sfpPower, uint32_t colour, const QString& sfp);

 protected:
  using tellan::CardStatusDialog::InitData;
  using tellan::CardStatusDialog::RefreshDialog;
  void InitSignalReport(bool withSFP);

 private:
  CInputSignalRecord* FindRecord(uint16_t id) const;
};

}  // namespace VkControl
