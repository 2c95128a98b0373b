/*
 * Defines the defaulted constructor and destructor of the input card interface.
 */
#include "vorlign/controls/FCInputControl.h"

namespace VkControl {

CFCInputControl::CFCInputControl() = default;
CFCInputControl::~CFCInputControl() = default;

}  // namespace VkControl
