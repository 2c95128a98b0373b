/*
 * Shows both controllers' temperatures, the SFP thresholds and the fans. The thresholds and the
 * fan alarm texts come from the active controller, the fan states from the pair. InitControl
 * creates the fan rows and must come first, because the notification steps only refresh rows by
 * fan id.
 */
#include "vorlign/controls/FCFrameStatusCtrl.h"

#include <array>

#include "vorlign/controls/FCFrameTexts.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkFrameController.h"

namespace VkControl {

namespace {

using StatusStep = FcNotifyRow<CFCFrameStatusCtrl>;
// The first three codes refill temperatures and thresholds as well as the fans; 0x80000 is the
// fans alone. AddFans is left out, as it would add the rows again.
constexpr std::array<StatusStep, 4> kStatusNotifySteps = {{
    {0x11111113, &CFCFrameStatusCtrl::FillStatusAndFans},
    {0x11111115, &CFCFrameStatusCtrl::FillStatusAndFans},
    {0x20000000, &CFCFrameStatusCtrl::FillStatusAndFans},
    {0x80000, &CFCFrameStatusCtrl::RefreshFans},
}};

bool StatusMemberOnline(const std::shared_ptr<CVkFrameController>& member) { return member && member->IsActive(); }

QString StatusText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

CFCFrameStatusCtrl::CFCFrameStatusCtrl(QWidget* parent) : CFCFrameHost(parent) {}
CFCFrameStatusCtrl::~CFCFrameStatusCtrl() = default;

void CFCFrameStatusCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    FillStatus();
    AddFans();
  VK_CATCH_VOID("CFCFrameStatusCtrl::InitControl()")
}

void CFCFrameStatusCtrl::FillStatus() {
  VK_TRY
    if (!m_pDevice) return;
    auto primary = m_pDevice->GetPrimaryFrameController();
    auto redundant = m_pDevice->GetRedundantFrameController();
    const bool primaryFound = StatusMemberOnline(primary);
    const bool redundantFound = StatusMemberOnline(redundant);
    // An offline controller is never dereferenced: it passes nullopt as its temperature together
    // with a false found flag.
    InitDataFrameController(primaryFound ? FrameControllerTemperature(*primary) : std::nullopt, primaryFound,
                            redundantFound ? FrameControllerTemperature(*redundant) : std::nullopt, redundantFound);
    auto active = m_pDevice->GetActiveFrameController();
    // Without an active controller the temperatures above are still updated, while the thresholds
    // keep their last texts.
    if (!active) return;
    InitThreshold(StatusText(TemperatureThresholdText(active->GetSFPTempHighThreshold())),
                  StatusText(VoltageThresholdText(active->GetSFPVoltageHighThreshold())),
                  StatusText(VoltageThresholdText(active->GetSFPVoltageLowThreshold())),
                  StatusText(PowerThresholdText(active->GetSFPRxPowerHighThreshold())),
                  StatusText(PowerThresholdText(active->GetSFPRxPowerLowThreshold())),
                  StatusText(PowerThresholdText(active->GetSFPTxPowerHighThreshold())),
                  StatusText(PowerThresholdText(active->GetSFPTxPowerLowThreshold())));
  VK_CATCH_VOID("CFCFrameStatusCtrl::FillStatus()")
}

// One walk serves both adding and refreshing, so the two take the same fans in the same order with
// the same alarm texts.
void CFCFrameStatusCtrl::WalkFans(bool add) {
  if (!m_pDevice) return;
  auto active = m_pDevice->GetActiveFrameController();
  if (!active) return;
  // The walk runs on a local map, so its steps all use the one object.
  const CMapIdToBool fans = m_pDevice->GetFanStatusMap();
  bool good = false;
  // GetFirst and GetNext return the fan id and set good for that fan; a negative id ends the loop.
  // For that reason id stays an int and is narrowed only where it is handed on.
  for (int id = fans.GetFirst(good); id >= 0; id = fans.GetNext(static_cast<uint16_t>(id), good)) {
    const QString alarm = StatusText(active->GetPowerFanAlarmText(id));
    if (add) {
      AddFanRecord(static_cast<uint16_t>(id), good, alarm);
    } else {
      RefreshFanRecord(static_cast<uint16_t>(id), good, alarm);
    }
  }
}

void CFCFrameStatusCtrl::AddFans() {
  VK_TRY
    WalkFans(true);
  VK_CATCH_VOID("CFCFrameStatusCtrl::AddFans()")
}

void CFCFrameStatusCtrl::RefreshFans() {
  VK_TRY
    WalkFans(false);
  VK_CATCH_VOID("CFCFrameStatusCtrl::RefreshFans()")
}

// The fans are refreshed even when FillStatus has stopped early for want of a device or active
// controller; WalkFans makes its own checks.
void CFCFrameStatusCtrl::FillStatusAndFans() {
  FillStatus();
  RefreshFans();
}

void CFCFrameStatusCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    RunNotify<CFCFrameStatusCtrl>(*this, kStatusNotifySteps, notify);
  VK_CATCH_VOID("CFCFrameStatusCtrl::RefreshNotify()")
}

}  // namespace VkControl
