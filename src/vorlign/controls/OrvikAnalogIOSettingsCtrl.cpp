/*
 * Differs from the AES page in its dialog type and the name given to the host.
 */
#include "vorlign/controls/OrvikAnalogIOSettingsCtrl.h"

namespace VkControl {

COrvikAnalogIOSettingsCtrl::COrvikAnalogIOSettingsCtrl(QWidget* parent)
    : COrvikSettingsHost(parent, "COrvikAnalogIOSettingsCtrl") {}

COrvikAnalogIOSettingsCtrl::~COrvikAnalogIOSettingsCtrl() = default;

}  // namespace VkControl
