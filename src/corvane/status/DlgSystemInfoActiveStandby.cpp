/*
 * Shows the two units of a controller pair in mirrored zones and turns clicks into questions,
 * messages and calls to the deriving host. One helper builds both zones from their id tables. The
 * data setters then show a zone or its not-found label, and the state setters check radios and
 * record the state in flags. OnCommand routes a click: a mode radio is compared with its flag,
 * confirmed, then sent as a message or set back, while pairing runs a modal dialog and hands its
 * result to a virtual hook. SetPairContorlsStatus decides which commands are on screen.
 */
#include "corvane/status/DlgSystemInfoActiveStandby.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "corvane/status/DlgSystemInfoPairSetting.h"
#include "vkdialog/DialogLayout.h"
#include "vkshared/messages.h"

namespace VkControl {

// Rows in the setters' order: type, mode, IP, serial, MAC, main
// application, OS version, paired with.
const CDlgSystemInfoActiveStandby::Zone CDlgSystemInfoActiveStandby::kPrimaryZone = {
    {2084, 2107, 2086, 2088, 2087, 2089, 2132, 2108}, {2094, 2109, 2095, 2097, 2096, 2098, 2133, 2110}, 2104, 2127};
// The last two ids repeat IDC_RED_PAIRING and IDC_RED_NOT_FOUND from the header, as those of the
// primary zone repeat the IDC_PRI ones, so a change must be made in both places.
const CDlgSystemInfoActiveStandby::Zone CDlgSystemInfoActiveStandby::kRedundantZone = {
    {2085, 2111, 2090, 2092, 2091, 2093, 2134, 2112}, {2099, 2113, 2100, 2102, 2101, 2103, 2135, 2114}, 2105, 2128};

namespace dlgsysteminfoactivestandby {

using Dlg = CDlgSystemInfoActiveStandby;

// The index ties the tables together: entry i here belongs to labels[i] and edits[i] of a zone, to
// kRowOf[i] and to values[i] in InitUnit. A new row has to go into each of them at the same
// position.
const char* const kRowLabels[8] = {
    "Type", "Mode", "IP Address", "Serial Number", "MAC Address", "Main Application", "OS Version", "Paired With"};
// Template rows of the six identity fields (type, IP, MAC, serial, main
// application, OS version); mode and paired-with sit in "Pairing".
constexpr int kRowOf[8] = {0, -1, 1, 3, 2, 4, 5, -1};

// Positions are relative to left, so one function serves both zones: 7 + 198 ends the primary zone
// at 205, just before the redundant one starts at 207. The not-found label starts hidden.
void BuildZone(CDialogEx* dlg, const Dlg::Zone& z, const QString& caption, int left, int setModeId, const int radios[2],
               int powerId) {
  vkui::AddGroup(*dlg, -1, caption, QRect(left, 7, 198, 330));
  for (int i = 0; i < 8; ++i) {
    // Mode and paired-with have no row here; the second loop puts them into the "Pairing" group.
    if (kRowOf[i] < 0) continue;
    // Serial number has index 3 and row 3, so y is 22 + 3 * 16 = 70; MAC address has index 4 but
    // row 2, so it stands above it at 54. The last row, 5, starts at 102 and ends at 114, clear of
    // the group at 122.
    const int y = 22 + kRowOf[i] * 16;
    vkui::AddLabel(*dlg, z.labels[i], QString::fromLatin1(kRowLabels[i]), QRect(left + 8, y + 2, 60, 8));
    vkui::AddReadOnlyEdit(*dlg, z.edits[i], QRect(left + 70, y, 120, 12));
  }
  vkui::AddGroup(*dlg, z.pairing, QStringLiteral("Pairing"), QRect(left + 6, 122, 186, 52));
  // These are the indexes of mode and paired-with, the two marked -1 in kRowOf; they land at y 136
  // and 154.
  const int pairingRows[2] = {1, 7};
  for (int k = 0; k < 2; ++k) {
    const int i = pairingRows[k];
    const int y = 136 + 18 * k;
    vkui::AddLabel(*dlg, z.labels[i], QString::fromLatin1(kRowLabels[i]), QRect(left + 14, y + 2, 54, 8));
    vkui::AddReadOnlyEdit(*dlg, z.edits[i], QRect(left + 70, y, 114, 12));
  }
  // The label lies across the identity rows (row 4 covers 86 to 98), so it and the rows must not
  // be visible together; the zone status methods swap them.
  auto* nf =
      vkui::AddLabel(*dlg, z.notFound, QStringLiteral("System Controller Not Found"), QRect(left + 8, 90, 182, 10));
  nf->setAlignment(Qt::AlignCenter);
  nf->hide();

  vkui::AddGroup(*dlg, setModeId, QStringLiteral("Set Mode"), QRect(left + 6, 182, 186, 46));
  // A button group for each zone keeps its Active and Standby exclusive. Ungrouped Qt radio
  // buttons with the same parent would exclude one another across both zones.
  auto* group = new QButtonGroup(dlg);
  const char* const texts[2] = {"Active", "Standby"};
  for (int i = 0; i < 2; ++i) {
    group->addButton(
        vkui::AddRadio(*dlg, radios[i], QString::fromLatin1(texts[i]), QRect(left + 16, 196 + 14 * i, 100, 12)));
  }
  vkui::AddButton(*dlg, powerId, QStringLiteral("Power off"), QRect(left + 6, 236, 70, 14));
}

// Checking one radio unchecks its partner through their button group. An id without a radio button
// is skipped.
void Check(CDialogEx* dlg, int id) {
  if (auto* radio = dlg->findControl<QRadioButton>(id)) radio->setChecked(true);
}

// Shows or hides and enables or disables the controls together.
void Set(CDialogEx* dlg, std::initializer_list<int> ids, bool shown, bool enabled) {
  for (int id : ids) {
    if (QWidget* w = dlg->findControl(id)) {
      w->setVisible(shown);
      w->setEnabled(enabled);
    }
  }
}

// Takes no enabled argument, unlike Set; use Set where a control must also be enabled or greyed.
void ShowOnly(CDialogEx* dlg, std::initializer_list<int> ids, bool shown) {
  for (int id : ids) vkui::ShowControls(*dlg, {id}, shown);
}

}  // namespace dlgsysteminfoactivestandby

namespace dlgsysinfoas = dlgsysteminfoactivestandby;

CDlgSystemInfoActiveStandby::CDlgSystemInfoActiveStandby(QWidget* parent) : CDialogEx(IDD, parent) {
  // Inside a parent the dialog becomes a plain child widget instead of a window of its own.
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(412, 432)));
  const int priRadios[2] = {IDC_PRI_ACTIVE, IDC_PRI_STANDBY};
  const int redRadios[2] = {IDC_RED_ACTIVE, IDC_RED_STANDBY};
  dlgsysinfoas::BuildZone(this, kPrimaryZone, QStringLiteral("Primary"), 7, IDC_PRI_SET_MODE, priRadios,
                          IDC_PRI_POWER_OFF);
  dlgsysinfoas::BuildZone(this, kRedundantZone, QStringLiteral("Redundant"), 207, IDC_RED_SET_MODE, redRadios,
                          IDC_RED_POWER_OFF);
  vkui::AddGroup(*this, IDC_CHANGE_OVER, QStringLiteral("Change Over Mode"), QRect(7, 345, 398, 34));
  // Third exclusive group, so that choosing a change-over mode leaves the units' radios alone.
  auto* changeOver = new QButtonGroup(this);
  const struct {
    int id;
    const char* text;
    int left;
  } modes[2] = {{IDC_AUTOMATIC, "Automatic (Default)", 20}, {IDC_MANUAL, "Manual", 150}};
  for (const auto& m : modes) {
    changeOver->addButton(vkui::AddRadio(*this, m.id, QString::fromLatin1(m.text), QRect(m.left, 359, 110, 12)));
  }
  // Both buttons occupy the same rectangle. SetPairContorlsStatus shows one and hides the other,
  // so the host has to call it before the right command stands there.
  vkui::AddButton(*this, IDC_ADD_REDUNDANT, QStringLiteral("Add Redundant"), QRect(7, 390, 90, 14));
  vkui::AddButton(*this, IDC_UNPAIR, QStringLiteral("Unpair Controllers"), QRect(7, 390, 90, 14));
  // Agrees with the initial m_bAutoSwitchOver of true, which OnCommand compares clicks with.
  dlgsysinfoas::Check(this, IDC_AUTOMATIC);
}

