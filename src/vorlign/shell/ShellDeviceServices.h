#pragma once
// The program's device services: the registry's ping thread and the device
// view pane's window. Description panes, their contents and the alarm
// definitions of board types answer as the headless default does (from the
// descriptions and the alarm manager); what has no window yet answers as it.
#include <functional>

#include "vorlign/devices/DeviceServices.h"

class CShellDeviceServices : public HeadlessDeviceServices {
 public:
  // The device view pane's window, asked on every call (0 while none).
  void SetDeviceViewPaneWindow(std::function<platform::HWND()> window) { deviceViewPane_ = std::move(window); }

  platform::HWND GetDeviceViewPaneWindow() override;
  // The alarm pane's window, asked on every call (0 while none).
  void SetAlarmPaneWindow(std::function<platform::HWND()> window) { alarmPane_ = std::move(window); }
  platform::HWND GetAlarmPaneWindow() override { return alarmPane_ ? alarmPane_() : 0; }
  void StopPingThread() override;
  void StartPingThread() override;

 private:
  std::function<platform::HWND()> deviceViewPane_;
  std::function<platform::HWND()> alarmPane_;
};
