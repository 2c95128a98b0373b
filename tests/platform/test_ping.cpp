/*
 * Tests ICMP echo on two levels: live pings to the loopback address, and the packet functions that
 * build a request and judge a received packet. The live tests skip where AvailablePingSocket
 * reports None. The packet tests open no socket: they forge replies by altering a freshly built
 * request with the helpers below, so building and matching are held against each other.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/Ping.h"

namespace {

using namespace std::chrono_literals;
using platform::EchoMatch;

std::vector<uint8_t> Data(size_t n, uint8_t fill = 'E') { return std::vector<uint8_t>(n, fill); }

// The reply a peer sends to an echo request: type 0, same id, sequence, data.
std::vector<uint8_t> ReplyTo(std::vector<uint8_t> request) {
  // The checksum in bytes 2 and 3 stays that of the request, so the cases that expect a Reply also
  // expect the matcher not to reject a stale ICMP checksum.
  request[0] = 0;
  return request;
}

// A minimal IPv4 header for ICMP in front of a payload.
std::vector<uint8_t> WithIpHeader(const std::vector<uint8_t>& icmp) {
  // 0x45 means version 4 and a header of five 32-bit words, so the ICMP part starts at byte 20.
  // Total length and header checksum stay 0.
  std::vector<uint8_t> p = {0x45, 0, 0, 0, 0, 0, 0, 0, 64, 1, 0, 0, 127, 0, 0, 1, 127, 0, 0, 1};
  p.insert(p.end(), icmp.begin(), icmp.end());
  return p;
}

TEST(Ping, LoopbackAnswers) {
  if (platform::AvailablePingSocket() == platform::PingSocketKind::None) {
    GTEST_SKIP() << platform::PingUnavailableText();
  }
  platform::PingReply r = platform::Ping("127.0.0.1", 2000ms);
  ASSERT_TRUE(r.ok()) << static_cast<int>(r.status);
  EXPECT_EQ(r.address, ::inet_addr("127.0.0.1"));
  EXPECT_LT(r.roundTripMs, 2000u);
}

TEST(Ping, ConcurrentFirstPingsAllAnswer) {
  // Several threads start at once, before the process has chosen its socket.
  std::vector<std::thread> threads;
  // One int per thread, since the bits of a vector<bool> share bytes and writing them from several
  // threads would be a data race.
  std::vector<int> ok(8, 0);
  for (size_t i = 0; i < ok.size(); ++i) {
    threads.emplace_back([&ok, i] { ok[i] = platform::Ping("127.0.0.1", 2000ms).ok() ? 1 : 0; });
  }
  for (std::thread& t : threads) t.join();
  // Asked only after the joins, so that this call does not come ahead of the concurrent first
  // pings.
  if (platform::AvailablePingSocket() == platform::PingSocketKind::None) {
    GTEST_SKIP() << platform::PingUnavailableText();
  }
  for (size_t i = 0; i < ok.size(); ++i) EXPECT_EQ(ok[i], 1) << "thread " << i;
}

TEST(Ping, TextThatIsNoAddressFails) {
  EXPECT_EQ(platform::Ping("not-an-address", 100ms).status, platform::PingStatus::BadAddress);
  EXPECT_EQ(platform::Ping("", 100ms).status, platform::PingStatus::BadAddress);
}

TEST(EchoRequest, ChecksumAndLayout) {
  // An odd length on purpose: the packet has 41 bytes, so its last byte must be summed as the high
  // half of a word padded with zero.
  std::vector<uint8_t> data = Data(33);
  std::vector<uint8_t> p = platform::BuildEchoRequest(0x1234, 0xABCD, data);
  ASSERT_EQ(p.size(), 8u + 33u);
  EXPECT_EQ(p[0], 8);
  EXPECT_EQ(p[1], 0);
  EXPECT_EQ(p[4], 0x12);
  EXPECT_EQ(p[5], 0x34);
  EXPECT_EQ(p[6], 0xAB);
  EXPECT_EQ(p[7], 0xCD);
  // The one's-complement sum over a packet with its checksum is all ones.
  uint32_t sum = 0;
  for (size_t i = 0; i < p.size(); i += 2) sum += static_cast<uint32_t>(p[i] << 8 | (i + 1 < p.size() ? p[i + 1] : 0));
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  EXPECT_EQ(sum, 0xFFFFu);
}

TEST(EchoReply, OnlyTheUnalteredReplyToOurRequestCounts) {
  const uint16_t id = 0x4242, seq = 7;
  std::vector<uint8_t> data = Data(32);
  std::vector<uint8_t> reply = ReplyTo(platform::BuildEchoRequest(id, seq, data));

  std::vector<uint8_t> altered = reply;
  // Byte 20 is data byte 12, behind the 8-byte ICMP header, so id and sequence still match.
  altered[20] = 'F';
  std::vector<uint8_t> shorter(reply.begin(), reply.end() - 1);
  std::vector<uint8_t> otherId = ReplyTo(platform::BuildEchoRequest(id + 1, seq, data));
  std::vector<uint8_t> otherSeq = ReplyTo(platform::BuildEchoRequest(id, seq + 1, data));
  std::vector<uint8_t> ownRequest = platform::BuildEchoRequest(id, seq, data);
  // Destination unreachable quoting our request's IP header and first 8 bytes.
  std::vector<uint8_t> unreachable = {3, 1, 0, 0, 0, 0, 0, 0};
  {
    // The quoted header and request follow the 8 bytes of the error itself, which puts the
    // request's id at byte 8 + 20 + 4 = 32.
    std::vector<uint8_t> quoted = WithIpHeader(std::vector<uint8_t>(ownRequest.begin(), ownRequest.begin() + 8));
    unreachable.insert(unreachable.end(), quoted.begin(), quoted.end());
  }

  struct Case {
    const char* what;
    std::vector<uint8_t> packet;
    bool withIp;
    // Off for datagram ping sockets, where the Linux kernel puts in its own id; the sequence must
    // match even then.
    bool checkId;
    EchoMatch expected;
  } cases[] = {
      {"reply", reply, false, true, EchoMatch::Reply},
      {"reply behind IP header", WithIpHeader(reply), true, true, EchoMatch::Reply},
      {"altered data", altered, false, true, EchoMatch::Altered},
      {"data cut short", shorter, false, true, EchoMatch::Altered},
      {"other id", otherId, false, true, EchoMatch::NotOurs},
      {"other id on a datagram socket", otherId, false, false, EchoMatch::Reply},
      {"other sequence", otherSeq, false, false, EchoMatch::NotOurs},
      {"our own request looped back", WithIpHeader(ownRequest), true, true, EchoMatch::NotOurs},
      {"unreachable", WithIpHeader(unreachable), true, true, EchoMatch::Error},
      {"truncated header", {0, 0, 0}, false, true, EchoMatch::NotOurs},
      {"no IP header", reply, true, true, EchoMatch::NotOurs},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::MatchEchoReply(c.packet, c.withIp, c.checkId, id, seq, data), c.expected) << c.what;
  }
}

}  // namespace
