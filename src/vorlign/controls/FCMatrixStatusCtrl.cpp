/*
 * Shows the health of both matrix cards side by side and passes on their power buttons.
 * InitControl picks the primary card and its partner and lets FillSide write each zone; the listed
 * notifications run it again in full. Power requests go out through the bound card, whichever zone
 * the button is in.
 */
#include "vorlign/controls/FCMatrixStatusCtrl.h"

#include <array>

#include "vkshared/FcDialogMessages.h"
#include "vorlign/controls/FCPageRebuild.h"
#include "vorlign/core/VkException.h"

namespace VkControl {

namespace {

using MatrixStatusStep = FcNotifyRow<CFCMatrixStatusCtrl>;
// Each code rebuilds both sides, as InitControl rereads everything it shows.
constexpr std::array<MatrixStatusStep, 6> kMatrixStatusNotifySteps = {{
    {0x2, &CFCMatrixStatusCtrl::InitControl},
    {0x40000, &CFCMatrixStatusCtrl::InitControl},
    {0x100000, &CFCMatrixStatusCtrl::InitControl},
    {0x11111112, &CFCMatrixStatusCtrl::InitControl},
    {0x11111113, &CFCMatrixStatusCtrl::InitControl},
    {0x11111115, &CFCMatrixStatusCtrl::InitControl},
}};

// The power management kind of a matrix card.
constexpr uint32_t kMatrixPowerKind = 3;

}  // namespace

CFCMatrixStatusCtrl::CFCMatrixStatusCtrl(QWidget* parent) : CFCCardHost(parent) {}
CFCMatrixStatusCtrl::~CFCMatrixStatusCtrl() = default;

void CFCMatrixStatusCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    const MatrixCardPtr primary = PrimaryMatrixCard(m_pDevice);
    FillSide(0, primary);
    if (HasRedundantMatrices(m_pDevice)) {
      FillSide(1, MatrixPartner(primary));
    } else {
      SetSingleStatus();
    }
    // Qt queues this repaint, so it runs after both sides have been filled.
    update();
  VK_CATCH_VOID("CFCMatrixStatusCtrl::InitControl()")
}

void CFCMatrixStatusCtrl::FillSide(int side, const MatrixCardPtr& card) {
  // Both methods take the same parameters, so one member pointer lets the calls below serve either
  // side. Side 0 is the primary card, any other value the redundant one.
  auto init = side == 0 ? &CFCDlgMatrixStatus::InitPrimaryData : &CFCDlgMatrixStatus::InitRedundantData;
  // A missing or offline card clears its side: temperature 0, empty texts and board number 0. The
  // rails are passed as valid so that blank cells are not marked as faults, and the last bool says
  // no card was found.
  if (!card || !card->IsActive()) {
    (this->*init)(0, QString(), true, QString(), true, QString(), true, QString(), true, QString(), QString(),
                  QString(), QString(), QString(), false, 0);
    return;
  }
  QString rails[4];
  bool valid[4] = {true, true, true, true};
  if (card->IsPowerOn()) {
    rails[0] = CardText(card->GetV1Text());
    rails[1] = CardText(card->GetV2Text());
    rails[2] = CardText(card->GetV3Text());
    rails[3] = CardText(card->GetV4Text());
    valid[0] = card->IsV1Normal();
    valid[1] = card->IsV2Normal();
    valid[2] = card->IsV3Normal();
    valid[3] = card->IsV4Normal();
  } else {
    // With the power off the rail readings are not used. All four keep valid at true, so a card
    // that is switched off does not look like one with bad voltages.
    for (QString& rail : rails) rail = QStringLiteral("Power Off");
  }
  const QString power = card->IsPowerOn() ? QStringLiteral("ON") : QStringLiteral("OFF");
  // The power text has a setter of its own for each side and is not among the values given to
  // init.
  if (side == 0) {
    SetPriPowerStatusData(power);
  } else {
    SetRedPowerStatusData(power);
  }
  (this->*init)(card->GetTemperature(), rails[0], valid[0], rails[1], valid[1], rails[2], valid[2], rails[3], valid[3],
                QString::number(card->GetErrorCount()), CardText(card->GetBoardTypeText()),
                CardText(card->GetRedundancyStateText()), CardPortText(*card), CardText(card->GetRevisionText()), true,
                card->GetBoardNumber());
}

void CFCMatrixStatusCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    RunNotify<CFCMatrixStatusCtrl>(*this, kMatrixStatusNotifySteps, notify);
  VK_CATCH_VOID("CFCMatrixStatusCtrl::RefreshNotify()")
}

void CFCMatrixStatusCtrl::RefreshOnTimer() { RequestMatrixPairData(m_pDevice); }

void CFCMatrixStatusCtrl::RefreshDialog() { QueuePageRebuild(m_pDevice); }

// Both payload words are cut to 16 bits, and lParam is passed ahead of wParam. The result is 0
// whether or not the message was handled.
platform::LRESULT CFCMatrixStatusCtrl::OnMessage(platform::Message& m) {
  VK_TRY
    if (!m_pDevice || m.msg != vkmsg::WM_FCDLG_CARD_POWER) return 0;
    // The payload names the card the button belongs to, not the bound card.
    m_pDevice->SetPowerManagement(kMatrixPowerKind, static_cast<uint16_t>(m.lParam), static_cast<uint16_t>(m.wParam));
  VK_CATCH_VOID("CFCMatrixStatusCtrl::OnMessage()")
  return 0;
}

}  // namespace VkControl
