#include "platform/Settings.h"

#include "platform/Paths.h"

namespace platform::settings {

namespace {

std::string_view Trim(std::string_view s) {
  const char* ws = " \t\r\n";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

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
      inSection = close != std::string_view::npos && EqualNoCase(Trim(line.substr(1, close - 1)), section);
      continue;
    }
    if (!inSection) continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (EqualNoCase(Trim(line.substr(0, eq)), name)) return std::string(Trim(line.substr(eq + 1)));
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
