// The registry's ping thread and its IP-address and IP-conflict bookkeeping.
#include <cmath>
#include <future>

#include "platform/Clock.h"
#include "platform/Text.h"
#include "vkshared/messages.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/ProcessGlobals.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/devices/DeviceUiCalls.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace {

// The id of the running ping thread (0: none), so that a stop asked from the
// thread itself does not wait for itself.
std::atomic<uint32_t> g_pingThreadId{0};

// The device must not be null. The returned string lives to the end of the calling statement, long
// enough for the c_str() handed to the log.
std::string IPOf(const CVkDevicePtr& device) { return device->GetIPAddress(); }

}  // namespace

// One flag for the whole process, built on first use, so it exists by the time the registry's
// constructor starts the thread.
std::atomic<int>& CVkDBHarnwell::PingStopFlag() {
  static std::atomic<int> flag{0};
  return flag;
}

void CVkDBHarnwell::SetPingTiming(PingThreadTiming timing) {
  // A lock of its own rather than pingLock_: StopPingThread holds pingLock_ while it joins, and a
  // thread that needed it to read its timing would never end.
  std::lock_guard<std::mutex> guard(timingLock_);
  timing_ = std::move(timing);
}

PingThreadTiming CVkDBHarnwell::GetPingTiming() const {
  std::lock_guard<std::mutex> guard(timingLock_);
  return timing_;
}

// True means stop, whether it comes from the replaced function or from PingStopEvent; false means
// the time ran out.
bool CVkDBHarnwell::WaitPing(const PingThreadTiming& timing, std::chrono::milliseconds time) {
  if (timing.wait) return timing.wait(time);
  return PingStopEvent().Wait(time.count());
}

int CVkDBHarnwell::StartPingThread() {
  return ResultOrExceptionCode("CVkDBHarnwell::StartPingThread()", [this] {
    std::lock_guard<std::mutex> guard(pingLock_);
    if (pingRunning_.load()) return 0;
    // A thread that ended on its own is finished: collect it.
    if (pingThread_.joinable()) pingThread_.join();
    // Both traces of an earlier stop must go before the new thread runs. A flag still at 1 would
    // end its first pass at the first device, and a signalled event would end the thread right
    // after that pass.
    PingStopEvent().Reset();
    PingStopFlag() = 0;
    // Shared between this call and the thread, so the promise stays valid whichever of them
    // finishes with it first.
    auto started = std::make_shared<std::promise<uint32_t>>();
    std::future<uint32_t> id = started->get_future();
    // Marked before the start: a thread that ends at once clears the mark,
    // and a later start must not take it for a running one.
    pingRunning_ = true;
    try {
      pingThread_ = platform::StartThread("PingThread", [this, started] {
        const uint32_t self = platform::CurrentThreadId();
        g_pingThreadId = self;
        // Set before the first pass, so the starter, which waits in id.get() while holding
        // pingLock_, is not held up by pings.
        started->set_value(self);
        PingThread(this);
      });
    } catch (...) {
      pingRunning_ = false;
      throw;
    }
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Ping thread started, thread ID: 0x%04x", id.get());
    return 0;
  });
}

void CVkDBHarnwell::StopPingThread() {
  // This comes before pingLock_ is taken: a thread cannot join itself, and another caller may
  // already hold the lock while waiting for this very thread to end.
  VK_TRY
    if (platform::CurrentThreadId() == g_pingThreadId.load()) {
      // Asked from a pass: the thread ends after it; nobody waits here.
      PingStopFlag() = 1;
      PingStopEvent().Set();
      return;
    }
    std::lock_guard<std::mutex> guard(pingLock_);
    if (!pingRunning_.load()) {
      // A thread that has ended still has to be joined, since destroying or overwriting a joinable
      // std::thread terminates the program.
      if (pingThread_.joinable()) pingThread_.join();
      return;
    }
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Stopping ping thread...");
    // Both signals are needed: the flag ends a pass between devices, the event ends the wait
    // between passes. The flag goes first, so a thread woken by the event already sees it.
    PingStopFlag() = 1;
    PingStopEvent().Set();
    if (pingThread_.joinable()) pingThread_.join();
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Ping thread stopped.");
    pingRunning_ = false;
  VK_CATCH_VOID("CVkDBHarnwell::StopPingThread()")
}

int CVkDBHarnwell::PingThread(CVkDBHarnwell* registry) {
  const int exitCode = ResultOrExceptionCode("CVkDBHarnwell::PingThread()", [registry] {
    PingThreadTiming timing = registry->GetPingTiming();
    // Taking the state before the first pass means that a network already up does not count as
    // having just come up, so the first pass starts without the delay.
    bool connected = timing.isNetworkConnected ? timing.isNetworkConnected() : IsNetworkConnected();
    for (;;) {
      registry->RunPingPass(connected);
      // Read again after each pass, so a timing set meanwhile already governs the coming wait.
      timing = registry->GetPingTiming();
      if (registry->WaitPing(timing, timing.passInterval)) break;
    }
    registry->pingRunning_ = false;
    return 0;
  });
  // After an exception the recorded handle stays until StopPingThread, whose
  // wait returns at once.
  uint32_t self = platform::CurrentThreadId();
  // Clears the id only if it is this thread's own; PingThread called directly on some other thread
  // leaves the recorded id alone. It also runs after an exception, which ResultOrExceptionCode has
  // turned into the exit code.
  g_pingThreadId.compare_exchange_strong(self, 0);
  return exitCode;
}

