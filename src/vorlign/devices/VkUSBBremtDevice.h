#pragma once
// A Bremt converter box reached through its USB serial bridge with the serial
// Wen protocol (commands framed between SOH and EOT), always a member of a
// Bremt pair. One connection serves the device panes and the liveness check
// alike; the box is named by its bridge's port number.
#include <atomic>
#include <cstdint>
#include <string>

#include "vorlign/devices/VkBremtBox.h"

class CVkUSBBremtDevice : public CVkBremtBox {
 public:
  CVkUSBBremtDevice();
  ~CVkUSBBremtDevice() override;

  uint16_t GetPortNumber() const { return portNumber_.load(); }
  void SetPortNumber(uint16_t port) { portNumber_ = port; }

  // Posts every report three times; "4010" is not looked at.
  void ReceivePara(const std::string& name, const std::string& value);
  // The callback of the box's protocol: the user is the box.
  static int32_t DnParaReceiveCallback(VkProtocol::IVkProtocolUser* user, const void* message);
  // Makes a protocol deliver its reports to this box.
  void WireProtocol(VkProtocol::CVkProtocol& protocol);

  // --- overrides ----------------------------------------------------------------------
  int Connect() override;
  int Disconnect() override;
  // A framed ping, only while the box is online.
  int CheckActive() override;
  int IsConnectionValid() override;
  // The device index goes in place of the last argument.
  int ChangeIPAddress(const std::string& ip, const std::string& subnet, const std::string& gateway,
                      const std::string& dhcp, int option) override;
  std::string GetBDXPath() override;
  VkAlarm::CVkBoardBDXAlarm* GetBaordBDXAlarm() override;
  // 0, the text left as it was (the models have their tables).
  bool GetVersionInfo(std::string& text, int versionId) const override;
  // "USBXPress <port number>".
  std::string GetKeyValue() const override;

 private:
  std::atomic<uint16_t> portNumber_{1};
};
