#pragma once
// In-memory bridges with exact receive queues, for tests that need to know
// what waits: bytes are queued by the test, writes are recorded, and any
// step can be made to fail or to block.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/usb/UsbDevices.h"

namespace platform::usb {

class ScriptedBridgeBackend : public IUsbBackend {
 public:
  struct Failures {
    int open = kSuccess;
    int baud = kSuccess;
    int prepareWrite = kSuccess;
    int prepareRead = kSuccess;
    int write = kSuccess;
  };

  // Adds a bridge; its index.
  uint32_t AddDevice();
  void SetFailures(uint32_t index, const Failures& failures);
  // Bytes the bridge has received from its box.
  void Queue(uint32_t index, const std::string& bytes);
  std::string Written(uint32_t index) const;
  uint32_t BaudRate(uint32_t index) const;
  // Called inside every write, before the bytes are taken (a test blocks here).
  void SetWriteHook(std::function<void()> hook);
  // The bridge leaves: open handles fail from now on.
  void RemoveDevice(uint32_t index);
  size_t OpenCount() const;

  int GetNumDevices(uint32_t& count) override;
  int GetProductString(uint32_t index, int option, std::string& text) override;
  int Open(uint32_t index, BridgeHandle& handle) override;
  int Close(BridgeHandle handle) override;
  int SetBaudRate(BridgeHandle handle, uint32_t rate) override;
  int PrepareTransfers(BridgeHandle handle, bool write) override;
  int Read(BridgeHandle handle, char* buffer, uint32_t length, uint32_t& read, uint32_t timeoutMs) override;
  int Write(BridgeHandle handle, const char* data, uint32_t length, uint32_t& written) override;
  int CheckRxQueue(BridgeHandle handle, uint32_t& waiting) override;

 private:
  struct Device {
    bool present = true;
    Failures failures;
    std::string queue;
    std::string written;
    uint32_t baud = 0;
  };
  // The device of an open handle, or null; lock_ held.
  Device* DeviceOf(BridgeHandle handle);

  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Device> devices_;
  std::map<BridgeHandle, uint32_t> open_;
  BridgeHandle next_ = 1;
  std::function<void()> writeHook_;
};

}  // namespace platform::usb
