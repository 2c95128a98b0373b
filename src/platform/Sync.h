#pragma once
// Threads, locks, events and the tick clock of the program.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

// Re-entrant lock, as a Windows critical section.
class CriticalSection {
 public:
  void Lock() { m_.lock(); }
  void Unlock() { m_.unlock(); }
  bool TryLock() { return m_.try_lock(); }
  // std::lock_guard / std::unique_lock compatibility.
  void lock() { m_.lock(); }
  void unlock() { m_.unlock(); }
  bool try_lock() { return m_.try_lock(); }

 private:
  std::recursive_mutex m_;
};

// Manual- or auto-reset event with timed wait.
class Event {
 public:
  explicit Event(bool manualReset = false, bool initialState = false) : manual_(manualReset), signaled_(initialState) {}
  void Set();
  void Reset();
  // Waits up to timeoutMs (negative: forever). True when signalled.
  bool Wait(int64_t timeoutMs = -1);
  bool IsSet() const;

 private:
  mutable std::mutex m_;
  std::condition_variable cv_;
  bool manual_;
  bool signaled_;
};

inline constexpr int64_t INFINITE_WAIT = -1;

// Milliseconds of a monotonic clock, wrapping like GetTickCount.
uint32_t TickCount();
uint64_t TickCount64();

void SleepMs(int64_t ms);

// Small numeric id of the calling thread, for log lines.
uint32_t CurrentThreadId();

// Every thread the program starts runs its body inside this guard, so an
// exception escaping a thread is reported, not fatal. The core services
// install the reporter; until then the text goes to standard error.
using ThreadExceptionReporter = std::function<void(const std::string& threadName, const std::string& what)>;
void SetThreadExceptionReporter(ThreadExceptionReporter reporter);
void ReportThreadException(const std::string& threadName, const std::string& what);

// Starts a thread whose body runs inside the guard.
std::thread StartThread(std::string name, std::function<void()> body);

// Runs body inside the guard on the calling thread. True when it returned normally.
bool RunGuarded(const std::string& name, const std::function<void()>& body);

}  // namespace platform
