/*
 * Drives a USB bridge like a serial port. CreateHandle opens and sets up the bridge and starts one
 * receive thread; DoReceive polls on that thread and hands the bytes to the owner's callback or to
 * a download window, while Write sends on the caller's thread. m_deviceLock guards the stored
 * handle and the transfers on it, and two busy flags let CloseDevice wait for a read or write
 * under way. A close raises m_bStop before it touches the device. The thread is joined first, or,
 * after CloseHandleNoStopReceive, by a later stop or CreateHandle.
 */
#include "vorlign/communication/VkComSerialPort.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <set>

#include "platform/Messages.h"
#include "platform/Sync.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkSerialPortHooks.h"
#include "vorlign/communication/VkSerialReceiveData.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"

namespace VkCommunication {

namespace {

namespace usb = platform::usb;

// Guards the set of bridge indexes already reported, which all transports in the process share.
std::mutex g_noticeLock;
std::set<uint16_t> g_permissionNoticed;

// A bridge that libusb lists but this user may not open: told once per
// bridge and run, in the log and on standard error, with the cure.
void TellPermissionRefused(uint16_t index) {
  {
    // The inner scope releases the lock before the slower log and console output.
    std::lock_guard<std::mutex> g(g_noticeLock);
    if (!g_permissionNoticed.insert(index).second) return;
  }
  char line[320];
  std::snprintf(line, sizeof line,
                "No permission to open the USB bridge %d: install the udev rule 60-vorlign-usb-bridge.rules that "
                "lies beside the program (see the README, section \"USB bridges\").",
                index);
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "%s", line);
  std::fprintf(stderr, "%s\n", line);
}

// Sets a busy flag for one scope.
class BusyScope {
 public:
  explicit BusyScope(std::atomic<bool>& flag) : flag_(flag) { flag_ = true; }
  ~BusyScope() { flag_ = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  std::atomic<bool>& flag_;
};

}  // namespace

CVkComSerialPort::CVkComSerialPort() = default;

// The receive thread is stopped before the device is closed, so it no longer polls the handle when
// that goes.
CVkComSerialPort::~CVkComSerialPort() {
  VK_TRY
    CLogFile* log = CLogFile::GetInstance();
    log->WriteLog(LOG_TYPE_INFO, "Ready to stop communication in CVkComSerialPort.");
    StopReceiveThread();
    log->WriteLog(LOG_TYPE_INFO, "Stopped communication in CVkComSerialPort.");
    if (IsOpen()) {
      log->WriteLog(LOG_TYPE_INFO, "Ready to close communication handle in CVkComSerialPort.");
      CloseDevice();
      log->WriteLog(LOG_TYPE_INFO, "Closed communication handle in CVkComSerialPort.");
    }
  VK_CATCH_VOID("CVkComSerialPort::~CVkComSerialPort()")
  // A thread that could not be joined (the destructor ran on it) must not
  // end the process.
  std::lock_guard<std::mutex> g(m_threadLock);
  if (m_receiveThread.joinable()) m_receiveThread.detach();
}

void CVkComSerialPort::ForgetPermissionNotices() {
  std::lock_guard<std::mutex> g(g_noticeLock);
  g_permissionNoticed.clear();
}

// The polls in DoReceive and the wait in CloseDevice both go through this function, so it runs on
// the receive thread as well as on closing threads.
void CVkComSerialPort::SetPause(std::function<void(uint32_t ms)> pause) { m_pause.Set(std::move(pause)); }

void CVkComSerialPort::Pause(uint32_t ms) { m_pause(ms); }

bool CVkComSerialPort::OnReceiveThread() const { return m_receiveThreadId.load() == std::this_thread::get_id(); }

std::string CVkComSerialPort::GetPortName() const {
  std::lock_guard<std::mutex> g(m_nameLock);
  return m_strPortName;
}

void CVkComSerialPort::SetPortName(const std::string& name) {
  std::lock_guard<std::mutex> g(m_nameLock);
  m_strPortName = name;
}

bool CVkComSerialPort::IsOpen() { return m_hDevice.load() != 0; }

// Ready means a receive thread exists and has not been told to stop. The lock is the one
// StopReceiveThread holds while joining, so a call from another thread can wait for that join.
bool CVkComSerialPort::IsReady() {
  std::lock_guard<std::mutex> g(m_threadLock);
  return m_receiveThread.joinable() && !m_bStop.load();
}

HRESULT CVkComSerialPort::CreateHandle() {
  // Any earlier thread has to be joined before m_receiveThread is assigned again, since assigning
  // over a std::thread that is still joinable ends the process.
  VK_TRY
    if (IsOpen())
      CloseHandle();
    else
      StopReceiveThread();  // a thread left by CloseHandleNoStopReceive
    const uint16_t index = m_nDeviceIndex.load();
    usb::IUsbBackend& bridge = usb::Backend();
    CLogFile* log = CLogFile::GetInstance();
    usb::BridgeHandle handle = 0;
    const int opened = bridge.Open(index, handle);
    if (opened != usb::kSuccess || handle == 0) {
      log->WriteLog(LOG_TYPE_EVENT, "Failed to open the USBXPress device %d in CVkComSerialPort::CreateHandle.", index);
      if (opened == usb::kAccessDenied) TellPermissionRefused(index);
      return 1;
    }
    // Until every setup step has succeeded the handle is only a local, so each failing step closes
    // it itself and IsOpen stays false.
    if (bridge.SetBaudRate(handle, m_nBaudRate) != usb::kSuccess) {
      bridge.Close(handle);
      log->WriteLog(LOG_TYPE_EVENT, "Failed to set baud rate of USBXPress device %d in CVkComSerialPort::CreateHandle.",
                    index);
      return 1;
    }
    if (bridge.PrepareTransfers(handle, true) != usb::kSuccess) {
      bridge.Close(handle);
      log->WriteLog(LOG_TYPE_EVENT,
                    "Failed to create write event for USBXPress device %d in CVkComSerialPort::CreateHandle.", index);
      return 1;
    }
    if (bridge.PrepareTransfers(handle, false) != usb::kSuccess) {
      bridge.Close(handle);
      log->WriteLog(LOG_TYPE_EVENT,
                    "Failed to create read event for USBXPress device %d in CVkComSerialPort::CreateHandle.", index);
      return 1;
    }
    {
      std::lock_guard<std::mutex> g(m_deviceLock);
      m_hDevice = handle;
    }
    // Cleared before the thread starts; a flag left from the last close would end the receive loop
    // at its first test.
    m_bStop = false;
    auto started = std::make_shared<std::promise<long>>();
    std::future<long> threadId = started->get_future();
    {
      std::lock_guard<std::mutex> g(m_threadLock);
      m_receiveThread = platform::StartThread("CVkComSerialPort::ReceiveComThread()", [this, started] {
        // The id is stored before the promise is fulfilled, and CreateHandle waits on that promise
        // for its log line, so OnReceiveThread can be relied on once CreateHandle has returned 0.
        m_receiveThreadId = std::this_thread::get_id();
        started->set_value(static_cast<long>(::syscall(SYS_gettid)));
        VK_TRY
          DoReceive();
        VK_CATCH_VOID("CVkComSerialPort::ReceiveComThread()")
      });
    }
    log->WriteLog(LOG_TYPE_EVENT, "Receive USBXPress device %d thread started, thread id: 0x%04x", index,
                  static_cast<unsigned>(threadId.get()));
    return 0;
  VK_CATCH_RETURN("CVkComSerialPort::CreateHandle()", 1)
}

// Runs until m_bStop is raised. Without a receive callback it returns at once and nothing is read,
// so the owner sets the callback before CreateHandle. The device index is taken once at the start;
// a later change does not reach a running loop.
int CVkComSerialPort::DoReceive() {
  VK_TRY
    if (m_pfnReceiveCallback == nullptr) return 1;
    const uint16_t index = m_nDeviceIndex.load();
    usb::IUsbBackend& bridge = usb::Backend();
    // One byte more than the largest read, so the terminator fits even after a full chunk.
    char buffer[kChunkSize + 1];
    while (!m_bStop.load()) {
      Pause(kPollMs);
      // Stays set through the whole idle poll, not just during a read; this is why a closer must
      // raise m_bStop before it waits for the flag.
      m_bReadBusy = true;
      uint32_t waiting = 0;
      bool open = true;
      for (;;) {
        {
          // A write or close holding the lock is not waited for: the poll
          // comes again, and a stop is seen meanwhile.
          std::unique_lock<std::mutex> g(m_deviceLock, std::try_to_lock);
          if (g.owns_lock()) {
            open = m_hDevice != 0;
            // A failed queue check counts as no data, so the poll simply comes round again.
            if (open && bridge.CheckRxQueue(m_hDevice, waiting) != usb::kSuccess) waiting = 0;
          }
        }
        if (!open || waiting > 0 || m_bStop.load()) break;
        Pause(kPollMs);
      }
      if (open && waiting > 0) {
        std::memset(buffer, 0, sizeof buffer);
        uint32_t length = 0;
        {
          std::unique_lock<std::mutex> g(m_deviceLock, std::try_to_lock);
          if (g.owns_lock() && m_hDevice != 0)
            length = ReadCommBlock(m_hDevice, buffer, std::min(waiting, kChunkSize), kReadTimeoutMs);
        }
        buffer[length] = '\0';
        if (length == 0) length = static_cast<uint32_t>(std::strlen(buffer));
        if (length == 0) continue;  // read busy stays set until the next chunk
        // Cleared before the data is delivered: a callback that closes the port would otherwise
        // wait in CloseDevice for its own thread. The device lock is free by now too, so the
        // callback may call Write.
        m_bReadBusy = false;
        CLogFile::GetInstance()->WriteLogA(LOG_TYPE_INFO, "KovaUSBXPress Device %d Received: %s\n", index, buffer);
        // During a download the download reads the port itself: the bytes go
        // to its dialog alone (posted as a copy, never to the protocol).
        if (!SerialPortHooks().IsDeviceDownloading(index)) {
          // The record points into this function's stack buffer, so a receiver that needs the
          // bytes after the callback returns must copy them.
          SERIAL_RECEIVE_DATA record{buffer, static_cast<int32_t>(length), this};
          m_pfnReceiveCallback(m_pOwner, &record);
        } else if (const platform::HWND download = SerialPortHooks().GetDownloadWindow(index)) {
          platform::PostMessage(download, vkmsg::UM_DOWNLOAD_RECV_DATA, static_cast<platform::WPARAM>(length), 0,
                                platform::MakePayload(std::string(buffer, length)));
        }
      }
      m_bReadBusy = false;
    }
    // The loop can end right after an empty read, with the flag still set.
    m_bReadBusy = false;
    return 0;
    // An exception can leave the loop with the flag set; unless it is cleared here, CloseDevice
    // would wait forever.
    VK_CATCH_REPORT_("CVkComSerialPort::DoReceive()", nullptr)
    m_bReadBusy = false;
    return 0;
}

// Returns the number of bytes read, with 0 for a failed read as well as an empty one. The count is
// capped at the requested length because the caller uses it as an index for the terminator.
uint32_t CVkComSerialPort::ReadCommBlock(platform::usb::BridgeHandle handle, char* buffer, uint32_t length,
                                         uint32_t timeoutMs) {
  VK_TRY
    uint32_t read = 0;
    if (usb::Backend().Read(handle, buffer, length, read, timeoutMs) != usb::kSuccess) return 0;
    return std::min(read, length);
  VK_CATCH_RETURN("CVkComSerialPort::ReadCommBlock()", 0)
}

HRESULT CVkComSerialPort::Write(const char* data, int length) {
  VK_TRY
    if (!IsOpen()) return 0;
    int status = usb::kSuccess;
    {
      // Raised before the lock is taken, so CloseDevice also waits for a write that is still
      // queueing for the lock.
      BusyScope busy(m_bWriteBusy);
      std::lock_guard<std::mutex> g(m_deviceLock);
      // The port may have been closed between the check above and getting the lock.
      if (m_hDevice == 0) return 1;
      uint32_t written = 0;
      // A negative length is sent as 0, since the cast would turn -1 into 4294967295.
      status = usb::Backend().Write(m_hDevice, data, static_cast<uint32_t>(std::max(length, 0)), written);
    }
    if (status != usb::kSuccess) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Failed Write data to USBXPress Device %d.",
                                        m_nDeviceIndex.load());
      return 1;
    }
    return 0;
  VK_CATCH_RETURN("CVkComSerialPort::Write()", E_FAIL)
}

