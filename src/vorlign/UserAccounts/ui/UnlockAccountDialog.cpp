/*
 * Lists the accounts that are locked, and on OK has the manager unlock the chosen one and save the
 * accounts.
 */
#include "vorlign/UserAccounts/ui/UnlockAccountDialog.h"

#include <QComboBox>

#include "vorlign/UserAccounts/ui/AccountDialogLayout.h"
#include "vorlign/UserAccounts/ui/UserAccountManager.h"

CUnlockAccountDialog::CUnlockAccountDialog(CUserAccountManager* manager, QWidget* parent)
    : vkui::DialogBase(IDD, parent), manager_(manager) {
  setObjectName("UnlockAccountDialog");
  setWindowTitle("Unlock Account");
  std::vector<std::string> names;
  if (manager_) {
    for (const CUserAccount& a : manager_->Accounts().Accounts())
      if (a.IsLocked()) names.push_back(a.GetName());
  }
  accountsui::BuildUserNameDialog(*this, 58, names);
}

void CUnlockAccountDialog::OnOK() {
  std::string name;
  // Without a valid choice the dialog stays open and nothing is changed; the same goes for closing
  // after a save error.
  if (!accountsui::ChosenAccount(*this, manager_, "An account with that username does not exist.", name)) return;
  manager_->UnlockAccountByName(name);
  if (!manager_->SaveAccountsOrReport(this)) return;
  EndDialog(IDOK);
}
