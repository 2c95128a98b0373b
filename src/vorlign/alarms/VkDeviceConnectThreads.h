#pragma once
// The alarm pane's device-connect threads: one per newly found or
// reconnected device, each loading the device's description and bringing it
// online. The handles are kept in start order until a thread is found ended
// (RemoveExitedThreadHandle) or waited for (Close). All three operations run
// on the user-interface thread; the threads only post messages.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Messages.h"
#include "vorlign/devices/VkDevice.h"

namespace VkAlarm {

class CVkDeviceConnectThreads {
 public:
  // The pane's window, asked when a thread starts (0: none).
  explicit CVkDeviceConnectThreads(std::function<platform::HWND()> paneWindow);
  // Waits for the threads still running.
  ~CVkDeviceConnectThreads();
  CVkDeviceConnectThreads(const CVkDeviceConnectThreads&) = delete;
  CVkDeviceConnectThreads& operator=(const CVkDeviceConnectThreads&) = delete;

  // Nothing for a null device or while the program closes; true when a
  // thread was started.
  bool SetDeviceConnect(const CVkDevicePtr& device);
  // Closes the handles of the threads that have ended, one log line each.
  void RemoveExitedThreadHandle();
  // Waits (without a time limit) for every thread, in start order.
  void Close();
  size_t GetThreadCount() const;

  // The body of one thread.
  static void SetDeviceConnectThread(const CVkDevicePtr& device, platform::HWND pane);

 private:
  struct Handle {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };

  std::function<platform::HWND()> paneWindow_;
  mutable std::mutex lock_;
  std::vector<Handle> handles_;
};

}  // namespace VkAlarm
