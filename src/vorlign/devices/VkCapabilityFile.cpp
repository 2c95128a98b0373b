/*
 * Fills two option tables with built-in default values and finds a file by name whatever its
 * letter case. The tables are complete once constructed, so a value that is not set later keeps
 * its default.
 */
#include "vorlign/devices/VkCapabilityFile.h"

#include <algorithm>
#include <system_error>

#include "platform/Text.h"

namespace VkBDXData {

SC_CFG_OPTION::SC_CFG_OPTION() : values{} {
  static constexpr int32_t kDefaults[] = {17,  64,  1024, 4800, 4800, 256, 256, 1024, 4800, 4800, 256, 4800, 256,
                                          256, 256, 256,  256,  256,  256, 192, 192,  32,   256,  192, 1023};
  std::copy(std::begin(kDefaults), std::end(kDefaults), values.begin());
  // These assignments must follow the copy, which would otherwise overwrite slots the list covers.
  // Slots beyond the list stay 0 unless set here.
  values[CompTypeBegin] = 1;
  values[CompTypeEnd] = 6;
}

SSSC_CFG_OPTION::SSSC_CFG_OPTION() : values{} {
  static constexpr int32_t kDefaults[] = {8,  32, 32, 256, 256, 256, 256, 32,  256,
                                          80, 80, 32, 256, 256, 80,  192, 999, 80};
  std::copy(std::begin(kDefaults), std::end(kDefaults), values.begin());
  values[SysParam] = 1;
  values[KrlSysParam] = 0;
  values[SyncSysParam] = 1;
  // The range is half open: the slot EnableIncludeFirst is not switched on by this loop.
  for (size_t i = EnableFirst; i < EnableIncludeFirst; ++i) values[i] = 1;
  values[CompTypeBegin] = 2;
  values[CompTypeEnd] = 3;
}

std::filesystem::path FindFileIgnoringCase(const std::filesystem::path& folder, const std::string& name) {
  const std::filesystem::path exact = folder / name;
  std::error_code ec;
  if (std::filesystem::exists(exact, ec)) return exact;
  // Several spellings in one folder: the smallest name wins, whatever order
  // the folder lists them in.
  std::filesystem::path found;
  // A folder that cannot be listed sets ec and ends the loop without throwing.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path entry = it->path();
    if (!platform::EqualsNoCase(entry.filename().string(), name)) continue;
    if (found.empty() || entry.filename() < found.filename()) found = entry;
  }
  // With no match the exact path comes back although nothing exists there, so the result is not
  // proof of a file.
  return found.empty() ? exact : found;
}

}  // namespace VkBDXData
