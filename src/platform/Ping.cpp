/*
 * Sends one ICMP echo request over IPv4 and decides, packet by packet, whether what comes back
 * answers it. Ping asks AvailablePingSocket which socket kind the process may open, sends what
 * BuildEchoRequest made, then polls until MatchEchoReply claims a packet or the deadline passes.
 * The kind steers the matching: packets from a raw socket have their IP header stripped and their
 * id compared, those from a datagram socket do not. Calls share only the cached probe result and
 * an atomic counter; each opens and closes its own descriptor.
 */
#include "platform/Ping.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/Net.h"

namespace platform {

namespace {

// ICMP message types, the first byte of the ICMP header.
constexpr uint8_t kEchoReply = 0;
constexpr uint8_t kDestinationUnreachable = 3;
constexpr uint8_t kEchoRequest = 8;
constexpr uint8_t kTimeExceeded = 11;
constexpr uint8_t kParameterProblem = 12;
constexpr size_t kIcmpHeader = 8;

struct Probe {
  PingSocketKind kind = PingSocketKind::None;
  std::string whyNot;
};

const Probe& ProbeOnce() {
  // A function-local static is built once; concurrent first callers wait.
  static const Probe probe = [] {
    // The sockets opened here only test permission and are closed at once. The answer is kept
    // until the process ends, so a capability or group range granted later is not noticed before a
    // restart.
    Probe p;
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd >= 0) {
      ::close(fd);
      p.kind = PingSocketKind::Datagram;
      return p;
    }
    // Saved now because the second socket call may overwrite errno, and the message quotes both
    // reasons.
    int dgramError = errno;
    fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd >= 0) {
      ::close(fd);
      p.kind = PingSocketKind::Raw;
      return p;
    }
    int rawError = errno;
    p.whyNot = std::string("ICMP ping is not available: an ICMP datagram socket was refused (") +
               std::strerror(dgramError) + "; allow this group in net.ipv4.ping_group_range) and a raw socket too (" +
               std::strerror(rawError) + "; grant CAP_NET_RAW)";
    return p;
  }();
  return probe;
}

// The Internet checksum: the complement of the sum of big-endian 16-bit words, an odd last byte
// counting as the high half of a word. Carries above bit 15 are folded back in until none is left.
// The bytes 08 00 00 00 00 01 00 01 sum to 0x0802 and give 0xF7FD.
uint16_t Checksum(const uint8_t* p, size_t n) {
  uint32_t sum = 0;
  for (size_t i = 0; i + 1 < n; i += 2) sum += static_cast<uint32_t>(p[i] << 8 | p[i + 1]);
  if (n & 1) sum += static_cast<uint32_t>(p[n - 1] << 8);
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint16_t>(~sum);
}

uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// Strips the IP header of a raw packet; false when it is no ICMP packet.
bool StripIpHeader(std::span<const uint8_t>& packet) {
  if (packet.size() < 20 || (packet[0] >> 4) != 4) return false;
  // The low nibble counts 32-bit words: a first byte of 0x45 gives 5 * 4 = 20 bytes, the least a
  // header can have. Options make it longer.
  size_t ihl = static_cast<size_t>(packet[0] & 0x0F) * 4;
  if (ihl < 20 || packet.size() < ihl || packet[9] != IPPROTO_ICMP) return false;
  // The caller's span moves only after all checks, so a false result leaves it as it was.
  packet = packet.subspan(ihl);
  return true;
}

}  // namespace

PingSocketKind AvailablePingSocket() { return ProbeOnce().kind; }

std::string PingUnavailableText() { return ProbeOnce().whyNot; }

std::vector<uint8_t> BuildEchoRequest(uint16_t id, uint16_t sequence, std::span<const uint8_t> data) {
  // Byte by byte: a bulk copy here trips GCC 12's bounds warnings at -O3.
  std::vector<uint8_t> packet(kIcmpHeader);
  packet.reserve(kIcmpHeader + data.size());
  for (uint8_t byte : data) packet.push_back(byte);
  packet[0] = kEchoRequest;
  packet[1] = 0;
  packet[4] = static_cast<uint8_t>(id >> 8);
  packet[5] = static_cast<uint8_t>(id);
  packet[6] = static_cast<uint8_t>(sequence >> 8);
  packet[7] = static_cast<uint8_t>(sequence);
  // Bytes 2 and 3 are still zero from the vector's construction, as the sum requires. Every other
  // field must be filled in before this line.
  uint16_t sum = Checksum(packet.data(), packet.size());
  packet[2] = static_cast<uint8_t>(sum >> 8);
  packet[3] = static_cast<uint8_t>(sum);
  return packet;
}

