#pragma once
// A file of the program's that is there but could not be read is copied
// beside it before anything replaces it, so what it held is never lost:
// "<name>.damaged-YYYYmmdd_HHMMSS" (with "-2", "-3", ... when that name is
// taken: a copy is never overwritten), stamped with the program's clock.
// A file that could not be saved is named to the user with the reason, the
// same way for every file of the program's.
#include <filesystem>
#include <string>

namespace vkfiles {

// Keeps the copy and logs it, naming the file as `what` ("Device database").
// Returns the copy's path; empty when there is no regular file to keep (a
// first run, or a folder in its place) or the copy failed (logged too); then
// `error`, when given, says why.
std::filesystem::path KeepDamagedFile(const std::filesystem::path& path, const char* what,
                                      std::string* error = nullptr);

// Why a file of the program's that is there could not be read, in words for
// the user: "it is a folder", the system's text when it may not be read, "it
// is empty", else the parser's `parseError`, else `otherwise` ("it is not a
// workspace file").
std::string ReadFailureReason(const std::filesystem::path& path, const std::string& parseError,
                              const std::string& otherwise);

// Why a file could not be written, in words for the user: "it is a folder"
// for a folder in its place, else the system's text for `error` (errno after
// the failed write; "it could not be written" for none).
std::string WriteFailureReason(const std::filesystem::path& path, int error);

// Logs and tells the user "<what> <path> could not be saved (<reason>).",
// then `lost` on a line of its own (what of this run is not kept). `what`
// names the file ("The device database"). The file on disk stays as it was.
void ReportSaveFailure(const std::string& what, const std::filesystem::path& path, const std::string& reason,
                       const std::string& lost);

}  // namespace vkfiles
