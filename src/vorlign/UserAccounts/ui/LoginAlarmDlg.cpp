/*
 * Shows the summary after a successful login and, when asked to, the offer to change the password.
 * The constructor fills in everything and keeps no reference to the account. DoModal gives IDOK
 * only for "Now", which Login takes as the wish to change the password.
 */
#include "vorlign/UserAccounts/ui/LoginAlarmDlg.h"

#include <QLabel>
#include <QPushButton>

#include "vkdialog/DialogLayout.h"
#include "vorlign/UserAccounts/UserAccount.h"
#include "vorlign/UserAccounts/ui/AccountDialogLayout.h"

namespace {

QString LoginTime(const COleDateTime& time) {
  // A time not later than NeverDate() stands for a login that never took place.
  return time > NeverDate() ? QString::fromStdString(time.Format("%H:%M  %B %d, %Y")) : QString("Never");
}

}  // namespace

CLoginAlarmDlg::CLoginAlarmDlg(const CUserAccount& account, int days, QWidget* parent) : vkui::DialogBase(IDD, parent) {
  setObjectName("LoginAlarmDlg");
  setWindowTitle("Successful Login");
  vkui::SetTemplateSize(*this, 255, 123);
  vkui::AddLabel(*this, IDC_CURRENT_LABEL, "Current login was:", QRect(7, 9, 115, 8));
  accountsui::AddText(*this, IDC_CURRENT, QRect(125, 9, 123, 8));
  vkui::AddLabel(*this, -1, "Your last successful login was:", QRect(7, 24, 115, 8));
  accountsui::AddText(*this, IDC_LAST_SUCCESS, QRect(125, 24, 123, 8));
  vkui::AddLabel(*this, -1, "Your last unsuccessful login was:", QRect(7, 39, 115, 8));
  accountsui::AddText(*this, IDC_LAST_FAILURE, QRect(125, 39, 123, 8));
  QLabel* reminder = accountsui::AddText(*this, IDC_REMINDER, QRect(7, 58, 241, 30));
  QPushButton* now = vkui::AddButton(*this, IDOK, "Now", QRect(142, 102, 50, 14));
  QPushButton* later = vkui::AddButton(*this, IDCANCEL, "Later", QRect(198, 102, 50, 14));
  // Enter therefore puts the change off instead of starting it.
  later->setDefault(true);

  // Zero or less means no reminder: "Now" is hidden and the other button merely closes the
  // summary.
  if (days <= 0) {
    reminder->clear();
    now->hide();
    later->setText("Close");
  } else {
    reminder->setText(QString("Your password will expire in %1 days.  Would you like to change it now?").arg(days));
  }
  // Here 1 asks for successful and 0 for failed attempts, as in AddLoginAttempt. Login records the
  // present login only after this dialog closes, so this still shows the one before.
  findControl<QLabel>(IDC_LAST_SUCCESS)->setText(LoginTime(account.GetLastLoginTime(1)));
  findControl<QLabel>(IDC_LAST_FAILURE)->setText(LoginTime(account.GetLastLoginTime(0)));
  findControl<QLabel>(IDC_CURRENT)->setText(LoginTime(COleDateTime::GetCurrentTime()));
}
