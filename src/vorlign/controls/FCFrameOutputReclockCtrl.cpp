/*
 * Offers outputs 1 to the pair's output count and sends one clocking choice for the range picked
 * in the dialog. The range comes with the execute message, the choice from the dialog at that
 * moment, and the active controller carries the command. Without one, nothing is sent.
 */
#include "vorlign/controls/FCFrameOutputReclockCtrl.h"

#include "vkshared/FcDialogMessages.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkFrameController.h"

namespace VkControl {

CFCFrameOutputReclockCtrl::CFCFrameOutputReclockCtrl(QWidget* parent) : CFCFrameHost(parent) {}
CFCFrameOutputReclockCtrl::~CFCFrameOutputReclockCtrl() = default;

void CFCFrameOutputReclockCtrl::InitControl() {
  VK_TRY
    if (m_pDevice) InitData(1, m_pDevice->GetOutputCount());
  VK_CATCH_VOID("CFCFrameOutputReclockCtrl::InitControl()")
}

// No notification changes this page; its range is set by InitControl alone.
void CFCFrameOutputReclockCtrl::RefreshNotify(const P2_STATUS_NOTIFY*) {}

platform::LRESULT CFCFrameOutputReclockCtrl::OnMessage(platform::Message& m) {
  VK_TRY
    if (m.msg != vkmsg::WM_FCDLG_EXECUTE || !m_pDevice) return 0;
    if (auto active = m_pDevice->GetActiveFrameController())
      active->SetOutputReclock(2, static_cast<uint16_t>(m.wParam), static_cast<uint16_t>(m.lParam),
                               static_cast<uint32_t>(GetVideoClocking()));
  VK_CATCH_VOID("CFCFrameOutputReclockCtrl::OnMessage()")
  return 0;
}

}  // namespace VkControl
