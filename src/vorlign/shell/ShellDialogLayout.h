#pragma once
// What the shell's dialogs share beyond the dialog kit
// (vkdialog/DialogLayout.h): the caption of their boxes, the program's icon
// and file dialogs wide enough for their columns.
#include <QIcon>

class QFileDialog;

namespace shellui {

// The message boxes' caption.
inline constexpr const char* kAppTitle = "Vorlign";

// The program's icon (a blue disc with its initial): the system button and
// every window of the program.
QIcon ProgramIcon();
// A file dialog's list wide enough that its column titles and names show in
// full (Qt's own dialog starts with narrow columns).
void FitFileDialogColumns(QFileDialog& dialog);

}  // namespace shellui
