#pragma once
// The program's audio matrix configuration kept between runs: the record as
// it stands, raw, in one file of the workspace folder; read at start and
// written at exit. A file that could not be read is never written over, so
// a damaged file stays for whoever wants to look at it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "corvane/model/OrvikMatrixCfgData.h"

class COrvikMatrixCfgFile {
 public:
  static constexpr size_t kRecordSize = sizeof(p2_com_present_bulk_system_orvik_matrix_configuration);

  enum class LoadResult {
    kLoaded,   // the file's record is the configuration
    kMissing,  // no file: the default configuration
    kBadFile,  // a file that is not one whole record, or cannot be read: the default configuration
  };
  enum class SaveResult {
    kWritten,
    kUnchanged,  // nothing read and nothing changed: nothing to write
    kKeptFile,   // the file did not load: it stays as it is
    kFailed,
  };

  explicit COrvikMatrixCfgFile(std::filesystem::path path) : path_(std::move(path)) {}

  // Reads the record into `config`. Anything but a loaded record leaves the
  // default configuration and writes an Event log line.
  LoadResult Load(COrvikMatrixCfgData& config);
  // Writes the record when it was loaded, or when it changed after a load
  // that found no file; a failure writes an Event log line. Without a Load
  // before it nothing is written.
  SaveResult Save(COrvikMatrixCfgData& config);
  // Why the last Save failed, in words for the user.
  const std::string& GetSaveError() const { return saveError_; }

  const std::filesystem::path& GetPath() const { return path_; }

 private:
  std::filesystem::path path_;
  bool read_ = false;
  LoadResult loaded_ = LoadResult::kMissing;
  std::vector<uint8_t> asRead_;  // the record after Load, to see a change
  std::string saveError_;
};
