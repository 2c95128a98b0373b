#pragma once
// Which device events a kind of device logs: one row per family of UI
// interfaces, handed to CVkDeviceUIInterface when the object is made. The
// alarm pane reads the row before it logs an event for a device.

struct UiAlarmFlags {
  bool ipChanged = false;              // "IP changed"
  bool discoveredByOther = false;      // found in another subnet
  bool ipConflict = false;             // IP conflict
  bool nameConflict = false;           // name conflict
  bool disconnect = false;             // disconnect
  bool offline = false;                // a board went off-line
  bool insert = false;                 // a board was inserted
  bool replaceSame = false;            // a board replaced by one of its kind
  bool replaceUnSame = false;          // a board replaced by one of another kind
  bool loadParaFailed = false;         // a parameter load failed
  bool discovery = false;              // a device was discovered
  bool connect = false;                // a device connected
  bool loadAutoRestoreFailed = false;  // the auto-restore file did not load
  bool autoRestoreFailed = false;      // an auto-restore failed
  bool autoRestoreStarted = false;     // an auto-restore started
  bool autoRestoreFinished = false;    // an auto-restore ended
};

namespace uialarms {

// No event: what a device without a UI object gets.
inline constexpr UiAlarmFlags kNone{};

// Devices reached over the network on their own address: controllers, frames
// of the video matrix, the audio routing systems, panels, Ethernet boxes.
inline constexpr UiAlarmFlags kNetworked = [] {
  UiAlarmFlags row;
  row.ipChanged = row.discoveredByOther = row.ipConflict = row.nameConflict = true;
  row.disconnect = row.loadParaFailed = row.discovery = row.connect = true;
  return row;
}();

// Frames restore their cards automatically and say when that fails.
inline constexpr UiAlarmFlags kFrame = [] {
  UiAlarmFlags row = kNetworked;
  row.loadAutoRestoreFailed = row.autoRestoreFailed = true;
  return row;
}();

// Cards live in a frame slot: no address of their own, but the board events
// and the whole auto-restore.
inline constexpr UiAlarmFlags kSlot = [] {
  UiAlarmFlags row;
  row.nameConflict = row.offline = row.insert = row.replaceSame = row.replaceUnSame = true;
  row.loadParaFailed = row.loadAutoRestoreFailed = row.autoRestoreFailed = true;
  row.autoRestoreStarted = row.autoRestoreFinished = true;
  return row;
}();

// Panels load no parameters.
inline constexpr UiAlarmFlags kPanel = [] {
  UiAlarmFlags row = kNetworked;
  row.loadParaFailed = false;
  return row;
}();

// USB boxes have no address another host could find or share.
inline constexpr UiAlarmFlags kUsbBox = [] {
  UiAlarmFlags row = kNetworked;
  row.discoveredByOther = row.ipConflict = false;
  return row;
}();

}  // namespace uialarms
