/*
 * Hosts the matrix preset dialog as a page of a system controller. InitControl loads the dialog
 * from the pair's maps and runs again when the pair's roles change, while other notifications
 * leave the page as it is. Messages are offered to RunMatrixCommand first and reach the dialog's
 * own handler only if they are not matrix commands.
 */
#include "vorlign/controls/SCMatrixPresetCtrl.h"

#include "vorlign/controls/SCMatrixCommands.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"

namespace VkControl {

namespace scmatrixpresetctrl {

constexpr int32_t kModel62 = 62;

}  // namespace scmatrixpresetctrl

// Qt::Widget replaces the dialog's window flags, so that the page sits inside its parent and does
// not open as a window of its own.
CSCMatrixPresetCtrl::CSCMatrixPresetCtrl(QWidget* parent) : CDlgMatrixPreset(parent) { setWindowFlags(Qt::Widget); }

// No message reaches a host that is going.
CSCMatrixPresetCtrl::~CSCMatrixPresetCtrl() { DetachHandle(); }

// Without a device the page is left untouched, so InitControl may be called before one is set.
void CSCMatrixPresetCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    InitData(&m_pDevice->GetLevelMap(), &m_pDevice->GetDestinationMap(), &m_pDevice->GetSourceMap(),
             &m_pDevice->GetDestStatusMap(), m_pDevice->GetSubInfoEntityType() == scmatrixpresetctrl::kModel62);
  VK_CATCH_VOID("CSCMatrixPresetCtrl::InitControl()")
}

void CSCMatrixPresetCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    // Only a change of the pair's redundancy state rebuilds the preset page.
    if (notify && notify->code == P2_REFRESH_ROLE_CHANGE) InitControl();
  VK_CATCH_VOID("CSCMatrixPresetCtrl::RefreshNotify()")
}

// Right and bottom are exclusive edges: left 10 and right 110 give a width of 100.
void CSCMatrixPresetCtrl::MoveControl(const VkBDXData::BDX_RECT& r) {
  setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  update();
}

platform::LRESULT CSCMatrixPresetCtrl::OnMessage(platform::Message& m) {
  if (RunMatrixCommand(m_pDevice.get(), m)) return 0;
  return CDlgMatrixPreset::OnMessage(m);
}

}  // namespace VkControl
