#pragma once
// The alarm definitions of each BDX type, read from the type's description
// file on first request and kept for the rest of the run. A type whose file
// has no readable "Alarms" element is not remembered and is read again at
// the next request.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/Sync.h"
#include "vorlign/alarms/VkBoardBDXAlarm.h"

namespace VkAlarm {

class CVkBDXAlarmManager {
 public:
  static CVkBDXAlarmManager* GetInstance();

  CVkBDXAlarmManager();
  ~CVkBDXAlarmManager();
  CVkBDXAlarmManager(const CVkBDXAlarmManager&) = delete;
  CVkBDXAlarmManager& operator=(const CVkBDXAlarmManager&) = delete;

  // True with the type's record in `record` (the manager keeps owning it);
  // false leaves `record` untouched. Serialised, the file read included.
  bool LoadBDXAlarm(const std::filesystem::path& bdxPath, const std::string& key, CVkBoardBDXAlarm*& record);
  void ClearMap();

 private:
  platform::CriticalSection lock_;
  std::map<std::string, std::unique_ptr<CVkBoardBDXAlarm>> cache_;
};

}  // namespace VkAlarm
