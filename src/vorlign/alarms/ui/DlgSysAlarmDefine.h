#pragma once
// "System Alarm Types": one row per event code of the system-alarm
// catalogue with a choice of its type. Apply and OK set the chosen types,
// which count at once for every later event, and save SystemAlarm.xml.
#include "vkdialog/DialogBase.h"

namespace vkreport {
class ReportControl;
}

namespace VkAlarm {

class CDlgSysAlarmDefine : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 221;
  static constexpr int IDC_REPORT = 154;
  static constexpr int IDC_APPLY = 1034;
  static constexpr int kColumnCount = 4;

  explicit CDlgSysAlarmDefine(QWidget* parent = nullptr);
  ~CDlgSysAlarmDefine() override;

  bool OnInitDialog();
  // One row per definition of the catalogue, by position.
  void AddSysAlarm();
  void OnButtonApply();

  vkreport::ReportControl* GetReportControl() const { return report_; }

 protected:
  bool OnCommand(int id) override;
  void OnOK() override;

 private:
  vkreport::ReportControl* report_ = nullptr;
};

}  // namespace VkAlarm
