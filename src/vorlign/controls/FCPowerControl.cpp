/*
 * Defines the defaulted constructor and destructor of the power supply interface.
 */
#include "vorlign/controls/FCPowerControl.h"

namespace VkControl {

CFCPowerControl::CFCPowerControl() = default;
CFCPowerControl::~CFCPowerControl() = default;

}  // namespace VkControl
