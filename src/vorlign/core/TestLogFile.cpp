/*
 * Open and WriteLine share one FILE pointer under a mutex, so lines from several threads do not
 * mix. The two derived classes each have one process-wide instance and so a file of their own.
 */
#include "vorlign/core/TestLogFile.h"

#include <ctime>

CTestLogFile::~CTestLogFile() {
  if (file_) std::fclose(file_);
}

bool CTestLogFile::Open(const std::filesystem::path& path) {
  std::lock_guard<std::mutex> g(lock_);
  if (file_) std::fclose(file_);
  // Set before the open is tried, so GetFileName names this path even when Open fails.
  fileName_ = path;
  file_ = std::fopen(path.c_str(), "w+");
  if (!file_) return false;
  std::fseek(file_, 0, SEEK_END);
  return true;
}

bool CTestLogFile::WriteLine(const std::string& text) {
  // Month names in English whatever the locale, as "%b" of the C locale.
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::lock_guard<std::mutex> g(lock_);
  if (!file_) return false;
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  // tm_mon counts from 0 and tm_year from 1900: month 2 of year 124 is written as "Mar" and 2024.
  std::fprintf(file_, "%s %02d %04d-%02d:%02d:%02d  %s\n", kMonths[t.tm_mon % 12], t.tm_mday, t.tm_year + 1900,
               t.tm_hour, t.tm_min, t.tm_sec, text.c_str());
  std::fflush(file_);
  return true;
}

CDiscoveryFile* CDiscoveryFile::GetInstance() {
  static CDiscoveryFile instance;
  return &instance;
}

CConnectFile* CConnectFile::GetInstance() {
  static CConnectFile instance;
  return &instance;
}
