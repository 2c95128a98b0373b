/*
 * Ties the input settings dialog to a standalone sub-board and hands the page's selected delay
 * unit to the settings host.
 */
#include "vorlign/controls/OrvikSAInputSettingsCtrl.h"

namespace VkControl {

COrvikSAInputSettingsCtrl::COrvikSAInputSettingsCtrl(QWidget* parent)
    : COrvikSettingsHost(parent, "COrvikSAInputSettingsCtrl") {}

COrvikSAInputSettingsCtrl::~COrvikSAInputSettingsCtrl() = default;

bool COrvikSAInputSettingsCtrl::SavesDelayUnits(int& units) {
  units = GetUnitSel();
  return true;
}

}  // namespace VkControl
