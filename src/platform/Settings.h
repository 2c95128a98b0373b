#pragma once
// Access to the program's settings file, the stand-in of its registry
// key: $XDG_CONFIG_HOME/Kova Applications/Vorlign.ini, one [section] per key
// and "name=value" lines. Section and value names compare without case.
#include <filesystem>
#include <functional>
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

// The value as a decimal integer (leading blanks and a sign allowed, digits
// up to the first other character); defaultValue when missing or no number.
int GetInt(std::string_view section, std::string_view name, int defaultValue);

// Writes one value: the file is read, the line changed (or added at the end
// of its section, or a new section appended) and written whole through a
// temporary file, so every other line stays as it was. False when the file
// cannot be written, and when it is there but cannot be read: it is then
// never rewritten from nothing.
bool SetString(std::string_view section, std::string_view name, std::string_view value);
bool SetInt(std::string_view section, std::string_view name, int value);

// The same change over the text of an INI file.
std::string SetStringInText(std::string_view iniText, std::string_view section, std::string_view name,
                            std::string_view value);

// Who hears that the settings file is there but could not be read (the file
// and the reason): called once, at the first such read after it was set, on
// the reading thread; a failure seen before, not yet told, is handed to it
// at once. The owner logs it and tells the user; null removes it.
using ReadFailureHandler = std::function<void(const std::filesystem::path& file, const std::string& reason)>;
void SetReadFailureHandler(ReadFailureHandler handler);

}  // namespace platform::settings
