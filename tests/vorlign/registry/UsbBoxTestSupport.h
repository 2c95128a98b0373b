#pragma once
// A scripted converter box on the box end of a pseudo-terminal bridge: it
// answers SOH "[Send Discovery]" EOT with its framed INI reply (in three
// writes, after a line of console text, optionally echoing the request),
// a framed "get" with the value 5 and a framed "Ping" with its response;
// it can also stream console text. Its end is non-blocking: an answer waits
// for the reader as long as it takes, the console text of a bridge nobody
// reads is dropped, and stopping the box ends every wait.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "TestSupport.h"

namespace vktest {

class ScriptedUsbBox {
 public:
  ScriptedUsbBox(int fd, std::string ini, bool echo = false) : fd_(fd), ini_(std::move(ini)), echo_(echo) {
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    thread_ = std::thread([this] { Run(); });
  }
  ~ScriptedUsbBox() {
    stop_ = true;
    thread_.join();
  }
  ScriptedUsbBox(const ScriptedUsbBox&) = delete;
  ScriptedUsbBox& operator=(const ScriptedUsbBox&) = delete;

  void SetStreaming(bool on) { streaming_ = on; }
  int Requests() const { return requests_.load(); }
  // True once the box has seen n discovery requests.
  bool WaitForRequests(int n, int timeoutMs = vktest::kNoTimeout) {
    std::unique_lock<std::mutex> g(lock_);
    return vktest::WaitUntil(changed_, g, timeoutMs, [&] { return requests_.load() >= n; });
  }

 private:
  void Send(const std::string& bytes) {
    // Waits for room as long as the reader takes; ends when the line is gone
    // or the box is stopped.
    size_t done = 0;
    while (done < bytes.size() && !stop_.load()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n > 0) done += static_cast<size_t>(n);
      if (n < 0 && errno != EAGAIN && errno != EINTR) return;
      if (n <= 0) {
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, 10);
      }
    }
  }

  void Answer(const std::string& body) {
    if (body == "[Send Discovery]") {
      Send("boot ok\r\n");
      const std::string text = std::string(echo_ ? "[Send Discovery]\r\n" : "") + ini_;
      const size_t third = text.size() / 3;
      Send("\x01" + text.substr(0, third));
      Send(text.substr(third, third));
      Send(text.substr(2 * third) + "\x04");
      {
        std::lock_guard<std::mutex> g(lock_);
        ++requests_;
      }
      changed_.notify_all();
    } else if (body.rfind("get ", 0) == 0) {
      Send("[get " + body.substr(4) + " = 5]\r\n");
    } else if (body == "Ping") {
      Send("[Ping Response]\r\n");
    }
  }

  void Run() {
    std::string pending;
    while (!stop_.load()) {
      pollfd p{fd_, POLLIN, 0};
      const int ready = ::poll(&p, 1, streaming_.load() ? 1 : 20);
      if (ready > 0 && (p.revents & POLLIN)) {
        char buffer[512];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) pending.append(buffer, static_cast<size_t>(n));
      }
      for (;;) {
        const size_t start = pending.find('\x01');
        const size_t end = start == std::string::npos ? std::string::npos : pending.find('\x04', start);
        if (end == std::string::npos) break;
        const std::string body = pending.substr(start + 1, end - start - 1);
        pending.erase(0, end + 1);
        Answer(body);
      }
      if (streaming_.load()) {
        const std::string line = "log line " + std::to_string(lines_++) + "\r\n";
        (void)!::write(fd_, line.data(), line.size());
      }
    }
  }

  int fd_;
  std::string ini_;
  bool echo_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> streaming_{false};
  std::atomic<int> requests_{0};
  int lines_ = 0;
  std::mutex lock_;
  std::condition_variable changed_;
  std::thread thread_;
};

}  // namespace vktest
