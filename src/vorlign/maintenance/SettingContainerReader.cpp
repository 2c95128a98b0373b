/*
 * Opens a container by reading the fixed-size index at its end, checking every entry and working
 * out where each blob starts. The index holds sizes but no offsets, so these are summed from the
 * stored sizes in entry order and kept in offsets_, parallel to table_. The Find methods turn a
 * name into an entry number, which ReadEntry uses to seek, read and inflate that blob. Open must
 * succeed before anything can be read.
 */
#include "vorlign/maintenance/SettingContainerReader.h"

#include <vector>

#include <zlib.h>

#include "platform/Text.h"
#include "vorlign/core/LogFile.h"

namespace VkSetting {

namespace {

constexpr std::string_view kOrvikSeparator = " - ";

bool ReadAt(std::FILE* file, int64_t offset, void* buffer, size_t size) {
  if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  return size == 0 || std::fread(buffer, 1, size, file) == size;
}

}  // namespace

SettingContainerReader::~SettingContainerReader() { Close(); }

// The table stays filled after closing, so ReadEntry has to check the file handle as well as the
// index.
void SettingContainerReader::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

// Clears the table and offsets along with the file, so a refused container counts zero entries. It
// returns false so that Open can log and leave in one statement.
bool SettingContainerReader::Refuse(const std::filesystem::path& path, const char* fault) {
  Close();
  table_.Clear();
  offsets_.clear();
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Settings file [%s] cannot be read: %s.", path.c_str(), fault);
  return false;
}

bool SettingContainerReader::Open(const std::filesystem::path& path, bool readWrite) {
  Close();
  table_.Clear();
  offsets_.clear();
  file_ = std::fopen(path.c_str(), readWrite ? "r+b" : "rb");
  if (file_ == nullptr) return Refuse(path, "the file cannot be opened");
  if (fseeko(file_, 0, SEEK_END) != 0) return Refuse(path, "the file cannot be read");
  const int64_t length = ftello(file_);
  const auto tableSize = static_cast<int64_t>(VWS_FILE_TABLE::kSize);
  // This also catches a failed ftello, which returns -1.
  if (length < tableSize) return Refuse(path, "it is shorter than its index");
  std::vector<uint8_t> bytes(VWS_FILE_TABLE::kSize);
  if (!ReadAt(file_, length - tableSize, bytes.data(), bytes.size())) return Refuse(path, "the index cannot be read");
  VWS_FILE_TABLE table = VWS_FILE_TABLE::FromBytes(bytes.data());
  if (table.count < 0 || table.count > VWS_FILE_TABLE::kMaxEntries)
    return Refuse(path, "its entry count is out of range");
  const int64_t blobEnd = length - tableSize;
  int64_t offset = 0;
  for (size_t i = 0; i < static_cast<size_t>(table.count); ++i) {
    const int64_t stored = table.storedSizes[i];
    const int64_t uncompressed = table.uncompressedSizes[i];
    if (stored < 0 || uncompressed < 0) return Refuse(path, "an entry has a negative size");
    // Compared by subtraction against what is left before the index. Stored sizes 100, 50 and 25
    // give offsets 0, 100 and 150.
    if (stored > blobEnd - offset) return Refuse(path, "its entries run past the index");
    // Bounds the buffer ReadEntry will allocate: 10 stored bytes may announce at most 10 * 1032 +
    // 64 = 10384.
    if (uncompressed > stored * kMaxInflateRatio + kInflateSlack)
      return Refuse(path, "an entry's uncompressed size cannot be reached");
    offsets_.push_back(offset);
    offset += stored;
  }
  // Taken over only once every entry has passed, so ReadEntry can rely on sizes that are not
  // negative.
  table_ = std::move(table);
  return true;
}

int SettingContainerReader::FindEntry(const std::function<bool(const std::string&)>& matches) const {
  for (int i = 0; i < table_.count; ++i)
    if (matches(table_.GetName(i))) return i;
  return -1;
}

bool SettingContainerReader::NameMatches(const std::string& entryName, const std::string& name) {
  return platform::EqualsNoCase(entryName, name);
}

bool SettingContainerReader::OrvikIpMatches(const std::string& entryName, const std::string& ip) {
  const size_t cut = entryName.find(kOrvikSeparator);
  return cut != std::string::npos && platform::EqualsNoCase(std::string_view(entryName).substr(0, cut), ip);
}

bool SettingContainerReader::OrvikNameMatches(const std::string& entryName, const std::string& baseIp,
                                              int frameNumber) {
  if (!OrvikIpMatches(entryName, baseIp)) return false;
  const size_t cut = entryName.find(kOrvikSeparator);
  // The cut exists because the IP check above has already found the separator. An entry ending in
  // " - 3" matches frame number 3.
  return platform::ReadInt(std::string_view(entryName).substr(cut + kOrvikSeparator.size())) == frameNumber;
}

int SettingContainerReader::FindName(const std::string& name) const {
  return FindEntry([&](const std::string& entry) { return NameMatches(entry, name); });
}

int SettingContainerReader::FindOrvik(const std::string& baseIp, int frameNumber) const {
  return FindEntry([&](const std::string& entry) { return OrvikNameMatches(entry, baseIp, frameNumber); });
}

// The content is emptied first, so it stays empty on any failure.
SettingContainerReader::ReadResult SettingContainerReader::ReadEntry(int index, std::string& content) {
  content.clear();
  if (file_ == nullptr || index < 0 || index >= table_.count) return ReadResult::ReadFailed;
  const auto i = static_cast<size_t>(index);
  std::vector<Bytef> blob(static_cast<size_t>(table_.storedSizes[i]));
  if (!ReadAt(file_, offsets_[i], blob.data(), blob.size())) return ReadResult::ReadFailed;
  // One byte more than announced: a blob that inflates to more is damaged.
  std::vector<Bytef> out(static_cast<size_t>(table_.uncompressedSizes[i]) + 1);
  uLongf length = static_cast<uLongf>(out.size());
  // With 100 bytes announced the buffer holds 101. A blob of 101 bytes inflates but fails the
  // length test, as a shorter one does; a longer one makes uncompress fail.
  if (uncompress(out.data(), &length, blob.data(), static_cast<uLong>(blob.size())) != Z_OK ||
      length != static_cast<uLongf>(table_.uncompressedSizes[i])) {
    return ReadResult::InflateFailed;
  }
  content.assign(reinterpret_cast<const char*>(out.data()), length);
  return ReadResult::Ok;
}

}  // namespace VkSetting
