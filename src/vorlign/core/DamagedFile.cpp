/*
 * Deals with files that could not be read or saved. KeepDamagedFile copies an unreadable file to a
 * time-stamped name beside it and logs the outcome, the two reason functions turn the state of a
 * path into a short text, and ReportSaveFailure puts such a reason into the log and a message box.
 */
#include "vorlign/core/DamagedFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

#include "platform/Clock.h"
#include "platform/DialogResults.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/UiServices.h"

namespace vkfiles {

// The original stays where it is. An empty result means there was no regular file or the copy
// failed; error is written just in the second case.
std::filesystem::path KeepDamagedFile(const std::filesystem::path& path, const char* what, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return {};  // a first run: nothing to keep
  const std::time_t now = platform::clock::NowTimeT();
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
  std::filesystem::path base = path;
  base += std::string(".damaged-") + stamp;
  std::filesystem::path copy = base;
  // Two copies within one second would share a name, so the second gets "-2", the next "-3", up to
  // "-999". If that is taken too, the copy below fails rather than overwrite it.
  for (int n = 2; std::filesystem::exists(copy, ec) && n < 1000; ++n) {
    copy = base;
    copy += "-" + std::to_string(n);
  }
  // copy_file can return false without setting ec; that is turned into an error so it is not
  // logged as kept.
  if (!std::filesystem::copy_file(path, copy, std::filesystem::copy_options::none, ec) && !ec)
    ec = std::make_error_code(std::errc::file_exists);
  if (ec) {
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "%s [%s] could not be read or kept aside: %s", what,
                                      path.string().c_str(), ec.message().c_str());
    if (error) *error = ec.message();
    return {};
  }
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "%s [%s] could not be read; kept as [%s].", what,
                                    path.string().c_str(), copy.string().c_str());
  return copy;
}

std::string ReadFailureReason(const std::filesystem::path& path, const std::string& parseError,
                              const std::string& otherwise) {
  std::error_code ec;
  // Tested first because a folder can pass the access check and would then get a misleading
  // reason.
  if (std::filesystem::is_directory(path, ec)) return "it is a folder";
  // Covers a missing file as well as one without read permission, with the system's own text.
  if (::access(path.c_str(), R_OK) != 0) return std::strerror(errno);
  if (std::filesystem::file_size(path, ec) == 0 && !ec) return "it is empty";
  return parseError.empty() ? otherwise : parseError;
}

// error is an errno value saved by the caller, or 0 when none is known.
std::string WriteFailureReason(const std::filesystem::path& path, int error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return "it is a folder";
  return error != 0 ? std::strerror(error) : "it could not be written";
}

void ReportSaveFailure(const std::string& what, const std::filesystem::path& path, const std::string& reason,
                       const std::string& lost) {
  const std::string text = what + " " + path.string() + " could not be saved (" + reason + ").";
  // Passed as an argument and not as the format, so a percent sign in the path is printed as it
  // is. What was lost appears in the message box but not in the log.
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "%s", text.c_str());
  UiServices().MessageBox(text + "\n" + lost, kProgramTitle, MB_OK | MB_ICONERROR);
}

}  // namespace vkfiles
