#pragma once
// "Auto-Discovery Diagnosis": a two-page wizard (the diagnosis page and the
// correction page) with Back, Next, Finish and Cancel. The sheet holds what
// both pages share: the two identification objects, the controller and the
// box that talk to the identified device, and the results of the last test.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "vkdialog/DialogBase.h"
#include "vorlign/communication/VkChangeIPParam.h"

class QPushButton;
class QStackedWidget;
class CVkDiagnoseP2Controller;
class CVkEthernetBremtDevice;

namespace VkDiscovery {
class CVkDiscoveryP2Diagnose;
class CVkDiscoveryWenPDiagnose;
}  // namespace VkDiscovery

namespace NetworkCfg {

class CVkSubnetManager;
class CDlgNetworkDiagnose;
class CDlgNetworkCorrect;

// What the wizard reaches the network with; tests point it elsewhere.
struct DiagnoseOptions {
  // One echo to the address; null: CIcmpPing with TTL 10, 2000 ms, 32 bytes.
  std::function<bool(const std::string& address)> ping;
  CVkSubnetManager* subnets = nullptr;  // null: the process's subnet manager
  uint16_t p2DiscoveryPort = 0;         // 0: the P2 discovery port
  uint16_t wenDiscoveryPort = 0;        // 0: the Wen discovery port
  uint16_t controllerPort = 0;          // 0: 18002
  int64_t waitStepMs = 1000;            // one step of the identification waits
  int64_t responseTimeoutMs = 10000;    // the controller's network-parameter wait
  int64_t changeWaitMs = 0;             // 0: the Wen change's own wait
};

class CDlgNetProperties : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr int ID_WIZBACK = 12323;
  static constexpr int ID_WIZNEXT = 12324;
  static constexpr int ID_WIZFINISH = 12325;
  // SetWizardButtons flags.
  static constexpr int PSWIZB_BACK = 1;
  static constexpr int PSWIZB_NEXT = 2;

  CDlgNetProperties(const QString& caption, QWidget* parent = nullptr, int startPage = 0,
                    const DiagnoseOptions& options = {});
  ~CDlgNetProperties() override;

  // Back (1) and Next (2) enabled as the flags say.
  void SetWizardButtons(int flags);
  int GetWizardButtons() const { return m_nWizardButtons; }
  // While a test runs the buttons are disabled and the sheet cannot close.
  void SetBusy(bool busy);
  bool IsBusy() const { return m_bBusy; }

  int GetActiveIndex() const;
  void SetActivePage(int index);
  CDlgNetworkDiagnose* DiagnosePage() const { return m_pDiagnose; }
  CDlgNetworkCorrect* CorrectPage() const { return m_pCorrect; }
  const DiagnoseOptions& Options() const { return m_options; }
  CVkSubnetManager& SubnetManager() const;
  // One echo through the options' ping or CIcmpPing.
  bool Ping(const std::string& address) const;

  // Shared state.
  std::unique_ptr<VkDiscovery::CVkDiscoveryWenPDiagnose> m_pWenPDiagnose;
  std::unique_ptr<VkDiscovery::CVkDiscoveryP2Diagnose> m_pP2Diagnose;
  std::shared_ptr<CVkDiagnoseP2Controller> m_pController;
  std::shared_ptr<CVkEthernetBremtDevice> m_pBox;
  CHANGE_IP_PARAM m_changeIP;
  int32_t m_nDeviceKind = 0;
  std::string m_strBroadcast;
  std::string m_strPartner;

  QPushButton* Button(int id) const;

 public slots:
  void reject() override;

 protected:
  bool OnCommand(int id) override;
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void CreateWorkingObjects();
  void UpdateButtons();

  DiagnoseOptions m_options;
  QStackedWidget* m_pStack = nullptr;
  CDlgNetworkDiagnose* m_pDiagnose = nullptr;
  CDlgNetworkCorrect* m_pCorrect = nullptr;
  int m_nWizardButtons = 0;
  bool m_bBusy = false;
  bool m_bActivated = false;
  int m_nStartPage = 0;
};

// Runs the work on a worker thread while the window keeps painting (events
// are processed until it ends); returns its result.
int RunWhilePainting(const std::function<int()>& work);

}  // namespace NetworkCfg
