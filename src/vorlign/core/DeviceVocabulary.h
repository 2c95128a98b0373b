#pragma once
// Names under which device types, P2 entity categories and subtypes, matrix
// frames, boards, board subtypes and device-tree groups are shown or matched.
// One instance of each table; read-only, read from any thread without locks.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

struct DEVICE_TYPE_NAME_ITEM {
  int type;
  std::string_view name;
};

// Types 1 to 42 in order, then type 0 with an empty name (searched like the others).
extern const std::array<DEVICE_TYPE_NAME_ITEM, 43> DeviceTypeNameTable;

// P2 entity category names, indexed by the category.
extern const std::array<std::string_view, 14> DeviceCategoryNames;
// Subtype names: category 2, 4, 13 and 9.
extern const std::array<std::string_view, 10> RouterFamilyNames;
extern const std::array<std::string_view, 5> ControllerScopeNames;
extern const std::array<std::string_view, 5> SystemControllerModelNames;
extern const std::array<std::string_view, 4> ControllerModelNames;
// System controller model names by model code (lower case entries as stored).
extern const std::array<std::string_view, 5> ControllerScopeModelNames;

// Frame and board names.
extern const std::array<std::string_view, 9> MatrixTypeNames;
extern const std::array<std::string_view, 2> PowerSupplyTypeNames;
extern const std::array<std::string_view, 9> InputBoardTypeNames;
extern const std::array<std::string_view, 10> Input3GBoardTypeNames;
extern const std::array<std::string_view, 10> InputFiber144BoardTypeNames;
extern const std::array<std::string_view, 14> OutputBoardTypeNames;
extern const std::array<std::string_view, 10> Output3GBoardTypeNames;
extern const std::array<std::string_view, 10> Output36FiberBoardTypeNames;
// Indexed by the board type code 0 to 67.
extern const std::array<std::string_view, 68> BoardTypeNameTable;

// Captions of the device tree's group nodes.
enum DeviceTreeGroup : int {
  DEVICE_TREE_GROUP_SYSTEM_CONTROLLERS = 0,
  DEVICE_TREE_GROUP_BRISAL_MATRICES,
  DEVICE_TREE_GROUP_ORVIK_MATRICES,
  DEVICE_TREE_GROUP_SMALL_SCALE_SYSTEMS,
  DEVICE_TREE_GROUP_UNCONFIGURED_DEVICES,
};
extern const std::array<std::string_view, 5> DeviceTreeGroupNames;

// Child groups of a frame controller, then the two sub-board groups.
enum FrameControllerGroup : int {
  FRAME_CONTROLLER_GROUP_INPUTS = 0,
  FRAME_CONTROLLER_GROUP_OUTPUTS,
  FRAME_CONTROLLER_GROUP_MATRICES,
  FRAME_CONTROLLER_GROUP_POWER_SUPPLIES,
  FRAME_CONTROLLER_GROUP_IO_PORTS,
  FRAME_CONTROLLER_GROUP_IO_BOARD,
};
extern const std::array<std::string_view, 6> FrameControllerGroupNames;

inline constexpr std::string_view UnknownName = "Unknown";
inline constexpr std::string_view NotApplicableText = "N/A";
inline constexpr std::string_view AlarmCaption = "Alarm";

// What a USB serial bridge must report to be taken as one of our devices.
inline constexpr std::string_view USBXPressVendorId = "13A2";
inline constexpr std::string_view USBXPressProductId = "1000";

// The name of the first slot of DeviceTypeNameTable whose type equals the
// code; empty when none does (type 0 finds the empty last slot).
std::string_view FindDeviceTypeName(int type);

// The category's name for categories 0 to 13, else "Unknown".
std::string_view GetDeviceCategoryName(int category);

// The subtype's name from the table of its category (2, 4, 13 or 9);
// "Unknown" for any other category or a subtype out of range.
std::string_view GetDeviceSubtypeName(int category, int subtype);

// The entry of the table at the index; "Unknown" outside the table. Serves
// the board subtype, matrix, power supply and model tables.
std::string_view GetNameOrUnknown(std::span<const std::string_view> table, int64_t index);
