// Linked into every target: the process's private home and the stop on a
// caught fault's report are in place before the first input, also for
// targets that never reach the log themselves.
#include <cstdint>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  vkfuzz::Init();
  return 0;
}
