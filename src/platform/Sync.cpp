/*
 * Implements an event on a mutex and condition variable, a monotonic millisecond clock, and the
 * guard for thread bodies. StartThread runs its body through RunGuarded, which hands an escaping
 * exception to ReportThreadException; that calls the installed reporter or writes to standard
 * error. The reporter is shared by all threads under g_reporterLock.
 */
#include "platform/Sync.h"

#include <atomic>
#include <cstdio>
#include <exception>

#include <unistd.h>

namespace platform {

void Event::Set() {
  std::lock_guard<std::mutex> g(m_);
  // A flag, not a count: several Sets before a Wait release an auto-reset waiter once.
  signaled_ = true;
  if (manual_)
    cv_.notify_all();
  else
    cv_.notify_one();
}

void Event::Reset() {
  std::lock_guard<std::mutex> g(m_);
  signaled_ = false;
}

bool Event::IsSet() const {
  std::lock_guard<std::mutex> g(m_);
  return signaled_;
}

bool Event::Wait(int64_t timeoutMs) {
  std::unique_lock<std::mutex> lk(m_);
  auto ready = [this] { return signaled_; };
  if (timeoutMs < 0) {
    cv_.wait(lk, ready);
  } else if (!cv_.wait_for(lk, std::chrono::milliseconds(timeoutMs), ready)) {
    return false;
  }
  // Cleared while the lock is still held, so one Set lets a single waiter through.
  if (!manual_) signaled_ = false;
  return true;
}

uint64_t TickCount64() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Wraps after 2^32 ms, about 49.7 days; the unsigned difference of two readings stays right across
// one wrap.
uint32_t TickCount() { return static_cast<uint32_t>(TickCount64()); }

void SleepMs(int64_t ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

uint32_t CurrentThreadId() {
  // Asked per log line: one system call per thread, not per call.
  thread_local const uint32_t id = static_cast<uint32_t>(::gettid());
  return id;
}

namespace {
std::mutex g_reporterLock;
ThreadExceptionReporter g_reporter;
}  // namespace

void SetThreadExceptionReporter(ThreadExceptionReporter reporter) {
  std::lock_guard<std::mutex> g(g_reporterLock);
  g_reporter = std::move(reporter);
}

void ReportThreadException(const std::string& threadName, const std::string& what) {
  ThreadExceptionReporter r;
  {
    std::lock_guard<std::mutex> g(g_reporterLock);
    // Copied so that the reporter runs outside the lock and may install another one.
    r = g_reporter;
  }
  if (r) {
    r(threadName, what);
  } else {
    std::fprintf(stderr, "exception in thread %s: %s\n", threadName.c_str(), what.c_str());
  }
}

bool RunGuarded(const std::string& name, const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const std::exception& e) {
    ReportThreadException(name, e.what());
  } catch (...) {
    ReportThreadException(name, "unknown exception");
  }
  return false;
}

std::thread StartThread(std::string name, std::function<void()> body) {
  // The closure owns name and body, so the caller's copies may go away while the thread runs.
  return std::thread([name = std::move(name), body = std::move(body)] { RunGuarded(name, body); });
}

}  // namespace platform
