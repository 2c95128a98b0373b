#pragma once
// The card auto-restore after a board replacement: the slot's automatic-save
// file is loaded and its parameters are written to the new board, one by one,
// through the parent frame. Runs on a worker thread; the user interface is
// reached only by posted messages.
#include <chrono>
#include <functional>
#include <string>

#include "platform/Messages.h"
#include "vorlign/devices/VkDevice.h"

namespace VkSetting {

class CVkBoardSetting;

struct AutoRestoreTargets {
  platform::HWND alarmPane = 0;
  platform::HWND mainFrame = 0;
  // Loads the automatic-save file (the settings loader unless set).
  std::function<bool(const std::string& path, CVkBoardSetting& board)> load;
  // Sets one parameter of the slot (the parent frame's SetPara unless set).
  std::function<int(const CVkDevicePtr& slot, const std::string& name, const std::string& value)> setPara;
  // The pause after each parameter (a sleep unless set).
  std::function<void(std::chrono::milliseconds)> pause;
  // True once the program closes: the loop stops.
  std::function<bool()> stopping;
  // Tells the alarm pane that the file belongs to another card type.
  std::function<void(const CVkDevicePtr& slot, const std::string& fileType)> typeMismatch;
};

// 0 after a complete restore, 1 in every other case. Exceptions are
// reported and give 1; a failed parameter does not stop the loop.
int RunAutoRestore(const CVkDevicePtr& slot, const AutoRestoreTargets& targets);

}  // namespace VkSetting