// Raises the flag before taking the lock, so the loop starts to end even if the lock has to be
// waited for. A thread cannot join itself, hence the check for the receive thread.
HRESULT CVkComSerialPort::StopReceiveThread() {
  VK_TRY
    m_bStop = true;
    std::lock_guard<std::mutex> g(m_threadLock);
    // On the receive thread itself the flag ends it; a later call joins it.
    if (m_receiveThread.joinable() && !OnReceiveThread()) {
      m_receiveThread.join();
      // The system may reuse a finished thread's id, and a stale one could make another thread
      // pass for the receive thread.
      m_receiveThreadId = std::thread::id();
    }
    return 0;
  VK_CATCH_RETURN("CVkComSerialPort::StopReceiveThread()", 1)
}

// Callers raise m_bStop first; on a silent line the receive loop would otherwise keep its busy
// flag set and this wait would not end. The handle is tested again under the lock because two
// closers can leave the wait together, and only one may close it.
void CVkComSerialPort::CloseDevice() {
  while (m_bReadBusy.load() || m_bWriteBusy.load()) Pause(kBusyPollMs);
  std::lock_guard<std::mutex> g(m_deviceLock);
  if (m_hDevice == 0) return;
  usb::Backend().Close(m_hDevice);
  m_hDevice = 0;
}

HRESULT CVkComSerialPort::CloseHandle() {
  VK_TRY
    StopReceiveThread();
    if (IsOpen()) CloseDevice();
    return 0;
  VK_CATCH_RETURN("CVkComSerialPort::CloseHandle()", 1)
}

// Closes the device but leaves the thread unjoined: it sees the flag and ends by itself, and the
// next CreateHandle, CloseHandle or the destructor collects it.
HRESULT CVkComSerialPort::CloseHandleNoStopReceive() {
  VK_TRY
    m_bStop = true;
    if (!IsOpen()) return 0;
    CloseDevice();
    return 0;
  VK_CATCH_RETURN("CVkComSerialPort::CloseHandleNoStopReceive()", E_FAIL)
}

}  // namespace VkCommunication
