/*
 * Shows identity and version texts for both controllers of a standalone pair. InitControl runs
 * FillController once for each, and a rebuild notification repeats both, whichever controller it
 * concerns.
 */
#include "vorlign/controls/OrvikSAZarnInfoCtrl.h"

#include <array>

#include "vorlign/controls/OrvikZarnTexts.h"
#include "vorlign/devices/VkOrvikSAZarn.h"

namespace VkControl {

COrvikSAZarnInfoCtrl::COrvikSAZarnInfoCtrl(QWidget* parent) : COrvikHost(parent) {}
COrvikSAZarnInfoCtrl::~COrvikSAZarnInfoCtrl() = default;

void COrvikSAZarnInfoCtrl::InitControl() {
  if (!m_pDevice) return;
  FillController(true);
  FillController(false);
}

void COrvikSAZarnInfoCtrl::FillController(bool primary) {
  auto zarn = primary ? m_pDevice->GetPrimaryZarn() : m_pDevice->GetRedundantZarn();
  const bool found = IsOrvikMemberOnline(zarn);
  // A missing or inactive controller starts from "Error" for its supply and fans.
  std::array<QString, 9> t;
  t[4] = t[5] = QStringLiteral("Error");
  // The whole array is replaced, so the "Error" defaults last only for a controller that is not
  // online. Entries 0 to 5 go to the identity part and 6 to 8 to the versions, an order shared
  // with OrvikZarnIdentityTexts.
  if (found) t = OrvikZarnIdentityTexts(*zarn);
  if (primary) {
    InitPrimaryData(t[0], t[1], t[2], t[3], t[4], t[5], found);
    InitPriVersionData(t[6], t[7], t[8], QString(), found, false);
  } else {
    InitRedundantData(t[0], t[1], t[2], t[3], t[4], t[5], found);
    InitRedVersionData(t[6], t[7], t[8], QString(), found, false);
  }
}

void COrvikSAZarnInfoCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  if (m_pDevice && IsRebuildCode(notify, {0x11111112, 0x11111113, 0x11111115, 0x20000000})) InitControl();
}

}  // namespace VkControl
