#pragma once
#include "vorlign/devices/VkDevice.h"
