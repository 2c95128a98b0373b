#pragma once
// The boards with alarm definitions of one frame, keyed by the frame's GUID
// text. Changes take the definition manager's lock.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vorlign/alarms/VkBoardAlarm.h"

namespace VkAlarm {

class CVkFrameAlarm {
 public:
  explicit CVkFrameAlarm(std::string frameId);
  virtual ~CVkFrameAlarm();
  CVkFrameAlarm(const CVkFrameAlarm&) = delete;
  CVkFrameAlarm& operator=(const CVkFrameAlarm&) = delete;

  std::string GetFrameID() const { return frameId_; }
  int32_t GetBoardAlarmCount() const;
  // Null outside 0 to count - 1.
  CVkBoardAlarm* GetBoardAlarm(int32_t index) const;
  // The first board record of the id, or null.
  CVkBoardAlarm* GetBoardAlarm(const std::string& boardId) const;
  // The existing record of the id, else a new empty one appended.
  CVkBoardAlarm* AddBoardAlarm(const std::string& boardId);
  // Appends without a search; the frame owns it from now on.
  void AppendBoardAlarm(std::unique_ptr<CVkBoardAlarm> board);
  // Removes and destroys the first record of the id; nothing when none.
  void DeleteBoardAlarm(const std::string& boardId);
  void ClearBoardAlarm();

 private:
  const std::string frameId_;
  std::vector<std::unique_ptr<CVkBoardAlarm>> boards_;
};

}  // namespace VkAlarm