EchoMatch MatchEchoReply(std::span<const uint8_t> packet, bool withIpHeader, bool checkId, uint16_t id,
                         uint16_t sequence, std::span<const uint8_t> data) {
  if (withIpHeader && !StripIpHeader(packet)) return EchoMatch::NotOurs;
  if (packet.size() < kIcmpHeader) return EchoMatch::NotOurs;
  const uint8_t type = packet[0];
  if (type == kEchoReply) {
    if ((checkId && Be16(&packet[4]) != id) || Be16(&packet[6]) != sequence) return EchoMatch::NotOurs;
    std::span<const uint8_t> got = packet.subspan(kIcmpHeader);
    // Sizes are compared first because this form of std::equal reads as many bytes from data as
    // got holds.
    if (got.size() != data.size() || !std::equal(got.begin(), got.end(), data.begin())) return EchoMatch::Altered;
    return EchoMatch::Reply;
  }
  if (type == kDestinationUnreachable || type == kTimeExceeded || type == kParameterProblem) {
    // The error quotes the IP header and the first 8 bytes of our request.
    std::span<const uint8_t> quoted = packet.subspan(kIcmpHeader);
    // After the error's own 8-byte header come the quoted IP header and request, so at least 8 +
    // 20 + 8 = 36 bytes are needed to match.
    if (!StripIpHeader(quoted) || quoted.size() < kIcmpHeader || quoted[0] != kEchoRequest) return EchoMatch::NotOurs;
    if ((checkId && Be16(&quoted[4]) != id) || Be16(&quoted[6]) != sequence) return EchoMatch::NotOurs;
    return EchoMatch::Error;
  }
  // Echo requests end up here too; a raw socket sees our own when the target is this host.
  return EchoMatch::NotOurs;
}

PingReply Ping(const std::string& address, std::chrono::milliseconds timeout, const PingOptions& options) {
  PingReply reply;
  const std::optional<uint32_t> target = net::ParseHostOrderAddress(address);
  if (!target) {
    reply.status = PingStatus::BadAddress;
    return reply;
  }
  in_addr to{};
  to.s_addr = htonl(*target);
  const PingSocketKind kind = AvailablePingSocket();
  if (kind == PingSocketKind::None) {
    reply.status = PingStatus::NoSocket;
    return reply;
  }
  const bool raw = kind == PingSocketKind::Raw;
  int fd = ::socket(AF_INET, (raw ? SOCK_RAW : SOCK_DGRAM) | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (fd < 0) {
    reply.status = PingStatus::NoSocket;
    return reply;
  }
  int ttl = options.ttl;
  ::setsockopt(fd, IPPROTO_IP, IP_TTL, &ttl, sizeof(ttl));

  // Concurrent pings each get their own id and sequence, so a raw socket,
  // which sees every reply, keeps only its own.
  static std::atomic<uint32_t> counter{static_cast<uint32_t>(::getpid()) * 2654435761u};
  // One atomic step moves both halves: n = 0x00050007 gives id 5 and sequence 7, and the next call
  // gets 6 and 8.
  const uint32_t n = counter.fetch_add(0x10001u);
  const uint16_t id = static_cast<uint16_t>(n >> 16);
  const uint16_t sequence = static_cast<uint16_t>(n);
  std::vector<uint8_t> data(options.dataSize, options.fill);
  std::vector<uint8_t> request = BuildEchoRequest(id, sequence, data);

  sockaddr_in dst{};
  dst.sin_family = AF_INET;
  dst.sin_addr = to;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  // A fixed deadline, so foreign packets and interrupted polls do not lengthen the wait.
  const Clock::time_point deadline = start + timeout;
  if (::sendto(fd, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&dst), sizeof(dst)) < 0) {
    ::close(fd);
    reply.status = PingStatus::SendFailed;
    return reply;
  }

  // Stands unless a packet of ours or a receive error replaces it below.
  reply.status = PingStatus::TimedOut;
  std::vector<uint8_t> buffer(65536);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left < 0) break;
    pollfd p{fd, POLLIN, 0};
    // The cap keeps the 64-bit count within the int that poll takes. With less than a millisecond
    // left the count is 0, and poll only looks at what has already arrived.
    int r = ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left, 1 << 30)));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    sockaddr_in from{};
    socklen_t fromLen = sizeof(from);
    ssize_t got = ::recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      reply.status = PingStatus::Unreachable;
      break;
    }
    EchoMatch m =
        MatchEchoReply(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(got)), raw, raw, id, sequence, data);
    if (m == EchoMatch::NotOurs) continue;
    if (m == EchoMatch::Reply) {
      reply.status = PingStatus::Ok;
      reply.address = from.sin_addr.s_addr;
      // Whole milliseconds, rounded down: an answer after 0.8 ms reads as 0.
      reply.roundTripMs =
          static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    } else {
      reply.status = m == EchoMatch::Altered ? PingStatus::BadReply : PingStatus::Unreachable;
    }
    break;
  }
  ::close(fd);
  return reply;
}

}  // namespace platform
