// Ahead of Qt, which takes the word "slots" for itself.
#include "vorlign/registry/VkDiscoveryWenPDiagnose.h"

#include "vorlign/shell/DlgNetworkCorrect.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "platform/Net.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/IPAddressCtrl.h"
#include "vorlign/communication/SubnetEntryText.h"
#include "vorlign/communication/VkCommunication.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/communication/VkSubnetManager.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkDiagnoseP2Controller.h"
#include "vorlign/devices/VkEthernetBremtDevice.h"
#include "vorlign/shell/DlgNetProperties.h"
#include "vorlign/shell/ShellDialogLayout.h"

namespace NetworkCfg {

// The advice texts end their lines with "\r\n"; UpdateData drops the '\r' before showing them, so
// a label sees only '\n'. This one belongs to link mode 0.
const char* const CDlgNetworkCorrect::kSameRouterAdvice =
    "* Please check that the IP address of the PC and the device is in the range as configured in the router.\r\n"
    "* Please check that the subnet mask in the PC and the device is the same as configured in the router.";
const char* const CDlgNetworkCorrect::kDifferentRouterAdvice =
    "* The device and PC IP addresses should be in the address ranges configured in their IP-routers.\r\n"
    "* The device and PC subnet masks should be the same as configured in their IP-routers.\r\n"
    "  Please check and change accordingly.";
// Shown for link mode 1 when the PC's and the device's masks differ; the mask download stays
// enabled with it.
const char* const CDlgNetworkCorrect::kMasksDifferAdvice =
    "* The Vorlign PC and the device need to have the same subnet mask. Please change accordingly.\r\n"
    "* Vorlign displays the IP configuration of the PC and the device side by side as described in 6 above.";
// Shown for link mode 1 when both masks are the same text; RefreshAdvice disables the mask
// download along with it.
const char* const CDlgNetworkCorrect::kMasksEqualAdvice =
    "* The Vorlign PC and the device have the same subnet mask. You may need add the subnet broadcast address to "
    "the list.\r\n";

namespace {

// Radio ids by link mode.
constexpr int kModeIds[] = {CDlgNetworkCorrect::IDC_MODE_SAME_ROUTER, CDlgNetworkCorrect::IDC_MODE_DIRECT,
                            CDlgNetworkCorrect::IDC_MODE_DIFFERENT_ROUTER};

// The PC side of the box's connection: its own, else its view connection's.
std::string BoxLocalAddress(const CVkEthernetBremtDevice& box) {
  // The box's own description wins whenever it is not empty. Otherwise both the view protocol and
  // its communication must exist, and with either one absent the result is an empty string, which
  // the adapter lookups then receive as the PC address.
  std::string local = box.GetConnectionDescription();
  if (!local.empty()) return local;
  auto view = box.GetViewProtocol();
  return view && view->GetCommunication() ? view->GetCommunication()->GetLocalAddress() : std::string();
}

}  // namespace

// Builds the page in code. Controls given a real id are found again through findControl, while
// those with -1 are fixed texts and frames that no later step looks up.
CDlgNetworkCorrect::CDlgNetworkCorrect(CDlgNetProperties* sheet) : vkui::DialogBase(IDD, sheet), m_pSheet(sheet) {
  setObjectName("DlgNetworkCorrect");
  setWindowTitle("Auto-Discovery Diagnosis");
  QFont font("MS Shell Dlg");
  font.setPointSize(8);
  setFont(font);
  // Adds a caption and an empty value label beside it. A caption at x = 14 is 56 wide and ends at
  // 70, and its value starts at 72. The value label carries the id that UpdateData writes to.
  const auto field = [this](int id, const QString& label, int x, int y) {
    vkui::AddLabel(*this, -1, label, QRect(x, y, 56, 9));
    vkui::AddLabel(*this, id, QString(), QRect(x + 58, y, 120, 9));
  };
  vkui::AddGroup(*this, -1, "PC Network Properties", QRect(7, 5, 195, 62));
  field(IDC_PC_IP, "IP Address:", 14, 18);
  field(IDC_PC_GATEWAY, "Gateway:", 14, 33);
  field(IDC_PC_MASK, "Subnet Mask:", 14, 48);
  vkui::AddGroup(*this, -1, "Device Network Properties", QRect(206, 5, 195, 62));
  field(IDC_DEVICE_IP, "Device IP:", 213, 18);
  field(IDC_DEVICE_GATEWAY, "Gateway:", 213, 33);
  field(IDC_DEVICE_MASK, "Subnet Mask:", 213, 48);

  vkui::AddGroup(*this, -1, "Link Infomation", QRect(7, 71, 394, 96));
  vkui::AddLabel(*this, -1, "Link Mode:", QRect(14, 84, 50, 9));
  // The group makes the three radios exclusive. Button number, position in kModeIds and
  // m_nLinkMode all use the same 0 to 2, so the order of modeTexts must match kModeIds. The radios
  // stand at x = 66, 178 and 290.
  auto* modes = new QButtonGroup(this);
  const char* modeTexts[] = {"Connected to Same Router", "Directly or Same Switch", "Connected to Different Router"};
  for (int mode = 0; mode < 3; ++mode) {
    modes->addButton(vkui::AddRadio(*this, kModeIds[mode], modeTexts[mode], QRect(66 + 112 * mode, 83, 110, 10)), mode);
  }
  auto* advice = vkui::AddLabel(*this, IDC_ADVICE, QString(), QRect(14, 100, 380, 62));
  advice->setWordWrap(true);
  advice->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  vkui::AddGroup(*this, -1, "Correction Methods", QRect(7, 171, 394, 174));
  const auto note = [this](const QString& text, const QRect& dlu) {
    vkui::AddLabel(*this, -1, text, dlu)->setWordWrap(true);
  };
  note(
      "* If the subnet broadcast address still not include in Subnet Broadcast Addresses, add it for all the devices "
      "in the subnet.",
      QRect(14, 184, 380, 18));
  vkui::AddLabel(*this, -1, "Broadcast Address:", QRect(24, 206, 70, 9));
  vkui::AddLabel(*this, IDC_BROADCAST, QString(), QRect(96, 206, 120, 9));
  vkui::AddButton(*this, IDC_ADD_SUBNET, "Add Subnet to List", QRect(300, 203, 90, 14))->setDefault(true);
  note("* If just need to discover this device, only add its IP address to the Subnet Broadcast Addresses list.",
       QRect(14, 226, 380, 18));
  vkui::AddLabel(*this, -1, "Device IP Address:", QRect(24, 248, 70, 9));
  vkui::AddLabel(*this, IDC_DEVICE_ADDRESS, QString(), QRect(96, 248, 120, 9));
  vkui::AddButton(*this, IDC_ADD_IP, "Add IP to List", QRect(300, 245, 90, 14));
  note("* If need to change subnet mask of the device, enter a new subnet mask.", QRect(14, 268, 380, 9));
  vkui::AddLabel(*this, -1, "New Subnet Mask:", QRect(24, 286, 70, 9));
  vkui::PlaceAt(*this, new vkui::IPAddressCtrl(this), IDC_NEW_MASK, QRect(96, 284, 100, 13));
  vkui::AddButton(*this, IDC_DOWNLOAD, "Download Subnet Mask", QRect(300, 283, 90, 14));
  vkui::AddLabel(*this, IDC_RESULT, QString(), QRect(206, 286, 90, 9))->hide();
  note("Device will restart after IP address changed, wait a minute.", QRect(14, 310, 380, 9));

  // Opening.
  findControl<QRadioButton>(kModeIds[0])->setChecked(true);
  // Has to stay last: it ends in UpdateData, which looks up every value label and the download
  // button by id. With the first radio checked it takes mode 0, which does not touch the sheet.
  RefreshAdvice();
}

CDlgNetworkCorrect::~CDlgNetworkCorrect() = default;

vkui::IPAddressCtrl* CDlgNetworkCorrect::NewMaskControl() const {
  return findControl<vkui::IPAddressCtrl>(IDC_NEW_MASK);
}

// Copies the members to the controls, in this direction only, so a method that changes one of
// these texts or m_bDownloadAllowed has to call it to make the change visible. An id added to the
// table needs a QLabel built in the constructor.
void CDlgNetworkCorrect::UpdateData() {
  const std::pair<int, const std::string*> texts[] = {
      {IDC_PC_IP, &m_strPcIP},          {IDC_PC_GATEWAY, &m_strPcGateway},         {IDC_PC_MASK, &m_strPcMask},
      {IDC_DEVICE_IP, &m_strDeviceIP},  {IDC_DEVICE_GATEWAY, &m_strDeviceGateway}, {IDC_DEVICE_MASK, &m_strDeviceMask},
      {IDC_BROADCAST, &m_strBroadcast}, {IDC_DEVICE_ADDRESS, &m_strDeviceAddress}, {IDC_RESULT, &m_strResult},
      {IDC_ADVICE, &m_strAdvice}};
  for (const auto& [id, text] : texts) {
    QString shown = QString::fromStdString(*text);
    shown.remove(QChar('\r'));
    findControl<QLabel>(id)->setText(shown);
  }
  findControl(IDC_DOWNLOAD)->setEnabled(m_bDownloadAllowed);
}

// Reloads the page from what the first page left in the sheet. m_nDeviceKind selects the source: 0
// is a P2 controller, 1 and 2 are boxes found by the Wen discovery. For another kind only the
// broadcast address is taken over.
void CDlgNetworkCorrect::OnSetActive() {
  VK_TRY
    if (m_pSheet == nullptr) return;
    const int32_t kind = m_pSheet->m_nDeviceKind;
    if (kind == 0 && m_pSheet->m_pController) {
      m_strPcIP = m_pSheet->m_pController->GetConnectionDescription();
    } else if ((kind == 1 || kind == 2) && m_pSheet->m_pBox) {
      m_strPcIP = BoxLocalAddress(*m_pSheet->m_pBox);
    }
    if (kind >= 0 && kind <= 2) {
      // The adapter is looked up by the PC address, so m_strPcIP must be set before these two
      // calls.
      m_strPcMask = m_pSheet->SubnetManager().GetAdapterSubnetMask(m_strPcIP);
      m_strPcGateway = m_pSheet->SubnetManager().GetAdapterGateway(m_strPcIP);
    }
    m_strBroadcast = m_pSheet->m_strBroadcast;
    if (kind == 0 && m_pSheet->m_pController) {
      // The same address fills two labels, one among the device properties and one beside the "Add
      // IP to List" button.
      m_strDeviceIP = m_strDeviceAddress = m_pSheet->m_pController->GetIPAddress();
      m_strDeviceMask = m_pSheet->m_pController->GetSubNet();
      m_strDeviceGateway = m_pSheet->m_pController->GetGateway();
    } else if (kind == 1 || kind == 2) {
      // For a box the values come from the change request that CDlgNetworkDiagnose::IdentifyWen
      // filled, not from the box object.
      m_strDeviceIP = m_strDeviceAddress = m_pSheet->m_changeIP.currentIP;
      m_strDeviceMask = m_pSheet->m_changeIP.newSubnet;
      m_strDeviceGateway = m_pSheet->m_changeIP.newGateway;
    }
    // Only Back is offered, as no page follows this one.
    m_pSheet->SetWizardButtons(CDlgNetProperties::PSWIZB_BACK);
    UpdateData();
  VK_CATCH_VOID("CDlgNetworkCorrect::OnSetActive()")
}

// Derives the link mode from the checked radio, then the advice and the state of the download
// button from the mode. Only mode 1 compares the masks; the other two have a fixed text.
void CDlgNetworkCorrect::RefreshAdvice() {
  VK_TRY
    for (int mode = 0; mode < 3; ++mode)
      if (findControl<QRadioButton>(kModeIds[mode])->isChecked()) m_nLinkMode = mode;
    // Reset on each call, so that leaving the one case that forbids the download enables the
    // button again.
    m_bDownloadAllowed = true;
    if (m_nLinkMode == 0) {
      m_strAdvice = kSameRouterAdvice;
    } else if (m_nLinkMode == 2) {
      m_strAdvice = kDifferentRouterAdvice;
    } else {
      // Without a sheet both masks stay empty and count as equal.
      std::string pcMask, deviceMask;
      if (m_pSheet) {
        pcMask = m_pSheet->SubnetManager().GetAdapterSubnetMask(m_strPcIP);
        // Every kind except 0 reads the mask from the change request, the same source OnSetActive
        // uses for boxes.
        if (m_pSheet->m_nDeviceKind != 0) {
          deviceMask = m_pSheet->m_changeIP.newSubnet;
        } else if (m_pSheet->m_pController) {
          deviceMask = m_pSheet->m_pController->GetSubNet();
        }
      }
      if (pcMask != deviceMask) {
        m_strAdvice = kMasksDifferAdvice;
      } else {
        m_strAdvice = kMasksEqualAdvice;
        m_bDownloadAllowed = false;
      }
    }
    UpdateData();
  VK_CATCH_VOID("CDlgNetworkCorrect::RefreshAdvice()")
}

bool CDlgNetworkCorrect::OnCommand(int id) {
  switch (id) {
    case IDC_MODE_SAME_ROUTER:
    case IDC_MODE_DIRECT:
    case IDC_MODE_DIFFERENT_ROUTER:
      // The radio is checked before RefreshAdvice because that method reads the radios and not the
      // command id.
      findControl<QRadioButton>(id)->setChecked(true);
      RefreshAdvice();
      return true;
    case IDC_ADD_SUBNET:
      OnAddSubnet();
      return true;
    case IDC_ADD_IP:
      OnAddIP();
      return true;
    case IDC_DOWNLOAD:
      OnDownload();
      return true;
    default:
      return vkui::DialogBase::OnCommand(id);
  }
}

// Left empty so that the base class does not handle OK for a page inside the wizard.
void CDlgNetworkCorrect::OnOK() {}
void CDlgNetworkCorrect::OnCancel() {
  // Cancelling the page closes the whole wizard, not just this child dialog.
  if (m_pSheet) m_pSheet->reject();
}

std::string CDlgNetworkCorrect::Entry(const std::string& address, const std::string& ip) const {
  return SubnetEntryText{address, ip, m_strDeviceMask, std::string()}.Compose();
}

// Enters the broadcast address as the target and keeps the device's own address in the brackets.
// Both come from the last OnSetActive.
void CDlgNetworkCorrect::OnAddSubnet() {
  VK_TRY
    if (m_pSheet) m_pSheet->SubnetManager().AddSubnet(Entry(m_strBroadcast, m_strDeviceIP), true);
  VK_CATCH_VOID("CDlgNetworkCorrect::OnAddSubnet()")
}

// Enters the device's own address instead of its subnet's broadcast address. A P2 controller gets
// a second entry for its redundant partner; a box is done after the first.
void CDlgNetworkCorrect::OnAddIP() {
  VK_TRY
    if (m_pSheet == nullptr) return;
    const bool p2 = m_pSheet->m_nDeviceKind == 0;
    if (p2)
      MessageBox("Both of the primary and redundant IP addresses will add to the list.", shellui::kAppTitle,
                 MB_OK | MB_ICONINFORMATION);
    CVkSubnetManager& subnets = m_pSheet->SubnetManager();
    subnets.AddSubnet(Entry(m_strDeviceIP, m_strDeviceIP), true);
    if (!p2 || !m_pSheet->m_pController) return;
    const auto& controller = *m_pSheet->m_pController;
    const uint32_t ip = platform::net::HostOrderAddress(controller.GetIPAddress());
    m_pSheet->m_strPartner = platform::net::HostOrderAddressText(controller.IsPrimaryController() ? ip + 1 : ip - 1);
    subnets.AddSubnet(Entry(m_pSheet->m_strPartner, m_pSheet->m_strPartner), true);
  VK_CATCH_VOID("CDlgNetworkCorrect::OnAddIP()")
}

// Sends the mask typed by the user to the device once the question is answered with Yes. P2
// controllers take it through their own connection, boxes through the Wen diagnosis object.
void CDlgNetworkCorrect::OnDownload() {
  VK_TRY
    if (m_pSheet == nullptr) return;
    if (MessageBox("Are you sure want to change the device subnet mask?", shellui::kAppTitle,
                   MB_YESNO | MB_ICONWARNING) != IDYES)
      return;
    uint32_t mask = 0;
    NewMaskControl()->GetAddress(mask);
    const int32_t kind = m_pSheet->m_nDeviceKind;
    if (kind == 0) {
      std::shared_ptr<CVkDiagnoseP2Controller> controller = m_pSheet->m_pController;
      if (!controller) return;
      std::string base;
      controller->GetRouterBaseAddress(base);
      // SetNetParams takes base address, mask and gateway together, so the controller's present
      // base address and gateway are read first and sent back along with the new mask.
      const uint32_t gateway = platform::net::HostOrderAddress(controller->GetGateway());
      const uint32_t baseAddress = platform::net::HostOrderAddress(base);
      // A controller that cannot be reached receives nothing.
      RunWhilePainting([controller, baseAddress, mask, gateway] {
        if (controller->Connect() < 0) return 0;
        controller->SetNetParams(baseAddress, mask, gateway);
        return 1;
      });
    } else if (kind == 1 || kind == 2) {
      // Must be set before ChangeDeviceIP, which receives the whole request. IdentifyWen made
      // newIP equal to currentIP, so the request keeps the address and carries the new mask.
      m_pSheet->m_changeIP.newSubnet = platform::net::HostOrderAddressText(mask);
      VkDiscovery::CVkDiscoveryWenPDiagnose* wen = m_pSheet->m_pWenPDiagnose.get();
      CHANGE_IP_PARAM* change = &m_pSheet->m_changeIP;
      // Without a diagnosis object the result is -1 and reads "Failed"; only 0 counts as success.
      const int result = wen ? RunWhilePainting([wen, change] { return wen->ChangeDeviceIP(change); }) : -1;
      m_strResult = result == 0 ? "Succeed" : "Failed";
      UpdateData();
    }
  VK_CATCH_VOID("CDlgNetworkCorrect::OnDownload()")
}

}  // namespace NetworkCfg
