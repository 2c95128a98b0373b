#pragma once
// Small types the device UI interfaces share with the windows that call them:
// the parameter pair of a report, device-tree item keys and handles, and the
// device tree's context menu.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// A reported or set parameter: name, then value.
struct VK_PARA_PAIR {
  std::string name;
  std::string value;
};

// A device-tree item as the tree names it; 0 is no item.
using DeviceTreeItem = uint64_t;

// Tree item keys: 0x10000..0x1FFFF name group items by their low 16 bits;
// keys below 0x10000 are device item keys of the device kinds.
inline constexpr uint32_t TREE_GROUP_KEY_FLAG = 0x10000;
constexpr bool IsGroupItemKey(uint32_t key) { return key >= 0x10000 && key <= 0x1FFFF; }
constexpr uint32_t MakeGroupItemKey(uint16_t group) { return TREE_GROUP_KEY_FLAG | group; }
constexpr uint16_t GroupOfItemKey(uint32_t key) { return static_cast<uint16_t>(key & 0xFFFF); }

// The device tree's context menu (popup "Board").
inline constexpr uint32_t ID_BOARD_DELETE = 32784;
inline constexpr uint32_t ID_BOARD_RESTORE = 32785;
inline constexpr uint32_t ID_BOARD_SAVE = 32786;
inline constexpr uint32_t ID_BOARD_SAVE_AUTO_RESTORE = 32787;
inline constexpr uint32_t ID_BOARD_REVERT_DOWNLOAD = 32820;
inline constexpr uint32_t ID_BOARD_REVERT_LAST_UPDATE = 32821;

struct TreeMenuCommand {
  uint32_t id;
  std::string_view caption;
};
inline constexpr std::array<TreeMenuCommand, 6> TreeMenuCommands = {{
    {ID_BOARD_DELETE, "Delete"},
    {ID_BOARD_RESTORE, "Restore"},
    {ID_BOARD_SAVE, "Save"},
    {ID_BOARD_SAVE_AUTO_RESTORE, "Save for Auto Restore"},
    {ID_BOARD_REVERT_DOWNLOAD, "Revert Download"},
    {ID_BOARD_REVERT_LAST_UPDATE, "Revert to Last Update"},
}};

// The context menu a UI interface enables and greys before the tree shows it.
// Commands it does not touch keep the state the tree gave them.
class IVkTreeMenu {
 public:
  virtual ~IVkTreeMenu() = default;
  virtual void EnableMenuItem(uint32_t commandId, bool enable) = 0;
};
