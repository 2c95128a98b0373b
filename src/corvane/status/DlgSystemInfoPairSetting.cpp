/*
 * Asks for one address, either picked from a list or typed in, depending on the mode. The caller
 * sets the mode and, for the list, the candidates, then calls DoModal, which prepares the controls
 * and runs the dialog. OnOK stores the address and closes only when there is a usable choice; the
 * caller reads it with GetResult after IDOK.
 */
#include "corvane/status/DlgSystemInfoPairSetting.h"

#include <QLabel>
#include <QPushButton>

#include "corvane/controls/TemplateControls.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/IPAddressCtrl.h"
#include "vkdialog/ListCtrl.h"

namespace VkControl {

CDlgSystemInfoPairSetting::CDlgSystemInfoPairSetting(QWidget* parent) : CDialogEx(IDD, parent) {
  setWindowTitle(QStringLiteral("Pair&Unpair"));
  setModal(true);
  resize(MapDialogSize(QSize(167, 180)));
  CDialogEx& d = *this;
  vkui::AddLabel(d, IDC_LABEL, QString(), QRect(7, 7, 153, 10), vkui::LabelAlign::Left);
  // The address field and the list start at the same spot; OnInitDialog shows one and hides the
  // other.
  m_pAddress = vkui::PlaceAt(d, new vkui::IPAddressCtrl(this), IDC_ADDRESS, QRect(7, 20, 153, 14));
  m_pList = new vkui::ListCtrl;
  PlaceTemplateList(d, *m_pList, IDC_LIST, QRect(7, 20, 153, 130));
  auto* ok = vkui::AddButton(d, IDOK, QStringLiteral("OK"), QRect(56, 159, 50, 14));
  ok->setDefault(true);
  vkui::AddButton(d, IDCANCEL, QStringLiteral("Cancel"), QRect(110, 159, 50, 14));
}

CDlgSystemInfoPairSetting::~CDlgSystemInfoPairSetting() = default;

void CDlgSystemInfoPairSetting::SetList(const std::vector<QString>& list) {
  m_candidates.clear();
  for (const QString& address : list) {
    // The caller passes a fixed-size list with an unused tail, so the first empty text ends it:
    // "A", "B", "", "C" keeps A and B.
    if (address.isEmpty() || m_candidates.size() >= kMaxCandidates) break;
    m_candidates.push_back(address);
  }
}

int CDlgSystemInfoPairSetting::DoModal() {
  // Runs on each call, so a changed mode or list takes effect the next time the dialog opens.
  OnInitDialog();
  return CDialogEx::DoModal();
}

void CDlgSystemInfoPairSetting::OnInitDialog() {
  // Rows and columns are cleared first; otherwise a second run would add them again.
  m_pList->DeleteAllItems();
  while (m_pList->GetColumnCount() > 0) m_pList->DeleteColumn(0);
  m_pList->InsertColumn(0, QStringLiteral("Redundent Controller"), vkui::LVCFMT_LEFT, 165);
  auto* label = findControl<QLabel>(IDC_LABEL);
  if (m_nMode == 1) {
    if (label) label->setText(QStringLiteral("Choose the redundent controller"));
    m_pList->show();
    m_pAddress->hide();
    // One batch: thousands of rows should not repaint one by one.
    m_pList->setUpdatesEnabled(false);
    for (size_t i = 0; i < m_candidates.size(); ++i) m_pList->InsertItem(static_cast<int>(i), m_candidates[i]);
    m_pList->setUpdatesEnabled(true);
  } else {
    if (label) label->setText(QStringLiteral("New IP Address"));
    m_pList->hide();
    m_pAddress->show();
  }
}

void CDlgSystemInfoPairSetting::OnOK() {
  if (m_nMode == 0) {
    m_strResult = m_pAddress->AddressText();
    // An address of all zeros is refused, and the dialog stays open for another try.
    if (m_strResult == QLatin1String("0.0.0.0")) {
      MessageBox(QStringLiteral("Please set a new IP address."), QString(), MB_OK | MB_ICONINFORMATION);
      return;
    }
    EndDialog(IDOK);
    return;
  }
  // The first selected row wins. With none selected the loop falls through to the message and the
  // dialog stays open.
  for (int row = 0; row < m_pList->GetItemCount(); ++row) {
    if (m_pList->GetItemState(row, vkui::LVIS_SELECTED)) {
      m_strResult = m_pList->GetItemText(row, 0);
      EndDialog(IDOK);
      return;
    }
  }
  MessageBox(QStringLiteral("Please choose one redundent controller."), QString(), MB_OK | MB_ICONINFORMATION);
}

}  // namespace VkControl
