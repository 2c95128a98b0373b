#include "vorlign/controls/SSSCIOBrdInfoCtrl.h"

#include <array>

#include "vorlign/controls/SSSCControl.h"
#include "vorlign/core/VkException.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace VkControl {

namespace ssscioboardinfoctrl {

// Board data arrived, a member lost or back, a device reconnected, roles changed.
constexpr std::array<uint32_t, 4> kRebuildCodes = {SC_REFRESH_GENERAL, P2_REFRESH_MEMBER_STATE, P2_REFRESH_RECONNECTED,
                                                   P2_REFRESH_ROLE_CHANGE};

}  // namespace ssscioboardinfoctrl

CSSSCIOBrdInfoCtrl::CSSSCIOBrdInfoCtrl(QWidget* parent) : CDlgSSSCIOBrdInfo(parent) { setWindowFlags(Qt::Widget); }

// No message reaches a host that is going.
CSSSCIOBrdInfoCtrl::~CSSSCIOBrdInfoCtrl() { DetachHandle(); }

void CSSSCIOBrdInfoCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    const int type = m_pDevice->GetBoardType();
    // The two-board types carry their own FPGA version; the others show the
    // chassis controller's CPLD version.
    std::string version;
    if (IsTwoBoardType(type)) {
      version = m_pDevice->GetFPGAVersionString();
    } else if (const auto chassis = GetChassis()) {
      version = chassis->GetControllerCPLDVersionString();
    }
    InitData(QString::fromStdString(CVkDBHarnwell::GetBoardEntityTypeDescription(type)),
             QString::fromStdString(m_pDevice->GetOffsetInfo()), QString::fromStdString(version));
  VK_CATCH_VOID("CSSSCIOBrdInfoCtrl::InitControl()")
}

void CSSSCIOBrdInfoCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  if (NotifyCodeIn(notify, ssscioboardinfoctrl::kRebuildCodes)) InitControl();
}

}  // namespace VkControl
