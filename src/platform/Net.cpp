/*
 * Lists the machine's IPv4 interfaces, converts addresses between text and numbers, and probes TCP
 * ports. The interface list joins three sources: link-layer entries give the MACs, IPv4 entries
 * give the addresses, and the kernel's route table gives the gateways, all matched by device name.
 * The text converters differ in how strictly they read and in the byte order they return, so a
 * caller must pair each with the matching formatter. No state is kept between calls.
 */
#include "platform/Net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/Paths.h"

namespace platform::net {

namespace {

// Splits on runs of blanks, tabs and carriage returns, so padding between columns gives no empty
// fields. The views point into the caller's line and are valid only as long as it is.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t b = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > b) out.push_back(line.substr(b, i - b));
  }
  return out;
}

bool ParseHex(std::string_view text, uint32_t& value) {
  // Nine or more digits could not fit into 32 bits.
  if (text.empty() || text.size() > 8) return false;
  uint32_t v = 0;
  for (char c : text) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else
      return false;
    // Each digit moves the earlier ones up four bits: "1F" gives 1, then (1 << 4) | 15 = 31.
    v = (v << 4) | static_cast<uint32_t>(d);
  }
  value = v;
  return true;
}

}  // namespace

std::vector<RouteGateway> ParseDefaultGateways(std::string_view text) {
  constexpr uint32_t kRouteUp = 0x1;
  constexpr uint32_t kRouteGateway = 0x2;
  std::vector<RouteGateway> out;
  bool header = true;
  while (!text.empty()) {
    size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    if (header) {  // "Iface Destination Gateway Flags ..."
      header = false;
      continue;
    }
    std::vector<std::string_view> f = Fields(line);
    // The mask is read from the eighth column, f[7], so a shorter line is skipped.
    if (f.size() < 8) continue;
    uint32_t destination = 0, gateway = 0, flags = 0, mask = 0;
    // The kernel prints the addresses as the raw 32-bit word, so on this host
    // the parsed value is already in network byte order.
    if (!ParseHex(f[1], destination) || !ParseHex(f[2], gateway) || !ParseHex(f[3], flags) || !ParseHex(f[7], mask)) {
      continue;
    }
    // A default route has destination 0 and mask 0. Both flag bits are required: flags 0003 pass,
    // while 0001, a route that is up but has no gateway, does not.
    if (destination != 0 || mask != 0 || (flags & (kRouteUp | kRouteGateway)) != (kRouteUp | kRouteGateway)) {
      continue;
    }
    bool known = false;
    for (const RouteGateway& g : out) known = known || g.interfaceName == f[0];
    // The first default route listed for an interface wins. On a little-endian host "0100000A"
    // becomes 0x0100000A, which lies in memory as 0A 00 00 01, that is 10.0.0.1.
    if (!known) out.push_back({std::string(f[0]), gateway});
  }
  return out;
}

std::vector<LocalInterface> LocalInterfaces() {
  std::vector<LocalInterface> out;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return out;

  // getifaddrs reports the MAC and the IPv4 addresses of a device as separate entries in no
  // promised order, so a first pass collects the MACs by name before the second builds the result.
  std::map<std::string, std::array<uint8_t, 6>> macs;
  for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_PACKET) continue;
    const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
    std::array<uint8_t, 6> mac{};
    // A hardware address of another length is not copied, which leaves the MAC all zero.
    if (ll->sll_halen == mac.size()) std::memcpy(mac.data(), ll->sll_addr, mac.size());
    macs[a->ifa_name] = mac;
  }
  for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
    LocalInterface item;
    item.name = a->ifa_name;
    item.index = ::if_nametoindex(a->ifa_name);
    item.address = reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr;
    if (a->ifa_netmask != nullptr) item.mask = reinterpret_cast<const sockaddr_in*>(a->ifa_netmask)->sin_addr.s_addr;
    item.up = (a->ifa_flags & IFF_UP) != 0 && (a->ifa_flags & IFF_RUNNING) != 0;
    item.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
    // Alias labels ("eth0:1") share the MAC of their device.
    std::string device = item.name.substr(0, item.name.find(':'));
    if (auto it = macs.find(device); it != macs.end()) item.mac = it->second;
    out.push_back(std::move(item));
  }
  ::freeifaddrs(list);

  std::string routes;
  if (ReadFile("/proc/net/route", routes)) {
    for (const RouteGateway& g : ParseDefaultGateways(routes)) {
      for (LocalInterface& item : out) {
        // Cutting the alias label gives every address of a device the same gateway: "eth0" and
        // "eth0:1" both match the route of "eth0". If the route table cannot be read, the gateways
        // stay 0.
        if (item.name.substr(0, item.name.find(':')) == g.interfaceName) item.gateway = g.gateway;
      }
    }
  }
  return out;
}

