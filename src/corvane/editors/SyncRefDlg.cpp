/*
 * Lets the user choose a sync reference for one destination on one level, and how widely that
 * choice applies. The caller fills in the destination key, level id and label texts, then calls
 * DoModal, which reads the stored reference into the members and shows the members in the
 * controls. OK copies the controls back into the members for the caller to read. Nothing here
 * writes to the configuration, so storing the result is the caller's task.
 */
#include "corvane/editors/SyncRefDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "corvane/controls/NameHelpers.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/DialogLayout.h"

CSyncRefDlg::CSyncRefDlg(QWidget* parent) : vkui::DialogBase(IDD, parent) {
  setWindowTitle(QStringLiteral("Sync Reference Assignment"));
  setFixedSize(MapDialogSize(QSize(331, 219)));

  m_btnOK = vkui::PlaceAt(*this, new QPushButton(QStringLiteral("OK"), this), IDOK, QRect(214, 196, 50, 14));
  m_btnOK->setDefault(true);
  m_btnCancel =
      vkui::PlaceAt(*this, new QPushButton(QStringLiteral("Cancel"), this), IDCANCEL, QRect(272, 196, 50, 14));

  m_stLevel = vkui::AddLabel(*this, IDC_LEVEL, QStringLiteral("Level:"), QRect(14, 14, 300, 10));
  m_stDestination =
      vkui::AddLabel(*this, IDC_DESTINATION, QStringLiteral("Current Destination:"), QRect(14, 30, 300, 10));

  vkui::AddLabel(*this, IDC_REFERENCE_LABEL, QStringLiteral("Sync Reference"), QRect(14, 52, 120, 10));
  m_cbSyncRef = vkui::PlaceAt(*this, new QComboBox(this), IDC_REFERENCE_LIST, QRect(14, 64, 140, 14));

  m_grpApplyTo =
      vkui::PlaceAt(*this, new QGroupBox(QStringLiteral("Apply To:"), this), IDC_APPLY_GROUP, QRect(14, 94, 150, 80));
  const struct {
    int id;
    const char* text;
  } radios[3] = {{IDC_CURRENT_DESTINATION, "Current Destination"},
                 {IDC_ALL_DESTINATIONS, "All Destinations"},
                 {IDC_SELECTED_DESTINATIONS, "Selected Destinations"}};
  for (int i = 0; i < 3; ++i)
    m_rbApply[i] = vkui::AddRadio(*this, radios[i].id, QString::fromLatin1(radios[i].text),
                                  QRect(10, 14 + 20 * i, 120, 12), m_grpApplyTo);
}

CSyncRefDlg::~CSyncRefDlg() = default;

// Set-up runs on each call, so a dialog object that is used again reloads the names and the stored
// reference instead of showing its last choice.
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
      // The first item is added even when it has no name, so that index 0 stays the first
      // reference. A name "Black" shows as "Black- Default".
      m_cbSyncRef->addItem(first.isEmpty() ? QStringLiteral("Default") : first + QStringLiteral("- Default"));
      VkControl::CopyCharBuf(params->syncRef2Name, sizeof params->syncRef2Name, name, sizeof name);
      const QString second = QString::fromStdString(VkControl::CStringFromCharBuf(name, sizeof name));
      if (!second.isEmpty()) m_cbSyncRef->addItem(second);
    }
    p2_com_sync_reference_def_data def{};
    m_nSyncRef = 0;
    // Level ids count from 1 and the array from 0, so level 3 reads reference[2]. An id out of
    // range, or a destination without a definition, keeps reference 0.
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
    // A stored reference without an item, such as 1 when the second one has no name, shows as no
    // selection. OK then reads back -1.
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
