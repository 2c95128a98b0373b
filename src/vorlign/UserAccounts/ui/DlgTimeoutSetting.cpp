/*
 * Shows the security settings of the workspace as a column of number boxes and one line of text.
 * The table kRows drives both halves: the constructor creates, places and fills a box for each
 * row, and OnOK finds the same boxes again by their ids to check them. The values are read once,
 * when the dialog is built.
 */
#include "vorlign/UserAccounts/ui/DlgTimeoutSetting.h"

#include <QLineEdit>
#include <QRegularExpression>

#include "vkdialog/DialogLayout.h"
#include "vorlign/UserAccounts/ui/AccountDialogLayout.h"
#include "vorlign/core/VkWorkSpace.h"

namespace {

struct NumberRow {
  // Must be unique within the dialog, because OnOK finds the box by it.
  int id;
  const char* label;
  // An empty string means no unit label; it must not be null, since the constructor reads its
  // first character.
  const char* unit;
  int group;  // 0 Account Locking, 1 Password, 2 Other
  // The getter that supplies the value shown on opening.
  int (CVkWorkSpace::*get)() const;
};

// Rows of one group appear from top to bottom in the order they have here.
constexpr NumberRow kRows[] = {
    {CDlgTimeoutSetting::IDC_MAX_DAYS, "Maximum time between logins", "days", 0,
     &CVkWorkSpace::GetMaxDaysBetweenLogins},
    {CDlgTimeoutSetting::IDC_FAILED_LOGINS, "Failed logins", "", 0, &CVkWorkSpace::GetFailedLogins},
    {CDlgTimeoutSetting::IDC_FAILED_MINUTES, "in", "minutes", 0, &CVkWorkSpace::GetFailedLoginMinutes},
    {CDlgTimeoutSetting::IDC_EXPIRY_DAYS, "Password expires after", "days", 1, &CVkWorkSpace::GetPasswordExpiryDays},
    {CDlgTimeoutSetting::IDC_MIN_LENGTH, "Minimum password length", "characters", 1,
     &CVkWorkSpace::GetMinPasswordLength},
    {CDlgTimeoutSetting::IDC_REMINDER_DAYS, "Expiring password reminders for", "days", 1,
     &CVkWorkSpace::GetPasswordReminderDays},
    {CDlgTimeoutSetting::IDC_LOCK_MINUTES, "Delay before locking the screen ", "minutes", 2,
     &CVkWorkSpace::GetScreenLockMinutes},
};

// As the framework's integer exchange reads a box: blanks around an
// optional sign and decimal digits that fit 32 bits.
bool IsInteger(const QString& text) {
  static const QRegularExpression pattern("^\\s*[-+]?\\d+\\s*$");
  if (!pattern.match(text).hasMatch()) return false;
  // The pattern limits the form, toInt the range: "2147483648" matches the pattern but does not
  // fit, so ok stays false.
  bool ok = false;
  text.trimmed().toInt(&ok);
  return ok;
}

}  // namespace

CDlgTimeoutSetting::CDlgTimeoutSetting(QWidget* parent) : vkui::DialogBase(IDD, parent) {
  setObjectName("DlgTimeoutSetting");
  setWindowTitle("Security Settings");
  vkui::SetTemplateSize(*this, 322, 243);
  const int groupTop[3] = {7, 74, 141};
  const char* groupNames[3] = {"Account Locking", "Password", "Other"};
  for (int g = 0; g < 3; ++g) vkui::AddGroup(*this, -1, groupNames[g], QRect(7, groupTop[g], 308, g == 2 ? 76 : 62));
  int rowInGroup[3] = {0, 0, 0};
  const CVkWorkSpace& ws = *CVkWorkSpace::GetInstance();
  for (const NumberRow& row : kRows) {
    // Each group counts its own rows, 16 units apart and starting 14 below its top: the three
    // Password rows land at 74 + 14 = 88, 104 and 120.
    const int y = groupTop[row.group] + 14 + 16 * rowInGroup[row.group]++;
    vkui::AddLabel(*this, -1, row.label, QRect(16, y + 2, 130, 8));
    QLineEdit* edit = vkui::AddEdit(*this, row.id, QRect(150, y, 50, 14));
    edit->setText(QString::number((ws.*row.get)()));
    if (*row.unit) vkui::AddLabel(*this, -1, row.unit, QRect(206, y + 2, 50, 8));
  }
  vkui::AddLabel(*this, -1, "Compliance Warning", QRect(16, 176, 130, 8));
  QLineEdit* warning = vkui::AddEdit(*this, IDC_WARNING, QRect(16, 188, 290, 14));
  warning->setText(QString::fromStdString(ws.GetComplianceWarning()));
  vkui::AddOkCancel(*this, QRect(210, 222, 50, 14), QRect(265, 222, 50, 14));
}

void CDlgTimeoutSetting::OnOK() {
  // The first box that holds no integer is reported; the dialog closes all
  // the same, and nothing is kept.
  for (const NumberRow& row : kRows) {
    if (!IsInteger(findControl<QLineEdit>(row.id)->text())) {
      MessageBox("Please enter an integer.", QString(), MB_OK | MB_ICONWARNING);
      break;
    }
  }
  EndDialog(IDOK);
}
