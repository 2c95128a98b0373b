/*
 * Settings page that also hands its selected unit to the host, by filling units and returning
 * true.
 */
#include "vorlign/controls/OrvikInputSettingsCtrl.h"

namespace VkControl {

COrvikInputSettingsCtrl::COrvikInputSettingsCtrl(QWidget* parent)
    : COrvikSettingsHost(parent, "COrvikInputSettingsCtrl") {}

COrvikInputSettingsCtrl::~COrvikInputSettingsCtrl() = default;

bool COrvikInputSettingsCtrl::SavesDelayUnits(int& units) {
  units = GetUnitSel();
  return true;
}

}  // namespace VkControl
