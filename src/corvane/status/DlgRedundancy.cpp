/*
 * Lays out two matching zones, one per unit, and switches each between its mode controls and a
 * "Controller Not Found" label. InitData passes each unit's mode to InitUnit, which picks what its
 * zone shows. A click on a radio button goes through OnCommand to OnRadio, which asks the user and
 * sends a message to the dialog's own window. Nothing here records the new mode; the text and the
 * other zone change only with the next InitData.
 */
#include "corvane/status/DlgRedundancy.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "vkdialog/DialogLayout.h"
#include "vkshared/messages.h"

namespace VkControl {

namespace dlgredundancy {

// The zone of one unit: the seven controls shown together, in template order.
struct Zone {
  // InitUnit reaches these by position: 1 and 3 for the texts, 5 and 6 for the radio buttons, and
  // the last three as one run from 4. A changed order must be carried over there and to BuildZone.
  int zone[7];  // IP label, IP, mode label, mode, "Set Mode", Active, Standby
  int notFound;
};
constexpr Zone kPrimary = {
    {CDlgRedundancy::IDC_PRI_IP_LABEL, CDlgRedundancy::IDC_PRI_IP, CDlgRedundancy::IDC_PRI_MODE_LABEL,
     CDlgRedundancy::IDC_PRI_MODE, CDlgRedundancy::IDC_PRI_SET_LABEL, CDlgRedundancy::IDC_PRI_ACTIVE,
     CDlgRedundancy::IDC_PRI_STANDBY},
    CDlgRedundancy::IDC_PRI_NOT_FOUND};
constexpr Zone kRedundant = {
    {CDlgRedundancy::IDC_RED_IP_LABEL, CDlgRedundancy::IDC_RED_IP, CDlgRedundancy::IDC_RED_MODE_LABEL,
     CDlgRedundancy::IDC_RED_MODE, CDlgRedundancy::IDC_RED_SET_LABEL, CDlgRedundancy::IDC_RED_ACTIVE,
     CDlgRedundancy::IDC_RED_STANDBY},
    CDlgRedundancy::IDC_RED_NOT_FOUND};
constexpr int kRadios[4] = {CDlgRedundancy::IDC_PRI_ACTIVE, CDlgRedundancy::IDC_PRI_STANDBY,
                            CDlgRedundancy::IDC_RED_ACTIVE, CDlgRedundancy::IDC_RED_STANDBY};

void BuildZone(CDialogEx* dlg, const Zone& z, const QString& caption, int left) {
  vkui::AddGroup(*dlg, -1, caption, QRect(left, 7, 176, 150));
  vkui::AddLabel(*dlg, z.zone[0], QStringLiteral("IP Address"), QRect(left + 10, 25, 50, 8), vkui::LabelAlign::Left);
  vkui::AddReadOnlyEdit(*dlg, z.zone[1], QRect(left + 65, 23, 100, 12));
  vkui::AddLabel(*dlg, z.zone[2], QStringLiteral("Mode"), QRect(left + 10, 45, 50, 8), vkui::LabelAlign::Left);
  vkui::AddReadOnlyEdit(*dlg, z.zone[3], QRect(left + 65, 43, 100, 12));
  vkui::AddLabel(*dlg, z.zone[4], QStringLiteral("Set Mode"), QRect(left + 10, 70, 50, 8), vkui::LabelAlign::Left);
  // Each zone needs a button group of its own: Qt makes radio buttons under one parent exclusive
  // by default, so a choice in one zone could otherwise clear the other. The dialog is the group's
  // parent and deletes it.
  auto* group = new QButtonGroup(dlg);
  const char* const texts[2] = {"Active", "Standby"};
  for (int i = 0; i < 2; ++i) {
    group->addButton(
        vkui::AddRadio(*dlg, z.zone[5 + i], QString::fromLatin1(texts[i]), QRect(left + 65, 68 + 16 * i, 80, 12)));
  }
  auto* nf = vkui::AddLabel(*dlg, z.notFound, QStringLiteral("Controller Not Found"), QRect(left + 10, 75, 156, 10),
                            vkui::LabelAlign::Left);
  nf->setAlignment(Qt::AlignCenter);
  // The label overlaps the radio buttons' area, so it starts hidden and InitUnit shows either it
  // or the controls.
  nf->hide();
}

void Check(CDialogEx* dlg, int id) {
  // Checking one button clears its partner through the zone's button group. Qt emits no clicked
  // signal for a change made this way.
  if (auto* radio = dlg->findControl<QRadioButton>(id)) radio->setChecked(true);
}

}  // namespace dlgredundancy

CDlgRedundancy::CDlgRedundancy(QWidget* parent) : CDialogEx(IDD, parent) {
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(379, 164)));
  dlgredundancy::BuildZone(this, dlgredundancy::kPrimary, QStringLiteral("Primary"), 7);
  dlgredundancy::BuildZone(this, dlgredundancy::kRedundant, QStringLiteral("Redundant"), 196);
}

