#pragma once
// Reads and writes the alarm-definition file: root "Alarm", its "Frame"
// elements, their "Board" elements and the "AlarmDefine" definitions.
#include <filesystem>

#include <pugixml.hpp>

#include "vorlign/core/VkDataLoader.h"

namespace VkAlarm {

class CVkAlarmDataManager;
class CVkFrameAlarm;
class CVkBoardAlarm;

class CVkAlarmDataLoader : public CVkDataLoader {
 public:
  ~CVkAlarmDataLoader() override;

  // Appends what the file holds to the manager's records. False (with a log
  // line) when the file cannot be read or is not well-formed.
  bool LoadAlarm(const std::filesystem::path& path, CVkAlarmDataManager& manager);
  void LoadFrame(const pugi::xml_node& frameNode, CVkFrameAlarm& frame);
  void LoadBoard(const pugi::xml_node& boardNode, CVkBoardAlarm& board);

  // Replaces the file with the manager's records. False when it cannot be
  // written.
  bool WriteAlarm(const std::filesystem::path& path, CVkAlarmDataManager& manager);
  void WriteFrame(pugi::xml_node frameElement, const CVkFrameAlarm& frame);
  void WriteBoard(pugi::xml_node boardElement, const CVkBoardAlarm& board);
};

}  // namespace VkAlarm
