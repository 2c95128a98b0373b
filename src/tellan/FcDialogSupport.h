#pragma once
// What the frame-controller dialogs share beyond the dialog kit
// (vkdialog/DialogLayout.h): their texts, radio pairs, gauges and reports,
// card information and power, and the private messages a dialog sends to
// its own window for its host.
#include <QString>
#include <QColor>
#include <functional>
#include <initializer_list>
#include <optional>

#include "platform/Messages.h"

class CSliderCtrlEx;
class QLineEdit;
class QRect;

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

// Ticks one radio button of a pair and clears the other; id 0 clears both.
void TickRadio(const vkui::DialogBase& dlg, int first, int last, int checked);
// The ticked radio of the ids first..last, 0 when none is ticked.
int CheckedRadio(const vkui::DialogBase& dlg, int first, int last);

// The intervals of a temperature gauge's scale.
inline constexpr int kGaugeTicks = 5;
// A temperature gauge (scale 0, 0, 100, 100 in kGaugeTicks intervals,
// "Temperature") created over the hidden placeholder control, shown,
// carrying the gauge id.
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
