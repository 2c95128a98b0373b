// The settings file's reader and writer over any text: a section and a name
// taken from the input's first line, looked up and then written in the rest.
// Reaches: platform::settings::GetStringFromText platform::settings::SetStringInText SplitLines IsHeader
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Settings.h"
#include "platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  // "section|name\n" then the file's text.
  const size_t eol = all.find('\n');
  const std::string_view head = eol == std::string_view::npos ? std::string_view() : all.substr(0, eol);
  const std::string_view text = eol == std::string_view::npos ? all : all.substr(eol + 1);
  const size_t bar = head.find('|');
  const std::string_view section = bar == std::string_view::npos ? head : head.substr(0, bar);
  const std::string_view name = bar == std::string_view::npos ? std::string_view() : head.substr(bar + 1);
  const std::string value = platform::settings::GetStringFromText(text, section, name, "default");
  (void)value;
  // A written value reads back, whatever the text around it.
  if (!section.empty() && !name.empty() && section.find_first_of("[]\r\n") == std::string_view::npos &&
      name.find_first_of("=\r\n;#[") == std::string_view::npos && name == platform::Trim(name) &&
      section == platform::Trim(section)) {
    const std::string written = platform::settings::SetStringInText(text, section, name, "v1");
    if (platform::settings::GetStringFromText(written, section, name, "?") != "v1") __builtin_trap();
  }
  return 0;
}
