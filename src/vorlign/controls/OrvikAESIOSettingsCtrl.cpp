/*
 * Gives the shared settings host this class's name; the page's behaviour is inherited.
 */
#include "vorlign/controls/OrvikAESIOSettingsCtrl.h"

namespace VkControl {

COrvikAESIOSettingsCtrl::COrvikAESIOSettingsCtrl(QWidget* parent)
    : COrvikSettingsHost(parent, "COrvikAESIOSettingsCtrl") {}

COrvikAESIOSettingsCtrl::~COrvikAESIOSettingsCtrl() = default;

}  // namespace VkControl
