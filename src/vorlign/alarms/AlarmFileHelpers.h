#pragma once
// The layout the alarm XML writers share: a declaration with encoding
// "utf-8", then only the text nodes the writer adds itself.
#include <filesystem>

#include <pugixml.hpp>

class CVkDataLoader;

namespace VkAlarm {

// Empties the loader's document, adds the declaration and the root element
// and returns the root.
pugi::xml_node StartAlarmDocument(CVkDataLoader& loader, const char* rootName);

// Appends a text node (a line break, tabs) to an element.
void AppendAlarmText(pugi::xml_node parent, const char* text);

// Writes the document as built, without indentation of its own, replacing
// the file whole. False when the file cannot be written.
bool SaveAlarmDocument(const CVkDataLoader& loader, const std::filesystem::path& path);

}  // namespace VkAlarm
