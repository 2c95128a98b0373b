#include "vorlign/controls/OrvikZarnStatusCtrl.h"

#include "vorlign/devices/VkOrvikZarn.h"

namespace VkControl {

COrvikZarnStatusCtrl::COrvikZarnStatusCtrl(QWidget* parent) : COrvikHost(parent) {}
COrvikZarnStatusCtrl::~COrvikZarnStatusCtrl() = default;

void COrvikZarnStatusCtrl::InitControl() {
  if (!m_pDevice) return;
  for (bool primary : {true, false}) {
    auto zarn = primary ? m_pDevice->GetPrimaryZarn() : m_pDevice->GetRedundantZarn();
    const bool found = IsOrvikMemberOnline(zarn);
    primary ? SetPriZoneStatus(found) : SetRedZoneStatus(found);
    if (!found) continue;
    p2_present_subentity_status_data status = zarn->GetSubEntityStatus();
    primary ? UpdatePrimaryData(&status) : UpdateRedundantData(&status);
  }
}

void COrvikZarnStatusCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  if (IsRebuildCode(notify, {0x11111113, 0x11111115, 0x11111119, 0x20000000})) InitControl();
}

int COrvikZarnStatusCtrl::SubEntityTypeOf(bool primary) const {
  if (!m_pDevice) return 0;
  auto zarn = primary ? m_pDevice->GetPrimaryZarn() : m_pDevice->GetRedundantZarn();
  return IsOrvikMemberOnline(zarn) ? zarn->GetP2EntitySubtype() : 0;
}

int COrvikZarnStatusCtrl::GetPriSubEntityType() { return SubEntityTypeOf(true); }
int COrvikZarnStatusCtrl::GetRedSubEntityType() { return SubEntityTypeOf(false); }

}  // namespace VkControl
