#pragma once
// What the frame-controller dialogs share: their texts, controls placed in
// dialog units with their template ids, zones shown or hidden together, and
// the private messages a dialog sends to its own window for its host.
#include <QString>
#include <QColor>
#include <functional>
#include <initializer_list>
#include <optional>

#include "platform/Messages.h"

class CSliderCtrlEx;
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
namespace vkreport {
class ReportControl;
class ReportNotifyReceiver;
}  // namespace vkreport

namespace tellan {

// The library's mode texts.
inline const QString kModeSingle = QStringLiteral("Single");
inline const QString kModeActive = QStringLiteral("Active");
inline const QString kModeStandby = QStringLiteral("Standby");
inline const QString kNotFound = QStringLiteral("Frame Controller Not Found");
inline const QString kMatrixNotFound = QStringLiteral("Matrix Card Not Found");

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

// The temperature unit: U+02DA RING ABOVE, then C.
QString Degrees();
// A temperature gauge (scale 0, 0, 100, 100, "Temperature") created over the
// hidden placeholder control, shown, carrying the gauge id.
CSliderCtrlEx* MakeGauge(vkui::DialogBase& dlg, int placeholderId, int gaugeId);
// A bordered, single-selection, read-only report over the rectangle with the
// columns (each of the width, header and text centred, not sortable),
// populated empty; its notifications go to the receiver.
vkreport::ReportControl* MakeReport(vkui::DialogBase& dlg, int id, const QRect& rect,
                                    std::initializer_list<const char*> captions, int width,
                                    vkreport::ReportNotifyReceiver* receiver);
// Colours a read-only edit from its text whenever the text changes (what the
// dialog's control colouring does): the colour the rule gives, or the
// dialog's own look when it gives none.
void ColourEditByText(QLineEdit* edit, std::function<std::optional<QColor>(const QString&)> rule);

// The caption of a card's power button for its power state: "Turn ON" only
// for exactly "OFF".
QString PowerButtonCaption(const QString& state);
// Asks the two "Power" questions before a card is switched (on: the card is
// on and is to be turned off); cardWord names the card ("Matrix", "Input",
// "Output"). True only when both are answered Yes.
bool ConfirmCardPower(vkui::DialogBase& dlg, const char* cardWord, bool on, int card);
// Every read-only edit of the dialog whose whole text is "Alarm" is drawn on
// red, whatever text it had before.
void ColourAlarmEdits(vkui::DialogBase& dlg);

// A card's identity: the group "Information" filling the dialog of that
// width (dialog units) with four read-only edits beside their captions, two
// a row.
void CardInfoFields(vkui::DialogBase& dlg, int width, const int (&ids)[4], const char* const (&captions)[4]);
// Writes the four texts into the edits of those ids.
void SetCardInfo(vkui::DialogBase& dlg, const int (&ids)[4], const QString& a, const QString& b, const QString& c,
                 const QString& d);

// Sends a private message to the dialog's own window: only the host that
// derives from the dialog handles it; without one it is dropped. The answer
// is ignored.
void SendToSelf(vkui::DialogBase& dlg, uint32_t msg, platform::WPARAM wParam = 0, platform::LPARAM lParam = 0);

}  // namespace tellan
