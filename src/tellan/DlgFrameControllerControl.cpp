/*
 * Shows the address and mode of two frame controllers and turns clicks on the mode radios and the
 * take-over button into messages. InitData fills each side through InitSide, which also decides
 * which of the side's controls are visible. Clicks arrive in OnCommand; a mode radio is looked up
 * in a table that says when to ignore it, what to send and what to tick again after a No. Nothing
 * is stored here: the current state comes from the hooks, and the texts change when the Init
 * methods are called again.
 */
#include "tellan/DlgFrameControllerControl.h"

#include <QGroupBox>
#include <QLabel>

#include "tellan/FcDialogSupport.h"
#include "vkdialog/DialogLayout.h"
#include "vkshared/FcDialogMessages.h"

namespace VkControl {

namespace {

// The controls of one side, shown or hidden together.
struct ControlZone {
  int ipLabel, ip, modeLabel, mode, setModeLabel, activeRadio, standbyRadio, notFound;
};
// Index 0 is the primary side and index 1 the redundant one. Each standby radio's id is its active
// radio's id plus one, which OnModeRadio relies on.
constexpr ControlZone kControlZones[2] = {{6051, 6041, 6052, 6042, 6053, 6045, 6046, 6057},
                                          {6054, 6043, 6055, 6044, 6056, 6047, 6048, 6058}};

// The mode radios: which hook decides, the state that makes a click do
// nothing, the message's lParam and the radio ticked again on No.
struct ModeRadio {
  int id;
  bool primaryHook;
  bool nothingWhenActive;
  platform::LPARAM lParam;
  int backOnNo;
};
// The lParam names the side that is to become active: 1 for the primary, 0 for the redundant.
// Primary to standby (6046) and redundant to active (6047) therefore send the same 0, as they ask
// for the same result.
constexpr ModeRadio kModeRadios[4] = {{6045, true, true, 1, 6046},
                                      {6046, true, false, 0, 6045},
                                      {6047, false, true, 0, 6048},
                                      {6048, false, false, 1, 6047}};

// The group box, its label, the button and the mode text, which InitTakeOverData shows or hides
// together.
constexpr int kTakeOverIds[4] = {6223, 6024, 6224, 6225};

}  // namespace

CDlgFrameControllerControl::CDlgFrameControllerControl(QWidget* parent) : CDialogEx(IDD, parent) {
  setFixedSize(MapDialogSize(QSize(354, 225)));
  const char* captions[2] = {"Primary", "Redundant"};
  for (int side = 0; side < 2; ++side) {
    const ControlZone& z = kControlZones[side];
    // The groups start at x = 7 and x = 181. The controls are placed within their group, so both
    // sides use the same rectangles.
    QGroupBox* group =
        vkui::AddGroup(*this, -1, QString::fromLatin1(captions[side]), QRect(7 + 174 * side, 7, 166, 118));
    vkui::AddLabel(*this, z.ipLabel, QStringLiteral("IP Address"), QRect(8, 20, 50, 10), group);
    vkui::AddReadOnlyEdit(*this, z.ip, QRect(62, 18, 96, 14), group);
    vkui::AddLabel(*this, z.modeLabel, QStringLiteral("Mode"), QRect(8, 44, 50, 10), group);
    vkui::AddReadOnlyEdit(*this, z.mode, QRect(62, 42, 96, 14), group);
    vkui::AddLabel(*this, z.setModeLabel, QStringLiteral("Set Mode"), QRect(8, 72, 50, 10), group);
    vkui::AddRadio(*this, z.activeRadio, QStringLiteral("Activce"), QRect(62, 70, 46, 12), group);
    vkui::AddRadio(*this, z.standbyRadio, QStringLiteral("Standby"), QRect(110, 70, 50, 12), group);
    QLabel* notFound = vkui::AddLabel(*this, z.notFound, tellan::kNotFound, QRect(8, 54, 150, 12), group);
    notFound->setAlignment(Qt::AlignCenter);
    notFound->hide();
  }
  QGroupBox* takeOver =
      vkui::AddGroup(*this, 6223, QStringLiteral("Matrix board take over mode setting"), QRect(7, 134, 340, 60));
  vkui::AddLabel(*this, 6024, QStringLiteral("Mode"), QRect(8, 26, 30, 10), takeOver);
  vkui::AddReadOnlyEdit(*this, 6225, QRect(40, 24, 150, 14), takeOver);
  vkui::AddButton(*this, 6224, QStringLiteral("Change Mode"), QRect(200, 23, 70, 16), takeOver);
}

CDlgFrameControllerControl::~CDlgFrameControllerControl() = default;

void CDlgFrameControllerControl::InitData(int primaryMode, const QString& primaryIP, int redundantMode,
                                          const QString& redundantIP) {
  InitSide(0, primaryMode, primaryIP);
  InitSide(1, redundantMode, redundantIP);
}

void CDlgFrameControllerControl::InitSide(int side, int mode, const QString& ip) {
  const ControlZone& z = kControlZones[side];
  const auto zone = {z.ipLabel, z.ip, z.modeLabel, z.mode, z.setModeLabel, z.activeRadio, z.standbyRadio};
  // This kNotFound is the enum value 0 of the class; the constructor uses tellan::kNotFound, which
  // is the label's text. The address and mode keep their old texts while hidden.
  if (mode == kNotFound) {
    vkui::ShowControls(*this, zone, false);
    vkui::ShowControls(*this, {z.notFound}, true);
    return;
  }
  // Everything is shown before the mode is looked at, because a side that was single before has
  // its radios hidden and needs them back when it turns active or standby.
  vkui::ShowControls(*this, zone, true);
  vkui::ShowControls(*this, {z.notFound}, false);
  vkui::SetControlText(*this, z.ip, ip);
  switch (mode) {
    case kSingle:
      vkui::SetControlText(*this, z.mode, tellan::kModeSingle);
      vkui::ShowControls(*this, {z.setModeLabel, z.activeRadio, z.standbyRadio}, false);
      break;
    case kActive:
      vkui::SetControlText(*this, z.mode, tellan::kModeActive);
      tellan::TickRadio(*this, z.activeRadio, z.standbyRadio, z.activeRadio);
      break;
    case kStandby:
      vkui::SetControlText(*this, z.mode, tellan::kModeStandby);
      tellan::TickRadio(*this, z.activeRadio, z.standbyRadio, z.standbyRadio);
      break;
    default:
      break;  // the mode text and radios stay as they were
  }
}

// When hidden, the mode text is left as it was, so the automatic flag counts only together with
// show.
void CDlgFrameControllerControl::InitTakeOverData(bool show, bool automatic) {
  for (int id : kTakeOverIds)
    if (QWidget* w = findControl(id)) w->setVisible(show);
  if (show)
    vkui::SetControlText(*this, 6225,
                         automatic ? QStringLiteral("Auto Change Over") : QStringLiteral("Manual Change Over"));
}

void CDlgFrameControllerControl::EnableControl(bool enable) {
  for (int id : {6045, 6046, 6047, 6048, 6224})
    if (QWidget* w = findControl(id)) w->setEnabled(enable);
}

// With this default a click on an active radio (6045, 6047) leads to the question, while a click
// on a standby radio (6046, 6048) is dropped, since the side already counts as not active.
bool CDlgFrameControllerControl::IsPrimatyActive() const { return false; }
bool CDlgFrameControllerControl::IsRedauntActive() const { return false; }
bool CDlgFrameControllerControl::IsAutoOfMatrix() const { return false; }

bool CDlgFrameControllerControl::OnCommand(int id) {
  for (const ModeRadio& radio : kModeRadios) {
    if (radio.id == id) {
      OnModeRadio(id);
      return true;
    }
  }
  if (id == 6224) {
    OnTakeOver();
    return true;
  }
  return CDialogEx::OnCommand(id);
}

void CDlgFrameControllerControl::OnModeRadio(int id) {
  for (const ModeRadio& radio : kModeRadios) {
    if (radio.id != id) continue;
    const bool active = radio.primaryHook ? IsPrimatyActive() : IsRedauntActive();
    // The click asks for what is already so. With the primary active, 6045 gives true == true and
    // stops here, while 6046 gives true against false and goes on to the question.
    if (active == radio.nothingWhenActive) return;
    const int first = radio.primaryHook ? 6045 : 6047;
    if (MessageBox(QStringLiteral("Do you want to change the mode?"), QStringLiteral("Change Mode"),
                   MB_YESNO | MB_ICONQUESTION) != IDYES) {
      // The click has already moved the tick, so a No has to put it back on the other radio of the
      // pair: after 6045 that is 6046.
      tellan::TickRadio(*this, first, first + 1, radio.backOnNo);
      return;
    }
    tellan::SendToSelf(*this, vkmsg::WM_FCDLG_CHANGE_MODE, 0, radio.lParam);
    return;
  }
}

// The message carries no target mode, both parameters being 0, so the receiver must know the
// present mode itself. The text in 6225 stays until InitTakeOverData is called.
void CDlgFrameControllerControl::OnTakeOver() {
  if (MessageBox(QStringLiteral("Do you want to change the mode?"), QStringLiteral("Change take over mode"),
                 MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  tellan::SendToSelf(*this, vkmsg::WM_FCDLG_TAKE_OVER, 0, 0);
}

}  // namespace VkControl
