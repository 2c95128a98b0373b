// A configuration editor may not reach a device: the Corvane library does
// not link the program's core.
#include "corvane/model/Archive.h"
#include "vorlign/devices/VkDevice.h"
