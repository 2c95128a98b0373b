/*
 * Sends a text to a multicast group from a short-lived socket per host address, while one
 * long-lived socket takes the replies on a receive thread. StartDiscovery opens that socket and
 * starts the thread before it sends; each datagram then goes through ProcessMessage to change_
 * together with the parser. ChangeDeviceIP sends by the same path and afterwards requests a new
 * receive socket through reset_. A new receive port or receive time-out takes effect when the
 * receive socket is next created.
 */
#include "vorlign/registry/VkDiscoveryWenPEthernet.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Ansi.h"
#include "platform/Net.h"
#include "platform/Sync.h"
#include "vorlign/communication/VkSubnetManager.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"

namespace VkDiscovery {

namespace discoverywenpethernet {

constexpr const char* kAnyAddress = "0.0.0.0";
constexpr size_t kErrorTextMax = 128;

// The group as a multicast address; false for a text that is none.
bool ResolveGroup(const std::string& text, in_addr& group) {
  const std::optional<uint32_t> address = platform::net::ParseNetworkOrderAddress(text);
  if (!address) return false;
  group.s_addr = *address;
  return IN_MULTICAST(ntohl(group.s_addr));
}

// The interface an address belongs to (its own, else the one whose network
// holds it); 0 when none. Linux picks the outgoing interface of a multicast
// from the routes, not from the bound address, so it is named explicitly.
unsigned InterfaceOf(uint32_t address) {
  unsigned covering = 0;
  for (const platform::net::LocalInterface& i : platform::net::LocalInterfaces()) {
    // An exact match wins at once, even after a covering network was found.
    if (i.address == address) return i.index;
    if (covering == 0 && i.mask != 0 && (i.address & i.mask) == (address & i.mask)) covering = i.index;
  }
  return covering;
}

timeval Timeval(int64_t milliseconds) {
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(milliseconds / 1000);
  // The remainder becomes microseconds: 1500 ms gives 1 s and 500000 us. Zero gives an empty
  // timeval, which SO_RCVTIMEO takes as no time-out at all.
  tv.tv_usec = static_cast<suseconds_t>((milliseconds % 1000) * 1000);
  return tv;
}

}  // namespace discoverywenpethernet

CVkDiscoveryWenPEthernet::CVkDiscoveryWenPEthernet(NetworkCfg::CVkSubnetManager* subnets) : subnets_(subnets) {}

CVkDiscoveryWenPEthernet::~CVkDiscoveryWenPEthernet() {
  VK_TRY
    StopDiscoveryThread();
  VK_CATCH_VOID("CVkDiscoveryWenPEthernet::~CVkDiscoveryWenPEthernet()")
}

NetworkCfg::CVkSubnetManager& CVkDiscoveryWenPEthernet::Subnets() const {
  // Without an injected manager the shared instance is looked up at each call.
  return subnets_ != nullptr ? *subnets_ : *NetworkCfg::CVkSubnetManager::GetInstance();
}

void CVkDiscoveryWenPEthernet::SetHostAddressSource(HostAddressSource source) {
  std::lock_guard<std::mutex> g(configLock_);
  hostAddresses_ = std::move(source);
}

void CVkDiscoveryWenPEthernet::SetGroup(const std::string& group) {
  std::lock_guard<std::mutex> g(configLock_);
  group_ = group;
}

std::string CVkDiscoveryWenPEthernet::Group() const {
  std::lock_guard<std::mutex> g(configLock_);
  return group_;
}

bool CVkDiscoveryWenPEthernet::IsSocketOpen() const { return socket_.load() >= 0; }

HRESULT CVkDiscoveryWenPEthernet::StartDiscovery() {
  VK_TRY
    {
      std::lock_guard<std::mutex> g(startStopLock_);
      if (!thread_.joinable()) {
        // Cleared before the thread starts, or the flag left by an earlier stop would end the new
        // thread at once.
        stop_ = false;
        StartDiscoveryThread();
      }
    }
    // Sent outside startStopLock_, and also when the thread already existed, so a repeated start
    // is a new inquiry.
    return SendDiscovery();
  VK_CATCH_RETURN("CVkDiscoveryWenPEthernet::StartDiscovery()", E_FAIL)
}

HRESULT CVkDiscoveryWenPEthernet::StopDiscoveryThread() {
  VK_TRY
    std::lock_guard<std::mutex> g(startStopLock_);
    if (thread_.joinable()) {
      stop_ = true;
      // The thread wakes within its receive time-out. A thread that stops
      // its own discovery cannot wait for itself.
      if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();
      } else {
        thread_.join();
      }
    }
    // After a join the thread no longer receives on this descriptor, so it can be closed.
    CloseReceiveSocket();
    return S_OK;
  VK_CATCH_RETURN("CVkDiscoveryWenPEthernet::StopDiscoveryThread()", S_OK)
}

HRESULT CVkDiscoveryWenPEthernet::ResetDiscovery(const std::shared_ptr<CVkDevice>&) { return S_OK; }

