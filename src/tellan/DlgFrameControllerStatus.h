#pragma once
// The health of a frame: both frame controllers' temperatures on gauges, the
// frame's seven SFP alarm thresholds and one report row per fan.
#include <cstdint>
#include <optional>

#include "vkdialog/DialogEx.h"

class CSliderCtrlEx;
namespace vkreport {
class ReportControl;
}

namespace VkControl {

class CFanStatusRecord;

class CDlgFrameControllerStatus : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 1803;
  static constexpr int kPrimaryGaugeId = 44002;
  static constexpr int kRedundantGaugeId = 44003;
  static constexpr int kFanReportId = 6221;

  explicit CDlgFrameControllerStatus(QWidget* parent = nullptr);
  ~CDlgFrameControllerStatus() override;

  void InitThreshold(const QString& highTemperature, const QString& highVoltage, const QString& lowVoltage,
                     const QString& highRxPower, const QString& lowRxPower, const QString& highTxPower,
                     const QString& lowTxPower);
  // A found side without a temperature reading shows an empty gauge.
  void InitDataFrameController(std::optional<int> primaryTemperature, bool primaryFound,
                               std::optional<int> redundantTemperature, bool redundantFound);
  void AddFanRecord(uint16_t fanId, bool on, const QString& errorText);
  void RefreshFanRecord(uint16_t fanId, bool on, const QString& errorText);

  CSliderCtrlEx* GetPrimaryGauge() const { return m_pPrimaryGauge; }
  CSliderCtrlEx* GetRedundantGauge() const { return m_pRedundantGauge; }
  vkreport::ReportControl* GetFanReport() const { return m_pFanReport; }

 protected:
  void SetPriZoneStatus(bool show);
  void SetRedZoneStatus(bool show);

 private:
  CSliderCtrlEx* m_pPrimaryGauge = nullptr;
  CSliderCtrlEx* m_pRedundantGauge = nullptr;
  vkreport::ReportControl* m_pFanReport = nullptr;
};

}  // namespace VkControl
