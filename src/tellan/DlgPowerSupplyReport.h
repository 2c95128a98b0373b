#pragma once
// The frame's overall power and one row per power supply, with readings out
// of range in red. A double click on a row posts the row's id to the host.
#include <cstdint>

#include "vkdialog/DialogEx.h"
#include "vkdialog/ReportNotify.h"

namespace vkreport {
class ReportControl;
}

namespace VkControl {

class CPowerRecord;

class CDlgPowerSupplyReport : public CDialogEx, public vkreport::ReportNotifyReceiver {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 1824;
  static constexpr int kReportId = 6232;

  explicit CDlgPowerSupplyReport(QWidget* parent = nullptr);
  ~CDlgPowerSupplyReport() override;

  void SetOverAllPower(int watts);
  void AddRecord(uint16_t id, int present, uint16_t errors, bool fan1Good, bool fan2Good, double power, double current,
                 bool currentValid, double voltage, bool voltageValid, int temperature, bool temperatureValid);
  void RefreshRecord(uint16_t id, int present, uint16_t errors, bool fan1Good, bool fan2Good, double power,
                     double current, bool currentValid, double voltage, bool voltageValid, int temperature,
                     bool temperatureValid);

  vkreport::ReportControl* GetReport() const { return m_pReport; }
  platform::LRESULT OnReportNotify(vkreport::ReportNotify& notify) override;

 protected:
  CPowerRecord* FindRecord(uint16_t id) const;

 private:
  vkreport::ReportControl* m_pReport = nullptr;
};

}  // namespace VkControl
