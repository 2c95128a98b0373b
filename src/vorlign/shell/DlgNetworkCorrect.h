/*
 * Shows the outcome of the first page's test and acts on it through the sheet, which holds the
 * device, the change request and the subnet list. OnSetActive copies the sheet's data into the
 * text members, RefreshAdvice picks the advice for the chosen link mode, and UpdateData puts both
 * on screen. The corrections build on those members, so OnSetActive has to run before they are
 * used. The getters return the members, not the label texts.
 */
#pragma once
// The wizard's second page: the PC's and the device's network properties
// side by side, advice for the way they are linked, and three corrections
// (add the subnet or the device to the discovery list, or give the device a
// new subnet mask).
#include <cstdint>
#include <string>

#include "vkdialog/DialogBase.h"

namespace vkui {
class IPAddressCtrl;
}

namespace NetworkCfg {

class CDlgNetProperties;

class CDlgNetworkCorrect : public vkui::DialogBase {
  Q_OBJECT

 public:
  enum { IDD = 296 };
  static constexpr int IDC_NEW_MASK = 1190;
  static constexpr int IDC_PC_IP = 1185;
  static constexpr int IDC_PC_GATEWAY = 1186;
  static constexpr int IDC_PC_MASK = 1187;
  static constexpr int IDC_DEVICE_IP = 1182;
  static constexpr int IDC_DEVICE_GATEWAY = 1166;
  static constexpr int IDC_DEVICE_MASK = 1164;
  static constexpr int IDC_BROADCAST = 1177;
  static constexpr int IDC_DEVICE_ADDRESS = 1183;
  static constexpr int IDC_RESULT = 1193;
  static constexpr int IDC_MODE_SAME_ROUTER = 1171;
  static constexpr int IDC_MODE_DIRECT = 1173;
  static constexpr int IDC_MODE_DIFFERENT_ROUTER = 1172;
  static constexpr int IDC_ADVICE = 1192;
  static constexpr int IDC_ADD_SUBNET = 1191;
  static constexpr int IDC_ADD_IP = 1184;
  static constexpr int IDC_DOWNLOAD = 1174;

  static const char* const kSameRouterAdvice;
  static const char* const kDifferentRouterAdvice;
  static const char* const kMasksDifferAdvice;
  static const char* const kMasksEqualAdvice;

  explicit CDlgNetworkCorrect(CDlgNetProperties* sheet);
  ~CDlgNetworkCorrect() override;

  // To be called each time the page comes up, after the first page has set the device kind in the
  // sheet.
  void OnSetActive();

  std::string GetPcIP() const { return m_strPcIP; }
  std::string GetPcMask() const { return m_strPcMask; }
  std::string GetPcGateway() const { return m_strPcGateway; }
  std::string GetDeviceIP() const { return m_strDeviceIP; }
  std::string GetDeviceMask() const { return m_strDeviceMask; }
  std::string GetDeviceGateway() const { return m_strDeviceGateway; }
  std::string GetBroadcast() const { return m_strBroadcast; }
  std::string GetResult() const { return m_strResult; }
  std::string GetAdvice() const { return m_strAdvice; }
  int32_t GetLinkMode() const { return m_nLinkMode; }
  vkui::IPAddressCtrl* NewMaskControl() const;

 protected:
  bool OnCommand(int id) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void RefreshAdvice();
  void OnAddSubnet();
  void OnAddIP();
  void OnDownload();
  void UpdateData();
  // "<address>[<ip>/<mask>][]" with the device's mask.
  std::string Entry(const std::string& address, const std::string& ip) const;

  // Not owned, and may be null: the methods that use it check it first.
  CDlgNetProperties* m_pSheet;
  std::string m_strPcIP;
  std::string m_strPcGateway;
  std::string m_strPcMask;
  std::string m_strDeviceIP;
  std::string m_strDeviceGateway;
  std::string m_strDeviceMask;
  std::string m_strBroadcast;
  // Holds the same value as m_strDeviceIP, shown a second time among the corrections.
  std::string m_strDeviceAddress;
  std::string m_strResult;
  // 0 is the same router, 1 a direct link or the same switch, 2 different routers.
  int32_t m_nLinkMode = 0;
  std::string m_strAdvice;
  // False only in link mode 1 with equal masks.
  bool m_bDownloadAllowed = true;
};

}  // namespace NetworkCfg
