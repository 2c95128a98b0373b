/*
 * Collects the alarm definitions of a BDX type and hands out plain pointers to them by index or by
 * code. No method takes a lock, so the record has to be filled before it is shared between threads
 * and only read after that.
 */
#include "vorlign/alarms/VkBoardBDXAlarm.h"

#include <utility>

#include "vorlign/core/VkException.h"

namespace VkAlarm {

CVkBoardBDXAlarm::CVkBoardBDXAlarm(std::string key) : key_(std::move(key)) {}

CVkBoardBDXAlarm::~CVkBoardBDXAlarm() = default;

int32_t CVkBoardBDXAlarm::GetAlarmDataCount() const { return static_cast<int32_t>(definitions_.size()); }

CVkBDXAlarmData* CVkBoardBDXAlarm::GetAlarmData(int32_t index) const {
  VK_TRY
    if (index < 0 || index >= GetAlarmDataCount()) return nullptr;
    return definitions_[static_cast<size_t>(index)].get();
  VK_CATCH_RETURN("CVkBDXAlarmData::GetAlarmData()", nullptr)
}

void CVkBoardBDXAlarm::GetAlarmData(const std::string& wenName, std::vector<CVkBDXAlarmData*>& list) const {
  VK_TRY
    for (const auto& data : definitions_) {
      // A code may occur more than once. Each match goes behind whatever the list already holds,
      // as the list is not cleared first.
      if (data->GetWenName() == wenName) list.push_back(data.get());
    }
  VK_CATCH_VOID("CVkBDXAlarmData::GetAlarmData()")
}

void CVkBoardBDXAlarm::AppendAlarmData(std::unique_ptr<CVkBDXAlarmData> data) {
  VK_TRY
    if (data) definitions_.push_back(std::move(data));
  VK_CATCH_VOID("CVkBoardBDXAlarm::AppendAlarmData()")
}

void CVkBoardBDXAlarm::ClearAlarmData() {
  VK_TRY
    definitions_.clear();
  VK_CATCH_VOID("CVkBoardBDXAlarm::ClearAlarmData()")
}

}  // namespace VkAlarm
