/*
 * Converts between the XML file of system alarms and a container, in both directions, through the
 * pugixml document of the base class. Reading parses the file, checks the root and appends one
 * definition for each element; writing builds a new tree and saves it. Both start with Init, and a
 * completed run resets the document, so one loader can serve several files in turn.
 */
#include "vorlign/alarms/VkSystemAlarmDataLoader.h"

#include <memory>
#include <string>

#include "platform/Text.h"
#include "vorlign/alarms/AlarmFileHelpers.h"
#include "vorlign/alarms/VkSystemAlarmContainer.h"
#include "vorlign/core/DamagedFile.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"

namespace VkAlarm {

CVkSystemAlarmDataLoader::~CVkSystemAlarmDataLoader() = default;

bool CVkSystemAlarmDataLoader::LoadAlarm(const std::filesystem::path& path, CVkSystemAlarmContainer& container,
                                         std::string* reason) {
  VK_TRY
    constexpr const char* kNotACatalogue = "it is not a system alarm file";
    if (!Init() || !Load(path)) {
      CLogFile::GetInstance()->WriteLog(
          LOG_TYPE_EVENT, "CVkSystemAlarmDataLoader::LoadAlarm: Failed to load xml file: [%s]", path.c_str());
      if (reason) *reason = vkfiles::ReadFailureReason(path, GetParseError(), kNotACatalogue);
      return false;
    }
    const pugi::xml_node root = SelectSingleNode("SystemAlarms");
    if (!root) {
      // Nothing has been appended at this point, so the container is as it was.
      Document().reset();
      if (reason) *reason = kNotACatalogue;
      return false;
    }
    for (const pugi::xpath_node& node : SelectNodes(root, "Alarm")) {
      auto data = std::make_unique<CVkSystemAlarmData>();
      LoadAlarm(node.node(), *data);
      container.AppendAlarmData(std::move(data));
    }
    // The nodes above point into the document, so it is reset only after the loop.
    Document().reset();
    return true;
  VK_CATCH_RETURN("CVkSystemAlarmDataLoader::LoadAlarm()", false)
}

void CVkSystemAlarmDataLoader::LoadAlarm(const pugi::xml_node& alarmNode, CVkSystemAlarmData& data) {
  VK_TRY
    data.SetAlarmNumber(platform::ReadInt(GetAttribute(alarmNode, "ID")));
    data.SetAlarmName(GetAttribute(alarmNode, "Name"));
    data.SetAlarmType(platform::ReadInt(GetAttribute(alarmNode, "Type")));
    data.SetScope(GetAttribute(alarmNode, "Scope"));
  VK_CATCH_VOID("CVkSystemAlarmDataLoader::LoadAlarm()")
}

bool CVkSystemAlarmDataLoader::WriteAlarm(const std::filesystem::path& path, const CVkSystemAlarmContainer& container) {
  VK_TRY
    if (!Init()) return false;
    pugi::xml_node root = StartAlarmDocument(*this, "SystemAlarms");
    AppendAlarmText(root, "\n");
    for (int32_t i = 0; i < container.GetAlarmDataCount(); ++i) {
      // White space is added as text nodes to set each element on its own line behind two tabs.
      AppendAlarmText(root, "\t\t");
      // The index is below the count, so the lookup cannot return null.
      WriteAlarm(root.append_child("Alarm"), *container.GetAlarmDataFromIndex(i));
      AppendAlarmText(root, "\n");
    }
    const bool saved = SaveAlarmDocument(*this, path);
    // The result of the save is kept first, because the tree has to exist until it is written.
    Document().reset();
    return saved;
  VK_CATCH_RETURN("CVkSystemAlarmDataLoader::WriteAlarm()", false)
}

void CVkSystemAlarmDataLoader::WriteAlarm(pugi::xml_node alarmElement, const CVkSystemAlarmData& data) {
  VK_TRY
    alarmElement.append_attribute("ID") = std::to_string(data.GetAlarmNumber()).c_str();
    alarmElement.append_attribute("Name") = data.GetAlarmName().c_str();
    alarmElement.append_attribute("Type") = std::to_string(data.GetAlarmType()).c_str();
    alarmElement.append_attribute("Scope") = data.GetScope().c_str();
  VK_CATCH_VOID("CVkSystemAlarmDataLoader::WriteAlarm()")
}

}  // namespace VkAlarm
