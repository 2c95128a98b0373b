/*
 * Keeps the board records of a frame in a vector of owning pointers, looked up by board id with a
 * linear search that ends at the first match. Methods that change the vector lock the definitions
 * themselves; the lookups do not, so a pointer they return is good only while the caller keeps
 * other threads from deleting the record.
 */
#include "vorlign/alarms/VkFrameAlarm.h"

#include <utility>

#include "vorlign/alarms/VkAlarmDataManager.h"
#include "vorlign/core/VkException.h"

namespace VkAlarm {

CVkFrameAlarm::CVkFrameAlarm(std::string frameId) : frameId_(std::move(frameId)) {}

CVkFrameAlarm::~CVkFrameAlarm() = default;

int32_t CVkFrameAlarm::GetBoardAlarmCount() const { return static_cast<int32_t>(boards_.size()); }

CVkBoardAlarm* CVkFrameAlarm::GetBoardAlarm(int32_t index) const {
  if (index < 0 || index >= GetBoardAlarmCount()) return nullptr;
  return boards_[static_cast<size_t>(index)].get();
}

CVkBoardAlarm* CVkFrameAlarm::GetBoardAlarm(const std::string& boardId) const {
  VK_TRY
    for (const auto& board : boards_) {
      if (board->GetBoardID() == boardId) return board.get();
    }
    return nullptr;
  VK_CATCH_RETURN("CVkFrameAlarm::GetBoardAlarm()", nullptr)
}

CVkBoardAlarm* CVkFrameAlarm::AddBoardAlarm(const std::string& boardId) {
  VK_TRY
    auto lock = LockAlarmDefinitions();
    // Searched with the lock already held, so that no other thread can append the same id between
    // the search and the append.
    if (CVkBoardAlarm* found = GetBoardAlarm(boardId)) return found;
    boards_.push_back(std::make_unique<CVkBoardAlarm>(boardId));
    return boards_.back().get();
  VK_CATCH_RETURN("CVkFrameAlarm::AddBoardAlarm()", nullptr)
}

void CVkFrameAlarm::AppendBoardAlarm(std::unique_ptr<CVkBoardAlarm> board) {
  VK_TRY
    if (!board) return;
    auto lock = LockAlarmDefinitions();
    boards_.push_back(std::move(board));
  VK_CATCH_VOID("CVkFrameAlarm::AppendBoardAlarm()")
}

void CVkFrameAlarm::DeleteBoardAlarm(const std::string& boardId) {
  VK_TRY
    auto lock = LockAlarmDefinitions();
    for (auto it = boards_.begin(); it != boards_.end(); ++it) {
      if ((*it)->GetBoardID() == boardId) {
        boards_.erase(it);
        // The erase has invalidated the iterator, so the loop must end here; a second record of
        // the id, possible through AppendBoardAlarm, stays.
        return;
      }
    }
  VK_CATCH_VOID("CVkFrameAlarm::DeleteBoardAlarm()")
}

void CVkFrameAlarm::ClearBoardAlarm() {
  VK_TRY
    auto lock = LockAlarmDefinitions();
    boards_.clear();
  VK_CATCH_VOID("CVkFrameAlarm::ClearBoardAlarm()")
}

}  // namespace VkAlarm
