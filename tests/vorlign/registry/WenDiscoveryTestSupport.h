#pragma once
// Scripted UDP peers on 127.0.0.1 for the Wen discovery tests, and a device
// UI that records what discovery hands to the registry. Their waits have no
// time-out unless the test gives one.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/devices/DeviceUiCalls.h"
#include "vorlign/devices/VkDevice.h"

namespace vktest {

struct Datagram {
  std::string bytes;
  sockaddr_in sender{};
  int ttl = -1;  // when asked for
  std::string SenderText() const {
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &sender.sin_addr, text, sizeof(text));
    return text;
  }
};

class UdpPeer {
 public:
  // Bound to the address on an ephemeral port.
  explicit UdpPeer(const char* address = "127.0.0.1") {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    ::inet_aton(address, &at.sin_addr);
    ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&at), sizeof(at)) == 0;
    socklen_t length = sizeof(at);
    if (ok_ && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &length) == 0) port_ = ntohs(at.sin_port);
    const int one = 1;
    if (ok_) ::setsockopt(fd_, IPPROTO_IP, IP_RECVTTL, &one, sizeof(one));
  }
  ~UdpPeer() {
    if (fd_ >= 0) ::close(fd_);
  }
  UdpPeer(const UdpPeer&) = delete;
  UdpPeer& operator=(const UdpPeer&) = delete;

  bool Ok() const { return ok_ && port_ != 0; }
  uint16_t Port() const { return port_; }

  // Joins the group on the loopback interface; false where lo carries none.
  bool JoinOnLoopback(const char* group) {
    ip_mreq join{};
    ::inet_aton(group, &join.imr_multiaddr);
    ::inet_aton("127.0.0.1", &join.imr_interface);
    return ::setsockopt(fd_, IPPROTO_IP, IP_ADD_MEMBERSHIP, &join, sizeof(join)) == 0;
  }

  // The next datagram; nothing when a time-out is given and passes.
  std::optional<Datagram> Receive(int timeoutMs = kNoTimeout) {
    if (!WaitReadable(fd_, timeoutMs)) return std::nullopt;
    Datagram d;
    std::vector<char> buffer(70000);
    iovec io{buffer.data(), buffer.size()};
    char control[64] = {};
    msghdr m{};
    m.msg_name = &d.sender;
    m.msg_namelen = sizeof(d.sender);
    m.msg_iov = &io;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof(control);
    const ssize_t n = ::recvmsg(fd_, &m, 0);
    if (n < 0) return std::nullopt;
    for (cmsghdr* c = CMSG_FIRSTHDR(&m); c != nullptr; c = CMSG_NXTHDR(&m, c)) {
      if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_TTL) d.ttl = *reinterpret_cast<int*>(CMSG_DATA(c));
    }
    d.bytes.assign(buffer.data(), static_cast<size_t>(n));
    return d;
  }

  bool SendTo(const sockaddr_in& to, const std::string& bytes) {
    return ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) ==
           static_cast<ssize_t>(bytes.size());
  }
  bool SendTo(const char* address, uint16_t port, const std::string& bytes) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    ::inet_aton(address, &to.sin_addr);
    to.sin_port = htons(port);
    return SendTo(to, bytes);
  }

 private:
  int fd_ = -1;
  bool ok_ = false;
  uint16_t port_ = 0;
};

// Records the devices discovery hands to the registry, and the devices whose
// address the registry changed (it closes their views first).
class RecordingDeviceUi : public HeadlessDeviceUiCalls {
 public:
  struct Added {
    CVkDevicePtr device;
    std::shared_ptr<VkProtocol::CVkProtocol> protocol;
  };

  RecordingDeviceUi() { SetDeviceUiCalls(this); }
  ~RecordingDeviceUi() override { SetDeviceUiCalls(nullptr); }

  int AddDeviceIntoList(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol) override {
    std::lock_guard<std::mutex> g(lock_);
    added_.push_back({device, std::move(protocol)});
    changed_.notify_all();
    return 1;
  }
  void CloseDeviceViews(const CVkDevicePtr& device) override {
    std::lock_guard<std::mutex> g(lock_);
    moved_.push_back(device);
    changed_.notify_all();
  }

  // True once at least n devices were added.
  bool WaitForAdded(size_t n, int timeoutMs = kNoTimeout) {
    std::unique_lock<std::mutex> g(lock_);
    return WaitUntil(changed_, g, timeoutMs, [&] { return added_.size() >= n; });
  }
  bool WaitForMoved(size_t n, int timeoutMs = kNoTimeout) {
    std::unique_lock<std::mutex> g(lock_);
    return WaitUntil(changed_, g, timeoutMs, [&] { return moved_.size() >= n; });
  }
  std::vector<Added> AddedDevices() {
    std::lock_guard<std::mutex> g(lock_);
    return added_;
  }
  std::vector<CVkDevicePtr> Moved() {
    std::lock_guard<std::mutex> g(lock_);
    return moved_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Added> added_;
  std::vector<CVkDevicePtr> moved_;
};

}  // namespace vktest
