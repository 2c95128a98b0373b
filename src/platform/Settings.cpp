#include "platform/Settings.h"

#include "platform/Paths.h"
#include "platform/Text.h"

namespace platform::settings {

std::filesystem::path SettingsFile() {
  std::filesystem::path home = ConfigHome();
  if (home.empty()) return {};
  return home / "Kova Applications" / "Vorlign.ini";
}

std::string GetStringFromText(std::string_view text, std::string_view section, std::string_view name,
                              std::string_view defaultValue) {
  bool inSection = false;
  while (!text.empty()) {
    size_t eol = text.find('\n');
    std::string_view line = Trim(text.substr(0, eol));
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      inSection = close != std::string_view::npos && EqualsNoCase(Trim(line.substr(1, close - 1)), section);
      continue;
    }
    if (!inSection) continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (EqualsNoCase(Trim(line.substr(0, eq)), name)) return std::string(Trim(line.substr(eq + 1)));
  }
  return std::string(defaultValue);
}

std::string GetString(std::string_view section, std::string_view name, std::string_view defaultValue) {
  std::filesystem::path file = SettingsFile();
  std::string text;
  if (file.empty() || !ReadFile(file, text)) return std::string(defaultValue);
  return GetStringFromText(text, section, name, defaultValue);
}

}  // namespace platform::settings
