#pragma once
// Bridges that are pseudo-terminals in raw mode: the backend keeps the
// master side as the bridge, the slave side is the box, held by a test or a
// scripted box. Lists its bridges with the bridges' vendor and product ids.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/usb/UsbDevices.h"

namespace platform::usb {

class PtyBridgeBackend : public IUsbBackend {
 public:
  PtyBridgeBackend() = default;
  ~PtyBridgeBackend() override;

  // Adds a bridge at the next index; -1 when no pseudo-terminal could be made.
  int AddDevice();
  // The box's end of the bridge (owned by the backend until RemoveDevice);
  // -1 for an unknown or removed index.
  int BoxFd(uint32_t index) const;
  // The bridge leaves: open handles fail from now on, its index stays empty.
  void RemoveDevice(uint32_t index);
  // Plugs a removed bridge in again at its index; false when it failed.
  bool ReAddDevice(uint32_t index);
  // The last baud rate set on the bridge; 0 when none.
  uint32_t BaudRate(uint32_t index) const;
  // Opens fail with this status (kSuccess: they do not).
  void SetOpenStatus(int status);

  int GetNumDevices(uint32_t& count) override;
  int GetProductString(uint32_t index, int option, std::string& text) override;
  int Open(uint32_t index, BridgeHandle& handle) override;
  int Close(BridgeHandle handle) override;
  int SetBaudRate(BridgeHandle handle, uint32_t rate) override;
  int Read(BridgeHandle handle, char* buffer, uint32_t length, uint32_t& read, uint32_t timeoutMs) override;
  int Write(BridgeHandle handle, const char* data, uint32_t length, uint32_t& written) override;
  int CheckRxQueue(BridgeHandle handle, uint32_t& waiting) override;

 private:
  struct Device {
    int master = -1;
    int slave = -1;
    uint32_t baud = 0;
    bool present = false;
  };
  struct OpenPort;
  bool MakePair(Device& device);
  std::shared_ptr<OpenPort> Find(BridgeHandle handle);

  mutable std::mutex lock_;
  std::vector<Device> devices_;
  std::map<BridgeHandle, std::shared_ptr<OpenPort>> open_;
  BridgeHandle next_ = 1;
  int openStatus_ = kSuccess;
};

}  // namespace platform::usb
