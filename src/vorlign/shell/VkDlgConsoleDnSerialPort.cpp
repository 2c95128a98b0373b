/*
 * Specialises the text console for a USB serial port. It accepts only that kind of transport and
 * derives the console's key from the port's device index. Messages and text are handled by the
 * base class, which asks IsConsoleReady before it appends received bytes.
 */
#include "vorlign/shell/VkDlgConsoleDnSerialPort.h"

#include "vorlign/communication/VkComSerialPort.h"
#include "vorlign/communication/VkSerialPortHooks.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

// A null device gives the plain title; a device of another type keeps the present one.
void CVkDlgConsoleDnSerialPort::SetBoxTitle(const CVkDevicePtr& device) {
  if (!device)
    SetTitle("Console");
  else if (device->GetDeviceType() == DeviceType::Dorrin)
    SetTitle("Dorrin Console");
  else if (device->GetDeviceType() == DeviceType::USBPalvey)
    SetTitle("Palvey Console");
}

void CVkDlgConsoleDnSerialPort::OnInitDialog() {
  CVkDlgConsole::OnInitDialog();
  SetBoxTitle(device_);
}

int CVkDlgConsoleDnSerialPort::SetCommunication(VkCommunication::CVkCommunication* transport) {
  auto* port = dynamic_cast<VkCommunication::CVkComSerialPort*>(transport);
  if (port == nullptr) return 0;
  transport_ = port;
  key_ = VkCommunication::UsbPortKey(port->GetDeviceIndex());
  return 1;
}

void CVkDlgConsoleDnSerialPort::DoConnectedDevice(const CVkDevicePtr& device) {
  // The base goes first, because it stores the device and takes over its transport.
  CVkDlgConsole::DoConnectedDevice(device);
  SetBoxTitle(device);
}

// Without a device the port's own console is ready.
bool CVkDlgConsoleDnSerialPort::IsConsoleReady() { return !device_ || UIInterfaces().For(device_)->CanOpenConsole(); }
