#pragma once
// The base of every row of the alarm-define dialog: what kind of row it is
// and, for a slot row, whether its parameter rows were built.
#include <cstdint>

#include "vkdialog/ReportRecord.h"

namespace VkAlarm {

// Row kinds.
inline constexpr int32_t ALARM_RECORD_DEVICE = 0;
inline constexpr int32_t ALARM_RECORD_SLOT = 1;
inline constexpr int32_t ALARM_RECORD_PARAMETER = 2;
inline constexpr int32_t ALARM_RECORD_BDX_GROUP = 3;
inline constexpr int32_t ALARM_RECORD_BDX_ALARM = 4;

class CVkAlarmConfigureRecord : public vkreport::ReportRecord {
 public:
  CVkAlarmConfigureRecord();
  ~CVkAlarmConfigureRecord() override;

  int32_t GetRecordType() const { return recordType_; }
  void SetRecordType(int32_t type) { recordType_ = type; }
  bool IsLoaded() const { return loaded_; }
  void SetLoaded(bool loaded) { loaded_ = loaded; }

 private:
  int32_t recordType_ = ALARM_RECORD_PARAMETER;
  bool loaded_ = false;
};

}  // namespace VkAlarm
