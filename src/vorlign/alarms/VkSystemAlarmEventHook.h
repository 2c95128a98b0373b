#pragma once
// The catalogue behind the hook through which discovery and the devices ask
// an event's type and text, so they get the configured types without
// knowing the alarms folder. The start-up installs one
// (VkDiscovery::SetDiscoveryAlarms); the alarm pane sets its window once it
// exists.
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/Messages.h"
#include "vorlign/communication/VkDiscoveryServices.h"

namespace VkAlarm {

class CVkSystemAlarmDataManager;

class CVkSystemAlarmEventHook : public VkDiscovery::IDiscoveryAlarms {
 public:
  // The catalogue asked; the process's own when null.
  explicit CVkSystemAlarmEventHook(const CVkSystemAlarmDataManager* catalogue = nullptr);

  platform::HWND GetAlarmPaneWindow() override { return paneWindow_.load(); }
  int32_t GetAlarmType(int32_t code) override;
  std::string GetAlarmText(int32_t code) override;

  // The alarm pane's window; 0 while there is none.
  void SetAlarmPaneWindow(platform::HWND window) { paneWindow_ = window; }

 private:
  const CVkSystemAlarmDataManager* catalogue_;
  std::atomic<platform::HWND> paneWindow_{0};
};

}  // namespace VkAlarm
