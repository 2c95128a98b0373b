/*
 * Reads and changes single values of an INI file without keeping its contents in memory: GetString
 * and SetString read the file anew. SetString edits the text with SetStringInText and then
 * replaces the whole file. SetStringInText and GetStringFromText work on text alone and must agree
 * on what a section, a comment and a name are, or a written value would not be found again. Read
 * failures meet in one FailureReport, which keeps the first until a handler takes it.
 */
#include "platform/Settings.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/Paths.h"
#include "platform/Text.h"

namespace platform::settings {

std::filesystem::path SettingsFile() {
  std::filesystem::path home = ConfigHome();
  // Without this check the result would be a path relative to the working directory.
  if (home.empty()) return {};
  return home / "Kova Applications" / "Vorlign.ini";
}

// One pass over the lines in which the first match wins. A section may occur more than once, since
// a header switches inSection anew, and names ahead of the first header belong to no section. A
// line "name=" gives an empty string, not defaultValue.
std::string GetStringFromText(std::string_view text, std::string_view section, std::string_view name,
                              std::string_view defaultValue) {
  bool inSection = false;
  while (!text.empty()) {
    size_t eol = text.find('\n');
    std::string_view line = Trim(text.substr(0, eol));
    // On the last line eol is npos, and npos + 1 wraps to 0: without the test the same text would
    // be scanned forever.
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      inSection = close != std::string_view::npos && EqualsNoCase(Trim(line.substr(1, close - 1)), section);
      continue;
    }
    if (!inSection) continue;
    // The first '=' divides the line, so "path=a=b" gives the value "a=b".
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (EqualsNoCase(Trim(line.substr(0, eq)), name)) return std::string(Trim(line.substr(eq + 1)));
  }
  return std::string(defaultValue);
}

namespace {

enum class ReadResult { Read, Missing, Failed };

// The first read failure of the process, and who hears of it.
struct FailureReport {
  std::mutex lock;
  ReadFailureHandler handler;
  std::filesystem::path file;
  std::string reason;
  // Set once file and reason hold a failure; told is set once a handler is given it. Seen without
  // told means a failure is waiting for a handler.
  bool seen = false;
  bool told = false;
};

FailureReport& Report() {
  static FailureReport report;
  return report;
}

void NoteReadFailure(const std::filesystem::path& file, const std::string& reason) {
  // Copied under the lock but called after its release, so the handler may read settings or
  // install another handler without deadlocking on the mutex.
  ReadFailureHandler handler;
  {
    FailureReport& r = Report();
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.seen) return;
    r.seen = true;
    r.file = file;
    r.reason = reason;
    if (!r.handler) return;
    r.told = true;
    handler = r.handler;
  }
  handler(file, reason);
}

// Reads the whole file; a file that is not there is a first run, anything
// else that cannot be read is a failure with its reason.
ReadResult ReadSettings(const std::filesystem::path& file, std::string& text, std::string& reason) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  // Tested before ec, which may be set for a missing file as well.
  if (status.type() == std::filesystem::file_type::not_found) return ReadResult::Missing;
  if (ec) {
    reason = ec.message();
  } else if (std::filesystem::is_directory(status)) {
    reason = std::make_error_code(std::errc::is_a_directory).message();
  } else if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
    char chunk[8192];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
    const bool failed = std::ferror(f) != 0;
    // Taken before fclose, which may change errno.
    const int error = errno;
    std::fclose(f);
    if (!failed) return ReadResult::Read;
    reason = std::generic_category().message(error);
  } else {
    reason = std::generic_category().message(errno);
  }
  // Drops whatever was read before the failure, so no caller works on half a file.
  text.clear();
  return ReadResult::Failed;
}

}  // namespace

void SetReadFailureHandler(ReadFailureHandler handler) {
  std::filesystem::path file;
  std::string reason;
  {
    FailureReport& r = Report();
    std::lock_guard<std::mutex> guard(r.lock);
    r.handler = std::move(handler);
    // Removing the handler leaves seen and told alone, so an untold failure waits for the next
    // handler.
    if (!r.handler) return;
    if (!r.seen || r.told) {
      // A new handler hears the next failure.
      r.seen = r.told = false;
      return;
    }
    r.told = true;
    file = r.file;
    reason = r.reason;
    handler = r.handler;
  }
  handler(file, reason);
}

std::string GetString(std::string_view section, std::string_view name, std::string_view defaultValue) {
  std::filesystem::path file = SettingsFile();
  if (file.empty()) return std::string(defaultValue);
  std::string text, reason;
  switch (ReadSettings(file, text, reason)) {
    case ReadResult::Read:
      return GetStringFromText(text, section, name, defaultValue);
    case ReadResult::Failed:
      NoteReadFailure(file, reason);
      break;
    case ReadResult::Missing:
      break;
  }
  return std::string(defaultValue);
}

