/*
 * Declares a card dialog that adds little to its base: the add and refresh calls take the values
 * of one module, with two sets of power, colour, ignore and signal, and the lookup returns the row
 * as its concrete type.
 */
#pragma once
// The SFP modules of one input card, one row per module (see CardSfpDialog).
#include "tellan/DlgCardSfp.h"

namespace VkControl {

class CDlgInputStatusSFP : public tellan::CardSfpDialog {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 1813;
  static constexpr int kReportId = 6150;

  explicit CDlgInputStatusSFP(QWidget* parent = nullptr);
  ~CDlgInputStatusSFP() override;

  void AddRecord(uint16_t id, int installed, bool partFlag, const QString& vendor, const QString& part,
                 bool temperatureFlag, const QString& temperature, bool voltageFlag, const QString& voltage,
                 bool power1Flag, const QString& power1, uint32_t colour1, int ignore1, bool power2Flag,
                 const QString& power2, uint32_t colour2, int ignore2, bool signal1, bool signal2);
  // The parameter list matches AddRecord's, so a caller passes the full set of values again, not
  // just the changed ones.
  void RefreshRecord(uint16_t id, int installed, bool partFlag, const QString& vendor, const QString& part,
                     bool temperatureFlag, const QString& temperature, bool voltageFlag, const QString& voltage,
                     bool power1Flag, const QString& power1, uint32_t colour1, int ignore1, bool power2Flag,
                     const QString& power2, uint32_t colour2, int ignore2, bool signal1, bool signal2);
  // The pointer is borrowed; the caller must not delete it.
  CInputSFPRecord* FindRecord(uint16_t id) const;
};

}  // namespace VkControl
