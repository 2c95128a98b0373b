#pragma once
// The transport to a Bremt box on its USB serial bridge, addressed by the
// bridge's device index. Writes are synchronous; one receive thread per open
// port polls the bridge's receive queue every millisecond and hands each
// chunk of at most 2,048 bytes (followed by a NUL) to the receive callback
// as a SERIAL_RECEIVE_DATA record.
//
// Threads: the device lock serialises the write, the close and the receive
// thread's every poll and read (which skip a turn rather than wait for a
// write), and the thread tests the handle under it, so
// a close that does not wait for the thread (CloseHandleNoStopReceive) never
// leaves it a closed handle. The busy flags let a close wait for a running
// read or write.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/usb/UsbDevices.h"
#include "vorlign/communication/VkPause.h"
#include "vorlign/communication/VkCommunication.h"

namespace VkCommunication {

class CVkComSerialPort : public CVkCommunication {
 public:
  static constexpr uint16_t kNoDevice = 0xFFFF;
  static constexpr uint32_t kBaudRate = 115200;
  static constexpr uint32_t kChunkSize = 2048;
  static constexpr uint32_t kReadTimeoutMs = 10000;
  static constexpr uint32_t kPollMs = 1;
  static constexpr uint32_t kBusyPollMs = 100;

  CVkComSerialPort();
  ~CVkComSerialPort() override;

  // 0 open, 1 failed (logged).
  HRESULT CreateHandle() override;
  // Stops the receive thread, then closes the device. 0; 1 after an exception.
  HRESULT CloseHandle() override;
  bool IsOpen() override;
  bool IsSendPending() override { return false; }
  bool IsReceivePending() override { return false; }
  bool IsReady() override;
  // 0 written (also when closed), 1 failed, E_FAIL after an exception.
  HRESULT Write(const char* data, int length) override;
  // Data arrives through the receive thread.
  int Read(char*, int) override { return 0; }
  std::string GetPortName() const;
  void SetPortName(const std::string& name);

  // Closes the device without waiting for the receive thread, which ends by
  // itself. 0; E_FAIL after an exception.
  HRESULT CloseHandleNoStopReceive();
  HRESULT StopReceiveThread();

  uint16_t GetDeviceIndex() const { return m_nDeviceIndex.load(); }
  void SetDeviceIndex(uint16_t index) { m_nDeviceIndex = index; }
  uint32_t GetBaudRate() const { return m_nBaudRate; }

  // The pauses of the poll and of the close's busy wait (tests record them).
  void SetPause(std::function<void(uint32_t ms)> pause);
  // Whether a bridge open was refused for lack of permission has been told
  // for that index in this run; tests forget it.
  static void ForgetPermissionNotices();

 private:
  int DoReceive();
  // One device read; the bytes read (0 after an error).
  uint32_t ReadCommBlock(platform::usb::BridgeHandle handle, char* buffer, uint32_t length, uint32_t timeoutMs);
  // Waits until no read and no write runs, then closes under the device lock.
  void CloseDevice();
  void Pause(uint32_t ms);
  bool OnReceiveThread() const;

  std::atomic<uint16_t> m_nDeviceIndex{kNoDevice};
  const uint32_t m_nBaudRate = kBaudRate;
  // Changed under the device lock; read without it only to ask whether open.
  std::atomic<platform::usb::BridgeHandle> m_hDevice{0};
  std::atomic<bool> m_bStop{false};
  std::thread m_receiveThread;
  std::atomic<std::thread::id> m_receiveThreadId{};
  std::mutex m_threadLock;  // guards m_receiveThread
  std::mutex m_deviceLock;
  std::atomic<bool> m_bReadBusy{false};
  std::atomic<bool> m_bWriteBusy{false};
  mutable std::mutex m_nameLock;
  std::string m_strPortName;
  CVkPause m_pause;
};

}  // namespace VkCommunication
