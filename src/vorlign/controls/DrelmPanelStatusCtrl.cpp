#include "vorlign/controls/DrelmPanelStatusCtrl.h"

#include "vorlign/devices/VkDrelm.h"

namespace VkControl {

CDrelmPanelStatusCtrl::CDrelmPanelStatusCtrl(QWidget* parent) : CPanelStatusHost<CDlgDrelmPanelStatus>(parent) {}
CDrelmPanelStatusCtrl::~CDrelmPanelStatusCtrl() = default;

// Also when the panel network names the controller it is connected to.
bool CDrelmPanelStatusCtrl::RebuildsOn(uint32_t code) const {
  return code == DRELM_REFRESH_CONNECTED_SC || CPanelStatusHost<CDlgDrelmPanelStatus>::RebuildsOn(code);
}

bool CDrelmPanelStatusCtrl::OnCommand(int id) {
  if (id == IDC_SORT_NAMES) return true;
  return CPanelStatusHost<CDlgDrelmPanelStatus>::OnCommand(id);
}

}  // namespace VkControl
