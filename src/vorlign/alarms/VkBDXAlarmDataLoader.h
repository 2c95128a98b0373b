#pragma once
// Reads the "Card/Alarms" element of a BDX description file.
#include <filesystem>

#include "vorlign/core/VkDataLoader.h"

namespace VkAlarm {

class CVkBoardBDXAlarm;

class CVkBDXAlarmDataLoader : public CVkDataLoader {
 public:
  ~CVkBDXAlarmDataLoader() override;

  // Appends the definitions of every "Alarm" (its first "AlarmDetail") to the
  // record. False when the file cannot be read (with a log line) or has no
  // "Card/Alarms" (without one).
  bool LoadBDF(const std::filesystem::path& path, CVkBoardBDXAlarm& record);
};

}  // namespace VkAlarm
