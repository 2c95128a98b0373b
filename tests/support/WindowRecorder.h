#pragma once
// Windows of one test that record what devices post to them, pumped by the
// test: any window (an alarm pane), or the main frame.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <source_location>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/Messages.h"
#include "vorlign/communication/VkDiscoveryServices.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDevice.h"
#include "vorlign/devices/VkP2Controller.h"

namespace vktest {

class WindowRecorder {
 public:
  struct Posted {
    uint32_t msg = 0;
    CVkDevicePtr device;
    uint32_t code = 0;  // UM_P2_REFRESH record {code, value, flags} and port
    uint32_t value = 0;
    uint32_t flags = 0;
    int32_t port = -1;
    int32_t alarmType = -1;
    std::string text;
    platform::LPARAM lParam = 0;
    int32_t eventId = 0;  // UM_INSERT_ALARM
  };

  WindowRecorder()
      : target_([this](platform::Message& m) -> platform::LRESULT {
          Posted p;
          p.msg = m.msg;
          p.lParam = m.lParam;
          if (auto* ref = m.PayloadAs<DeviceRef>()) p.device = ref->device;
          if (auto* refresh = m.PayloadAs<P2RefreshNotice>()) {
            p.device = refresh->device;
            p.code = refresh->code;
            p.value = refresh->value;
            p.flags = refresh->flags;
            p.port = refresh->port;
          }
          if (auto* alarm = m.PayloadAs<ALARM_NOTIFY_INFO>()) {
            p.device = alarm->device;
            p.alarmType = alarm->type;
            p.eventId = alarm->code;
            p.text = alarm->message;
          }
          posted_.push_back(p);
          return 0;
        }) {
    target_.TakeOwnership();
  }
  WindowRecorder(const WindowRecorder&) = delete;
  WindowRecorder& operator=(const WindowRecorder&) = delete;

  platform::HWND Hwnd() const { return target_.GetSafeHwnd(); }
  // Pumps until a message of the number arrived (true) or the time-out passed
  // (false); without one it never gives up.
  bool WaitFor(uint32_t msg, int timeoutMs = kNoTimeout,
               const std::source_location& at = std::source_location::current()) {
    return WaitUntil([&] { return Count(msg) != 0; }, timeoutMs, at);
  }
  // Pumps until the condition holds (true) or the time-out passed (false);
  // without one it never gives up and notes on stderr after a minute which
  // wait hangs.
  template <class Condition>
  bool WaitUntil(Condition done, int timeoutMs = kNoTimeout,
                 const std::source_location& at = std::source_location::current()) {
    const TimeLeft time(timeoutMs);
    const auto noteAt = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    bool noted = false;
    while (!done()) {
      if (timeoutMs >= 0) {
        if (time.Over()) return false;
        target_.PumpOne(time.Ms());
        continue;
      }
      if (!noted && std::chrono::steady_clock::now() >= noteAt) {
        std::fprintf(stderr, "still waiting for the condition at %s:%u\n", at.file_name(),
                     static_cast<unsigned>(at.line()));
        noted = true;
      }
      // A second at a time: a condition may also turn true without a message.
      target_.PumpOne(1000);
    }
    return true;
  }
  void PumpAll() { target_.PumpAll(); }
  size_t Count(uint32_t msg) const {
    size_t n = 0;
    for (const auto& p : posted_) n += p.msg == msg;
    return n;
  }
  const std::vector<Posted>& Posted_() const { return posted_; }
  std::vector<uint32_t> Numbers() const {
    std::vector<uint32_t> n;
    for (const auto& p : posted_) n.push_back(p.msg);
    return n;
  }
  void Clear() { posted_.clear(); }

 private:
  std::vector<Posted> posted_;
  platform::QueueTarget target_;
};

// The main frame for one test.
class MainFrameRecorder : public WindowRecorder {
 public:
  MainFrameRecorder() { CVkWorkSpace::GetInstance()->SetMainFrame(Hwnd()); }
  ~MainFrameRecorder() { CVkWorkSpace::GetInstance()->SetMainFrame(0); }
};

}  // namespace vktest
