#pragma once
// The members of a system-controller pair as the information and redundancy
// pages see them: a member is present when it exists and is online.
#include <memory>

#include "vorlign/devices/VkDevice.h"

namespace VkControl {

template <class Controller>
bool IsPresentMember(const std::shared_ptr<Controller>& controller) {
  return controller && controller->IsActive();
}

}  // namespace VkControl
