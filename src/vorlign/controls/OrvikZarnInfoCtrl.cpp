/*
 * Fills both halves of the page in one pass per controller, primary first. A rebuild notification
 * repeats the whole fill instead of updating single fields.
 */
#include "vorlign/controls/OrvikZarnInfoCtrl.h"

#include <algorithm>
#include <array>

#include "vorlign/controls/OrvikZarnTexts.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkOrvikZarn.h"

namespace VkControl {

COrvikZarnInfoCtrl::COrvikZarnInfoCtrl(QWidget* parent) : COrvikHost(parent) {}
COrvikZarnInfoCtrl::~COrvikZarnInfoCtrl() = default;

void COrvikZarnInfoCtrl::InitControl() {
  if (!m_pDevice) return;
  FillController(true);
  FillController(false);
}

void COrvikZarnInfoCtrl::FillController(bool primary) {
  auto zarn = primary ? m_pDevice->GetPrimaryZarn() : m_pDevice->GetRedundantZarn();
  // A member that is not online leaves all ten texts empty and saltor false; the Init calls below
  // still run, with found false.
  const bool found = IsOrvikMemberOnline(zarn);
  std::array<QString, 10> t;  // type, serial, IP, MAC, supply, fans, CPLD, boot, app, redboot
  bool saltor = false;
  if (found) {
    const std::array<QString, 9> identity = OrvikZarnIdentityTexts(*zarn);
    // The nine shared texts take slots 0 to 8 in the order the helper returns them, which leaves
    // slot 9 for the redboot version.
    std::copy(identity.begin(), identity.end(), t.begin());
    t[9] = QString::fromStdString(zarn->GetRedbootVersionText());
    saltor = zarn->GetDeviceType() == DeviceType::OrvikSaltor1500;
  }
  if (primary) {
    InitPrimaryData(t[0], t[1], t[2], t[3], t[4], t[5], found);
    InitPriVersionData(t[6], t[7], t[8], t[9], found, saltor);
  } else {
    InitRedundantData(t[0], t[1], t[2], t[3], t[4], t[5], found);
    InitRedVersionData(t[6], t[7], t[8], t[9], found, saltor);
  }
}

void COrvikZarnInfoCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  if (IsRebuildCode(notify, {0x11111113, 0x11111115, 0x11111119, 0x20000000})) InitControl();
}

}  // namespace VkControl
