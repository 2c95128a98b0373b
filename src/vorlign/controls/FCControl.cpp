/*
 * Gives the frame-level interface its defaulted constructor and destructor out of line.
 */
#include "vorlign/controls/FCControl.h"

namespace VkControl {

CFCControl::CFCControl() = default;
CFCControl::~CFCControl() = default;

}  // namespace VkControl
