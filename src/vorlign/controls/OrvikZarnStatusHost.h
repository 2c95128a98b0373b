#pragma once
// What the Status pages of the framed and the standalone controller pair
// share: each controller's power supplies and fans from its sub-entity
// status, rebuilt on redundancy, lost pings, new status and rediscovery; the
// dialog asks each controller's subtype to choose its fan grid.
#include "corvane/audio/DlgOrvikZarnStatus.h"
#include "vorlign/controls/OrvikHost.h"

namespace VkControl {

template <class Interface>
class COrvikZarnStatusHost : public COrvikHost<CDlgOrvikZarnStatus, Interface> {
 public:
  explicit COrvikZarnStatusHost(QWidget* parent) : COrvikHost<CDlgOrvikZarnStatus, Interface>(parent) {}

  void InitControl() override {
    if (!this->m_pDevice) return;
    for (bool primary : {true, false}) {
      auto zarn = Member(primary);
      const bool found = IsOrvikMemberOnline(zarn);
      primary ? this->SetPriZoneStatus(found) : this->SetRedZoneStatus(found);
      if (!found) continue;
      p2_present_subentity_status_data status = zarn->GetSubEntityStatus();
      primary ? this->UpdatePrimaryData(&status) : this->UpdateRedundantData(&status);
    }
  }

  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override {
    if (this->IsRebuildCode(notify, {0x11111113, 0x11111115, 0x11111119, 0x20000000})) InitControl();
  }

 protected:
  int GetPriSubEntityType() override { return SubEntityTypeOf(true); }
  int GetRedSubEntityType() override { return SubEntityTypeOf(false); }

 private:
  auto Member(bool primary) const {
    return primary ? this->m_pDevice->GetPrimaryZarn() : this->m_pDevice->GetRedundantZarn();
  }
  int SubEntityTypeOf(bool primary) const {
    if (!this->m_pDevice) return 0;
    auto zarn = Member(primary);
    return IsOrvikMemberOnline(zarn) ? zarn->GetP2EntitySubtype() : 0;
  }
};

}  // namespace VkControl
