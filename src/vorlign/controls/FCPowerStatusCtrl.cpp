/*
 * Fills the page with one power supply's readings as finished text, except the temperature, which
 * goes to the dialog unformatted. The timer only requests card data; the page is filled again when
 * a notification code in the step table runs InitControl.
 */
#include "vorlign/controls/FCPowerStatusCtrl.h"

#include <array>

#include "vorlign/core/VkException.h"

namespace VkControl {

namespace {

using PowerStatusStep = FcNotifyRow<CFCPowerStatusCtrl>;
// Both codes refill the whole page, so InitControl must stay repeatable.
constexpr std::array<PowerStatusStep, 2> kPowerStatusNotifySteps = {{
    {0x40000, &CFCPowerStatusCtrl::InitControl},
    {0x11111112, &CFCPowerStatusCtrl::InitControl},
}};

}  // namespace

CFCPowerStatusCtrl::CFCPowerStatusCtrl(QWidget* parent) : CFCCardHost(parent) {}
CFCPowerStatusCtrl::~CFCPowerStatusCtrl() = default;

void CFCPowerStatusCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    const CVkFrameControllerPower& p = *m_pDevice;
    // Two decimals, at least four characters wide: 3.14159 shows as "3.14 A".
    InitDataPower(CardText(p.GetBoardTypeText()), QString::number(p.GetErrorCount()),
                  QString::asprintf("%4.2f A", p.GetCurrent()), QString::asprintf("%4.2f V", p.GetVoltage()),
                  QString::asprintf("%4.2f W", p.GetPower()), CardText(p.GetRevisionText()), CardPortText(p),
                  p.GetTemperature());
  VK_CATCH_VOID("CFCPowerStatusCtrl::InitControl()")
}

void CFCPowerStatusCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    RunNotify<CFCPowerStatusCtrl>(*this, kPowerStatusNotifySteps, notify);
  VK_CATCH_VOID("CFCPowerStatusCtrl::RefreshNotify()")
}

void CFCPowerStatusCtrl::RefreshOnTimer() { RequestOwnCardData(m_pDevice); }

}  // namespace VkControl
