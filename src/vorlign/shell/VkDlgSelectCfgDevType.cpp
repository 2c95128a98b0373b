/*
 * Shows one sorted list of device types and hands the chosen name back in m_strModel. The caller
 * sets m_pModelMap before the dialog appears, because the list is filled only once, by the first
 * show or the first OK. After the dialog ends with IDOK the caller reads m_strModel and
 * m_bSaltor3000.
 */
#include "vorlign/shell/VkDlgSelectCfgDevType.h"

#include <QComboBox>
#include <QPushButton>

#include "vkdialog/DialogLayout.h"

namespace {
constexpr const char* kSaltor3000 = "Saltor3000";
}

CVkDlgSelectCfgDevType::CVkDlgSelectCfgDevType(QWidget* parent) : vkui::DialogBase(IDD, parent) {
  setObjectName("VkDlgSelectCfgDevType");
  setWindowTitle("Select Type of Device");
  vkui::SetTemplateSize(*this, 180, 79);
  vkui::AddLabel(*this, -1, "Please select one device type:", QRect(14, 10, 150, 9));
  vkui::PlaceAt(*this, new QComboBox(this), IDC_TYPE, QRect(14, 24, 152, 14));
  vkui::PlaceAt(*this, new QPushButton("OK", this), IDC_OK, QRect(38, 56, 50, 14))->setDefault(true);
  vkui::PlaceAt(*this, new QPushButton("Cancel", this), IDC_CANCEL, QRect(96, 56, 50, 14));
}

void CVkDlgSelectCfgDevType::FillModels() {
  auto* combo = findControl<QComboBox>(IDC_TYPE);
  // Both showEvent and OnCommand come here, so without the flag a second call would add every name
  // again.
  if (!combo || m_bFilled) return;
  m_bFilled = true;
  QStringList names;
  if (m_pModelMap)
    for (const auto& entry : *m_pModelMap) names << QString::fromStdString(entry.first);
  // Added even when no map is set, so the list has at least this entry.
  names << kSaltor3000;
  // A sorted box.
  names.sort(Qt::CaseInsensitive);
  combo->addItems(names);
  if (combo->count() > 0) combo->setCurrentIndex(0);
}

void CVkDlgSelectCfgDevType::showEvent(QShowEvent* e) {
  FillModels();
  vkui::DialogBase::showEvent(e);
}

bool CVkDlgSelectCfgDevType::OnCommand(int id) {
  if (id == IDC_OK || id == IDOK) {
    // An OK that arrives before the first show still finds a filled list with row 0 selected.
    FillModels();
    auto* combo = findControl<QComboBox>(IDC_TYPE);
    if (!combo || combo->currentIndex() < 0) {
      MessageBox("A device type has not been selected.", QString(), MB_OK);
      return true;
    }
    m_strModel = combo->currentText().toStdString();
    if (m_strModel == kSaltor3000) m_bSaltor3000 = 1;
    EndDialog(IDOK);
    return true;
  }
  if (id == IDC_CANCEL || id == IDCANCEL) {
    EndDialog(IDCANCEL);
    return true;
  }
  return vkui::DialogBase::OnCommand(id);
}
