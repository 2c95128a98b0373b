#pragma once
// A card dialog may not look a device up in the registry.
#include "vkdialog/DialogBase.h"
#include "vorlign/registry/VkDBHarnwell.h"
