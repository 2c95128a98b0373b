#pragma once
// The audio routing system under its UI objects: the system-controller UI
// environment (program UI objects, recording main frame and operations,
// scripted UI services, an empty registry) and the branches the devices'
// own tests build.
#include <memory>
#include <string>

#include "../devices/OrvikSATestSupport.h"
#include "../devices/OrvikTestSupport.h"
#include "SysCtrlUiTestSupport.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/uiinterfaces/VkOrvikHAPeltoUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikHAZarnUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikMatrixUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikPeltoUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikSAHAZarnUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikSAMatrixUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikSASubBoardUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikSAZarnUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikSubBoardUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikSubBoardsUIInterface.h"
#include "vorlign/uiinterfaces/VkOrvikZarnUIInterface.h"

namespace orvikui {

using sctui::Menu;
using sctui::ScUiEnv;

inline CVkDeviceUIInterface& Ui(ScUiEnv& env, int32_t type) { return *env.manager.ForType(type).Get(); }

template <class T>
T& UiAs(ScUiEnv& env, int32_t type) {
  return *dynamic_cast<T*>(env.manager.ForType(type).Get());
}

// "a.b.c.d" with the last octet moved by d.
inline std::string Shift(const std::string& ip, int d) { return vktest::OrvikBranch::orvikShift(ip, d); }

}  // namespace orvikui
