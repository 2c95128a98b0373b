#pragma once
// What the main frame asks of its "Alarms & Events" pane when devices come,
// go, change address or are replaced. The pane implements it when it is
// built; until then the main frame holds the empty default, so these steps
// do nothing.
#include <memory>
#include <string>

#include "vorlign/core/AlarmNotifyInfo.h"
#include "vorlign/devices/VkDevice.h"

class IVkAlarmPaneOperations {
 public:
  virtual ~IVkAlarmPaneOperations() = default;

  // Starts the device-connect thread for the device (not in demonstration mode).
  virtual void SetDeviceConnect(const CVkDevicePtr& device) = 0;
  virtual void SetDeviceDisconnect(const CVkDevicePtr& device) = 0;
  // Board inserted (vkevent::CardFound) and card offline (vkevent::CardOffline).
  virtual void SetDeviceInsert(const CVkDevicePtr& device) = 0;
  virtual void SetDeviceOffline(const CVkDevicePtr& device) = 0;
  virtual void ReplaceSameDevice(const CVkDevicePtr& device) = 0;
  // A device of another kind in a known device's place (vkevent::CardOnline).
  virtual void ReplaceUnSameDevice(const CVkDevicePtr& oldDevice, const CVkDevicePtr& newDevice) = 0;
  // UM_DISCOVERY_DEVICE: the discovery event of a new device.
  virtual void DiscoveryDevice(const CVkDevicePtr& device) = 0;
  virtual void DeviceFromOtherSubnet(const CVkDevicePtr& device) = 0;
  virtual void IPConflict(const CVkDevicePtr& device) = 0;
  virtual void IPChanged(const CVkDevicePtr& device, const std::string& oldAddress) = 0;
  // UM_INSERT_ALARM: the pane takes the record.
  virtual void InsertAlarm(std::unique_ptr<ALARM_NOTIFY_INFO> info) = 0;
  // UM_ORVIK_PORT_CONFIG_ERROR.
  virtual void OrvikPortConfigError(const CVkDevicePtr& device) = 0;
  // A parameter of the shown menu could not be read (vkevent::MenuParameterUnreadable).
  virtual void LoadParaFailed(const CVkDevicePtr&, const std::string& /*menu*/, const std::string& /*label*/) {}
  // Name conflict found by a UI interface's rename (vkevent::NameConflict).
  virtual void DeviceNameConflict(const CVkDevicePtr&, const std::string&) {}
  // While the program closes: waits for the device-connect threads.
  virtual void Close() {}
};

// No pane: every step does nothing (the record is let go).
class CVkNoAlarmPane : public IVkAlarmPaneOperations {
 public:
  void SetDeviceConnect(const CVkDevicePtr&) override {}
  void SetDeviceDisconnect(const CVkDevicePtr&) override {}
  void SetDeviceInsert(const CVkDevicePtr&) override {}
  void SetDeviceOffline(const CVkDevicePtr&) override {}
  void ReplaceSameDevice(const CVkDevicePtr&) override {}
  void ReplaceUnSameDevice(const CVkDevicePtr&, const CVkDevicePtr&) override {}
  void DiscoveryDevice(const CVkDevicePtr&) override {}
  void DeviceFromOtherSubnet(const CVkDevicePtr&) override {}
  void IPConflict(const CVkDevicePtr&) override {}
  void IPChanged(const CVkDevicePtr&, const std::string&) override {}
  void InsertAlarm(std::unique_ptr<ALARM_NOTIFY_INFO>) override {}
  void OrvikPortConfigError(const CVkDevicePtr&) override {}
};
