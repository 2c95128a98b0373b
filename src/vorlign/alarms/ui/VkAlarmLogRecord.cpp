/*
 * Fills one alarm pane row from a log record and decides how it is drawn. The constructor adds the
 * cells in the order of the Column enum, which GetStatusItem and the pane rely on when they fetch
 * a cell by position. The texts are taken once, so later changes to the record reach the row when
 * the pane sets them.
 */
#include "vorlign/alarms/ui/VkAlarmLogRecord.h"

#include <array>

#include "vkshared/ColorRef.h"
#include "vorlign/alarms/AlarmPaneRules.h"
#include "vorlign/core/SharedConstants.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace VkAlarm {

CVkAlarmLogRecord::CVkAlarmLogRecord(CVkAlarmLogData* record, const CVkDevicePtr& device)
    : record_(record), device_(device) {
  const int32_t type = record->GetAlarmType();
  AddItem(std::make_unique<vkreport::ReportRecordItemText>(
      QString::fromStdString(FormatRaisedTime(record->GetRaisedTime(), CVkDateTime::GetCurrentTime().GetYear()))));
  // Types outside 0 to 3 never reach the log; the guard keeps the index safe.
  const std::string typeName = type >= 0 && type < static_cast<int32_t>(AlarmLevelCodeNames.size())
                                   ? std::string(AlarmLevelCodeNames[type])
                                   : "";
  AddItem(std::make_unique<vkreport::ReportRecordItemText>(QString::fromStdString(typeName)));
  // Code 12 with the message "Fan stopped" gives "[12]Fan stopped".
  std::string message(1, '[');
  message += std::to_string(record->GetAlarmCode());
  message += ']';
  message += record->GetMessage();
  AddItem(std::make_unique<vkreport::ReportRecordItemText>(QString::fromStdString(message)));
  AddItem(std::make_unique<vkreport::ReportRecordItemText>(QString::fromStdString(record->GetLocation())));
  AddItem(std::make_unique<vkreport::ReportRecordItemText>(QString::fromStdString(record->GetName())));
  std::string duration;
  // Type 3 gets an empty duration. A fixed alarm's duration ends at its fixed time, an open one's
  // at the present.
  if (type != 3) {
    const CVkDateTime end = record->GetFixed() ? record->GetFixedTime() : CVkDateTime::GetCurrentTime();
    duration = FormatDuration(end.GetTotalSeconds() - record->GetRaisedTime().GetTotalSeconds());
  }
  AddItem(std::make_unique<vkreport::ReportRecordItemText>(QString::fromStdString(duration)));
  // The first flag is acknowledged, the second fixed; the pane's clicks and drawing use them in
  // that order.
  AddItem(std::make_unique<CMessageRecordItemAlarmStatus>(record->GetAcknowledged(), record->GetFixed()));
  SetId(record->GetIndex());
}

CVkAlarmLogRecord::~CVkAlarmLogRecord() = default;

CVkDevicePtr CVkAlarmLogRecord::GetDevice() {
  if (CVkDevicePtr device = device_.lock()) return device;
  if (!record_) return nullptr;
  // Found again by id and cached, so the next call need not search while the device lives.
  CVkDevicePtr device = CVkDBHarnwell::GetInstance()->GetDevice(record_->GetDeviceID());
  device_ = device;
  return device;
}

CMessageRecordItemAlarmStatus* CVkAlarmLogRecord::GetStatusItem() const {
  return dynamic_cast<CMessageRecordItemAlarmStatus*>(GetItem(kStatus));
}

void CVkAlarmLogRecord::GetItemMetrics(const vkreport::ReportDrawArgs&, vkreport::ReportItemMetrics& metrics) {
  CMessageRecordItemAlarmStatus* status = GetStatusItem();
  if (!status || !record_) return;
  // Reads the status item's flags, so a click in the pane shows once the row is redrawn.
  if (status->GetFirstFlag() == 0) metrics.bold = true;
  if (record_->GetAlarmType() == 2 && status->GetSecondFlag() == 0 &&
      CVkWorkSpace::GetInstance()->GetShowAlarmInRed() != 0)
    metrics.textColor = RGB(153, 0, 0);
}

std::string CVkAlarmLogRecord::FormatRaisedTime(const CVkDateTime& raised, int currentYear) {
  // English month names whatever the locale.
  static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The month is checked before it becomes an index: month 3 reads kMonths[2], "Mar", while 0 or
  // 13 would read outside the array.
  if (!raised.IsValid() || raised.GetMonth() < 1 || raised.GetMonth() > 12) return std::string();
  const std::string month = kMonths[raised.GetMonth() - 1];
  return month + raised.Format(raised.GetYear() == currentYear ? " %d-%H:%M:%S" : " %d %Y-%H:%M:%S");
}

}  // namespace VkAlarm
