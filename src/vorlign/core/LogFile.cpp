#include "vorlign/core/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "VorlignVersion.h"
#include "platform/Ansi.h"
#include "vorlign/core/VkWorkSpace.h"

namespace fs = std::filesystem;

namespace {

const char* TypeText(int type) {
  static const char* const kTexts[] = {"Network", "Debug", "Info", "Warning", "Event"};
  return (type >= 1 && type <= 5) ? kTexts[type - 1] : "Event";
}

// Names of the log files in the folder, sorted (the directory order is not).
std::vector<std::string> LogFileNames(const fs::path& folder, const std::string& base) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() >= base.size() + 4 && name.compare(0, base.size(), base) == 0 &&
        name.compare(name.size() - 4, 4, ".txt") == 0 && it->is_regular_file(ec)) {
      names.push_back(std::move(name));
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Cuts UTF-8 text to at most n characters without splitting one.
uint64_t OpenFileSize(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

void CutCharacters(std::string& s, size_t n) {
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (chars == n) {
        s.resize(i);
        return;
      }
      ++chars;
    }
  }
}

}  // namespace

CLogFile* CLogFile::GetInstance() {
  // Never destroyed, so threads and static destructors that log late still
  // find a working object; at exit the file is closed with the stop banner.
  static CLogFile* instance = new CLogFile;
  struct CloseAtExit {
    ~CloseAtExit() { instance->Close(); }
  };
  static CloseAtExit closeAtExit;
  return instance;
}

CLogFile::CLogFile() { line_[0] = '\0'; }

CLogFile::~CLogFile() { Close(); }

void CLogFile::SetLogFile(const fs::path& folder, const std::string& baseName) {
  std::lock_guard<platform::CriticalSection> g(lock_);
  folder_ = folder;
  baseName_ = baseName;
}

int CLogFile::WriteLog(int type, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int r = WriteLogV(type, format, args);
  va_end(args);
  return r;
}

int CLogFile::WriteLogV(int type, const char* format, va_list args) {
  if (type < minimumType_.load() || format == nullptr) return 0;
  char buffer[kMaxWideChars * 4 + 1];
  int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
  if (n < 0) return 0;
  std::string text(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof(buffer) - 1));
  CutCharacters(text, kMaxWideChars);
  WriteMessage(type, platform::ansi::FromUtf8(text));
  return 0;
}

int CLogFile::WriteLogA(int type, const char* format, ...) {
  if (type < minimumType_.load() || format == nullptr) return 0;
  char buffer[kMaxMessageBytes + 1];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  if (n < 0) return 0;
  return WriteMessage(type, std::string(buffer, std::min<size_t>(static_cast<size_t>(n), kMaxMessageBytes)));
}

int CLogFile::WriteMessage(int type, const std::string& message) {
  if (type < minimumType_.load()) return 0;
  std::lock_guard<platform::CriticalSection> g(lock_);
  if (fd_ < 0) Open();
  if (fd_ < 0) return -1;
  char stamp[31];
  GetTimeStamp(stamp);
  // A long message is cut so that the whole line, with its "\r\n" and the
  // terminator, always fits the line buffer.
  int head =
      std::snprintf(line_, sizeof(line_), "[%s] [%s] [0x%04x] ", stamp, TypeText(type), platform::CurrentThreadId());
  size_t len = std::min(static_cast<size_t>(head < 0 ? 0 : head), sizeof(line_) - 3);
  size_t room = sizeof(line_) - 3 - len;
  // A text that ends in a bare line feed gets the one line end every line
  // has, not a blank line after it. One that ends in "\r\n" asks for the
  // empty line it gives (an exception's location line).
  size_t length = message.size();
  while (length > 0 && message[length - 1] == '\n' && !(length >= 2 && message[length - 2] == '\r')) --length;
  size_t take = std::min(room, length);
  std::memcpy(line_ + len, message.data(), take);
  len += take;
  line_[len++] = '\r';
  line_[len++] = '\n';
  line_[len] = '\0';
  const char* p = line_;
  size_t left = len;
  while (left > 0) {
    ssize_t w = ::write(fd_, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      break;
    }
    p += w;
    left -= static_cast<size_t>(w);
    size_ += static_cast<uint64_t>(w);
  }
  CheckRollOver();
  return 0;
}

int CLogFile::GetLogLevel() {
  int level = CVkWorkSpace::GetInstance()->GetLogLevel();
  minimumType_ = level;
  return level;
}

void CLogFile::SetLogLevel(int level) {
  if (level <= 0) level = 1;
  if (level > 5) level = 5;
  minimumType_ = level;
  CVkWorkSpace::GetInstance()->SetLogLevel(level);
}

