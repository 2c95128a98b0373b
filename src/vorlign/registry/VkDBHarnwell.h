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
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/Messages.h"
#include "vorlign/devices/VkDevice.h"

namespace VkProtocol {
class CVkProtocol;
}

// AppendDevice's result after an exception that carries no code.
inline constexpr int VK_REGISTRY_UNKNOWN_ERROR = 0x10000100;

// Payload of UM_DEVICE_IP_CHANGED (sent): the device and its old IP text,
// which the receiver must not keep.
struct DeviceIPChangedNotice {
  CVkDevicePtr device;
  std::string oldIP;
};

// Timing of the ping thread. Tests replace it so that passes run without
// waiting; null functions mean the program's own.
struct PingThreadTiming {
  std::chrono::milliseconds passInterval{20000};
  // The pause before the first pass after the network came up.
  std::chrono::milliseconds networkUpDelay{1000};
  // How long a device that stopped answering gets discovery requests.
  std::chrono::seconds rediscoveryWindow{600};
  // The network state (IsNetworkConnected).
  std::function<bool()> isNetworkConnected;
  // Waits up to the time for PingStopEvent; true when it was signalled.
  std::function<bool(std::chrono::milliseconds)> wait;
};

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
  // The program's orderly shut-down of the device model: stops the ping
  // thread, closes every connection of every listed device and of every
  // device below it (active or not: a pair's worker and a standby's
  // connection go too), then stops the completion pool and joins its
  // workers. The devices stay listed, with nothing open, until Release.
  void ShutDownConnections();
  // At exit: stops the ping thread, disconnects every listed device (deleted
  // or not, active or not) and empties the list; the devices go when their
  // last holder lets go.
  void Release();

  // --- device database (VkDBHarnwellDatabase.cpp) ---------------------------
  // Loads the devices of the file and appends them, offline, in file order;
  // also those read before a failure. False for an empty path, a file that
  // cannot be read or an error while reading. A file that exists but cannot
  // be read is first copied aside ("<name>.damaged-YYYYmmdd_HHMMSS").
  bool LoadDevicesFromXML(const std::filesystem::path& path);
  // Writes every listed device that is not deleted (a copy of the list taken
  // under the lock). False when nothing was written; the old file stays, and
  // `error`, when given, says why a file could not be written.
  bool SaveDevicesToXML(const std::filesystem::path& path, std::string* error = nullptr);
  // Appends the eligible redundant system controllers (type 6, an active
  // member of class 4 and sub-info type 62, bit 0x10 clear) to the vector and
  // keeps a copy of the whole vector as the system-controller list.
  CVkDeviceList GetSystemControllerList(CVkDeviceList& controllers);
  // Entry id - 20000 of the system-controller list; null when none.
  CVkDevicePtr GetSystemControllerByID(int id);

  // --- ping thread and IP conflicts (VkDBHarnwellPing.cpp) -----------------
  // 0; nothing when the thread runs already.
  int StartPingThread();
  // Stops the thread and waits for it; nothing when none runs.
  void StopPingThread();
  // The thread procedure: passes every 20 s until PingStopEvent. Exit code 0,
  // or the exception's code after a reported exception.
  static int PingThread(CVkDBHarnwell* registry);
  // One pass: the network check, then every listed device once.
  // wasConnected carries the network state from pass to pass.
  void RunPingPass(bool& wasConnected);
  bool IsPingThreadRunning() const { return pingRunning_.load(); }
  // The stop flag: 1 asks the thread to stop at the next device.
  static std::atomic<int>& PingStopFlag();
  void SetPingTiming(PingThreadTiming timing);
  PingThreadTiming GetPingTiming() const;

  // Makes the device of the identifier inactive and posts UM_DEVICE_DISCONNECT. 0.
  int OnDeviceOffline(const std::string& id);
  // Moves the live device with the MAC (case-blind) to the new addresses;
  // oldIP null means its current address. The device, or null when none
  // matched or the MAC is empty.
  CVkDevicePtr ChangeIPAddress(const std::string& mac, const std::string& ip, const std::string& mask,
                               const std::string& gateway, const std::string* oldIP);
  // ChangeIPAddress without an old IP. 0.
  int OnDeviceIPChanged(const std::string& mac, const std::string& ip, const std::string& mask,
                        const std::string& gateway);
  // Clears the conflict mark of the one device left marked on the address.
  void ChangeIPConflictStatus(const std::string& ip);
  // A discovered or conflicting device of another type sharing an address.
  CVkDevicePtr IsIPConflictWithOtherTypeDevice(const CVkDevicePtr& device, int32_t type);
  void ResetAllIPConflictStatus();
  // Another live device (not the device, its parent or a direct child) with
  // exactly this address.
  CVkDevicePtr FindDeviceByIPAddress(const std::string& ip, const CVkDevicePtr& device);

  // --- USB bridges and description texts (VkDBHarnwellStatic.cpp) ----------
  // The indices of the attached bridges, in increasing order; also kept as
  // the known ports.
  static void GetAllUSBXPressPorts(std::vector<uint32_t>& ports);
  // What came and went since the known ports; the present ones become known.
  static void GetChangedUSBXPressPorts(std::vector<uint32_t>& added, std::vector<uint32_t>& removed);
  static std::string GetEntityTypeDescription(int32_t deviceType);
  static std::string GetEntityClassDescription(int32_t entityClass);
  static std::string GetEntitySubTypeDescription(int32_t entityClass, int32_t subType);
  static std::string GetBoardEntityTypeDescription(int32_t boardType);

 private:
  CVkDBHarnwell();
  // Runs the body and returns its result; after an exception, reported under
  // the operation's name, its code (VK_REGISTRY_UNKNOWN_ERROR without one).
  static int ResultOrExceptionCode(const char* operation, const std::function<int()>& body);
  bool WaitPing(const PingThreadTiming& timing, std::chrono::milliseconds time);
  // Under lock_: the first listed device with the identifier, deleted or not
  // (null when none), through idIndex_.
  CVkDevicePtr FindFirstById(const std::string& id);
  // Under lock_: idIndex_ from the identifiers the devices have now.
  void RebuildIdIndex();

  std::atomic<platform::HWND> mainWnd_{0};
  mutable std::recursive_mutex lock_;
  CVkDeviceList devices_;            // top-level devices in order of arrival
  CVkDeviceList systemControllers_;  // copy of the last GetSystemControllerList
  // Identifier -> first listed device with it, as the identifiers were when
  // it was built. Identifiers can change (some follow an IP address), so a
  // hit is checked and a miss is confirmed by a walk. Under lock_.
  std::unordered_map<std::string, CVkDevicePtr> idIndex_;
  bool idIndexValid_ = false;

  // The ping thread: started and stopped under pingLock_; pingRunning_ is
  // the recorded handle (cleared by the thread when it ends normally).
  std::mutex pingLock_;
  std::thread pingThread_;
  std::atomic<bool> pingRunning_{false};
  mutable std::mutex timingLock_;
  PingThreadTiming timing_;
};
