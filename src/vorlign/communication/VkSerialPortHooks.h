#pragma once
// What the USB transport, the serial protocol and the USB discovery ask of
// the layers above them: whether a download runs on a port, the download
// dialog of a port and the console open for a key. The program installs the
// real answers at start-up; headless, no download runs and no window exists.
#include <cstdint>
#include <string>

#include "platform/Messages.h"

namespace VkCommunication {

class ISerialPortHooks {
 public:
  virtual ~ISerialPortHooks() = default;
  // Any thread: a firmware download runs on the USB port.
  virtual bool IsDeviceDownloading(uint16_t /*port*/) { return false; }
  // Any thread: the download dialog that serves the USB port; 0 when none.
  virtual platform::HWND GetDownloadWindow(uint16_t /*port*/) { return 0; }
  // Any thread: the message handle of the open console with that key
  // ("USBXPress <port>", case ignored); 0 when none.
  virtual platform::HWND GetConsoleByKey(const std::string& /*key*/) { return 0; }
};

ISerialPortHooks& SerialPortHooks();
// Installs hooks (null restores the headless answers). Not owned.
void SetSerialPortHooks(ISerialPortHooks* hooks);

// "USBXPress <port>", the key of a USB port's console.
std::string UsbPortKey(uint16_t port);

}  // namespace VkCommunication