HRESULT CVkDiscoveryWenPEthernet::StartDiscoveryThread() {
  VK_TRY
    CloseReceiveSocket();
    // Opened on the caller's thread rather than in DiscoveryThread, so the socket has joined the
    // group before StartDiscovery sends; early replies wait in its queue.
    socket_ = CreateReceiveSocket(Subnets().GetLocalAddr());
    // Set before the thread exists, so it cannot overwrite the false that a quickly ending thread
    // stores.
    running_ = true;
    thread_ = platform::StartThread("CVkDiscoveryWenPEthernet::DiscoveryThread", [this] { DiscoveryThread(); });
    return S_OK;
  VK_CATCH_RETURN("CVkDiscoveryWenPEthernet::StartDiscoveryThread()", S_OK)
}

HRESULT CVkDiscoveryWenPEthernet::SendDiscovery() { return SendMulticastPackage(kInquiry); }

HRESULT CVkDiscoveryWenPEthernet::SendMulticastPackage(const std::string& text) {
  VK_TRY
    in_addr group{};
    if (!discoverywenpethernet::ResolveGroup(Group(), group)) return E_FAIL;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = group;
    to.sin_port = htons(sendPort_.load());
    HostAddressSource source;
    {
      std::lock_guard<std::mutex> g(configLock_);
      // Copied under the lock and called outside it, so the source may itself use the setters
      // without a deadlock.
      source = hostAddresses_;
    }
    std::vector<std::string> addresses;
    if (source) {
      addresses = source();
    } else {
      for (const std::string& a : Subnets().GetHostAddresses()) addresses.push_back(a);
    }
    for (const std::string& address : addresses) {
      const std::optional<uint32_t> parsed = platform::net::ParseNetworkOrderAddress(address);
      // One unreadable address ends the whole sending: earlier addresses have sent, later ones do
      // not.
      if (!parsed) return E_FAIL;
      in_addr local{};
      local.s_addr = *parsed;
      const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
      if (s < 0) return E_FAIL;
      // The port stays 0, so the system picks a free source port for each socket.
      sockaddr_in from{};
      from.sin_family = AF_INET;
      from.sin_addr = local;
      // A time-to-live of 1 keeps the datagram on the local network, since a router does not
      // forward it.
      const unsigned char ttl = 1;
      bool ok = ::bind(s, reinterpret_cast<const sockaddr*>(&from), sizeof(from)) == 0 &&
                ::setsockopt(s, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof(ttl)) == 0;
      if (ok) {
        // Index 0 means no interface was found; the choice is then left to the routes.
        if (const unsigned index = discoverywenpethernet::InterfaceOf(local.s_addr)) {
          ip_mreqn via{};
          via.imr_address = local;
          via.imr_ifindex = static_cast<int>(index);
          ok = ::setsockopt(s, IPPROTO_IP, IP_MULTICAST_IF, &via, sizeof(via)) == 0;
        }
      }
      if (ok) {
        const ssize_t sent =
            ::sendto(s, text.c_str(), text.size() + 1, 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
        // The signed comparison also catches the -1 of a failed send.
        ok = sent == static_cast<ssize_t>(text.size() + 1);
      }
      ::close(s);
      if (!ok) return E_FAIL;
    }
    // Also the result for an empty address list, when nothing was sent.
    return S_OK;
  VK_CATCH_RETURN("CVkDiscoveryWenPEthernet::SendMulticastPackage()", E_FAIL)
}

int CVkDiscoveryWenPEthernet::CreateReceiveSocket(const std::string& localAddress) {
  in_addr group{};
  if (!discoverywenpethernet::ResolveGroup(Group(), group)) return -1;
  in_addr local{};
  if (localAddress != discoverywenpethernet::kAnyAddress) {
    const std::optional<uint32_t> parsed = platform::net::ParseNetworkOrderAddress(localAddress);
    if (!parsed) return -1;
    local.s_addr = *parsed;
  }
  const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (s < 0) return -1;
  // Before bind: afterwards the option has no effect. Bound to any address,
  // since a socket bound to a unicast address receives nothing sent to the
  // group; the group is joined on the local address's interface.
  const int one = 1;
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_ANY);
  // An ephemeral port, once bound, is kept for the sockets made later.
  const uint16_t port = receivePort_.load() != 0 ? receivePort_.load() : boundPort_.load();
  // A configured port comes first, then the one bound before. With neither, 0 asks for an
  // ephemeral port, and getsockname below tells which it became.
  at.sin_port = htons(port);
  ip_mreq join{};
  join.imr_multiaddr = group;
  join.imr_interface = local;  // INADDR_ANY for "0.0.0.0"
  const timeval timeout = discoverywenpethernet::Timeval(receiveTimeoutMs_.load());
  sockaddr_in bound{};
  socklen_t boundLength = sizeof(bound);
  // The fixed port is shared; an ephemeral one (tests) is not, or another
  // socket that asks for any port could be given it too.
  const bool reuse = receivePort_.load() != 0;
  // The chain stops at the first failure, and its order matters: address reuse before the bind,
  // the name query after it.
  const bool ok = (!reuse || ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one)) == 0) &&
                  ::bind(s, reinterpret_cast<const sockaddr*>(&at), sizeof(at)) == 0 &&
                  ::setsockopt(s, IPPROTO_IP, IP_ADD_MEMBERSHIP, &join, sizeof(join)) == 0 &&
                  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) == 0 &&
                  ::getsockname(s, reinterpret_cast<sockaddr*>(&bound), &boundLength) == 0;
  if (!ok) {
    ::close(s);
    return -1;
  }
  boundPort_ = ntohs(bound.sin_port);
  return s;
}

