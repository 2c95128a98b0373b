#pragma once
// The PC's own network interfaces, name resolution and a bounded TCP
// connection attempt. Addresses are IPv4 in network byte order.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

// One IPv4 address of a local interface (an interface with several addresses
// gives one entry per address).
struct LocalInterface {
  std::string name;              // "eth0"
  unsigned index = 0;            // kernel interface index
  uint32_t address = 0;          // network byte order
  uint32_t mask = 0;             // network byte order
  uint32_t gateway = 0;          // default gateway of the interface, 0 when none
  std::array<uint8_t, 6> mac{};  // zero when the interface has none
  bool up = false;               // administratively up and running
  bool loopback = false;
};

// The IPv4 addresses of the local interfaces (getifaddrs), with their
// gateways from /proc/net/route. Empty when they cannot be listed.
std::vector<LocalInterface> LocalInterfaces();

// "Connected": some non-loopback interface is up and running.
bool IsConnected();

// Default gateways by interface name from the text of /proc/net/route.
struct RouteGateway {
  std::string interfaceName;
  uint32_t gateway = 0;  // network byte order
};
std::vector<RouteGateway> ParseDefaultGateways(std::string_view routeText);

// Resolves a dotted address or a host name (getaddrinfo, IPv4) to its first
// address. Empty when it cannot be resolved.
std::optional<uint32_t> ResolveIPv4(const std::string& host);

// Dotted text of an address in network byte order.
std::string AddressText(uint32_t address);
// Dotted text of the four address bytes of a record, the first byte first.
std::string AddressTextAt(const uint8_t* bytes);

// An address text as inet_addr reads it (also the short, octal and hex
// forms: "10.1" is 10.0.0.1; text after a blank is ignored) in network byte
// order; all ones, the same as "255.255.255.255", for a text that is not an
// address.
uint32_t NetworkOrderAddress(const std::string& text);
// The same reading; empty for a text that is not an address.
std::optional<uint32_t> ParseNetworkOrderAddress(const std::string& text);

// A dotted address in host byte order ("10.0.0.1" is 0x0A000001), as the
// devices' network-parameter records carry it; all ones for a text that is
// not an address.
uint32_t HostOrderAddress(const std::string& dotted);
// A strictly dotted address ("a.b.c.d", as inet_pton reads it) in host byte
// order; empty for any other text.
std::optional<uint32_t> ParseHostOrderAddress(const std::string& dotted);
// The dotted text of an address in host byte order (0x0A000001 is "10.0.0.1").
std::string HostOrderAddressText(uint32_t address);

// An address the user typed, in host byte order: every form inet_aton takes
// ("a.b.c.d", "a.b.c", "a.b", "a"; each part decimal, octal with a leading 0
// or hexadecimal with 0x), with blanks and tabs around it; empty for any
// other text, also one with text after a blank.
std::optional<uint32_t> ParseTypedHostOrderAddress(std::string_view text);
// Four decimal numbers below 256 between dots, as scanf's "%u.%u.%u.%u"
// reads them (blanks and a sign before a number and text after the fourth
// are taken), in host byte order; empty for any other text.
std::optional<uint32_t> ScanHostOrderAddress(const std::string& text);

// "%s.%d" of the text before the last "." and its last number (read as atoi
// does) plus delta; empty when the text has no ".".
std::string ShiftLastNumber(const std::string& address, int delta);

// Connects a TCP socket to address:port and closes it again. The attempt is
// given up after timeout. Result 0 on success, else the errno of the failure
// (ETIMEDOUT when no answer came in time).
int TcpConnect(uint32_t address, uint16_t port, std::chrono::milliseconds timeout);

}  // namespace platform::net
