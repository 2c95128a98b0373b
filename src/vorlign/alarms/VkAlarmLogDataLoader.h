#pragma once
// The alarm log file: one record per line, oldest first, eleven fields
// separated by "|", one byte per character (code points 0 to 255), lines
// ending in CR LF. Flags and the fixed time are rewritten in place; deletion
// and backup replace the file whole; backups are "<log stem>-<time>.bak"
// files beside it, at most ten after a backup.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vorlign/alarms/VkAlarmLogData.h"

namespace VkAlarm {

class CVkAlarmLogDataLoader {
 public:
  virtual ~CVkAlarmLogDataLoader();

  // The sequence number of a stored line: the number before its first "|";
  // 0 without one.
  static int32_t GetAlarmLogIndex(std::string_view line);
  // The record's line as stored (one byte per character), ending in "\n".
  // Its texts are cleaned as CleanAlarmLogText does.
  std::string WriteAlarmLogData(const CVkAlarmLogData& record);
  // Fills the record from a stored line (without its line end). A damaged
  // line gives what is there: missing texts empty, missing numbers 0.
  void ReadAlarmLogData(std::string_view line, CVkAlarmLogData& record);
  // Reads "YYYYMMDDhhmmss"; an impossible date gives an invalid value.
  // True when the value is valid.
  static bool ReadAlarmLogTime(std::string_view text, CVkDateTime& time);

  // Appends a record for every line that is not empty. False when the file
  // cannot be opened.
  bool LoadAlarmLog(const std::filesystem::path& path, std::vector<std::unique_ptr<CVkAlarmLogData>>& list);
  // Appends the record's line with one write; a failed or short write cuts
  // the file back to its old size and answers false.
  bool InsertAlarmLog(const std::filesystem::path& path, const CVkAlarmLogData& record);
  // Rewrites the flags of the numbered line in place (the line keeps its
  // length). True also when no line matched.
  bool ModifyAlarmLog(const std::filesystem::path& path, int32_t index, bool acknowledged, bool fixed);
  // The same with the fixed-time field (the placeholder when not fixed).
  bool ModifyAlarmLog(const std::filesystem::path& path, int32_t index, const CVkDateTime& fixedTime, bool acknowledged,
                      bool fixed);
  // Removes the lines of the numbers and replaces the file whole.
  bool DeleteAlarmLog(const std::filesystem::path& path, std::vector<int32_t> indexes);
  // Moves the first `count` records to a new backup file (its path in
  // `backupPath`) after removing the oldest backups so that nine remain.
  // A failure leaves the log and the backups as they were.
  bool BackupAlarmLog(const std::filesystem::path& path, std::filesystem::path& backupPath, int count);
  // Empties the log (creating it when missing) and deletes its backups.
  bool ClearAlarmLog(const std::filesystem::path& path);

  // The log path without the extension of its file name.
  static std::filesystem::path GetLogStem(const std::filesystem::path& path);
  // Deletes the oldest backups of the stem (by sorted name) until nine remain.
  static void RemoveOldBackups(const std::filesystem::path& stem);
  // The backups of the stem ("<stem>*.bak", files only), sorted by name.
  static std::vector<std::filesystem::path> FindBackups(const std::filesystem::path& stem);

  // A text as the log can hold it (UTF-8 in and out): code points above 255
  // become "?", "|" becomes U+00A6, CR, LF and other control characters a
  // blank.
  static std::string CleanAlarmLogText(std::string_view text);
};

}  // namespace VkAlarm
