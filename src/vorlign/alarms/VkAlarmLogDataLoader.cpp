#include "vorlign/alarms/VkAlarmLogDataLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/Paths.h"
#include "platform/Text.h"
#include "vorlign/core/SharedConstants.h"
#include "vorlign/core/VkException.h"

namespace VkAlarm {

namespace fs = std::filesystem;

namespace {

constexpr char kSeparator = '|';
constexpr std::string_view kLineEnd = "\r\n";
constexpr int kBackupsKept = 9;
// Flags: "<ack>|<fixed>"; with the fixed time before them: 14 + 1 + 3.
constexpr size_t kFlagsLength = 3;
constexpr size_t kFixedTimeAndFlagsLength = AlarmLogUnsetTimeLength + 1 + kFlagsLength;

class File {
 public:
  File(const fs::path& path, int flags) : fd_(::open(path.c_str(), flags | O_CLOEXEC, 0644)) {}
  ~File() {
    if (fd_ >= 0) ::close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }

  bool Size(off_t& size) const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return false;
    size = st.st_size;
    return true;
  }

  bool ReadAll(std::string& out) const {
    out.clear();
    char buffer[65536];
    off_t at = 0;
    for (;;) {
      const ssize_t n = ::pread(fd_, buffer, sizeof(buffer), at);
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (n == 0) return true;
      out.append(buffer, static_cast<size_t>(n));
      at += n;
    }
  }

  // One write of all bytes at the offset; false when it fails or is short.
  bool WriteAt(std::string_view bytes, off_t at) const {
    ssize_t n;
    do {
      n = ::pwrite(fd_, bytes.data(), bytes.size(), at);
    } while (n < 0 && errno == EINTR);
    return n >= 0 && static_cast<size_t>(n) == bytes.size();
  }

 private:
  int fd_;
};

// The lines of a file's bytes: text without its line end, and where it starts.
struct Line {
  std::string_view text;
  size_t start;
};

std::vector<Line> SplitLines(std::string_view bytes) {
  std::vector<Line> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    const size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view text = bytes.substr(at, end - at);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    lines.push_back({text, at});
    at = next;
  }
  return lines;
}

void AppendLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append(kLineEnd);
}

// Latin-1 bytes to UTF-8.
std::string StoredToText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

// Next code point of UTF-8 text; a malformed sequence reads as one byte
// giving U+FFFD.
char32_t NextCodePoint(std::string_view text, size_t& i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int length = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4;
    cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + static_cast<size_t>(length) > text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<size_t>(length);
  return cp;
}

// The stored byte of a code point of a text.
unsigned char StoredByte(char32_t cp) {
  if (cp > 0xFF) return '?';
  if (cp == static_cast<char32_t>(kSeparator)) return 0xA6;
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return ' ';
  return static_cast<unsigned char>(cp);
}

// UTF-8 text to the stored bytes, cleaned.
std::string TextToStored(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) out += static_cast<char>(StoredByte(NextCodePoint(text, i)));
  return out;
}

bool IsBackupOf(const fs::path& file, const std::string& prefix) {
  const std::string name = file.filename().string();
  return name.size() >= prefix.size() + 4 && name.compare(0, prefix.size(), prefix) == 0 &&
         name.compare(name.size() - 4, 4, ".bak") == 0;
}

fs::path TemporaryPath(const fs::path& path) {
  fs::path temp = path;
  temp += ".bak";
  return temp;
}

// A temporary file left by an interrupted run never reaches the log.
void RemoveStaleTemporary(const fs::path& path) {
  std::error_code ec;
  fs::remove(TemporaryPath(path), ec);
}

}  // namespace

CVkAlarmLogDataLoader::~CVkAlarmLogDataLoader() = default;

int32_t CVkAlarmLogDataLoader::GetAlarmLogIndex(std::string_view line) {
  const size_t at = line.find(kSeparator);
  if (at == std::string_view::npos) return 0;
  return platform::ReadInt(line.substr(0, at));
}

