#pragma once
// A Bremt converter box reached over Ethernet with the Wen text protocol,
// always a member of a Bremt pair. It holds two connections: the view
// connection (the device's protocol) for the device panes, and the
// monitoring connection for the liveness ping, the alarm path and the
// identity check.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "vorlign/devices/VkBremtBox.h"

class CVkEthernetBremtDevice : public CVkBremtBox {
 public:
  // The text ping, sent with its terminating zero byte.
  static constexpr char kPingText[] = "Ping\r\n";
  static constexpr int32_t kPingLength = 7;

  CVkEthernetBremtDevice();
  ~CVkEthernetBremtDevice() override;

  // --- connections -------------------------------------------------------------------
  std::shared_ptr<VkProtocol::CVkProtocol> GetMonitorProtocol() const;
  // Stored only when none is held: 1 stored, 0 kept the one held (the given
  // one is not taken).
  int SetMonitorProtocol(std::shared_ptr<VkProtocol::CVkProtocol> protocol);
  // Forgets the monitoring connection; whoever took it keeps it.
  void ClearMonitorProtocol();
  // The names the discoveries and the user-interface layer use.
  std::shared_ptr<VkProtocol::CVkProtocol> GetViewProtocol() const { return GetMonitorProtocol(); }
  int SetViewProtocol(std::shared_ptr<VkProtocol::CVkProtocol> protocol) {
    return SetMonitorProtocol(std::move(protocol));
  }
  void ClearViewProtocol() { ClearMonitorProtocol(); }
  int ConnectViewProtocol();
  int DisconnectViewProtocol();
  // Makes a protocol deliver its reports to this box.
  void WireProtocol(VkProtocol::CVkProtocol& protocol);
  // Blocks until a ping in progress on the monitoring connection has ended.
  void WaitForTCPPingFinish();

  // --- the alarm path (monitoring connection) -----------------------------------------
  int SetParaByAlarm(const std::string& name, const std::string& value, uint8_t needReturn);
  // SetParaAnswered on the monitoring connection.
  int SetParaAnsweredByAlarm(const std::string& name, const std::string& value, const std::string& keep);
  int GetParaByAlarm(const std::string& name, std::string& value);
  int RequestAlarmNotify(const std::string& name);
  int RequestAlarmNotify(const VkProtocol::StringVec& names);

  // Gates the vendor alarms of cages 2 and 3, which apply only when it is 4.
  // Starts at 0.
  int32_t GetFourCageMarker() const { return fourCage_.load(); }
  void SetFourCageMarker(int32_t marker) { fourCage_ = marker; }

  // Tells an RX ("00") or TX ("01") box its direction ("3100").
  void SendDirectionParameter();
  void SendActiveMemberIndicator() { SendDirectionParameter(); }

  // The callback of both connections: the user is the box.
  static int32_t DnEthernetParaReceiveCallback(VkProtocol::IVkProtocolUser* user, const void* message);

  // --- virtual operations added -------------------------------------------------------
  // "4010" = "1" sets refresh pending; every report is posted three times.
  virtual void ReceivePara(const std::string& name, const std::string& value);
  // Takes the values of a freshly discovered box of the same model.
  virtual void CopyFrom(CVkEthernetBremtDevice& other);

  // --- overrides ----------------------------------------------------------------------
  int Connect() override;
  int Disconnect() override;
  int CheckActive() override;
  int IsConnectionValid() override;
  int ChangeIPAddress(const std::string& ip, const std::string& subnet, const std::string& gateway,
                      const std::string& dhcp, int option) override;
  VkAlarm::CVkBoardBDXAlarm* GetBaordBDXAlarm() override;
  void DeviceOnline() override;
  void DeviceOnline(DeviceOfflineNotice) override;
  std::string GetModelName() const override;
  bool GetVersionInfo(std::string& text, int versionId) const override;
  std::string GetKeyValue() const override;

 protected:
  // What both models copy first: alias, type code, serial, IP and MAC
  // addresses, versions, SFP ports, subnet and gateway.
  void CopyIdentityFrom(CVkEthernetBremtDevice& other);

 private:
  // Mode-3 connection check: non-zero when the box answered.
  int Ping(const ProtocolPtr& protocol);
  int ConnectTo(const ProtocolPtr& protocol);

  std::shared_ptr<VkProtocol::CVkProtocol> monitor_;  // guarded by the state lock
  std::atomic<int32_t> fourCage_{0};
};
