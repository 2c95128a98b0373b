/*
 * Builds the dialog for a new account and creates it on OK. An event filter on the two password
 * boxes drives the status line: entering a box clears it, leaving one compares the two texts. That
 * line is only a hint, because OnOK reads all the boxes again and reports refusals in message
 * boxes. An account that passes goes to the manager, which then saves the list, and the dialog
 * closes with IDOK only if no save error was reported.
 */
#include "vorlign/UserAccounts/ui/CreateAccountDialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <string>

#include "vkdialog/DialogLayout.h"
#include "vorlign/UserAccounts/PasswordHash.h"
#include "vorlign/UserAccounts/UserAccount.h"
#include "vorlign/UserAccounts/ui/AccountDialogLayout.h"
#include "vorlign/UserAccounts/ui/UserAccountManager.h"
#include "vorlign/shell/ShellDialogLayout.h"

CCreateAccountDialog::CCreateAccountDialog(CUserAccountManager* manager, QWidget* parent)
    : vkui::DialogBase(IDD, parent), manager_(manager) {
  setObjectName("CreateAccountDialog");
  setWindowTitle("Create Account");
  vkui::SetTemplateSize(*this, 223, 151);
  vkui::AddLabel(*this, -1, "User name", QRect(10, 12, 64, 8));
  vkui::AddEdit(*this, IDC_USER_NAME, QRect(78, 10, 135, 14));
  vkui::AddLabel(*this, -1, "Password", QRect(10, 32, 64, 8));
  vkui::AddPasswordEdit(*this, IDC_PASSWORD, QRect(78, 30, 135, 14));
  vkui::AddLabel(*this, -1, "Retype Password", QRect(10, 52, 64, 8));
  vkui::AddPasswordEdit(*this, IDC_RETYPE, QRect(78, 50, 135, 14));
  vkui::AddCheck(*this, IDC_ADMIN, "Administrator account", QRect(78, 70, 135, 10));
  accountsui::AddText(*this, IDC_STATUS, QRect(10, 88, 203, 22));
  vkui::AddOkCancel(*this, QRect(108, 128, 50, 14), QRect(163, 128, 50, 14));
  for (int id : {IDC_PASSWORD, IDC_RETYPE}) findControl(id)->installEventFilter(this);
}

CCreateAccountDialog::~CCreateAccountDialog() {
  for (int id : {IDC_PASSWORD, IDC_RETYPE}) findControl(id)->removeEventFilter(this);
}

// Going from one password box to the other sends the focus-out first and the focus-in second, so
// the result of the comparison is cleared at once. It stays visible when the focus moves to some
// other control.
bool CCreateAccountDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == findControl(IDC_PASSWORD) || watched == findControl(IDC_RETYPE)) {
    if (event->type() == QEvent::FocusIn) OnSetFocusPassword();
    if (event->type() == QEvent::FocusOut) OnKillFocusPassword();
  }
  return vkui::DialogBase::eventFilter(watched, event);
}

void CCreateAccountDialog::OnSetFocusPassword() {
  accountsui::ShowStatus(*findControl<QLabel>(IDC_STATUS), QString(), true);
}

// With either box empty the status stays a null string, which clears the line instead of reporting
// a mismatch.
void CCreateAccountDialog::OnKillFocusPassword() {
  const QString typed = findControl<QLineEdit>(IDC_PASSWORD)->text();
  const QString retyped = findControl<QLineEdit>(IDC_RETYPE)->text();
  QString status;
  if (!typed.isEmpty() && !retyped.isEmpty()) status = typed == retyped ? "Passwords match" : "Passwords don't match";
  accountsui::ShowStatus(*findControl<QLabel>(IDC_STATUS), status, true);
}

void CCreateAccountDialog::OnOK() {
  // Tested here as well as in the manager's CreateAccount, so the dialog creates nothing for other
  // users however it was opened; it just stays open.
  if (manager_ == nullptr || !manager_->IsCurrentUserAdmin()) return;
  const std::string name = findControl<QLineEdit>(IDC_USER_NAME)->text().toStdString();
  const QString typed = findControl<QLineEdit>(IDC_PASSWORD)->text();
  const QString retyped = findControl<QLineEdit>(IDC_RETYPE)->text();
  // Stays null while no rule is broken. The first broken rule in the chain sets the text, so the
  // user sees one message at a time, and the blank fields are reported before the comparison and
  // the search for an existing name.
  const char* refusal = nullptr;
  if (name.empty())
    refusal = "The username is blank.";
  else if (!IsAccountNameAllowed(name))
    refusal = kAccountNameRefusal;
  else if (typed.isEmpty())
    refusal = "The password is blank.";
  else if (retyped.isEmpty())
    refusal = "The confirmation password is blank.";
  else if (typed != retyped)
    refusal = "The password and confirmation passwords do not match.";
  else if (manager_->AccountExists(name))
    refusal = "The username already exists.";
  if (refusal != nullptr) {
    MessageBox(refusal, shellui::kAppTitle, MB_OK | MB_ICONINFORMATION);
    return;
  }
  const std::string password = typed.toStdString();
  std::string error;
  // The rules for the password itself come last, when both boxes are known to be filled and equal.
  if (!ValidatePassword(password, error)) {
    MessageBox(QString::fromStdString(error), shellui::kAppTitle, MB_OK | MB_ICONINFORMATION);
    return;
  }
  CUserAccount account(name, password, findControl<QCheckBox>(IDC_ADMIN)->isChecked(), false);
  // Must come before AddAccount, which takes the account as const and adds it as it is then.
  account.InitHistory(password);
  std::string refused;
  // AddAccount tests the name again for callers that do not come through this dialog, and hands
  // its reason back in refused.
  if (!manager_->AddAccount(account, &refused)) {
    MessageBox(QString::fromStdString(refused), shellui::kAppTitle, MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (!manager_->SaveAccountsOrReport(this)) return;
  EndDialog(IDOK);
}
