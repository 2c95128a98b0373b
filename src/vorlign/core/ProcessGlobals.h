#pragma once
// Process-wide objects that belong to one subsystem each but are shared as
// globals: each is built on first use and lives until the process ends.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/Sync.h"

// Manual-reset, not signalled at start. The device registry sets it to stop
// its ping thread and resets it when it starts the thread.
platform::Event& PingStopEvent();

// The USB bridge port indices of the last full enumeration. Written and read
// only by the device registry, under its own lock.
std::vector<uint32_t>& KnownUSBXPressPorts();

// Serialises the Wen discovery reply parser, which works through one shared
// temporary file.
platform::CriticalSection& FrameParseLock();

// Taken without waiting by the exception reports before they show their box,
// so that at most one such box is open (defined with the reports).
std::mutex& ReportBoxMutex();

// Controller keys whose failure to load a BDX file has been shown this run.
// Safe to use from several threads.
class CConfiguredControllerMap {
 public:
  // True and the value when the key is present.
  bool Lookup(int key, int& value) const;
  // Enters the key with the value when it is not yet present; true when it
  // was entered (the caller then shows its message once).
  bool AddIfAbsent(int key, int value);

 private:
  mutable std::mutex mutex_;
  std::unordered_map<int, int> map_;
};
CConfiguredControllerMap& ConfiguredControllerMap();

// A stored date equal to this one (2000-01-01 00:00:00, local time) counts
// as not set.
inline constexpr std::chrono::local_seconds UnsetDate{std::chrono::local_days{std::chrono::year{2000} / 1 / 1}};