void CVkDBHarnwell::RunPingPass(bool& wasConnected) {
  const PingThreadTiming timing = GetPingTiming();
  const bool connected = timing.isNetworkConnected ? timing.isNetworkConnected() : IsNetworkConnected();
  // The result can be ignored: StopPingThread sets the flag before the event, so a stop during
  // this delay ends the loop below at its first device.
  if (!wasConnected && connected) WaitPing(timing, timing.networkUpDelay);
  wasConnected = connected;

  CLogFile* log = CLogFile::GetInstance();
  IDeviceUiCalls& ui = DeviceUiCalls();
  std::atomic<int>& stop = PingStopFlag();
  // Only the copy is taken under the lock: checks and UI calls run without it.
  for (const CVkDevicePtr& device : GetDeviceList()) {
    if (stop.load() == 1) break;
    if (!device || device->IsDeleted()) continue;
    // An offline configuration's controller has no address to ping.
    if (device->IsVirtualController()) continue;
    if (device->IsIPConflict()) {
      log->WriteLog(LOG_TYPE_INFO, "IP conflict found, we do not try to ping this device, IP: %s",
                    IPOf(device).c_str());
      continue;
    }
    if (stop.load() == 1) break;
    if (device->IsActive()) {
      if (device->CheckActive() != 0) {
        // CheckActive may have taken a while, so the flag is read again before anything is sent.
        if (stop.load() == 1) {
          log->WriteLog(LOG_TYPE_INFO, "Device active but ping thread stopped - IP: %s", IPOf(device).c_str());
          break;
        }
        log->WriteLog(LOG_TYPE_INFO, "Sending Ping - IP: %s", IPOf(device).c_str());
        ui.DoPing(device);
      } else {
        log->WriteLog(LOG_TYPE_EVENT, "Trying to ping but device inactive - IP: %s", IPOf(device).c_str());
        if (stop.load() == 1) break;
        ui.DoPingFail(device);
        device->SetDisconnected(true);
        // The rediscovery window is counted from this moment.
        device->SetDisconnectTime(platform::clock::Now());
      }
    }
    // Not an else branch: a device that failed its check just above can get its first discovery
    // request in this same pass, if it is inactive by now.
    if (!device->IsActive() && device->IsDisconnected() && !device->IsIPConflict()) {
      const std::chrono::duration<double> silent = platform::clock::Now() - device->GetDisconnectTime();
      // Rounds to the nearest second: with the default window of 600, a silence of 600.4 s still
      // gets a request and one of 600.5 s counts as 601 and does not.
      const double seconds = std::floor(silent.count() + 0.5);
      if (seconds <= static_cast<double>(timing.rediscoveryWindow.count())) ui.SendDiscoveryPackge(device);
    }
  }
}

int CVkDBHarnwell::OnDeviceOffline(const std::string& id) {
  return ResultOrExceptionCode("CVkDBHarnwell::OnDeviceOffline()", [&] {
    // An unknown or deleted device is passed over, and the result is 0 all the same.
    if (CVkDevicePtr device = GetDevice(id)) {
      device->SetActive(false);
      PostDeviceMessage(GetMainWnd(), vkmsg::UM_DEVICE_DISCONNECT, device, 0);
    }
    return 0;
  });
}

CVkDevicePtr CVkDBHarnwell::ChangeIPAddress(const std::string& mac, const std::string& ip, const std::string& mask,
                                            const std::string& gateway, const std::string* oldIP) {
  VK_TRY
    // An empty MAC would match any device that has none.
    if (mac.empty()) return nullptr;
    CVkDevicePtr device;
    // Walks a copy, so this method does not hold the registry lock while it disconnects the
    // device, closes its views and sends the message below. The first match in list order wins.
    for (const CVkDevicePtr& candidate : GetLiveDeviceList()) {
      if (platform::EqualsNoCase(candidate->GetMACAddress(), mac)) {
        device = candidate;
        break;
      }
    }
    if (!device) return nullptr;

    // The connection belongs to the old address and is closed before the address changes.
    device->Disconnect();
    DeviceUiCalls().CloseDeviceViews(device);
    device->SetIPConflict(false);
    device->SetActive(false);
    // Has to be read before SetIPAddress overwrites it; both the notice and the conflict check
    // below need the old address.
    const std::string previous = oldIP ? *oldIP : device->GetIPAddress();
    device->SetIPAddress(ip);
    device->SetSubNet(mask);
    device->SetGateway(gateway);
    CVkDeviceList children;
    device->GetChildren(children);
    for (const CVkDevicePtr& child : children)
      if (child) child->SetActive(false);
    CLogFile::GetInstance()->WriteLog(
        LOG_TYPE_INFO, "Changing IP address in DB: Mac [%s], New IP [%s], New NM[%s], New GW[%s], old IP [%s].\n",
        mac.c_str(), ip.c_str(), mask.c_str(), gateway.c_str(), previous.c_str());
    platform::SendMessage(GetMainWnd(), vkmsg::UM_DEVICE_IP_CHANGED, reinterpret_cast<platform::WPARAM>(device.get()),
                          0, platform::MakePayload(DeviceIPChangedNotice{device, previous}));
    // Comes last, when the moved device has lost its mark and no longer counts. Of two devices
    // marked on the old address one is left, and its mark is cleared; of three, two are left and
    // both stay marked.
    ChangeIPConflictStatus(previous);
    return device;
  VK_CATCH_RETURN("CVkDBHarnwell::ChangeIPAddress()", nullptr)
}

