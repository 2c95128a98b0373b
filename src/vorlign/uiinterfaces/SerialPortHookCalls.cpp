/*
 * Passes each question on by port or console key. The download questions carry a null device, so
 * the port number alone has to identify the box.
 */
#include "vorlign/uiinterfaces/SerialPortHookCalls.h"

#include "vorlign/devices/DeviceUiCalls.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"

bool CSerialPortHookCalls::IsDeviceDownloading(uint16_t port) {
  return DeviceUiCalls().IsDeviceDownloading(port, nullptr);
}

platform::HWND CSerialPortHookCalls::GetDownloadWindow(uint16_t port) {
  return DeviceUiCalls().GetBremtDownloadDlgByPort(port, nullptr);
}

platform::HWND CSerialPortHookCalls::GetConsoleByKey(const std::string& key) {
  return MainFrameOperations().GetConsoleDlgByKey(key);
}
