#include "platform/usb/UsbHotPlug.h"

#include <libusb.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace platform::usb {

namespace {

class LibusbHotPlugSource : public IHotPlugSource {
 public:
  LibusbHotPlugSource(uint16_t vendor, uint16_t product) : vendor_(vendor), product_(product) {}
  ~LibusbHotPlugSource() override { Stop(); }

  bool Start(std::function<void()> onChange) override {
    Stop();
    if (libusb_init(&context_) != 0) {
      context_ = nullptr;
      return false;
    }
    if (!libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG)) {
      Close();
      return false;
    }
    onChange_ = std::move(onChange);
    int rc = libusb_hotplug_register_callback(
        context_,
        static_cast<libusb_hotplug_event>(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT),
        LIBUSB_HOTPLUG_NO_FLAGS, vendor_, product_, LIBUSB_HOTPLUG_MATCH_ANY, &LibusbHotPlugSource::Callback, this,
        &handle_);
    if (rc != LIBUSB_SUCCESS) {
      Close();
      return false;
    }
    running_ = true;
    thread_ = std::thread([this] {
      while (running_.load()) {
        timeval tv{0, 200000};
        libusb_handle_events_timeout_completed(context_, &tv, nullptr);
      }
    });
    return true;
  }

  void Stop() override {
    if (!context_) return;
    running_ = false;
    // Deregistering wakes the event thread.
    libusb_hotplug_deregister_callback(context_, handle_);
    if (thread_.joinable()) thread_.join();
    Close();
  }

 private:
  static int LIBUSB_CALL Callback(libusb_context*, libusb_device*, libusb_hotplug_event, void* user) {
    auto* self = static_cast<LibusbHotPlugSource*>(user);
    if (self->running_.load() && self->onChange_) self->onChange_();
    return 0;  // stay registered
  }

  void Close() {
    if (context_) libusb_exit(context_);
    context_ = nullptr;
  }

  uint16_t vendor_;
  uint16_t product_;
  libusb_context* context_ = nullptr;
  libusb_hotplug_callback_handle handle_ = 0;
  std::function<void()> onChange_;
  std::atomic<bool> running_{false};
  std::thread thread_;
};

}  // namespace

std::unique_ptr<IHotPlugSource> MakeLibusbHotPlugSource(uint16_t vendorId, uint16_t productId) {
  return std::make_unique<LibusbHotPlugSource>(vendorId, productId);
}

}  // namespace platform::usb