std::string CVkAlarmLogDataLoader::CleanAlarmLogText(std::string_view text) { return StoredToText(TextToStored(text)); }

std::string CVkAlarmLogDataLoader::WriteAlarmLogData(const CVkAlarmLogData& record) {
  VK_TRY
    char numbers[64];
    std::snprintf(numbers, sizeof(numbers), "%06d|%06d|%d|", record.GetIndex(), record.GetAlarmCode(),
                  record.GetAlarmType());
    std::string line = numbers;
    line += record.GetRaisedTime().FormatAlarmLogTime();
    line += kSeparator;
    for (const std::string& text :
         {record.GetMessage(), record.GetDeviceID(), record.GetLocation(), record.GetName()}) {
      line += TextToStored(text);
      line += kSeparator;
    }
    line += record.GetFixed() ? record.GetFixedTime().FormatAlarmLogTime() : std::string(AlarmLogUnsetTime);
    line += kSeparator;
    line += record.GetAcknowledged() ? '1' : '0';
    line += kSeparator;
    line += record.GetFixed() ? '1' : '0';
    line += '\n';
    return line;
  VK_CATCH_RETURN("CVkAlarmLogDataLoader::WriteAlarmLogData()", std::string())
}

void CVkAlarmLogDataLoader::ReadAlarmLogData(std::string_view line, CVkAlarmLogData& record) {
  VK_TRY
    // Fields 1 to 10 end at successive separators; once one is missing, the
    // rest are empty. Field 11 is the rest of the line after the tenth.
    std::string_view fields[11];
    size_t from = 0;
    bool complete = true;
    for (int i = 0; i < 10 && complete; ++i) {
      const size_t at = line.find(kSeparator, from);
      if (at == std::string_view::npos) {
        complete = false;
        break;
      }
      fields[i] = line.substr(from, at - from);
      from = at + 1;
    }
    if (complete) fields[10] = line.substr(from);

    record.SetIndex(platform::ReadInt(fields[0]));
    record.SetAlarmCode(platform::ReadInt(fields[1]));
    record.SetAlarmType(platform::ReadInt(fields[2]));
    CVkDateTime raised;
    ReadAlarmLogTime(fields[3], raised);
    record.SetRaisedTime(raised);
    record.SetMessage(StoredToText(fields[4]));
    record.SetDeviceID(StoredToText(fields[5]));
    record.SetLocation(StoredToText(fields[6]));
    record.SetName(StoredToText(fields[7]));
    if (fields[8] != AlarmLogUnsetTime) {
      CVkDateTime fixedTime;
      ReadAlarmLogTime(fields[8], fixedTime);
      record.SetFixedTime(fixedTime);
    }
    record.SetAcknowledged(platform::ReadInt(fields[9]) == 1 ? 1 : 0);
    record.SetFixed(platform::ReadInt(fields[10]) == 1 ? 1 : 0);
  VK_CATCH_VOID("CVkAlarmLogDataLoader::ReadAlarmLogData()")
}

bool CVkAlarmLogDataLoader::ReadAlarmLogTime(std::string_view text, CVkDateTime& time) {
  // Each piece counts only when it starts with a digit.
  auto piece = [&](size_t at, size_t length) {
    if (at >= text.size() || text[at] < '0' || text[at] > '9') return 0;
    return static_cast<int>(platform::ReadInt(text.substr(at, length)));
  };
  return time.SetDateTime(piece(0, 4), piece(4, 2), piece(6, 2), piece(8, 2), piece(10, 2), piece(12, 2));
}

bool CVkAlarmLogDataLoader::LoadAlarmLog(const fs::path& path, std::vector<std::unique_ptr<CVkAlarmLogData>>& list) {
  VK_TRY
    File file(path, O_RDONLY);
    std::string bytes;
    if (!file.IsOpen() || !file.ReadAll(bytes)) return false;
    for (const Line& line : SplitLines(bytes)) {
      if (line.text.empty()) continue;
      auto record = std::make_unique<CVkAlarmLogData>();
      ReadAlarmLogData(line.text, *record);
      list.push_back(std::move(record));
    }
    return true;
  VK_CATCH_RETURN("CVkAlarmLogDataLoader::LoadAlarmLog()", false)
}

