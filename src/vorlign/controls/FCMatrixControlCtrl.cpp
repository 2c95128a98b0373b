/*
 * Shows which matrix card of a pair is active or standby and asks for the roles to change.
 * InitControl loads the frame picture and fills the modes; the listed notifications then run
 * FillModes, which reads both cards afresh. OnMessage sends the change to the frame controller
 * pair and does not redraw, so the new roles appear with a later notification.
 */
#include "vorlign/controls/FCMatrixControlCtrl.h"

#include <array>

#include "vkshared/FcDialogMessages.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHAFramecontroller.h"

namespace VkControl {

namespace {

using MatrixControlStep = FcNotifyRow<CFCMatrixControlCtrl>;
// Every code leads to the same full reading of both cards; none of them reloads the frame picture.
constexpr std::array<MatrixControlStep, 6> kMatrixControlNotifySteps = {{
    {0x2, &CFCMatrixControlCtrl::FillModes},
    {0x40000, &CFCMatrixControlCtrl::FillModes},
    {0x100000, &CFCMatrixControlCtrl::FillModes},
    {0x11111112, &CFCMatrixControlCtrl::FillModes},
    {0x11111113, &CFCMatrixControlCtrl::FillModes},
    {0x11111115, &CFCMatrixControlCtrl::FillModes},
}};

// The picture of each frame type code.
struct FramePictureOf {
  int frameType;
  CDlgMatrixControl::enumImageType picture;
};
// A frame type that is not listed here ends up with kImageNone.
constexpr FramePictureOf kFramePictures[] = {{7, CDlgMatrixControl::kImage1821},
                                             {8, CDlgMatrixControl::kImage1821},
                                             {16, CDlgMatrixControl::kImage1822},
                                             {17, CDlgMatrixControl::kImage1822}};

// IsActive tells whether the card is online, IsActiveController whether it holds the active role.
// A missing or offline card is therefore kNotFound before its role is asked, and so is an online
// card with neither role.
CDlgMatrixControl::enumMode CardMode(const MatrixCardPtr& card) {
  if (!card || !card->IsActive()) return CDlgMatrixControl::kNotFound;
  if (card->IsActiveController()) return CDlgMatrixControl::kActive;
  if (card->IsStandbyController()) return CDlgMatrixControl::kStandby;
  return CDlgMatrixControl::kNotFound;
}

// A missing or offline card counts as valid, so its rails are not marked as faulty; its mode
// already shows kNotFound.
bool CardRailsValid(const MatrixCardPtr& card) { return card && card->IsActive() ? card->IsPowerRailsNormal() : true; }

}  // namespace

CFCMatrixControlCtrl::CFCMatrixControlCtrl(QWidget* parent) : CFCCardHost(parent) {}
CFCMatrixControlCtrl::~CFCMatrixControlCtrl() = default;

void CFCMatrixControlCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    LoadCardPicture();
    FillModes();
  VK_CATCH_VOID("CFCMatrixControlCtrl::InitControl()")
}

void CFCMatrixControlCtrl::LoadCardPicture() {
  VK_TRY
    auto pair = m_pDevice ? m_pDevice->GetHAFrameController() : nullptr;
    // Without a pair the frame type is unknown, and the picture stays as it was.
    if (!pair) return;
    const int frameType = pair->GetFrameTypeCode();
    CDlgMatrixControl::enumImageType picture = CDlgMatrixControl::kImageNone;
    for (const FramePictureOf& entry : kFramePictures)
      if (entry.frameType == frameType) picture = entry.picture;
    LoadImageW(picture);
  VK_CATCH_VOID("CFCMatrixControlCtrl::LoadCardPicture()")
}

void CFCMatrixControlCtrl::FillModes() {
  VK_TRY
    if (!m_pDevice) return;
    // The card in the primary position and its partner.
    const MatrixCardPtr primary = m_pDevice->IsPrimaryController() ? m_pDevice : MatrixPartner(m_pDevice);
    // Taken from the primary card and not from the bound one, so each side keeps its place
    // whichever card the page is bound to. Either pointer may be null, which CardMode and
    // CardRailsValid accept.
    const MatrixCardPtr redundant = MatrixPartner(primary);
    InitData(CardMode(primary), CardRailsValid(primary), CardMode(redundant), CardRailsValid(redundant));
  VK_CATCH_VOID("CFCMatrixControlCtrl::FillModes()")
}

void CFCMatrixControlCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    RunNotify<CFCMatrixControlCtrl>(*this, kMatrixControlNotifySteps, notify);
  VK_CATCH_VOID("CFCMatrixControlCtrl::RefreshNotify()")
}

void CFCMatrixControlCtrl::RefreshOnTimer() { RequestMatrixPairData(m_pDevice); }

// Turns the host's bool into the dialog's int. The class name is needed: an unqualified call would
// find this method again and recurse without end.
void CFCMatrixControlCtrl::EnableControl(bool enable) { CDlgMatrixControl::EnableControl(enable ? 1 : 0); }

platform::LRESULT CFCMatrixControlCtrl::OnMessage(platform::Message& m) {
  VK_TRY
    if (!m_pDevice || m.msg != vkmsg::WM_FCDLG_CHANGE_MODE) return 0;
    // The bound card when it is online, else its partner when that is.
    MatrixCardPtr card = m_pDevice->IsActive() ? m_pDevice : nullptr;
    if (!card) {
      MatrixCardPtr partner = MatrixPartner(m_pDevice);
      if (partner && partner->IsActive()) card = partner;
    }
    // With both cards offline there is nobody to switch, and the request is dropped.
    if (!card) return 0;
    auto pair = card->GetHAFrameController();
    if (!pair) return 0;
    // The request flips the role of the chosen card: an active card is sent to standby, any other
    // is made active. The board number is that card's own, which may be the partner's.
    if (!card->IsActiveController()) {
      pair->SetMatrixCardActive(card->GetBoardNumber());
    } else {
      pair->SetMatrixCardStandby(card->GetBoardNumber());
    }
  VK_CATCH_VOID("CFCMatrixControlCtrl::OnMessage()")
  return 0;
}

}  // namespace VkControl
