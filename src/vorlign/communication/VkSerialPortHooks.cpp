/*
 * Holds the process-wide hooks pointer atomically, so threads can ask while it is swapped; an
 * installed object must outlive callers still using its reference.
 */
#include "vorlign/communication/VkSerialPortHooks.h"

#include <atomic>

namespace VkCommunication {

namespace {
ISerialPortHooks g_headless;
std::atomic<ISerialPortHooks*> g_hooks{nullptr};
}  // namespace

ISerialPortHooks& SerialPortHooks() {
  ISerialPortHooks* hooks = g_hooks.load();
  return hooks ? *hooks : g_headless;
}

void SetSerialPortHooks(ISerialPortHooks* hooks) { g_hooks = hooks; }

std::string UsbPortKey(uint16_t port) { return "USBXPress " + std::to_string(port); }

}  // namespace VkCommunication
