/*
 * Holds the table of known panel models and answers from it whether a type text names a hardware
 * or a software panel. The type text picks the liveness test, a TCP connection or a ping, and both
 * tests can be replaced. The type and the tests share the state lock, and an address change goes
 * through the device's protocol.
 */
#include "vorlign/devices/VkPanel.h"

#include "vorlign/communication/VkChangeIPParam.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"

// The array is static, so the returned span stays valid after the call.
std::span<const PanelModel> CVkPanel::Models() {
  static constexpr PanelModel kModels[] = {
      {"KP-1600", false}, {"KP-3200", false}, {"KP-XY48", false}, {"KP-Soft", true}, {"KP-Soft XY", true},
  };
  return kModels;
}

// The match is exact and hardware only: "KP-1600" gives true, "KP-Soft" gives false.
bool CVkPanel::IsControlPanelModel(const std::string& type) {
  for (const PanelModel& model : Models())
    if (!model.software && model.name == type) return true;
  return false;
}

CVkPanel::CVkPanel() {
  SetDeviceType(DeviceType::Panel);
  SetSpareNumberB(-1);
}

CVkPanel::~CVkPanel() = default;

std::string CVkPanel::GetPanelType() const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return panelType_;
}

void CVkPanel::SetPanelType(const std::string& type) {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  panelType_ = type;
}

bool CVkPanel::IsSoftPanel() const {
  const std::string type = GetPanelType();
  for (const PanelModel& model : Models())
    if (model.software && model.name == type) return true;
  return false;
}

void CVkPanel::SetTcpTest(TcpTest test) {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  tcpTest_ = std::move(test);
}

void CVkPanel::SetPing(Ping ping) {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  ping_ = std::move(ping);
}

int CVkPanel::CheckActive() {
  VK_TRY
    TcpTest tcpTest;
    Ping ping;
    {
      // Both tests are copied under the lock and run after its release, so a slow network test
      // does not block other users of the device state.
      std::lock_guard<std::recursive_mutex> g(StateLock());
      tcpTest = tcpTest_;
      ping = ping_;
    }
    const std::string host = GetIPAddress();
    if (IsSoftPanel()) {
      // A stored port of 0 counts as unset and is replaced by 5005.
      const int port = GetPort() != 0 ? GetPort() : kSoftPanelPort;
      const bool alive = tcpTest ? tcpTest(host, port) : TryTCPConnect(host.c_str(), port);
      return alive ? 1 : 0;
    }
    return ping ? ping(host) : PingDevice(host.c_str());
  VK_CATCH_RETURN("CVkPanel::CheckActive()", 0)
}

int CVkPanel::ChangeIPAddress(const std::string& ip, const std::string& subnet, const std::string& gateway,
                              const std::string&, int) {
  VK_TRY
    auto protocol = GetProtocol();
    if (!protocol) return E_FAIL;
    CHANGE_IP_PARAM param;
    param.serial = GetMACAddress();
    param.currentIP = GetIPAddress();
    param.newIP = ip;
    param.newSubnet = subnet;
    param.newGateway = gateway;
    return protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_CHANGE_IP, &param);
  VK_CATCH_RETURN("CVkPanel::ChangeIPAddress()", E_FAIL)
}
