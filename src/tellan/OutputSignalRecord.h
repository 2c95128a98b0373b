#pragma once
// One output of an output card's signal report: board and frame output, data
// lock, the frame input routed to it and its picture settings; the SFP
// variant adds the SFP power (on its colour) and the SFP module text.
#include <QString>
#include <cstdint>

#include "vkdialog/ReportRecord.h"

namespace VkControl {

class COutputSignalRecord : public vkreport::ReportRecord {
 public:
  COutputSignalRecord(uint16_t id, const QString& boardOutput, const QString& frameOutput, const QString& dataLock,
                      const QString& frameInput, const QString& forceLock, const QString& aspect, bool safeGraticule,
                      bool sideCrop, bool focusMode);
  ~COutputSignalRecord() override;

  void SetDataLock(const QString& dataLock);
  void SetFrameInput(const QString& frameInput);
  // Force lock, aspect and the three picture flags ("Yes" or "No").
  void SetPicture(const QString& forceLock, const QString& aspect, bool safeGraticule, bool sideCrop, bool focusMode);
};

class COutputSFPSignalRecord : public COutputSignalRecord {
 public:
  COutputSFPSignalRecord(uint16_t id, const QString& boardOutput, const QString& frameOutput, const QString& dataLock,
                         const QString& frameInput, const QString& forceLock, const QString& aspect, bool safeGraticule,
                         bool sideCrop, bool focusMode, const QString& sfpPower, uint32_t colour, const QString& sfp);
  ~COutputSFPSignalRecord() override;

  void SetSFP(const QString& sfpPower, uint32_t colour, const QString& sfp);
};

}  // namespace VkControl
