#pragma once
// ICMP echo: one request, one checked reply. Uses an ICMP datagram socket
// where net.ipv4.ping_group_range lets this process open one, else a raw
// socket (root or CAP_NET_RAW).
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

enum class PingSocketKind { None, Datagram, Raw };

// The kind of socket pings use, found once for the process (thread-safe: a
// second first caller waits for the first).
PingSocketKind AvailablePingSocket();
// Why no socket could be opened, for the log; empty when one can.
std::string PingUnavailableText();

struct PingOptions {
  uint8_t ttl = 64;
  uint8_t dataSize = 32;  // bytes of echo data
  uint8_t fill = 'E';     // every data byte
};

enum class PingStatus { Ok, NoSocket, BadAddress, SendFailed, TimedOut, Unreachable, BadReply };

struct PingReply {
  PingStatus status = PingStatus::TimedOut;
  uint32_t address = 0;  // who answered, network byte order
  uint32_t roundTripMs = 0;
  bool ok() const { return status == PingStatus::Ok; }
};

// Sends one echo request to a dotted IPv4 address and waits up to timeout for
// its reply. Only a reply whose data equal the request's counts.
PingReply Ping(const std::string& address, std::chrono::milliseconds timeout, const PingOptions& options = {});

// What one received packet means for the echo request (id, sequence, data).
enum class EchoMatch { NotOurs, Reply, Altered, Error };
// packet: as the socket delivered it; a raw socket's packets start with the
// IP header. checkId: false for datagram sockets, whose id the kernel sets.
EchoMatch MatchEchoReply(std::span<const uint8_t> packet, bool withIpHeader, bool checkId, uint16_t id,
                         uint16_t sequence, std::span<const uint8_t> data);

// Builds an echo request with its checksum.
std::vector<uint8_t> BuildEchoRequest(uint16_t id, uint16_t sequence, std::span<const uint8_t> data);

}  // namespace platform
