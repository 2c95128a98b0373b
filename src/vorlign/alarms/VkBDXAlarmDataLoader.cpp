/*
 * Turns the alarm elements of a BDX description into definitions appended to a board's record.
 * LoadBDF parses the file, selects the alarm nodes, copies the attributes of each usable one and
 * finally drops the parsed document. An entry without a detail element or a name is skipped, and
 * the others still load.
 */
#include "vorlign/alarms/VkBDXAlarmDataLoader.h"

#include <memory>
#include <string>

#include "platform/Text.h"
#include "vorlign/alarms/AlarmFileHelpers.h"
#include "vorlign/alarms/VkBoardBDXAlarm.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"

namespace VkAlarm {

CVkBDXAlarmDataLoader::~CVkBDXAlarmDataLoader() = default;

bool CVkBDXAlarmDataLoader::LoadBDF(const std::filesystem::path& path, CVkBoardBDXAlarm& record) {
  VK_TRY
    if (!Init() || !Load(path)) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "CVkBDXAlarmDataLoader::LoadBDF: Failed to load xml file: [%s]",
                                        path.c_str());
      return false;
    }
    const pugi::xml_node alarms = SelectSingleNode("Card/Alarms");
    if (!alarms) return false;
    for (const pugi::xpath_node& node : SelectNodes(alarms, "Alarm")) {
      // Closing the program ends the loop early; the result is still true, with the definitions
      // read so far.
      if (CVkWorkSpace::GetInstance()->IsAppClosing()) break;
      const pugi::xml_node detail = SelectSingleNode(node.node(), "AlarmDetail");
      if (!detail) continue;
      const std::string wenName = GetAttribute(detail, "WenName");
      if (wenName.empty()) continue;
      auto data = std::make_unique<CVkBDXAlarmData>(wenName);
      data->SetParameter(GetAttribute(detail, "Parameter"));
      data->SetType(platform::ReadInt(GetAttribute(detail, "Type")));
      data->SetOperator(GetAttribute(detail, "Operator"));
      data->SetValue(GetAttribute(detail, "Value"));
      data->SetMessage(GetAttribute(detail, "Message"));
      record.AppendAlarmData(std::move(data));
    }
    // Node handles point into the document, so it is released only after the last of them was
    // used.
    Document().reset();
    return true;
  VK_CATCH_RETURN("CVkBDXAlarmDataLoader::LoadBDF()", false)
}

}  // namespace VkAlarm
