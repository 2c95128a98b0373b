/*
 * Fills the page with the base address of the system controller behind the matrix when InitControl
 * runs.
 */
#include "vorlign/controls/OrvikSystemInfoCtrl.h"

#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkP2HADevice.h"

namespace VkControl {

COrvikSystemInfoCtrl::COrvikSystemInfoCtrl(QWidget* parent) : COrvikHost(parent) {}
COrvikSystemInfoCtrl::~COrvikSystemInfoCtrl() = default;

void COrvikSystemInfoCtrl::InitControl() {
  VK_TRY
    m_strSysCtrlIP = QStringLiteral("None");
    if (m_pDevice) {
      // The cast gives null for an owner of another kind as well, so "None" set beforehand stays
      // in place.
      if (auto owner = std::dynamic_pointer_cast<CVkP2HADevice>(m_pDevice->GetBelongSysCtrl()))
        m_strSysCtrlIP = QString::fromStdString(owner->GetBaseIP());
    }
    UpdateData(false);
  VK_CATCH_VOID("COrvikSystemInfoCtrl::InitControl()")
}

void COrvikSystemInfoCtrl::DoDestroy() {
  VK_TRY
    COrvikHost::DoDestroy();
  VK_CATCH_VOID("COrvikSystemInfoCtrl::DoDestroy()")
}

}  // namespace VkControl