CDlgSystemInfoActiveStandby::~CDlgSystemInfoActiveStandby() = default;

// The base versions do nothing; a deriving host overrides them. With this empty
// GetUnpairDeviceList the candidate texts stay empty, and the pairing dialog lists no rows.
void CDlgSystemInfoActiveStandby::DoPair(const QString&) {}
void CDlgSystemInfoActiveStandby::DoUnPair(const QString&) {}
void CDlgSystemInfoActiveStandby::GetUnpairDeviceList(std::vector<QString>&) {}

// --- unit zones --------------------------------------------------------------------------------

void CDlgSystemInfoActiveStandby::SetPriZoneStatus(bool show) {
  // Covers only the identity rows, the "Pairing" group and the not-found label. The mode radios
  // and the power button belong to SetPairContorlsStatus, so a host that reports a missing unit
  // has to call both.
  const Zone& z = kPrimaryZone;
  for (int i = 0; i < 8; ++i) dlgsysinfoas::ShowOnly(this, {z.labels[i], z.edits[i]}, show);
  dlgsysinfoas::ShowOnly(this, {z.pairing}, show);
  dlgsysinfoas::ShowOnly(this, {z.notFound}, !show);
}

void CDlgSystemInfoActiveStandby::SetRedZoneStatus(bool show) {
  const Zone& z = kRedundantZone;
  for (int i = 0; i < 8; ++i) dlgsysinfoas::ShowOnly(this, {z.labels[i], z.edits[i]}, show);
  dlgsysinfoas::ShowOnly(this, {z.pairing}, show);
  dlgsysinfoas::ShowOnly(this, {z.notFound}, !show);
}

