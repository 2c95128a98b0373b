#pragma once
// A window thread for headless tests: work posted from another thread runs
// later, in order, on a thread of its own, as the program's window thread
// runs it; work posted from that thread runs at once, as the shell's
// executor does. Hold() keeps queued work back until Release(), so a test can
// let replies arrive before the window thread gets to the work.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "vorlign/core/UiExecutor.h"

namespace vktest {

class UiThreadExecutor : public IUiExecutor {
 public:
  // Installs itself as the executor in force; the destructor runs what is
  // still queued and restores the headless default.
  UiThreadExecutor() : thread_([this] { Run(); }) { SetUiExecutor(this); }
  ~UiThreadExecutor() override {
    SetUiExecutor(nullptr);
    {
      std::lock_guard<std::mutex> g(m_);
      held_ = false;
      stopping_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  UiThreadExecutor(const UiThreadExecutor&) = delete;
  UiThreadExecutor& operator=(const UiThreadExecutor&) = delete;

  void Post(std::function<void()> work) override {
    if (!work) return;
    if (std::this_thread::get_id() == thread_.get_id()) {
      work();
      return;
    }
    {
      std::lock_guard<std::mutex> g(m_);
      queued_.push_back(std::move(work));
      ++posted_;
    }
    cv_.notify_all();
  }

  // Keeps queued work from running until Release().
  void Hold() {
    std::lock_guard<std::mutex> g(m_);
    held_ = true;
  }
  void Release() {
    {
      std::lock_guard<std::mutex> g(m_);
      held_ = false;
    }
    cv_.notify_all();
  }

  // Work posted so far (run or not), and work still waiting.
  size_t Posted() {
    std::lock_guard<std::mutex> g(m_);
    return posted_;
  }
  size_t Pending() {
    std::lock_guard<std::mutex> g(m_);
    return queued_.size() + (running_ ? 1 : 0);
  }

  // Runs fn on the window thread and waits for it (not while held).
  void RunAndWait(const std::function<void()>& fn) {
    std::mutex done_m;
    std::condition_variable done_cv;
    bool done = false;
    Post([&] {
      fn();
      std::lock_guard<std::mutex> g(done_m);
      done = true;
      done_cv.notify_all();
    });
    std::unique_lock<std::mutex> l(done_m);
    done_cv.wait(l, [&] { return done; });
  }

  // Waits until everything posted so far has run (not while held).
  void Drain() {
    RunAndWait([] {});
  }

  bool OnWindowThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  void Run() {
    std::unique_lock<std::mutex> l(m_);
    for (;;) {
      cv_.wait(l, [this] { return stopping_ || (!held_ && !queued_.empty()); });
      if (queued_.empty() && stopping_) return;
      if (held_ && !stopping_) continue;
      auto work = std::move(queued_.front());
      queued_.pop_front();
      running_ = true;
      l.unlock();
      work();
      l.lock();
      running_ = false;
    }
  }

  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> queued_;
  size_t posted_ = 0;
  bool held_ = false;
  bool running_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace vktest
