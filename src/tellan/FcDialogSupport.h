#pragma once
// What the frame-controller dialogs share: their texts, controls placed in
// dialog units with their template ids, zones shown or hidden together, and
// the private messages a dialog sends to its own window for its host.
#include <QString>
#include <initializer_list>

#include "platform/Messages.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QRect;
class QWidget;

namespace vkui {
class DialogBase;
}

namespace tellan {

// The library's mode texts.
inline const QString kModeSingle = QStringLiteral("Single");
inline const QString kModeActive = QStringLiteral("Active");
inline const QString kModeStandby = QStringLiteral("Standby");
inline const QString kNotFound = QStringLiteral("Frame Controller Not Found");

// Controls at a rectangle in dialog units of the dialog, carrying the id
// (-1: none). The parent is the dialog or one of its group boxes.
QLabel* Label(vkui::DialogBase& dlg, QWidget* parent, int id, const QString& text, const QRect& dlu);
QLineEdit* ReadOnlyEdit(vkui::DialogBase& dlg, QWidget* parent, int id, const QRect& dlu);
QLineEdit* Edit(vkui::DialogBase& dlg, QWidget* parent, int id, const QRect& dlu);
QGroupBox* Group(vkui::DialogBase& dlg, int id, const QString& caption, const QRect& dlu);
QPushButton* Button(vkui::DialogBase& dlg, QWidget* parent, int id, const QString& caption, const QRect& dlu);
QRadioButton* Radio(vkui::DialogBase& dlg, QWidget* parent, int id, const QString& caption, const QRect& dlu);

// Shows or hides the dialog's controls of these ids.
void ShowControls(const vkui::DialogBase& dlg, std::initializer_list<int> ids, bool show);
// The text of the dialog's edit (or any widget with text) of that id.
QString ControlText(const vkui::DialogBase& dlg, int id);
void SetControlText(const vkui::DialogBase& dlg, int id, const QString& text);
// Ticks one radio button of a pair and clears the other; id 0 clears both.
void TickRadio(const vkui::DialogBase& dlg, int first, int last, int checked);
// The ticked radio of the ids first..last, 0 when none is ticked.
int CheckedRadio(const vkui::DialogBase& dlg, int first, int last);

// Sends a private message to the dialog's own window: only the host that
// derives from the dialog handles it; without one it is dropped. The answer
// is ignored.
void SendToSelf(vkui::DialogBase& dlg, uint32_t msg, platform::WPARAM wParam = 0, platform::LPARAM lParam = 0);

}  // namespace tellan
