/*
 * Emulates bridges with pseudo-terminal pairs, so that bytes written to a handle can be read at
 * the slave end and the other way round. Open gives each handle its own duplicate of the master
 * descriptor, and Read and Write use it without holding lock_, which guards the device list and
 * the handle map. Removing a device marks its handles as gone; blocked reads poll in short slices
 * to see that. An index is never reused for another device, but ReAddDevice can put a new pair at
 * the same place, which old handles do not reach.
 */
#include "platform/usb/PtyBridgeBackend.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace platform::usb {

// One open handle. It owns fd and closes it when the last shared_ptr goes, so a Close during a
// Read cannot pull the descriptor away from under the poll.
struct PtyBridgeBackend::OpenPort {
  explicit OpenPort(int f, uint32_t i) : fd(f), index(i) {}
  ~OpenPort() {
    if (fd >= 0) ::close(fd);
  }
  int fd;
  uint32_t index;
  // Atomic because Read and Write check it without lock_. It is never reset, so a handle stays
  // dead even after its device is added again.
  std::atomic<bool> gone{false};
};

namespace {

// Reads wait in slices so a removed bridge is noticed within one.
constexpr int kSliceMs = 10;

// Raw mode turns off echo, line buffering and CR/LF translation. With echo on, bytes sent to the
// box would come back as if the box had answered.
void MakeRaw(int fd) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return;
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
}

}  // namespace

PtyBridgeBackend::~PtyBridgeBackend() {
  std::lock_guard<std::mutex> g(lock_);
  // A call still holding its OpenPort keeps it past the clear, so the flag is what ends its loop.
  for (auto& [handle, open] : open_) open->gone = true;
  open_.clear();
  for (Device& d : devices_) {
    if (d.master >= 0) ::close(d.master);
    if (d.slave >= 0) ::close(d.slave);
  }
}

// Fills the device only when the whole pair exists; on failure the descriptors made so far are
// closed and the device is left as it was. Both callers hold lock_.
bool PtyBridgeBackend::MakePair(Device& device) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return false;
  char name[128];
  if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
    ::close(master);
    return false;
  }
  // The backend keeps the slave open itself, because a master whose slave has no open descriptor
  // left reports a hang-up.
  const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) {
    ::close(master);
    return false;
  }
  MakeRaw(master);
  MakeRaw(slave);
  device.master = master;
  device.slave = slave;
  device.present = true;
  return true;
}

int PtyBridgeBackend::AddDevice() {
  std::lock_guard<std::mutex> g(lock_);
  Device device;
  if (!MakePair(device)) return -1;
  devices_.push_back(device);
  return static_cast<int>(devices_.size() - 1);
}

int PtyBridgeBackend::BoxFd(uint32_t index) const {
  std::lock_guard<std::mutex> g(lock_);
  return index < devices_.size() && devices_[index].present ? devices_[index].slave : -1;
}

void PtyBridgeBackend::RemoveDevice(uint32_t index) {
  std::lock_guard<std::mutex> g(lock_);
  if (index >= devices_.size() || !devices_[index].present) return;
  // Flags are set before the descriptors are closed, so a Read woken by the hang-up finds its
  // bridge already marked.
  for (auto& [handle, open] : open_)
    if (open->index == index) open->gone = true;
  Device& d = devices_[index];
  ::close(d.master);
  ::close(d.slave);
  // Resets the descriptors to -1, so the destructor does not close them twice, and the baud rate
  // to 0.
  d = Device();
}

bool PtyBridgeBackend::ReAddDevice(uint32_t index) {
  std::lock_guard<std::mutex> g(lock_);
  if (index >= devices_.size() || devices_[index].present) return false;
  return MakePair(devices_[index]);
}

uint32_t PtyBridgeBackend::BaudRate(uint32_t index) const {
  std::lock_guard<std::mutex> g(lock_);
  return index < devices_.size() ? devices_[index].baud : 0;
}

void PtyBridgeBackend::SetOpenStatus(int status) {
  std::lock_guard<std::mutex> g(lock_);
  openStatus_ = status;
}

