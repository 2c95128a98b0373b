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
  // The catalogue the program ships (beside it): the event types of a run
  // whose own file is missing or cannot be read.
  void SetShippedFilePath(const std::filesystem::path& path) { shippedPath_ = path; }

  // Reads the file. False for an empty path and when the file was not read:
  // then the shipped event types are used, so events are still recorded. A
  // file that is there but cannot be read, or lists no event type, is first
  // kept aside and named in a box; once kept, the shipped catalogue takes its
  // place on disk.
  bool LoadSysAlarmDefine();
  // False for an empty path, an empty catalogue, a file that could not be read
  // at start and could not be kept aside (never written over), and a file
  // that cannot be written; then `error`, when given, says why.
  bool WriteSysAlarmDefine(std::string* error = nullptr);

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
  // Appends the shipped catalogue; false when it cannot be read.
  bool LoadShipped();
  void KeepDamagedCatalogue(const std::string& damage);

  std::filesystem::path filePath_;
  std::filesystem::path shippedPath_;
  // Why the file may not be written: it could not be read and was not kept.
  std::string writeRefused_;
  CVkSystemAlarmDataLoader loader_;
  CVkSystemAlarmContainer container_;
};

}  // namespace VkAlarm
