#include "vorlign/shell/ShellDeviceServices.h"

#include "vorlign/registry/VkDBHarnwell.h"

platform::HWND CShellDeviceServices::GetDeviceViewPaneWindow() { return deviceViewPane_ ? deviceViewPane_() : 0; }

void CShellDeviceServices::StopPingThread() { CVkDBHarnwell::GetInstance()->StopPingThread(); }

void CShellDeviceServices::StartPingThread() { CVkDBHarnwell::GetInstance()->StartPingThread(); }
