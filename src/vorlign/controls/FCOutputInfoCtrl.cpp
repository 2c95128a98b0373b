/*
 * Writes an output card's identity texts and writes them again whenever notification 0x11111112
 * arrives. The timer handler sets no text itself, it only calls RequestOwnCardData.
 */
#include "vorlign/controls/FCOutputInfoCtrl.h"

#include <array>

#include "vorlign/core/VkException.h"

namespace VkControl {

namespace {

using OutputInfoStep = FcNotifyRow<CFCOutputInfoCtrl>;
// InitControl can be the refresh step because it sets texts only and adds no rows.
constexpr std::array<OutputInfoStep, 1> kOutputInfoNotifySteps = {{
    {0x11111112, &CFCOutputInfoCtrl::InitControl},
}};

}  // namespace

CFCOutputInfoCtrl::CFCOutputInfoCtrl(QWidget* parent) : CFCCardHost(parent) {}
CFCOutputInfoCtrl::~CFCOutputInfoCtrl() = default;

void CFCOutputInfoCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    const auto& card = *m_pDevice;
    // The range is one text, such as "17 - 32" for first output 17 and last output 32.
    InitData(CardText(card.GetBoardTypeText()), CardPortText(card),
             QString::asprintf("%d - %d", card.GetFirstOutput(), card.GetLastOutput()),
             CardText(card.GetRevisionText()));
  VK_CATCH_VOID("CFCOutputInfoCtrl::InitControl()")
}

void CFCOutputInfoCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    RunNotify<CFCOutputInfoCtrl>(*this, kOutputInfoNotifySteps, notify);
  VK_CATCH_VOID("CFCOutputInfoCtrl::RefreshNotify()")
}

void CFCOutputInfoCtrl::RefreshOnTimer() { RequestOwnCardData(m_pDevice); }

}  // namespace VkControl
