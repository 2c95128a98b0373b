#include "vorlign/alarms/AlarmFileHelpers.h"

#include <limits>

#include "vorlign/core/VkDataLoader.h"

namespace VkAlarm {

int32_t ReadAlarmNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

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
