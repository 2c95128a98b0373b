/*
 * Callers reach the bridges through Backend, which returns the installed backend or falls back to
 * libusb. The libusb calls shown here keep no list between calls: each one scans the bus again
 * through ListBridges. The scripted backend answers from a stored list under its mutex, so a test
 * can change the list while another thread asks.
 */
#include "platform/usb/UsbDevices.h"

#include <libusb.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "platform/usb/UsbContext.h"

namespace platform::usb {

namespace {

std::atomic<IUsbBackend*> g_backend{nullptr};

struct BridgeId {
  uint16_t vendor;
  uint16_t product;
};

// The bridges attached now, in bus order.
int ListBridges(std::vector<BridgeId>& bridges) {
  std::vector<libusb_device*> devices;
  if (!detail::ListBridgeDevices(devices)) return kSystemError;
  // Each device arrives with a reference, so every pass must reach the unref, and the ids are
  // copied out first.
  for (libusb_device* device : devices) {
    libusb_device_descriptor d{};
    libusb_get_device_descriptor(device, &d);
    bridges.push_back({d.idVendor, d.idProduct});
    libusb_unref_device(device);
  }
  return kSuccess;
}

// Pads with zeros to four upper-case digits, so 0x00A1 gives "00A1"; the buffer has room for the
// terminator.
std::string Hex4(uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

}  // namespace

IUsbBackend& Backend() {
  static LibUsbBackend libusb;
  IUsbBackend* installed = g_backend.load();
  return installed ? *installed : libusb;
}

void SetBackend(IUsbBackend* backend) { g_backend = backend; }

int LibUsbBackend::GetNumDevices(uint32_t& count) {
  std::vector<BridgeId> bridges;
  const int status = ListBridges(bridges);
  // On failure the caller's count keeps its old value.
  if (status == kSuccess) count = static_cast<uint32_t>(bridges.size());
  return status;
}

int LibUsbBackend::GetProductString(uint32_t index, int option, std::string& text) {
  if (option != kVendorIdOption && option != kProductIdOption) return kInvalidParameter;
  std::vector<BridgeId> bridges;
  const int status = ListBridges(bridges);
  if (status != kSuccess) return status;
  // The list is fresh, so a bridge unplugged since GetNumDevices can leave the index past the end
  // or pointing at another bridge.
  if (index >= bridges.size()) return kDeviceNotFound;
  text = Hex4(option == kVendorIdOption ? bridges[index].vendor : bridges[index].product);
  return kSuccess;
}

int BridgeProductString(int option, std::string& text) {
  if (option == kVendorIdOption) {
    text = "13A2";
  } else if (option == kProductIdOption) {
    text = "1000";
  } else {
    return kInvalidParameter;
  }
  return kSuccess;
}

void ScriptedUsbBackend::SetDevices(std::vector<Device> devices) {
  std::lock_guard<std::mutex> guard(mutex_);
  devices_ = std::move(devices);
}

void ScriptedUsbBackend::SetCountFails(bool fails) {
  std::lock_guard<std::mutex> guard(mutex_);
  countFails_ = fails;
}

int ScriptedUsbBackend::GetNumDevices(uint32_t& count) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (countFails_) return kSystemError;
  count = static_cast<uint32_t>(devices_.size());
  return kSuccess;
}

int ScriptedUsbBackend::GetProductString(uint32_t index, int option, std::string& text) {
  std::lock_guard<std::mutex> guard(mutex_);
  // The index is checked before the option, the reverse of LibUsbBackend, so a call wrong in both
  // gets kDeviceNotFound here.
  if (index >= devices_.size()) return kDeviceNotFound;
  const Device& d = devices_[index];
  if (option == kVendorIdOption) {
    if (d.vendorFails) return kSystemError;
    text = d.vendorId;
    return kSuccess;
  }
  if (option == kProductIdOption) {
    if (d.productFails) return kSystemError;
    text = d.productId;
    return kSuccess;
  }
  return kInvalidParameter;
}

}  // namespace platform::usb
