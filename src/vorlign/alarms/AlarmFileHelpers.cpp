#include "vorlign/alarms/AlarmFileHelpers.h"

#include "vorlign/core/VkDataLoader.h"

namespace VkAlarm {

pugi::xml_node StartAlarmDocument(CVkDataLoader& loader, const char* rootName) {
  pugi::xml_document& doc = loader.Document();
  doc.reset();
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  // The line break after the declaration and after the root keep the file a
  // text file; inside the root only the writer's own text nodes appear.
  doc.append_child(pugi::node_pcdata).set_value("\n");
  pugi::xml_node root = doc.append_child(rootName);
  doc.append_child(pugi::node_pcdata).set_value("\n");
  return root;
}

void AppendAlarmText(pugi::xml_node parent, const char* text) {
  parent.append_child(pugi::node_pcdata).set_value(text);
}

bool SaveAlarmDocument(const CVkDataLoader& loader, const std::filesystem::path& path) {
  return loader.Save(path, pugi::format_raw);
}

}  // namespace VkAlarm
