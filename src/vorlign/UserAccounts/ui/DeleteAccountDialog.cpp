/*
 * Lists every account but the logged-in user's, and on OK has the manager delete the chosen one
 * and save the rest.
 */
#include "vorlign/UserAccounts/ui/DeleteAccountDialog.h"

#include <QComboBox>

#include "vorlign/UserAccounts/ui/AccountDialogLayout.h"
#include "vorlign/UserAccounts/ui/UserAccountManager.h"

CDeleteAccountDialog::CDeleteAccountDialog(CUserAccountManager* manager, QWidget* parent)
    : vkui::DialogBase(IDD, parent), manager_(manager) {
  setObjectName("DeleteAccountDialog");
  setWindowTitle("Delete Account");
  std::vector<std::string> names;
  if (manager_) {
    // Leaving out the current user keeps the own account from being offered; without a manager the
    // list stays empty.
    for (const CUserAccount& a : manager_->Accounts().Accounts())
      if (a.GetName() != manager_->GetCurrentUserName()) names.push_back(a.GetName());
  }
  accountsui::BuildUserNameDialog(*this, 65, names);
}

void CDeleteAccountDialog::OnOK() {
  std::string name;
  if (!accountsui::ChosenAccount(*this, manager_, "User name was not found.", name)) return;
  manager_->DeleteAccountByName(name);
  if (!manager_->SaveAccountsOrReport(this)) return;
  EndDialog(IDOK);
}
