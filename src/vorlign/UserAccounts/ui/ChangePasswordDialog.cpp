/*
 * Builds the password change dialog and applies the change to the stored account. The constructor
 * fills the name list and hooks an event filter onto the three password boxes. Leaving the
 * current-password box decides verified_, and OnOK goes no further while that flag is false. OnOK
 * then runs its tests in order, stops at the first that fails with a status text, and otherwise
 * sets the password, saves the accounts and closes with IDOK. userName_ stays the logged-in user,
 * while selectedUser_ follows the list.
 */
#include "vorlign/UserAccounts/ui/ChangePasswordDialog.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "vkdialog/DialogLayout.h"
#include "vorlign/UserAccounts/PasswordHash.h"
#include "vorlign/UserAccounts/ui/AccountDialogLayout.h"
#include "vorlign/UserAccounts/ui/UserAccountManager.h"

CChangePasswordDialog::CChangePasswordDialog(const std::string& userName, CUserAccountManager* manager, int mode,
                                             QWidget* parent)
    : vkui::DialogBase(IDD, parent), userName_(userName), manager_(manager), mode_(mode) {
  setObjectName("ChangePasswordDialog");
  setWindowTitle("Change password");
  vkui::SetTemplateSize(*this, 219, 156);
  vkui::AddLabel(*this, -1, "User name", QRect(7, 10, 64, 8));
  QComboBox* combo = accountsui::AddSortedCombo(*this, IDC_USER_NAME, QRect(75, 8, 137, 60));
  accountsui::AddText(*this, IDC_REASON, QRect(7, 27, 205, 16));
  vkui::AddLabel(*this, 1216, "Current Password", QRect(7, 49, 64, 8));
  vkui::AddPasswordEdit(*this, IDC_CURRENT, QRect(75, 47, 137, 14));
  vkui::AddLabel(*this, -1, "Password", QRect(7, 68, 64, 8));
  vkui::AddPasswordEdit(*this, IDC_NEW, QRect(75, 66, 137, 14));
  vkui::AddLabel(*this, -1, "Retype Password", QRect(7, 87, 64, 8));
  vkui::AddPasswordEdit(*this, IDC_RETYPE, QRect(75, 85, 137, 14));
  accountsui::AddText(*this, IDC_STATUS, QRect(7, 105, 205, 22));
  vkui::AddOkCancel(*this, QRect(107, 135, 50, 14), QRect(162, 135, 50, 14));

  // On opening: every name, the one opened for selected.
  std::vector<std::string> names;
  if (manager_) manager_->GetUserNames(names);
  accountsui::FillSorted(*combo, names);
  // findText gives -1 when the name is not in the list; setCurrentIndex(-1) then leaves the combo
  // without a selection, though selectedUser_ still takes userName_.
  const int index = combo->findText(QString::fromStdString(userName_), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (combo->count() > 0) {
    combo->setCurrentIndex(index);
    selectedUser_ = userName_;
  }
  // Only an administrator in mode 0 may pick another user; in a forced change even an
  // administrator is held to the own account.
  if (!(manager_ && manager_->IsCurrentUserAdmin()) || mode_ != 0) combo->setEnabled(false);
  if (mode_ == 1) findControl<QLabel>(IDC_REASON)->setText("Your password must be changed before proceeding.");
  if (mode_ == 2)
    findControl<QLabel>(IDC_REASON)->setText("Your password has expired. It must be changed to continue.");
  // Connected after setCurrentIndex, so that the selection made above does not run OnSelectUser
  // while the dialog is still being built.
  connect(combo, &QComboBox::currentIndexChanged, this, [this](int) { OnSelectUser(); });
  for (int id : {IDC_CURRENT, IDC_NEW, IDC_RETYPE}) findControl(id)->installEventFilter(this);
}

CChangePasswordDialog::~CChangePasswordDialog() {
  // No focus-out may reach the handlers while the boxes go.
  for (int id : {IDC_CURRENT, IDC_NEW, IDC_RETYPE}) findControl(id)->removeEventFilter(this);
}

QString CChangePasswordDialog::Text(int id) const { return findControl<QLineEdit>(id)->text(); }

void CChangePasswordDialog::SetStatus(const QString& text) {
  accountsui::ShowStatus(*findControl<QLabel>(IDC_STATUS), text, false);
}

// Only reacts to a focus-out and still hands the event to the base, so the boxes go on to process
// it as usual.
bool CChangePasswordDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == findControl(IDC_CURRENT)) OnKillFocusCurrent();
    if (watched == findControl(IDC_NEW) || watched == findControl(IDC_RETYPE)) OnKillFocusNew();
  }
  return vkui::DialogBase::eventFilter(watched, event);
}

