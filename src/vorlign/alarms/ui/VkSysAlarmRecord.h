#pragma once
// One row of the system-alarm types dialog: an event code of the catalogue
// with its name, its type chosen among the four alarm types, and the event
// table's description. The definition belongs to the catalogue.
#include <cstdint>

#include "vkdialog/ReportRecord.h"

namespace VkAlarm {

class CVkSystemAlarmData;

class CVkSysAlarmRecord : public vkreport::ReportRecord {
 public:
  static constexpr int kId = 0;
  static constexpr int kName = 1;
  static constexpr int kType = 2;
  static constexpr int kMessage = 3;

  explicit CVkSysAlarmRecord(CVkSystemAlarmData* definition);
  ~CVkSysAlarmRecord() override;

  // The chosen type; 0 after an exception.
  int32_t GetType();
  CVkSystemAlarmData* GetDefinition() const { return definition_; }

 private:
  CVkSystemAlarmData* definition_;
};

}  // namespace VkAlarm
