#include "vorlign/UserAccounts/ui/AccountDialogLayout.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>

#include "vkdialog/DialogBase.h"
#include "vkdialog/DialogLayout.h"
#include "vorlign/UserAccounts/ui/UserAccountManager.h"
#include "vorlign/shell/ShellDialogLayout.h"

namespace accountsui {

QComboBox* AddSortedCombo(vkui::DialogBase& dialog, int id, const QRect& dlu) {
  auto* combo = vkui::PlaceAt(dialog, new QComboBox(&dialog), id, dlu);
  combo->setEditable(false);
  // The template's height is that of the open list; the closed box is one
  // line high.
  combo->resize(combo->width(), dialog.DluToPixelsY(14));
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

QLabel* AddText(vkui::DialogBase& dialog, int id, const QRect& dlu) {
  QLabel* label = vkui::AddLabel(dialog, id, QString(), dlu);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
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
  vkui::SetTemplateSize(dialog, 207, heightDlu);
  vkui::AddLabel(dialog, -1, "User name", QRect(7, 10, 50, 8));
  QComboBox* combo = AddSortedCombo(dialog, 1212, QRect(60, 8, 140, 60));
  vkui::AddOkCancel(dialog, QRect(95, heightDlu - 21, 50, 14), QRect(150, heightDlu - 21, 50, 14));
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