// The typed texts belonged to the user chosen before, so they are dropped together with the
// status.
void CChangePasswordDialog::OnSelectUser() {
  selectedUser_ = findControl<QComboBox>(IDC_USER_NAME)->currentText().toStdString();
  for (int id : {IDC_NEW, IDC_RETYPE, IDC_CURRENT}) findControl<QLineEdit>(id)->clear();
  SetStatus(QString());
}

// Looks at the rights of userName_, the logged-in user, not at those of the account selected in
// the list. A missing manager or account counts as no administrator.
bool CChangePasswordDialog::AdminChangingOther() {
  const CUserAccount* loggedIn = manager_ ? manager_->FindAccount(userName_) : nullptr;
  return loggedIn != nullptr && loggedIn->IsAdmin() && selectedUser_ != userName_;
}

// Sets verified_, the flag OnOK waits for. An administrator changing another account need not know
// its password, so the box is not read. An empty box only withdraws the flag, without a message,
// while a wrong password also clears the box.
void CChangePasswordDialog::OnKillFocusCurrent() {
  if (AdminChangingOther()) {
    verified_ = true;
    return;
  }
  const QString current = Text(IDC_CURRENT);
  if (current.isEmpty()) {
    verified_ = false;
    return;
  }
  const CUserAccount* loggedIn = manager_ ? manager_->FindAccount(userName_) : nullptr;
  if (loggedIn != nullptr && loggedIn->CheckPassword(current.toStdString())) {
    verified_ = true;
    SetStatus(QString());
  } else {
    SetStatus("The original password is not correct. Please input again.");
    findControl<QLineEdit>(IDC_CURRENT)->clear();
    verified_ = false;
  }
}

void CChangePasswordDialog::OnKillFocusNew() {
  // Without this return, moving through the new-password boxes would overwrite the message about a
  // wrong original password.
  if (!verified_) return;
  const QString typed = Text(IDC_NEW), retyped = Text(IDC_RETYPE);
  if (!typed.isEmpty() && !retyped.isEmpty())
    SetStatus(typed == retyped ? "Passwords match" : "Passwords don't match");
  else
    SetStatus(QString());
}

void CChangePasswordDialog::OnOK() {
  // The check runs on leaving the current-password box, so the focus is put there: leaving it
  // again runs OnKillFocusCurrent.
  if (!verified_) {
    findControl(IDC_CURRENT)->setFocus();
    return;
  }
  const QString current = Text(IDC_CURRENT), typed = Text(IDC_NEW), retyped = Text(IDC_RETYPE);
  if (typed != retyped) {
    SetStatus("Passwords don't match");
    findControl(IDC_NEW)->setFocus();
    return;
  }
  CUserAccount* account = manager_ ? manager_->FindAccount(selectedUser_) : nullptr;
  if (account == nullptr) {
    SetStatus("Username was not found.");
    findControl(IDC_USER_NAME)->setFocus();
    return;
  }
  const std::string password = typed.toStdString();
  if (account->IsPasswordInHistory(password)) {
    SetStatus(
        "The password is not valid.  The new password must not be the same as any of the last 10 passwords used.");
    findControl(IDC_NEW)->setFocus();
    return;
  }
  std::string error;
  if (!ValidatePassword(password, error)) {
    SetStatus(QString::fromStdString(error));
    findControl(IDC_CURRENT)->setFocus();
    return;
  }
  // For another user's account the current-password box was never checked, so there is nothing to
  // compare with.
  if (!AdminChangingOther()) {
    // Lengths and positions in UTF-16 units, as the program counts.
    const qsizetype shorter = std::min(current.size(), typed.size());
    // Starts with the difference in length and adds one for each unequal position in the shared
    // part. From "abcdef" to "abcxyz12" that is 2 + 3 = 5, which passes; from "Summer01" to
    // "Summer02" it is 0 + 1 = 1, which is refused.
    qsizetype difference = std::abs(current.size() - typed.size());
    for (qsizetype i = 0; i < shorter; ++i)
      if (current[i] != typed[i]) ++difference;
    if (difference < 4) {
      SetStatus(
          "The password is not valid.  The new password must differ from the current password by at least 4 "
          "characters.");
      findControl(IDC_NEW)->setFocus();
      return;
    }
  }
  account->SetPassword(password);
  // On a failed save the user has already seen the message, and the dialog stays open.
  if (!manager_->SaveAccountsOrReport(this)) return;
  EndDialog(IDOK);
}
