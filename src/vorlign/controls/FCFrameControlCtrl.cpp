/*
 * Fills the Controls page from both controllers of the bound pair and turns the page's messages
 * into commands. InitControl and the notification table lead to the same fill steps, so the first
 * display and later updates agree. The command handler does not refill the page itself; that
 * happens when a notification listed in the table arrives.
 */
#include "vorlign/controls/FCFrameControlCtrl.h"

#include <array>

#include "vkshared/FcDialogMessages.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkFrameController.h"

namespace VkControl {

namespace {

using ControlStep = FcNotifyRow<CFCFrameControlCtrl>;
// Code 0x1 touches the take-over data alone; the other three refill the modes as well. A code with
// no row runs nothing.
constexpr std::array<ControlStep, 4> kControlNotifySteps = {{
    {0x1, &CFCFrameControlCtrl::FillTakeOverData},
    {0x11111113, &CFCFrameControlCtrl::RebuildModes},
    {0x11111115, &CFCFrameControlCtrl::RebuildModes},
    {0x20000000, &CFCFrameControlCtrl::RebuildModes},
}};

// Offline is tested first, so a missing or inactive member gives kNotFound whatever its role.
// Single comes before the active or standby question, so a lone controller shows neither.
int SideMode(const std::shared_ptr<CVkFrameController>& member) {
  if (!member || !member->IsActive()) return CDlgFrameControllerControl::kNotFound;
  if (member->IsSingle()) return CDlgFrameControllerControl::kSingle;
  return member->IsActiveController() ? CDlgFrameControllerControl::kActive : CDlgFrameControllerControl::kStandby;
}

QString SideAddress(const std::shared_ptr<CVkFrameController>& member) {
  return member ? QString::fromStdString(member->GetIPAddress()) : QString();
}

// The test on member matters: with no active controller and no such member, comparing two null
// pointers would give true.
bool IsTheActive(const std::shared_ptr<CVkHAFrameController>& pair, const std::shared_ptr<CVkFrameController>& member) {
  return pair && member && pair->GetActiveFrameController() == member;
}

}  // namespace

CFCFrameControlCtrl::CFCFrameControlCtrl(QWidget* parent) : CFCFrameHost(parent) {}
CFCFrameControlCtrl::~CFCFrameControlCtrl() = default;

void CFCFrameControlCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    FillModeData();
    FillTakeOverData();
  VK_CATCH_VOID("CFCFrameControlCtrl::InitControl()")
}

void CFCFrameControlCtrl::FillModeData() {
  VK_TRY
    if (!m_pDevice) return;
    auto primary = m_pDevice->GetPrimaryFrameController();
    auto redundant = m_pDevice->GetRedundantFrameController();
    InitData(SideMode(primary), SideAddress(primary), SideMode(redundant), SideAddress(redundant));
  VK_CATCH_VOID("CFCFrameControlCtrl::FillModeData()")
}

void CFCFrameControlCtrl::FillTakeOverData() {
  VK_TRY
    if (!m_pDevice) return;
    InitTakeOverData(m_pDevice->IsSupportRedundantMatrix(), IsAutoOfMatrix());
  VK_CATCH_VOID("CFCFrameControlCtrl::FillTakeOverData()")
}

void CFCFrameControlCtrl::RebuildModes() {
  InitControl();
  FillTakeOverData();
}

bool CFCFrameControlCtrl::IsPrimatyActive() const {
  return m_pDevice && IsTheActive(m_pDevice, m_pDevice->GetPrimaryFrameController());
}

bool CFCFrameControlCtrl::IsRedauntActive() const {
  return m_pDevice && IsTheActive(m_pDevice, m_pDevice->GetRedundantFrameController());
}

// The top bit of the changeover word means automatic: 0x80000001 gives true, 0x00000001 gives
// false. Without a device the answer is false, the same as manual.
bool CFCFrameControlCtrl::IsAutoOfMatrix() const {
  return m_pDevice && (m_pDevice->GetChangeoverWord() & 0x80000000u) != 0;
}

void CFCFrameControlCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    RunNotify<CFCFrameControlCtrl>(*this, kControlNotifySteps, notify);
  VK_CATCH_VOID("CFCFrameControlCtrl::RefreshNotify()")
}

platform::LRESULT CFCFrameControlCtrl::OnMessage(platform::Message& m) {
  VK_TRY
    if (!m_pDevice) return 0;
    if (m.msg == vkmsg::WM_FCDLG_CHANGE_MODE) {
      // The pair sends only to a member that is online.
      if (m.lParam == 1) {
        m_pDevice->MakePrimaryActive();
      } else {
        // Any lParam other than 1 selects the redundant controller.
        m_pDevice->MakeRedundantActive();
      }
    } else if (m.msg == vkmsg::WM_FCDLG_TAKE_OVER) {
      auto active = m_pDevice->GetActiveFrameController();
      if (!active) return 0;
      // The button is a toggle: the message carries no wanted state, so the command is the
      // opposite of what the pair's changeover word says now.
      if (IsAutoOfMatrix()) {
        active->SetManualChangeOver();
      } else {
        active->SetAutoChangeOver();
      }
    }
  VK_CATCH_VOID("CFCFrameControlCtrl::OnMessage()")
  return 0;
}

}  // namespace VkControl
