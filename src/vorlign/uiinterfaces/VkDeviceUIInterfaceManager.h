#pragma once
// Owns the one UI interface object of every device type code and is the only
// way to reach them: For(device) gives the object that serves a device, or a
// null object whose operations give the neutral answers and do nothing when
// there is none (a type code without an object, a null device, a redundant
// Bremt pair without an active member). A redundant Bremt pair (21, 22) is
// served by its active member's object, which receives the member, not the
// pair. The manager only chooses the object (For, ForType, ForSerialBox,
// ForBatchOf); every operation is the object's. A new operation goes into
// CVkDeviceUIInterface with its neutral answer and into the kinds that do
// something else; nothing here changes.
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

// The object that serves a device and the device its operations take:
//   UIInterfaces().For(device).Call(&CVkDeviceUIInterface::GetDeviceShowName)
//   UIInterfaces().For(device)->NeedBoldItem()
// Call hands the served device (a pair's active member in place of the pair)
// as the first argument; -> reaches the operations that take no device.
class DeviceUI {
 public:
  DeviceUI(CVkDeviceUIInterface& ui, CVkDevicePtr device, bool served = true)
      : ui_(&ui), device_(std::move(device)), served_(served) {}

  CVkDeviceUIInterface* operator->() const { return ui_; }
  CVkDeviceUIInterface& Object() const { return *ui_; }
  const CVkDevicePtr& Device() const { return device_; }
  // The object that serves, or null where the null object answers.
  CVkDeviceUIInterface* Get() const { return served_ ? ui_ : nullptr; }

  template <class Result, class... Params, class... Args>
  Result Call(Result (CVkDeviceUIInterface::*operation)(const CVkDevicePtr&, Params...), Args&&... args) const {
    return (ui_->*operation)(device_, std::forward<Args>(args)...);
  }

 private:
  CVkDeviceUIInterface* ui_;
  CVkDevicePtr device_;
  bool served_;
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

  // The object that serves the device, with the device to hand it (see
  // DeviceUI). The lock is let go before it returns.
  DeviceUI For(const CVkDevicePtr& device);
  // The object of a type code, for a caller that has only the code; its
  // device is null.
  DeviceUI ForType(int32_t deviceType);
  // The serial port asks with its port and no device, or for a box without
  // an object of its own: the object for the device, else the USB Dorrin
  // object (the device then as asked).
  DeviceUI ForSerialBox(const CVkDevicePtr& device);
  // The object that judges whether two devices share a batch configuration
  // model: the first device's, or the null object (which says no without
  // asking) when either is null or their type codes differ.
  DeviceUI ForBatchOf(const CVkDevicePtr& device, const CVkDevicePtr& other);

  // ClearAlarmParaMap of every object, under the lock: the one operation on
  // all objects at once.
  void ClearAllAlarmParaMaps();

 private:
  void CreateUIInterfaces(const std::vector<UIInterfaceRow>& rows);
  // The object registered for the code, or null.
  CVkDeviceUIInterface* GetUIInterfaceByType(int32_t deviceType);
  // The object for the device, or null. For a redundant Bremt pair it is the
  // active member's object, and device is replaced by that member.
  CVkDeviceUIInterface* GetUIInterface(CVkDevicePtr& device);
  static DeviceUI None(const CVkDevicePtr& device);

  std::recursive_mutex lock_;
  std::unordered_map<uint16_t, std::unique_ptr<CVkDeviceUIInterface>> interfaces_;
};

// The UI-interface manager in force (CVkDeviceUIInterfaceManager::GetInstance).
inline CVkDeviceUIInterfaceManager& UIInterfaces() { return *CVkDeviceUIInterfaceManager::GetInstance(); }
