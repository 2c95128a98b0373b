/*
 * Runs the Ethernet transport over real loopback sockets, with P2TestPeer as the device. Where
 * data flows, TestOwner stands in for the protocol: the transport reports each finished request to
 * its Callback, which continues or retires sends and re-arms receives. The tests wait on its
 * counters or on the closed event of ObservedEthernet instead of sleeping. Owners, peers and pools
 * are created before the transport and so outlive it, because completions may still reach them
 * while it shuts down.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "CommTestSupport.h"
#include "TestSupport.h"
#include "vorlign/communication/VkIOCP.h"

using namespace vktest;
using VkCommunication::CVkComEthernet;
using VkCommunication::IO_KIND_SEND;
using VkCommunication::IO_REQUEST;

namespace {

// Does the owner's part for a bare transport: retires sends, keeps received
// bytes and re-arms the receive.
struct TestOwner {
  CVkComEthernet* transport = nullptr;
  std::mutex m;
  std::condition_variable cv;
  int retired = 0;
  Bytes received;
  // The transport receives straight into this buffer, so it must stay alive while a receive is
  // pending.
  char buffer[256] = {};

  static int32_t Callback(void* owner, void* event) {
    auto* self = static_cast<TestOwner*>(owner);
    auto* r = static_cast<IO_REQUEST*>(event);
    if (r->kind == IO_KIND_SEND) {
      // wsaBuf.len is what is still to be sent. After a partial send the same request is posted
      // again for the rest and is not counted as retired.
      if (r->wsaBuf.len != 0) return self->transport->PostSend(r);
      // Completed before the count goes up, so a test that WaitRetired lets go knows the transport
      // is done with those sends.
      self->transport->CompleteSend(r);
      std::lock_guard<std::mutex> g(self->m);
      ++self->retired;
      self->cv.notify_all();
      return E_FAIL;
    }
    {
      std::lock_guard<std::mutex> g(self->m);
      // The length left over is subtracted from the length asked for: 256 wanted with 253 left
      // means 3 bytes arrived.
      size_t got = static_cast<size_t>(r->bytesWanted) - r->wsaBuf.len;
      self->received.insert(self->received.end(), self->buffer, self->buffer + got);
      self->cv.notify_all();
    }
    // The bytes were copied out above, so the next receive can start again at the front of the
    // buffer with its full size.
    r->wsaBuf.buf = self->buffer;
    r->wsaBuf.len = sizeof(self->buffer);
    r->bytesWanted = sizeof(self->buffer);
    // Only E_ABORT is passed on; every other result of re-arming is reported as S_OK.
    return self->transport->PostReceive(r) == E_ABORT ? E_ABORT : S_OK;
  }

  void Wire(CVkComEthernet& t) {
    transport = &t;
    t.m_pOwner = this;
    t.m_pfnReceiveCallback = &Callback;
  }
  bool WaitRetired(int n) {
    std::unique_lock<std::mutex> g(m);
    return WaitUntil(cv, g, kNoTimeout, [&] { return retired >= n; });
  }
  bool WaitReceived(size_t n) {
    std::unique_lock<std::mutex> g(m);
    return WaitUntil(cv, g, kNoTimeout, [&] { return received.size() >= n; });
  }
};

// A port on which nothing listens: bound but not listening, so it stays
// refused and no other socket takes it meanwhile.
class RefusingPort {
 public:
  RefusingPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    // The bind asked for port 0, so the number is known only after getsockname.
    port_ = ntohs(a.sin_port);
  }
  ~RefusingPort() { ::close(fd_); }
  uint16_t Port() const { return port_; }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

}  // namespace

TEST(CVkComEthernet, ConnectsOnceAndKnowsItsLocalAddress) {
  P2TestPeer peer;
  ObservedEthernet t;
  t.SetHostAndPort("127.0.0.1", peer.Port());
  EXPECT_FALSE(t.IsOpen());
  EXPECT_TRUE(t.IsClosed());
  ASSERT_EQ(t.CreateHandle(), S_OK);
  ASSERT_TRUE(peer.Accept());
  EXPECT_TRUE(t.IsOpen());
  EXPECT_FALSE(t.IsClosed());
  EXPECT_EQ(t.GetLocalAddress(), "127.0.0.1");
  EXPECT_EQ(t.CreateHandle(), S_OK);  // already connected: nothing happens
  EXPECT_TRUE(t.IsOpen());
  EXPECT_EQ(t.CloseHandle(), S_OK);
  EXPECT_TRUE(peer.WaitForClientClose());
  EXPECT_NE(LogText().find("Disconnected from device [127.0.0.1]."), std::string::npos);
}

// A merge gives a transport its address again while a device's worker
// connects it: neither waits for the other, and the connect uses one whole
// address.
TEST(CVkComEthernet, TheAddressCanBeSetAgainWhileAnotherThreadConnects) {
  P2TestPeer peer;
  ObservedEthernet t;
  t.SetHostAndPort("127.0.0.1", peer.Port());
  std::thread connect([&] { EXPECT_EQ(t.CreateHandle(), S_OK); });
  std::thread merge([&] { t.SetHostAndPort("127.0.0.1", peer.Port()); });
  connect.join();
  merge.join();
  // The kernel finishes the handshake from the listen backlog, so the connecting thread could end
  // before anyone accepted.
  ASSERT_TRUE(peer.Accept());
  EXPECT_TRUE(t.IsOpen());
  EXPECT_EQ(t.GetHost(), "127.0.0.1");
  EXPECT_EQ(t.GetPort(), peer.Port());
}

TEST(CVkComEthernet, RefusedConnectionIsLoggedAndLeavesTheTransportClosed) {
  RefusingPort refusing;
  ObservedEthernet t;
  t.SetHostAndPort("127.0.0.1", refusing.Port());
  EXPECT_EQ(t.CreateHandle(), E_FAIL);
  EXPECT_FALSE(t.IsOpen());
  EXPECT_EQ(t.GetLastErrorCode(), ECONNREFUSED);
  // 111 is the number of ECONNREFUSED on Linux.
  EXPECT_NE(LogText().find("Connect to 127.0.0.1 failed, error code: 111 [Connection refused]."), std::string::npos);
}

TEST(CVkComEthernet, ResolvesHostNames) {
  P2TestPeer peer;
  ObservedEthernet byName;
  byName.SetHostAndPort("localhost", peer.Port());
  ASSERT_EQ(byName.CreateHandle(), S_OK);
  EXPECT_TRUE(peer.Accept());
  ObservedEthernet noName;
  noName.SetHostAndPort("", peer.Port());
  EXPECT_EQ(noName.CreateHandle(), E_FAIL);
  EXPECT_FALSE(noName.IsOpen());
}

TEST(CVkComEthernet, QueuedWritesLeaveInOrder) {
  P2TestPeer peer;
  TestOwner owner;  // outlives the transport, whose completions call it
  ObservedEthernet t;
  owner.Wire(t);
  t.SetHostAndPort("127.0.0.1", peer.Port());
  ASSERT_EQ(t.CreateHandle(), S_OK);
  ASSERT_TRUE(peer.Accept());
  // The first write is larger than the socket buffers, so it stays in flight
  // while the peer does not read, and every later one has to wait.
  Bytes big = P2Frame(1000, Bytes(3 << 20, 0xAB));
  ASSERT_EQ(t.Write(reinterpret_cast<const char*>(big.data()), static_cast<int>(big.size())), S_OK);
  constexpr int kThreads = 3, kEach = 40;
  std::vector<std::thread> writers;
  for (int w = 0; w < kThreads; ++w) {
    writers.emplace_back([&, w] {
      for (int i = 0; i < kEach; ++i) {
        // Sizes vary with i so that frames start at uneven places: i = 0 gives 4 bytes, i = 24
        // gives 892 and i = 25 wraps to 29. The reader works out the same size from i alone.
        Bytes payload(4 + static_cast<size_t>(i * 37 % 900));
        platform::PutBE16(payload.data(), static_cast<uint16_t>(w));
        platform::PutBE16(payload.data() + 2, static_cast<uint16_t>(i));
        Bytes f = P2Frame(2000, payload);
        EXPECT_EQ(t.Write(reinterpret_cast<const char*>(f.data()), static_cast<int>(f.size())), S_OK);
      }
    });
  }
  // The writers finish before the peer reads a byte, so Write has to queue and return instead of
  // waiting for the socket.
  for (auto& w : writers) w.join();
  auto first = peer.ReadFrame();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(*first, big);
  int next[kThreads] = {0, 0, 0};
  for (int n = 0; n < kThreads * kEach; ++n) {
    auto f = peer.ReadFrame();
    ASSERT_TRUE(f.has_value()) << n;
    // The payload starts after the 8-byte header, so the writer number is at offset 8 and its
    // counter at 10.
    int w = platform::GetBE16(f->data() + 8), i = platform::GetBE16(f->data() + 10);
    ASSERT_LT(w, kThreads);
    // Order is promised only within one writer; frames of different writers may mix.
    EXPECT_EQ(i, next[w]++) << "writer " << w;
    EXPECT_EQ(f->size(), 8u + 4 + static_cast<size_t>(i * 37 % 900));
  }
  // The big frame and 3 * 40 small ones make 121 sends, each retired once.
  EXPECT_TRUE(owner.WaitRetired(1 + kThreads * kEach));
}

TEST(CVkComEthernet, AReceiveOfZeroBytesClosesTheTransport) {
  P2TestPeer peer;
  TestOwner owner;  // outlives the transport, whose completions call it
  ObservedEthernet t;
  owner.Wire(t);
  t.SetHostAndPort("127.0.0.1", peer.Port());
  ASSERT_EQ(t.CreateHandle(), S_OK);
  ASSERT_TRUE(peer.Accept());
  ASSERT_EQ(t.Read(owner.buffer, sizeof(owner.buffer)), 0);
  ASSERT_TRUE(peer.Write({1, 2, 3}));
  // Waits for the data first, so the end of the stream arrives as a receive of its own with zero
  // bytes.
  ASSERT_TRUE(owner.WaitReceived(3));
  peer.ShutdownWrite();
  ASSERT_TRUE(t.closed.Wait());
  EXPECT_FALSE(t.IsOpen());
  // The peer shut down only its writing side, so it can still read and see the client close.
  EXPECT_TRUE(peer.WaitForClientClose());
  EXPECT_EQ(owner.received, (Bytes{1, 2, 3}));
}

TEST(CVkComEthernet, WriteOnAClosedTransportAborts) {
  ObservedEthernet t;
  const char data[] = "x";
  EXPECT_EQ(t.Write(data, 1), E_ABORT);
  EXPECT_EQ(t.CloseHandle(), S_OK);
  // A second close must succeed too, even though the transport was never open.
  EXPECT_EQ(t.CloseHandle(), S_OK);
  EXPECT_FALSE(t.IsOpen());
}

TEST(CVkComEthernet, AFailedRegistrationClosesTheSocket) {
  P2TestPeer peer;
  VkCommunication::CVkIOCP pool;
  // The pool cannot start a thread, so the connect itself succeeds and the failure comes after it,
  // when the socket is registered.
  pool.SetThreadStarter(
      [](std::string, std::function<void()>) -> std::thread { throw std::runtime_error("no threads"); });
  ObservedEthernet t;
  t.SetIOCP(&pool);
  t.SetHostAndPort("127.0.0.1", peer.Port());
  EXPECT_EQ(t.CreateHandle(), E_FAIL);
  EXPECT_FALSE(t.IsOpen());
  // The handshake was already complete, so the peer can accept the connection and then watch it
  // being closed.
  ASSERT_TRUE(peer.Accept());
  EXPECT_TRUE(peer.WaitForClientClose());
}

TEST(CVkComEthernet, AFailedTransferClosesAndTheNextConnectionWorks) {
  P2TestPeer peer;
  TestOwner owner;  // outlives the transport, whose completions call it
  ObservedEthernet t;
  owner.Wire(t);
  t.SetHostAndPort("127.0.0.1", peer.Port());
  ASSERT_EQ(t.CreateHandle(), S_OK);
  ASSERT_TRUE(peer.Accept());
  // A send that cannot finish while the peer does not read, then a reset.
  // No receive is armed, so only the failed send can tell.
  Bytes big(4 << 20, 0x5A);
  ASSERT_EQ(t.Write(reinterpret_cast<const char*>(big.data()), static_cast<int>(big.size())), S_OK);
  // This write waits behind the large one and has to be dropped with the connection.
  ASSERT_EQ(t.Write("queued", 6), S_OK);
  peer.Reset();
  ASSERT_TRUE(t.closed.Wait());
  EXPECT_FALSE(t.IsOpen());
  EXPECT_NE(LogText().find("Transfer with device [127.0.0.1] failed"), std::string::npos);

  // Nothing of the old connection is left in flight: new sends go out.
  t.closed.Reset();
  ASSERT_EQ(t.CreateHandle(), S_OK);
  ASSERT_TRUE(peer.Accept());
  Bytes f = P2Frame(7, {1, 2});
  ASSERT_EQ(t.Write(reinterpret_cast<const char*>(f.data()), static_cast<int>(f.size())), S_OK);
  auto got = peer.ReadFrame();
  ASSERT_TRUE(got.has_value());
  // Leftover bytes of the large send or of "queued" would come ahead of this frame and make the
  // comparison fail.
  EXPECT_EQ(*got, f);
}

TEST(CVkComEthernet, DestroyingWithTransfersPendingIsSafe) {
  P2TestPeer peer;
  // Repeated because the moment at which completions meet the destruction differs from run to run.
  for (int round = 0; round < 20; ++round) {
    auto owner = std::make_unique<TestOwner>();
    auto t = std::make_unique<ObservedEthernet>();
    owner->Wire(*t);
    t->SetHostAndPort("127.0.0.1", peer.Port());
    ASSERT_EQ(t->CreateHandle(), S_OK);
    ASSERT_TRUE(peer.Accept());
    ASSERT_EQ(t->Read(owner->buffer, sizeof(owner->buffer)), 0);
    Bytes big(2 << 20, 1);
    ASSERT_EQ(t->Write(reinterpret_cast<const char*>(big.data()), static_cast<int>(big.size())), S_OK);
    // Keeps data arriving while the transport goes away. The write may fail once the client is
    // gone, so its result is not checked.
    std::thread blaster([&] { peer.Write(Bytes(64 * 1024, 7)); });
    // Transport first, then the buffer it was reading into.
    t.reset();
    owner.reset();
    // Joined before the next round, whose Accept replaces the connection this thread writes to.
    blaster.join();
  }
}
