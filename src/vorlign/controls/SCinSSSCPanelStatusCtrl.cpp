/*
 * Hosts the small-scale panel dialog on the bound pair. Notifications either pass a status change
 * on to the dialog or fill it again, and the timer only requests data. Both resets first look up
 * the active controller and do nothing without one.
 */
#include "vorlign/controls/SCinSSSCPanelStatusCtrl.h"

#include "vkshared/messages.h"
#include "vorlign/controls/PanelStatusHost.h"
#include "vorlign/controls/SCMatrixCommands.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"

namespace VkControl {

CSCinSSSCPanelStatusCtrl::CSCinSSSCPanelStatusCtrl(QWidget* parent) : CDlgSSSCPanelStatus(parent) {
  setWindowFlags(Qt::Widget);
}

// No message reaches a host that is going.
CSCinSSSCPanelStatusCtrl::~CSCinSSSCPanelStatusCtrl() { DetachHandle(); }

void CSCinSSSCPanelStatusCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    // The names come from the model: kept alive while the dialog reads it.
    std::shared_ptr<CSCCommonCfg> model = m_pDevice->GetConfiguration();
    // Comes before InitData(), which gets the model as a raw pointer and so cannot keep it alive
    // by itself.
    KeepShownModel(this, model);
    InitData(&m_pDevice->GetPanelStatusMap(), model.get());
  VK_CATCH_VOID("CSCinSSSCPanelStatusCtrl::InitControl()")
}

void CSCinSSSCPanelStatusCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    if (!notify) return;
    // The two values travel inside the message, so a status change goes to the dialog without the
    // refill that the other two codes cause.
    if (notify->code == SC_REFRESH_PANEL_STATUS)
      platform::PostMessage(GetSafeHwnd(), vkmsg::UM_PANEL_STATUS_CHANGED, notify->value1, notify->value2);
    else if (notify->code == SC_REFRESH_GENERAL || notify->code == P2_REFRESH_ROLE_CHANGE)
      InitControl();
  VK_CATCH_VOID("CSCinSSSCPanelStatusCtrl::RefreshNotify()")
}

// The pair asks its active controller; without one it sends nothing.
void CSCinSSSCPanelStatusCtrl::RefreshOnTimer() {
  if (m_pDevice) m_pDevice->RequestPanelStatusData();
}

void CSCinSSSCPanelStatusCtrl::DoResetAllPanels() {
  VK_TRY
    if (!ConfirmResetAllPanels(*this)) return;
    // The controller found here only decides whether to go on; the reset itself is called on the
    // pair.
    if (ActiveControllerFor(m_pDevice.get(), "Reset all panels")) m_pDevice->ResetAllPanels();
  VK_CATCH_VOID("CSCinSSSCPanelStatusCtrl::DoResetAllPanels()")
}

platform::LRESULT CSCinSSSCPanelStatusCtrl::OnMessage(platform::Message& m) {
  // The row's reset is called on the active controller itself. The casts keep the low 16 bits of
  // wParam, so 65538 would become 2, and the low 32 bits of lParam. The message counts as handled
  // even when no controller is active.
  if (m.msg != vkmsg::WM_SC_PANEL_STATUS_BUTTON) return CDlgSSSCPanelStatus::OnMessage(m);
  VK_TRY
    if (auto active = ActiveControllerFor(m_pDevice.get(), "Reset panel"))
      active->ResetPanel(static_cast<uint16_t>(m.wParam), static_cast<uint32_t>(m.lParam));
  VK_CATCH_VOID("CSCinSSSCPanelStatusCtrl::OnMessage()")
  return 0;
}

}  // namespace VkControl
