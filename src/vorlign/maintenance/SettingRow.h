#pragma once
// One row of the save/restore report as data: device, slot or member rows and
// their parameter rows. The dialog shows copies; only the operation that owns
// the rows changes them, under its lock.
#include <memory>
#include <string>
#include <vector>

class CVkDevice;

namespace VkSetting {

// Fetch states of a save parameter row.
inline constexpr int kFetchNotRead = 0;
inline constexpr int kFetchRead = 1;
inline constexpr int kFetchFailed = 2;

struct SettingRow {
  std::string name;     // device, slot or member name; empty on parameter rows
  bool checked = true;  // the check box
  std::string caption;  // "UnCheck All" or "Check All" on rows with children; the display name on
                        // parameter rows; empty on device rows without children
  std::string para;     // parameter name (Wen code)
  std::string value;
  // Null on parameter rows; a device that is gone counts as disconnected.
  std::weak_ptr<CVkDevice> device;
  bool saveRow = false;  // a save parameter row, which has a fetch state
  int fetchState = kFetchNotRead;
  bool expanded = false;
  std::vector<SettingRow> children;

  std::shared_ptr<CVkDevice> Device() const { return device.lock(); }
};

}  // namespace VkSetting
