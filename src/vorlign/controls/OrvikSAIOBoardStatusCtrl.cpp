/*
 * Shows one board-data record of a standalone board in three parts: general readings, power
 * supplies and fans. InitControl takes the record once and passes the same copy to all three, so
 * they agree with each other. The base class calls it again when new data arrives.
 */
#include "vorlign/controls/OrvikSAIOBoardStatusCtrl.h"

#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkOrvikSASubBoard.h"

namespace VkControl {

COrvikSAIOBoardStatusCtrl::COrvikSAIOBoardStatusCtrl(QWidget* parent) : COrvikSABoardHost(parent) {}
COrvikSAIOBoardStatusCtrl::~COrvikSAIOBoardStatusCtrl() = default;

void COrvikSAIOBoardStatusCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    // A copy: the board's completion threads replace its record under its lock.
    p2_present_board_data record{};
    // Until the board has a record, the page is left untouched.
    if (!m_pDevice->GetBoardDataRecord(&record)) return;
    UpdateCtrlData(&record);
    UpdatePwrSupGridData(&record);
    UpdateFansGridData(&record);
  VK_CATCH_VOID("COrvikSAIOBoardStatusCtrl::InitControl()")
}

void COrvikSAIOBoardStatusCtrl::DoDestroy() {
  VK_TRY
    COrvikSABoardHost::DoDestroy();
  VK_CATCH_VOID("COrvikSAIOBoardStatusCtrl::DoDestroy()")
}

bool COrvikSAIOBoardStatusCtrl::IsNeedShowPowerCtrl() {
  if (!m_pDevice) return false;
  const uint32_t type = m_pDevice->GetBoardType();
  return type == 28 || type == 30 || type == 44;
}

bool COrvikSAIOBoardStatusCtrl::IsNeedShowFanCtrl() { return IsNeedShowPowerCtrl(); }

}  // namespace VkControl
