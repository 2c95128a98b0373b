/*
 * Start stores the receiver's function, registers with libusb for arrivals and removals, then
 * makes sure the event thread runs, since that thread delivers the callbacks. Callback and Stop
 * meet on lock_, which guards onChange_. Destruction goes through Stop, so libusb does not keep a
 * pointer to a dead object.
 */
#include "platform/usb/UsbHotPlug.h"

#include <libusb.h>

#include <mutex>

#include "platform/usb/UsbContext.h"

namespace platform::usb {

namespace {

// Served by the shared libusb event thread, which also runs the bridges'
// transfers.
class LibusbHotPlugSource : public IHotPlugSource {
 public:
  LibusbHotPlugSource(uint16_t vendor, uint16_t product) : vendor_(vendor), product_(product) {}
  ~LibusbHotPlugSource() override { Stop(); }

  bool Start(std::function<void()> onChange) override {
    // Drops an earlier registration first, because handle_ can hold only one.
    Stop();
    libusb_context* context = detail::SharedContext();
    if (context == nullptr || !libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG)) return false;
    {
      // The function is in place before registering, as an event may arrive as soon as libusb
      // knows the callback.
      std::lock_guard<std::mutex> g(lock_);
      onChange_ = std::move(onChange);
    }
    // Without the enumerate flag, bridges already attached cause no callback.
    const int rc = libusb_hotplug_register_callback(
        context,
        static_cast<libusb_hotplug_event>(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT),
        LIBUSB_HOTPLUG_NO_FLAGS, vendor_, product_, LIBUSB_HOTPLUG_MATCH_ANY, &LibusbHotPlugSource::Callback, this,
        &handle_);
    if (rc != LIBUSB_SUCCESS) return false;
    registered_ = true;
    detail::StartEventThread();
    return true;
  }

  void Stop() override {
    if (!registered_) return;
    registered_ = false;
    libusb_hotplug_deregister_callback(detail::SharedContext(), handle_);
    // A callback running now finishes before the function goes.
    std::lock_guard<std::mutex> g(lock_);
    onChange_ = nullptr;
  }

 private:
  static int LIBUSB_CALL Callback(libusb_context*, libusb_device*, libusb_hotplug_event, void* user) {
    auto* self = static_cast<LibusbHotPlugSource*>(user);
    // The lock is held while onChange_ runs, so that function must not call Start or Stop on this
    // source: the mutex is not recursive.
    std::lock_guard<std::mutex> g(self->lock_);
    if (self->onChange_) self->onChange_();
    return 0;  // stay registered
  }

  uint16_t vendor_;
  uint16_t product_;
  libusb_hotplug_callback_handle handle_ = 0;
  bool registered_ = false;
  std::mutex lock_;
  std::function<void()> onChange_;
};

}  // namespace

std::unique_ptr<IHotPlugSource> MakeLibusbHotPlugSource(uint16_t vendorId, uint16_t productId) {
  return std::make_unique<LibusbHotPlugSource>(vendorId, productId);
}

}  // namespace platform::usb
