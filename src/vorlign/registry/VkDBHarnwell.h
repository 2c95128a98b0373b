#pragma once
// The registry of device objects: every top-level device the program knows,
// in order of arrival, behind one re-entrant lock. Child devices hang below
// their top-level device (a child's identifier starts with its top-level
// device's identifier and "_").
//
// Ownership: the registry holds its devices through std::shared_ptr. A device
// the user deletes is only marked (and skipped by every walk) until Release;
// a device taken out with RemoveDevice lives on until its last holder (a
// walk's copy of the list, a queued message, a window) lets go.
//
// Walking the list: take a copy (GetDeviceList, or GetLiveDeviceList which
// already leaves out null and deleted devices), then use the devices without
// the lock. Lock/Unlock remain for work that must see the list unchanged
// across several calls; never wait for the network, a window or a Send while
// holding it. Lock order: registry, then device.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Messages.h"
#include "vorlign/devices/VkDevice.h"

namespace VkProtocol {
class CVkProtocol;
}

// AppendDevice's result after an exception that carries no code.
inline constexpr int VK_REGISTRY_UNKNOWN_ERROR = 0x10000100;

class CVkDBHarnwell {
 public:
  // The one registry, built on first use, destroyed at program exit.
  static CVkDBHarnwell* GetInstance();

  virtual ~CVkDBHarnwell();
  CVkDBHarnwell(const CVkDBHarnwell&) = delete;
  CVkDBHarnwell& operator=(const CVkDBHarnwell&) = delete;

  // The main frame's window: target of the registry's messages (0: none).
  void SetMainWnd(platform::HWND mainWnd) { mainWnd_ = mainWnd; }
  platform::HWND GetMainWnd() const { return mainWnd_.load(); }

  // The registry lock, re-entrant for its thread (lock/unlock: the same, for
  // std::lock_guard).
  void Lock() { lock_.lock(); }
  void Unlock() { lock_.unlock(); }
  void lock() { Lock(); }
  void unlock() { Unlock(); }

  // A copy of the device list, taken under the lock.
  CVkDeviceList GetDeviceList() const;
  // The same without null entries and devices marked deleted.
  CVkDeviceList GetLiveDeviceList() const;

  // Hands a discovered device and its protocol (may be null) to its type's UI
  // interface, which merges it and appends a new device; returns the UI
  // interface's status, 0 when no UI interface takes it or on an exception.
  int AddDevice(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol);
  // Appends to the list: 0; after an exception its code, or
  // VK_REGISTRY_UNKNOWN_ERROR.
  int AppendDevice(const CVkDevicePtr& device);
  // Marks the device and its descendants deleted and posts UM_DEVICE_DELETED
  // with it to the main window; it stays in the list. False for null.
  bool DeleteDevice(const CVkDevicePtr& device);
  // Takes the device out of its parent or of the list, marks it deleted so
  // that walks still holding it skip it, and disconnects it; it is destroyed
  // when its last holder lets go. False for null.
  bool RemoveDevice(const CVkDevicePtr& device);

  // The first top-level device whose identifier equals the text (case
  // sensitive); null when none, or when that device is marked deleted.
  CVkDevicePtr GetDirectDevID(const std::string& id);
  // Any device by identifier: a text with "_" is resolved by the top-level
  // device named by the text before the first "_", and never gives that
  // top-level device itself. Deleted devices are not returned.
  CVkDevicePtr GetDevice(const std::string& id);

  // Clears the alarm count of every listed device and its descendants.
  void ClearDeviceAlarmCount();
  // Disconnects every listed device that is active.
  void DisconnectAllDevices();
  // At exit: disconnects every listed device (deleted or not, active or not)
  // and empties the list; the devices go when their last holder lets go.
  void Release();

 private:
  CVkDBHarnwell();

  std::atomic<platform::HWND> mainWnd_{0};
  mutable std::recursive_mutex lock_;
  CVkDeviceList devices_;  // top-level devices in order of arrival
};
