#pragma once
// "Subnet Broadcast Address": one entry of the subnet list, made from an IP
// address and its mask or typed as a broadcast address, with a description.
#include <cstdint>
#include <string>

#include "vkdialog/DialogBase.h"

class QLineEdit;
class QRadioButton;

namespace vkui {
class IPAddressCtrl;
}

namespace NetworkCfg {

class CDlgNetworkSubnet : public vkui::DialogBase {
  Q_OBJECT

 public:
  enum { IDD = 259 };
  static constexpr int IDC_RADIO_GENERATE = 1127;
  static constexpr int IDC_RADIO_USE = 1130;
  static constexpr int IDC_IP = 1129;
  static constexpr int IDC_MASK = 1128;
  static constexpr int IDC_BROADCAST = 1126;
  static constexpr int IDC_DESCRIPTION = 1160;

  explicit CDlgNetworkSubnet(QWidget* parent = nullptr);
  ~CDlgNetworkSubnet() override;

  std::string GetBroadcast() const { return m_strBroadcast; }
  void SetBroadcast(const std::string& text) { m_strBroadcast = text; }
  std::string GetIP() const { return m_strIP; }
  void SetIP(const std::string& text) { m_strIP = text; }
  std::string GetMask() const { return m_strMask; }
  void SetMask(const std::string& text) { m_strMask = text; }
  std::string GetDescription() const { return m_strDescription; }
  void SetDescription(const std::string& text) { m_strDescription = text; }
  int32_t GetMode() const { return m_nMode; }
  void SetMode(int32_t mode) { m_nMode = mode; }

  // Fills the controls from the members (done once, before the first run).
  void OnInitDialog();
  int DoModal();

 protected:
  bool OnCommand(int id) override;
  void OnOK() override;
  void showEvent(QShowEvent* e) override;

 private:
  void EnableByMode();
  vkui::IPAddressCtrl* Ip(int id) const;

  std::string m_strBroadcast = "0.0.0.0";
  std::string m_strIP;
  std::string m_strMask;
  std::string m_strDescription;
  int32_t m_nMode = 0;
  bool m_bInitialised = false;
};

}  // namespace NetworkCfg
