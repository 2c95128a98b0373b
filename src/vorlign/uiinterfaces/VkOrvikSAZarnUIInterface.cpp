/*
 * Supplies the constants that set a standalone router's controller apart from the framed one; the
 * behaviour is inherited.
 */
#include "vorlign/uiinterfaces/VkOrvikSAZarnUIInterface.h"

#include "vorlign/core/EventCodes.h"

namespace orviksazarnui {

const OrvikUiTable kTable{"CVkOrvikSAZarnUIInterface",
                          21,
                          13,
                          "",
                          1794,
                          1795,
                          false,
                          false,
                          true,
                          22,
                          23,
                          "_Zarn",
                          "Frame Controller",
                          vkevent::SystemControllerDiscovered,
                          {1540},
                          true,
                          "Save_Multiple_Zarn"};

}  // namespace orviksazarnui

// The base constructor takes this table in place of the framed controller's own, which is how the
// inherited methods get different values.
CVkOrvikSAZarnUIInterface::CVkOrvikSAZarnUIInterface() : CVkOrvikZarnUIInterface(orviksazarnui::kTable) {}
