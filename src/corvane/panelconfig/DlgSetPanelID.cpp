/*
 * Runs a modal prompt for one panel address. DoModal puts the proposed number into the edit, and
 * OK reads it back, tests it against the 16-bit range and the configuration, and closes only on
 * success. SetCommConfig must come first, because without a configuration each address is refused.
 */
#include "corvane/panelconfig/DlgSetPanelID.h"

#include "corvane/model/SCCommonCfg.h"
#include "corvane/panelconfig/NumberEdit.h"
#include "vkdialog/DataExchange.h"
#include "vkdialog/DialogLayout.h"

namespace VkControl {

namespace dlgsetpanelid {
const char* const kInvalidId = "The Panel ID is exist or out the max. Please enter another one.";
constexpr int kLargestAddress = 0xFFFF;
}  // namespace dlgsetpanelid

CDlgSetPanelID::CDlgSetPanelID(QWidget* parent) : vkui::DialogBase(IDD, parent) {
  setWindowTitle(QStringLiteral("Set Panel ID"));
  setFixedSize(MapDialogSize(QSize(172, 67)));
  vkui::AddLabel(*this, -1, QStringLiteral("Panel ID"), QRect(14, 16, 40, 10));
  m_edId = vkui::PlaceAt(*this, new CNumberEdit(this), IDC_PANEL_ID, QRect(58, 14, 100, 14));
  m_edId->setMaxLength(kMaxDigits);
  vkui::AddOkCancel(*this, QRect(50, 42, 50, 14), QRect(108, 42, 50, 14));
}

CDlgSetPanelID::~CDlgSetPanelID() = default;

int CDlgSetPanelID::DoModal() {
  m_edId->setText(QString::number(m_nNewPanelID));
  m_edId->selectAll();
  m_edId->setFocus();
  return vkui::DialogBase::DoModal();
}

void CDlgSetPanelID::OnOK() { OnBnClickedOk(); }

// Address 0 names no panel and the model refuses it; an address above 16
// bits would be checked as another one.
bool CDlgSetPanelID::IsUsableAddress(int id) {
  // Five digits reach 99999, and 70000 cast to 16 bits would be checked as 4464.
  if (id <= 0 || id > dlgsetpanelid::kLargestAddress) return false;
  return m_pConfig && m_pConfig->Config_IsValid_PanelAddress(static_cast<uint16_t>(id));
}

void CDlgSetPanelID::OnBnClickedOk() {
  int id = 0;
  if (!vkui::ExchangeInt(*this, IDC_PANEL_ID, id)) return;
  // Stored before the check, so a refused number stays here; read GetNewPanelID only after IDOK.
  m_nNewPanelID = id;
  if (!IsUsableAddress(id)) {
    MessageBox(QString::fromLatin1(dlgsetpanelid::kInvalidId), QString(), MB_OK);
    return;
  }
  EndDialog(IDOK);
}

}  // namespace VkControl
