/*
 * Plays bridges entirely in memory: Queue supplies what Read returns, and Write appends to a
 * record that Written hands back. Handles map to device indexes, and calls on an open handle go
 * through DeviceOf, so a removed device fails them with kDeviceNotFound. One mutex guards all
 * state, and changed_ wakes a Read that waits for bytes or for the removal of its device. Failure
 * codes set per device are returned before the step has any effect.
 */
#include "platform/usb/ScriptedBridgeBackend.h"

#include <algorithm>
#include <chrono>

namespace platform::usb {

uint32_t ScriptedBridgeBackend::AddDevice() {
  std::lock_guard<std::mutex> g(lock_);
  devices_.emplace_back();
  return static_cast<uint32_t>(devices_.size() - 1);
}

void ScriptedBridgeBackend::SetFailures(uint32_t index, const Failures& failures) {
  std::lock_guard<std::mutex> g(lock_);
  if (index < devices_.size()) devices_[index].failures = failures;
}

void ScriptedBridgeBackend::Queue(uint32_t index, const std::string& bytes) {
  std::lock_guard<std::mutex> g(lock_);
  if (index < devices_.size()) devices_[index].queue += bytes;
  changed_.notify_all();
}

std::string ScriptedBridgeBackend::Written(uint32_t index) const {
  std::lock_guard<std::mutex> g(lock_);
  return index < devices_.size() ? devices_[index].written : std::string();
}

uint32_t ScriptedBridgeBackend::BaudRate(uint32_t index) const {
  std::lock_guard<std::mutex> g(lock_);
  return index < devices_.size() ? devices_[index].baud : 0;
}

void ScriptedBridgeBackend::SetWriteHook(std::function<void()> hook) {
  std::lock_guard<std::mutex> g(lock_);
  writeHook_ = std::move(hook);
}

// The entry stays in the list, so other indexes do not shift, and its record and baud rate can
// still be read. Open handles stay in the map until they are closed.
void ScriptedBridgeBackend::RemoveDevice(uint32_t index) {
  std::lock_guard<std::mutex> g(lock_);
  if (index < devices_.size()) devices_[index].present = false;
  changed_.notify_all();
}

size_t ScriptedBridgeBackend::OpenCount() const {
  std::lock_guard<std::mutex> g(lock_);
  return open_.size();
}

// The pointer is valid only while lock_ is held: AddDevice may grow the vector and move its
// elements.
ScriptedBridgeBackend::Device* ScriptedBridgeBackend::DeviceOf(BridgeHandle handle) {
  auto it = open_.find(handle);
  if (it == open_.end() || !devices_[it->second].present) return nullptr;
  return &devices_[it->second];
}

int ScriptedBridgeBackend::GetNumDevices(uint32_t& count) {
  std::lock_guard<std::mutex> g(lock_);
  count = static_cast<uint32_t>(devices_.size());
  return kSuccess;
}

int ScriptedBridgeBackend::GetProductString(uint32_t index, int option, std::string& text) {
  std::lock_guard<std::mutex> g(lock_);
  if (index >= devices_.size() || !devices_[index].present) return kDeviceNotFound;
  return BridgeProductString(option, text);
}

int ScriptedBridgeBackend::Open(uint32_t index, BridgeHandle& handle) {
  handle = 0;
  std::lock_guard<std::mutex> g(lock_);
  if (index >= devices_.size() || !devices_[index].present) return kDeviceNotFound;
  // A scripted failure leaves handle at 0 and adds nothing to the map, so OpenCount does not
  // change.
  if (devices_[index].failures.open != kSuccess) return devices_[index].failures.open;
  handle = next_++;
  open_[handle] = index;
  return kSuccess;
}

int ScriptedBridgeBackend::Close(BridgeHandle handle) {
  std::lock_guard<std::mutex> g(lock_);
  return open_.erase(handle) == 1 ? kSuccess : kDeviceNotFound;
}

int ScriptedBridgeBackend::SetBaudRate(BridgeHandle handle, uint32_t rate) {
  std::lock_guard<std::mutex> g(lock_);
  Device* d = DeviceOf(handle);
  if (!d) return kDeviceNotFound;
  if (d->failures.baud != kSuccess) return d->failures.baud;
  d->baud = rate;
  return kSuccess;
}

int ScriptedBridgeBackend::PrepareTransfers(BridgeHandle handle, bool write) {
  std::lock_guard<std::mutex> g(lock_);
  Device* d = DeviceOf(handle);
  if (!d) return kDeviceNotFound;
  // The two directions have separate codes, so a test can let one succeed and the other fail.
  return write ? d->failures.prepareWrite : d->failures.prepareRead;
}

int ScriptedBridgeBackend::Read(BridgeHandle handle, char* buffer, uint32_t length, uint32_t& read,
                                uint32_t timeoutMs) {
  read = 0;
  std::unique_lock<std::mutex> g(lock_);
  // Looks the device up again on each wake-up, since it may have been removed while the wait had
  // released the lock. A missing device ends the wait at once.
  changed_.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] {
    Device* d = DeviceOf(handle);
    return !d || !d->queue.empty();
  });
  Device* d = DeviceOf(handle);
  if (!d) return kDeviceNotFound;
  // After a timeout the queue is empty, so this gives 0 with kSuccess. With 10 bytes queued and a
  // length of 4, it takes 4 and leaves 6.
  read = static_cast<uint32_t>(std::min<size_t>(length, d->queue.size()));
  d->queue.copy(buffer, read);
  d->queue.erase(0, read);
  return kSuccess;
}

int ScriptedBridgeBackend::Write(BridgeHandle handle, const char* data, uint32_t length, uint32_t& written) {
  written = 0;
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> g(lock_);
    // Copied under the lock but called without it, so the hook may block or call Queue or
    // RemoveDevice on this backend without a deadlock.
    hook = writeHook_;
  }
  if (hook) hook();
  std::lock_guard<std::mutex> g(lock_);
  // Looked up after the hook, so a removal made by the hook already fails this write.
  Device* d = DeviceOf(handle);
  if (!d) return kDeviceNotFound;
  if (d->failures.write != kSuccess) return d->failures.write;
  // Takes the whole block at once; there are no partial writes here, and a failed one records
  // nothing and leaves written at 0.
  d->written.append(data, length);
  written = length;
  return kSuccess;
}

int ScriptedBridgeBackend::CheckRxQueue(BridgeHandle handle, uint32_t& waiting) {
  waiting = 0;
  std::lock_guard<std::mutex> g(lock_);
  Device* d = DeviceOf(handle);
  if (!d) return kDeviceNotFound;
  // The exact number of bytes queued and not yet read.
  waiting = static_cast<uint32_t>(d->queue.size());
  return kSuccess;
}

}  // namespace platform::usb
