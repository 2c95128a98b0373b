/*
 * Ties the analog I/O settings dialog to a standalone sub-board, leaving behaviour to the shared
 * settings host.
 */
#include "vorlign/controls/OrvikSAAnalogIOSettingsCtrl.h"

namespace VkControl {

COrvikSAAnalogIOSettingsCtrl::COrvikSAAnalogIOSettingsCtrl(QWidget* parent)
    : COrvikSettingsHost(parent, "COrvikSAAnalogIOSettingsCtrl") {}

COrvikSAAnalogIOSettingsCtrl::~COrvikSAAnalogIOSettingsCtrl() = default;

}  // namespace VkControl
