/*
 * Holds a card's alarm definitions in a vector of owning pointers and finds them by a linear
 * search. Adding and clearing take the definitions lock inside the method; the count and the
 * lookups take none, so a caller on another thread needs the lock for as long as it uses a
 * returned pointer.
 */
#include "vorlign/alarms/VkBoardAlarm.h"

#include <utility>

#include "vorlign/alarms/VkAlarmDataManager.h"
#include "vorlign/core/VkException.h"

namespace VkAlarm {

CVkBoardAlarm::CVkBoardAlarm(std::string boardId) : boardId_(std::move(boardId)) {}

CVkBoardAlarm::~CVkBoardAlarm() = default;

int32_t CVkBoardAlarm::GetAlarmDataCount() const { return static_cast<int32_t>(definitions_.size()); }

CVkAlarmData* CVkBoardAlarm::GetAlarmData(int32_t index) const {
  if (index < 0 || index >= GetAlarmDataCount()) return nullptr;
  return definitions_[static_cast<size_t>(index)].get();
}

CVkAlarmData* CVkBoardAlarm::GetAlarmData(const std::string& wenName) const {
  VK_TRY
    for (const auto& data : definitions_) {
      if (data->GetWenName() == wenName) return data.get();
    }
    return nullptr;
  VK_CATCH_RETURN("CVkBoardAlarm::GetAlarmData()", nullptr)
}

CVkAlarmData* CVkBoardAlarm::AddAlarmData(const std::string& wenName) {
  VK_TRY
    auto lock = LockAlarmDefinitions();
    // The search runs under the same lock as the append, so two threads adding one code cannot
    // both miss it and append twice.
    if (CVkAlarmData* found = GetAlarmData(wenName)) return found;
    definitions_.push_back(std::make_unique<CVkAlarmData>(wenName));
    return definitions_.back().get();
  VK_CATCH_RETURN("CVkBoardAlarm::AddAlarmData()", nullptr)
}

void CVkBoardAlarm::AppendAlarmData(std::unique_ptr<CVkAlarmData> data) {
  VK_TRY
    if (!data) return;
    auto lock = LockAlarmDefinitions();
    definitions_.push_back(std::move(data));
  VK_CATCH_VOID("CVkBoardAlarm::AppendAlarmData()")
}

void CVkBoardAlarm::ClearAlarmData() {
  VK_TRY
    auto lock = LockAlarmDefinitions();
    // Destroys the definitions, so pointers handed out earlier dangle from here on.
    definitions_.clear();
  VK_CATCH_VOID("CVkBoardAlarm::ClearAlarmData()")
}

}  // namespace VkAlarm
