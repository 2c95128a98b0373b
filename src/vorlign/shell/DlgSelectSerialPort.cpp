/*
 * Lists serial ports with the box found on each and hands back the chosen port number as text. The
 * constructor asks DeviceForPort once for each port, so the device column shows the state at that
 * moment and is not refreshed. DeviceForPort searches the live devices, pair members included,
 * first by USB port number and then by the serial number tied to the port. OnCommand reads the
 * choice from the list and ends the dialog.
 */
#include "vorlign/shell/DlgSelectSerialPort.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include "platform/DialogResults.h"
#include "platform/Text.h"
#include "vkdialog/DialogLayout.h"
#include "vorlign/communication/VkComSerialPort.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/communication/VkUsbPortDiscovery.h"
#include "vorlign/devices/VkBremtBox.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkUSBBremtDevice.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace {

// Gives an empty text for a device that is not a CVkBremtBox. Otherwise a Dorrin with type name RX
// and serial number D100 reads "Dorrin: RX-D100"; the two Palvey types get the other prefix.
std::string BoxText(const CVkDevicePtr& device) {
  auto* box = dynamic_cast<CVkBremtBox*>(device.get());
  if (box == nullptr) return {};
  const int32_t type = device->GetDeviceType();
  const bool palvey = type == DeviceType::USBPalvey || type == DeviceType::EthernetPalvey;
  return std::string(palvey ? "Palvey: " : "Dorrin: ") + box->GetTypeName() + "-" + box->GetSerialNumberText();
}

// The device and the members of a pair, in that order.
std::vector<CVkDevicePtr> WithMembers(const CVkDevicePtr& device) {
  // The device itself goes first, so it is tried before its members. A member that is absent is
  // left out, which spares callers a null check.
  std::vector<CVkDevicePtr> all{device};
  if (auto active = device->GetActiveMember()) all.push_back(active);
  if (auto standby = device->GetStandbyMember()) all.push_back(standby);
  return all;
}

}  // namespace

CDlgSelectSerialPort::CDlgSelectSerialPort(std::vector<uint32_t> ports, QWidget* parent)
    : vkui::DialogBase(IDD, parent) {
  setObjectName("DlgSelectSerialPort");
  setWindowTitle("Select");
  vkui::SetTemplateSize(*this, 412, 188);
  vkui::AddLabel(*this, -1, "Please select one serial port :", QRect(7, 7, 200, 10));
  m_pList = vkui::PlaceAt(*this, new QTreeWidget(this), IDC_PORT_LIST, QRect(7, 20, 398, 140));
  m_pList->setRootIsDecorated(false);
  m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_pList->setHeaderLabels({"Port Number", "Corresponding Device"});
  m_pList->setColumnWidth(0, 100);
  m_pList->setColumnWidth(1, 300);
  m_pList->headerItem()->setTextAlignment(1, Qt::AlignCenter);
  m_pList->setStyleSheet("QTreeView::item { border: 1px solid #d0d0d0; }");  // grid lines
  for (uint32_t port : ports) {
    auto* row = new QTreeWidgetItem(m_pList);
    row->setText(0, QString::number(port));
    row->setText(1, QString::fromStdString(DeviceForPort(port)));
    row->setTextAlignment(1, Qt::AlignCenter);
  }
  vkui::PlaceAt(*this, new QPushButton("Select", this), IDC_SELECT, QRect(290, 166, 55, 16));
  vkui::PlaceAt(*this, new QPushButton("Cancel", this), IDC_CANCEL, QRect(350, 166, 55, 16));
}

std::string CDlgSelectSerialPort::DeviceForPort(uint32_t port) {
  // One copy of the list serves both passes, so they search the same set of devices.
  const CVkDeviceList devices = CVkDBHarnwell::GetInstance()->GetLiveDeviceList();
  for (const CVkDevicePtr& device : devices) {
    for (const CVkDevicePtr& d : WithMembers(device)) {
      const int32_t type = d->GetDeviceType();
      auto* usb = dynamic_cast<CVkUSBBremtDevice*>(d.get());
      // First pass: a box attached by USB knows its own port number, so comparing numbers settles
      // the match. The type is checked as well as the class.
      if ((type == DeviceType::Dorrin || type == DeviceType::USBPalvey) && usb && usb->GetPortNumber() == port)
        return BoxText(d);
    }
  }
  // Second pass: no USB device claimed the port, so the port's own transport is looked up. If the
  // discovery object or the transport is absent or of another class, the pointer ends up null and
  // the port counts as having no device.
  auto* discovery = dynamic_cast<VkDiscovery::IVkUsbPortDiscovery*>(
      VkDiscovery::CVkDiscoveryManager::GetInstance()->GetWenPSerialPortDiscovery());
  auto* transport = discovery ? dynamic_cast<VkCommunication::CVkComSerialPort*>(
                                    discovery->GetWenPSerialPortCommunication(static_cast<uint16_t>(port)))
                              : nullptr;
  if (transport == nullptr) return {};
  // The port name serves as a serial number here; it is what links this port to a box listed under
  // an Ethernet type.
  const std::string serial = transport->GetPortName();
  for (const CVkDevicePtr& device : devices) {
    for (const CVkDevicePtr& d : WithMembers(device)) {
      const int32_t type = d->GetDeviceType();
      auto* box = dynamic_cast<CVkBremtBox*>(d.get());
      // Letter case is ignored, so a port named "d100" matches a box with serial number D100.
      if ((type == DeviceType::EthernetDorrin || type == DeviceType::EthernetPalvey) && box &&
          platform::EqualsNoCase(box->GetSerialNumberText(), serial))
        return BoxText(d);
    }
  }
  return {};
}

bool CDlgSelectSerialPort::OnCommand(int id) {
  // IDOK takes the same path as the Select button, so it too needs a selected row.
  if (id == IDC_SELECT || id == IDOK) {
    QTreeWidgetItem* row = m_pList->currentItem();
    // Qt keeps the current item apart from the selection, so a row can be current without being
    // selected. Both are checked, and the dialog stays open after the message.
    if (row == nullptr || !row->isSelected()) {
      MessageBox("A serial port has not been selected.", "Prompt", MB_OK | MB_ICONWARNING);
      return true;
    }
    // Stored before the dialog ends, so the caller can read it after IDOK. Cancelling leaves the
    // member as it was.
    m_strSelectedPort = row->text(0).toStdString();
    EndDialog(IDOK);
    return true;
  }
  if (id == IDC_CANCEL || id == IDCANCEL) {
    EndDialog(IDCANCEL);
    return true;
  }
  return vkui::DialogBase::OnCommand(id);
}
