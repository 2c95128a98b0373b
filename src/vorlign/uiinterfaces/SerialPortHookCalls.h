#pragma once
// The USB transport's and discovery's questions answered by the device UI
// interfaces (downloads) and the main frame (consoles), for any thread.
#include "vorlign/communication/VkSerialPortHooks.h"

class CSerialPortHookCalls : public VkCommunication::ISerialPortHooks {
 public:
  bool IsDeviceDownloading(uint16_t port) override;
  platform::HWND GetDownloadWindow(uint16_t port) override;
  platform::HWND GetConsoleByKey(const std::string& key) override;
};
