#pragma once
// One power supply: type, power, voltage, current, errors, revision, port
// and its temperature on a gauge.
#include "vkdialog/DialogEx.h"

class CSliderCtrlEx;

namespace VkControl {

class CDlgPowerStatus : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 1815;
  static constexpr int kGaugeId = 44000;

  explicit CDlgPowerStatus(QWidget* parent = nullptr);
  ~CDlgPowerStatus() override;

  void InitDataPower(const QString& type, const QString& errors, const QString& current, const QString& voltage,
                     const QString& power, const QString& revision, const QString& port, int temperature);

  CSliderCtrlEx* GetGauge() const { return m_pGauge; }

 private:
  CSliderCtrlEx* m_pGauge = nullptr;
};

}  // namespace VkControl
