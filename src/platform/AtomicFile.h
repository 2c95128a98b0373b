#pragma once
// A file rewritten whole: written to "<target>.tmp-<unique>" in the target's
// folder and renamed over the target only once it is complete and on disk
// (the file and then the folder synced). On any failure the temporary goes
// and the old file stays as it was.
//
// Opening removes the temporaries of the same target that an earlier run
// left behind (that name pattern only; never one this process is writing).
#include <cstddef>
#include <filesystem>
#include <string_view>

namespace platform {

class AtomicFile {
 public:
  AtomicFile() = default;
  // Discards the temporary unless committed.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary for the target; false when it cannot, and when the
  // target is there but is no regular file or may not be written (the old
  // file then stays as it is). A replaced file keeps its permissions.
  bool Open(const std::filesystem::path& target);
  bool IsOpen() const { return fd_ >= 0; }
  // The temporary's descriptor (-1 when not open), for writers of their own.
  int Descriptor() const { return fd_; }
  // The temporary's path, for writers that open it by name.
  const std::filesystem::path& TempPath() const { return temp_; }
  const std::filesystem::path& Target() const { return target_; }

  // Appends bytes; false on a write fault (the file is then not committed).
  bool Write(const void* data, size_t size);
  bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }

  // Syncs the temporary, renames it over the target and syncs the folder.
  // False when any step failed; the old file is then kept.
  bool Commit();
  // Drops the temporary; the target is not touched.
  void Discard() noexcept;

  // Whether the file is a temporary of the target ("<name>.tmp-<unique>" in
  // the same folder).
  static bool IsTempOf(const std::filesystem::path& candidate, const std::filesystem::path& target);
  // Removes the target's temporaries that no writer of this process holds.
  static void RemoveStaleTemps(const std::filesystem::path& target);
  // The same for every file of a folder the program owns: a save killed
  // halfway left them, and the file itself may not be saved again soon.
  static void RemoveStaleTempsIn(const std::filesystem::path& folder);

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
  bool failed_ = false;
};

}  // namespace platform
