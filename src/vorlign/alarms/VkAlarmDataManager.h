#pragma once
// The user's alarm definitions per frame and board, and their file
// (AlarmDefine.xml in the workspace folder). The re-entrant lock guards the
// frame list and also the board and definition lists: threads other than the
// user-interface thread hold it (GetLock) for as long as they use records.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Sync.h"
#include "vorlign/alarms/VkFrameAlarm.h"

namespace VkAlarm {

class CVkAlarmDataManager {
 public:
  static CVkAlarmDataManager* GetInstance();

  CVkAlarmDataManager();
  ~CVkAlarmDataManager();
  CVkAlarmDataManager(const CVkAlarmDataManager&) = delete;
  CVkAlarmDataManager& operator=(const CVkAlarmDataManager&) = delete;

  void SetFilePath(const std::filesystem::path& path) { filePath_ = path; }
  const std::filesystem::path& GetFilePath() const { return filePath_; }

  // Reads the file into the records already held. False for an empty path or
  // a file that cannot be read.
  bool LoadAlarmDefine();
  // Writes every record. False for an empty path or a file that cannot be
  // written.
  bool WriteAlarmDefine();

  // The first frame record of the id, or null.
  CVkFrameAlarm* GetFrameAlarm(const std::string& frameId);
  // The existing frame record of the id, else a new empty one appended.
  CVkFrameAlarm* AddFrameAlarm(const std::string& frameId);
  void ClearData();

  int32_t GetFrameAlarmCount();
  // Null outside 0 to count - 1.
  CVkFrameAlarm* GetFrameAlarm(int32_t index);
  // Appends without a search (the file reader keeps duplicates).
  void AppendFrameAlarm(std::unique_ptr<CVkFrameAlarm> frame);

  platform::CriticalSection& GetLock() { return lock_; }

 private:
  std::vector<std::unique_ptr<CVkFrameAlarm>> frames_;
  platform::CriticalSection lock_;
  std::filesystem::path filePath_;
};

// Holds the process's definition lock until the guard goes.
std::unique_lock<platform::CriticalSection> LockAlarmDefinitions();

}  // namespace VkAlarm
