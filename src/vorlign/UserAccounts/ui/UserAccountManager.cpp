/*
 * Runs the login sequence, opens the account dialogs and loads and saves the accounts behind them.
 * The dialogs get a pointer to this manager and work on its accounts through it. currentUser_
 * names who is logged in, and the administrator tests and password changes start from it. Login
 * goes through banner, login, forced change and summary in that order, and a cancelled banner,
 * login or forced change ends it with false.
 */
#include "vorlign/UserAccounts/ui/UserAccountManager.h"

#include <QString>

#include "vkdialog/ModalSeam.h"
#include "vorlign/UserAccounts/DictionaryCheck.h"
#include "vorlign/UserAccounts/ui/ChangePasswordDialog.h"
#include "vorlign/UserAccounts/ui/CreateAccountDialog.h"
#include "vorlign/UserAccounts/ui/DeleteAccountDialog.h"
#include "vorlign/UserAccounts/ui/DlgBannerText.h"
#include "vorlign/UserAccounts/ui/DlgTimeoutSetting.h"
#include "vorlign/UserAccounts/ui/LoginAlarmDlg.h"
#include "vorlign/UserAccounts/ui/LoginDialog.h"
#include "vorlign/UserAccounts/ui/UnlockAccountDialog.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/shell/ShellDialogLayout.h"

// The refusal pointer is optional; the log gets the reason in either case.
bool CUserAccountManager::AddAccount(const CUserAccount& account, std::string* refusal) {
  if (!IsAccountNameAllowed(account.GetName())) {
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Account not added: %s", kAccountNameRefusal);
    if (refusal) *refusal = kAccountNameRefusal;
    return false;
  }
  accounts_.Add(account);
  return true;
}

bool CUserAccountManager::LoadAccounts() { return accounts_.Load(filePath_); }

bool CUserAccountManager::SaveAccounts() {
  saveError_.clear();
  std::string error;
  const int written = accounts_.Save(filePath_, &error);
  // A negative count means failure. A count of zero makes the function return false too, but
  // leaves saveError_ empty.
  if (written < 0) saveError_ = error.empty() ? std::string("unknown error") : error;
  return written > 0;
}

bool CUserAccountManager::SaveAccountsOrReport(QWidget* parent) {
  SaveAccounts();
  // Goes by saveError_ and not by the result of SaveAccounts, so a save that wrote zero without an
  // error is not reported as a failure.
  if (saveError_.empty()) return true;
  vkui::MessageBox(parent,
                   QString("The accounts file \"%1\" could not be saved: %2.")
                       .arg(QString::fromStdString(filePath_.string()), QString::fromStdString(saveError_)),
                   shellui::kAppTitle, MB_OK | MB_ICONERROR);
  return false;
}

bool CUserAccountManager::LoadDictionary() { return CDictionaryCheck::GetInstance().Load(); }

bool CUserAccountManager::IsCurrentUserAdmin() {
  const CUserAccount* account = GetCurrentAccount();
  return account != nullptr && account->IsAdmin();
}

namespace {

// Opens a dialog built from the manager alone, or shows the refusal. Returns false in both cases,
// so callers cannot tell from it whether anything was changed.
template <class Dialog>
bool RunForAdmin(CUserAccountManager& manager, const char* refusal) {
  if (manager.IsCurrentUserAdmin()) {
    Dialog dialog(&manager);
    dialog.DoModal();
  } else {
    vkui::MessageBox(nullptr, refusal, shellui::kAppTitle, MB_OK);
  }
  return false;
}

}  // namespace

bool CUserAccountManager::CreateAccount() {
  return RunForAdmin<CCreateAccountDialog>(*this, "Only administrator can create new account.");
}

bool CUserAccountManager::DeleteAccount() {
  return RunForAdmin<CDeleteAccountDialog>(*this, "Only the administrator can delete an account.");
}

bool CUserAccountManager::UnlockAccount() {
  return RunForAdmin<CUnlockAccountDialog>(*this, "Only administrator can unlock an account.");
}

// Does not use RunForAdmin, because CDlgTimeoutSetting takes no manager.
bool CUserAccountManager::SecuritySettings() {
  if (IsCurrentUserAdmin()) {
    CDlgTimeoutSetting dialog;
    dialog.DoModal();
  } else {
    vkui::MessageBox(nullptr, "Only administrator can set the timeout parameters.", shellui::kAppTitle, MB_OK);
  }
  return false;
}

bool CUserAccountManager::ChangePassword() {
  const CUserAccount* account = GetCurrentAccount();
  if (account != nullptr && !account->IsAdmin()) {
    const COleDateTime last = account->GetLastPasswordChange();
    // Whole hours count: after 23 the change is refused, from 24 on it is allowed. Administrators
    // skip this test.
    if (WholeHoursSince(last) < 24) {
      const QString text = QString(
                               "The password can only be changed once every 24 hours.  The password was last "
                               "changed at %1.")
                               .arg(QString::fromStdString(last.Format("%H:%M on %b %d, %Y")));
      vkui::MessageBox(nullptr, text, shellui::kAppTitle, MB_OK | MB_ICONINFORMATION);
      return false;
    }
  }
  CChangePasswordDialog dialog(currentUser_, this, 0);
  return dialog.DoModal() == IDOK;
}

// Leaves out the 24-hour rule of ChangePassword, which could otherwise block a change that the
// login demands.
bool CUserAccountManager::ChangePasswordForced(int mode) {
  CChangePasswordDialog dialog(currentUser_, this, mode);
  return dialog.DoModal() == IDOK;
}

// The inner blocks destroy each dialog before the next one opens.
bool CUserAccountManager::Login(bool timedOut) {
  {
    CDlgBannerText banner;
    if (banner.DoModal() != IDOK) return false;
  }
  bool mustChange = false;
  bool expired = false;
  {
    CLoginDialog login(this, timedOut);
    if (login.DoModal() != IDOK) return false;
    mustChange = login.MustChange();
    expired = login.Expired();
  }
  // A forced change that is cancelled leaves nobody logged in, so that its
  // user cannot pass for logged in without the new password.
  if (mustChange && !ChangePasswordForced(1)) {
    currentUser_.clear();
    return false;
  }
  if (expired && !ChangePasswordForced(2)) {
    currentUser_.clear();
    return false;
  }
  // Looked up after a forced change, so the days below count from the new password.
  CUserAccount* account = GetCurrentAccount();
  if (account == nullptr) return false;
  const CVkWorkSpace& ws = *CVkWorkSpace::GetInstance();
  // With an expiry of 90 days, a reminder of 14 and a password 80 days old, 10 days are left and
  // shown. At 60 days old, 30 are left, more than 14, so the 0 suppresses the reminder.
  long long days = ws.GetPasswordExpiryDays() - WholeDaysSince(account->GetLastPasswordChange());
  if (days > ws.GetPasswordReminderDays()) days = 0;
  {
    CLoginAlarmDlg summary(*account, static_cast<int>(days));
    // This goes through the 24-hour rule, and its result does not affect the login.
    if (summary.DoModal() == IDOK) ChangePassword();
  }
  account = GetCurrentAccount();
  // Recorded last, so that the summary above could still show the previous successful login.
  if (account != nullptr) account->AddLoginAttempt(1);
  return true;
}
