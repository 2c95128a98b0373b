// Own-subnet tests, ping and the TCP connection test, in normal and in
// demonstration mode (answered by the device templates, never the network).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "LogText.h"
#include "TestSupport.h"
#include "platform/Net.h"
#include "platform/Ping.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/core/VkWorkSpace.h"

namespace {

using namespace std::chrono_literals;

// Answers the address question from a fixed set and notes each question in order, so a test can
// tell which calls went to the templates. The mutex is there for asked_; held_ does not change
// after construction.
class FakeTemplates : public VkTemplate::IDeviceTemplateAddresses {
 public:
  explicit FakeTemplates(std::set<std::string> held) : held_(std::move(held)) {}
  int IPIsExist(const std::string& ip) override {
    std::lock_guard<std::mutex> g(m_);
    asked_.push_back(ip);
    return held_.count(ip) ? 1 : 0;
  }
  std::vector<std::string> Asked() {
    std::lock_guard<std::mutex> g(m_);
    return asked_;
  }

 private:
  std::set<std::string> held_;
  std::mutex m_;
  std::vector<std::string> asked_;
};

// A TCP socket on 127.0.0.1 with an ephemeral port.
struct LocalSocket {
  int fd = -1;
  uint16_t port = 0;
  // Port 0 in the bind lets the kernel choose a free port, which getsockname then reads back. A
  // negative backlog leaves the socket bound but not listening, so connections to it are refused.
  explicit LocalSocket(int backlog) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = ::inet_addr("127.0.0.1");
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
    socklen_t len = sizeof(a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    if (backlog >= 0) {
      EXPECT_EQ(::listen(fd, backlog), 0);
    }
  }
  ~LocalSocket() { ::close(fd); }
};

class NetworkTool : public ::testing::Test {
 protected:
  void SetUp() override {
    oldMode_ = CVkWorkSpace::GetInstance()->GetWorkMode();
    CVkWorkSpace::GetInstance()->SetWorkMode(0);
    // Written before the mark is taken, so LogText() leaves out this line and everything older.
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "%s", "test start");
    logStart_ = vktest::LogText().size();
  }
  void TearDown() override {
    // The templates are a local object of the test body and already destroyed here, so the
    // registration must not outlast the test.
    VkTemplate::RegisterDeviceTemplateAddresses(nullptr);
    CVkWorkSpace::GetInstance()->SetWorkMode(oldMode_);
  }
  void Demonstration(FakeTemplates& templates) {
    CVkWorkSpace::GetInstance()->SetWorkMode(1);
    VkTemplate::RegisterDeviceTemplateAddresses(&templates);
  }
  // What the log got since the test started.
  std::string LogText() const { return vktest::LogText().substr(logStart_); }
  static bool CanPing() { return platform::AvailablePingSocket() != platform::PingSocketKind::None; }

  int oldMode_ = 0;
  size_t logStart_ = 0;
};

TEST_F(NetworkTool, DemonstrationModeAsksTheTemplatesNotTheNetwork) {
  FakeTemplates templates({"127.0.0.5"});
  Demonstration(templates);
  // 127.0.0.1 would answer a real ping or connection; no template holds it.
  EXPECT_EQ(_ping("127.0.0.1"), -1);
  EXPECT_EQ(_ping("127.0.0.5"), 0);
  EXPECT_EQ(PingDevice("127.0.0.5"), 1);
  LocalSocket listener(4);
  EXPECT_FALSE(TryTCPConnect("127.0.0.1", listener.port));
  EXPECT_TRUE(TryTCPConnect("127.0.0.5", 1));
  EXPECT_TRUE(IsInLocalSubnet("203.0.113.9"));
  EXPECT_EQ(templates.Asked(),
            (std::vector<std::string>{"127.0.0.1", "127.0.0.5", "127.0.0.5", "127.0.0.1", "127.0.0.5"}));
}

TEST_F(NetworkTool, DemonstrationModeWithoutTemplatesAnswersNo) {
  CVkWorkSpace::GetInstance()->SetWorkMode(1);
  EXPECT_EQ(_ping("127.0.0.1"), -1);
  EXPECT_FALSE(TryTCPConnect("127.0.0.1", 1));
  EXPECT_EQ(PingDevice("127.0.0.9"), 0);
  EXPECT_NE(LogText().find("Can not ping device [127.0.0.9]."), std::string::npos);
}

TEST_F(NetworkTool, PingOfLoopbackAnswers) {
  if (!CanPing()) GTEST_SKIP() << platform::PingUnavailableText();
  EXPECT_EQ(_ping("127.0.0.1"), 0);
  EXPECT_EQ(PingDevice("127.0.0.1"), 1);
  EXPECT_EQ(PingDevice("localhost"), 1);
  CIcmpPing::PingResult result;
  // 300 leaves 44, so a size over 255 is wrapped and not refused.
  ASSERT_TRUE(CIcmpPing::GetInstance().Ping("127.0.0.1", result, 10, 2000, 300));  // size taken modulo 256
  EXPECT_EQ(result.replyAddress, ::inet_addr("127.0.0.1"));
  EXPECT_EQ(LogText().find("Can not ping device"), std::string::npos);
}