// For a missing unit the edits keep their former texts, merely hidden; they are written again the
// next time the unit is found.
void CDlgSystemInfoActiveStandby::InitPrimaryData(const UnitTexts& texts, bool found) {
  SetPriZoneStatus(found);
  if (found) InitUnit(kPrimaryZone, texts, found);
}

void CDlgSystemInfoActiveStandby::InitRedundantData(const UnitTexts& texts, bool found) {
  SetRedZoneStatus(found);
  if (found) InitUnit(kRedundantZone, texts, found);
}

// Pointers keep the texts from being copied. The order must match the zone tables: values[3], the
// serial number, goes to edits[3], which is 2097 in the primary zone and 2102 in the redundant
// one.
void CDlgSystemInfoActiveStandby::InitUnit(const Zone& z, const UnitTexts& t, bool) {
  const QString* values[8] = {
      &t.type, &t.mode, &t.ipAddress, &t.serialNumber, &t.macAddress, &t.mainApplication, &t.osVersion, &t.pairedWith};
  for (int i = 0; i < 8; ++i) vkui::SetControlText(*this, z.edits[i], *values[i]);
}

// --- state setters -------------------------------------------------------------------------------

void CDlgSystemInfoActiveStandby::SetPriMode(bool active) {
  // The flag is the state that clicks are compared with. A confirmed click does not change it, so
  // the host has to call this setter once the unit's mode is known.
  m_bPriMode = active;
  dlgsysinfoas::Check(this, active ? IDC_PRI_ACTIVE : IDC_PRI_STANDBY);
}

// Sets the redundant unit alone; the primary flag is not derived from it, so a change of the
// active unit needs both setters.
void CDlgSystemInfoActiveStandby::SetRedMode(bool active) {
  m_bRedMode = active;
  dlgsysinfoas::Check(this, active ? IDC_RED_ACTIVE : IDC_RED_STANDBY);
}

