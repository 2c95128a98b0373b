#pragma once
// The definitions read from SystemAlarm.xml, in file order. Filled once at
// start; afterwards only the types change.
#include <cstdint>
#include <memory>
#include <vector>

#include "vorlign/alarms/VkSystemAlarmData.h"

namespace VkAlarm {

class CVkSystemAlarmContainer {
 public:
  CVkSystemAlarmContainer();
  virtual ~CVkSystemAlarmContainer();
  CVkSystemAlarmContainer(const CVkSystemAlarmContainer&) = delete;
  CVkSystemAlarmContainer& operator=(const CVkSystemAlarmContainer&) = delete;

  int32_t GetAlarmDataCount() const { return static_cast<int32_t>(definitions_.size()); }
  // Null outside 0 to count - 1.
  CVkSystemAlarmData* GetAlarmDataFromIndex(int32_t index) const;
  // The first definition of the code, or null.
  CVkSystemAlarmData* GetAlarmDataFromNumber(int32_t code) const;
  void AppendAlarmData(std::unique_ptr<CVkSystemAlarmData> data);
  void ClearAlarmData();

 private:
  std::vector<std::unique_ptr<CVkSystemAlarmData>> definitions_;
};

}  // namespace VkAlarm