void CVkDiscoveryWenPEthernet::CloseReceiveSocket() {
  // The exchange hands the descriptor to one caller only, so two threads closing together cannot
  // close it twice.
  const int s = socket_.exchange(-1);
  if (s >= 0) ::close(s);
}

void CVkDiscoveryWenPEthernet::DiscoveryThread() {
  CLogFile* log = CLogFile::GetInstance();
  VK_TRY
    log->WriteLog(LOG_TYPE_EVENT, "Discovery thread started, thread id: 0x%04x", platform::CurrentThreadId());
    std::vector<char> buffer(kMaxMessage + 1);
    while (!stop_) {
      // Reading and clearing in one step keeps a request that arrives while the socket is being
      // made: it is served on the next pass. The change happens on this thread, so it does not
      // pull the socket from under its own receive.
      if (reset_.exchange(false)) {
        CloseReceiveSocket();
        socket_ = CreateReceiveSocket(Subnets().GetLocalAddr());
      }
      std::fill(buffer.begin(), buffer.end(), 0);
      sockaddr_in sender{};
      socklen_t senderLength = sizeof(sender);
      // A longer datagram arrives cut to the buffer, without an error.
      const ssize_t n = ::recvfrom(socket_.load(), buffer.data(), kMaxMessage, 0, reinterpret_cast<sockaddr*>(&sender),
                                   &senderLength);
      // Saved at once, because later calls may overwrite errno.
      const int error = errno;
      // Checked again after the wait, so a datagram that arrives during a stop is dropped.
      if (stop_) break;
      if (n < 0) {
        // Going back to the top is what makes stop_ and reset_ noticed on a quiet network, within
        // one receive time-out.
        if (error == EAGAIN || error == EWOULDBLOCK || error == EINTR) continue;  // the time-out
        // One byte longer than the copy and zeroed, since strncpy adds no terminator to a text
        // that fills its limit.
        char text[discoverywenpethernet::kErrorTextMax + 1] = {};
        std::strncpy(text, std::strerror(error), discoverywenpethernet::kErrorTextMax);
        log->WriteLog(LOG_TYPE_EVENT, "Discovery received error: error code %d [%s]\n", error, text);
        // Other errors end the thread. This includes a receive socket that could not be created,
        // as receiving on -1 fails with EBADF.
        break;
      }
      // A datagram of exactly 16384 bytes is logged too, as it looks the same as a cut one; it is
      // still processed.
      if (static_cast<size_t>(n) == kMaxMessage)
        log->WriteLog(LOG_TYPE_EVENT, "Max data received. Increase MAX_MSG_SIZE in discovery.");
      ProcessMessage(buffer.data(), static_cast<size_t>(n));
    }
  VK_CATCH_VOID("CVkDiscoveryWenPEthernet::DiscoveryThread()")
  running_ = false;
}

void CVkDiscoveryWenPEthernet::ProcessMessage(const char* data, size_t length) {
  // Cuts the text at its first NUL or at the received length, so the parser sees neither a
  // trailing NUL nor bytes beyond the datagram. An empty datagram becomes an empty text.
  VK_TRY
    const std::string_view text(data, strnlen(data, length));
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Received from: %s\n", platform::ansi::ToUtf8(text).c_str());
    change_.HandReply(parser_, text, DISCOVERY_WENP_ETHERNET);
  VK_CATCH_VOID("CVkDiscoveryWenPEthernet::DiscoveryThread()")
}

int32_t CVkDiscoveryWenPEthernet::ChangeDeviceIP(CHANGE_IP_PARAM* param) {
  VK_TRY
    return change_.Run(param, changeWaitMs_.load(), [&](const std::vector<uint8_t>& request) {
      // The last byte is left off because SendMulticastPackage adds a NUL of its own. The request
      // must hold at least one byte, or the length would wrap round.
      SendMulticastPackage(std::string(reinterpret_cast<const char*>(request.data()), request.size() - 1));
      // The receive thread makes its socket anew before its next receive.
      SetResetFlag();
    });
  VK_CATCH_RETURN("CVkDiscoveryWenPEthernet::ChangeDeviceIP()", WEN_CHANGE_IP_OTHER)
}

}  // namespace VkDiscovery
