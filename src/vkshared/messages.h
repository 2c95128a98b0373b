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
inline constexpr uint32_t UM_BDX_FILE_FAILED = 0x80C;   // payload DeviceRef: the main device
inline constexpr uint32_t UM_INSERT_ALARM = 0x80D;      // payload ALARM_NOTIFY_INFO: one event
inline constexpr uint32_t UM_P2_FETCH_TIMEOUT = 0x815;  // payload DeviceRef: the device whose controller fell silent
// UM_REFRESH (0x7E8, under the main frame) reaches this pane too, with its own payload.

// --- parent of a check-box list control (CVkListCtrlEx) ----------------------
// Posted when a click has just checked a cell: wParam the row, lParam the
// column. The firmware download dialog knows it as UM_LIST_CELL_CHECKED.
inline constexpr uint32_t UM_DEVICE_ITEM_REFRESH = WM_USER + 2010;  // 0xBDA
inline constexpr uint32_t UM_LIST_CELL_CHECKED = UM_DEVICE_ITEM_REFRESH;

// --- main frame ---------------------------------------------------------------
inline constexpr uint32_t UM_NEW_DEVICE_FOUND = 0x464;  // payload DeviceRef
inline constexpr uint32_t UM_DEVICE_DISCONNECT =
    0x465;  // from a device: payload DeviceRef; from a protocol: payload weak_ptr<VkProtocol::IVkProtocolUser>
inline constexpr uint32_t UM_DEVICE_RECONNECT = 0x466;  // payload DeviceRef
inline constexpr uint32_t UM_BOARD_OFFLINE = 0x469;     // payload DeviceRef
// UM_DEVICE_REPLACE: payload DeviceReplaceNotice {old slot, new slot}
// (uiinterfaces/VkFrameUIInterface.h). A new card is sent, and a non-zero
// answer means the main frame did not keep the new slot; the same card coming
// back is posted with {slot, slot}.
inline constexpr uint32_t UM_DEVICE_REPLACE = 0x46A;
inline constexpr uint32_t UM_DEVICE_INSERT = 0x46B;             // payload DeviceRef
inline constexpr uint32_t UM_DEVICE_IP_CHANGED = 0x46C;         // sent; names the device and its old IP text
inline constexpr uint32_t UM_DEVICE_FROM_OTHER_SUBNET = 0x46E;  // payload DeviceRef
inline constexpr uint32_t UM_IP_CONFLICT_FOUND = 0x46F;         // payload DeviceRef
inline constexpr uint32_t UM_DEVICE_DELETED = 0x470;            // payload DeviceRef; the device is not destroyed
inline constexpr uint32_t UM_DEVICE_NAME_CHANGED = 0x471;       // payload DeviceRef
inline constexpr uint32_t UM_P2_REQUEST_PING_FAILED =
    0x824;                                                 // payload DeviceRef: the controller that stopped answering
inline constexpr uint32_t UM_P2_DISCOVER_STANDBY = 0x825;  // payload DeviceRef: the standby member that came online
inline constexpr uint32_t UM_P2_DUAL_CHANGE =
    0x826;  // payload DeviceRef: the controller whose redundancy state changed
inline constexpr uint32_t UM_STANDBY_CONFIG_INVALID = 0xBDB;  // no parameters
inline constexpr uint32_t UM_P2_REFRESH = 0xFB9;  // payload P2RefreshNotice {device, code, argument 1, argument 2}
inline constexpr uint32_t UM_REFRESH = 0x7E8;     // payload WenParaNotice {device, name, value}: a Wen parameter report

// --- device view pane -----------------------------------------------------------
inline constexpr uint32_t UM_RECEIVE_PARA = 0x7E9;  // payload WenParaNotice {device, name, value}

// --- shell: main frame (simple and device-event messages) ---------------------
// Device payloads are DeviceRef; wParam carries the device's address for
// matching only. Record payloads are owned and freed with the message.
inline constexpr uint32_t UM_SET_STATUS_TEXT = 0x409;       // payload std::string: the text for pane 201
inline constexpr uint32_t UM_SET_PROGRESS_POS = 0x40A;      // wParam position
inline constexpr uint32_t UM_SET_PROGRESS_VISIBLE = 0x40B;  // wParam 1 show, 0 hide
inline constexpr uint32_t UM_SET_PROGRESS_RANGE =
    0x40C;  // wParam the upper bound (the lower is 0); posted ahead of VISIBLE
