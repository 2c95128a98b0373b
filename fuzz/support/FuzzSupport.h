#pragma once
// Helpers for the fuzz targets: a private data home for the process (so the
// log and the workspace never reach the user's folders) and scratch files for
// readers that take a path. Header-only; used by libFuzzer and replay builds.
//
// A fault the program catches is logged and reported in a box the user
// sees; the fuzzer would never notice it. Every target therefore fails on
// that report. Refusals of bad input (a box that names what was wrong with
// the file or reply) are answered as the headless default answers them.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/DialogResults.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"

namespace vkfuzz {

// The start of the boxes of a caught fault (the catch convention's report and
// the unknown-error box).
inline constexpr std::string_view kFaultReport = "An unknown error has occurred in Vorlign";

// Whether a message box is the report of a caught fault.
inline bool IsFaultReport(std::string_view text) { return text.substr(0, kFaultReport.size()) == kFaultReport; }

// Where the log stood when the current input began: the open file and its
// size then (see Init).
struct LogMark {
  std::filesystem::path file;
  std::uintmax_t offset = 0;
};

inline LogMark& InputStart() {
  static LogMark mark;
  return mark;
}

inline void MarkInputStart() {
  LogMark& mark = InputStart();
  mark.file = CLogFile::GetInstance()->CurrentFile();
  std::error_code ec;
  mark.offset = mark.file.empty() ? 0 : std::filesystem::file_size(mark.file, ec);
  if (ec) mark.offset = 0;
}

// The last line naming a caught fault's location that the current input
// logged, for the finding's output. The line that fills a log file is
// written to it before the log goes on in a new file, so the lines are read
// from the mark on, across every file begun since.
inline std::string LastFaultLine() {
  namespace fs = std::filesystem;
  const fs::path current = CLogFile::GetInstance()->CurrentFile();
  if (current.empty()) return {};
  const LogMark& mark = InputStart();
  const std::string first = mark.file.empty() ? std::string() : mark.file.filename().string();
  const std::string last = current.filename().string();
  // Log files are named by the time they were begun, so the name orders them.
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(current.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("VlgLog", 0) == 0 && it->path().extension() == ".txt" && name >= first && name <= last)
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  std::string found;
  for (const std::string& name : names) {
    std::ifstream log(current.parent_path() / name, std::ios::binary);
    if (name == first) log.seekg(static_cast<std::streamoff>(mark.offset));
    std::string line;
    while (std::getline(log, line))
      if (line.find("Exception at FileName:") != std::string::npos) found = line;
  }
  return found;
}

// Reports that are the program's own refusal of bad input: the operation's
// log line ("FunctionName:<operation>,") and the text it ends with.
inline std::vector<std::pair<std::string, std::string>>& ExpectedRejections() {
  static std::vector<std::pair<std::string, std::string>> rejections;
  return rejections;
}

// Lets a target accept one such refusal (a target calls it once per run).
inline void ExpectRejection(const std::string& operation, const std::string& text) {
  for (const auto& r : ExpectedRejections())
    if (r.first == "FunctionName:" + operation + "," && r.second == " : " + text) return;
  ExpectedRejections().emplace_back("FunctionName:" + operation + ",", " : " + text);
}

inline bool IsExpectedRejection(const std::string& line) {
  std::string_view trimmed(line);
  while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == '\n')) trimmed.remove_suffix(1);
  for (const auto& [operation, text] : ExpectedRejections())
    if (trimmed.find(operation) != std::string_view::npos && trimmed.size() >= text.size() &&
        trimmed.substr(trimmed.size() - text.size()) == text)
      return true;
  return false;
}

// Answers as the headless default does, but stops the process on a fault
// report so the fuzzer keeps the input.
class FaultReportGuard : public HeadlessUiServices {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override {
    // Cancel: the log is saved later, nothing more is asked of the window.
    if (IsFaultReport(text) && IsExpectedRejection(LastFaultLine())) return IDCANCEL;
    if (IsFaultReport(text)) {
      std::fprintf(stderr, "vkfuzz: a caught fault was reported: %s\n", LastFaultLine().c_str());
      std::abort();
    }
    return HeadlessUiServices::MessageBox(text, caption, type);
  }
};

// The process's temporary root; XDG_DATA_HOME, XDG_CONFIG_HOME and
// XDG_RUNTIME_DIR point into it and the log is written there. Made on first
// use, removed at exit.
class Home {
 public:
  static const std::filesystem::path& Root() {
    static Home home;
    return home.root_;
  }

 private:
  Home() {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "vkfuzz-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    root_ = tmpl;
    for (const char* sub : {"data", "config", "run"}) fs::create_directories(root_ / sub);
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
    const fs::path log = CVkWorkSpace::GetInstance()->GetLogPath();
    fs::create_directories(log);
    CLogFile::GetInstance()->SetLogFile(log, "VlgLog");
    static FaultReportGuard guard;
    SetUiServices(&guard);
    // An exception escaping a thread is reported the same way.
    InstallThreadExceptionReporter();
  }
  ~Home() {
    SetUiServices(nullptr);
    CLogFile::GetInstance()->Close();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  std::filesystem::path root_;
};

// Call first, for every input, in every target that reaches the log, the
// workspace or files: it also marks where the input's log lines begin.
inline void Init() {
  (void)Home::Root();
  MarkInputStart();
}

// A path below the process's root holding the given bytes.
inline std::filesystem::path WriteScratch(const std::string& name, const uint8_t* data, size_t size) {
  const std::filesystem::path path = Home::Root() / "scratch" / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

// Whether this input is one of the `oneIn` that run a target's slow checks:
// chosen by the input's bytes, so a finding replays the same way.
inline bool Sampled(const uint8_t* data, size_t size, uint32_t oneIn) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  return hash % oneIn == 0;
}

// Reads bytes off the front of the input: a fuzz input steers choices and
// sizes this way before the rest is handed to the reader under test.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  uint8_t Byte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }
  uint16_t Word() {
    const uint16_t high = Byte();
    return static_cast<uint16_t>((high << 8) | Byte());
  }
  bool Bool() { return (Byte() & 1) != 0; }
  // Up to max bytes (fewer near the end).
  std::string_view Take(size_t max) {
    const size_t n = max < size_ ? max : size_;
    std::string_view out(reinterpret_cast<const char*>(data_), n);
    data_ += n;
    size_ -= n;
    return out;
  }
  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  const uint8_t* data_;
  size_t size_;
};

}  // namespace vkfuzz
