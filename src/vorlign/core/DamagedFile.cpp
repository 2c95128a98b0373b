#include "vorlign/core/DamagedFile.h"

#include <ctime>
#include <string>
#include <system_error>

#include "platform/Clock.h"
#include "vorlign/core/LogFile.h"

namespace vkfiles {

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
  for (int n = 2; std::filesystem::exists(copy, ec) && n < 1000; ++n) {
    copy = base;
    copy += "-" + std::to_string(n);
  }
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

}  // namespace vkfiles
