// Ahead of Qt, which takes the word "slots" for itself.
#include "vorlign/registry/VkDiscoveryWenPEthernet.h"

#include "vorlign/shell/DlgNetworkCfg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <chrono>
#include <thread>

#include "vkdialog/DialogLayout.h"
#include "vkdialog/ListCtrl.h"
#include "vorlign/communication/SubnetEntryText.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/communication/VkSubnetManager.h"
#include "vorlign/core/VkException.h"
#include "vorlign/shell/DlgNetworkSubnet.h"
#include "vorlign/shell/ShellDialogLayout.h"

namespace NetworkCfg {

namespace {

// Sets the selection rule twice, as list style and as Qt selection mode; the two have to agree.
vkui::ListCtrl* AddList(vkui::DialogBase& dialog, int id, const QRect& dlu, bool single) {
  auto* list = vkui::PlaceAt(dialog, new vkui::ListCtrl(&dialog), id, dlu);
  list->ModifyStyle(0, vkui::LVS_SHOWSELALWAYS | (single ? vkui::LVS_SINGLESEL : 0));
  list->SetExtendedStyle(vkui::LVS_EX_FULLROWSELECT);
  list->setSelectionMode(single ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
  // Rows are addressed by index throughout the dialog, and inserted rows have to stay where they
  // were put.
  list->setSortingEnabled(false);
  return list;
}

}  // namespace

CDlgNetworkCfg::CDlgNetworkCfg(QWidget* parent) : vkui::DialogBase(IDD, parent) {
  setObjectName("DlgNetworkCfg");
  setWindowTitle("Network Settings");
  QFont font("Tahoma");
  font.setPointSize(8);
  setFont(font);
  vkui::SetTemplateSize(*this, 318, 326);
  vkui::AddGroup(*this, -1, "Network Interfaces", QRect(7, 5, 304, 134));
  vkui::AddLabel(*this, -1, "To allow Vorlign to discover devices connected to the selected network interface. ",
                 QRect(14, 17, 290, 9));
  vkui::AddCheck(*this, IDC_ANY_INTERFACE, "Discover device connected to any of the following the network interfaces",
                 QRect(14, 29, 290, 10));
  // Several rows can be selected here, yet OnAdd and OnOK take the topmost selected one.
  AddList(*this, IDC_INTERFACES, QRect(14, 42, 290, 66), false);
  auto* note = vkui::AddLabel(*this, -1,
                              "If the Network Interface selection is changed, devices already discovered on the "
                              "previously selected Network Interface will remain until Vorlign is restarted.",
                              QRect(14, 112, 290, 22));
  note->setWordWrap(true);
  vkui::AddGroup(*this, -1, "Subnet Broadcast Addresses ", QRect(7, 143, 304, 122));
  AddList(*this, IDC_SUBNETS, QRect(14, 156, 236, 102), true);
  vkui::AddButton(*this, IDC_ADD, "Add", QRect(256, 156, 48, 14));
  vkui::AddButton(*this, IDC_EDIT, "Edit", QRect(256, 174, 48, 14));
  vkui::AddButton(*this, IDC_REMOVE, "Remove", QRect(256, 192, 48, 14));
  // Created but hidden; OnCommand still handles its id, so making it visible is enough to offer
  // the wizard.
  vkui::AddButton(*this, IDC_DIAGNOSE, "Diagnose", QRect(256, 244, 48, 14))->setVisible(false);
  vkui::AddGroup(*this, -1, "Multicast Discovery", QRect(7, 269, 304, 28));
  vkui::AddCheck(*this, IDC_MULTICAST, "Enable multicast device discovery", QRect(14, 281, 290, 10));
  vkui::AddOkCancel(*this, QRect(206, 305, 50, 14), QRect(261, 305, 50, 14));
}

CDlgNetworkCfg::~CDlgNetworkCfg() = default;

vkui::ListCtrl* CDlgNetworkCfg::Interfaces() const { return findControl<vkui::ListCtrl>(IDC_INTERFACES); }
vkui::ListCtrl* CDlgNetworkCfg::Subnets() const { return findControl<vkui::ListCtrl>(IDC_SUBNETS); }

CVkSubnetManager& CDlgNetworkCfg::SubnetManager() const {
  return subnets_ ? *subnets_ : *CVkSubnetManager::GetInstance();
}

int CDlgNetworkCfg::DoModal() {
  // Fills the controls before the base class runs the dialog. The later showEvent calls this again
  // and returns at the initialised_ check.
  OnInitDialog();
  return vkui::DialogBase::DoModal();
}

void CDlgNetworkCfg::showEvent(QShowEvent* e) {
  OnInitDialog();
  vkui::DialogBase::showEvent(e);
}

// Loads the dialog from the subnet manager. Nothing is written back before OnOK, so a cancelled
// dialog leaves the manager's settings as they were, apart from what the diagnosis wizard changes
// itself.
void CDlgNetworkCfg::OnInitDialog() {
  VK_TRY
    if (initialised_) return;
    // Set before the filling starts, so a second call cannot insert the columns and rows twice.
    initialised_ = true;
    CVkSubnetManager& subnets = SubnetManager();
    vkui::ListCtrl* interfaces = Interfaces();
    // The width inside the frame; the second column takes what the first leaves. With a width of
    // 400 and a frame of 1 that is 398 - 110 = 288.
    const int client = interfaces->width() - 2 * interfaces->frameWidth();
    interfaces->InsertColumn(0, "Network Interface", vkui::LVCFMT_LEFT, 110);
    interfaces->InsertColumn(1, "Device Name", vkui::LVCFMT_LEFT, client - 110);
    vkui::ListCtrl* list = Subnets();
    list->InsertColumn(0, "Broadcast Address", vkui::LVCFMT_LEFT, 120);
    list->InsertColumn(1, "Description", vkui::LVCFMT_LEFT, 160);
    list->InsertColumn(2, "IP", vkui::LVCFMT_LEFT, 115);
    list->InsertColumn(3, "Subnet Mask", vkui::LVCFMT_LEFT, 115);

    const std::string local = subnets.GetLocalAddr();
    const auto adapters = subnets.GetLocalAdapters();
    int row = 0;
    for (const std::string& address : subnets.GetHostAddresses()) {
      interfaces->InsertItem(row, QString::fromStdString(address));
      auto it = adapters.find(address);
      // An address without a matching adapter is still listed, with an empty device name.
      interfaces->SetItemText(row, 1, it == adapters.end() ? QString() : QString::fromStdString(it->second));
      if (address == local) interfaces->SetItemState(row, vkui::LVIS_SELECTED, vkui::LVIS_SELECTED);
      ++row;
    }
    auto* any = findControl<QCheckBox>(IDC_ANY_INTERFACE);
    if (interfaces->GetItemCount() == 1) {
      any->setChecked(false);
      any->setEnabled(false);
      interfaces->SetItemState(0, vkui::LVIS_SELECTED, vkui::LVIS_SELECTED);
    } else {
      any->setChecked(local == "0.0.0.0");
      interfaces->setEnabled(!any->isChecked());
    }

    row = 0;
    for (const auto& [entry, selected] : subnets.GetSubnets()) InsertSubnetRow(row++, entry, selected);
    findControl<QCheckBox>(IDC_MULTICAST)->setChecked(subnets.GetMulticast());
  VK_CATCH_VOID("CDlgNetworkCfg::OnInitDialog()")
}

// Splits a stored entry into the four columns and returns the row the list really used, or a
// negative number if the insertion failed. The columns run broadcast, description, IP, mask, which
// is not the field order of SubnetEntryText.
int CDlgNetworkCfg::InsertSubnetRow(int row, const std::string& entry, bool selected) {
  vkui::ListCtrl* list = Subnets();
  const SubnetEntryText parts = SubnetEntryText::Split(entry);
  row = list->InsertItem(row, QString::fromStdString(parts.broadcast));
  if (row < 0) return row;
  list->SetItemText(row, 1, QString::fromStdString(parts.description));
  list->SetItemText(row, 2, QString::fromStdString(parts.ip));
  list->SetItemText(row, 3, QString::fromStdString(parts.mask));
  QTreeWidgetItem* item = list->topLevelItem(row);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  // The tick in column 0 holds whether the subnet is selected; OnOK reads it back from there.
  item->setCheckState(0, selected ? Qt::Checked : Qt::Unchecked);
  return row;
}

// The topmost selected row, or -1 when none is selected; OnEdit and OnRemove then do nothing.
int CDlgNetworkCfg::SelectedSubnetRow() const {
  vkui::ListCtrl* list = Subnets();
  for (int row = 0; row < list->GetItemCount(); ++row)
    if (list->GetItemState(row, vkui::LVIS_SELECTED) & vkui::LVIS_SELECTED) return row;
  return -1;
}

bool CDlgNetworkCfg::OnCommand(int id) {
  switch (id) {
    case IDC_ANY_INTERFACE:
      OnAnyInterfaceClicked();
      return true;
    case IDC_ADD:
      OnAdd();
      return true;
    case IDC_EDIT:
      OnEdit();
      return true;
    case IDC_REMOVE:
      OnRemove();
      return true;
    case IDC_DIAGNOSE:
      OnDiagnose();
      return true;
    default:
      return vkui::DialogBase::OnCommand(id);
  }
}

void CDlgNetworkCfg::OnAnyInterfaceClicked() {
  vkui::ListCtrl* interfaces = Interfaces();
  if (findControl<QCheckBox>(IDC_ANY_INTERFACE)->isChecked()) {
    interfaces->setEnabled(false);
    return;
  }
  interfaces->setEnabled(true);
  // Starts the choice afresh: once "any" is unticked, the user has to select a row or OnOK refuses
  // to close.
  for (int row = 0; row < interfaces->GetItemCount(); ++row) interfaces->SetItemState(row, 0, vkui::LVIS_SELECTED);
}

void CDlgNetworkCfg::OnAdd() {
  VK_TRY
    CDlgNetworkSubnet dialog(this);
    vkui::ListCtrl* interfaces = Interfaces();
    // These zeros are offered when no interface is selected; otherwise the first selected row
    // supplies the address and its adapter's mask.
    std::string ip = "0.0.0.0", mask = "0.0.0.0";
    for (int row = 0; row < interfaces->GetItemCount(); ++row) {
      if (!(interfaces->GetItemState(row, vkui::LVIS_SELECTED) & vkui::LVIS_SELECTED)) continue;
      ip = interfaces->GetItemText(row, 0).toStdString();
      mask = SubnetManager().GetAdapterSubnetMask(ip);
      break;
    }
    dialog.SetIP(ip);
    dialog.SetMask(mask);
    // Mode 0 goes with a given IP and mask; OnEdit uses mode 1 for rows that lack either.
    dialog.SetMode(0);
    if (dialog.DoModal() != IDOK) return;
    vkui::ListCtrl* list = Subnets();
    // Only a row of the very same address stands for the new one: 10.0.0.1 is
    // not 10.0.0.10.
    const QString broadcast = QString::fromStdString(dialog.GetBroadcast());
    int found = -1;
    for (int row = 0; row < list->GetItemCount() && found < 0; ++row)
      if (list->GetItemText(row, 0) == broadcast) found = row;
    if (found < 0) {
      // Composed into one text and split again by InsertSubnetRow, so new rows take the same path
      // as stored ones. The new row goes to the end of the list.
      found = InsertSubnetRow(
          list->GetItemCount(),
          SubnetEntryText{dialog.GetBroadcast(), dialog.GetIP(), dialog.GetMask(), dialog.GetDescription()}.Compose(),
          true);
    }
    // For an address already listed, this tick is the only change: the row keeps its old
    // description, IP and mask. A failed insertion leaves found negative and is skipped.
    if (found >= 0) list->topLevelItem(found)->setCheckState(0, Qt::Checked);
  VK_CATCH_VOID("CDlgNetworkCfg::OnAdd()")
}

void CDlgNetworkCfg::OnEdit() {
  VK_TRY
    const int row = SelectedSubnetRow();
    if (row < 0) return;
    vkui::ListCtrl* list = Subnets();
    CDlgNetworkSubnet dialog(this);
    const std::string ip = list->GetItemText(row, 2).toStdString();
    const std::string mask = list->GetItemText(row, 3).toStdString();
    dialog.SetBroadcast(list->GetItemText(row, 0).toStdString());
    dialog.SetDescription(list->GetItemText(row, 1).toStdString());
    // Both parts are needed for the IP and mask mode; a row with only a broadcast address is
    // edited in mode 1.
    if (!ip.empty() && !mask.empty()) {
      dialog.SetIP(ip);
      dialog.SetMask(mask);
      dialog.SetMode(0);
    } else {
      dialog.SetMode(1);
    }
    if (dialog.DoModal() != IDOK) return;
    // Only the texts are replaced; the row keeps its position and its tick.
    list->SetItemText(row, 0, QString::fromStdString(dialog.GetBroadcast()));
    list->SetItemText(row, 1, QString::fromStdString(dialog.GetDescription()));
    list->SetItemText(row, 2, QString::fromStdString(dialog.GetIP()));
    list->SetItemText(row, 3, QString::fromStdString(dialog.GetMask()));
  VK_CATCH_VOID("CDlgNetworkCfg::OnEdit()")
}

void CDlgNetworkCfg::OnRemove() {
  const int row = SelectedSubnetRow();
  // Removes the row from the list alone; the manager drops the entry when OnOK hands over the new
  // map.
  if (row >= 0) Subnets()->DeleteItem(row);
}

void CDlgNetworkCfg::OnDiagnose() {
  VK_TRY
    DiagnoseOptions options = diagnose_;
    // The wizard has to work on the manager this dialog uses, since the rows are read back from it
    // below. The options are a local copy, so diagnose_ keeps its null.
    if (options.subnets == nullptr) options.subnets = &SubnetManager();
    {
      // The inner block destroys the sheet, which ends its device connections, before the list is
      // refilled.
      CDlgNetProperties sheet("Auto-Discovery Diagnosis", this, 0, options);
      sheet.DoModal();
    }
    // What the wizard added shows at the top, ahead of the rows already there.
    int row = 0;
    // Inserts every entry of the manager, including those already listed. OnOK keeps the first of
    // two equal texts, so the upper copy and its tick count: an entry ticked in the manager but
    // unticked in the list below is stored as ticked.
    for (const auto& [entry, selected] : SubnetManager().GetSubnets()) InsertSubnetRow(row++, entry, selected);
  VK_CATCH_VOID("CDlgNetworkCfg::OnDiagnose()")
}

// Stores the local address, the subnets and the multicast setting, saves them and then restarts
// the discoveries. The interface check comes first, so a refused OK leaves the manager unchanged
// and the dialog open.
void CDlgNetworkCfg::OnOK() {
  VK_TRY
    CVkSubnetManager& subnets = SubnetManager();
    vkui::ListCtrl* interfaces = Interfaces();
    if (findControl<QCheckBox>(IDC_ANY_INTERFACE)->isChecked()) {
      subnets.SetLocalAddr("0.0.0.0");
    } else if (interfaces->GetItemCount() > 0) {
      // An empty interface list with "any" unticked passes without a message and keeps the local
      // address as it was.
      int selected = -1;
      for (int row = 0; row < interfaces->GetItemCount() && selected < 0; ++row)
        if (interfaces->GetItemState(row, vkui::LVIS_SELECTED) & vkui::LVIS_SELECTED) selected = row;
      if (selected < 0) {
        MessageBox("Please select at least one network interface.", shellui::kAppTitle, MB_OK);
        return;
      }
      subnets.SetLocalAddr(interfaces->GetItemText(selected, 0).toStdString());
    }
    vkui::ListCtrl* list = Subnets();
    SubnetMap map;
    for (int row = 0; row < list->GetItemCount(); ++row) {
      // Puts the columns back into the entry's field order: broadcast (0), IP (2), mask (3),
      // description (1).
      const SubnetEntryText parts{list->GetItemText(row, 0).toStdString(), list->GetItemText(row, 2).toStdString(),
                                  list->GetItemText(row, 3).toStdString(), list->GetItemText(row, 1).toStdString()};
      // Of two rows with the same text, the first one counts.
      map.emplace(parts.Compose(), list->topLevelItem(row)->checkState(0) == Qt::Checked);
    }
    // Replaces the whole set, which is how rows removed or renamed in the list disappear from the
    // manager.
    subnets.SetSubnets(map);
    const bool multicast = findControl<QCheckBox>(IDC_MULTICAST)->isChecked();
    subnets.SetMulticast(multicast);
    // A failed save is only reported: the values are already set in the manager, and the restart
    // below goes ahead with them.
    if (!subnets.SaveSubnets())
      MessageBox(QString::fromStdString("The subnet list could not be saved to [" + subnets.GetFilePath().string() +
                                        "]. The changes are used until Vorlign is closed; check that the file and "
                                        "its folder may be written."),
                 shellui::kAppTitle, MB_OK | MB_ICONWARNING);
    // Comes after the setters, so that a discovery which consults the manager while starting meets
    // the new values.
    RestartDiscovery(multicast);
  VK_CATCH_VOID("CDlgNetworkCfg::OnOK()")
  EndDialog(IDOK);
}

// Applies the multicast choice to the Wen Ethernet discovery and starts the P2 and Wen broadcast
// discoveries again in either case. Each lookup may yield null, and that kind is then skipped.
void CDlgNetworkCfg::RestartDiscovery(bool multicast) {
  VkDiscovery::CVkDiscoveryManager* manager = discovery_ ? discovery_ : VkDiscovery::CVkDiscoveryManager::GetInstance();
  if (VkDiscovery::CVkDiscovery* wen = manager->GetWenPEthernetDiscovery()) {
    if (multicast) {
      // The reset flag belongs to the concrete multicast class; a discovery of another type skips
      // it but is still started after the pause.
      if (auto* multicastDiscovery = dynamic_cast<VkDiscovery::CVkDiscoveryWenPEthernet*>(wen))
        multicastDiscovery->SetResetFlag();
      // The order is flag, pause, start. Without a wait_ function the calling thread sleeps for
      // the whole kMulticastWaitMs, and the dialog does not react during that time.
      if (wait_) {
        wait_(kMulticastWaitMs);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(kMulticastWaitMs));
      }
      wen->StartDiscovery();
    } else {
      // With multicast off, the discovery's thread is stopped and not started again here; a later
      // OK with the box ticked starts it.
      wen->StopDiscoveryThread();
    }
  }
  if (VkDiscovery::CVkDiscovery* p2 = manager->GetDiscovery(VkDiscovery::DISCOVERY_P2_ETHERNET)) p2->StartDiscovery();
  if (VkDiscovery::CVkDiscovery* broadcast = manager->GetWenPBroadcastDiscovery()) broadcast->StartDiscovery();
}

}  // namespace NetworkCfg
