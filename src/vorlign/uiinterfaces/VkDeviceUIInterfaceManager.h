#pragma once
// Owns the one UI interface object of every device type code and is the only
// way to reach them: For(device) gives the object that serves a device, or a
// null object whose operations give the neutral answers and do nothing when
// there is none (a type code without an object, a null device, a redundant
// Bremt pair without an active member). A redundant Bremt pair (21, 22) is
// served by its active member's object, which receives the member, not the
// pair. A new operation goes into CVkDeviceUIInterface with its neutral
// answer and into the kinds that do something else; nothing here changes.
//
// The lock guards only the map and is let go before an operation runs, so UI
// operations may take the registry lock without a reversed lock order.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vorlign/uiinterfaces/VkDeviceUIInterface.h"

class IDownloadDialog;

namespace VkAlarm {
class CVkAlarmData;
}

// The object that serves a device and the device its operations take:
//   UIInterfaces().For(device).Call(&CVkDeviceUIInterface::GetDeviceShowName)
//   UIInterfaces().For(device)->NeedBoldItem()
// Call hands the served device (a pair's active member in place of the pair)
// as the first argument; -> reaches the operations that take no device.
class DeviceUI {
 public:
  DeviceUI(CVkDeviceUIInterface& ui, CVkDevicePtr device) : ui_(&ui), device_(std::move(device)) {}

  CVkDeviceUIInterface* operator->() const { return ui_; }
  CVkDeviceUIInterface& Object() const { return *ui_; }
  const CVkDevicePtr& Device() const { return device_; }

  template <class Result, class... Params, class... Args>
  Result Call(Result (CVkDeviceUIInterface::*operation)(const CVkDevicePtr&, Params...), Args&&... args) const {
    return (ui_->*operation)(device_, std::forward<Args>(args)...);
  }

 private:
  CVkDeviceUIInterface* ui_;
  CVkDevicePtr device_;
};

class CVkDeviceUIInterfaceManager {
 public:
  // One object to create for a type code.
  struct UIInterfaceRow {
    uint16_t deviceType;
    std::function<std::unique_ptr<CVkDeviceUIInterface>()> create;
  };

  // The program's manager, built on first use with the program's objects; a
  // manager installed with Install stands in for it while installed.
  static CVkDeviceUIInterfaceManager* GetInstance();
  // Makes GetInstance answer with this manager (null: the program's again).
  // For tests and tools; not owned.
  static void Install(CVkDeviceUIInterfaceManager* manager);

  // The program's objects, in order of creation.
  CVkDeviceUIInterfaceManager();
  // These objects only; the set is fixed once the constructor has run.
  explicit CVkDeviceUIInterfaceManager(const std::vector<UIInterfaceRow>& rows);
  ~CVkDeviceUIInterfaceManager();
  CVkDeviceUIInterfaceManager(const CVkDeviceUIInterfaceManager&) = delete;
  CVkDeviceUIInterfaceManager& operator=(const CVkDeviceUIInterfaceManager&) = delete;

  // The object registered for the code, or null.
  CVkDeviceUIInterface* GetUIInterfaceByType(int32_t deviceType);
  // The object for the device, or null. For a redundant Bremt pair it is the
  // active member's object, and device is replaced by that member.
  CVkDeviceUIInterface* GetUIInterface(CVkDevicePtr& device);
  // ClearAlarmParaMap of every object, under the lock.
  void ClearAllAlarmParaMaps();
  // Raises a slot's parameter alarm through the slots' object (type 2 only).
  void UpdateSlotParaAlarm(const CVkDevicePtr& device, const VkAlarm::CVkAlarmData& definition);

  // The object that serves the device, with the device to hand it (see
  // DeviceUI). The lock is let go before it returns.
  DeviceUI For(const CVkDevicePtr& device);

  // --- operations with their own rule -------------------------------------------
  // False at once when the two type codes differ; else the first device's object.
  bool IsSameBatchConfigModel(const CVkDevicePtr& device, const CVkDevicePtr& other);
  // A null device: the USB Dorrin object answers.
  bool OpenNewConsole(const CVkDevicePtr& device);
  // True for a null device; false without an object.
  bool CanOpenConsole(const CVkDevicePtr& device);
  // When the device has no object, the USB Dorrin object answers.
  bool IsDeviceDownloading(int port, const CVkDevicePtr& device);
  // When the device has no object, the USB Dorrin object answers; 0 without either.
  platform::HWND GetBremtDownloadDlgByPort(int port, const CVkDevicePtr& device);
  // Makes the dialog the running download dialog of the device's USB box
  // object (the USB Dorrin's without a device); null: none runs. The dialog
  // calls it with null when it ends.
  void SetBremtDownloadDlg(IDownloadDialog* dialog, const CVkDevicePtr& device);

 private:
  void CreateUIInterfaces(const std::vector<UIInterfaceRow>& rows);
  // The object for the device, else the USB Dorrin object (device then as asked).
  CVkDeviceUIInterface* GetUIInterfaceOrDorrin(CVkDevicePtr& device);

  std::recursive_mutex lock_;
  std::unordered_map<uint16_t, std::unique_ptr<CVkDeviceUIInterface>> interfaces_;
};

// The UI-interface manager in force (CVkDeviceUIInterfaceManager::GetInstance).
inline CVkDeviceUIInterfaceManager& UIInterfaces() { return *CVkDeviceUIInterfaceManager::GetInstance(); }
