/*
 * Ties the AES I/O settings dialog to a standalone sub-board through the shared settings host.
 */
#include "vorlign/controls/OrvikSAAESIOSettingsCtrl.h"

namespace VkControl {

COrvikSAAESIOSettingsCtrl::COrvikSAAESIOSettingsCtrl(QWidget* parent)
    : COrvikSettingsHost(parent, "COrvikSAAESIOSettingsCtrl") {}

COrvikSAAESIOSettingsCtrl::~COrvikSAAESIOSettingsCtrl() = default;

}  // namespace VkControl
