#pragma once
// The application's one text log: typed, printf-style lines from any thread,
// a new file past 0x1FFFF bytes, at most 100 files kept.
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/Sync.h"

inline constexpr int LOG_TYPE_NETWORK = 1;
inline constexpr int LOG_TYPE_DEBUG = 2;
inline constexpr int LOG_TYPE_INFO = 3;
inline constexpr int LOG_TYPE_WARNING = 4;
inline constexpr int LOG_TYPE_EVENT = 5;

class CLogFile {
 public:
  static constexpr uint32_t kRollOverSize = 0x20000;
  static constexpr int kMaxFiles = 100;
  static constexpr size_t kLineBufferSize = 16385;
  static constexpr size_t kMaxMessageBytes = 16384;
  static constexpr size_t kMaxWideChars = 2047;

  // The process's one log. It stays usable until the very end of the process:
  // at exit it is closed (stop banner), and a line written later opens it again.
  static CLogFile* GetInstance();

  CLogFile();
  virtual ~CLogFile();
  CLogFile(const CLogFile&) = delete;
  CLogFile& operator=(const CLogFile&) = delete;

  // Until it is called the log goes to the workspace log folder as "VlgLog".
  void SetLogFile(const std::filesystem::path& folder, const std::string& baseName);

  // The text is UTF-8; it is cut to 2047 characters and written in the
  // program's code page. Result 0.
  int WriteLog(int type, const char* format, ...) __attribute__((format(printf, 3, 4)));
  int WriteLogV(int type, const char* format, va_list args);
  // Same for a narrow (code-page) format. 0 when written or dropped, -1 when
  // no log file could be opened.
  int WriteLogA(int type, const char* format, ...) __attribute__((format(printf, 3, 4)));

  int GetLogLevel();
  void SetLogLevel(int level);
  int GetMinimumType() const { return minimumType_.load(); }

  static int GetTimeStamp(char* buffer);  // 31 bytes
  static std::string FormatHexDump(const uint8_t* data, int length);

  int Open();
  int CheckRollOver();
  int Close();

  // The clock that names new files (the system clock unless replaced; null
  // restores it). Tests use it to roll over within one second.
  using TimeSource = std::time_t (*)();
  void SetTimeSource(TimeSource source);

  // The open file's path (empty when none is open); for tools and tests.
  std::filesystem::path CurrentFile() const;
  int FileCount() const;

 private:
  int WriteMessage(int type, const std::string& message);
  bool CreateNewFile();
  std::filesystem::path NewFileName() const;
  std::filesystem::path Folder() const;
  std::string BaseName() const;

  int fd_ = -1;
  // Bytes in the open file: read once when it is opened, then counted as
  // lines are written, so a line costs no size query.
  uint64_t size_ = 0;
  std::filesystem::path folder_;
  std::string baseName_;
  std::atomic<int> minimumType_{LOG_TYPE_INFO};
  mutable platform::CriticalSection lock_;
  int fileCount_ = 0;
  std::filesystem::path current_;
  bool opening_ = false;
  TimeSource timeSource_ = nullptr;
  // Each line is assembled here, under the lock.
  char line_[kLineBufferSize];
};
