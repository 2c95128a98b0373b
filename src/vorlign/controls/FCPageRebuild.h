#pragma once
// Rebuilds the page of a device's view from its menu tree once the current
// event is done: a dialog that asks for it from one of its own handlers is
// deleted by the rebuild, so the rebuild must not run inside that handler.
// A device gone by then, or without a view, rebuilds nothing.
#include "vorlign/devices/VkDevice.h"

namespace VkControl {

void QueuePageRebuild(const CVkDevicePtr& device);

}  // namespace VkControl
