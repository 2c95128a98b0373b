/*
 * Shows nine texts for each controller of the pair and the sync references of the active one.
 * InitControl gathers each side into a SideTexts, hands it to the dialog and ends with
 * FillSyncData. Notifications either repeat all of that or run the sync step alone, depending on
 * their code.
 */
#include "vorlign/controls/FCFrameInfoCtrl.h"

#include <array>

#include "vorlign/controls/FCFrameTexts.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkFrameController.h"

namespace VkControl {

namespace {

using InfoStep = FcNotifyRow<CFCFrameInfoCtrl>;
// The first three codes refresh just the sync part, which spares the controller texts a refill;
// the last three rebuild both sides and, through InitControl, the sync part too.
constexpr std::array<InfoStep, 6> kInfoNotifySteps = {{
    {0x800, &CFCFrameInfoCtrl::FillSyncData},
    {0x1000, &CFCFrameInfoCtrl::FillSyncData},
    {0x11111112, &CFCFrameInfoCtrl::FillSyncData},
    {0x11111113, &CFCFrameInfoCtrl::InitControl},
    {0x11111115, &CFCFrameInfoCtrl::InitControl},
    {0x20000000, &CFCFrameInfoCtrl::InitControl},
}};

// The nine texts of one side, empty for a missing or offline controller.
struct SideTexts {
  // Tells the dialog whether the controller was there, since empty texts alone would not say so.
  bool found = false;
  QString texts[9];
};

// An offline member returns before any getter is called, so its old identity is not shown as
// current.
SideTexts CollectSide(const std::shared_ptr<CVkFrameController>& member) {
  SideTexts side;
  if (!member || !member->IsActive()) return side;
  side.found = true;
  // The order is a contract with InitControl, which passes the texts by index: 0 is the frame
  // type, 2 the IP address, 8 the strobe. Moving an entry here means changing both calls there.
  const std::string values[9] = {FrameTypeText(*member),
                                 member->GetRedundancyStateText(),
                                 member->GetIPAddress(),
                                 member->GetSerialNumber(),
                                 member->GetMACAddress(),
                                 member->GetBootVersionText(),
                                 member->GetInstallerVersionText(),
                                 member->GetApplicationVersionText(),
                                 std::to_string(member->GetStrobe())};
  for (int i = 0; i < 9; ++i) side.texts[i] = QString::fromStdString(values[i]);
  return side;
}

}  // namespace

CFCFrameInfoCtrl::CFCFrameInfoCtrl(QWidget* parent) : CFCFrameHost(parent) {}
CFCFrameInfoCtrl::~CFCFrameInfoCtrl() = default;

void CFCFrameInfoCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    const SideTexts p = CollectSide(m_pDevice->GetPrimaryFrameController());
    // The strobe, index 8, goes after the found flag, not beside the other eight texts.
    InitPrimaryData(p.texts[0], p.texts[1], p.texts[2], p.texts[3], p.texts[4], p.texts[5], p.texts[6], p.texts[7],
                    p.found, p.texts[8]);
    const SideTexts r = CollectSide(m_pDevice->GetRedundantFrameController());
    InitRedundantData(r.texts[0], r.texts[1], r.texts[2], r.texts[3], r.texts[4], r.texts[5], r.texts[6], r.texts[7],
                      r.found, r.texts[8]);
    FillSyncData();
  VK_CATCH_VOID("CFCFrameInfoCtrl::InitControl()")
}

void CFCFrameInfoCtrl::FillSyncData() {
  VK_TRY
    if (!m_pDevice) return;
    auto active = m_pDevice->GetActiveFrameController();
    // With no active controller the sync texts already on the page stay as they are.
    if (!active) return;
    InitSyncData(
        QString::fromStdString(active->GetSync1StatusText()), QString::fromStdString(active->GetSync1ReferenceText()),
        QString::fromStdString(active->GetSync2StatusText()), QString::fromStdString(active->GetSync2ReferenceText()));
  VK_CATCH_VOID("CFCFrameInfoCtrl::FillSyncData()")
}

void CFCFrameInfoCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    RunNotify<CFCFrameInfoCtrl>(*this, kInfoNotifySteps, notify);
  VK_CATCH_VOID("CFCFrameInfoCtrl::RefreshNotify()")
}

}  // namespace VkControl
