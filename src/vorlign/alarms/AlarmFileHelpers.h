#pragma once
// What the alarm files share: numbers read as the files store them, and the
// layout of the XML documents the alarm writers produce (declaration with
// encoding "utf-8", then only the text nodes the writer adds itself).
#include <cstdint>
#include <filesystem>
#include <string_view>

#include <pugixml.hpp>

class CVkDataLoader;

namespace VkAlarm {

// The leading decimal integer of a text (blanks, then an optional sign and
// digits); 0 when there is none; clamped to 32 bits.
int32_t ReadAlarmNumber(std::string_view text);

// Empties the loader's document, adds the declaration and the root element
// and returns the root.
pugi::xml_node StartAlarmDocument(CVkDataLoader& loader, const char* rootName);

// Appends a text node (a line break, tabs) to an element.
void AppendAlarmText(pugi::xml_node parent, const char* text);

// Writes the document as built, without indentation of its own, replacing
// the file whole. False when the file cannot be written.
bool SaveAlarmDocument(const CVkDataLoader& loader, const std::filesystem::path& path);

}  // namespace VkAlarm
