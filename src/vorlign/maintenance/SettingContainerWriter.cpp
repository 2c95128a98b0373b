/*
 * Compresses each item, appends it to the file at once and notes its name and sizes in table_,
 * which Commit writes last as the index. Open must come first, since Add and Commit fail without
 * an open file. Blobs lie in table order, so their positions follow from the stored sizes.
 */
#include "vorlign/maintenance/SettingContainerWriter.h"

#include <cstdint>
#include <limits>
#include <vector>

#include <zlib.h>

namespace VkSetting {

bool SettingContainerWriter::Open(const std::filesystem::path& target) {
  table_.Clear();
  return file_.Open(target);
}

SettingContainerWriter::AddResult SettingContainerWriter::Add(const std::string& name, std::string_view content) {
  if (!file_.IsOpen()) return AddResult::WriteFailed;
  if (table_.count >= VWS_FILE_TABLE::kMaxEntries) return AddResult::Full;
  constexpr size_t kMaxSize = static_cast<size_t>(std::numeric_limits<int32_t>::max());
  if (content.size() > kMaxSize) return AddResult::Full;
  // The worst-case size; compress replaces it with the real one.
  uLongf length = compressBound(static_cast<uLong>(content.size()));
  std::vector<Bytef> blob(length);
  if (compress(blob.data(), &length, reinterpret_cast<const Bytef*>(content.data()),
               static_cast<uLong>(content.size())) != Z_OK) {
    return AddResult::CompressFailed;
  }
  if (length > kMaxSize) return AddResult::Full;
  if (!file_.Write(blob.data(), length)) return AddResult::WriteFailed;
  // Recorded only after the blob is written; count still names the free slot until it is raised
  // last.
  const auto i = static_cast<size_t>(table_.count);
  table_.SetName(table_.count, name);
  table_.storedSizes[i] = static_cast<int32_t>(length);
  table_.uncompressedSizes[i] = static_cast<int32_t>(content.size());
  ++table_.count;
  return AddResult::Ok;
}

bool SettingContainerWriter::Commit() {
  if (!file_.IsOpen()) return false;
  std::vector<uint8_t> index = table_.ToBytes();
  if (!file_.Write(index.data(), index.size())) {
    file_.Discard();
    return false;
  }
  return file_.Commit();
}

}  // namespace VkSetting
