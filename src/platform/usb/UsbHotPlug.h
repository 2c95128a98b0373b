#pragma once
// Arrival and removal of USB bridges, in place of the system's device-change
// message: a source calls back (on a thread of its own) whenever a bridge of
// the watched vendor and product id comes or goes; the receiver then asks
// which ports changed.
#include <cstdint>
#include <functional>
#include <memory>

namespace platform::usb {

class IHotPlugSource {
 public:
  virtual ~IHotPlugSource() = default;
  // Starts watching; false when this system offers no plug events.
  virtual bool Start(std::function<void()> onChange) = 0;
  // Stops watching and waits until no callback runs.
  virtual void Stop() = 0;
};

// libusb's hot-plug callbacks for one vendor and product id.
std::unique_ptr<IHotPlugSource> MakeLibusbHotPlugSource(uint16_t vendorId, uint16_t productId);

}  // namespace platform::usb
