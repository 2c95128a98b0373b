/*
 * Checks the network helpers: listing interfaces, reading default gateways from route table text,
 * turning address text into numbers and back, and connecting with a time limit. The parsers differ
 * in how much they accept, so similar texts appear in several tables with different answers; a
 * change to one parser should not be copied to the others. Addresses are in network order in some
 * functions and in host order in others. The connection tests use only sockets on 127.0.0.1.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>

#include "platform/Net.h"

namespace {

namespace net = platform::net;
using namespace std::chrono_literals;

uint32_t Ip(const char* dotted) { return ::inet_addr(dotted); }

// A TCP socket on 127.0.0.1 with an ephemeral port, closed at the end.
struct LocalSocket {
  int fd = -1;
  uint16_t port = 0;
  explicit LocalSocket(int backlog) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, which lets the kernel pick a free one; getsockname then reads back which
    // it was.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = Ip("127.0.0.1");
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
    socklen_t len = sizeof(a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    // A negative backlog leaves the socket bound but not listening, while 0 still makes a
    // listener.
    if (backlog >= 0) {
      EXPECT_EQ(::listen(fd, backlog), 0);
    }
  }
  ~LocalSocket() { ::close(fd); }
};

TEST(LocalInterfaces, ListLoopbackWithAddressAndMask) {
  bool found = false;
  for (const net::LocalInterface& i : net::LocalInterfaces()) {
    EXPECT_FALSE(i.name.empty());
    if (i.address == Ip("127.0.0.1")) {
      found = true;
      EXPECT_TRUE(i.loopback);
      EXPECT_EQ(i.mask, Ip("255.0.0.0"));
      EXPECT_NE(i.index, 0u);
    }
  }
  EXPECT_TRUE(found);
}

TEST(LocalInterfaces, DefaultGatewaysFromRouteTable) {
  // Flags 0003 include the gateway bit, 2, and 0001 does not, which rules out eth1. The first eth0
  // row has a destination, so it is no default route. The blank before wlan0's gateway must not
  // upset the parsing.
  const char* route =
      "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
      "eth0\t0000A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
      "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
      "eth1\t00000000\t0101A8C0\t0001\t0\t0\t0\t00000000\t0\t0\t0\n"  // not a gateway route
      "wlan0\t00000000\t FE0A0A0A\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
      "eth0\t00000000\t0200A8C0\t0003\t0\t0\t200\t00000000\t0\t0\t0\n";  // second default: first wins
  std::vector<net::RouteGateway> g = net::ParseDefaultGateways(route);
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].interfaceName, "eth0");
  // The kernel prints the raw word: on this little-endian host 0100A8C0 is 192.168.0.1.
  uint32_t expected = 0x0100A8C0u;
  EXPECT_EQ(g[0].gateway, expected);
  EXPECT_EQ(net::AddressText(g[0].gateway), "192.168.0.1");
  EXPECT_EQ(g[1].interfaceName, "wlan0");
  EXPECT_EQ(net::AddressText(g[1].gateway), "10.10.10.254");
}

TEST(Resolve, DottedAndLocalNames) {
  EXPECT_EQ(net::ResolveIPv4("127.0.0.1"), Ip("127.0.0.1"));
  EXPECT_EQ(net::ResolveIPv4("localhost"), Ip("127.0.0.1"));
  EXPECT_FALSE(net::ResolveIPv4("").has_value());
  EXPECT_EQ(net::AddressText(Ip("10.1.2.3")), "10.1.2.3");
}

TEST(Resolve, HostOrderAddressOfADottedText) {
  EXPECT_EQ(net::HostOrderAddress("10.0.0.1"), 0x0A000001u);
  EXPECT_EQ(net::HostOrderAddress("192.168.1.254"), 0xC0A801FEu);
  // The failure value equals 255.255.255.255. A caller that must tell them apart needs
  // ParseHostOrderAddress, which returns an optional.
  EXPECT_EQ(net::HostOrderAddress("no address"), 0xFFFFFFFFu);
}

// Takes four decimal parts and nothing else: the short form, a trailing blank and a hex part, all
// good for inet_addr, are refused here.
TEST(Resolve, StrictlyDottedTextOnly) {
  EXPECT_EQ(net::ParseHostOrderAddress("10.0.0.1"), 0x0A000001u);
  EXPECT_EQ(net::ParseHostOrderAddress("255.255.255.255"), 0xFFFFFFFFu);
  for (const char* text : {"", "no address", "10.1", "10.0.0.256", "10.0.0.1 ", "0x0A.0.0.1"})
    EXPECT_FALSE(net::ParseHostOrderAddress(text).has_value()) << text;
}

// The four bytes of a network-order address as they lie in memory.
std::array<uint8_t, 4> BytesOf(uint32_t networkOrder) {
  std::array<uint8_t, 4> bytes{};
  std::memcpy(bytes.data(), &networkOrder, bytes.size());
  return bytes;
}

TEST(Resolve, AddressTextReadAsInetAddrReadsIt) {
  using Bytes = std::array<uint8_t, 4>;
  struct Case {
    const char* text;
    std::optional<Bytes> bytes;  // empty: not an address
  };
  const Case cases[] = {
      {"10.0.0.1", Bytes{10, 0, 0, 1}},
      {"0.0.0.0", Bytes{0, 0, 0, 0}},
      {"255.255.255.255", Bytes{255, 255, 255, 255}},
      {"192.168.1.254", Bytes{192, 168, 1, 254}},
      {"10.1", Bytes{10, 0, 0, 1}},               // the last part fills the rest
      {"0x0A.010.0.1", Bytes{10, 8, 0, 1}},       // hex and octal parts
      {"10.0.0.1 trailing", Bytes{10, 0, 0, 1}},  // text after a blank is ignored
      {"", std::nullopt},
      {"no address", std::nullopt},
      {"10.0.0.256", std::nullopt},
      {"1.2.3.4.5", std::nullopt},
      {" 10.0.0.1", std::nullopt},
      {"10..0.1", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<uint32_t> parsed = net::ParseNetworkOrderAddress(c.text);
    // Stops the test on a mismatch, because parsed is dereferenced below whenever the case has
    // bytes.
    ASSERT_EQ(parsed.has_value(), c.bytes.has_value()) << c.text;
    if (c.bytes) {
      // Compared as bytes in memory, so the expected values do not depend on the host's byte
      // order.
      EXPECT_EQ(BytesOf(*parsed), *c.bytes) << c.text;
      EXPECT_EQ(BytesOf(net::NetworkOrderAddress(c.text)), *c.bytes) << c.text;
    } else {
      // Not an address reads as all ones, like "255.255.255.255".
      EXPECT_EQ(net::NetworkOrderAddress(c.text), 0xFFFFFFFFu) << c.text;
    }
  }
}

TEST(Resolve, TypedAddressInEveryFormAloneBetweenBlanks) {
  const struct {
    // A std::string because one case has a NUL inside: its length of 10 covers the eight
    // characters of the address, the NUL and the x.
    std::string text;
    std::optional<uint32_t> address;  // host order; empty: not an address
  } cases[] = {
      {"10.0.0.1", 0x0A000001u},
      {"255.255.255.255", 0xFFFFFFFFu},
      {"10.1", 0x0A000001u},
      {"10.1.2", 0x0A010002u},
      {"167772161", 0x0A000001u},
      {"012.0x10.0.0X1", 0x0A100001u},
      {" \t10.0.0.1\t ", 0x0A000001u},
      // inet_aton takes these (it stops at the blank or the end of the C
      // text); a typed address must stand alone.
      {"10.0.0.1 trailing", std::nullopt},
      {"10.0.0.1\n", std::nullopt},
      {std::string("10.0.0.1\0x", 10), std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"10.0.0.256", std::nullopt},
      {"256.0.0.1", std::nullopt},
      {"1.2.3.4.5", std::nullopt},
      {"1..3.4", std::nullopt},
      {"1.2.3.", std::nullopt},
      {"09.1.1.1", std::nullopt},
      {"0x.1.1.1", std::nullopt},
      {"-1.0.0.0", std::nullopt},
      {"+1.0.0.0", std::nullopt},
      {"1.2 .3.4", std::nullopt},
      {"4294967296", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(net::ParseTypedHostOrderAddress(c.text), c.address) << c.text;
}

TEST(Resolve, ScannedAddressAsScanfReadsFourNumbers) {
  const struct {
    const char* text;
    std::optional<uint32_t> address;  // host order; empty: not an address
  } cases[] = {
      {"10.0.0.1", 0x0A000001u},
      {"255.255.255.255", 0xFFFFFFFFu},
      {"010.001.0.1", 0x0A010001u},  // decimal, leading zeros and all
      {" 10. 0.\t0.1", 0x0A000001u},
      {"+10.0.0.1", 0x0A000001u},
      {"10.0.0.1 and more", 0x0A000001u},
      {"10.0.0.1.5", 0x0A000001u},
      {"", std::nullopt},
      {"10.1", std::nullopt},
      {"10.0.0", std::nullopt},
      {"10.0.0.256", std::nullopt},
      {"0x0A.0.0.1", std::nullopt},
      {"-1.0.0.0", std::nullopt},
      {"no address", std::nullopt},
  };
  // Every number is decimal here, so "010" is 10 and not 8. Blanks before a number are skipped,
  // and reading ends after the fourth, so ".5" or more text does no harm. In "0x0A" the number
  // ends at 0 and an x stands where the dot should be. Each number must still lie in 0 to 255.
  for (const auto& c : cases) EXPECT_EQ(net::ScanHostOrderAddress(c.text), c.address) << c.text;
}

TEST(Resolve, ShiftTheLastNumber) {
  const struct {
    const char* text;
    int delta;
    const char* shifted;
  } cases[] = {
      {"192.168.1.20", 0, "192.168.1.20"},
      {"192.168.1.20", -1, "192.168.1.19"},
      {"192.168.1.20", 4, "192.168.1.24"},
      {"192.168.1.0", -2, "192.168.1.-2"},  // no wrap: the text is only moved
      {"10.0.0.x", 1, "10.0.0.1"},          // a last part that is no number counts as 0
      {"10.0.0.", 3, "10.0.0.3"},
      {"no dots", 1, ""},
      {"", 1, ""},
  };
  // What precedes the last dot is kept, and the number after it is replaced by its sum with delta:
  // 20 + 4 gives "24", 0 - 2 gives "-2". Without a dot there is nothing to shift and the result is
  // empty. The result can therefore be an invalid address.
  for (const auto& c : cases) EXPECT_EQ(net::ShiftLastNumber(c.text, c.delta), c.shifted) << c.text << " " << c.delta;
}

TEST(Resolve, DottedTextOfRecordBytes) {
  const struct {
    std::array<uint8_t, 4> bytes;
    const char* text;
  } cases[] = {
      {{192, 168, 1, 20}, "192.168.1.20"},
      {{0, 0, 0, 0}, "0.0.0.0"},
      {{255, 255, 255, 255}, "255.255.255.255"},
      {{10, 0, 0, 1}, "10.0.0.1"},
  };
  // The bytes are printed in the order they lie in memory, first byte first, so the pointer must
  // have four readable bytes behind it.
  for (const auto& c : cases) EXPECT_EQ(net::AddressTextAt(c.bytes.data()), c.text);
}

TEST(Resolve, DottedTextOfAHostOrderAddress) {
  EXPECT_EQ(net::HostOrderAddressText(0x0A000001u), "10.0.0.1");
  EXPECT_EQ(net::HostOrderAddressText(0xC0A801FEu), "192.168.1.254");
  EXPECT_EQ(net::HostOrderAddressText(0xFFFFFFFFu), "255.255.255.255");
  EXPECT_EQ(net::HostOrderAddressText(net::HostOrderAddress("172.16.5.9")), "172.16.5.9");
}

TEST(TcpConnect, ListenerAcceptsAndClosedPortRefuses) {
  // Nobody calls accept; the kernel completes the handshake while the queue has room, and that is
  // enough for a result of 0.
  LocalSocket listener(4);
  EXPECT_EQ(net::TcpConnect(Ip("127.0.0.1"), listener.port, 2s), 0);

  uint16_t closedPort;
  {
    LocalSocket bound(-1);  // bound but never listening: nobody answers on it
    // The socket stays open during the attempt, so no other program can be given this port and
    // answer on it.
    closedPort = bound.port;
    EXPECT_EQ(net::TcpConnect(Ip("127.0.0.1"), closedPort, 2s), ECONNREFUSED);
  }
}

TEST(TcpConnect, NoAnswerGivesUpAtTheTimeOut) {
  // A listener whose accept queue is full drops further SYNs: the connection
  // attempt never hears back.
  LocalSocket listener(0);
  int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(listener.port);
  a.sin_addr.s_addr = Ip("127.0.0.1");
  // On Linux a backlog of 0 still has room for one connection. This one takes it and is never
  // accepted, so the queue stays full for the attempt below.
  ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);

  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(net::TcpConnect(Ip("127.0.0.1"), listener.port, 300ms), ETIMEDOUT);
  auto elapsed = std::chrono::steady_clock::now() - start;
  // The lower limit leaves 50 ms of slack under the 300 ms asked for. The upper one allows for a
  // busy machine, yet is far below the time the kernel would go on trying by itself.
  EXPECT_GE(elapsed, 250ms);
  EXPECT_LT(elapsed, 3s);
  ::close(filler);
}

}  // namespace
