/*
 * Shows board records 1 and 2 of the chassis and sends the edited second record back. InitControl
 * does all the loading, both at first display and when a listed notification arrives.
 */
#include "vorlign/controls/SSSCIOBrdConfigCtrl.h"

#include <array>

#include "vorlign/controls/SSSCControl.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"

namespace VkControl {

namespace ssscioboardconfigctrl {

// A member lost or back, a device reconnected, roles changed.
constexpr std::array<uint32_t, 3> kRebuildCodes = {P2_REFRESH_MEMBER_STATE, P2_REFRESH_RECONNECTED,
                                                   P2_REFRESH_ROLE_CHANGE};

}  // namespace ssscioboardconfigctrl

CSSSCIOBrdConfigCtrl::CSSSCIOBrdConfigCtrl(QWidget* parent) : CDlgSSSCIOBrdConfig(parent) {
  // Qt::Widget lets the dialog sit inside its parent instead of opening as a window of its own.
  setWindowFlags(Qt::Widget);
}

// No message reaches a host that is going.
CSSSCIOBrdConfigCtrl::~CSSSCIOBrdConfigCtrl() { DetachHandle(); }

void CSSSCIOBrdConfigCtrl::InitControl() {
  VK_TRY
    const auto chassis = GetChassis();
    if (!chassis) return;
    p2_present_board_data first{}, second{};
    // A failed read is cleared again, so a half-filled record is not shown.
    if (!chassis->GetBoardData(&first, 1)) first = {};
    if (!chassis->GetBoardData(&second, 2)) second = {};
    UpdateCtrlData(&first, &second, chassis->GetBoardCount());
  VK_CATCH_VOID("CSSSCIOBrdConfigCtrl::InitControl()")
}

void CSSSCIOBrdConfigCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  // SC_REFRESH_GENERAL, which the Information and Status pages answer, is not in this page's list,
  // so arriving board data does not reload the fields.
  if (NotifyCodeIn(notify, ssscioboardconfigctrl::kRebuildCodes)) InitControl();
}

void CSSSCIOBrdConfigCtrl::DoSendBoardData2() {
  VK_TRY
    SendBoardData(m_BoardData2);
  VK_CATCH_VOID("CSSSCIOBrdConfigCtrl::DoSendBoardData2()")
}

}  // namespace VkControl
