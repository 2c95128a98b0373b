#pragma once
// Message numbers, grouped by receiver. A number means something only to its
// receiver: the same value can have another meaning elsewhere.
#include <cstdint>

#include "platform/Messages.h"

namespace vkmsg {

using platform::WM_USER;

// --- configuration model's notify window -----------------------------------
inline constexpr uint32_t UM_CONFIG_MODIFIED = 0x2349;

// --- library grids (MyCug) --------------------------------------------------
// wParam non-zero enables, zero disables: all cells white or light grey.
inline constexpr uint32_t WM_MYCUG_ENABLE = 0x155C;

// --- alarm pane --------------------------------------------------------------
inline constexpr uint32_t UM_BDX_FILE_FAILED = 0x80C;  // payload DeviceRef: the main device
inline constexpr uint32_t UM_INSERT_ALARM = 0x80D;     // payload ALARM_NOTIFY_INFO: one event
inline constexpr uint32_t UM_P2_FETCH_TIMEOUT = 0x815;  // payload DeviceRef: the device whose controller fell silent
// UM_REFRESH (0x7E8, under the main frame) reaches this pane too, with its own payload.

// --- parent of a check-box list control (CVkListCtrlEx) ----------------------
// Posted when a click has just checked a cell: wParam the row, lParam the
// column. The firmware download dialog knows it as UM_LIST_CELL_CHECKED.
inline constexpr uint32_t UM_DEVICE_ITEM_REFRESH = WM_USER + 2010;  // 0xBDA
inline constexpr uint32_t UM_LIST_CELL_CHECKED = UM_DEVICE_ITEM_REFRESH;

// --- main frame ---------------------------------------------------------------
inline constexpr uint32_t UM_NEW_DEVICE_FOUND = 0x464;  // payload DeviceRef
inline constexpr uint32_t UM_DEVICE_DISCONNECT = 0x465;  // from a device: payload DeviceRef; from a protocol: payload weak_ptr<VkProtocol::IVkProtocolUser>
inline constexpr uint32_t UM_DEVICE_RECONNECT = 0x466;          // payload DeviceRef
inline constexpr uint32_t UM_BOARD_OFFLINE = 0x469;             // payload DeviceRef
inline constexpr uint32_t UM_DEVICE_REPLACE = 0x46A;            // sent; payload DeviceRef: the new slot
inline constexpr uint32_t UM_DEVICE_INSERT = 0x46B;             // payload DeviceRef
inline constexpr uint32_t UM_DEVICE_IP_CHANGED = 0x46C;         // sent; names the device and its old IP text
inline constexpr uint32_t UM_DEVICE_FROM_OTHER_SUBNET = 0x46E;  // payload DeviceRef
inline constexpr uint32_t UM_IP_CONFLICT_FOUND = 0x46F;         // payload DeviceRef
inline constexpr uint32_t UM_DEVICE_DELETED = 0x470;            // payload DeviceRef; the device is not destroyed
inline constexpr uint32_t UM_DEVICE_NAME_CHANGED = 0x471;       // payload DeviceRef
inline constexpr uint32_t UM_P2_REQUEST_PING_FAILED = 0x824;  // payload DeviceRef: the controller that stopped answering
inline constexpr uint32_t UM_P2_DISCOVER_STANDBY = 0x825;     // payload DeviceRef: the standby member that came online
inline constexpr uint32_t UM_P2_DUAL_CHANGE = 0x826;          // payload DeviceRef: the controller whose redundancy state changed
inline constexpr uint32_t UM_STANDBY_CONFIG_INVALID = 0xBDB;  // no parameters
inline constexpr uint32_t UM_P2_REFRESH = 0xFB9;              // payload P2RefreshNotice {device, code, argument 1, argument 2}
inline constexpr uint32_t UM_REFRESH = 0x7E8;  // payload WenParaNotice {device, name, value}: a Wen parameter report

// --- device view pane -----------------------------------------------------------
inline constexpr uint32_t UM_RECEIVE_PARA = 0x7E9;  // payload WenParaNotice {device, name, value}

// --- a system controller's open child frame ---------------------------------
inline constexpr uint32_t UM_SC_CONFIG_CHANGED = 0xBD9;  // the controller's configuration differs from the PC's

}  // namespace vkmsg
