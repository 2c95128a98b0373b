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

// Open refused for lack of permission (libusb lists the bridge, the
// system does not let this user open it).
inline constexpr int kAccessDenied = 12;
// A read still waiting for bytes.
inline constexpr int kIoPending = 15;

// An open bridge; 0 is none. Handles are ids, never pointers, so a call
// with a closed handle is answered with an error, not a stale object.
using BridgeHandle = uint64_t;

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

  // Bridge I/O; each kSuccess or an error status. Backends that only list
  // devices refuse to open them.
  virtual int Open(uint32_t /*index*/, BridgeHandle& /*handle*/) { return kDeviceNotFound; }
  virtual int Close(BridgeHandle /*handle*/) { return kDeviceNotFound; }
  virtual int SetBaudRate(BridgeHandle /*handle*/, uint32_t /*rate*/) { return kDeviceNotFound; }
  // Readies the write (write) or the read (!write) side of an open bridge.
  virtual int PrepareTransfers(BridgeHandle /*handle*/, bool /*write*/) { return kSuccess; }
  // Reads up to length bytes, waiting at most timeoutMs for the first.
  virtual int Read(BridgeHandle /*handle*/, char* /*buffer*/, uint32_t /*length*/, uint32_t& /*read*/,
                   uint32_t /*timeoutMs*/) {
    return kDeviceNotFound;
  }
  // Writes the whole buffer or fails.
  virtual int Write(BridgeHandle /*handle*/, const char* /*data*/, uint32_t /*length*/, uint32_t& /*written*/) {
    return kDeviceNotFound;
  }
  // The bytes waiting in the receive queue.
  virtual int CheckRxQueue(BridgeHandle /*handle*/, uint32_t& /*waiting*/) { return kDeviceNotFound; }
};

// The backend in force: libusb unless another is installed.
IUsbBackend& Backend();
// Installs a backend (null restores libusb). Not owned.
void SetBackend(IUsbBackend* backend);

// The devices with the bridges' vendor and product ids (13A2:1000), in bus
// order; ids read from the device descriptor as four hex digits.
// Opening claims the first interface and keeps one bulk IN transfer pending
// on the one libusb event thread; what it has buffered is the receive queue.
class LibUsbBackend : public IUsbBackend {
 public:
  int GetNumDevices(uint32_t& count) override;
  int GetProductString(uint32_t index, int option, std::string& text) override;
  int Open(uint32_t index, BridgeHandle& handle) override;
  int Close(BridgeHandle handle) override;
  int SetBaudRate(BridgeHandle handle, uint32_t rate) override;
  int PrepareTransfers(BridgeHandle handle, bool write) override;
  int Read(BridgeHandle handle, char* buffer, uint32_t length, uint32_t& read, uint32_t timeoutMs) override;
  int Write(BridgeHandle handle, const char* data, uint32_t length, uint32_t& written) override;
  int CheckRxQueue(BridgeHandle handle, uint32_t& waiting) override;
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

// The id texts every bridge reports ("13A2", "1000"), for backends that
// stand in for bridges; kInvalidParameter for another option.
int BridgeProductString(int option, std::string& text);

// Installs a backend for one scope.
class ScopedBackend {
 public:
  explicit ScopedBackend(IUsbBackend& backend) { SetBackend(&backend); }
  ~ScopedBackend() { SetBackend(nullptr); }
  ScopedBackend(const ScopedBackend&) = delete;
  ScopedBackend& operator=(const ScopedBackend&) = delete;
};

}  // namespace platform::usb