bool CVkAlarmLogDataLoader::InsertAlarmLog(const fs::path& path, const CVkAlarmLogData& record) {
  VK_TRY
    std::string line = WriteAlarmLogData(record);
    if (line.empty()) return false;
    line.pop_back();
    line.append(kLineEnd);
    File file(path, O_RDWR | O_CREAT);
    off_t size = 0;
    if (!file.IsOpen() || !file.Size(size)) return false;
    if (size > 0) {
      // A file that does not end in a line end (a line cut short) gets one
      // first, so the new record starts its own line.
      char last = 0;
      if (::pread(file.Fd(), &last, 1, size - 1) != 1) return false;
      if (last != '\n') line.insert(0, kLineEnd);
    }
    if (file.WriteAt(line, size)) return true;
    // Nothing of a failed append stays.
    if (::ftruncate(file.Fd(), size) != 0) return false;
    return false;
  VK_CATCH_RETURN("CVkAlarmLogDataLoader::InsertAlarmLog()", false)
}

namespace {

// Finds the first line numbered `index` that is long enough to keep its
// length, puts `replace(text)` in its place and writes it there.
template <typename Replace>
bool RewriteLine(const fs::path& path, int32_t index, size_t keptTail, Replace replace) {
  File file(path, O_RDWR);
  std::string bytes;
  if (!file.IsOpen() || !file.ReadAll(bytes)) return false;
  for (const Line& line : SplitLines(bytes)) {
    // A line without a separator has no number; one shorter than the part
    // rewritten would grow into the next line.
    if (line.text.find(kSeparator) == std::string_view::npos || line.text.size() < keptTail) continue;
    if (CVkAlarmLogDataLoader::GetAlarmLogIndex(line.text) != index) continue;
    std::string text(line.text.substr(0, line.text.size() - keptTail));
    text += replace();
    return file.WriteAt(text, static_cast<off_t>(line.start));
  }
  return true;
}

std::string FlagsText(bool acknowledged, bool fixed) {
  std::string text;
  text += acknowledged ? '1' : '0';
  text += kSeparator;
  text += fixed ? '1' : '0';
  return text;
}

}  // namespace

bool CVkAlarmLogDataLoader::ModifyAlarmLog(const fs::path& path, int32_t index, bool acknowledged, bool fixed) {
  VK_TRY
    return RewriteLine(path, index, kFlagsLength, [&] { return FlagsText(acknowledged, fixed); });
  VK_CATCH_RETURN("CVkAlarmLogDataLoader::ModifyAlarmLog()", false)
}

bool CVkAlarmLogDataLoader::ModifyAlarmLog(const fs::path& path, int32_t index, const CVkDateTime& fixedTime,
                                           bool acknowledged, bool fixed) {
  VK_TRY
    return RewriteLine(path, index, kFixedTimeAndFlagsLength, [&] {
      std::string text = fixed ? fixedTime.FormatAlarmLogTime() : std::string(AlarmLogUnsetTime);
      text += kSeparator;
      text += FlagsText(acknowledged, fixed);
      return text;
    });
  VK_CATCH_RETURN("CVkAlarmLogDataLoader::ModifyAlarmLog()", false)
}

