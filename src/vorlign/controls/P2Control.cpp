/*
 * Gives the optional hooks empty bodies, so a host overrides just what it needs.
 */
#include "vorlign/controls/P2Control.h"

namespace VkControl {

IP2Control::IP2Control() = default;
IP2Control::~IP2Control() = default;
void IP2Control::RefreshControl() {}
void IP2Control::Reserved(int32_t) {}
void IP2Control::EnableControl(bool) {}
void IP2Control::RefreshOnTimer() {}

}  // namespace VkControl