inline constexpr uint32_t UM_ALARM_NOTIFIED = 0x472;      // payload DeviceRef
inline constexpr uint32_t UM_REMOVE_DEVICE = 0x473;       // payload DeviceRef; no sender in the program
inline constexpr uint32_t UM_DEVICE_VIEW_OPENED = 0x7EA;  // payload DeviceRef
inline constexpr uint32_t UM_DEVICE_VIEW_CLOSED = 0x7EB;  // payload DeviceRef
inline constexpr uint32_t UM_SET_ALARM_STATUS = 0x807;    // payload DeviceRef (also to the device view pane)
inline constexpr uint32_t UM_FC_CARD_CHANGED = 0x818;     // payload DeviceRef: the frame controller
inline constexpr uint32_t UM_ORVIK_CARD_CHANGED = 0x827;  // payload DeviceRef; no sender in the program
inline constexpr uint32_t UM_COMM_RECV_CHAR = 0xBD8;      // payload: received console bytes and their transport
inline constexpr uint32_t UM_FRESH_DEVICE_TITLE = UM_CONFIG_MODIFIED;  // 0x2349, payload DeviceRef: the controller
// In place of the system's device-change message: posted to the main frame
// by the USB hot-plug watcher when a bridge arrives or leaves.
inline constexpr uint32_t WM_DEVICECHANGE = 0x0219;
inline constexpr uint32_t WM_COMMAND = 0x0111;

// --- shell: device view pane ---------------------------------------------------
inline constexpr uint32_t UM_DEVICE_CHANGED = 0x7EC;   // payload DeviceRef
inline constexpr uint32_t UM_DEVICE_SET_PARA = 0x7ED;  // payload WenParaNotice

// --- alarm pane (continued) -----------------------------------------------------
inline constexpr uint32_t UM_DEVICE_BLOCKED = 0x7EF;      // sent; payload DeviceRef (vkevent::AlarmsBlocked)
inline constexpr uint32_t UM_DEVICE_UNBLOCKED = 0x7F0;    // payload DeviceRef (vkevent::AlarmsUnblocked)
inline constexpr uint32_t UM_ALARM_PANE_NOP = 0x808;      // answers a constant
inline constexpr uint32_t UM_DISCOVERY_DEVICE = 0x809;    // sent; payload DeviceRef
inline constexpr uint32_t UM_CONNECT_DEVICE = 0x80A;      // payload DeviceRef (vkevent::Connected)
inline constexpr uint32_t UM_TEMPERATURE_CHANGE = 0x80E;  // payload DeviceRef, lParam value (vkevent::OverTemperature)
inline constexpr uint32_t UM_POWER_TEMPERATURE_CHANGE =
    0x80F;  // payload DeviceRef, lParam value (vkevent::PowerSupplyOverTemperature)
inline constexpr uint32_t UM_POWER_RAIL_CHANGE = 0x810;  // payload DeviceRef, lParam value (vkevent::PowerRailFailed)
inline constexpr uint32_t UM_POWER_SUPPLY_CHANGE =
    0x811;  // payload DeviceRef, lParam value (vkevent::PowerSupplyError)
inline constexpr uint32_t UM_FPGA_DOWNLOAD_NOTIFICATION =
    0x816;  // payload DeviceRef, lParam value (vkevent::BoardDownloadComplete)
inline constexpr uint32_t UM_ORVIK_PORT_CONFIG_ERROR =
    0x828;  // sent; payload DeviceRef (vkevent::OrvikPortConfigError)
inline constexpr uint32_t UM_AUTO_RESTORE_FILE_FAILED =
    0xFB8;  // payload DeviceRef: the slot (vkevent::NoAutoRestoreFile)
// 0xFB9 to the alarm pane: auto-restore failed (vkevent::AutoRestoreFailed), sent; payload the
// slot and the settings file's description type.
inline constexpr uint32_t UM_AUTO_RESTORE_FAILED = UM_P2_REFRESH;
inline constexpr uint32_t UM_AUTO_RESTORE_STARTED = 0xFBA;  // payload DeviceRef: the slot (vkevent::AutoRestoreStarted)
inline constexpr uint32_t UM_AUTO_RESTORE_FINISHED =
    0xFBB;  // payload DeviceRef: the slot (vkevent::AutoRestoreFinished)

// --- console dialogs ------------------------------------------------------------
inline constexpr uint32_t UM_CONSOLE_INPUT_CHAR = 0xBD1;   // the typed character
inline constexpr uint32_t UM_CONSOLE_RECV_CHAR = 0xBD2;    // sent; the received bytes
inline constexpr uint32_t UM_CONSOLE_PORT_CLOSE = 0xBD3;   // no parameters
inline constexpr uint32_t UM_CONSOLE_CONNECT_DEV = 0xBD4;  // payload DeviceRef: the box
inline constexpr uint32_t UM_CONSOLE_RECONNECT = 0xBD5;    // payload DeviceRef: the box

