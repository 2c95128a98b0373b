#include "corvane/editors/SyncRefDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "corvane/controls/NameHelpers.h"
#include "corvane/model/SCCommonCfg.h"

CSyncRefDlg::CSyncRefDlg(QWidget* parent) : vkui::DialogBase(IDD, parent) {
  setWindowTitle(QStringLiteral("Sync Reference Assignment"));
  setFixedSize(MapDialogSize(QSize(331, 219)));

  m_btnOK = new QPushButton(QStringLiteral("OK"), this);
  vkui::SetCtrlId(m_btnOK, IDOK);
  m_btnOK->setDefault(true);
  m_btnOK->setGeometry(MapDialogRect(QRect(214, 196, 50, 14)));
  m_btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  vkui::SetCtrlId(m_btnCancel, IDCANCEL);
  m_btnCancel->setGeometry(MapDialogRect(QRect(272, 196, 50, 14)));

  m_stLevel = new QLabel(QStringLiteral("Level:"), this);
  vkui::SetCtrlId(m_stLevel, IDC_LEVEL);
  m_stLevel->setGeometry(MapDialogRect(QRect(14, 14, 300, 10)));
  m_stDestination = new QLabel(QStringLiteral("Current Destination:"), this);
  vkui::SetCtrlId(m_stDestination, IDC_DESTINATION);
  m_stDestination->setGeometry(MapDialogRect(QRect(14, 30, 300, 10)));

  auto* referenceLabel = new QLabel(QStringLiteral("Sync Reference"), this);
  vkui::SetCtrlId(referenceLabel, IDC_REFERENCE_LABEL);
  referenceLabel->setGeometry(MapDialogRect(QRect(14, 52, 120, 10)));
  m_cbSyncRef = new QComboBox(this);
  vkui::SetCtrlId(m_cbSyncRef, IDC_REFERENCE_LIST);
  m_cbSyncRef->setGeometry(MapDialogRect(QRect(14, 64, 140, 14)));

  m_grpApplyTo = new QGroupBox(QStringLiteral("Apply To:"), this);
  vkui::SetCtrlId(m_grpApplyTo, IDC_APPLY_GROUP);
  m_grpApplyTo->setGeometry(MapDialogRect(QRect(14, 94, 150, 80)));
  const struct {
    int id;
    const char* text;
  } radios[3] = {{IDC_CURRENT_DESTINATION, "Current Destination"},
                 {IDC_ALL_DESTINATIONS, "All Destinations"},
                 {IDC_SELECTED_DESTINATIONS, "Selected Destinations"}};
  for (int i = 0; i < 3; ++i) {
    m_rbApply[i] = new QRadioButton(QString::fromLatin1(radios[i].text), m_grpApplyTo);
    vkui::SetCtrlId(m_rbApply[i], radios[i].id);
    m_rbApply[i]->setGeometry(MapDialogRect(QRect(10, 14 + 20 * i, 120, 12)));
  }
}

CSyncRefDlg::~CSyncRefDlg() = default;

int CSyncRefDlg::DoModal() {
  OnInitDialog();
  return vkui::DialogBase::DoModal();
}

void CSyncRefDlg::OnInitDialog() {
  m_cbSyncRef->clear();
  if (m_pConfig) {
    const p2_com_system_parms_data* params = m_pConfig->GetSystemParamData();
    if (params) {
      char name[33];
      VkControl::CopyCharBuf(params->syncRef1Name, sizeof params->syncRef1Name, name, sizeof name);
      const QString first = QString::fromStdString(VkControl::CStringFromCharBuf(name, sizeof name));
      m_cbSyncRef->addItem(first.isEmpty() ? QStringLiteral("Default") : first + QStringLiteral("- Default"));
      VkControl::CopyCharBuf(params->syncRef2Name, sizeof params->syncRef2Name, name, sizeof name);
      const QString second = QString::fromStdString(VkControl::CStringFromCharBuf(name, sizeof name));
      if (!second.isEmpty()) m_cbSyncRef->addItem(second);
    }
    p2_com_sync_reference_def_data def{};
    m_nSyncRef = 0;
    if (m_pConfig->Config_Get_SyncRefDef_ByDestId(m_nDestKey, &def) && m_nLevelId >= 1 && m_nLevelId <= P2_MAX_LEVELS)
      m_nSyncRef = def.reference[m_nLevelId - 1];
  }
  m_nApplyTo = 0;
  DoDataExchange(true);
}

void CSyncRefDlg::DoDataExchange(bool toControls) {
  if (toControls) {
    m_stDestination->setText(m_strDestination);
    m_stLevel->setText(m_strLevel);
    m_cbSyncRef->setCurrentIndex(m_nSyncRef >= 0 && m_nSyncRef < m_cbSyncRef->count() ? m_nSyncRef : -1);
    for (int i = 0; i < 3; ++i) m_rbApply[i]->setChecked(i == m_nApplyTo);
    return;
  }
  m_strDestination = m_stDestination->text();
  m_strLevel = m_stLevel->text();
  m_nSyncRef = m_cbSyncRef->currentIndex();
  m_nApplyTo = -1;
  for (int i = 0; i < 3; ++i)
    if (m_rbApply[i]->isChecked()) m_nApplyTo = i;
}

void CSyncRefDlg::OnOK() {
  DoDataExchange(false);
  EndDialog(IDOK);
}