namespace {

// Serialises read-change-write of the file within the process.
std::mutex& FileLock() {
  static std::mutex m;
  return m;
}

struct IniLine {
  // Both views point into the text given to SplitLines, which must outlive them.
  std::string_view raw;   // without the line end
  std::string_view text;  // trimmed
};

std::vector<IniLine> SplitLines(std::string_view text) {
  std::vector<IniLine> lines;
  while (!text.empty()) {
    size_t eol = text.find('\n');
    std::string_view raw = text.substr(0, eol);
    // SetStringInText ends lines with a bare '\n', so text with CRLF ends comes out with LF.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    lines.push_back({raw, Trim(raw)});
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
  }
  return lines;
}

// Whether a line is a section header, and then whether it opens `section`
// (a header without its closing bracket opens no section, as the reader has it).
bool IsHeader(std::string_view line, std::string_view section, bool& opens) {
  if (line.empty() || line.front() != '[') return false;
  size_t close = line.find(']');
  opens = close != std::string_view::npos && EqualsNoCase(Trim(line.substr(1, close - 1)), section);
  return true;
}

}  // namespace

int GetInt(std::string_view section, std::string_view name, int defaultValue) {
  std::string text = GetString(section, name, "");
  if (text.empty()) return defaultValue;
  errno = 0;
  char* end = nullptr;
  // Stops at the first non-digit, so "12abc" gives 12. Beyond the range of long it saturates, and
  // the clamps below bring the result into int range.
  long v = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str()) return defaultValue;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// The first pass finds the place, the second writes the text. An index equal to lines.size() means
// "not found", which leaves three cases: replace the line, insert after insertAfter, or append a
// new section. With the lines "[A]", "x=1", "" and "[B]", adding y to A sets insertAfter to 1, so
// the entry lands below x=1 and above the blank line.
std::string SetStringInText(std::string_view iniText, std::string_view section, std::string_view name,
                            std::string_view value) {
  std::vector<IniLine> lines = SplitLines(iniText);
  std::string entry = std::string(name) + "=" + std::string(value);
  size_t replace = lines.size();      // the line that holds the value
  size_t insertAfter = lines.size();  // last non-empty line of the section
  bool inSection = false;
  for (size_t i = 0; i < lines.size() && replace == lines.size(); ++i) {
    bool opens = false;
    if (IsHeader(lines[i].text, section, opens)) {
      inSection = opens;
      if (inSection) insertAfter = i;
      continue;
    }
    if (!inSection || lines[i].text.empty()) continue;
    insertAfter = i;
    if (lines[i].text.front() == ';' || lines[i].text.front() == '#') continue;
    size_t eq = lines[i].text.find('=');
    if (eq != std::string_view::npos && EqualsNoCase(Trim(lines[i].text.substr(0, eq)), name)) replace = i;
  }
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    out += i == replace ? std::string_view(entry) : lines[i].raw;
    out += '\n';
    if (replace == lines.size() && i == insertAfter) out += entry + "\n";
  }
  if (replace == lines.size() && insertAfter == lines.size()) {
    // A non-empty out means there are lines, so lines.back() is valid. The blank line is added
    // only when the text does not already end in one.
    if (!out.empty() && !lines.back().text.empty()) out += '\n';
    out += '[';
    out += section;
    out += "]\n";
    out += entry;
    out += '\n';
  }
  return out;
}

bool SetString(std::string_view section, std::string_view name, std::string_view value) {
  std::filesystem::path file = SettingsFile();
  if (file.empty()) return false;
  std::string reason;
  {
    // Without the lock two threads could start from the same text and the later write would undo
    // the earlier one. It is released before NoteReadFailure runs, so a handler may change
    // settings itself.
    std::lock_guard<std::mutex> guard(FileLock());
    std::string text;
    // A missing file passes with empty text, so the first value written creates it.
    if (ReadSettings(file, text, reason) != ReadResult::Failed) {
      std::error_code ec;
      std::filesystem::create_directories(file.parent_path(), ec);
      return WriteFileAtomic(file, SetStringInText(text, section, name, value));
    }
  }
  // Kept as it is: a file that could not be read is never rewritten from nothing.
  NoteReadFailure(file, reason);
  return false;
}

bool SetInt(std::string_view section, std::string_view name, int value) {
  return SetString(section, name, std::to_string(value));
}

}  // namespace platform::settings
