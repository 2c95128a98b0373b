#pragma once
// Every card of a frame (or of one kind) in one report: present or absent,
// active or standby, type, errors, power, temperature, revision and power
// switch, with power and temperature alarms in red. A double click on a row
// posts the row's card number to the host.
#include <cstdint>

#include "vkdialog/DialogEx.h"
#include "vkdialog/ReportNotify.h"

namespace vkreport {
class ReportControl;
}

namespace VkControl {

class CBoardRecord;

class CDlgBoardReport : public CDialogEx, public vkreport::ReportNotifyReceiver {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 1823;
  static constexpr int kReportId = 6231;

  explicit CDlgBoardReport(QWidget* parent = nullptr);
  ~CDlgBoardReport() override;

  void AddRecord(uint16_t card, int present, bool standby, const QString& type, uint16_t errors, bool powerGood,
                 int temperature, bool temperatureGood, const QString& revision, int powered);
  void RefreshRecord(uint16_t card, int present, bool standby, const QString& type, uint16_t errors, bool powerGood,
                     int temperature, bool temperatureGood, const QString& revision, int powered);

  vkreport::ReportControl* GetReport() const { return m_pReport; }
  platform::LRESULT OnReportNotify(vkreport::ReportNotify& notify) override;

 protected:
  CBoardRecord* FindRecord(uint16_t card) const;
  void resizeEvent(QResizeEvent* e) override;

 private:
  vkreport::ReportControl* m_pReport = nullptr;
};

}  // namespace VkControl
