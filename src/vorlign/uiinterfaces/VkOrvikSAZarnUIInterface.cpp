#include "vorlign/uiinterfaces/VkOrvikSAZarnUIInterface.h"

namespace {

const OrvikUiTable kOrvikSAZarnUiTable{"CVkOrvikSAZarnUIInterface",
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
                                       401001,
                                       {1540},
                                       true,
                                       "Save_Multiple_Zarn"};

}  // namespace

CVkOrvikSAZarnUIInterface::CVkOrvikSAZarnUIInterface() : CVkOrvikZarnUIInterface(kOrvikSAZarnUiTable) {}
