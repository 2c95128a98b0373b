#pragma once
// Controls of the account dialogs placed by dialog units, beyond the dialog
// kit's (vkdialog/DialogLayout.h).
#include <QRect>
#include <QString>
#include <string>
#include <vector>

class QComboBox;
class QLabel;

namespace vkui {
class DialogBase;
}
class CUserAccountManager;

namespace accountsui {

// A sorted drop-down list (case ignored, then exact order).
QComboBox* AddSortedCombo(vkui::DialogBase& dialog, int id, const QRect& dlu);
void FillSorted(QComboBox& combo, const std::vector<std::string>& names);
// A word-wrapped text control.
QLabel* AddText(vkui::DialogBase& dialog, int id, const QRect& dlu);
// Status texts: blue for "Passwords match", else red, or the palette's own
// colour when redOnlyForMismatch and the text is another one.
void ShowStatus(QLabel& status, const QString& text, bool redOnlyForMismatch);

// The delete and unlock dialogs: a "User name" list (1212) of the names,
// the first selected, and OK/Cancel.
QComboBox* BuildUserNameDialog(vkui::DialogBase& dialog, int heightDlu, const std::vector<std::string>& names);
// Their OK: true with the chosen name when it has an account; false when
// nothing may happen or a box refused the name.
bool ChosenAccount(vkui::DialogBase& dialog, CUserAccountManager* manager, const char* missing, std::string& name);

}  // namespace accountsui