int CLogFile::GetTimeStamp(char* buffer) {
  // Lines are written from every thread, so they never call the wall clock a
  // test puts in place (platform/Clock.h); the file name has its own source.
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char date[48];
  std::snprintf(date, sizeof(date), "%d-%02d-%02d ", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  std::snprintf(buffer, 31, "%.20s%02d:%02d:%02d", date, t.tm_hour, t.tm_min, t.tm_sec);
  return 0;
}

std::string CLogFile::FormatHexDump(const uint8_t* data, int length) {
  std::string out;
  if (length <= 0 || data == nullptr) return out;
  static const char kHex[] = "0123456789ABCDEF";
  out.reserve(static_cast<size_t>(length) * 3 + static_cast<size_t>(length / 16) * 2);
  for (int i = 0; i < length; ++i) {
    out.push_back(kHex[data[i] >> 4]);
    out.push_back(kHex[data[i] & 0xF]);
    out.push_back(' ');
    if ((i + 1) % 16 == 0) out += "\r\n";
  }
  return out;
}

fs::path CLogFile::Folder() const {
  if (!folder_.empty()) return folder_;
  return CVkWorkSpace::GetInstance()->GetLogPath();
}

std::string CLogFile::BaseName() const { return baseName_.empty() ? std::string("VlgLog") : baseName_; }

void CLogFile::SetTimeSource(TimeSource source) {
  std::lock_guard<platform::CriticalSection> g(lock_);
  timeSource_ = source;
}

fs::path CLogFile::NewFileName() const {
  std::time_t now = timeSource_ ? timeSource_() : std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char stamp[32];
  std::strftime(stamp, sizeof(stamp), "-%Y%m%d_%H%M%S", &t);
  const fs::path folder = Folder();
  const std::string base = BaseName();
  fs::path name = folder / (base + stamp + ".txt");
  // A second file within the same second gets a suffix that still sorts after
  // the first ("_" sorts after "."), so a full file is never reopened.
  std::error_code ec;
  for (int i = 1; i < 1000 && fs::exists(name, ec); ++i) {
    char suffix[16];
    std::snprintf(suffix, sizeof(suffix), "_%03d", i);
    name = folder / (base + stamp + suffix + ".txt");
  }
  return name;
}

bool CLogFile::CreateNewFile() {
  fs::path name = NewFileName();
  fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) return false;
  current_ = name;
  size_ = OpenFileSize(fd_);
  return true;
}

int CLogFile::Open() {
  std::lock_guard<platform::CriticalSection> g(lock_);
  // Already open, or a line written while opening (the workspace reporting
  // while it is built): nothing to do.
  if (fd_ >= 0 || opening_) return 0;
  struct OpeningFlag {
    bool& flag;
    explicit OpeningFlag(bool& f) : flag(f) { flag = true; }
    ~OpeningFlag() { flag = false; }
  } opening(opening_);
  if (GetLogLevel() == 1) SetLogLevel(2);
  const fs::path folder = Folder();
  std::vector<std::string> names = LogFileNames(folder, BaseName());
  if (names.empty()) {
    if (CreateNewFile()) fileCount_ = 1;
  } else {
    fileCount_ = static_cast<int>(names.size());
    fs::path last = folder / names.back();
    fd_ = ::open(last.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ >= 0) {
      current_ = last;
      size_ = OpenFileSize(fd_);
      CheckRollOver();
    }
  }
  if (fd_ >= 0) {
    ::lseek(fd_, 0, SEEK_END);
    WriteLog(LOG_TYPE_EVENT, "/**************Vorlign start log**************/");
    WriteLog(LOG_TYPE_EVENT, "/**************Version: %s  Build: %s**************/",
             CVkWorkSpace::GetInstance()->GetFileVersion().c_str(),
             CVkWorkSpace::GetInstance()->GetBuildNumber().c_str());
  }
  return 0;
}

int CLogFile::CheckRollOver() {
  std::lock_guard<platform::CriticalSection> g(lock_);
  if (fd_ < 0) return 0;
  if (size_ > 0x1FFFF) {
    ::close(fd_);
    fd_ = -1;
    current_.clear();
    if (CreateNewFile()) ++fileCount_;
  }
  if (fileCount_ > kMaxFiles) {
    const fs::path folder = Folder();
    while (fileCount_ > kMaxFiles) {
      // The oldest by name; never the file in use.
      std::vector<std::string> names = LogFileNames(folder, BaseName());
      auto oldest = std::find_if(names.begin(), names.end(),
                                 [&](const std::string& n) { return current_.empty() || folder / n != current_; });
      if (oldest != names.end()) {
        std::error_code ec;
        fs::remove(folder / *oldest, ec);
      }
      --fileCount_;  // also when the deletion failed, so pruning always ends
    }
  }
  return 0;
}

int CLogFile::Close() {
  std::lock_guard<platform::CriticalSection> g(lock_);
  if (fd_ >= 0) {
    WriteLog(LOG_TYPE_EVENT, "/**************Vorlign stop log**************/");
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    current_.clear();
  }
  return 0;
}

int CLogFile::FileCount() const {
  std::lock_guard<platform::CriticalSection> g(lock_);
  return fileCount_;
}

fs::path CLogFile::CurrentFile() const {
  std::lock_guard<platform::CriticalSection> g(lock_);
  return current_;
}