int CVkDBHarnwell::OnDeviceIPChanged(const std::string& mac, const std::string& ip, const std::string& mask,
                                     const std::string& gateway) {
  return ResultOrExceptionCode("CVkDBHarnwell::OnDeviceIPChanged()", [&] {
    ChangeIPAddress(mac, ip, mask, gateway, nullptr);
    return 0;
  });
}

void CVkDBHarnwell::ChangeIPConflictStatus(const std::string& ip) {
  VK_TRY
    std::lock_guard<std::recursive_mutex> guard(lock_);
    CLogFile* log = CLogFile::GetInstance();
    int count = 0;
    CVkDevicePtr last;
    for (const CVkDevicePtr& device : devices_) {
      if (!device || device->IsDeleted()) continue;
      const std::string address = device->GetIPAddress();
      log->WriteLog(LOG_TYPE_INFO, "Device IP [%s], MAC [%s], IP conflict %d, comparing with IP [%s]\n",
                    address.c_str(), device->GetMACAddress().c_str(),
                    device->IsIPConflict() ? static_cast<int>(DEVICE_STATUS_IP_CONFLICT) : 0, ip.c_str());
      if (device->IsIPConflict() && platform::EqualsNoCase(address, ip)) {
        ++count;
        last = device;
      }
    }
    // With none marked, `last` is null and must not be used; with two or more, the conflict still
    // stands.
    if (count != 1) return;
    log->WriteLog(LOG_TYPE_INFO, "The last device with IP [%s] marked as IP conflict, we recover it: Mac [%s].\n",
                  last->GetIPAddress().c_str(), last->GetMACAddress().c_str());
    last->SetIPConflict(false);
  VK_CATCH_VOID("CVkDBHarnwell::ChangeIPConflictStatus()")
}

CVkDevicePtr CVkDBHarnwell::IsIPConflictWithOtherTypeDevice(const CVkDevicePtr& device, int32_t type) {
  VK_TRY
    if (!device) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(lock_);
    std::vector<std::string> mine;
    device->GetIPArray(mine);
    for (const CVkDevicePtr& other : devices_) {
      if (!other || other->IsDeleted()) continue;
      if (!other->IsDiscovered() && !other->IsIPConflict()) continue;
      // The device is not told apart by pointer: passing its own type is what keeps it from
      // matching its own entry in the list.
      if (other->GetDeviceType() == type) continue;
      std::vector<std::string> theirs;
      other->GetIPArray(theirs);
      for (const std::string& a : mine) {
        // Devices without an address would otherwise match each other. Checking this side is
        // enough, as an empty text on the other side cannot equal a non-empty one.
        if (a.empty()) continue;
        for (const std::string& b : theirs)
          if (platform::EqualsNoCase(a, b)) return other;
      }
    }
    return nullptr;
  VK_CATCH_RETURN("CVkDBHarnwell::IsIPConflictWithOtherTypeDevice()", nullptr)
}

void CVkDBHarnwell::ResetAllIPConflictStatus() {
  VK_TRY
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // Devices marked deleted are reset as well.
    for (const CVkDevicePtr& device : devices_)
      if (device) device->SetIPConflict(false);
  VK_CATCH_VOID("CVkDBHarnwell::ResetAllIPConflictStatus()")
}

CVkDevicePtr CVkDBHarnwell::FindDeviceByIPAddress(const std::string& ip, const CVkDevicePtr& device) {
  VK_TRY
    std::lock_guard<std::recursive_mutex> guard(lock_);
    for (const CVkDevicePtr& other : devices_) {
      if (!other || other == device || other->IsDeleted()) continue;
      // Parent and child may share an address without being in conflict, so the relation is
      // checked both ways. With a null device nothing is excluded, and the first live device with
      // the address is returned.
      if (device && (other->HasChild(device.get()) || device->HasChild(other.get()))) continue;
      if (other->GetIPAddress() == ip) return other;
    }
    return nullptr;
  VK_CATCH_RETURN("CVkDBHarnwell::FindDeviceByIPAddress()", nullptr)
}
