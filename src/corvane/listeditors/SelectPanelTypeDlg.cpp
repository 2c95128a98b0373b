/*
 * Shows the offered panel types in a one-column list and leaves the chosen row's text in
 * m_strPanelType. The opener sets the filters, configuration and version before DoModal, which
 * fills the list ahead of the modal loop.
 */
#include "corvane/listeditors/SelectPanelTypeDlg.h"

#include <QPushButton>

#include "vkshared/PanelModelNames.h"
#include "corvane/listeditors/PanelTypeOffer.h"
#include "vkdialog/ListCtrl.h"
#include "vkdialog/DialogLayout.h"

CSelectPanelTypeDlg::CSelectPanelTypeDlg(QWidget* parent) : vkui::DialogBase(IDD, parent) {
  setWindowTitle(QStringLiteral("Select Panel Type"));
  setFixedSize(MapDialogSize(QSize(160, 150)));

  m_listPanelType = vkui::PlaceAt(*this, new vkui::ListCtrl(this), IDC_LIST_PANEL_TYPE, QRect(7, 7, 146, 116));
  m_listPanelType->ModifyStyle(0, vkui::LVS_SINGLESEL | vkui::LVS_SHOWSELALWAYS);

  m_btnOK = vkui::PlaceAt(*this, new QPushButton(QStringLiteral("OK"), this), IDOK, QRect(46, 129, 50, 14));
  m_btnOK->setDefault(true);
  m_btnCancel =
      vkui::PlaceAt(*this, new QPushButton(QStringLiteral("Cancel"), this), IDCANCEL, QRect(103, 129, 50, 14));
}

CSelectPanelTypeDlg::~CSelectPanelTypeDlg() = default;

int CSelectPanelTypeDlg::DoModal() {
  OnInitDialog();
  return vkui::DialogBase::DoModal();
}

bool CSelectPanelTypeDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("Select Panel Type"));
  // Rows and columns are both removed, so running the same dialog object again does not add a
  // second column.
  m_listPanelType->DeleteAllItems();
  while (m_listPanelType->GetColumnCount() > 0) m_listPanelType->DeleteColumn(0);
  m_listPanelType->InsertColumn(0, QStringLiteral("Panel Type"), vkui::LVCFMT_LEFT);
  m_listPanelType->SetExtendedStyle(m_listPanelType->GetExtendedStyle() | vkui::LVS_EX_FULLROWSELECT);

  const auto offered =
      VkControl::OfferedPanelTypes(m_nConfigVersion, m_pConfig, m_nSalvoKeyFilter != 0, m_nDataKeyFilter != 0);
  int row = 0;
  // Only the display text goes into the list; the code is not kept with the row, so the opener has
  // to work from the text.
  for (uint32_t code : offered)
    m_listPanelType->InsertItem(row++, QString::fromStdString(VkControl::PanelTypeText(code)));
  // With the first row selected at the start, OK returns a type even if the user touches nothing.
  if (m_listPanelType->GetItemCount() > 0)
    m_listPanelType->SetItemState(0, vkui::LVIS_SELECTED | vkui::LVIS_FOCUSED,
                                  vkui::LVIS_SELECTED | vkui::LVIS_FOCUSED);

  m_listPanelType->SetColumnWidth(0, m_listPanelType->viewport()->width());
  m_listPanelType->setFocus();
  return false;
}

void CSelectPanelTypeDlg::OnOK() {
  // The last selected item, should there be several.
  QString chosen;
  // With no row selected, the text ends up empty although the dialog still closes with IDOK, so
  // the opener must allow for an empty choice.
  for (int i = 0; i < m_listPanelType->GetItemCount(); ++i)
    if (m_listPanelType->GetItemState(i, vkui::LVIS_SELECTED)) chosen = m_listPanelType->GetItemText(i, 0);
  m_strPanelType = chosen;
  EndDialog(IDOK);
}
