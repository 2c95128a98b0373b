/*
 * Creates the dialog's controls in one loop over a table, then fills them from the workspace, log
 * and authority singletons. OnInitDialog copies the settings into the controls and OnOK copies
 * them back, so a new setting needs a table row and a line in both. RefreshSecurityControls
 * derives the auto-logout controls from the authority, at opening and again after a password mode
 * toggle. Changes to the minutes edit pass through OnMinutesChanged, which keeps minutes_ within
 * its range.
 */
#include "vorlign/shell/VkDlgInit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "vkdialog/DialogLayout.h"
#include "vkdialog/UpDownCtrl.h"
#include "vorlign/alarms/ui/DlgSysAlarmDefine.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/shell/ShellDialogLayout.h"
#include "vorlign/shell/VkAuthority.h"

namespace dlginit {

enum class Kind { Group, Button, Check, Static, Combo, Edit, Spin };

// One row of the template. An id of -1 marks a control that the code does not look up, and it gets
// no object name; dlu is the place in dialog units.
struct Control {
  int id;
  Kind kind;
  const char* text;
  QRect dlu;
};

// The template, in tab order; group boxes first so they lie below.
const Control kControls[] = {
    {-1, Kind::Group, "System Alarm Types", {7, 7, 197, 72}},
    {-1, Kind::Group, "User Interface", {7, 84, 197, 44}},
    {CVkDlgInit::IDC_OPERATIONAL_MODE, Kind::Group, "Operational Mode", {7, 133, 197, 40}},
    {CVkDlgInit::IDC_SYSTEM_LOG, Kind::Group, "System Log ", {7, 178, 197, 32}},
    {CVkDlgInit::IDC_SECURITY, Kind::Group, "Security", {7, 215, 197, 66}},
    {CVkDlgInit::IDC_EDIT_SYSTEM_ALARMS, Kind::Button, "Edit System Alarm Types", {16, 20, 110, 14}},
    {CVkDlgInit::IDC_ALARMS_IN_RED, Kind::Check, "Show alarms in red", {16, 38, 180, 10}},
    {CVkDlgInit::IDC_ALARMED_DEVICE_IN_RED, Kind::Check, "Show alarmed device in red", {16, 50, 180, 10}},
    {CVkDlgInit::IDC_BLINKING_INDICATOR, Kind::Check, "Show blinking alarm indicator", {16, 62, 180, 10}},
    {CVkDlgInit::IDC_OLD_INTERFACE,
     Kind::Check,
     "Use old interface for Panel Configuration. \n (Require restart)",
     {16, 95, 184, 20}},
    {-1, Kind::Static, "(requires restart)", {28, 116, 120, 8}},
    {CVkDlgInit::IDC_DEMO_MODE, Kind::Check, "Demo mode", {16, 146, 180, 10}},
    {CVkDlgInit::IDC_LOAD_DEVICES, Kind::Check, "Load Devices from File", {16, 158, 180, 10}},
    {CVkDlgInit::IDC_LOG_LEVEL_LABEL, Kind::Static, "Log level: ", {16, 193, 40, 8}},
    {CVkDlgInit::IDC_LOG_LEVEL, Kind::Combo, "", {60, 190, 90, 13}},
    {CVkDlgInit::IDC_PASSWORD_MODE, Kind::Check, "Password mode", {16, 228, 180, 10}},
    {CVkDlgInit::IDC_AUTO_LOGOUT, Kind::Check, "Auto logout", {16, 242, 180, 10}},
    {CVkDlgInit::IDC_AUTO_LOGOUT_LABEL, Kind::Static, "Auto logout", {28, 260, 45, 8}},
    {CVkDlgInit::IDC_MINUTES, Kind::Edit, "", {76, 257, 28, 13}},
    {CVkDlgInit::IDC_MINUTES_SPIN, Kind::Spin, "", {104, 257, 9, 13}},
    {CVkDlgInit::IDC_MINUTES_LABEL, Kind::Static, "minutes", {118, 260, 40, 8}},
};

// Item i stands for log level i + 1.
const char* const kLogLevels[] = {"Network", "Debug", "Information", "Warning", "Error"};

// The upper limit has three digits, which matches the maximum length OnInitDialog gives the edit.
constexpr int kMinMinutes = 1;
constexpr int kMaxMinutes = 999;

}  // namespace dlginit

