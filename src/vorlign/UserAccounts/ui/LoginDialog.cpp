/*
 * Asks for a name and password and decides whether the login succeeds. OnOK leaves the decision to
 * CheckLogin and closes with IDOK only when that returns true; otherwise the dialog stays open
 * with the reason in its status line. On success CheckLogin hands the name to the manager and may
 * set mustChange_ or expired_, which the caller reads after the dialog has closed. It does not
 * record the successful attempt itself; CUserAccountManager::Login does so at its end.
 */
#include "vorlign/UserAccounts/ui/LoginDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "vkdialog/DialogLayout.h"
#include "vorlign/UserAccounts/ui/AccountDialogLayout.h"
#include "vorlign/UserAccounts/ui/UserAccountManager.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/shell/ShellDialogLayout.h"

CLoginDialog::CLoginDialog(CUserAccountManager* manager, bool timedOut, QWidget* parent)
    : vkui::DialogBase(IDD, parent), manager_(manager), timedOut_(timedOut) {
  setObjectName("LoginDialog");
  setWindowTitle("Login");
  vkui::SetTemplateSize(*this, 223, 111);
  vkui::AddLabel(*this, 1218, "User name:", QRect(14, 16, 52, 8));
  vkui::AddEdit(*this, IDC_USER_NAME, QRect(70, 14, 138, 14));
  vkui::AddLabel(*this, 1219, "Password:", QRect(14, 36, 52, 8));
  vkui::AddPasswordEdit(*this, IDC_PASSWORD, QRect(70, 34, 138, 14));
  accountsui::AddText(*this, IDC_STATUS, QRect(14, 55, 194, 24));
  vkui::AddOkCancel(*this, QRect(103, 88, 50, 14), QRect(158, 88, 50, 14));
  SetStatus(QString());
  if (timedOut_) {
    SetStatus("The session has timed out.  Login again to continue.");
    findControl<QPushButton>(IDCANCEL)->setText("Exit");
  }
}

void CLoginDialog::showEvent(QShowEvent* e) {
  vkui::DialogBase::showEvent(e);
  // Set on each showing, so typing starts in the name box.
  findControl(IDC_USER_NAME)->setFocus();
}

void CLoginDialog::SetStatus(const QString& text) {
  QLabel* status = findControl<QLabel>(IDC_STATUS);
  status->setText(text);
  QPalette palette = status->palette();
  palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
  status->setPalette(palette);
}

void CLoginDialog::OnCancel() {
  // The question is asked only after a timeout, where Cancel reads "Exit"; any answer but Yes
  // returns to the login.
  if (timedOut_ && MessageBox("Click yes to exit Vorlign.  Click no to return to the login screen.", shellui::kAppTitle,
                              MB_YESNO | MB_ICONWARNING) != IDYES)
    return;
  EndDialog(IDCANCEL);
}

void CLoginDialog::OnOK() {
  VK_TRY
    if (CheckLogin()) {
      EndDialog(IDOK);
      return;
    }
    findControl(IDC_USER_NAME)->setFocus();
  VK_CATCH_VOID("CLoginDialog::OnOK()")
}

// Returns true only after the manager has been given the user's name. Each refusal sets a status
// text, except for a missing manager.
bool CLoginDialog::CheckLogin() {
  const std::string name = findControl<QLineEdit>(IDC_USER_NAME)->text().toStdString();
  const std::string password = findControl<QLineEdit>(IDC_PASSWORD)->text().toStdString();
  if (name.empty()) {
    SetStatus("The username is blank.");
    return false;
  }
  if (password.empty()) {
    SetStatus("The password is blank.");
    return false;
  }
  if (manager_ == nullptr) return false;
  CLogFile& log = *CLogFile::GetInstance();
  CUserAccount* account = manager_->FindAccount(name);
  if (account == nullptr) {
    // Worded like the message for a wrong password; only the log says that the user does not
    // exist.
    SetStatus("The username or password is not correct.");
    log.WriteLog(LOG_TYPE_EVENT, "%s log-in failed, user does not exist.", name.c_str());
    return false;
  }
  // Tested before the password, so the right password does not open a locked account either. The
  // try is recorded as a failed one.
  if (account->IsLocked()) {
    SetStatus("The account is locked.  Contact the administrator.");
    log.WriteLog(LOG_TYPE_EVENT, "%s log-in failed, the account was locked", name.c_str());
    account->AddLoginAttempt(0);
    return false;
  }
  const CVkWorkSpace& ws = *CVkWorkSpace::GetInstance();
  if (account->CheckPassword(password)) {
    // A first login has no earlier one to measure an absence from, so it skips the tests below and
    // asks for a new password instead.
    if (account->HasNeverLoggedIn()) {
      manager_->SetCurrentUserName(name);
      log.WriteLog(LOG_TYPE_EVENT, "%s log-in success", name.c_str());
      mustChange_ = true;
      return true;
    }
    // Whole days must exceed the limit: with 30 allowed, day 30 still passes and day 31 locks the
    // account. Administrators are exempt.
    if (!account->IsAdmin() && WholeDaysSince(account->GetLastLoginTime(1)) > ws.GetMaxDaysBetweenLogins()) {
      SetStatus("The account has been locked because of the time since the last login. Contact the administrator.");
      manager_->LockAccount(name);
      account->AddLoginAttempt(0);
      return false;
    }
    // An expired password does not fail the login; the flag makes Login demand a new one. This
    // holds for administrators too.
    if (WholeDaysSince(account->GetLastPasswordChange()) > ws.GetPasswordExpiryDays()) expired_ = true;
    manager_->SetCurrentUserName(name);
    log.WriteLog(LOG_TYPE_EVENT, "%s log-in success", name.c_str());
    return true;
  }
  SetStatus("The username or password is not correct.");
  log.WriteLog(LOG_TYPE_EVENT, "%s log-in failed, user name or password is not correct", name.c_str());
  if (!account->IsAdmin() && account->CountRecentFailures() > ws.GetFailedLogins()) {
    SetStatus("The account has been locked because of too many failed login attempts.  Contact the administrator.");
    manager_->LockAccount(name);
  }
  // Recorded after the count above, which therefore covers earlier attempts only.
  account->AddLoginAttempt(0);
  return false;
}