// --- WenP menu views ------------------------------------------------------------
inline constexpr uint32_t UM_LOAD_PARA_FAILED = 0x2F69;
inline constexpr uint32_t UM_MENU_RELOAD = 0x2F6A;
inline constexpr uint32_t UM_MENU_REFRESH_PARA = 0x2F6B;  // payload std::string: the parameter
inline constexpr uint32_t UM_MENU_REQUEST_NOTIFY = 0x2F6C;
inline constexpr uint32_t UM_MENU_VIEW_TICK = 0x2F6D;  // also to the P2 menu views
inline constexpr uint32_t UM_MENU_CANCEL_AND_NOTIFY = 0x2F6E;

// --- Bremt download dialog ------------------------------------------------------
// Posted by the serial Wen protocol and the USB discovery: wParam the length,
// payload an owned std::string with the received bytes.
inline constexpr uint32_t UM_DOWNLOAD_RECV_DATA = 0xBD6;
// To a console dialog: wParam the port's CVkComSerialPort, which the console
// takes as its transport. Posted by the serial protocol and the USB discovery.
// A number of our own, apart from the system's UM_DN_SHOW_MESSAGE below.
inline constexpr uint32_t UM_CONSOLE_ATTACH_COMM = 0xBDC;
// To the download dialog itself, from its worker: payload an owned
// std::string, shown in a modeless message box.
inline constexpr uint32_t UM_DN_SHOW_MESSAGE = 0xBD7;
static_assert(UM_CONSOLE_ATTACH_COMM != UM_DN_SHOW_MESSAGE && UM_CONSOLE_ATTACH_COMM != UM_DEVICE_ITEM_REFRESH);

// --- a system controller's open child frame ---------------------------------
inline constexpr uint32_t UM_SC_CONFIG_CHANGED = 0xBD9;  // the controller's configuration differs from the PC's

// --- settings save/restore dialog ---------------------------------------------
inline constexpr uint32_t UM_SETTING_PROGRESS = 0x3439;      // wParam: the progress bar position
inline constexpr uint32_t UM_SETTING_FETCH_FAILED = 0x343A;  // a save stopped after failed reads
inline constexpr uint32_t WM_CLOSE = 0x0010;                 // the worker is done: close

// --- Corvane's controller status dialogs (each to its own window) ---------------
// Sent to the dialog's own window; only the deriving host handles them, so
// without one nothing happens. The take request is the message's payload
// (MatrixTakeRequest.h), the other words are in wParam and lParam.
inline constexpr uint32_t WM_SC_TAKE_SWITCH = WM_USER + 10001;          // 0x2B11, payload the take's bytes
inline constexpr uint32_t WM_SC_LOCK_DEST = WM_USER + 10002;            // 0x2B12, wParam destination, lParam owner
inline constexpr uint32_t WM_SC_UNLOCK_DEST = WM_USER + 10003;          // 0x2B13, wParam destination, lParam owner
inline constexpr uint32_t WM_SC_PANEL_STATUS_BUTTON = WM_USER + 10004;  // 0x2B14, wParam panel id
inline constexpr uint32_t WM_SC_FIRE_SALVO = WM_USER + 10005;           // 0x2B15, wParam salvo group, payload its name
inline constexpr uint32_t WM_SC_SET_ACTIVE_UNIT = WM_USER + 10006;      // 0x2B16, lParam 1 primary active, 0 redundant
inline constexpr uint32_t WM_SC_NEVER_SENT = WM_USER + 10007;           // 0x2B17, no dialog sends it
inline constexpr uint32_t WM_SC_FETCH_SALVO_ENTRIES = WM_USER + 10008;  // 0x2B18, wParam salvo group
inline constexpr uint32_t WM_SC_REFRESH_MATRIX = WM_USER + 10009;       // 0x2B19
inline constexpr uint32_t WM_SC_SET_CHANGEOVER_MODE = WM_USER + 10010;  // 0x2B1A, lParam 1 manual, 0 automatic
inline constexpr uint32_t WM_SC_POWER_OFF = WM_USER + 10011;            // 0x2B1B, wParam 1 primary, 0 redundant
static_assert(WM_SC_TAKE_SWITCH == 0x2B11 && WM_SC_POWER_OFF == 0x2B1B);

}  // namespace vkmsg
