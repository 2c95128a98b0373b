#pragma once
// The process's one libusb context and its one event thread, shared by the
// bridge transfers and the hot-plug callbacks.
#include <libusb.h>

#include <vector>

namespace platform::usb::detail {

// Null when libusb cannot start.
libusb_context* SharedContext();
// Starts the event thread once; it runs until the process ends.
void StartEventThread();
// The bridges attached now, in bus order (bus, then port path), each with a
// reference the caller releases with libusb_unref_device.
bool ListBridgeDevices(std::vector<libusb_device*>& devices);

}  // namespace platform::usb::detail
