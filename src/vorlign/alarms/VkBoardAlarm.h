#pragma once
// The alarm definitions of one card, keyed by the GUID text of its slot.
// Changes take the definition manager's lock, which readers on other threads
// hold while they use the definitions.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vorlign/alarms/VkAlarmData.h"

namespace VkAlarm {

class CVkBoardAlarm {
 public:
  explicit CVkBoardAlarm(std::string boardId);
  virtual ~CVkBoardAlarm();
  CVkBoardAlarm(const CVkBoardAlarm&) = delete;
  CVkBoardAlarm& operator=(const CVkBoardAlarm&) = delete;

  std::string GetBoardID() const { return boardId_; }
  int32_t GetAlarmDataCount() const;
  // Null outside 0 to count - 1.
  CVkAlarmData* GetAlarmData(int32_t index) const;
  // The first definition of the parameter code, or null.
  CVkAlarmData* GetAlarmData(const std::string& wenName) const;
  // The existing definition of the code, else a new one appended.
  CVkAlarmData* AddAlarmData(const std::string& wenName);
  // Appends without a search; the board owns it from now on.
  void AppendAlarmData(std::unique_ptr<CVkAlarmData> data);
  void ClearAlarmData();

 private:
  const std::string boardId_;
  std::vector<std::unique_ptr<CVkAlarmData>> definitions_;
};

}  // namespace VkAlarm
