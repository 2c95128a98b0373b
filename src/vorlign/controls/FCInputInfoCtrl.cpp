/*
 * Writes an input card's identity texts and writes them again whenever notification 0x11111112
 * arrives. The timer handler sets no text itself, it only calls RequestOwnCardData.
 */
#include "vorlign/controls/FCInputInfoCtrl.h"

#include <array>

#include "vorlign/core/VkException.h"

namespace VkControl {

namespace {

using InputInfoStep = FcNotifyRow<CFCInputInfoCtrl>;
// InitControl serves as the refresh step, since it reads all four texts anew from the card.
constexpr std::array<InputInfoStep, 1> kInputInfoNotifySteps = {{
    {0x11111112, &CFCInputInfoCtrl::InitControl},
}};

}  // namespace

CFCInputInfoCtrl::CFCInputInfoCtrl(QWidget* parent) : CFCCardHost(parent) {}
CFCInputInfoCtrl::~CFCInputInfoCtrl() = default;

void CFCInputInfoCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    const auto& card = *m_pDevice;
    // The range is one text, such as "1 - 8" for first input 1 and last input 8.
    InitData(CardText(card.GetBoardTypeText()), CardPortText(card),
             QString::asprintf("%d - %d", card.GetFirstInput(), card.GetLastInput()), CardText(card.GetRevisionText()));
  VK_CATCH_VOID("CFCInputInfoCtrl::InitControl()")
}

void CFCInputInfoCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    RunNotify<CFCInputInfoCtrl>(*this, kInputInfoNotifySteps, notify);
  VK_CATCH_VOID("CFCInputInfoCtrl::RefreshNotify()")
}

void CFCInputInfoCtrl::RefreshOnTimer() { RequestOwnCardData(m_pDevice); }

}  // namespace VkControl
