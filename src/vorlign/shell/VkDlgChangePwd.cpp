/*
 * Replaces the current user's password through the authority singleton. The constructor only lays
 * out the three password boxes; OnOK does the work. It checks the old password first, then the
 * confirmation, and changes the user only when both pass. A failed check shows a message, puts the
 * focus in the box concerned and leaves the dialog open with nothing changed.
 */
#include "vorlign/shell/VkDlgChangePwd.h"

#include <QLineEdit>

#include "vkdialog/DialogLayout.h"
#include "vorlign/shell/ShellDialogLayout.h"
#include "vorlign/shell/VkAuthority.h"

CVkDlgChangePwd::CVkDlgChangePwd(QWidget* parent) : vkui::DialogBase(IDD, parent) {
  setObjectName("VkDlgChangePwd");
  setWindowTitle("Change Password");
  vkui::SetTemplateSize(*this, 186, 90);
  vkui::AddLabel(*this, -1, "Old Password", QRect(10, 11, 52, 8));
  vkui::AddPasswordEdit(*this, IDC_OLD_PASSWORD, QRect(68, 8, 108, 14));
  vkui::AddLabel(*this, -1, "New Password", QRect(10, 30, 52, 8));
  vkui::AddPasswordEdit(*this, IDC_NEW_PASSWORD, QRect(68, 27, 108, 14));
  vkui::AddLabel(*this, -1, "Confirm", QRect(10, 49, 52, 8));
  vkui::AddPasswordEdit(*this, IDC_CONFIRM, QRect(68, 46, 108, 14));
  vkui::AddOkCancel(*this, QRect(72, 69, 50, 14), QRect(126, 69, 50, 14));
}

void CVkDlgChangePwd::OnOK() {
  const QString oldPassword = findControl<QLineEdit>(IDC_OLD_PASSWORD)->text();
  const QString newPassword = findControl<QLineEdit>(IDC_NEW_PASSWORD)->text();
  const QString confirm = findControl<QLineEdit>(IDC_CONFIRM)->text();
  CVkAuthority* authority = CVkAuthority::GetInstance();
  CVkUser user;
  authority->GetCurrentUser(user);
  // The check yields an authority level; AUTHORITY_LEVEL_NOBODY means that the name and the old
  // password do not belong together.
  if (authority->IsValidUser(user.GetName(), oldPassword.toStdString()) == AUTHORITY_LEVEL_NOBODY) {
    MessageBox("Wrong old password. Please enter again.", shellui::kAppTitle, MB_OK);
    findControl(IDC_OLD_PASSWORD)->setFocus();
    return;
  }
  if (QString::compare(newPassword, confirm, Qt::CaseInsensitive) != 0) {
    MessageBox("Please confirm the new password.", shellui::kAppTitle, MB_OK);
    findControl(IDC_CONFIRM)->setFocus();
    return;
  }
  // The hash is made from the new-password box as typed.
  authority->ModifyUser(user.GetName(), newPassword.toStdString());
  // Must follow ModifyUser, so that it runs with the new password already set.
  authority->WriteINI();
  EndDialog(IDOK);
}
