#include "platform/usb/UsbDevices.h"

#include <libusb.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace platform::usb {

namespace {

constexpr uint16_t kBridgeVendor = 0x13A2;
constexpr uint16_t kBridgeProduct = 0x1000;

std::atomic<IUsbBackend*> g_backend{nullptr};

struct BridgeId {
  uint8_t bus;
  uint8_t ports[8];
  int depth;
  uint16_t vendor;
  uint16_t product;
};

// The bridges attached now, in bus order (bus, then port path).
int ListBridges(std::vector<BridgeId>& bridges) {
  static libusb_context* context = [] {
    libusb_context* c = nullptr;
    return libusb_init(&c) == 0 ? c : nullptr;
  }();
  if (context == nullptr) return kSystemError;
  libusb_device** list = nullptr;
  const ssize_t n = libusb_get_device_list(context, &list);
  if (n < 0) return kSystemError;
  for (ssize_t i = 0; i < n; ++i) {
    libusb_device_descriptor d{};
    if (libusb_get_device_descriptor(list[i], &d) != 0) continue;
    if (d.idVendor != kBridgeVendor || d.idProduct != kBridgeProduct) continue;
    BridgeId id{};
    id.bus = libusb_get_bus_number(list[i]);
    id.depth = std::max(0, libusb_get_port_numbers(list[i], id.ports, sizeof id.ports));
    id.vendor = d.idVendor;
    id.product = d.idProduct;
    bridges.push_back(id);
  }
  libusb_free_device_list(list, 1);
  std::sort(bridges.begin(), bridges.end(), [](const BridgeId& a, const BridgeId& b) {
    if (a.bus != b.bus) return a.bus < b.bus;
    return std::lexicographical_compare(a.ports, a.ports + a.depth, b.ports, b.ports + b.depth);
  });
  return kSuccess;
}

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
  if (status == kSuccess) count = static_cast<uint32_t>(bridges.size());
  return status;
}

int LibUsbBackend::GetProductString(uint32_t index, int option, std::string& text) {
  if (option != kVendorIdOption && option != kProductIdOption) return kInvalidParameter;
  std::vector<BridgeId> bridges;
  const int status = ListBridges(bridges);
  if (status != kSuccess) return status;
  if (index >= bridges.size()) return kDeviceNotFound;
  text = Hex4(option == kVendorIdOption ? bridges[index].vendor : bridges[index].product);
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
