// Message numbers are constants in messages.h; this unit gives the shared
// library its home.
#include "vkshared/messages.h"
