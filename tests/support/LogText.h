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

}  // namespace vktest
