/*
 * Keeps the alarm log's records in step with its file, leaving the file work to the loader.
 * Insertion, deletion, clearing and backup change the file first and the list only after that
 * succeeded, so a refused write leaves the list as it was. SetLogFile has to come first, because
 * the file operations answer false while the path is empty. Insertion does not check for a full
 * log, so the caller runs BackupLog when IsLogFull says so.
 */
#include "vorlign/alarms/VkAlarmLogDataManager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "vorlign/core/VkException.h"

namespace VkAlarm {

namespace {

// The number after `index`; a file may hold the largest number there is,
// which then stays the last one.
int32_t NumberAfter(int32_t index) { return index < std::numeric_limits<int32_t>::max() ? index + 1 : index; }

}  // namespace

CVkAlarmLogDataManager* CVkAlarmLogDataManager::GetInstance() {
  // Built at the first call and kept until the program ends.
  static CVkAlarmLogDataManager instance;
  return &instance;
}

CVkAlarmLogDataManager::CVkAlarmLogDataManager() = default;

CVkAlarmLogDataManager::~CVkAlarmLogDataManager() = default;

bool CVkAlarmLogDataManager::SetLogFile(const std::filesystem::path& path) {
  VK_TRY
    path_ = path;
    // The loader appends to the list it is given, so the old records must go before the load.
    ClearAllAlarmLogData();
    return LoadLog();
  VK_CATCH_RETURN("CVkAlarmLogDataManager::SetLogFile()", false)
}

bool CVkAlarmLogDataManager::LoadLog() {
  VK_TRY
    if (path_.empty()) return false;
    if (!loader_.LoadAlarmLog(path_, records_)) return false;
    // The last line is the newest, so numbering goes on from it: a last index of 41 makes the next
    // one 42.
    if (!records_.empty()) nextIndex_ = NumberAfter(records_.back()->GetIndex());
    return true;
  VK_CATCH_RETURN("CVkAlarmLogDataManager::LoadLog()", false)
}

bool CVkAlarmLogDataManager::InsertLog(std::unique_ptr<CVkAlarmLogData>& record) {
  VK_TRY
    if (path_.empty() || !record) return false;
    // Memory holds what the file holds.
    record->SetMessage(CVkAlarmLogDataLoader::CleanAlarmLogText(record->GetMessage()));
    record->SetDeviceID(CVkAlarmLogDataLoader::CleanAlarmLogText(record->GetDeviceID()));
    record->SetLocation(CVkAlarmLogDataLoader::CleanAlarmLogText(record->GetLocation()));
    record->SetName(CVkAlarmLogDataLoader::CleanAlarmLogText(record->GetName()));
    // Records of type 3 enter already acknowledged and fixed, with the raised time as fixed time.
    // This must precede the write so that the stored line carries it.
    if (record->GetAlarmType() == 3) {
      record->SetAcknowledged(1);
      record->SetFixed(1);
      record->SetFixedTime(record->GetRaisedTime());
    }
    // The stored line starts with the number, so it is set before the write. nextIndex_ moves on
    // only afterwards, and a failed insertion leaves the same number for the next one.
    record->SetIndex(nextIndex_);
    if (!loader_.InsertAlarmLog(path_, *record)) return false;
    nextIndex_ = NumberAfter(nextIndex_);
    records_.push_back(std::move(record));
    return true;
  VK_CATCH_RETURN("CVkAlarmLogDataManager::InsertLog()", false)
}

bool CVkAlarmLogDataManager::ModifyLog(int32_t index, bool acknowledged, bool fixed) {
  VK_TRY
    if (path_.empty()) return false;
    return loader_.ModifyAlarmLog(path_, index, acknowledged, fixed);
  VK_CATCH_RETURN("CVkAlarmLogDataManager::ModifyLog()", false)
}

bool CVkAlarmLogDataManager::ModifyLog(int32_t index, const CVkDateTime& fixedTime, bool acknowledged, bool fixed) {
  VK_TRY
    if (path_.empty()) return false;
    return loader_.ModifyAlarmLog(path_, index, fixedTime, acknowledged, fixed);
  VK_CATCH_RETURN("CVkAlarmLogDataManager::ModifyLog()", false)
}

bool CVkAlarmLogDataManager::DeleteLog(const std::vector<int32_t>& indexes) {
  VK_TRY
    if (path_.empty()) return false;
    if (!loader_.DeleteAlarmLog(path_, indexes)) return false;
    // nextIndex_ stays: with 5, 6 and 7 stored, deleting 7 still gives 8 next, while a reload
    // would count on from 6 and give 7.
    for (const int32_t index : indexes) DeleteAlarmLogData(index);
    return true;
  VK_CATCH_RETURN("CVkAlarmLogDataManager::DeleteLog()", false)
}

bool CVkAlarmLogDataManager::ClearLog() {
  VK_TRY
    if (path_.empty()) return false;
    if (!loader_.ClearAlarmLog(path_)) return false;
    nextIndex_ = 0;
    ClearAllAlarmLogData();
    return true;
  VK_CATCH_RETURN("CVkAlarmLogDataManager::ClearLog()", false)
}

bool CVkAlarmLogDataManager::BackupLog(std::filesystem::path& backupPath, const RemoveRecord& removeRecord) {
  VK_TRY
    if (!IsLogFull()) return false;
    if (!loader_.BackupAlarmLog(path_, backupPath, AlarmLogBackupCount)) return false;
    // A full log has at least 4000 records, so 2000 steps stay inside the list. Of exactly 4000
    // the newest 2000 remain, and numbering continues.
    const auto moved = records_.begin() + AlarmLogBackupCount;
    for (auto it = records_.begin(); it != moved; ++it) {
      // The emptied slots are erased together after the loop, which keeps its iterators valid.
      if (removeRecord) removeRecord(it->get());
      it->reset();
    }
    records_.erase(records_.begin(), moved);
    return true;
  VK_CATCH_RETURN("CVkAlarmLogDataManager::BackupLog()", false)
}

// Searches from the oldest record and gives null for an unknown number. The list keeps ownership,
// so the pointer ends with the record's deletion, backup or clearing.
CVkAlarmLogData* CVkAlarmLogDataManager::GetAlarmLogData(int32_t index) const {
  for (const auto& record : records_) {
    if (record->GetIndex() == index) return record.get();
  }
  return nullptr;
}

void CVkAlarmLogDataManager::DeleteAlarmLogData(int32_t index) {
  auto found = std::find_if(records_.begin(), records_.end(),
                            [index](const std::unique_ptr<CVkAlarmLogData>& r) { return r->GetIndex() == index; });
  if (found != records_.end()) records_.erase(found);
}

void CVkAlarmLogDataManager::ClearAllAlarmLogData() { records_.clear(); }

}  // namespace VkAlarm
