#pragma once
// The crash log and dump files the exception handler leaves in the log folder.
#include <filesystem>
#include <string>

#include "vorlign/core/VkWorkSpace.h"

namespace vktest {

inline std::filesystem::path LogFolder() { return CVkWorkSpace::GetInstance()->GetLogPath(); }

// Crash files of earlier tests in the same process are removed first.
inline void RemoveCrashFiles() {
  for (const auto& e : std::filesystem::directory_iterator(LogFolder())) {
    std::string n = e.path().filename().string();
    if (n.rfind("excptn", 0) == 0 || n.rfind("VorlignDump", 0) == 0) std::filesystem::remove(e.path());
  }
}

}  // namespace vktest
