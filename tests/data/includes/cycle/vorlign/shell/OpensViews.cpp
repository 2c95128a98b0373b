// The shell opening the device views, which include the shell.
#include "vorlign/bdx/ui/P2ChildFrame.h"
