#pragma once
// A file of the program's that is there but could not be read is copied
// beside it before anything replaces it, so what it held is never lost:
// "<name>.damaged-YYYYmmdd_HHMMSS" (with "-2", "-3", ... when that name is
// taken: a copy is never overwritten), stamped with the program's clock.
#include <filesystem>
#include <string>

namespace vkfiles {

// Keeps the copy and logs it, naming the file as `what` ("Device database").
// Returns the copy's path; empty when there is no regular file to keep (a
// first run, or a folder in its place) or the copy failed (logged too); then
// `error`, when given, says why.
std::filesystem::path KeepDamagedFile(const std::filesystem::path& path, const char* what,
                                      std::string* error = nullptr);

}  // namespace vkfiles
