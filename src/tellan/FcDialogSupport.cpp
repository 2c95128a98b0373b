/*
 * Collects the helpers that the card dialogs share: radio groups, the temperature gauge, report
 * set-up, edit colouring, power confirmation and the four-field identity page. They keep no state
 * of their own and work on the dialog passed in, finding controls by id. Widgets they create get a
 * Qt parent, which deletes them, so the returned pointers are not for the caller to delete.
 */
#include "tellan/FcDialogSupport.h"

#include <QLineEdit>
#include <QRadioButton>

#include "vkdialog/DialogBase.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/ReportColumn.h"
#include "vkdialog/ReportControl.h"
#include "vkdialog/SliderCtrlEx.h"

namespace tellan {

// Ticks the one radio whose id equals checked and clears the rest of first to last. An id outside
// that range, such as 0, clears the whole group; ids without a radio are skipped.
void TickRadio(const vkui::DialogBase& dlg, int first, int last, int checked) {
  for (int id = first; id <= last; ++id) {
    auto* radio = dlg.findControl<QRadioButton>(id);
    if (!radio) continue;
    // An exclusive radio cannot be cleared while it is exclusive.
    radio->setAutoExclusive(false);
    radio->setChecked(id == checked);
    radio->setAutoExclusive(true);
  }
}

int CheckedRadio(const vkui::DialogBase& dlg, int first, int last) {
  for (int id = first; id <= last; ++id)
    if (auto* radio = dlg.findControl<QRadioButton>(id); radio && radio->isChecked()) return id;
  // With none ticked the result is 0, which TickRadio in turn takes as "clear all" for a range of
  // positive ids.
  return 0;
}

CSliderCtrlEx* MakeGauge(vkui::DialogBase& dlg, int placeholderId, int gaugeId) {
  QWidget* placeholder = dlg.findControl(placeholderId);
  // The gauge gets the placeholder's parent, so the geometry copied below means the same place.
  // The placeholder must exist, as it is used without a test.
  auto* gauge = new CSliderCtrlEx(placeholder->parentWidget());
  vkui::SetCtrlId(gauge, gaugeId);
  gauge->setGeometry(placeholder->geometry());
  // Every 20 degrees: eleven labels of a step of 10 run into each other in
  // a gauge as narrow as these pages give it.
  gauge->SetTickCount(kGaugeTicks);
  gauge->SetScale(0, 0, 100, 100, vkui::DegreesCelsius(), QStringLiteral("Temperature"));
  gauge->show();
  return gauge;
}

vkreport::ReportControl* MakeReport(vkui::DialogBase& dlg, int id, const QRect& rect,
                                    std::initializer_list<const char*> captions, int width,
                                    vkreport::ReportNotifyReceiver* receiver) {
  auto* report = new vkreport::ReportControl(&dlg);
  vkui::SetCtrlId(report, id);
  report->setGeometry(rect);
  report->setFrameShape(QFrame::StyledPanel);
  report->SetMultipleSelection(false);
  report->AllowEdit(false);
  int index = 0;
  for (const char* caption : captions) {
    // Indexes follow the order of the captions from 0, and the columns all get the same width.
    auto* column =
        report->AddColumn(std::make_unique<vkreport::ReportColumn>(index++, QString::fromUtf8(caption), width));
    column->SetHeaderAlignment(Qt::AlignCenter);
    column->SetAlignment(Qt::AlignCenter);
    column->SetSortable(false);
  }
  report->SetNotifyReceiver(receiver);
  report->Populate();
  report->show();
  return report;
}

void ColourEditByText(QLineEdit* edit, std::function<std::optional<QColor>(const QString&)> rule) {
  auto apply = [edit, rule](const QString& text) { vkui::SetEditBackground(edit, rule(text)); };
  // The edit is also the context object, so the connection ends with it and the captured pointer
  // is not used afterwards.
  QObject::connect(edit, &QLineEdit::textChanged, edit, apply);
  // textChanged comes only with a change, so the text already there has to be coloured once by
  // hand.
  apply(edit->text());
}

QString PowerButtonCaption(const QString& state) {
  // Only the exact text "OFF" offers to turn the card on; "ON", an empty text or "off" all give
  // "Turn OFF".
  return state == QStringLiteral("OFF") ? QStringLiteral("Turn ON") : QStringLiteral("Turn OFF");
}

bool ConfirmCardPower(vkui::DialogBase& dlg, const char* cardWord, bool on, int card) {
  const QString word = QString::fromLatin1(cardWord);
  const QString first =
      on ? QStringLiteral("%1 card %2 is currently ON. Do you want to turn it OFF?").arg(word).arg(card)
         : QStringLiteral("%1 card %2 is currently OFF. Do you want to turn it ON?").arg(word).arg(card);
  const QString second = on ? QStringLiteral("YOU ARE ABOUT TO TURN THIS CARD OFF! ARE YOU SURE?")
                            : QStringLiteral("YOU ARE ABOUT TO TURN THIS CARD ON! ARE YOU SURE?");
  // The second question is asked only after Yes to the first, and only two Yes answers return
  // true. The parameter on is the present state, not the wanted one.
  return dlg.MessageBox(first, QStringLiteral("Power"), MB_YESNO | MB_ICONQUESTION) == IDYES &&
         dlg.MessageBox(second, QStringLiteral("Power"), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void ColourAlarmEdits(vkui::DialogBase& dlg) {
  // This reaches the edits that exist now, nested ones included. Edits created later are not
  // coloured, so call it after the dialog is built.
  for (QLineEdit* edit : dlg.findChildren<QLineEdit*>())
    ColourEditByText(edit, [](const QString& text) -> std::optional<QColor> {
      if (text == QStringLiteral("Alarm")) return QColor(255, 0, 0);
      return std::nullopt;
    });
}

void CardInfoFields(vkui::DialogBase& dlg, int width, const int (&ids)[4], const char* const (&captions)[4]) {
  vkui::SetTemplateSize(dlg, width, 68);
  vkui::AddGroup(dlg, -1, QStringLiteral("Information"), QRect(7, 7, width - 14, 54));
  // For a width of 303 this gives half = 144: columns at x 14 and 158, rows at y 22 and 42, and
  // edits 82 wide. The right-hand edits end at 292, inside the group's edge at 296.
  const int half = (width - 14) / 2;
  for (int i = 0; i < 4; ++i) {
    const int x = 14 + half * (i % 2);
    const int y = 22 + 20 * (i / 2);
    vkui::AddLabel(dlg, -1, QString::fromLatin1(captions[i]), QRect(x, y + 2, 50, 10));
    vkui::AddReadOnlyEdit(dlg, ids[i], QRect(x + 52, y, half - 62, 14));
  }
}

void SetCardInfo(vkui::DialogBase& dlg, const int (&ids)[4], const QString& a, const QString& b, const QString& c,
                 const QString& d) {
  // The texts pair with the ids by position, so the caller's id table decides where each one goes.
  const QString texts[4] = {a, b, c, d};
  for (int i = 0; i < 4; ++i) vkui::SetControlText(dlg, ids[i], texts[i]);
}

void SendToSelf(vkui::DialogBase& dlg, uint32_t msg, platform::WPARAM wParam, platform::LPARAM lParam) {
  // SendMessage returns only after the handler has run, so the host has dealt with the message
  // when the caller goes on. Its result is dropped.
  platform::SendMessage(dlg.GetSafeHwnd(), msg, wParam, lParam);
}

}  // namespace tellan
