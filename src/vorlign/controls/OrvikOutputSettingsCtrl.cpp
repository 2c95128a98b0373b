/*
 * Passes the page's name to the settings host and overrides none of its hooks.
 */
#include "vorlign/controls/OrvikOutputSettingsCtrl.h"

namespace VkControl {

COrvikOutputSettingsCtrl::COrvikOutputSettingsCtrl(QWidget* parent)
    : COrvikSettingsHost(parent, "COrvikOutputSettingsCtrl") {}

COrvikOutputSettingsCtrl::~COrvikOutputSettingsCtrl() = default;

}  // namespace VkControl
