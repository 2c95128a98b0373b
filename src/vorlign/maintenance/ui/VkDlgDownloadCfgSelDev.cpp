/*
 * Offers the active system controller pairs of one kind and hands back the one chosen. The caller
 * sets m_nKind and m_nConfigVersion before the dialog is shown, because the first show event
 * builds the column title and the rows from them. Each list row carries its index into m_rows,
 * which leads OnSelectOk back to the pair. After IDOK the pair is in m_pDevice.
 */
#include "vorlign/maintenance/ui/VkDlgDownloadCfgSelDev.h"

#include <QApplication>
#include <QPushButton>
#include <cstdio>

#include "vkdialog/DialogLayout.h"
#include "vkdialog/ListCtrl.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSSSC.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace vkdlgdownloadcfgseldev {

// The format must hold exactly two %s, for the alias and then the address. Texts longer than 511
// characters are cut, and the result is still terminated.
std::string RowText(const char* format, const CVkHASystemcontroller& pair) {
  char text[512];
  std::snprintf(text, sizeof text, format, pair.GetAlias().c_str(), pair.GetIPAddress().c_str());
  return text;
}

const char* SmallScaleFormat(int entityClass) {
  // BuildRows lets only classes 9 and 13 come this far, so the second text stands for 9.
  return entityClass == 13 ? "Melko: <%s> - <%s>" : "Lunet: <%s> - <%s>";
}

}  // namespace vkdlgdownloadcfgseldev

CVkDlgDownloadCfgSelDev::CVkDlgDownloadCfgSelDev(QWidget* parent) : vkui::DialogBase(IDD, parent) {
  VK_TRY
    setObjectName("VkDlgDownloadCfgSelDev");
    setWindowTitle("Select Device");
    setWindowIcon(QApplication::windowIcon());
    setFixedSize(MapDialogSize(QSize(230, 150)));
    m_pList = vkui::PlaceAt(*this, new vkui::ListCtrl(this), IDC_LIST, QRect(7, 7, 216, 116));
    m_pList->ModifyStyle(0, vkui::LVS_SINGLESEL | vkui::LVS_SHOWSELALWAYS);
    m_pList->SetExtendedStyle(vkui::LVS_EX_FULLROWSELECT | vkui::LVS_EX_GRIDLINES);
    vkui::PlaceAt(*this, new QPushButton("OK", this), IDC_SELECT_OK, QRect(116, 129, 50, 14))->setDefault(true);
    vkui::PlaceAt(*this, new QPushButton("Cancel", this), IDC_SELECT_CANCEL, QRect(173, 129, 50, 14));
  VK_CATCH_VOID("CVkDlgDownloadCfgSelDev::CVkDlgDownloadCfgSelDev()")
}

std::string CVkDlgDownloadCfgSelDev::ColumnTitle(int kind, int version) {
  switch (kind) {
    case 4:
      // The version matters for kind 4 alone, and each value other than 1 gets the title of
      // version 2.
      return version == 1 ? "Connected Virada (Configuration version 1)" : "Connected Virada (Configuration version 2)";
    case 9:
      return "Connected Vedura";
    case 13:
      return "Connected Raduzev";
    default:
      return "Connected System Controllers";
  }
}