CVkDlgInit::CVkDlgInit(QWidget* parent) : vkui::DialogBase(IDD, parent) {
  setObjectName("VkDlgInit");
  setWindowTitle("General Settings");
  vkui::SetTemplateSize(*this, 211, 310);
  vkui::UpDownCtrl* spin = nullptr;
  // The table must hold a Combo, an Edit and a Spin row, because the code after the loop uses all
  // three pointers without a check.
  for (const dlginit::Control& c : dlginit::kControls) {
    QWidget* w = nullptr;
    switch (c.kind) {
      case dlginit::Kind::Group:
        w = new QGroupBox(c.text, this);
        break;
      case dlginit::Kind::Button:
        w = new QPushButton(c.text, this);
        break;
      case dlginit::Kind::Check:
        w = new QCheckBox(c.text, this);
        break;
      case dlginit::Kind::Static:
        w = new QLabel(c.text, this);
        break;
      case dlginit::Kind::Combo:
        w = logLevel_ = new QComboBox(this);
        break;
      case dlginit::Kind::Edit:
        w = minutesEdit_ = new QLineEdit(this);
        break;
      case dlginit::Kind::Spin:
        w = spin = new vkui::UpDownCtrl(this);
        break;
    }
    // Frames stay in the table's order, not lowered behind the rest.
    vkui::PlaceAt(*this, w, c.id, c.dlu);
    if (c.id >= 0) w->setObjectName(QString::number(c.id));
  }
  spin->SetBuddy(minutesEdit_);
  spin->SetRange(dlginit::kMinMinutes, dlginit::kMaxMinutes);
  for (const char* level : dlginit::kLogLevels) logLevel_->addItem(level);
  // Connected before OnInitDialog runs, so a new text set there already passes through
  // OnMinutesChanged and updates minutes_.
  connect(minutesEdit_, &QLineEdit::textChanged, this, [this] { OnMinutesChanged(); });
  vkui::AddOkCancel(*this, QRect(99, 289, 50, 14), QRect(154, 289, 50, 14));
  OnInitDialog();
}

QCheckBox* CVkDlgInit::Box(int id) const { return findControl<QCheckBox>(id); }

void CVkDlgInit::OnInitDialog() {
  CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
  CVkAuthority* authority = CVkAuthority::GetInstance();
  // A workspace without a level (0: every type written) shows the lowest.
  shownLogLevel_ = std::clamp(CLogFile::GetInstance()->GetLogLevel(), 1, 5) - 1;
  // Level 3 selects item 2, "Information". A level of 0 is raised to 1 and one above 5 is lowered
  // to 5.
  logLevel_->setCurrentIndex(shownLogLevel_);
  // The mode of the next start: a change waits for it.
  Box(IDC_DEMO_MODE)->setChecked(ws->GetNextWorkMode() != 0);
  // The sense is reversed: the workspace stores whether to ignore the file, the box whether to
  // load it. Only a stored 1 clears the box.
  Box(IDC_LOAD_DEVICES)->setChecked(ws->GetIgnoreDeviceXML() != 1);
  Box(IDC_ALARMS_IN_RED)->setChecked(ws->GetShowAlarmInRed() != 0);
  Box(IDC_ALARMED_DEVICE_IN_RED)->setChecked(ws->GetShowAlarmedDeviceInRed() != 0);
  Box(IDC_BLINKING_INDICATOR)->setChecked(ws->GetShowAlarmedBlinkingLight() != 0);
  Box(IDC_OLD_INTERFACE)->setChecked(ws->GetInterfaceUseOldStyle() != 0);
  QCheckBox* mode = Box(IDC_PASSWORD_MODE);
  if (authority->GetPasswordMode() != 0) {
    // Only a logged-in user may leave the password mode.
    mode->setChecked(true);
    mode->setEnabled(!authority->IsLoggedOut());
  } else {
    mode->setChecked(false);
    mode->setEnabled(true);
  }
  minutesEdit_->setMaxLength(3);
  RefreshSecurityControls();
}

// Works from the authority and not from the boxes, so it must run after SetPasswordMode. An
// auto-logout tick or minutes not yet stored by OnOK are replaced with the stored values.
void CVkDlgInit::RefreshSecurityControls() {
  CVkAuthority* authority = CVkAuthority::GetInstance();
  const int32_t minutes = authority->GetAutoLogoutTime();
  // A stored time of zero or less is shown as 1, the lowest value the edit accepts.
  minutesEdit_->setText(minutes > 0 ? QString::number(minutes) : QString("1"));
  const bool allowed = authority->GetPasswordMode() != 0 && !authority->IsLoggedOut();
  QCheckBox* autoLogout = Box(IDC_AUTO_LOGOUT);
  autoLogout->setChecked(authority->m_bAutoLogout != 0);
  autoLogout->setEnabled(allowed);
  // The minutes can be edited only when auto-logout is on and its box may itself be changed.
  EnableMinutes(authority->m_bAutoLogout != 0 && allowed);
}

void CVkDlgInit::EnableMinutes(bool enable) {
  for (int id : {IDC_MINUTES, IDC_MINUTES_SPIN, IDC_AUTO_LOGOUT_LABEL, IDC_MINUTES_LABEL})
    findControl(id)->setEnabled(enable);
}

