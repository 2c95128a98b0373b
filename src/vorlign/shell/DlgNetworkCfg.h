#pragma once
// "Network Settings": the PC interface discovery uses, the subnet broadcast
// addresses the P2 inquiry goes to, and the switch of the Wen multicast
// discovery. OK stores them in Subnet.xml and restarts discovery.
#include <functional>
#include <string>

#include "vkdialog/DialogBase.h"
#include "vorlign/shell/DlgNetProperties.h"

namespace vkui {
class ListCtrl;
}
namespace VkDiscovery {
class CVkDiscoveryManager;
}

namespace NetworkCfg {

class CVkSubnetManager;

class CDlgNetworkCfg : public vkui::DialogBase {
  Q_OBJECT

 public:
  enum { IDD = 248 };
  static constexpr int IDC_ANY_INTERFACE = 1196;
  static constexpr int IDC_INTERFACES = 1063;
  static constexpr int IDC_SUBNETS = 1064;
  static constexpr int IDC_REMOVE = 1082;
  static constexpr int IDC_EDIT = 1081;
  static constexpr int IDC_ADD = 1080;
  static constexpr int IDC_DIAGNOSE = 1083;
  static constexpr int IDC_MULTICAST = 1124;
  static constexpr int kMulticastWaitMs = 1000;

  explicit CDlgNetworkCfg(QWidget* parent = nullptr);
  ~CDlgNetworkCfg() override;

  // What the dialog works on (the process's managers unless replaced before
  // the first run).
  void SetSubnetManager(CVkSubnetManager* subnets) { subnets_ = subnets; }
  void SetDiscoveryManager(VkDiscovery::CVkDiscoveryManager* discovery) { discovery_ = discovery; }
  // The wait before the multicast discovery starts again.
  void SetWait(std::function<void(int milliseconds)> wait) { wait_ = std::move(wait); }
  // Passed on to the diagnosis wizard.
  void SetDiagnoseOptions(const DiagnoseOptions& options) { diagnose_ = options; }

  // Fills the lists (done once, before the first run).
  void OnInitDialog();
  int DoModal();

  vkui::ListCtrl* Interfaces() const;
  vkui::ListCtrl* Subnets() const;

 protected:
  bool OnCommand(int id) override;
  void OnOK() override;
  void showEvent(QShowEvent* e) override;

 private:
  CVkSubnetManager& SubnetManager() const;
  void OnAnyInterfaceClicked();
  void OnAdd();
  void OnEdit();
  void OnRemove();
  void OnDiagnose();
  int InsertSubnetRow(int row, const std::string& entry, bool selected);
  int SelectedSubnetRow() const;
  void RestartDiscovery(bool multicast);

  CVkSubnetManager* subnets_ = nullptr;
  VkDiscovery::CVkDiscoveryManager* discovery_ = nullptr;
  std::function<void(int)> wait_;
  DiagnoseOptions diagnose_;
  bool initialised_ = false;
};

}  // namespace NetworkCfg
