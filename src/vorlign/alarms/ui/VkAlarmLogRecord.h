#pragma once
// One row of the alarm pane: the seven cells of an alarm-log record. The
// record belongs to the log manager; the device is held weakly and found
// again by the record's device id when it is gone.
#include <memory>

#include "vkdialog/MessageRecordItemAlarmStatus.h"
#include "vkdialog/ReportRecord.h"
#include "vorlign/alarms/VkAlarmLogData.h"
#include "vorlign/devices/VkDevice.h"

namespace VkAlarm {

class CVkAlarmLogRecord : public vkreport::ReportRecord {
 public:
  enum Column { kDateTime = 0, kType, kMessage, kLocation, kName, kDuration, kStatus, kColumnCount };

  CVkAlarmLogRecord(CVkAlarmLogData* record, const CVkDevicePtr& device);
  ~CVkAlarmLogRecord() override;

  CVkAlarmLogData* GetAlarmLogData() const { return record_; }
  // The cached device, else the registry's device of the record's id.
  CVkDevicePtr GetDevice();
  CMessageRecordItemAlarmStatus* GetStatusItem() const;

  // Bold while unacknowledged; dark red for an unfixed major alarm when the
  // workspace asks for it.
  void GetItemMetrics(const vkreport::ReportDrawArgs& args, vkreport::ReportItemMetrics& metrics) override;

  // The "Date - Time" text: the year only when it is not the current one.
  static std::string FormatRaisedTime(const CVkDateTime& raised, int currentYear);

 private:
  CVkAlarmLogData* record_;
  std::weak_ptr<CVkDevice> device_;
};

}  // namespace VkAlarm
