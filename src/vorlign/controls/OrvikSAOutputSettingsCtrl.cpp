/*
 * Ties the output settings dialog to a standalone sub-board through the shared settings host.
 */
#include "vorlign/controls/OrvikSAOutputSettingsCtrl.h"

namespace VkControl {

COrvikSAOutputSettingsCtrl::COrvikSAOutputSettingsCtrl(QWidget* parent)
    : COrvikSettingsHost(parent, "COrvikSAOutputSettingsCtrl") {}

COrvikSAOutputSettingsCtrl::~COrvikSAOutputSettingsCtrl() = default;

}  // namespace VkControl
