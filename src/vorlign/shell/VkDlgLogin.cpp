/*
 * Asks for a user name and password and passes them to the authority's Login, whose returned level
 * decides the outcome. With AUTHORITY_LEVEL_NOBODY a message appears and the dialog stays open for
 * another try. With another level it closes with IDOK.
 */
#include "vorlign/shell/VkDlgLogin.h"

#include <QLineEdit>

#include "vkdialog/DialogLayout.h"
#include "vorlign/shell/ShellDialogLayout.h"
#include "vorlign/shell/VkAuthority.h"

CVkDlgLogin::CVkDlgLogin(QWidget* parent) : vkui::DialogBase(IDD, parent) {
  setObjectName("VkDlgLogin");
  setWindowTitle("Login");
  vkui::SetTemplateSize(*this, 167, 73);
  vkui::AddLabel(*this, -1, "User", QRect(10, 11, 32, 8));
  vkui::AddEdit(*this, IDC_USER, QRect(48, 8, 109, 14));
  vkui::AddLabel(*this, -1, "Password", QRect(10, 30, 34, 8));
  vkui::AddPasswordEdit(*this, IDC_PASSWORD, QRect(48, 27, 109, 14));
  vkui::AddOkCancel(*this, QRect(53, 51, 50, 14), QRect(107, 51, 50, 14));
}

void CVkDlgLogin::showEvent(QShowEvent* e) {
  vkui::DialogBase::showEvent(e);
  // Set after the base class has handled the event, and at each showing, so typing starts with the
  // user name.
  findControl(IDC_USER)->setFocus();
}

void CVkDlgLogin::OnOK() {
  // The texts as typed: no trimming.
  const std::string user = findControl<QLineEdit>(IDC_USER)->text().toStdString();
  const std::string password = findControl<QLineEdit>(IDC_PASSWORD)->text().toStdString();
  if (CVkAuthority::GetInstance()->Login(user, password) == AUTHORITY_LEVEL_NOBODY) {
    MessageBox("Invalid username or password. Please enter again.", shellui::kAppTitle, MB_OK);
    findControl(IDC_USER)->setFocus();
    return;
  }
  EndDialog(IDOK);
}