std::vector<CVkDlgDownloadCfgSelDev::Row> CVkDlgDownloadCfgSelDev::BuildRows(int kind, int version) {
  std::vector<Row> rows;
  for (const CVkDevicePtr& device : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
    if (!device || device->IsDeleted()) continue;
    const int32_t type = device->GetDeviceType();
    // A pair registered as a device of its own must match both kind and version, unless kind is 0.
    // Kind 4 with version 2 passes over a class 4 pair of version 1.
    if (type == DeviceType::HASystemController) {
      auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
      if (!pair || !pair->IsActive()) continue;
      // Kind 0 (no caller asks for it) offers every connected pair.
      if (kind != 0 && (pair->GetEntityClass() != kind || pair->GetConfigureVersion() != version)) continue;
      rows.push_back({vkdlgdownloadcfgseldev::RowText("SC: <%s> - <%s>", *pair), pair});
    } else if (type == DeviceType::SSSC) {
      auto chassis = std::dynamic_pointer_cast<CVkSSSC>(device);
      // An SSSC is not offered itself; its row stands for the controller pair inside it, and a
      // chassis without an active pair is left out.
      auto pair = chassis ? chassis->GetHASystemController() : nullptr;
      if (!pair || !pair->IsActive()) continue;
      const int entityClass = pair->GetEntityClass();
      // Kind 0 takes classes 9 and 13, kinds 9 and 13 take their own class, and other kinds take
      // no chassis: kind 13 skips a class 9 pair, and kind 4 skips them all. The version is not
      // compared here.
      if (kind == 0 ? entityClass != 9 && entityClass != 13 : (kind != 9 && kind != 13) || entityClass != kind)
        continue;
      rows.push_back(
          {vkdlgdownloadcfgseldev::RowText(vkdlgdownloadcfgseldev::SmallScaleFormat(entityClass), *pair), pair});
    }
  }
  return rows;
}

void CVkDlgDownloadCfgSelDev::showEvent(QShowEvent* e) {
  DialogBase::showEvent(e);
  // Qt sends a show event each time the window is shown again; the flag keeps the column and rows
  // from being added twice.
  if (m_bInitialised) return;
  m_bInitialised = true;
  OnInitDialog();
}

void CVkDlgDownloadCfgSelDev::OnInitDialog() {
  VK_TRY
    m_pList->InsertColumn(0, QString::fromStdString(ColumnTitle(m_nKind, m_nConfigVersion)), vkui::LVCFMT_LEFT,
                          DluToPixelsX(200));
    m_rows = BuildRows(m_nKind, m_nConfigVersion);
    for (size_t i = 0; i < m_rows.size(); ++i) {
      const int row = m_pList->InsertItem(static_cast<int>(i), QString::fromStdString(m_rows[i].text));
      // The index is stored with the item, so the choice does not rely on list position and m_rows
      // order being the same.
      m_pList->SetItemData(row, static_cast<intptr_t>(i));
    }
    if (!m_rows.empty()) {
      // With the first row selected, OK works at once without a click in the list.
      m_pList->SetItemState(0, vkui::LVIS_SELECTED | vkui::LVIS_FOCUSED, vkui::LVIS_SELECTED | vkui::LVIS_FOCUSED);
      m_pList->setFocus();
    }
  VK_CATCH_VOID("CVkDlgDownloadCfgSelDev::OnInitDialog()")
}

bool CVkDlgDownloadCfgSelDev::OnCommand(int id) {
  // IDOK takes the same way as the button, so the base class cannot close the dialog as accepted
  // before m_pDevice is set.
  if (id == IDC_SELECT_OK || id == IDOK) {
    OnSelectOk();
    return true;
  }
  if (id == IDC_SELECT_CANCEL) {
    EndDialog(IDCANCEL);
    return true;
  }
  return DialogBase::OnCommand(id);
}

void CVkDlgDownloadCfgSelDev::OnSelectOk() {
  VK_TRY
    int selected = -1;
    // Takes the first selected row. With none, the message is shown and the dialog stays open.
    for (int row = 0; row < m_pList->GetItemCount(); ++row)
      if (m_pList->GetItemState(row, vkui::LVIS_SELECTED) != 0) {
        selected = row;
        break;
      }
    if (selected < 0) {
      MessageBox("Select a device. or Select only one device.");
      return;
    }
    const auto index = static_cast<size_t>(m_pList->GetItemData(selected));
    // A negative item value turns into a very large size_t and is caught by this test too.
    if (index >= m_rows.size()) return;
    // Set before EndDialog, so that the caller finds the pair once the modal call returns.
    m_pDevice = m_rows[index].pair;
    EndDialog(IDOK);
  VK_CATCH_VOID("CVkDlgDownloadCfgSelDev::OnOK()")
}