CDlgRedundancy::~CDlgRedundancy() = default;

// The base class holds no unit state and answers false for both. With these answers a click on
// "Active" asks the question, while one on "Standby" counts as unchanged and does nothing.
bool CDlgRedundancy::IsPrimatyActive() const { return false; }
bool CDlgRedundancy::IsRedauntActive() const { return false; }

void CDlgRedundancy::SetControlsStatus(const int* ids, int count, bool show) {
  for (int i = 0; i < count; ++i) vkui::ShowControls(*this, {ids[i]}, show);
}

void CDlgRedundancy::InitData(int primaryMode, const QString& primaryIp, int redundantMode,
                              const QString& redundantIp) {
  InitUnit(primaryMode, primaryIp, true);
  InitUnit(redundantMode, redundantIp, false);
}

void CDlgRedundancy::InitUnit(int mode, const QString& ip, bool primary) {
  const dlgredundancy::Zone& z = primary ? dlgredundancy::kPrimary : dlgredundancy::kRedundant;
  // Returns before the texts are written, so the hidden fields keep their earlier values.
  if (mode == kNotFound) {
    SetControlsStatus(z.zone, 7, false);
    vkui::ShowControls(*this, {z.notFound}, true);
    return;
  }
  // Shows all seven again first, because an earlier call may have hidden them for a missing unit,
  // or the last three for a single one.
  SetControlsStatus(z.zone, 7, true);
  vkui::ShowControls(*this, {z.notFound}, false);
  vkui::SetControlText(*this, z.zone[1], ip);
  switch (mode) {
    case kSingle:
      vkui::SetControlText(*this, z.zone[3], QStringLiteral("Single"));
      // A single unit has no partner to switch with, so "Set Mode" and both radio buttons
      // (positions 4 to 6) are hidden.
      SetControlsStatus(z.zone + 4, 3, false);
      break;
    case kActive:
      vkui::SetControlText(*this, z.zone[3], QStringLiteral("Active"));
      dlgredundancy::Check(this, z.zone[5]);
      break;
    case kStandby:
      vkui::SetControlText(*this, z.zone[3], QStringLiteral("Standby"));
      dlgredundancy::Check(this, z.zone[6]);
      break;
    default:
      break;
  }
}

// Affects only whether the four radio buttons can be used; InitUnit controls their visibility
// separately, so neither call undoes the other.
void CDlgRedundancy::EnableControl(int enable) {
  for (int id : dlgredundancy::kRadios)
    if (QWidget* radio = findControl(id)) radio->setEnabled(enable != 0);
}

// By the time this runs the clicked button is already checked, which is why "No" must check its
// partner again. On "Yes" the message is sent synchronously, so its handler has run before this
// returns.
void CDlgRedundancy::OnRadio(bool unchanged, int lParam, int restoreId) {
  if (unchanged) return;
  if (MessageBox(QStringLiteral("Do you want to change the mode?"), QStringLiteral("Change Mode"),
                 MB_YESNO | MB_ICONQUESTION) == IDYES)
    platform::SendMessage(GetSafeHwnd(), vkmsg::WM_SC_SET_ACTIVE_UNIT, 0, lParam);
  else
    dlgredundancy::Check(this, restoreId);
}

// The number sent names the wanted outcome, not the button: 1 asks for the primary to be active, 0
// for the redundant. So "Active" on the primary and "Standby" on the redundant both send 1. The
// restore id is the other button of the same zone.
bool CDlgRedundancy::OnCommand(int id) {
  switch (id) {
    case IDC_PRI_ACTIVE:
      OnRadio(IsPrimatyActive(), 1, IDC_PRI_STANDBY);
      return true;
    case IDC_PRI_STANDBY:
      OnRadio(!IsPrimatyActive(), 0, IDC_PRI_ACTIVE);
      return true;
    case IDC_RED_ACTIVE:
      OnRadio(IsRedauntActive(), 0, IDC_RED_STANDBY);
      return true;
    case IDC_RED_STANDBY:
      OnRadio(!IsRedauntActive(), 1, IDC_RED_ACTIVE);
      return true;
    default:
      return CDialogEx::OnCommand(id);
  }
}

}  // namespace VkControl