bool CVkDlgInit::OnCommand(int id) {
  switch (id) {
    case IDC_PASSWORD_MODE:
      OnPasswordMode();
      return true;
    case IDC_AUTO_LOGOUT:
      // Only the enabling follows the click; the choice itself is stored in OnOK.
      EnableMinutes(Box(IDC_AUTO_LOGOUT)->isChecked());
      return true;
    case IDC_EDIT_SYSTEM_ALARMS: {
      VkAlarm::CDlgSysAlarmDefine dialog(nullptr);
      dialog.DoModal();
      return true;
    }
    default:
      return vkui::DialogBase::OnCommand(id);
  }
}

void CVkDlgInit::OnPasswordMode() {
  // The box has already toggled; a No puts it back.
  CVkAuthority* authority = CVkAuthority::GetInstance();
  QCheckBox* mode = Box(IDC_PASSWORD_MODE);
  if (mode->isChecked()) {
    if (MessageBox("Are you sure to change to Password Mode?", "Warning", MB_YESNO) == IDYES) {
      // Entering the password mode logs the user out, and leaving it logs in as engineering. Both
      // happen before the refresh below, which asks the authority whether anyone is logged in.
      authority->Logout();
    } else {
      mode->setChecked(false);
    }
  } else {
    if (MessageBox("Are you sure to change to No Password Mode?", "Warning", MB_YESNO) == IDYES) {
      authority->LoginAsEngineering();
    } else {
      mode->setChecked(true);
    }
  }
  // At once: Cancel does not undo it.
  authority->SetPasswordMode(mode->isChecked() ? 1 : 0);
  RefreshSecurityControls();
}

void CVkDlgInit::OnMinutesChanged() {
  // The correcting setText below emits textChanged again, and the flag makes that nested call
  // return at once.
  if (correcting_) return;
  const QString text = minutesEdit_->text();
  const int n = vkui::UpDownCtrl::ParseNumber(text);
  // A parsed 0 gives 1, and 1200 gives 999.
  minutes_ = n < dlginit::kMinMinutes ? dlginit::kMinMinutes : n > dlginit::kMaxMinutes ? dlginit::kMaxMinutes : n;
  // The edit always shows the number that counts.
  const QString shown = QString::number(minutes_);
  if (text != shown) {
    correcting_ = true;
    minutesEdit_->setText(shown);
    correcting_ = false;
  }
}

void CVkDlgInit::OnOK() {
  CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
  CVkAuthority* authority = CVkAuthority::GetInstance();
  // If the edit's text has not changed since the signal was connected, minutes_ still holds its
  // initial 5; this call brings it in line.
  OnMinutesChanged();
  // An unset level 0 also shows item 0. Writing only after a change keeps that 0 from becoming 1.
  if (logLevel_->currentIndex() != shownLogLevel_) CLogFile::GetInstance()->SetLogLevel(logLevel_->currentIndex() + 1);
  const bool demo = Box(IDC_DEMO_MODE)->isChecked();
  // Compared before the new mode is stored, since afterwards the two would be equal.
  if (demo != (ws->GetNextWorkMode() != 0))
    MessageBox("The work mode changed. Please restart Vorlign.", shellui::kAppTitle, MB_OK);
  // Stored for the next start only: the running devices keep their mode.
  ws->SetNextWorkMode(demo ? 1 : 0);
  ws->SetIgnoreDeviceXML(Box(IDC_LOAD_DEVICES)->isChecked() ? 0 : 1);
  // Outside the password mode the stored auto-logout settings stay untouched. Within it, clearing
  // the tick keeps the stored minutes for later.
  if (Box(IDC_PASSWORD_MODE)->isChecked()) {
    const bool autoLogout = Box(IDC_AUTO_LOGOUT)->isChecked();
    if (autoLogout) authority->SetAutoLogoutTime(minutes_);
    authority->m_bAutoLogout = autoLogout ? 1 : 0;
  }
  ws->SetShowAlarmInRed(Box(IDC_ALARMS_IN_RED)->isChecked() ? 1 : 0);
  const int redDevices = Box(IDC_ALARMED_DEVICE_IN_RED)->isChecked() ? 1 : 0;
  // The old value must be read before the setter replaces it. Both sides are reduced to 0 or 1, so
  // a stored 2 counts as set and causes no needless reload.
  const bool treeColouringChanged = redDevices != (ws->GetShowAlarmedDeviceInRed() != 0 ? 1 : 0);
  ws->SetShowAlarmedDeviceInRed(redDevices);
  // Runs after the setter, so that the tree is rebuilt with the new colouring in force.
  if (treeColouringChanged && reloadDeviceTree_) reloadDeviceTree_();
  ws->SetShowAlarmedBlinkingLight(Box(IDC_BLINKING_INDICATOR)->isChecked() ? 1 : 0);
  ws->SetInterfaceUseOldStyle(Box(IDC_OLD_INTERFACE)->isChecked() ? 1 : 0);
  EndDialog(IDOK);
}
