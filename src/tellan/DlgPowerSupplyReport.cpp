/*
 * Shows the total power in an edit and the supplies in a report, one CPowerRecord per row.
 * AddRecord appends a row, and RefreshRecord finds it again by id and replaces its readings. Both
 * go through SupplyValues, so they map the readings alike. The dialog is also the report's
 * notification receiver and turns a double click into a message to its own window.
 */
#include "tellan/DlgPowerSupplyReport.h"

#include <QGroupBox>
#include <QLineEdit>

#include "tellan/FcDialogSupport.h"
#include "tellan/PowerRecord.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/ReportControl.h"
#include "vkshared/FcDialogMessages.h"

namespace VkControl {

namespace {

PowerSupplyValues SupplyValues(int present, uint16_t errors, bool fan1Good, bool fan2Good, double power, double current,
                               bool currentValid, double voltage, bool voltageValid, int temperature,
                               bool temperatureValid) {
  // This order is that of the fields of PowerSupplyValues. Neighbouring numbers and flags convert
  // silently, so a change there must be followed here.
  return {present,      errors,  fan1Good,     fan2Good,    power,           current,
          currentValid, voltage, voltageValid, temperature, temperatureValid};
}

}  // namespace

CDlgPowerSupplyReport::CDlgPowerSupplyReport(QWidget* parent) : CDialogEx(IDD, parent) {
  setFixedSize(MapDialogSize(QSize(449, 181)));
  vkui::AddLabel(*this, -1, QStringLiteral("Overall Power"), QRect(7, 10, 60, 10));
  vkui::AddReadOnlyEdit(*this, 6233, QRect(70, 7, 80, 14))->setAlignment(Qt::AlignCenter);
  // The untitled group box is both the frame and the measure for the report, so it must be created
  // before its geometry is read below.
  QGroupBox* place = vkui::AddGroup(*this, 6234, QString(), QRect(7, 28, 435, 146));
  // Exactly over the group box.
  m_pReport = tellan::MakeReport(
      *this, kReportId, place->geometry(),
      {"Card #", "Active", "Errors", "Fan1", "Fan2", "Power", "Current", "Voltage", "Temperature"}, 40, this);
}

CDlgPowerSupplyReport::~CDlgPowerSupplyReport() = default;

void CDlgPowerSupplyReport::SetOverAllPower(int watts) {
  vkui::SetControlText(*this, 6233, QString::asprintf("%d W", watts));
}

void CDlgPowerSupplyReport::AddRecord(uint16_t id, int present, uint16_t errors, bool fan1Good, bool fan2Good,
                                      double power, double current, bool currentValid, double voltage,
                                      bool voltageValid, int temperature, bool temperatureValid) {
  m_pReport->AddRecord(
      std::make_unique<CPowerRecord>(id, SupplyValues(present, errors, fan1Good, fan2Good, power, current, currentValid,
                                                      voltage, voltageValid, temperature, temperatureValid)));
  // A new row needs Populate to rebuild the list, whereas a refresh gets by with UpdateRecord for
  // its one row.
  m_pReport->Populate();
}

void CDlgPowerSupplyReport::RefreshRecord(uint16_t id, int present, uint16_t errors, bool fan1Good, bool fan2Good,
                                          double power, double current, bool currentValid, double voltage,
                                          bool voltageValid, int temperature, bool temperatureValid) {
  CPowerRecord* record = FindRecord(id);
  // Readings for an id that was never added are dropped; no row is created for them.
  if (!record) return;
  record->Refresh(SupplyValues(present, errors, fan1Good, fan2Good, power, current, currentValid, voltage, voltageValid,
                               temperature, temperatureValid));
  m_pReport->UpdateRecord(record);
}

CPowerRecord* CDlgPowerSupplyReport::FindRecord(uint16_t id) const {
  // Rows carry their id as the report's record id.
  return dynamic_cast<CPowerRecord*>(m_pReport->FindRecord(id));
}

platform::LRESULT CDlgPowerSupplyReport::OnReportNotify(vkreport::ReportNotify& notify) {
  if (notify.code != vkreport::REPORT_NM_DBLCLK) return 0;
  // The cast gives null when the notification carries no power record, and then nothing is posted.
  // PostMessage only queues the message, so the host acts on it after the report has finished with
  // the click.
  if (auto* record = dynamic_cast<CPowerRecord*>(notify.record))
    platform::PostMessage(GetSafeHwnd(), vkmsg::WM_FCDLG_REPORT_DBLCLK, record->GetPowerId(), 0);
  return 0;
}

}  // namespace VkControl