void CDlgSystemInfoActiveStandby::SetAutoSwitchOverMode(bool automatic) {
  m_bAutoSwitchOver = automatic;
  dlgsysinfoas::Check(this, automatic ? IDC_AUTOMATIC : IDC_MANUAL);
}

// A paired system offers "Unpair Controllers" and the mode controls, an unpaired one "Add
// Redundant" and no mode controls. In both cases units decides which power buttons appear.
void CDlgSystemInfoActiveStandby::SetPairContorlsStatus(bool paired, int units) {
  // Each named list keeps its braced values alive until the method returns, so it can be passed on
  // repeatedly.
  const std::initializer_list<int> changeOver = {IDC_CHANGE_OVER, IDC_AUTOMATIC, IDC_MANUAL};
  const std::initializer_list<int> priMode = {IDC_PRI_SET_MODE, IDC_PRI_ACTIVE, IDC_PRI_STANDBY};
  const std::initializer_list<int> redMode = {IDC_RED_SET_MODE, IDC_RED_ACTIVE, IDC_RED_STANDBY};
  if (paired) {
    dlgsysinfoas::ShowOnly(this, {IDC_UNPAIR}, true);
    dlgsysinfoas::ShowOnly(this, {IDC_ADD_REDUNDANT}, false);
    // Change-over needs two units: with one present the choice stays visible but greyed.
    dlgsysinfoas::Set(this, changeOver, true, units == 2);
    // A present unit's radios are visible, but enabled only when both units are there. With units
    // 0 the primary radios show greyed and the redundant ones are hidden; with units 1 it is the
    // other way round.
    dlgsysinfoas::Set(this, priMode, units != 1, units == 2);
    dlgsysinfoas::Set(this, redMode, units != 0, units == 2);
    // Powering off does not need a partner, so a present unit's button is enabled even when it is
    // alone.
    dlgsysinfoas::Set(this, {IDC_PRI_POWER_OFF}, units != 1, units != 1);
    dlgsysinfoas::Set(this, {IDC_RED_POWER_OFF}, units != 0, units != 0);
    return;
  }
  dlgsysinfoas::ShowOnly(this, {IDC_ADD_REDUNDANT}, true);
  dlgsysinfoas::ShowOnly(this, {IDC_UNPAIR}, false);
  dlgsysinfoas::ShowOnly(this, changeOver, false);
  dlgsysinfoas::ShowOnly(this, priMode, false);
  dlgsysinfoas::ShowOnly(this, redMode, false);
  if (units == 0) {
    dlgsysinfoas::Set(this, {IDC_PRI_POWER_OFF}, true, true);
    dlgsysinfoas::Set(this, {IDC_RED_POWER_OFF}, false, false);
  } else if (units == 1) {
    dlgsysinfoas::Set(this, {IDC_PRI_POWER_OFF}, false, false);
    dlgsysinfoas::Set(this, {IDC_RED_POWER_OFF}, true, true);
  }
}

// --- commands --------------------------------------------------------------------------------------

void CDlgSystemInfoActiveStandby::OnModeRadio(bool unchanged, uint32_t msg, int lParam, const QString& question,
                                              const QString& title, int restoreId) {
  // By now the click has moved the check mark, so a refusal must put it back. With the primary
  // active, a click on its Standby radio gives unchanged = !true = false and asks; "No" checks
  // IDC_PRI_ACTIVE again. After "Yes" only the message goes out, and the flag waits for the
  // setter.
  if (unchanged) return;
  if (MessageBox(question, title, MB_YESNO | MB_ICONQUESTION) == IDYES)
    platform::SendMessage(GetSafeHwnd(), msg, 0, lParam);
  else
    dlgsysinfoas::Check(this, restoreId);
}

