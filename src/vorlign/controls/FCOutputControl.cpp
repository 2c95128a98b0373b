/*
 * Defines the defaulted constructor and destructor of the output card interface.
 */
#include "vorlign/controls/FCOutputControl.h"

namespace VkControl {

CFCOutputControl::CFCOutputControl() = default;
CFCOutputControl::~CFCOutputControl() = default;

}  // namespace VkControl
