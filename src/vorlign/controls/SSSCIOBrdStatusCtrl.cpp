#include "vorlign/controls/SSSCIOBrdStatusCtrl.h"

#include <array>

#include "vorlign/controls/SSSCControl.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"

namespace VkControl {

namespace ssscioboardstatusctrl {

// Board data arrived, roles changed.
constexpr std::array<uint32_t, 2> kRebuildCodes = {SC_REFRESH_GENERAL, P2_REFRESH_ROLE_CHANGE};

}  // namespace ssscioboardstatusctrl

CSSSCIOBrdStatusCtrl::CSSSCIOBrdStatusCtrl(QWidget* parent) : CDlgSSSCIOBrdStatus(parent) {
  setWindowFlags(Qt::Widget);
}

// No message reaches a host that is going.
CSSSCIOBrdStatusCtrl::~CSSSCIOBrdStatusCtrl() { DetachHandle(); }

void CSSSCIOBrdStatusCtrl::InitControl() {
  VK_TRY
    const auto chassis = GetChassis();
    if (!chassis) return;
    p2_present_subentity_status_data status{};
    if (!chassis->GetCPLDVersionString(status.bytes)) status = {};
    // A two-board type reads its own record and the next; any other board
    // reads boards 1 and 2, whatever its own id.
    const bool own = IsTwoBoardType(m_pDevice->GetBoardType());
    const auto board = static_cast<uint16_t>(own ? m_pDevice->GetBoardKey() : 1);
    const auto next = static_cast<uint16_t>(board + 1);
    p2_present_board_data first{}, second{};
    p2_present_board_parameter_data parameters{};
    if (!chassis->GetBoardData(&first, board)) first = {};
    if (!chassis->GetBoardData(&second, next)) second = {};
    if (!chassis->GetBoardParameterData(&parameters, next)) parameters = {};
    UpdateCtrlData(&status, &first, &second, &parameters, chassis->GetBoardCount(), own);
  VK_CATCH_VOID("CSSSCIOBrdStatusCtrl::InitControl()")
}

void CSSSCIOBrdStatusCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  if (NotifyCodeIn(notify, ssscioboardstatusctrl::kRebuildCodes)) InitControl();
}

void CSSSCIOBrdStatusCtrl::RefreshOnTimer() {
  VK_TRY
    // The tick is no user command: without an active controller it waits.
    const auto pair = GetPair();
    if (const auto active = pair ? pair->GetActiveSystemController() : nullptr) active->RefreshBoardStatus();
  VK_CATCH_VOID("CSSSCIOBrdStatusCtrl::RefreshOnTimer()")
}

void CSSSCIOBrdStatusCtrl::DoSendBoardData2() {
  VK_TRY
    SendBoardData(m_BoardData2);
  VK_CATCH_VOID("CSSSCIOBrdStatusCtrl::DoSendBoardData2()")
}

void CSSSCIOBrdStatusCtrl::DoSendBoardParameterData() {
  VK_TRY
    SendBoardParameterData(m_BoardParameterData);
  VK_CATCH_VOID("CSSSCIOBrdStatusCtrl::DoSendBoardParameterData()")
}

}  // namespace VkControl
