#include "vorlign/core/DamagedFile.h"

#include <ctime>
#include <string>
#include <system_error>

#include "platform/Clock.h"
#include "vorlign/core/LogFile.h"

namespace vkfiles {

std::filesystem::path KeepDamagedFile(const std::filesystem::path& path, const char* what) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  const std::time_t now = platform::clock::NowTimeT();
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
  std::filesystem::path copy = path;
  copy += std::string(".damaged-") + stamp;
  std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "%s [%s] could not be read or kept aside: %s", what,
                                      path.string().c_str(), ec.message().c_str());
    return {};
  }
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "%s [%s] could not be read; kept as [%s].", what,
                                    path.string().c_str(), copy.string().c_str());
  return copy;
}

}  // namespace vkfiles
