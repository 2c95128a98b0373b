/*
 * Keeps the installed main frame operations in one atomic pointer, with a headless object standing
 * in while it is null.
 */
#include "vorlign/uiinterfaces/MainFrameOperations.h"

#include <atomic>

namespace {

HeadlessMainFrameOperations g_headlessMainFrameOperations;
std::atomic<IMainFrameOperations*> g_operations{nullptr};

}  // namespace

IMainFrameOperations& MainFrameOperations() {
  // Loaded once, so the null test and the dereference use the same pointer.
  IMainFrameOperations* o = g_operations.load();
  return o ? *o : g_headlessMainFrameOperations;
}

void SetMainFrameOperations(IMainFrameOperations* operations) { g_operations = operations; }
