/*
 * Shows both controllers of a redundant pair in the redundancy dialog and passes a confirmed
 * change on to the pair. InitControl reads modes and addresses from the pair afresh, and three
 * notification codes run it again. With no pair bound, the page is not filled and both active
 * tests answer false.
 */
#include "vorlign/controls/HADeviceDuleChgCtrl.h"

#include "vkshared/messages.h"
#include "vorlign/controls/SCPairMembers.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkP2HADevice.h"

namespace VkControl {

namespace hadeviceddulechgctrl {

// The mode the page shows for one member of the pair.
int ModeOf(const CVkP2HADevice& pair, const CVkP2HADevice::ControllerPtr& controller) {
  // The order matters: a missing member must not be dereferenced, and a single unit shows as
  // single even if it is also the active controller.
  if (!IsPresentMember(controller)) return CDlgRedundancy::kNotFound;
  if (controller->IsSingle()) return CDlgRedundancy::kSingle;
  return controller == pair.GetActiveController() ? CDlgRedundancy::kActive : CDlgRedundancy::kStandby;
}

// A missing member gets an empty address beside its not-found mode.
QString AddressOf(const CVkP2HADevice::ControllerPtr& controller) {
  return IsPresentMember(controller) ? QString::fromStdString(controller->GetIPAddress()) : QString();
}

}  // namespace hadeviceddulechgctrl

CHADeviceDuleChgCtrl::CHADeviceDuleChgCtrl(QWidget* parent) : CDlgRedundancy(parent) { setWindowFlags(Qt::Widget); }

// No message reaches a host that is going.
CHADeviceDuleChgCtrl::~CHADeviceDuleChgCtrl() { DetachHandle(); }

// Another kind of device casts to null, which also drops an earlier binding.
void CHADeviceDuleChgCtrl::SetDevice(const CVkDevicePtr& device) {
  m_pDevice = std::dynamic_pointer_cast<CVkP2HADevice>(device);
}

void CHADeviceDuleChgCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    const auto primary = m_pDevice->GetPrimaryController();
    const auto redundant = m_pDevice->GetRedundantController();
    InitData(hadeviceddulechgctrl::ModeOf(*m_pDevice, primary), hadeviceddulechgctrl::AddressOf(primary),
             hadeviceddulechgctrl::ModeOf(*m_pDevice, redundant), hadeviceddulechgctrl::AddressOf(redundant));
  VK_CATCH_VOID("CHADeviceDuleChgCtrl::InitControl()")
}

void CHADeviceDuleChgCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  if (!notify) return;
  if (notify->code == 0x11111113 || notify->code == 0x11111115 || notify->code == 0x20000000) InitControl();
}

void CHADeviceDuleChgCtrl::EnableControl(bool enable) { CDlgRedundancy::EnableControl(enable ? 1 : 0); }

bool CHADeviceDuleChgCtrl::IsPrimatyActive() const {
  if (!m_pDevice) return false;
  // Without the null test, a missing primary would equal a missing active controller and count as
  // active.
  const auto primary = m_pDevice->GetPrimaryController();
  return primary && primary == m_pDevice->GetActiveController();
}

bool CHADeviceDuleChgCtrl::IsRedauntActive() const {
  if (!m_pDevice) return false;
  const auto redundant = m_pDevice->GetRedundantController();
  return redundant && redundant == m_pDevice->GetActiveController();
}

platform::LRESULT CHADeviceDuleChgCtrl::OnMessage(platform::Message& m) {
  // Handled here even with no pair bound, so the base class does not see it. The page itself
  // changes only when InitControl next runs.
  if (m.msg == vkmsg::WM_SC_SET_ACTIVE_UNIT) {
    if (m_pDevice) m_pDevice->RequestSwitchOver();
    return 0;
  }
  return CDlgRedundancy::OnMessage(m);
}

}  // namespace VkControl
