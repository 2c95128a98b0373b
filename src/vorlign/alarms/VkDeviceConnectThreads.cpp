/*
 * Runs one thread for each device to connect and keeps its handle until it is joined.
 * SetDeviceConnect starts the thread and stores it with a shared flag; the body posts the connect
 * message, asks for alarm notifications, fetches the description and brings the device online.
 * RemoveExitedThreadHandle joins the threads whose flag is set, while Close joins all that are
 * left, so its caller waits for the slowest. The mutex guards the list of handles, which the
 * thread body does not touch.
 */
#include "vorlign/alarms/VkDeviceConnectThreads.h"

#include "platform/Sync.h"
#include "vkshared/messages.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace VkAlarm {

namespace {

constexpr const char* kSource = "VkAlarmPane";

bool AppClosing() { return CVkWorkSpace::GetInstance()->IsAppClosing() != 0; }

}  // namespace

CVkDeviceConnectThreads::CVkDeviceConnectThreads(std::function<platform::HWND()> paneWindow)
    : paneWindow_(std::move(paneWindow)) {}

CVkDeviceConnectThreads::~CVkDeviceConnectThreads() { Close(); }

bool CVkDeviceConnectThreads::SetDeviceConnect(const CVkDevicePtr& device) {
  VK_TRY
    if (!device || AppClosing()) return false;
    // Asked here, on the calling thread, so the new thread gets a plain value and need not call
    // back into the pane.
    const platform::HWND pane = paneWindow_ ? paneWindow_() : 0;
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread = platform::StartThread("CVkAlarmPane::SetDeviceConnectThread()", [device, pane, finished] {
      // The destructor sets the flag however the body ends, by an early return or an exception, so
      // the handle can be collected later.
      struct Done {
        std::atomic<bool>& flag;
        ~Done() { flag = true; }
      } done{*finished};
      SetDeviceConnectThread(device, pane);
    });
    // Taken before the move below, after which this thread object no longer has the id.
    const auto id = static_cast<unsigned>(std::hash<std::thread::id>{}(thread.get_id()) & 0xFFFFFFFFu);
    {
      std::lock_guard<std::mutex> guard(lock_);
      handles_.push_back({std::move(thread), finished});
    }
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "SetDeviceConnectThread started, thread id: 0x%04x", id);
    return true;
  VK_CATCH_RETURN_IN(kSource, "CVkAlarmPane::SetDeviceConnect()", false)
}

void CVkDeviceConnectThreads::SetDeviceConnectThread(const CVkDevicePtr& device, platform::HWND pane) {
  VK_TRY
    if (!device) return;
    // The connection event is logged on the user-interface thread.
    PostDeviceMessage(pane, vkmsg::UM_CONNECT_DEVICE, device);
    UIInterfaces().For(device).Call(&CVkDeviceUIInterface::RequestAlarmNotify, 1);
    std::shared_ptr<VkBDXData::CVkBDXPane> description = device->GetBDXPane();
    // Without one the device has posted UM_BDX_FILE_FAILED already.
    if (!description) return;
    if (!description->GetConditionParas().empty())
      PostDeviceMessage(CVkWorkSpace::GetInstance()->GetMainFrame(), vkmsg::UM_ALARM_NOTIFIED, device);
    // Asked again because the program may have begun to close while the description was fetched.
    if (AppClosing()) return;
    device->DeviceOnline();
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "SetDeviceConnectThread->DeviceOnline Finished: %s",
                                      device->GetIPAddress().c_str());
  VK_CATCH_VOID_IN(kSource, "CVkAlarmPane::SetDeviceConnectThread()")
}

void CVkDeviceConnectThreads::RemoveExitedThreadHandle() {
  VK_TRY
    std::lock_guard<std::mutex> guard(lock_);
    for (auto it = handles_.begin(); it != handles_.end();) {
      if (!it->finished->load()) {
        ++it;
        continue;
      }
      // The flag is set as the last step of the body, so this join waits only briefly.
      if (it->thread.joinable()) it->thread.join();
      // erase returns the next element, so the iterator is not advanced here.
      it = handles_.erase(it);
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "SetDeviceConnect thread exit and removed.");
    }
  VK_CATCH_VOID_IN(kSource, "CVkAlarmPane::RemoveExitedThreadHandle()")
}

void CVkDeviceConnectThreads::Close() {
  VK_TRY
    std::lock_guard<std::mutex> guard(lock_);
    for (Handle& handle : handles_) {
      if (handle.thread.joinable()) handle.thread.join();
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "SetDeviceConnect thread exit.");
    }
    handles_.clear();
  VK_CATCH_VOID_IN(kSource, "CVkAlarmPane::Close()")
}

size_t CVkDeviceConnectThreads::GetThreadCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  return handles_.size();
}

}  // namespace VkAlarm
