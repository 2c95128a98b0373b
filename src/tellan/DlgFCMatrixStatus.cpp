/*
 * Builds a two-zone page for a pair of matrix cards and turns a click on a zone's power button
 * into a message. One table of control ids drives the layout, the filling and the hiding, and the
 * same side index, 0 for primary and 1 for redundant, also selects the gauge and the stored card
 * number. The Init calls choose between a zone's controls and its not-found label, then fill the
 * controls if the card was found. The power button's caption doubles as the power state: the
 * SetPowerStatus calls write it and the click handler reads it back.
 */
#include "tellan/DlgFCMatrixStatus.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "tellan/FcDialogSupport.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/SliderCtrlEx.h"
#include "vkshared/FcDialogMessages.h"

namespace VkControl {

namespace {

// The controls of one card's zone.
struct MatrixStatusZone {
  int group;
  const char* caption;
  int temperatureGroup, placeholder;
  int railGroup;
  int railLabels[4];
  int railEdits[4];
  int commGroup, errorsLabel, errors;
  int labels[4];  // type, mode, port, revision
  int edits[4];
  int powerButton;
  int notFound;
};
// The rows are filled by position, so their values must follow the field order of the struct
// above. The constructor, the power caption setters, SetSingleStatus and OnCommand repeat some of
// these ids as plain numbers, so a changed id has to be changed there too.
constexpr MatrixStatusZone kMatrixStatusZones[2] = {
    {6082,
     "Primary",
     6100,
     6101,
     6102,
     {6103, 6104, 6105, 6106},
     {6107, 6108, 6109, 6110},
     6111,
     6112,
     6113,
     {6083, 6084, 6085, 6086},
     {6087, 6088, 6089, 6090},
     6248,
     6057},
    {6091,
     "Redundant",
     6114,
     6115,
     6116,
     {6117, 6118, 6119, 6120},
     {6121, 6122, 6123, 6124},
     6125,
     6126,
     6127,
     {6092, 6093, 6094, 6095},
     {6096, 6097, 6098, 6099},
     6249,
     6058},
};
constexpr const char* kMatrixStatusLabels[4] = {"Type", "Mode", "Port", "Revision"};
// InitZone writes this text for a rail in alarm, and the red colouring looks for exactly this
// word, so the two must stay in step.
const QString kRailAlarm = QStringLiteral("Alarm");

}  // namespace

CFCDlgMatrixStatus::CFCDlgMatrixStatus(QWidget* parent) : CDialogEx(IDD, parent) {
  setFixedSize(MapDialogSize(QSize(471, 313)));
  for (int side = 0; side < 2; ++side) {
    const MatrixStatusZone& z = kMatrixStatusZones[side];
    // The zones start at x = 7 and x = 239. The second ends at 239 + 226 = 465, inside the
    // dialog's width of 471.
    const int x = 7 + 232 * side;
    vkui::AddGroup(*this, z.group, QString::fromLatin1(z.caption), QRect(x, 7, 226, 298));
    for (int i = 0; i < 4; ++i) {
      vkui::AddLabel(*this, z.labels[i], QString::fromLatin1(kMatrixStatusLabels[i]),
                     QRect(x + 10, 22 + 18 * i, 40, 10));
      vkui::AddReadOnlyEdit(*this, z.edits[i], QRect(x + 54, 20 + 18 * i, 164, 14));
    }
    vkui::AddGroup(*this, z.temperatureGroup, QStringLiteral("Temperature"), QRect(x + 8, 96, 102, 150));
    vkui::AddReadOnlyEdit(*this, z.placeholder, QRect(x + 14, 108, 90, 132))->hide();
    vkui::AddGroup(*this, z.railGroup, QStringLiteral("Power Rail"), QRect(x + 116, 96, 102, 96));
    for (int i = 0; i < 4; ++i) {
      vkui::AddLabel(*this, z.railLabels[i], QStringLiteral("V%1").arg(i + 1), QRect(x + 122, 112 + 20 * i, 14, 10));
      vkui::AddReadOnlyEdit(*this, z.railEdits[i], QRect(x + 138, 110 + 20 * i, 74, 14))->setAlignment(Qt::AlignCenter);
    }
    vkui::AddGroup(*this, z.commGroup, QStringLiteral("Board Communications"), QRect(x + 116, 198, 102, 48));
    vkui::AddLabel(*this, z.errorsLabel, QStringLiteral("Errors"), QRect(x + 122, 220, 30, 10));
    vkui::AddReadOnlyEdit(*this, z.errors, QRect(x + 154, 218, 58, 14))->setAlignment(Qt::AlignCenter);
    vkui::AddButton(*this, z.powerButton, QStringLiteral("Turn OFF"), QRect(x + 76, 260, 74, 18));
    QLabel* notFound = vkui::AddLabel(*this, z.notFound, tellan::kMatrixNotFound, QRect(x + 8, 140, 210, 12));
    notFound->setAlignment(Qt::AlignCenter);
    notFound->hide();
  }
  // Rails in alarm: an edit whose whole text is "Alarm" is drawn on red.
  tellan::ColourAlarmEdits(*this);
  // 6101 and 6115 are the hidden placeholder edits of the two zones, so the gauges are made after
  // the loop that creates them. InitZone and ShowZone use both pointers without a null check.
  m_pGauges[0] = tellan::MakeGauge(*this, 6101, kPrimaryGaugeId);
  m_pGauges[1] = tellan::MakeGauge(*this, 6115, kRedundantGaugeId);
}

CFCDlgMatrixStatus::~CFCDlgMatrixStatus() = default;

void CFCDlgMatrixStatus::InitPrimaryData(int temperature, const QString& v1, bool v1Valid, const QString& v2,
                                         bool v2Valid, const QString& v3, bool v3Valid, const QString& v4, bool v4Valid,
                                         const QString& errors, const QString& type, const QString& mode,
                                         const QString& port, const QString& revision, bool found, uint16_t card) {
  InitZone(0, temperature, RailTexts{{v1, v2, v3, v4}, {v1Valid, v2Valid, v3Valid, v4Valid}}, errors, type, mode, port,
           revision, found, card);
}

void CFCDlgMatrixStatus::InitRedundantData(int temperature, const QString& v1, bool v1Valid, const QString& v2,
                                           bool v2Valid, const QString& v3, bool v3Valid, const QString& v4,
                                           bool v4Valid, const QString& errors, const QString& type,
                                           const QString& mode, const QString& port, const QString& revision,
                                           bool found, uint16_t card) {
  InitZone(1, temperature, RailTexts{{v1, v2, v3, v4}, {v1Valid, v2Valid, v3Valid, v4Valid}}, errors, type, mode, port,
           revision, found, card);
}

// Visibility is settled first, so a card that has gone swaps its zone for the not-found label even
// though nothing else is updated. Its power button is hidden with the rest, which keeps the old
// card number from being used by a click until the card is found again.
void CFCDlgMatrixStatus::InitZone(int side, int temperature, const RailTexts& rails, const QString& errors,
                                  const QString& type, const QString& mode, const QString& port,
                                  const QString& revision, bool found, uint16_t card) {
  const MatrixStatusZone& z = kMatrixStatusZones[side];
  if (side == 0) {
    SetPriZoneStatus(found);
  } else {
    SetRedZoneStatus(found);
  }
  // A missing card keeps its texts and its card number.
  if (!found) return;
  m_pGauges[side]->SetPosValue(static_cast<float>(temperature));
  const QString texts[4] = {type, mode, port, revision};
  for (int i = 0; i < 4; ++i) vkui::SetControlText(*this, z.edits[i], texts[i]);
  // The flag wins over the text: if the primary card's second rail comes with "3.3" and a false
  // flag, edit 6108 shows "Alarm" and the "3.3" is dropped.
  for (int i = 0; i < 4; ++i) vkui::SetControlText(*this, z.railEdits[i], rails.valid[i] ? rails.text[i] : kRailAlarm);
  vkui::SetControlText(*this, z.errors, errors);
  m_nCards[side] = card;
}

void CFCDlgMatrixStatus::SetPriPowerStatusData(const QString& state) {
  if (auto* button = findControl<QAbstractButton>(6248)) button->setText(tellan::PowerButtonCaption(state));
}

void CFCDlgMatrixStatus::SetRedPowerStatusData(const QString& state) {
  if (auto* button = findControl<QAbstractButton>(6249)) button->setText(tellan::PowerButtonCaption(state));
}

// For a frame with one matrix card. A later InitRedundantData call would show parts of the
// redundant zone again, so this has to come after it.
void CFCDlgMatrixStatus::SetSingleStatus() {
  if (auto* group = findControl<QGroupBox>(6082)) group->setTitle(QStringLiteral("Staus"));
  SetRedZoneStatus(false);
  // SetRedZoneStatus(false) has just made the not-found label 6058 visible and does not touch the
  // group box 6091, so both are hidden here. Hiding 6058 before that call would have no effect.
  vkui::ShowControls(*this, {6091}, false);
  vkui::ShowControls(*this, {6058}, false);
}

// Shows either the card's controls or the not-found label, never both. The group box stays as it
// is, so the label still has its frame, and the placeholder edit is left out because it must
// remain hidden behind the gauge.
void CFCDlgMatrixStatus::ShowZone(int side, bool visible) {
  const MatrixStatusZone& z = kMatrixStatusZones[side];
  vkui::ShowControls(*this, {z.temperatureGroup, z.railGroup, z.commGroup, z.errorsLabel, z.errors, z.powerButton},
                     visible);
  for (int i = 0; i < 4; ++i)
    vkui::ShowControls(*this, {z.labels[i], z.edits[i], z.railLabels[i], z.railEdits[i]}, visible);
  m_pGauges[side]->setVisible(visible);
  vkui::ShowControls(*this, {z.notFound}, !visible);
}

void CFCDlgMatrixStatus::SetPriZoneStatus(bool visible) { ShowZone(0, visible); }
void CFCDlgMatrixStatus::SetRedZoneStatus(bool visible) { ShowZone(1, visible); }

void CFCDlgMatrixStatus::RefreshDialog() {}

bool CFCDlgMatrixStatus::OnCommand(int id) {
  if (id == 6248 || id == 6249) {
    OnBtnPower(id == 6248 ? 0 : 1);
    return true;
  }
  return CDialogEx::OnCommand(id);
}

// The caption names the action, so "Turn OFF" means that the card is on now. On confirmation the
// message carries the card number and the wanted state: 0 to switch off, 1 to switch on. The
// caption is not changed here; it follows when SetPriPowerStatusData or SetRedPowerStatusData is
// called with the new state.
void CFCDlgMatrixStatus::OnBtnPower(int side) {
  const bool on = vkui::ControlText(*this, kMatrixStatusZones[side].powerButton) == QStringLiteral("Turn OFF");
  const int card = m_nCards[side];
  if (tellan::ConfirmCardPower(*this, "Matrix", on, card))
    tellan::SendToSelf(*this, vkmsg::WM_FCDLG_CARD_POWER, static_cast<platform::WPARAM>(card), on ? 0 : 1);
  RefreshDialog();
}

}  // namespace VkControl