bool CVkAlarmLogDataLoader::DeleteAlarmLog(const fs::path& path, std::vector<int32_t> indexes) {
  VK_TRY
    std::sort(indexes.begin(), indexes.end());
    std::string bytes;
    {
      File file(path, O_RDWR);
      if (!file.IsOpen() || !file.ReadAll(bytes)) return false;
    }
    std::string kept;
    kept.reserve(bytes.size());
    size_t next = 0;
    for (const Line& line : SplitLines(bytes)) {
      const bool numbered = line.text.find(kSeparator) != std::string_view::npos;
      if (numbered) {
        const int32_t index = GetAlarmLogIndex(line.text);
        // Numbers that are not in the file are passed over, so the ones
        // after them are still found.
        while (next < indexes.size() && indexes[next] < index) ++next;
        if (next < indexes.size() && indexes[next] == index) {
          ++next;
          continue;
        }
      }
      AppendLine(kept, line.text);
    }
    RemoveStaleTemporary(path);
    return platform::WriteFileAtomic(path, kept);
  VK_CATCH_RETURN("CVkAlarmLogDataLoader::DeleteAlarmLog()", false)
}

bool CVkAlarmLogDataLoader::BackupAlarmLog(const fs::path& path, fs::path& backupPath, int count) {
  VK_TRY
    if (path.empty()) return false;
    const fs::path stem = GetLogStem(path);
    RemoveStaleTemporary(path);
    RemoveOldBackups(stem);
    fs::path backup = stem;
    backup += CVkDateTime::GetCurrentTime().Format("-%Y%m%d_%H%M%S") + ".bak";

    std::string bytes;
    {
      File log(path, O_RDWR);
      if (!log.IsOpen() || !log.ReadAll(bytes)) return false;
    }
    std::string moved;
    std::string kept;
    int movedRecords = 0;
    for (const Line& line : SplitLines(bytes)) {
      if (movedRecords < count) {
        AppendLine(moved, line.text);
        if (!line.text.empty()) ++movedRecords;
      } else {
        AppendLine(kept, line.text);
      }
    }

    std::error_code ec;
    const bool existed = fs::exists(backup, ec);
    File out(backup, O_WRONLY | O_CREAT | O_APPEND);
    off_t oldSize = 0;
    if (!out.IsOpen() || !out.Size(oldSize)) return false;
    auto undo = [&] {
      if (existed) {
        (void)::ftruncate(out.Fd(), oldSize);
      } else {
        fs::remove(backup, ec);
      }
    };
    if (!out.WriteAt(moved, oldSize) || ::fsync(out.Fd()) != 0 || !platform::WriteFileAtomic(path, kept)) {
      undo();
      return false;
    }
    backupPath = backup;
    return true;
  VK_CATCH_RETURN("CVkAlarmLogDataLoader::BackupAlarmLog()", false)
}

bool CVkAlarmLogDataLoader::ClearAlarmLog(const fs::path& path) {
  VK_TRY
    if (path.empty()) return false;
    {
      File file(path, O_WRONLY | O_CREAT | O_TRUNC);
      if (!file.IsOpen()) return false;
    }
    std::error_code ec;
    for (const fs::path& backup : FindBackups(GetLogStem(path))) fs::remove(backup, ec);
    return true;
  VK_CATCH_RETURN("CVkAlarmLogDataLoader::ClearAlarmLog()", false)
}

fs::path CVkAlarmLogDataLoader::GetLogStem(const fs::path& path) {
  const std::string name = path.filename().string();
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return path;
  return path.parent_path() / name.substr(0, dot);
}

std::vector<fs::path> CVkAlarmLogDataLoader::FindBackups(const fs::path& stem) {
  std::vector<fs::path> found;
  const std::string prefix = stem.filename().string();
  fs::path folder = stem.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_directory(typeError)) continue;
    if (IsBackupOf(it->path(), prefix)) found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

void CVkAlarmLogDataLoader::RemoveOldBackups(const fs::path& stem) {
  VK_TRY
    std::vector<fs::path> backups = FindBackups(stem);
    std::error_code ec;
    for (size_t i = 0; i + kBackupsKept < backups.size(); ++i) fs::remove(backups[i], ec);
  VK_CATCH_VOID("CVkAlarmLogDataLoader::RemoveOldBackups()")
}

}  // namespace VkAlarm
