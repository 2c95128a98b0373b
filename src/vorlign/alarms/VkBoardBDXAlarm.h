#pragma once
// The alarm definitions of one BDX type, in file order. Shared by every
// device of the type; never changed once cached.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vorlign/alarms/VkBDXAlarmData.h"

namespace VkAlarm {

class CVkBoardBDXAlarm {
 public:
  explicit CVkBoardBDXAlarm(std::string key);
  virtual ~CVkBoardBDXAlarm();
  CVkBoardBDXAlarm(const CVkBoardBDXAlarm&) = delete;
  CVkBoardBDXAlarm& operator=(const CVkBoardBDXAlarm&) = delete;

  std::string GetBoardID() const { return key_; }
  int32_t GetAlarmDataCount() const;
  // Null outside 0 to count - 1.
  CVkBDXAlarmData* GetAlarmData(int32_t index) const;
  // Appends every definition of the code, in file order, to the list; the
  // record keeps owning them.
  void GetAlarmData(const std::string& wenName, std::vector<CVkBDXAlarmData*>& list) const;
  void AppendAlarmData(std::unique_ptr<CVkBDXAlarmData> data);
  void ClearAlarmData();

 private:
  const std::string key_;
  std::vector<std::unique_ptr<CVkBDXAlarmData>> definitions_;
};

}  // namespace VkAlarm
