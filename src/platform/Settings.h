#pragma once
// Read access to the program's settings file, the stand-in of its registry
// key: $XDG_CONFIG_HOME/Kova Applications/Vorlign.ini, one [section] per key
// and "name=value" lines. Section and value names compare without case.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::settings {

// The settings file; empty when no configuration folder is known.
std::filesystem::path SettingsFile();

// The value of name in section, or defaultValue when the file, the section or
// the name is missing.
std::string GetString(std::string_view section, std::string_view name, std::string_view defaultValue);

// The same lookup over the text of an INI file.
std::string GetStringFromText(std::string_view iniText, std::string_view section, std::string_view name,
                              std::string_view defaultValue);

}  // namespace platform::settings
