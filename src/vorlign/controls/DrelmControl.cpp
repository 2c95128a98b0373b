/*
 * Gives the interface its defaulted constructor and destructor, nothing more.
 */
#include "vorlign/controls/DrelmControl.h"

namespace VkControl {

CDrelmControl::CDrelmControl() = default;
CDrelmControl::~CDrelmControl() = default;

}  // namespace VkControl
