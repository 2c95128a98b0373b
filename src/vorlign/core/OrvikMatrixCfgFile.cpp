/*
 * Load first fills the caller's configuration with the defaults and lays the file's bytes over
 * them only when they are exactly one record, then keeps a copy of the outcome. Save compares the
 * configuration with that copy and, with the result of Load, decides whether to write, do nothing
 * or keep the existing file. The object does not hold the configuration, so the caller must pass
 * the same one to both.
 */
#include "vorlign/core/OrvikMatrixCfgFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/Paths.h"
#include "vorlign/core/DamagedFile.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"

namespace fs = std::filesystem;

namespace {

void LogEvent(const std::string& text) { CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "%s\n", text.c_str()); }

uint8_t* RecordOf(COrvikMatrixCfgData& config) { return config.GetBulkSystemOrvikMatrixConfigDataPtr()->bytes; }

}  // namespace

COrvikMatrixCfgFile::LoadResult COrvikMatrixCfgFile::Load(COrvikMatrixCfgData& config) {
  // Until the file has been read whole it counts as one that did not load,
  // so no failure on the way lets Save write over it.
  read_ = true;
  loaded_ = LoadResult::kBadFile;
  VK_TRY
    config.InitOrvikMatrixConfigData();
    uint8_t* record = RecordOf(config);
    const std::string name = path_.string();
    const std::string defaults = ": the default audio matrix configuration is used";
    std::error_code error;
    // With an error code, status does not throw. A path it cannot examine gives a type other than
    // not_found, so it goes on to the open below and is not taken for a missing file.
    if (fs::status(path_, error).type() == fs::file_type::not_found) {
      loaded_ = LoadResult::kMissing;
      LogEvent("Audio matrix configuration file " + name + " not found" + defaults + ".");
    } else {
      // One byte more than a record tells a longer file from a whole one.
      std::vector<char> bytes(kRecordSize + 1);
      std::ifstream in(path_, std::ios::binary);
      if (in) in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      // A file shorter than the buffer puts the stream in a failed state, so the byte count
      // decides here and not the stream. When the open failed nothing was read and the count is 0.
      const size_t got = static_cast<size_t>(in.gcount());
      if (!in.is_open()) {
        LogEvent("Audio matrix configuration file " + name + " cannot be read" + defaults +
                 "; the file is kept as it is.");
      } else if (got != kRecordSize) {
        const std::string size =
            got < kRecordSize ? "is short (" + std::to_string(got) + " of " + std::to_string(kRecordSize) + " bytes)"
                              : "is longer than " + std::to_string(kRecordSize) + " bytes";
        LogEvent("Audio matrix configuration file " + name + " " + size + defaults + "; the file is kept as it is.");
      } else {
        // Copied only once the length is known to be right, so the other outcomes leave the
        // defaults whole.
        std::memcpy(record, bytes.data(), kRecordSize);
        loaded_ = LoadResult::kLoaded;
      }
    }
    // After a missing file this is the default record, which lets Save see whether it was edited.
    asRead_.assign(record, record + kRecordSize);
    return loaded_;
  VK_CATCH_RETURN("COrvikMatrixCfgFile::Load()", loaded_)
}

COrvikMatrixCfgFile::SaveResult COrvikMatrixCfgFile::Save(COrvikMatrixCfgData& config) {
  VK_TRY
    if (!read_) return SaveResult::kUnchanged;
    const uint8_t* record = RecordOf(config);
    // While asRead_ is empty the size test counts as a change and keeps std::equal from reading
    // past its end.
    const bool changed = asRead_.size() != kRecordSize || !std::equal(record, record + kRecordSize, asRead_.begin());
    if (loaded_ == LoadResult::kBadFile) {
      if (changed)
        LogEvent("The audio matrix configuration is not saved: " + path_.string() +
                 " did not load at start and is kept as it is.");
      return SaveResult::kKeptFile;
    }
    if (loaded_ == LoadResult::kMissing && !changed) return SaveResult::kUnchanged;
    // Written beside the file and then put in its place: a failed write
    // leaves the last saved record.
    errno = 0;
    if (!platform::WriteFileAtomic(path_, std::string_view(reinterpret_cast<const char*>(record), kRecordSize))) {
      // errno was cleared before the write, so a value left by an earlier call is not reported as
      // the reason.
      saveError_ = vkfiles::WriteFailureReason(path_, errno);
      LogEvent("Failed to save the audio matrix configuration to " + path_.string() + ": " + saveError_ + ".");
      return SaveResult::kFailed;
    }
    saveError_.clear();
    // The file now holds this record, so the next Save writes again even without a change, also
    // when Load had found no file.
    loaded_ = LoadResult::kLoaded;
    asRead_.assign(record, record + kRecordSize);
    return SaveResult::kWritten;
  VK_CATCH_RETURN("COrvikMatrixCfgFile::Save()", SaveResult::kFailed)
}
