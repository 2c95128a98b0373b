#pragma once
// A control panel found by the Wen discovery or kept in the device database.
// It has no P2 connection of its own: the program only checks that it is
// alive (a TCP connection for the software panels, a ping for the others)
// and can change its address through the Wen protocol.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "vorlign/devices/VkDevice.h"

// The panel model texts the program knows: the hardware control panels (by
// which simulated discovery makes a panel) and the software panels.
struct PanelModel {
  std::string_view name;
  bool software;
};

class CVkPanel : public CVkDevice {
 public:
  static constexpr int kSoftPanelPort = 5005;
  using TcpTest = std::function<bool(const std::string& host, int port)>;
  using Ping = std::function<int(const std::string& host)>;

  static std::span<const PanelModel> Models();
  // A hardware control-panel model name (the simulated discovery's choice).
  static bool IsControlPanelModel(const std::string& type);

  CVkPanel();
  ~CVkPanel() override;

  std::string GetPanelType() const;
  void SetPanelType(const std::string& type);
  // The panel type is one of the software-panel models.
  bool IsSoftPanel() const;

  // The reachability tests (TryTCPConnect and PingDevice unless set).
  void SetTcpTest(TcpTest test);
  void SetPing(Ping ping);

  int Connect() override { return 0; }
  int CheckActive() override;
  int CheckActiveByConnect() override { return 1; }
  // Through the Wen protocol's change of address; the DHCP text and the
  // option are not used. E_FAIL without a protocol.
  int ChangeIPAddress(const std::string& ip, const std::string& subnet, const std::string& gateway,
                      const std::string& dhcp, int option) override;

 private:
  std::string panelType_;  // guarded by the state lock
  TcpTest tcpTest_;
  Ping ping_;
};
