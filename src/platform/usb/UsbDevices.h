#pragma once
// Enumeration of the USB serial bridges, in place of the bridge library's
// device count and product strings. A bridge is known by its index in bus
// order. Two backends: libusb (the bridges attached to this machine) and a
// scripted device list (tests and the simulator).
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace platform::usb {

inline constexpr int kSuccess = 0;
inline constexpr int kDeviceNotFound = 1;
inline constexpr int kInvalidParameter = 2;
inline constexpr int kSystemError = 3;

// Product-string options.
inline constexpr int kVendorIdOption = 3;
inline constexpr int kProductIdOption = 4;

class IUsbBackend {
 public:
  virtual ~IUsbBackend() = default;
  // The number of devices; kSuccess or an error status.
  virtual int GetNumDevices(uint32_t& count) = 0;
  // An id text of the device at the index (kVendorIdOption, kProductIdOption);
  // kSuccess or an error status.
  virtual int GetProductString(uint32_t index, int option, std::string& text) = 0;
};

// The backend in force: libusb unless another is installed.
IUsbBackend& Backend();
// Installs a backend (null restores libusb). Not owned.
void SetBackend(IUsbBackend* backend);

// The devices with the bridges' vendor and product ids (13A2:1000), in bus
// order; ids read from the device descriptor as four hex digits.
class LibUsbBackend : public IUsbBackend {
 public:
  int GetNumDevices(uint32_t& count) override;
  int GetProductString(uint32_t index, int option, std::string& text) override;
};

// A fixed list of devices, each with its id texts; any call may be made to fail.
class ScriptedUsbBackend : public IUsbBackend {
 public:
  struct Device {
    std::string vendorId;
    std::string productId;
    bool vendorFails = false;
    bool productFails = false;
  };

  void SetDevices(std::vector<Device> devices);
  void SetCountFails(bool fails);

  int GetNumDevices(uint32_t& count) override;
  int GetProductString(uint32_t index, int option, std::string& text) override;

 private:
  std::mutex mutex_;
  std::vector<Device> devices_;
  bool countFails_ = false;
};

// Installs a backend for one scope.
class ScopedBackend {
 public:
  explicit ScopedBackend(IUsbBackend& backend) { SetBackend(&backend); }
  ~ScopedBackend() { SetBackend(nullptr); }
  ScopedBackend(const ScopedBackend&) = delete;
  ScopedBackend& operator=(const ScopedBackend&) = delete;
};

}  // namespace platform::usb
