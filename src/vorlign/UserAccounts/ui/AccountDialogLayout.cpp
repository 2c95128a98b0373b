#include "vorlign/UserAccounts/ui/AccountDialogLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "vkdialog/DialogBase.h"
#include "vorlign/UserAccounts/ui/UserAccountManager.h"
#include "vorlign/shell/ShellDialogLayout.h"

namespace accountsui {

QComboBox* AddSortedCombo(vkui::DialogBase& dialog, int id, const QRect& dlu) {
  auto* combo = new QComboBox(&dialog);
  vkui::SetCtrlId(combo, id);
  combo->setObjectName(QString::number(id));
  combo->setEditable(false);
  QRect r = dialog.MapDialogRect(dlu);
  r.setHeight(dialog.DluToPixelsY(14));
  combo->setGeometry(r);
  return combo;
}

void FillSorted(QComboBox& combo, const std::vector<std::string>& names) {
  QStringList items;
  for (const std::string& n : names) items << QString::fromStdString(n);
  std::sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
  });
  combo.clear();
  combo.addItems(items);
}

QCheckBox* AddCheck(vkui::DialogBase& dialog, int id, const QString& text, const QRect& dlu) {
  auto* check = new QCheckBox(text, &dialog);
  vkui::SetCtrlId(check, id);
  check->setObjectName(QString::number(id));
  check->setGeometry(dialog.MapDialogRect(dlu));
  return check;
}

QGroupBox* AddGroup(vkui::DialogBase& dialog, int id, const QString& text, const QRect& dlu) {
  auto* group = new QGroupBox(text, &dialog);
  if (id >= 0) vkui::SetCtrlId(group, id);
  group->setGeometry(dialog.MapDialogRect(dlu));
  group->lower();
  return group;
}

QPushButton* AddButton(vkui::DialogBase& dialog, int id, const QString& text, const QRect& dlu, bool isDefault) {
  auto* button = new QPushButton(text, &dialog);
  vkui::SetCtrlId(button, id);
  button->setObjectName(id == IDOK ? "IDOK" : id == IDCANCEL ? "IDCANCEL" : QString::number(id));
  button->setDefault(isDefault);
  button->setAutoDefault(false);
  button->setGeometry(dialog.MapDialogRect(dlu));
  return button;
}

QLabel* AddText(vkui::DialogBase& dialog, int id, const QRect& dlu) {
  auto* label = new QLabel(&dialog);
  vkui::SetCtrlId(label, id);
  label->setObjectName(QString::number(id));
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(dialog.MapDialogRect(dlu));
  return label;
}

void ShowStatus(QLabel& status, const QString& text, bool redOnlyForMismatch) {
  status.setText(text);
  QPalette palette = status.parentWidget() ? status.parentWidget()->palette() : status.palette();
  if (text == "Passwords match")
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
  else if (!redOnlyForMismatch || text == "Passwords don't match")
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
  status.setPalette(palette);
}

// The body of the delete and unlock dialogs: a "User name" list and OK/Cancel.
QComboBox* BuildUserNameDialog(vkui::DialogBase& dialog, int heightDlu, const std::vector<std::string>& names) {
  shellui::SetTemplateSize(dialog, 207, heightDlu);
  shellui::AddStatic(dialog, -1, "User name", QRect(7, 10, 50, 8));
  QComboBox* combo = AddSortedCombo(dialog, 1212, QRect(60, 8, 140, 60));
  shellui::AddOkCancel(dialog, QRect(95, heightDlu - 21, 50, 14), QRect(150, heightDlu - 21, 50, 14));
  FillSorted(*combo, names);
  if (combo->count() > 0) combo->setCurrentIndex(0);
  return combo;
}

// OK of the delete and unlock dialogs: false when nothing may happen or a
// box refused the name; otherwise the chosen name, which has an account.
bool ChosenAccount(vkui::DialogBase& dialog, CUserAccountManager* manager, const char* missing, std::string& name) {
  auto* combo = dialog.findControl<QComboBox>(1212);
  if (combo->currentIndex() < 0 || manager == nullptr || !manager->IsCurrentUserAdmin()) return false;
  name = combo->currentText().toStdString();
  const char* refusal = name.empty() ? "Please input a user name." : !manager->AccountExists(name) ? missing : nullptr;
  if (refusal != nullptr) {
    dialog.MessageBox(refusal, shellui::kAppTitle, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  return true;
}

}  // namespace accountsui
