#pragma once
// Controls of a dialog template placed at their rectangles in dialog units
// (from the parent's corner) and carrying their control ids, as every
// library's dialogs build them.
#include <QColor>
#include <QRect>
#include <QString>
#include <initializer_list>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace vkui {

class DialogBase;

// The temperature unit: U+02DA RING ABOVE, then C.
inline constexpr char kDegreesCelsiusUtf8[] =
    "\xCB\x9A"
    "C";
QString DegreesCelsius();

// Places the control at the rectangle in the dialog's units, with the id
// (-1: none).
QWidget* PlaceAt(DialogBase& dialog, QWidget* control, int id, const QRect& dlu);
template <class W>
W* PlaceAt(DialogBase& dialog, W* control, int id, const QRect& dlu) {
  PlaceAt(dialog, static_cast<QWidget*>(control), id, dlu);
  return control;
}

// Which side a label's text keeps.
enum class LabelAlign { Left, Right, Centre };

// The parent of each control is the dialog, or one of its group boxes.
QLabel* AddLabel(DialogBase& dialog, int id, const QString& text, const QRect& dlu, QWidget* parent = nullptr);
// A label whose text keeps that side at the top of its rectangle. The
// templates were laid out for a narrower font: a one-line text wider than
// its rectangle grows away from that side (a centred one to both sides), so
// its start and its "*" stay visible.
QLabel* AddLabel(DialogBase& dialog, int id, const QString& text, const QRect& dlu, LabelAlign align);
QLineEdit* AddEdit(DialogBase& dialog, int id, const QRect& dlu, QWidget* parent = nullptr);
QLineEdit* AddReadOnlyEdit(DialogBase& dialog, int id, const QRect& dlu, QWidget* parent = nullptr);
// An edit in the templates' digits-only style.
QLineEdit* AddDigitsEdit(DialogBase& dialog, int id, const QRect& dlu);
// An edit that hides what is typed.
QLineEdit* AddPasswordEdit(DialogBase& dialog, int id, const QRect& dlu);
// A frame behind the controls it holds, and above each larger frame.
QGroupBox* AddGroup(DialogBase& dialog, int id, const QString& caption, const QRect& dlu);
// A button that Enter does not press while it has the focus.
QPushButton* AddButton(DialogBase& dialog, int id, const QString& caption, const QRect& dlu, QWidget* parent = nullptr);
QRadioButton* AddRadio(DialogBase& dialog, int id, const QString& caption, const QRect& dlu, QWidget* parent = nullptr);
QCheckBox* AddCheck(DialogBase& dialog, int id, const QString& caption, const QRect& dlu);
// OK (the default) and Cancel, each the default while it has the focus.
void AddOkCancel(DialogBase& dialog, const QRect& okDlu, const QRect& cancelDlu);
// Sizes the dialog to its template.
void SetTemplateSize(DialogBase& dialog, int widthDlu, int heightDlu);
// Grows the dialog, never shrinks it, until the control lies inside with its
// distance from the left edge to spare on the right and below: a picture
// shown at its own size may be larger than the template's place for it.
void GrowToHold(DialogBase& dialog, const QWidget& control);

// Shows or hides the dialog's controls of these ids.
void ShowControls(const DialogBase& dialog, std::initializer_list<int> ids, bool show);
// The text of the dialog's edit, label or button of that id.
QString ControlText(const DialogBase& dialog, int id);
// Writes the text into the dialog's edit or label of that id.
void SetControlText(const DialogBase& dialog, int id, const QString& text);
// Fills the edit with its own background colour (none: the dialog's again).
// The edit keeps the dialog's face and size.
void SetEditBackground(QLineEdit* edit, const std::optional<QColor>& colour);

}  // namespace vkui
