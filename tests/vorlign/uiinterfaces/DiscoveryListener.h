#pragma once
// A UDP listener on 127.0.0.1 that the P2 discovery's inquiries are pointed
// at for one test; the discovery's port and socket are put back after it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

#include "TestSupport.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/communication/VkDiscoveryP2Ethernet.h"

namespace vktest {

class DiscoveryListener {
 public:
  DiscoveryListener() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(a);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    discovery_ = VkDiscovery::CVkDiscoveryManager::GetInstance()->GetP2EthernetDiscovery();
    if (discovery_ == nullptr) return;
    oldPort_ = discovery_->GetDestinationPort();
    discovery_->SetDestinationPort(ntohs(a.sin_port));
    // Any interface: the discovery keeps the address of its last socket, and
    // a loopback address is refused as not local once one was set (a test run
    // after another in one process).
    ready_ = discovery_->CreateUDPSocket("0.0.0.0") == 1;
  }
  ~DiscoveryListener() {
    if (discovery_ != nullptr) {
      discovery_->CloseUDPSocket();
      discovery_->SetDestinationPort(oldPort_);
    }
    if (fd_ >= 0) ::close(fd_);
  }
  DiscoveryListener(const DiscoveryListener&) = delete;
  DiscoveryListener& operator=(const DiscoveryListener&) = delete;

  // Whether the discovery sends to the listener.
  bool Ready() const { return ready_; }
  // The datagrams that arrive: waits for the expected ones as long as they
  // take, then 100 ms for any more.
  int Count(int expected) {
    int datagrams = 0;
    for (;;) {
      if (!WaitReadable(fd_, datagrams >= expected ? 100 : kNoTimeout)) break;
      uint8_t buffer[256];
      if (::recv(fd_, buffer, sizeof(buffer), 0) > 0) ++datagrams;
    }
    return datagrams;
  }

 private:
  int fd_ = -1;
  VkDiscovery::CVkDiscoveryP2Ethernet* discovery_ = nullptr;
  uint16_t oldPort_ = 0;
  bool ready_ = false;
};

}  // namespace vktest
