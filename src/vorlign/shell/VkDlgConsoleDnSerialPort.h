#pragma once
// The console of a converter box's USB serial port, keyed "USBXPress <port>".
#include "vorlign/shell/VkDlgConsole.h"

class CVkDlgConsoleDnSerialPort : public CVkDlgConsole {
  Q_OBJECT

 public:
  using CVkDlgConsole::CVkDlgConsole;

  void OnInitDialog() override;
  // Only a USB serial transport: 1, and the key names its port; else 0 and
  // nothing changes.
  int SetCommunication(VkCommunication::CVkCommunication* transport) override;
  void DoConnectedDevice(const CVkDevicePtr& device) override;
  // Whether the box's UI interface lets the console show text (not during a
  // download); true without a device.
  bool IsConsoleReady() override;

 private:
  void SetBoxTitle(const CVkDevicePtr& device);
};
