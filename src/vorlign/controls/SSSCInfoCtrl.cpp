#include "vorlign/controls/SSSCInfoCtrl.h"

#include <array>

#include "vorlign/core/VkException.h"

namespace VkControl {

namespace ssscinfoctrl {

// A member lost or back, a device reconnected, the pair's roles changed.
constexpr std::array<uint32_t, 3> kRebuildCodes = {P2_REFRESH_MEMBER_STATE, P2_REFRESH_RECONNECTED,
                                                   P2_REFRESH_ROLE_CHANGE};

}  // namespace ssscinfoctrl

CSSSCInfoCtrl::CSSSCInfoCtrl(QWidget* parent) : CDlgSSSCInfo(parent) { setWindowFlags(Qt::Widget); }

// No message reaches a host that is going.
CSSSCInfoCtrl::~CSSSCInfoCtrl() { DetachHandle(); }

void CSSSCInfoCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    InitData(QString::fromStdString(BoardOneTypeName(*m_pDevice)),
             QString::fromStdString(m_pDevice->GetSerialNumber()));
    InitVersionData(QString::fromStdString(m_pDevice->GetControllerCPLDVersionString()));
  VK_CATCH_VOID("CSSSCInfoCtrl::InitControl()")
}

void CSSSCInfoCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  if (NotifyCodeIn(notify, ssscinfoctrl::kRebuildCodes)) InitControl();
}

void CSSSCInfoCtrl::DoDestroy() {
  VK_TRY
    close();
  VK_CATCH_VOID("CSSSCInfoCtrl::DoDestroy()")
}

}  // namespace VkControl
