/*
 * Keeps the installed calls in an atomic pointer; replaced calls must outlive any caller still
 * holding their reference.
 */
#include "vorlign/devices/DeviceUiCalls.h"

#include <atomic>

namespace {

HeadlessDeviceUiCalls g_headlessDeviceUiCalls;
std::atomic<IDeviceUiCalls*> g_calls{nullptr};

}  // namespace

IDeviceUiCalls& DeviceUiCalls() {
  IDeviceUiCalls* c = g_calls.load();
  return c ? *c : g_headlessDeviceUiCalls;
}

void SetDeviceUiCalls(IDeviceUiCalls* calls) { g_calls = calls; }
