/*
 * Both statics are built on first use: the libusb context by SharedContext, the thread object by
 * Loop. StartEventThread joins them, and from then on the thread handles events for that context.
 * ListBridgeDevices needs only the context, and sorts its matches by bus and port path, so an
 * index follows where a bridge is plugged in.
 */
#include "platform/usb/UsbContext.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace platform::usb::detail {

namespace {

constexpr uint16_t kBridgeVendor = 0x13A2;
constexpr uint16_t kBridgeProduct = 0x1000;

class EventLoop {
 public:
  // The thread rereads running_ after each wait of at most 100 ms, so join ends soon after the
  // flag clears.
  ~EventLoop() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
  }
  void Start(libusb_context* context) {
    std::call_once(once_, [this, context] {
      running_ = true;
      thread_ = std::thread([this, context] {
        while (running_.load()) {
          timeval tv{0, 100000};
          libusb_handle_events_timeout_completed(context, &tv, nullptr);
        }
      });
    });
  }

 private:
  std::once_flag once_;
  std::atomic<bool> running_{false};
  std::thread thread_;
};

EventLoop& Loop() {
  static EventLoop loop;
  return loop;
}

struct PathKey {
  uint8_t bus = 0;
  uint8_t ports[8] = {};
  int depth = 0;
};

PathKey KeyOf(libusb_device* device) {
  PathKey key;
  key.bus = libusb_get_bus_number(device);
  // A libusb error is negative and becomes depth 0, an empty path that sorts first on its bus.
  key.depth = std::max(0, libusb_get_port_numbers(device, key.ports, sizeof key.ports));
  return key;
}

}  // namespace

libusb_context* SharedContext() {
  // The initializer runs once, so a failed start is remembered as null too.
  static libusb_context* context = [] {
    libusb_context* c = nullptr;
    return libusb_init(&c) == 0 ? c : nullptr;
  }();
  return context;
}

void StartEventThread() {
  if (libusb_context* context = SharedContext()) {
    Loop();  // built before the context is used by the thread, so it goes first at exit
    Loop().Start(context);
  }
}

bool ListBridgeDevices(std::vector<libusb_device*>& devices) {
  libusb_context* context = SharedContext();
  if (context == nullptr) return false;
  libusb_device** list = nullptr;
  const ssize_t n = libusb_get_device_list(context, &list);
  if (n < 0) return false;
  for (ssize_t i = 0; i < n; ++i) {
    libusb_device_descriptor d{};
    if (libusb_get_device_descriptor(list[i], &d) != 0) continue;
    if (d.idVendor != kBridgeVendor || d.idProduct != kBridgeProduct) continue;
    // This reference outlives the list, whose own references are dropped when it is freed below.
    devices.push_back(libusb_ref_device(list[i]));
  }
  libusb_free_device_list(list, 1);
  std::sort(devices.begin(), devices.end(), [](libusb_device* a, libusb_device* b) {
    const PathKey ka = KeyOf(a), kb = KeyOf(b);
    if (ka.bus != kb.bus) return ka.bus < kb.bus;
    // Only the first depth entries count: path 1 sorts before 1.2, and 1.2 before 2.
    return std::lexicographical_compare(ka.ports, ka.ports + ka.depth, kb.ports, kb.ports + kb.depth);
  });
  return true;
}

}  // namespace platform::usb::detail
