#pragma once
// The application log of the test process as text.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "vorlign/core/LogFile.h"

namespace vktest {

// Every file of the log, oldest first: a line may sit before a roll-over.
inline std::string LogText() {
  auto current = CLogFile::GetInstance()->CurrentFile();
  if (current.empty()) return std::string();
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(current.parent_path()))
    if (entry.path().filename().string().rfind("VlgLog", 0) == 0) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::string text;
  for (const auto& f : files) text += ReadAll(f);
  return text;
}

// Starts the log anew: the files of earlier tests go, so a test that counts
// lines reads only its own, whatever ran before it in the process.
inline void FreshLog() {
  CLogFile* log = CLogFile::GetInstance();
  const std::filesystem::path current = log->CurrentFile();
  if (current.empty()) return;  // nothing written yet
  log->Close();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(current.parent_path(), ec))
    if (entry.path().filename().string().rfind("VlgLog", 0) == 0) std::filesystem::remove(entry.path(), ec);
  log->Open();
}

// How often a text occurs in the log.
inline size_t LogOccurrences(const std::string& text) { return CountOccurrences(LogText(), text); }

// The log line that holds the last occurrence of a text, up to its end.
inline std::string LogLineWith(const std::string& text) {
  const std::string log = LogText();
  const size_t at = log.rfind(text);
  if (at == std::string::npos) return {};
  const size_t begin = log.rfind('\n', at);
  const size_t from = begin == std::string::npos ? 0 : begin + 1;
  return log.substr(from, at - from + text.size());
}

}  // namespace vktest
