#pragma once
// Writes a settings container: zlib blobs back to back, then the index. The
// file is built beside the target and renamed over it only when complete, so
// a failed save keeps the old file and never leaves one without its index.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/AtomicFile.h"
#include "vorlign/maintenance/VwsFileTable.h"

namespace VkSetting {

class SettingContainerWriter {
 public:
  enum class AddResult { Ok, CompressFailed, WriteFailed, Full };

  // Creates the file being written; false when it cannot.
  bool Open(const std::filesystem::path& target);
  // Compresses the content and appends it as the next entry.
  AddResult Add(const std::string& name, std::string_view content);
  // Appends the index and puts the file in place; false when that failed
  // (the old file then stays).
  bool Commit();
  // Drops what was written; the target is not touched.
  void Discard() noexcept { file_.Discard(); }

  int Count() const { return table_.count; }
  const VWS_FILE_TABLE& Table() const { return table_; }

 private:
  platform::AtomicFile file_;
  VWS_FILE_TABLE table_;
};

}  // namespace VkSetting