bool IsConnected() {
  for (const LocalInterface& item : LocalInterfaces()) {
    if (item.up && !item.loopback) return true;
  }
  return false;
}

std::optional<uint32_t> ResolveIPv4(const std::string& host) {
  if (host.empty()) return std::nullopt;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Naming one socket type keeps getaddrinfo from repeating each address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* result = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &result) != 0 || result == nullptr) return std::nullopt;
  std::optional<uint32_t> address;
  for (addrinfo* r = result; r != nullptr; r = r->ai_next) {
    if (r->ai_family == AF_INET && r->ai_addr != nullptr) {
      address = reinterpret_cast<const sockaddr_in*>(r->ai_addr)->sin_addr.s_addr;
      break;
    }
  }
  ::freeaddrinfo(result);
  return address;
}

std::string AddressText(uint32_t address) {
  in_addr a{};
  a.s_addr = address;
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &a, text, sizeof(text));
  return text;
}

std::string AddressTextAt(const uint8_t* bytes) {
  uint32_t address = 0;
  // Copied bytewise because the record's bytes need not be aligned for a uint32_t. The memory
  // order is kept, so the first byte is also the first number in the text.
  std::memcpy(&address, bytes, sizeof address);
  return AddressText(address);
}

uint32_t NetworkOrderAddress(const std::string& text) { return ::inet_addr(text.c_str()); }
std::optional<uint32_t> ParseNetworkOrderAddress(const std::string& text) {
  in_addr a{};
  if (::inet_aton(text.c_str(), &a) == 0) return std::nullopt;
  return a.s_addr;
}

uint32_t HostOrderAddress(const std::string& dotted) { return ntohl(NetworkOrderAddress(dotted)); }
std::optional<uint32_t> ParseHostOrderAddress(const std::string& dotted) {
  in_addr a{};
  if (::inet_pton(AF_INET, dotted.c_str(), &a) != 1) return std::nullopt;
  return ntohl(a.s_addr);
}
std::string HostOrderAddressText(uint32_t address) { return AddressText(htonl(address)); }

std::optional<uint32_t> ParseTypedHostOrderAddress(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // inet_aton stops at a blank or a NUL and takes what follows; a typed text
  // must be the address alone.
  for (char c : text) {
    // Letters pass because hexadecimal parts need them, as in "0x0A.1". Whether they form a valid
    // number is left to inet_aton.
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9') && c != '.') return std::nullopt;
  }
  const std::optional<uint32_t> address = ParseNetworkOrderAddress(std::string(text));
  if (!address) return std::nullopt;
  return ntohl(*address);
}

std::optional<uint32_t> ScanHostOrderAddress(const std::string& text) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (std::sscanf(text.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d) != 4 || a > 255 || b > 255 || c > 255 || d > 255)
    return std::nullopt;
  return (a << 24) | (b << 16) | (c << 8) | d;
}

std::string ShiftLastNumber(const std::string& address, int delta) {
  const size_t dot = address.rfind('.');
  if (dot == std::string::npos) return std::string();
  const int last = std::atoi(address.c_str() + dot + 1);
  return address.substr(0, dot) + "." + std::to_string(last + delta);
}

// The socket is non-blocking, so connect returns at once and the wait happens in poll, where it
// can be bounded. The address is expected in network byte order and the port in host order.
int TcpConnect(uint32_t address, uint16_t port, std::chrono::milliseconds timeout) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return errno;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = address;
  int error = 0;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) != 0) {
    error = errno;
    if (error == EINPROGRESS) {
      using Clock = std::chrono::steady_clock;
      const Clock::time_point deadline = Clock::now() + timeout;
      // Preset for the two ways out of the loop that bring no answer: the deadline has passed or
      // poll returns 0.
      error = ETIMEDOUT;
      for (;;) {
        // The remaining time is worked out afresh on each round, so a signal that interrupts poll
        // does not extend the total wait.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 0) break;
        pollfd p{fd, POLLOUT, 0};
        // The cap keeps a very long timeout within the int that poll takes.
        int r = ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 1 << 30)));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
          error = errno;
          break;
        }
        if (r == 0) break;  // no answer in time
        socklen_t len = sizeof(error);
        // Being writable only means that the attempt has ended. SO_ERROR tells how: 0 when
        // connected, else the errno, for example ECONNREFUSED.
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) error = errno;
        break;
      }
    }
  }
  ::close(fd);
  return error;
}

}  // namespace platform::net
