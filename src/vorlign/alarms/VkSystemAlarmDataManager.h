#pragma once
// The system-alarm catalogue: for each event code its type from
// SystemAlarm.xml and its format and description from the event table.
// Filled once at start; afterwards read from any thread without a lock (the
// types are atomic, the list does not change).
#include <cstdint>
#include <filesystem>
#include <string>

#include "vorlign/alarms/VkSystemAlarmContainer.h"
#include "vorlign/alarms/VkSystemAlarmDataLoader.h"

namespace VkAlarm {

class CVkSystemAlarmDataManager {
 public:
  static CVkSystemAlarmDataManager* GetInstance();

  CVkSystemAlarmDataManager();
  ~CVkSystemAlarmDataManager();
  CVkSystemAlarmDataManager(const CVkSystemAlarmDataManager&) = delete;
  CVkSystemAlarmDataManager& operator=(const CVkSystemAlarmDataManager&) = delete;

  void SetFilePath(const std::filesystem::path& path) { filePath_ = path; }
  const std::filesystem::path& GetFilePath() const { return filePath_; }

  // False for an empty path or a file that cannot be read.
  bool LoadSysAlarmDefine();
  // False for an empty path or a file that cannot be written.
  bool WriteSysAlarmDefine();

  // The type of the code's first definition; 0 when none lists it.
  int32_t GetAlarmType(int32_t code) const;
  // The event table's format and description; empty for a code it lacks.
  std::string GetAlarmText(int32_t code) const;
  std::string GetAlarmDescription(int32_t code) const;
  // The code's position in the event table, or -1.
  static int32_t GetEventIndex(int32_t code);

  // The definitions; the system-alarm dialog reads and changes them here.
  CVkSystemAlarmContainer& GetContainer() { return container_; }
  const CVkSystemAlarmContainer& GetContainer() const { return container_; }

 private:
  std::filesystem::path filePath_;
  CVkSystemAlarmDataLoader loader_;
  CVkSystemAlarmContainer container_;
};

}  // namespace VkAlarm
