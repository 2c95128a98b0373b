/*
 * Declares the page as a store of results with controls beside it. What is found is kept in
 * members, which the getters read without touching the controls, and UpdateData carries those
 * members to the page. The control ids and the stored output texts are public constants, so code
 * outside the class can refer to them.
 */
#pragma once
// The wizard's first page: pings the address typed in, identifies the
// device there as a P2 or a Wen device and shows its IP configuration.
#include <cstdint>
#include <string>

#include "vkdialog/DialogBase.h"

class QPlainTextEdit;
class QProgressBar;

namespace vkui {
class IPAddressCtrl;
}

namespace NetworkCfg {

// Naming the class is enough here, because the header only passes and stores a pointer to it.
class CDlgNetProperties;

class CDlgNetworkDiagnose : public vkui::DialogBase {
  Q_OBJECT

 public:
  enum { IDD = 295 };
  static constexpr int IDC_ADDRESS = 1163;
  static constexpr int IDC_MASK = 1176;
  static constexpr int IDC_GATEWAY = 1178;
  static constexpr int IDC_BROADCAST = 1177;
  static constexpr int IDC_TYPE = 1179;
  static constexpr int IDC_SUBTYPE = 1180;
  static constexpr int IDC_PROTOCOL = 1181;
  static constexpr int IDC_SERIAL = 1182;
  static constexpr int IDC_DHCP = 1183;
  static constexpr int IDC_OUTPUT = 1169;
  static constexpr int IDC_PROGRESS = 1018;
  static constexpr int IDC_DIAGNOSE = 1162;

  // The output texts, exactly as stored.
  static const char* const kPingFailed;
  static const char* const kPingOk;
  static const char* const kRetrieveOk;
  static const char* const kTryNetProperties;
  static const char* const kDiscoverOk;
  static const char* const kTestComplete;
  static const char* const kRetrieveFailed;
  static const char* const kDiscoverFailed;
  static const char* const kCannotResolve;

  explicit CDlgNetworkDiagnose(CDlgNetProperties* sheet);
  ~CDlgNetworkDiagnose() override;

  void OnSetActive();
  // Command 1162.
  void OnDiagnose();

  // The output edit's text as the system edit holds it ("\r\n" line ends).
  const std::string& GetOutputText() const { return m_strOutput; }
  int32_t GetDeviceKind() const { return m_nDeviceKind; }
  std::string GetDeviceAddress() const { return m_strDeviceAddress; }
  std::string GetSubnetMask() const { return m_strSubnetMask; }
  std::string GetGateway() const { return m_strGateway; }
  std::string GetBroadcast() const { return m_strBroadcast; }
  std::string GetDeviceType() const { return m_strDeviceType; }
  std::string GetSerial() const { return m_strSerial; }
  std::string GetDHCP() const { return m_strDHCP; }
  vkui::IPAddressCtrl* AddressControl() const;
  QProgressBar* Progress() const;

 protected:
  bool OnCommand(int id) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void AppendOutput(const std::string& text);
  void ClearOutput();
  void ShowOutput();
  void SetProgress(int position);
  // The copy runs one way, so changing a member does not by itself change what the page shows.
  void UpdateData();  // members to the controls
  bool IdentifyP2();
  bool IdentifyWen();

  // A plain pointer, so the sheet has to stay alive for as long as the page uses it.
  CDlgNetProperties* m_pSheet;
  std::string m_strSubnetMask;
  std::string m_strGateway;
  std::string m_strBroadcast;
  std::string m_strDeviceType;
  std::string m_strSubtype;
  std::string m_strProtocol;
  std::string m_strSerial;
  std::string m_strDHCP;
  // Holds -1 until a kind is assigned, whereas the text results start out empty.
  int32_t m_nDeviceKind = -1;
  std::string m_strDeviceAddress;
  std::string m_strMessage;
  // GetOutputText returns a reference to this string, so its caller sees later changes and must
  // copy it to keep a snapshot; the other string getters return copies.
  std::string m_strOutput;
};

}  // namespace NetworkCfg
