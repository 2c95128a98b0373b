#pragma once
// Reads and writes SystemAlarm.xml: root "SystemAlarms" with one "Alarm"
// element ("ID", "Name", "Type", "Scope") per event code.
#include <filesystem>
#include <string>

#include <pugixml.hpp>

#include "vorlign/core/VkDataLoader.h"

namespace VkAlarm {

class CVkSystemAlarmContainer;
class CVkSystemAlarmData;

class CVkSystemAlarmDataLoader : public CVkDataLoader {
 public:
  ~CVkSystemAlarmDataLoader() override;

  // Appends the file's definitions. False when the file cannot be read (with
  // a log line) or has no "SystemAlarms" root (without one); then `reason`,
  // when given, says why in words for the user.
  bool LoadAlarm(const std::filesystem::path& path, CVkSystemAlarmContainer& container, std::string* reason = nullptr);
  void LoadAlarm(const pugi::xml_node& alarmNode, CVkSystemAlarmData& data);

  // Replaces the file with the container's definitions. False when it cannot
  // be written.
  bool WriteAlarm(const std::filesystem::path& path, const CVkSystemAlarmContainer& container);
  void WriteAlarm(pugi::xml_node alarmElement, const CVkSystemAlarmData& data);
};

}  // namespace VkAlarm
