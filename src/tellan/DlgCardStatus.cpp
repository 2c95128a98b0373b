/*
 * The constructor lays out the controls from a template that supplies the size and control ids,
 * and later calls find each control again by its id. InitData fills the fixed board details,
 * SetStautsData the changing readings, and SetPowerStatusData the button's caption. That caption
 * doubles as the stored power state: OnBtnPower reads it back to decide which way to switch. A
 * derived dialog can place its own report inside the signal group with SignalReportRect and
 * CreateSignalReport.
 */
#include "tellan/DlgCardStatus.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLineEdit>

#include "tellan/FcDialogSupport.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/ReportControl.h"
#include "vkdialog/SliderCtrlEx.h"
#include "vkshared/FcDialogMessages.h"

namespace tellan {

// The template is kept by reference and read by most later calls, so it must live as long as the
// dialog.
CardStatusDialog::CardStatusDialog(const CardStatusTemplate& t, QWidget* parent)
    : CDialogEx(t.idd, parent), m_template(t) {
  setFixedSize(MapDialogSize(t.size));
  const int w = t.size.width();
  const int h = t.size.height();
  vkui::AddLabel(*this, -1, QStringLiteral("Board Type"), QRect(7, 9, 44, 10));
  vkui::AddReadOnlyEdit(*this, t.boardType, QRect(52, 7, 110, 14));
  vkui::AddLabel(*this, -1, QStringLiteral("FPGA Revision"), QRect(172, 9, 52, 10));
  vkui::AddReadOnlyEdit(*this, t.revision, QRect(226, 7, 70, 14));
  // Positions tied to w keep a margin of 7 at the right: with w = 320 the button runs from 238 to
  // 313.
  vkui::AddButton(*this, t.powerButton, QStringLiteral("Turn OFF"), QRect(w - 82, 6, 75, 16));

  vkui::AddGroup(*this, -1, QStringLiteral("Temperature"), QRect(7, 27, 110, 128));
  // Never shown; its id is passed to MakeGauge at the end of the constructor.
  vkui::AddReadOnlyEdit(*this, t.placeholder, QRect(14, 39, 96, 110))->hide();
  vkui::AddGroup(*this, -1, QStringLiteral("Power Rail"), QRect(123, 27, 150, 128));
  for (int i = 0; i < 4; ++i) {
    // Rows are 26 units apart, so the labels V1 to V4 sit at 44, 70, 96 and 122.
    vkui::AddLabel(*this, -1, QStringLiteral("V%1").arg(i + 1), QRect(131, 44 + 26 * i, 14, 10));
    vkui::AddReadOnlyEdit(*this, t.rails[i], QRect(149, 42 + 26 * i, 116, 14))->setAlignment(Qt::AlignCenter);
  }
  vkui::AddGroup(*this, -1, QStringLiteral("Board Communications"), QRect(279, 27, w - 286, 128));
  vkui::AddLabel(*this, -1, QStringLiteral("Errors"), QRect(287, 48, 30, 10));
  // The edit ends at w - 15, which is 8 inside the group's right edge at w - 7.
  vkui::AddReadOnlyEdit(*this, t.errors, QRect(319, 46, w - 334, 14))->setAlignment(Qt::AlignCenter);
  vkui::AddLabel(*this, -1, QStringLiteral("Port"), QRect(287, 74, 30, 10));
  vkui::AddReadOnlyEdit(*this, t.port, QRect(319, 72, w - 334, 14))->setAlignment(Qt::AlignCenter);
  vkui::AddGroup(*this, t.reportGroup, QStringLiteral("Signal Status"), QRect(7, 161, w - 14, h - 168));
  // Rails in alarm: an edit whose whole text is "Alarm" is drawn on red.
  ColourAlarmEdits(*this);
  m_pGauge = MakeGauge(*this, t.placeholder, kGaugeId);
}

CardStatusDialog::~CardStatusDialog() = default;

void CardStatusDialog::SetStautsData(int temperature, const QString& v1, bool v1Valid, const QString& v2, bool v2Valid,
                                     const QString& v3, bool v3Valid, const QString& v4, bool v4Valid,
                                     const QString& errors, uint16_t card) {
  m_pGauge->SetPosValue(static_cast<float>(temperature));
  const QString texts[4] = {v1, v2, v3, v4};
  const bool valid[4] = {v1Valid, v2Valid, v3Valid, v4Valid};
  // An invalid rail loses its reading and shows exactly "Alarm", the text ColourAlarmEdits looks
  // for, so the two must stay the same.
  for (int i = 0; i < 4; ++i)
    vkui::SetControlText(*this, m_template.rails[i], valid[i] ? texts[i] : QStringLiteral("Alarm"));
  vkui::SetControlText(*this, m_template.errors, errors);
  // Kept for OnBtnPower, which names this card when it asks for confirmation.
  m_nCard = card;
}

void CardStatusDialog::SetPowerStatusData(const QString& state) {
  if (auto* button = findControl<QAbstractButton>(m_template.powerButton)) button->setText(PowerButtonCaption(state));
}

void CardStatusDialog::InitData(const QString& boardType, const QString& port, const QString& revision) {
  vkui::SetControlText(*this, m_template.boardType, boardType);
  vkui::SetControlText(*this, m_template.port, port);
  vkui::SetControlText(*this, m_template.revision, revision);
}

// Does nothing here; OnBtnPower calls it after every press, confirmed or not.
void CardStatusDialog::RefreshDialog() {}

// The group must exist, as it is used without a check. The larger top margin leaves room for its
// title.
QRect CardStatusDialog::SignalReportRect() const {
  QWidget* group = findControl(m_template.reportGroup);
  return group->geometry().adjusted(10, 20, -10, -10);
}

vkreport::ReportControl* CardStatusDialog::CreateSignalReport(int id, const QRect& rect) {
  // Calling again replaces the report, so a pointer from an earlier call is no longer valid; on
  // the first call deleting null does nothing.
  delete m_pReport;
  m_pReport = new vkreport::ReportControl(this);
  vkui::SetCtrlId(m_pReport, id);
  m_pReport->setGeometry(rect);
  m_pReport->setFrameShape(QFrame::StyledPanel);
  m_pReport->SetMultipleSelection(false);
  m_pReport->AllowEdit(false);
  m_pReport->show();
  return m_pReport;
}

bool CardStatusDialog::OnCommand(int id) {
  if (id == m_template.powerButton) {
    OnBtnPower();
    return true;
  }
  return CDialogEx::OnCommand(id);
}

void CardStatusDialog::OnBtnPower() {
  // The caption names the action, not the state: "Turn OFF" means the card is on now. Changing
  // that wording in one place only would break this test.
  const bool on = vkui::ControlText(*this, m_template.powerButton) == QStringLiteral("Turn OFF");
  // Nothing is sent unless the user confirms. The last argument is the wanted state, so a card
  // that is on sends 0 and one that is off sends 1.
  if (ConfirmCardPower(*this, m_template.cardWord, on, m_nCard))
    SendToSelf(*this, vkmsg::WM_FCDLG_CARD_POWER, 0, on ? 0 : 1);
  RefreshDialog();
}

}  // namespace tellan
