/*
 * Edits one subnet entry in either of two modes: mode 0 computes the broadcast address from an
 * address and a mask, mode 1 takes it as typed. The caller sets the members first, then runs or
 * shows the dialog, which copies them into the controls once. The radio buttons decide which
 * address fields are enabled. OnOK carries the controls back into the members, where the getters
 * find the result.
 */
#include "vorlign/shell/DlgNetworkSubnet.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/Net.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/IPAddressCtrl.h"
#include "vorlign/core/VkException.h"

namespace NetworkCfg {

namespace {

// The id also becomes the object name as decimal text, for example "1129" for IDC_IP.
vkui::IPAddressCtrl* AddIpControl(vkui::DialogBase& dialog, int id, const QRect& dlu) {
  auto* control = vkui::PlaceAt(dialog, new vkui::IPAddressCtrl(&dialog), id, dlu);
  control->setObjectName(QString::number(id));
  return control;
}

}  // namespace

CDlgNetworkSubnet::CDlgNetworkSubnet(QWidget* parent) : vkui::DialogBase(IDD, parent) {
  setObjectName("DlgNetworkSubnet");
  setWindowTitle("Subnet Broadcast Address");
  QFont font("Tahoma");
  font.setPointSize(8);
  setFont(font);
  vkui::SetTemplateSize(*this, 222, 242);
  auto* intro = vkui::AddLabel(
      *this, -1, "Use or enter the subnet information below for Vorlign to generate the subnet broadcast address.",
      QRect(12, 8, 198, 20));
  intro->setWordWrap(true);
  vkui::AddRadio(*this, IDC_RADIO_GENERATE, "Generate Subnet Broadcast Address", QRect(12, 34, 198, 10));
  vkui::AddLabel(*this, -1, "Gateway or IP\nAddress", QRect(24, 50, 60, 18));
  AddIpControl(*this, IDC_IP, QRect(90, 52, 110, 13));
  vkui::AddLabel(*this, -1, "Subnet Mask", QRect(24, 74, 60, 10));
  AddIpControl(*this, IDC_MASK, QRect(90, 72, 110, 13));
  auto* or_ =
      vkui::AddLabel(*this, -1, "Or, Enter the pre-calculated  subnet broadcast address. Example: 192.168.1.255. ",
                     QRect(12, 96, 198, 20));
  or_->setWordWrap(true);
  vkui::AddRadio(*this, IDC_RADIO_USE, "Use this Subnet Broadcast Address", QRect(12, 120, 198, 10));
  vkui::AddLabel(*this, -1, "Subnet Broadcast \nAddress", QRect(24, 136, 60, 18));
  AddIpControl(*this, IDC_BROADCAST, QRect(90, 138, 110, 13));
  auto* note = vkui::AddLabel(*this, -1, "Please enter a description for this configuration (Optional)",
                              QRect(12, 164, 198, 18));
  note->setWordWrap(true);
  vkui::AddEdit(*this, IDC_DESCRIPTION, QRect(12, 184, 198, 14));
  vkui::AddOkCancel(*this, QRect(106, 218, 50, 14), QRect(160, 218, 50, 14));
}

CDlgNetworkSubnet::~CDlgNetworkSubnet() = default;

vkui::IPAddressCtrl* CDlgNetworkSubnet::Ip(int id) const { return findControl<vkui::IPAddressCtrl>(id); }

// DoModal and showEvent both come through here, so the controls are filled whichever way the
// dialog is opened. Members set after the first run no longer reach the controls.
void CDlgNetworkSubnet::OnInitDialog() {
  VK_TRY
    if (m_bInitialised) return;
    // Without this flag the showEvent that follows DoModal, or a second showing, would overwrite
    // what the user has entered.
    m_bInitialised = true;
    // Only 1 selects the typed address; any other value falls back to generating. A mode of 5
    // checks the generate button, and EnableByMode then stores 0.
    findControl<QRadioButton>(m_nMode == 1 ? IDC_RADIO_USE : IDC_RADIO_GENERATE)->setChecked(true);
    Ip(IDC_IP)->SetAddress(platform::net::HostOrderAddress(m_strIP));
    Ip(IDC_MASK)->SetAddress(platform::net::HostOrderAddress(m_strMask));
    Ip(IDC_BROADCAST)->SetAddress(platform::net::HostOrderAddress(m_strBroadcast));
    findControl<QLineEdit>(IDC_DESCRIPTION)->setText(QString::fromStdString(m_strDescription));
    EnableByMode();
  VK_CATCH_VOID("CDlgNetworkSubnet::OnInitDialog()")
}

// Fills the controls before the modal run starts; the call from showEvent then finds the work
// done.
int CDlgNetworkSubnet::DoModal() {
  OnInitDialog();
  return vkui::DialogBase::DoModal();
}

void CDlgNetworkSubnet::showEvent(QShowEvent* e) {
  OnInitDialog();
  vkui::DialogBase::showEvent(e);
}

// Takes the mode from the "use" button alone, so it relies on the two radio buttons excluding each
// other. Must run after each change of the buttons.
void CDlgNetworkSubnet::EnableByMode() {
  const bool typed = findControl<QRadioButton>(IDC_RADIO_USE)->isChecked();
  m_nMode = typed ? 1 : 0;
  Ip(IDC_BROADCAST)->setEnabled(typed);
  Ip(IDC_IP)->setEnabled(!typed);
  Ip(IDC_MASK)->setEnabled(!typed);
}

bool CDlgNetworkSubnet::OnCommand(int id) {
  if (id == IDC_RADIO_GENERATE || id == IDC_RADIO_USE) {
    // Comes before EnableByMode, which reads the button's state and not the command id.
    findControl<QRadioButton>(id)->setChecked(true);
    EnableByMode();
    return true;
  }
  return vkui::DialogBase::OnCommand(id);
}

void CDlgNetworkSubnet::OnOK() {
  VK_TRY
    m_nMode = findControl<QRadioButton>(IDC_RADIO_USE)->isChecked() ? 1 : 0;
    m_strDescription = findControl<QLineEdit>(IDC_DESCRIPTION)->text().toStdString();
    // Emptied in both modes, so an entry with a typed broadcast address does not keep an address
    // and mask from an earlier edit.
    m_strIP.clear();
    m_strMask.clear();
    if (m_nMode == 1) {
      m_strBroadcast = Ip(IDC_BROADCAST)->AddressText().toStdString();
    } else {
      // Any values are taken as they stand.
      uint32_t ip = 0, mask = 0;
      Ip(IDC_IP)->GetAddress(ip);
      Ip(IDC_MASK)->GetAddress(mask);
      m_strBroadcast = platform::net::HostOrderAddressText(ip | ~mask);
      m_strIP = platform::net::HostOrderAddressText(ip);
      m_strMask = platform::net::HostOrderAddressText(mask);
    }
  VK_CATCH_VOID("CDlgNetworkSubnet::OnOK()")
  vkui::DialogBase::OnOK();
}

}  // namespace NetworkCfg
