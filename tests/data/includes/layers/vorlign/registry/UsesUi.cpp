#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"
