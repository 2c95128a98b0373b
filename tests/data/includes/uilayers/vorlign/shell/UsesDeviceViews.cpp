// The shell may not include the device views that sit above it.
#include "vorlign/bdx/ui/P2ChildFrame.h"
