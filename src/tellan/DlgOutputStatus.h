#pragma once
// One output card: temperature, power rails, errors, port, board type and
// FPGA revision, its power switch, and one report row per output with its
// data lock, routed frame input and picture settings (and, on fiber cards,
// the SFP power and module). Refreshes find their row by position.
#include <cstdint>

#include "tellan/DlgCardStatus.h"

namespace VkControl {

class COutputSignalRecord;

class CDlgOutputStatus : public tellan::CardStatusDialog {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 1812;
  static constexpr int kReportId = 6149;

  explicit CDlgOutputStatus(QWidget* parent = nullptr);
  ~CDlgOutputStatus() override;

  void AddSignalRecord(uint16_t id, const QString& boardOutput, const QString& frameOutput, const QString& dataLock,
                       const QString& frameInput, const QString& forceLock, const QString& aspect, bool safeGraticule,
                       bool sideCrop, bool focusMode);
  void AddSFPSignalRecord(uint16_t id, const QString& boardOutput, const QString& frameOutput, const QString& dataLock,
                          const QString& frameInput, const QString& forceLock, const QString& aspect,
                          bool safeGraticule, bool sideCrop, bool focusMode, const QString& sfpPower, uint32_t colour,
                          const QString& sfp);
  // Output n (from 1) is the row at position n - 1; no such row: nothing.
  void RefreshDataLockRate(uint16_t n, const QString& dataLock);
  void RefreshPhyInput(uint16_t n, const QString& frameInput);
  void RefreshForceLockRate(uint16_t n, const QString& forceLock, const QString& aspect, bool safeGraticule,
                            bool sideCrop, bool focusMode);
  void RefreshSFPSignal(uint16_t n, const QString& sfpPower, uint32_t colour, const QString& sfp);

 protected:
  using tellan::CardStatusDialog::InitData;
  using tellan::CardStatusDialog::RefreshDialog;
  void InitSignalReport(bool withSFP, bool hidePictureColumns, uint16_t boardType);
  COutputSignalRecord* FindRecord(uint16_t n) const;
};

}  // namespace VkControl
