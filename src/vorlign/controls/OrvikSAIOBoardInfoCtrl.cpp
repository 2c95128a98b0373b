/*
 * Shows a standalone board's identity and version texts. InitControl reads them from the device on
 * each call and keeps none, so the base class can refresh the page simply by calling it again when
 * board data arrives. Without a device the page is left as it is.
 */
#include "vorlign/controls/OrvikSAIOBoardInfoCtrl.h"

#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkOrvikSASubBoard.h"

namespace VkControl {

COrvikSAIOBoardInfoCtrl::COrvikSAIOBoardInfoCtrl(QWidget* parent) : COrvikSABoardHost(parent) {}
COrvikSAIOBoardInfoCtrl::~COrvikSAIOBoardInfoCtrl() = default;

void COrvikSAIOBoardInfoCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    auto q = [](const std::string& s) { return QString::fromStdString(s); };
    InitData(q(m_pDevice->GetBoardTypeName()), q(m_pDevice->GetSerialNumber()), q(m_pDevice->GetPortRangeText()),
             q(m_pDevice->GetSyncReferenceText()));
    InitVersionData(q(m_pDevice->GetCPLDVersionText()), q(m_pDevice->GetV4VersionText()),
                    q(m_pDevice->GetAlteraVersionString()));
  VK_CATCH_VOID("COrvikSAIOBoardInfoCtrl::InitControl()")
}

void COrvikSAIOBoardInfoCtrl::DoDestroy() {
  VK_TRY
    COrvikSABoardHost::DoDestroy();
  VK_CATCH_VOID("COrvikSAIOBoardInfoCtrl::DoDestroy()")
}

}  // namespace VkControl
