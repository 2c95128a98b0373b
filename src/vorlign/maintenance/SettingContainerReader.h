#pragma once
// Reads a settings container: checks its index, finds entries by the three
// matching rules (first match wins) and inflates one blob at a time. A file
// whose index does not add up is refused whole, with one Event line.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vorlign/maintenance/VwsFileTable.h"

namespace VkSetting {

// The name of the whole-system file's settings entry.
inline constexpr const char* kVwsSettingEntryName = "@#$";

class SettingContainerReader {
 public:
  enum class ReadResult { Ok, ReadFailed, InflateFailed };

  // How far an uncompressed size may exceed its stored size: zlib's deflate
  // cannot shrink data further than this, plus its few bytes of framing.
  static constexpr int64_t kMaxInflateRatio = 1032;
  static constexpr int64_t kInflateSlack = 64;

  SettingContainerReader() = default;
  ~SettingContainerReader();
  SettingContainerReader(const SettingContainerReader&) = delete;
  SettingContainerReader& operator=(const SettingContainerReader&) = delete;

  // Opens the file (read-write when asked, so a write-protected file fails
  // like there) and reads its index. False when the file cannot be opened or
  // its index is damaged; one Event line then names the file and the fault.
  bool Open(const std::filesystem::path& path, bool readWrite);
  void Close();

  int Count() const { return table_.count; }
  const VWS_FILE_TABLE& Table() const { return table_; }
  std::string EntryName(int index) const { return table_.GetName(index); }

  // The first entry the test accepts, or -1.
  int FindEntry(const std::function<bool(const std::string&)>& matches) const;
  // "@#$" and serial numbers, compared without regard to case.
  int FindName(const std::string& name) const;
  // An audio-router pair's entry "<base IP> - <frame number>".
  int FindOrvik(const std::string& baseIp, int frameNumber) const;

  static bool NameMatches(const std::string& entryName, const std::string& name);
  static bool OrvikNameMatches(const std::string& entryName, const std::string& baseIp, int frameNumber);
  // Whether the name holds " - " and the text before the first one is the IP.
  static bool OrvikIpMatches(const std::string& entryName, const std::string& ip);

  // Reads and inflates entry i.
  ReadResult ReadEntry(int index, std::string& content);

 private:
  bool Refuse(const std::filesystem::path& path, const char* fault);

  std::FILE* file_ = nullptr;
  VWS_FILE_TABLE table_;
  std::vector<int64_t> offsets_;
};

}  // namespace VkSetting