// Null gives each function's own failure value, 0, -1 or false, and the log stays silent.
TEST_F(NetworkTool, NullHostsFailWithoutALogLine) {
  EXPECT_EQ(PingDevice(nullptr), 0);
  EXPECT_EQ(_ping(nullptr), -1);
  EXPECT_FALSE(TryTCPConnect(nullptr, 80));
  EXPECT_FALSE(IsInLocalSubnet(nullptr));
  EXPECT_EQ(IsSameIPWithPC(nullptr), 0);
  EXPECT_EQ(LogText().find("Can not ping device"), std::string::npos);
  EXPECT_EQ(LogText().find("Connect to"), std::string::npos);
}

TEST_F(NetworkTool, ConcurrentFirstPingsAllAnswer) {
  std::vector<std::thread> threads;
  std::atomic<int> answered{0};
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&answered] {
      if (_ping("127.0.0.1") == 0) ++answered;
    });
  }
  for (std::thread& t : threads) t.join();
  // Checked only after the threads are done, so that the concurrent pings run before this test
  // asks for a ping socket itself.
  if (!CanPing()) GTEST_SKIP() << platform::PingUnavailableText();
  EXPECT_EQ(answered.load(), 8);
}

TEST_F(NetworkTool, TcpConnectionToListenerSucceeds) {
  LocalSocket listener(4);
  EXPECT_TRUE(TryTCPConnect("127.0.0.1", listener.port));
  EXPECT_TRUE(TryTCPConnect("localhost", listener.port));
}

TEST_F(NetworkTool, RefusedConnectionFailsWithItsLogLine) {
  uint16_t port;
  {
    // The socket stays bound during the attempt, so no other program can listen on the port and
    // the kernel refuses the connection.
    LocalSocket bound(-1);
    port = bound.port;
    EXPECT_FALSE(TryTCPConnect("127.0.0.1", port));
  }
  EXPECT_NE(LogText().find("Connect to [127.0.0.1] failed, error code: 111 [Connection refused]\r\n"),
            std::string::npos)
      << LogText();
}

TEST_F(NetworkTool, UnansweredConnectionFailsWithinTheTimeOut) {
  // The listener's accept queue is full, so further SYNs are dropped.
  LocalSocket listener(0);
  // On Linux a backlog of 0 still holds one finished connection. The filler takes that place and
  // is never accepted, so the connection under test gets no answer.
  int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(listener.port);
  a.sin_addr.s_addr = ::inet_addr("127.0.0.1");
  ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);

  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(TryTCPConnect("127.0.0.1", listener.port, 300ms));
  auto elapsed = std::chrono::steady_clock::now() - start;
  // The limit lies far above the 300 ms asked for, which leaves room for a slow machine, yet far
  // below the kernel's own default connection time-out.
  EXPECT_LT(elapsed, 3s);
  EXPECT_NE(LogText().find("Connect to [127.0.0.1] failed, error code: 110 [Connection timed out]"), std::string::npos);
  ::close(filler);
  EXPECT_GE(kTcpConnectTimeout, 1s);
  EXPECT_LE(kTcpConnectTimeout, 10s);
}

TEST_F(NetworkTool, OwnAddressesComeFromTheInterfaces) {
  // Loopback is no network adapter of the PC.
  EXPECT_EQ(IsSameIPWithPC("127.0.0.1"), 0);
  EXPECT_FALSE(IsInLocalSubnet("127.0.0.1"));
  for (const platform::net::LocalInterface& i : platform::net::LocalInterfaces()) {
    if (i.loopback || i.address == 0) continue;
    std::string address = platform::net::AddressText(i.address);
    EXPECT_EQ(IsSameIPWithPC(address.c_str()), 1) << address;
    // A zero mask describes no subnet, so only the own-address check applies.
    if (i.mask == 0) continue;
    EXPECT_TRUE(IsInLocalSubnet(address.c_str())) << address;
    // Another host of the same subnet: flip the lowest host bit.
    uint32_t hostBit = htonl(ntohl(~i.mask) == 0 ? 0 : 1u);
    if (hostBit != 0 && (i.mask & hostBit) == 0) {
      std::string neighbour = platform::net::AddressText(i.address ^ hostBit);
      EXPECT_TRUE(IsInLocalSubnet(neighbour.c_str())) << neighbour;
      EXPECT_EQ(IsSameIPWithPC(neighbour.c_str()), 0) << neighbour;
    }
  }
}

}  // namespace
