/*
 * The accessors return function-local statics, so the first call builds the object, safely between
 * threads, and start-up order does not matter.
 */
#include "vorlign/core/ProcessGlobals.h"

platform::Event& PingStopEvent() {
  static platform::Event event(true, false);
  return event;
}

std::vector<uint32_t>& KnownUSBXPressPorts() {
  static std::vector<uint32_t> ports;
  return ports;
}

platform::CriticalSection& FrameParseLock() {
  static platform::CriticalSection lock;
  return lock;
}

bool CConfiguredControllerMap::Lookup(int key, int& value) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = map_.find(key);
  if (it == map_.end()) return false;
  value = it->second;
  return true;
}

bool CConfiguredControllerMap::AddIfAbsent(int key, int value) {
  std::lock_guard<std::mutex> lock(mutex_);
  // emplace keeps an existing value, so of two threads entering the same key just one gets true.
  return map_.emplace(key, value).second;
}

CConfiguredControllerMap& ConfiguredControllerMap() {
  static CConfiguredControllerMap map;
  return map;
}
