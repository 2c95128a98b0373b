#pragma once
// The alarm log's records in memory, oldest first, and its file: sequence
// numbers, insertion, in-place acknowledgement and fixing, deletion,
// clearing, and the backup that keeps the log below 4000 records. Used by the
// alarm pane on the user-interface thread under the pane's lock.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "vorlign/alarms/VkAlarmLogData.h"
#include "vorlign/alarms/VkAlarmLogDataLoader.h"

namespace VkAlarm {

// A log holding this many records is backed up before the next insertion.
inline constexpr int32_t AlarmLogFullCount = 4000;
// The oldest records moved to a backup file at a time.
inline constexpr int32_t AlarmLogBackupCount = 2000;

class CVkAlarmLogDataManager {
 public:
  using AlarmLogList = std::vector<std::unique_ptr<CVkAlarmLogData>>;
  // Called for each record a backup removes, before the record is freed.
  using RemoveRecord = std::function<void(CVkAlarmLogData*)>;

  static CVkAlarmLogDataManager* GetInstance();

  CVkAlarmLogDataManager();
  ~CVkAlarmLogDataManager();
  CVkAlarmLogDataManager(const CVkAlarmLogDataManager&) = delete;
  CVkAlarmLogDataManager& operator=(const CVkAlarmLogDataManager&) = delete;

  // Sets the path, drops the records and loads the file.
  bool SetLogFile(const std::filesystem::path& path);
  const std::filesystem::path& GetLogFile() const { return path_; }
  bool LoadLog();
  // Numbers and stores the record (its texts cleaned as the file holds
  // them). On success the manager owns it and `record` is empty; on failure
  // the number is not used and the caller keeps the record.
  bool InsertLog(std::unique_ptr<CVkAlarmLogData>& record);
  // Rewrite the numbered line of the file only; the records are the pane's.
  bool ModifyLog(int32_t index, bool acknowledged, bool fixed);
  bool ModifyLog(int32_t index, const CVkDateTime& fixedTime, bool acknowledged, bool fixed);
  // Deletes the numbered records from the file and then from memory.
  bool DeleteLog(const std::vector<int32_t>& indexes);
  // Empties the file, deletes its backups and restarts numbering at 0.
  bool ClearLog();
  bool IsLogFull() const { return static_cast<int32_t>(records_.size()) >= AlarmLogFullCount; }
  // When full, moves the oldest 2000 records to a backup file; `removeRecord`
  // lets the pane drop each record's row first.
  bool BackupLog(std::filesystem::path& backupPath, const RemoveRecord& removeRecord = {});

  CVkAlarmLogData* GetAlarmLogData(int32_t index) const;
  const AlarmLogList& GetAlarmLogList() const { return records_; }
  int32_t GetNextIndex() const { return nextIndex_; }

 private:
  void DeleteAlarmLogData(int32_t index);
  void ClearAllAlarmLogData();

  CVkAlarmLogDataLoader loader_;
  std::filesystem::path path_;
  int32_t nextIndex_ = 0;
  AlarmLogList records_;
};

}  // namespace VkAlarm
