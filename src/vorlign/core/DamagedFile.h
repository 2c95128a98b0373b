#pragma once
// A file that exists but could not be read is copied beside it, under a name
// that says so, before anything of this run replaces it:
// "<name>.damaged-YYYYmmdd_HHMMSS" (with "-2", "-3", ... when that name is
// taken: a copy is never overwritten).
#include <filesystem>
#include <string>

// The copy, logged with `what` naming the file ("Device database"). Empty
// when the path is no regular file (nothing to keep) or when the copy failed;
// then `error`, when given, says why.
std::filesystem::path KeepDamagedFile(const std::filesystem::path& path, const char* what,
                                      std::string* error = nullptr);
