#pragma once
// Controls of the shell's dialogs placed by dialog units.
#include <QIcon>
#include <QRect>

class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vkui {
class DialogBase;
}

namespace shellui {

// The message boxes' caption.
inline constexpr const char* kAppTitle = "Vorlign";

QLabel* AddStatic(vkui::DialogBase& dialog, int id, const QString& text, const QRect& dlu);
QLineEdit* AddEdit(vkui::DialogBase& dialog, int id, const QRect& dlu, bool password);
// OK (default) and Cancel.
void AddOkCancel(vkui::DialogBase& dialog, const QRect& okDlu, const QRect& cancelDlu);
// Sizes the dialog to its template.
void SetTemplateSize(vkui::DialogBase& dialog, int widthDlu, int heightDlu);
// The program's icon (a blue disc with its initial): the system button and
// every window of the program.
QIcon ProgramIcon();
// A file dialog's list wide enough that its column titles and names show in
// full (Qt's own dialog starts with narrow columns).
void FitFileDialogColumns(QFileDialog& dialog);

}  // namespace shellui
