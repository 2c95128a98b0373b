#pragma once
// The program's own control hosts, by control type.
#include <cstdint>
#include <map>

#include "vorlign/controls/VkP2ControlFactory.h"

namespace VkControl {

std::map<uint32_t, CVkP2ControlFactory::HostType> ProgramHostTypes();

}  // namespace VkControl