// Takes lock_ itself, so it must be called before the caller locks; std::mutex is not recursive.
std::shared_ptr<PtyBridgeBackend::OpenPort> PtyBridgeBackend::Find(BridgeHandle handle) {
  std::lock_guard<std::mutex> g(lock_);
  auto it = open_.find(handle);
  return it == open_.end() ? nullptr : it->second;
}

int PtyBridgeBackend::GetNumDevices(uint32_t& count) {
  std::lock_guard<std::mutex> g(lock_);
  count = static_cast<uint32_t>(devices_.size());
  return kSuccess;
}

int PtyBridgeBackend::GetProductString(uint32_t index, int option, std::string& text) {
  std::lock_guard<std::mutex> g(lock_);
  if (index >= devices_.size() || !devices_[index].present) return kDeviceNotFound;
  return BridgeProductString(option, text);
}

int PtyBridgeBackend::Open(uint32_t index, BridgeHandle& handle) {
  handle = 0;
  std::lock_guard<std::mutex> g(lock_);
  if (index >= devices_.size() || !devices_[index].present) return kDeviceNotFound;
  if (openStatus_ != kSuccess) return openStatus_;
  // The duplicate stays valid when RemoveDevice closes the master, and its number cannot be reused
  // while a Read is using it.
  const int fd = fcntl(devices_[index].master, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return kSystemError;
  handle = next_++;
  open_[handle] = std::make_shared<OpenPort>(fd, index);
  return kSuccess;
}

int PtyBridgeBackend::Close(BridgeHandle handle) {
  std::lock_guard<std::mutex> g(lock_);
  return open_.erase(handle) == 1 ? kSuccess : kDeviceNotFound;
}

int PtyBridgeBackend::SetBaudRate(BridgeHandle handle, uint32_t rate) {
  auto open = Find(handle);
  if (!open || open->gone) return kDeviceNotFound;
  std::lock_guard<std::mutex> g(lock_);
  devices_[open->index].baud = rate;
  return kSuccess;
}

int PtyBridgeBackend::Read(BridgeHandle handle, char* buffer, uint32_t length, uint32_t& read, uint32_t timeoutMs) {
  read = 0;
  auto open = Find(handle);
  if (!open) return kDeviceNotFound;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The deadline is checked after a poll, so a timeout of 0 still looks once for waiting bytes. A
  // timeout of 25 ms ends after about three slices of 10 ms.
  while (!open->gone) {
    pollfd p{open->fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, kSliceMs);
    if (ready > 0 && (p.revents & POLLIN)) {
      const ssize_t n = ::read(open->fd, buffer, length);
      if (n < 0) return errno == EAGAIN ? kSuccess : kSystemError;
      read = static_cast<uint32_t>(n);
      return kSuccess;
    }
    if (ready > 0) return kSystemError;  // hung up
    // An empty slice and a failed poll, such as one interrupted by a signal, both get here and try
    // again until the deadline.
    if (std::chrono::steady_clock::now() >= until) return kSuccess;
  }
  return kSystemError;
}

int PtyBridgeBackend::Write(BridgeHandle handle, const char* data, uint32_t length, uint32_t& written) {
  written = 0;
  auto open = Find(handle);
  if (!open) return kDeviceNotFound;
  while (written < length) {
    if (open->gone) return kSystemError;
    // May take part of the data, so the loop goes on from written and checks gone before each
    // piece.
    const ssize_t n = ::write(open->fd, data + written, length - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return kSystemError;
    }
    written += static_cast<uint32_t>(n);
  }
  return kSuccess;
}

int PtyBridgeBackend::CheckRxQueue(BridgeHandle handle, uint32_t& waiting) {
  waiting = 0;
  auto open = Find(handle);
  if (!open || open->gone) return kDeviceNotFound;
  int n = 0;
  // FIONREAD gives the number of bytes that can be read now without taking them.
  if (::ioctl(open->fd, FIONREAD, &n) != 0) return kSystemError;
  waiting = static_cast<uint32_t>(n);
  return kSuccess;
}

}  // namespace platform::usb
