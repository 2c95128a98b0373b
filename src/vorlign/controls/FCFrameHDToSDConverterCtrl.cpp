/*
 * Offers the frame's outputs, from 1 to the pair's output count, and sends one video mode for the
 * range chosen in the dialog. The execute message brings the range in wParam and lParam, while the
 * picture options are read from the dialog when the message arrives. Without an active controller
 * nothing is sent.
 */
#include "vorlign/controls/FCFrameHDToSDConverterCtrl.h"

#include "vkshared/FcDialogMessages.h"
#include "vorlign/controls/FCVideoWord.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkFrameController.h"

namespace VkControl {

CFCFrameHDToSDConverterCtrl::CFCFrameHDToSDConverterCtrl(QWidget* parent) : CFCFrameHost(parent) {}
CFCFrameHDToSDConverterCtrl::~CFCFrameHDToSDConverterCtrl() = default;

void CFCFrameHDToSDConverterCtrl::InitControl() {
  VK_TRY
    if (m_pDevice) InitData(1, m_pDevice->GetOutputCount());
  VK_CATCH_VOID("CFCFrameHDToSDConverterCtrl::InitControl()")
}

// Notifications leave the page alone, so the output range is the one InitControl last set.
void CFCFrameHDToSDConverterCtrl::RefreshNotify(const P2_STATUS_NOTIFY*) {}

platform::LRESULT CFCFrameHDToSDConverterCtrl::OnMessage(platform::Message& m) {
  VK_TRY
    if (m.msg != vkmsg::WM_FCDLG_EXECUTE || !m_pDevice) return 0;
    const uint32_t word = FcOutputVideoWord(IsAspect4X3(), IsSafeGraticule(), IsSideCrop(), IsFocusMode());
    if (auto active = m_pDevice->GetActiveFrameController())
      active->SetOutputVideoMode(2, static_cast<uint16_t>(m.wParam), static_cast<uint16_t>(m.lParam), word);
  VK_CATCH_VOID("CFCFrameHDToSDConverterCtrl::OnMessage()")
  return 0;
}

}  // namespace VkControl