// The unit travels in the first message argument, 1 for primary and 0 for redundant, whereas the
// mode messages use the second.
void CDlgSystemInfoActiveStandby::OnCmdPowerOff(bool primary) {
  if (MessageBox(QStringLiteral("Are you sure you want to shutdown the device?"), QStringLiteral("Power Off"),
                 MB_YESNO | MB_ICONQUESTION) == IDYES)
    platform::SendMessage(GetSafeHwnd(), vkmsg::WM_SC_POWER_OFF, primary ? 1 : 0, 0);
}

void CDlgSystemInfoActiveStandby::OnCmdPair() {
  // The list is sized beforehand because the host fills it by index; SetList later drops the
  // unused tail at the first empty text.
  std::vector<QString> list(CDlgSystemInfoPairSetting::kMaxCandidates);
  GetUnpairDeviceList(list);
  CDlgSystemInfoPairSetting dlg(nullptr);
  // Mode and candidates have to be set before DoModal, which builds the view from them.
  dlg.SetMode(1);
  dlg.SetList(list);
  if (dlg.DoModal() == IDOK) DoPair(dlg.GetResult());
}

void CDlgSystemInfoActiveStandby::OnCmdUnpair() {
  CDlgSystemInfoPairSetting dlg(nullptr);
  // Mode 0 asks for a new IP address, and that address is what DoUnPair receives.
  dlg.SetMode(0);
  if (dlg.DoModal() == IDOK) DoUnPair(dlg.GetResult());
}

bool CDlgSystemInfoActiveStandby::OnCommand(int id) {
  const QString changeMode = QStringLiteral("Do you want to change the mode?");
  const QString changeModeTitle = QStringLiteral("Change Mode");
  const QString changeOver = QStringLiteral("Do you want to change the over mode?");
  const QString changeOverTitle = QStringLiteral("Change Over Mode");
  switch (id) {
    case IDC_ADD_REDUNDANT:
      OnCmdPair();
      return true;
    case IDC_UNPAIR:
      OnCmdUnpair();
      return true;
    // The last argument of WM_SC_SET_ACTIVE_UNIT names the unit to be active: 1 the primary, 0 the
    // redundant. Standby on the primary therefore sends 0.
    case IDC_PRI_ACTIVE:
      OnModeRadio(m_bPriMode, vkmsg::WM_SC_SET_ACTIVE_UNIT, 1, changeMode, changeModeTitle, IDC_PRI_STANDBY);
      return true;
    case IDC_PRI_STANDBY:
      OnModeRadio(!m_bPriMode, vkmsg::WM_SC_SET_ACTIVE_UNIT, 0, changeMode, changeModeTitle, IDC_PRI_ACTIVE);
      return true;
    // Mirrored for the redundant unit: making it active sends 0, the same as primary Standby, and
    // putting it on standby sends 1.
    case IDC_RED_ACTIVE:
      OnModeRadio(m_bRedMode, vkmsg::WM_SC_SET_ACTIVE_UNIT, 0, changeMode, changeModeTitle, IDC_RED_STANDBY);
      return true;
    case IDC_RED_STANDBY:
      OnModeRadio(!m_bRedMode, vkmsg::WM_SC_SET_ACTIVE_UNIT, 1, changeMode, changeModeTitle, IDC_RED_ACTIVE);
      return true;
    // Automatic is sent as 0 and manual as 1, the reverse of GetAutoSwitchOverMode, which answers
    // 1 for automatic.
    case IDC_AUTOMATIC:
      OnModeRadio(m_bAutoSwitchOver, vkmsg::WM_SC_SET_CHANGEOVER_MODE, 0, changeOver, changeOverTitle, IDC_MANUAL);
      return true;
    case IDC_MANUAL:
      OnModeRadio(!m_bAutoSwitchOver, vkmsg::WM_SC_SET_CHANGEOVER_MODE, 1, changeOver, changeOverTitle, IDC_AUTOMATIC);
      return true;
    case IDC_PRI_POWER_OFF:
      OnCmdPowerOff(true);
      return true;
    case IDC_RED_POWER_OFF:
      OnCmdPowerOff(false);
      return true;
    default:
      return CDialogEx::OnCommand(id);
  }
}

}  // namespace VkControl
