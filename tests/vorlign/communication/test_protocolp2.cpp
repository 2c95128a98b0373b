/*
 * Drives the P2 protocol over a loopback connection and checks what reaches the device, what goes
 * out to the peer and what is logged. The usual path is to connect, accept on the peer's side and
 * send one message, because receiving starts with the first finished send; then the peer writes
 * frames and the device collects them as whole messages. Completions run on worker threads, so the
 * tests wait for events, receive counts or message counts before they look at results. Many tests
 * also check that the receive buffer holds zeros past each message.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "CommTestSupport.h"
#include "TestSupport.h"
#include "vorlign/communication/VkProtocolFactory.h"
#include "vorlign/core/VkWorkSpace.h"

using namespace vktest;
using VkProtocol::CVkProtocolP2;

namespace {

// A connected protocol with its device and the peer's side of the connection.
struct Connection {
  P2TestPeer peer;
  std::shared_ptr<FakeProtocolUser> device = std::make_shared<FakeProtocolUser>();
  // Points into the protocol, which owns the transport, so it is valid just as long as the
  // protocol lives.
  ObservedEthernet* transport = nullptr;
  std::shared_ptr<CVkProtocolP2> protocol;

  Connection() {
    protocol = MakeP2(device, peer.Port(), &transport);
    device->protocol = protocol;
  }
  ~Connection() {
    // The device holds the protocol too, and this breaks that link. A test may have let the device
    // go already, hence the check.
    if (device) device->protocol.reset();
  }
  // Connects, and sends one message so that receiving starts.
  void Open() {
    // A failed ASSERT leaves Open but not the test that called it, which goes on to its next step.
    ASSERT_EQ(ConnectP2(*protocol), S_OK);
    ASSERT_TRUE(peer.Accept());
    ASSERT_EQ(SendMessage(*protocol, 224, {}), S_OK);
    // Taking the frame off the stream here means that a test's next ReadFrame gets the test's own
    // message.
    auto first = peer.ReadFrame();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, P2Frame(224, {}));
  }
};

// Byte i is i * 7 + 1 modulo 256, so the payload starts 01 08 0F 16. As 7 is odd, the pattern
// repeats only after 256 bytes, and a byte lost, doubled or moved by a few places shows up in a
// comparison.
Bytes Counting(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + 1);
  return b;
}

// Sets the log level of the process-wide workspace and puts the old one back at the end of the
// scope, also when an ASSERT returns early. Otherwise later tests in the process would run at the
// changed level.
class ScopedLogLevel {
 public:
  explicit ScopedLogLevel(int level) : old_(CVkWorkSpace::GetInstance()->GetLogLevel()) {
    CVkWorkSpace::GetInstance()->SetLogLevel(level);
  }
  ~ScopedLogLevel() { CVkWorkSpace::GetInstance()->SetLogLevel(old_); }

 private:
  int old_;
};

// Counts receive completions, then hands them to the protocol.
struct ReceiveCounter {
  static inline std::mutex m;
  static inline std::condition_variable cv;
  // Shared by the tests that install the callback and not set back between them, so a test takes a
  // count first and works with the difference.
  static inline int completions = 0;
  static int32_t Callback(void* owner, void* event) {
    // Send completions come through the same callback and are left out, because the tests reckon
    // in reads.
    if (static_cast<VkCommunication::IO_REQUEST*>(event)->kind == VkCommunication::IO_KIND_RECEIVE) {
      std::lock_guard<std::mutex> g(m);
      ++completions;
      cv.notify_all();
    }
    // The count goes up before the protocol sees the bytes. WaitFor therefore tells that a read
    // has finished, not that its message has been delivered; for that a test waits on the device.
    return VkProtocol::CVkProtocol::ReceiveCallback(owner, event);
  }
  static bool WaitFor(int n) {
    std::unique_lock<std::mutex> g(m);
    return WaitUntil(cv, g, kNoTimeout, [&] { return completions >= n; });
  }
  static int Count() {
    std::lock_guard<std::mutex> g(m);
    return completions;
  }
};

// "<%3i %-20s>" of a type and its name.
std::string Tag(int type, const char* name) {
  char text[64];
  // Numbers are padded to three places and names to twenty, so a short name is followed by spaces
  // before the closing bracket. A longer name is not cut.
  std::snprintf(text, sizeof(text), "<%3i %-20s>", type, name);
  return text;
}

// Pages resident in [from, 1 MB) of a message buffer; -1 if unknown.
int ResidentPages(const uint8_t* buffer, size_t from) {
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  // mincore fills one byte for each page and needs a start on a page boundary, so from has to be a
  // multiple of the page size. With 4 KB pages and from at 64 KB this makes 256 - 16 = 240
  // entries.
  std::vector<unsigned char> pages((1u << 20) / page - from / page);
  auto* start = const_cast<uint8_t*>(buffer) + from;
  if (::mincore(start, pages.size() * page, pages.data()) != 0) return -1;
  // Bit 0 tells whether the page is resident; the other bits carry no meaning that can be relied
  // on.
  return static_cast<int>(std::count_if(pages.begin(), pages.end(), [](unsigned char v) { return (v & 1) != 0; }));
}

// Trims idle buffers until none of those pages is resident (or the look
// fails): a completion may still be finishing after its callback, and a
// buffer is trimmed by the first pass after one that saw its completion end.
int TrimUntilNoneResident(const uint8_t* buffer, size_t from) {
  Eventually([&] {
    // A result of -1 ends the loop as well. The look after the loop passes it on, and the caller's
    // comparison with 0 then fails.
    if (ResidentPages(buffer, from) <= 0) return true;
    CVkProtocolP2::TrimIdleBuffers();
    return false;
  });
  return ResidentPages(buffer, from);
}

}  // namespace

TEST(CVkProtocolP2, AFrameSplitByteByByteArrivesOnceAndWhole) {
  Connection c;
  // Installed before Open, so that it is in place when receiving starts. It takes the place of the
  // transport's own callback and must pass the event on, or nothing would reach the protocol.
  c.transport->m_pfnReceiveCallback = &ReceiveCounter::Callback;
  c.Open();
  const Bytes frame = P2Frame(24, Counting(300));
  // One byte at a time, each written only after the transport has taken the
  // previous one, so every read sees exactly one byte.
  const int before = ReceiveCounter::Count();
  bool early = false;
  ASSERT_TRUE(c.peer.WritePieces(frame, 1, [&](size_t written) {
    if (!ReceiveCounter::WaitFor(before + static_cast<int>(written))) return false;
    // The last byte is left out of this check: once it is written, the message may rightly be
    // there.
    if (written < frame.size() && !c.device->Messages().empty()) early = true;
    return true;
  }));
  ASSERT_TRUE(c.device->WaitForMessages(1));
  EXPECT_FALSE(early);
  auto messages = c.device->Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], frame);
  // The frame has 8 + 300 = 308 bytes, and as many receives are expected, one for each byte.
  EXPECT_EQ(ReceiveCounter::Count() - before, static_cast<int>(frame.size()));
  EXPECT_EQ(c.device->DirtyTails(), 0);
}

TEST(CVkProtocolP2, SeveralFramesInOneWriteArriveInOrder) {
  Connection c;
  c.Open();
  std::vector<Bytes> frames;
  Bytes stream;
  for (uint32_t i = 0; i < 50; ++i) {
    // The lengths run 0, 13, 26 up to 91 and then go on from 7 at i = 8, so frame borders fall at
    // uneven places in the stream.
    frames.push_back(P2Frame(100 + i, Counting(i * 13 % 97)));  // includes empty payloads
    stream.insert(stream.end(), frames.back().begin(), frames.back().end());
  }
  ASSERT_TRUE(c.peer.Write(stream));
  ASSERT_TRUE(c.device->WaitForMessages(frames.size()));
  EXPECT_EQ(c.device->Messages(), frames);
  EXPECT_EQ(c.device->DirtyTails(), 0);
}

TEST(CVkProtocolP2, BuffersOfAnySplitReassemble) {
  Connection c;
  c.Open();
  std::vector<Bytes> frames;
  Bytes stream;
  for (uint32_t i = 0; i < 30; ++i) {
    // Payloads grow to 4853 bytes at i = 23 and start again from 64 at i = 24, so a large piece
    // can hold several small frames or just part of one.
    frames.push_back(P2Frame(i, Counting(i * 211 % 5000)));
    stream.insert(stream.end(), frames.back().begin(), frames.back().end());
  }
  // A piece of 3 or 7 bytes cannot hold the 8-byte header.
  for (size_t piece : {3u, 7u, 1000u, 4099u}) {
    SCOPED_TRACE(piece);
    size_t before = c.device->Messages().size();
    // Nothing paces the pieces here, so the reads may join some of them. The result must be the
    // same for whatever splits come about.
    ASSERT_TRUE(c.peer.WritePieces(stream, piece));
    ASSERT_TRUE(c.device->WaitForMessages(before + frames.size()));
    auto got = c.device->Messages();
    // Messages pile up over the rounds, so this round's frames start at index before.
    EXPECT_TRUE(std::equal(frames.begin(), frames.end(), got.begin() + static_cast<long>(before)));
  }
  EXPECT_EQ(c.device->DirtyTails(), 0);
}

TEST(CVkProtocolP2, ALargeTransferLeavesZerosBehindForTheNextMessage) {
  Connection c;
  c.Open();
  // The fill has no zero byte, so anything left of it behind the small message would be noticed.
  const Bytes big = P2Frame(123, Bytes(P2_MAX_PAYLOAD, 0xEE));  // the largest frame there is
  const Bytes small = P2Frame(27, {1});
  ASSERT_TRUE(c.peer.Write(big));
  ASSERT_TRUE(c.peer.Write(small));
  ASSERT_TRUE(c.device->WaitForMessages(2));
  auto got = c.device->Messages();
  EXPECT_EQ(got[0], big);
  EXPECT_EQ(got[1], small);
  EXPECT_EQ(c.device->DirtyTails(), 0);
  EXPECT_TRUE(IsConnected(*c.protocol));
}

TEST(CVkProtocolP2, AnIdleConnectionGivesBackTheLargeMessagesPages) {
  Connection c;
  c.Open();
  const uint8_t* buffer = nullptr;
  // Keeps the address past the callback in order to look at the buffer's pages later. The hook is
  // set before the peer writes, so no message can slip by it.
  c.device->onMessage = [&](const uint8_t* m) { buffer = m; };
  // The payload alone is 1 MB, so the frame touches the whole range that ResidentPages looks at.
  const Bytes big = P2Frame(123, Counting(1 << 20));
  ASSERT_TRUE(c.peer.Write(big));
  ASSERT_TRUE(c.device->WaitForMessages(1));
  ASSERT_NE(buffer, nullptr);
  EXPECT_GT(ResidentPages(buffer, 64u << 10), 0);
  EXPECT_EQ(TrimUntilNoneResident(buffer, 64u << 10), 0);
  // The buffer still reads as zeros past each next message.
  const Bytes small = P2Frame(27, {1, 2});
  // This one reaches past the 64 KB mark into the pages given back. The small message after it
  // then shows whether its bytes were cleared again.
  const Bytes medium = P2Frame(28, Counting(200000));
  ASSERT_TRUE(c.peer.Write(small));
  ASSERT_TRUE(c.peer.Write(medium));
  ASSERT_TRUE(c.peer.Write(small));
  ASSERT_TRUE(c.device->WaitForMessages(4));
  auto got = c.device->Messages();
  EXPECT_EQ(got[1], small);
  EXPECT_EQ(got[2], medium);
  EXPECT_EQ(got[3], small);
  EXPECT_EQ(c.device->DirtyTails(), 0);
}

TEST(CVkProtocolP2, AnIdleConnectionAfterA64KBPayloadGivesBackTheRest) {
  // The read that waits after a 64 KB payload asks for a whole such frame;
  // the pages past it still go back when the connection is idle.
  Connection c;
  c.Open();
  const uint8_t* buffer = nullptr;
  c.device->onMessage = [&](const uint8_t* m) { buffer = m; };
  ASSERT_TRUE(c.peer.Write(P2Frame(123, Counting(1 << 20))));
  ASSERT_TRUE(c.peer.Write(P2Frame(124, Counting(64 * 1024))));
  ASSERT_TRUE(c.device->WaitForMessages(2));
  ASSERT_NE(buffer, nullptr);
  // The mark is 128 KB and not 64 KB as in the test before: the waiting read covers 8 + 65536
  // bytes, which ends just past 64 KB, and those pages may stay in use.
  EXPECT_EQ(TrimUntilNoneResident(buffer, 128u << 10), 0);
  const Bytes small = P2Frame(27, {1, 2});
  ASSERT_TRUE(c.peer.Write(small));
  ASSERT_TRUE(c.device->WaitForMessages(3));
  EXPECT_EQ(c.device->Messages()[2], small);
  EXPECT_EQ(c.device->DirtyTails(), 0);
}

TEST(CVkProtocolP2, SmallFramesOfOneWriteShareReceives) {
  Connection c;
  c.transport->m_pfnReceiveCallback = &ReceiveCounter::Callback;
  c.Open();
  Bytes stream;
  std::vector<Bytes> frames;
  for (uint32_t i = 0; i < 100; ++i) {
    // Every third frame is a bare header: 34 frames of 8 bytes and 66 of 48 make a stream of 3440
    // bytes.
    frames.push_back(P2Frame(50 + i, Counting(i % 3 == 0 ? 0 : 40)));
    stream.insert(stream.end(), frames.back().begin(), frames.back().end());
  }
  const int before = ReceiveCounter::Count();
  ASSERT_TRUE(c.peer.Write(stream));
  ASSERT_TRUE(c.device->WaitForMessages(frames.size()));
  EXPECT_EQ(c.device->Messages(), frames);
  EXPECT_EQ(c.device->DirtyTails(), 0);
  // Reading frame by frame would take at least 100 receives. The bound of 10 still leaves room for
  // the single write to arrive in a few parts.
  EXPECT_LT(ReceiveCounter::Count() - before, 10) << "one receive per frame";
}

TEST(CVkProtocolP2, FramesSplitAcrossTwoReadsAtEveryBytePosition) {
  Connection c;
  c.transport->m_pfnReceiveCallback = &ReceiveCounter::Callback;
  c.Open();
  // The frames take 8, 13 and 28 bytes, 49 together, so the loop tries the splits 1 to 48. They
  // fall inside headers, inside payloads and, at 8 and 21, exactly between two frames.
  const std::vector<Bytes> frames = {P2Frame(1, {}), P2Frame(2, Counting(5)), P2Frame(3, Counting(20))};
  Bytes stream;
  for (const auto& f : frames) stream.insert(stream.end(), f.begin(), f.end());
  size_t delivered = 0;
  for (size_t split = 1; split < stream.size(); ++split) {
    SCOPED_TRACE(split);
    // The second piece is written only after a read has taken the first.
    const int before = ReceiveCounter::Count();
    ASSERT_TRUE(c.peer.Write(Bytes(stream.begin(), stream.begin() + static_cast<long>(split))));
    ASSERT_TRUE(ReceiveCounter::WaitFor(before + 1));
    ASSERT_TRUE(c.peer.Write(Bytes(stream.begin() + static_cast<long>(split), stream.end())));
    delivered += frames.size();
    ASSERT_TRUE(c.device->WaitForMessages(delivered));
    auto got = c.device->Messages();
    // The exact number matters as well as the content: a frame delivered twice would make it too
    // large.
    ASSERT_EQ(got.size(), delivered);
    EXPECT_TRUE(std::equal(frames.begin(), frames.end(), got.end() - static_cast<long>(frames.size())));
  }
  EXPECT_EQ(c.device->DirtyTails(), 0);
}

TEST(CVkProtocolP2, FramesAfterA64KBPayloadReassembleAtAnySplit) {
  // After a 64 KB payload the read between frames asks for a whole such frame,
  // so it can take the next frames with it or stop inside one.
  Connection c;
  c.Open();
  // Besides exact 64 KB payloads there are some one byte shorter and one byte longer, an empty one
  // and one well above that size, so that the size of the waiting read changes between frames.
  const std::vector<Bytes> frames = {P2Frame(10, Counting(64 * 1024)),
                                     P2Frame(11, Counting(3)),
                                     P2Frame(12, Counting(64 * 1024)),
                                     P2Frame(13, {}),
                                     P2Frame(14, Counting(64 * 1024 - 1)),
                                     P2Frame(15, Counting(64 * 1024 + 1)),
                                     P2Frame(16, Counting(64 * 1024)),
                                     P2Frame(17, Counting(70000)),
                                     P2Frame(18, Counting(9))};
  Bytes stream;
  for (const auto& f : frames) stream.insert(stream.end(), f.begin(), f.end());
  size_t delivered = 0;
  // A frame with a 64 KB payload has 65544 bytes. The pieces are one byte short of it, equal to
  // it, one byte over, and three bytes over, which ends inside the next header. The first round
  // writes the whole stream at once, the last one in 4 KB pieces.
  for (size_t piece : {stream.size(), size_t{65543}, size_t{65544}, size_t{65545}, size_t{65547}, size_t{4096}}) {
    SCOPED_TRACE(piece);
    ASSERT_TRUE(c.peer.WritePieces(stream, piece));
    delivered += frames.size();
    ASSERT_TRUE(c.device->WaitForMessages(delivered));
    auto got = c.device->Messages();
    ASSERT_EQ(got.size(), delivered);
    EXPECT_TRUE(std::equal(frames.begin(), frames.end(), got.end() - static_cast<long>(frames.size())));
  }
  EXPECT_EQ(c.device->DirtyTails(), 0);
  EXPECT_TRUE(IsConnected(*c.protocol));
}

TEST(CVkProtocolP2, AnOverlongLengthClosesTheConnection) {
  Connection c;
  c.Open();
  Bytes header(8);
  platform::PutBE32(header.data(), 27);
  // The log line below names 4194297, so the largest payload is 4194296 bytes, which with its
  // header makes a frame of exactly 4 MB. The peer sends just the header, so the refusal has to
  // come from the length alone.
  platform::PutBE32(header.data() + 4, P2_MAX_PAYLOAD + 1);
  ASSERT_TRUE(c.peer.Write(header));
  // The close happens on a worker, so the state is looked at only after this event.
  ASSERT_TRUE(c.transport->closed.Wait());
  EXPECT_FALSE(IsConnected(*c.protocol));
  EXPECT_TRUE(c.peer.WaitForClientClose());
  EXPECT_EQ(c.device->Messages().size(), 0u);
  EXPECT_NE(LogText().find("P2 message of type 27 from device [127.0.0.1] announces 4194297 payload bytes"),
            std::string::npos);
}

TEST(CVkProtocolP2, APeerThatClosesMidFrameClosesTheTransport) {
  for (bool abrupt : {false, true}) {
    SCOPED_TRACE(abrupt ? "reset" : "end of stream");
    Connection c;
    c.Open();
    Bytes frame = P2Frame(31, Counting(100));
    // Leaves the 8 header bytes and 52 of the 100 payload bytes, so the protocol is waiting for 48
    // more when the connection goes.
    frame.resize(60);
    ASSERT_TRUE(c.peer.Write(frame));
    if (abrupt) {
      c.peer.Reset();
    } else {
      c.peer.ShutdownWrite();
    }
    ASSERT_TRUE(c.transport->closed.Wait());
    EXPECT_FALSE(IsConnected(*c.protocol));
    EXPECT_EQ(c.device->Messages().size(), 0u);
    EXPECT_NE(LogText().find("Disconnected from device [127.0.0.1]."), std::string::npos);
    // The device reconnects and the cycle starts again from a header.
    c.transport->closed.Reset();
    ASSERT_EQ(ConnectP2(*c.protocol), S_OK);
    ASSERT_TRUE(c.peer.Accept());
    ASSERT_EQ(SendMessage(*c.protocol, 224, {}), S_OK);
    ASSERT_TRUE(c.peer.ReadFrame().has_value());
    // If the protocol kept its place in the broken frame, these 10 bytes would be taken for the
    // rest of its payload and no message would arrive.
    const Bytes next = P2Frame(225, {9, 9});
    ASSERT_TRUE(c.peer.Write(next));
    ASSERT_TRUE(c.device->WaitForMessages(1));
    EXPECT_EQ(c.device->Messages()[0], next);
  }
}

TEST(CVkProtocolP2, ReceivingStartsWithTheFirstFinishedSend) {
  Connection c;
  ASSERT_EQ(ConnectP2(*c.protocol), S_OK);
  ASSERT_TRUE(c.peer.Accept());
  const Bytes early = P2Frame(4, {1, 2, 3});
  ASSERT_TRUE(c.peer.Write(early));  // waits in the socket until a send has finished
  EXPECT_EQ(c.device->Messages().size(), 0u);
  // The peer's frame was written before this send, so the first receive finds its data already
  // waiting.
  ASSERT_EQ(SendMessage(*c.protocol, 3, {0, 0, 0, 1}), S_OK);
  ASSERT_TRUE(c.device->WaitForMessages(1));
  EXPECT_EQ(c.device->Messages()[0], early);
}

// Counts the completions running in the protocol and holds the next send
// completion, when asked, until it is let go.
class HeldP2 : public CVkProtocolP2 {
 public:
  int32_t ReceiveBuff(void* event) override {
    bool hold = false;
    {
      std::lock_guard<std::mutex> g(lock_);
      // Counted before the hold, so a held completion is seen as running.
      ++running_;
      if (holdSend_ && static_cast<VkCommunication::IO_REQUEST*>(event)->kind == VkCommunication::IO_KIND_SEND) {
        // Cleared under the lock, so that one request holds one send completion and the next ones
        // pass.
        holdSend_ = false;
        hold = true;
      }
    }
    // The wait is outside the lock. Inside it, Running would block until the completion was let
    // go, and the test could not take its count.
    if (hold) {
      held.Set();
      go.Wait();
    }
    const int32_t result = CVkProtocolP2::ReceiveBuff(event);
    std::lock_guard<std::mutex> g(lock_);
    --running_;
    return result;
  }
  void HoldNextSend() {
    std::lock_guard<std::mutex> g(lock_);
    holdSend_ = true;
  }
  int Running() {
    std::lock_guard<std::mutex> g(lock_);
    return running_;
  }
  platform::Event held{true, false};
  platform::Event go{true, false};

 private:
  std::mutex lock_;
  int running_ = 0;
  bool holdSend_ = false;
};

// A reconnect while a send completion of the old connection waits on a
// worker: the new connection starts only after it, and receives.
TEST(CVkProtocolP2, ReconnectWaitsForASendCompletionOfTheOldConnection) {
  platform::Event arrived(true, false);
  P2TestPeer peer;
  auto device = std::make_shared<FakeProtocolUser>();
  auto protocol = std::make_shared<HeldP2>();
  auto owned = std::make_unique<SteppedEthernet>();
  SteppedEthernet& transport = *owned;
  transport.SetHostAndPort("127.0.0.1", peer.Port());
  protocol->AttachCommunication(std::move(owned));
  protocol->SetUser(device);
  protocol->m_pfnMsgCallback = &FakeProtocolUser::MsgReceiveCallback;
  // Lets a held worker go however the test ends. It is declared after the protocol and so runs
  // before the protocol is destroyed, which would otherwise wait for a completion that nobody
  // releases.
  const SetOnExit release{protocol->go};
  ASSERT_EQ(ConnectP2(*protocol), S_OK);
  ASSERT_TRUE(peer.Accept());

  protocol->HoldNextSend();
  ASSERT_EQ(SendMessage(*protocol, 224, {}), S_OK);
  protocol->held.Wait();
  int runningAtConnect = -1;
  // Both hooks release the held completion. onWait does so when the reconnect waits for it, as it
  // should; onCreate does so as well, so that a reconnect that did not wait ends with a wrong
  // count instead of hanging.
  transport.onWait = [&] { protocol->go.Set(); };
  transport.onCreate = [&] {
    runningAtConnect = protocol->Running();
    protocol->go.Set();
  };
  std::thread reconnect([&] {
    EXPECT_EQ(protocol->DevIoctrl(VkProtocol::P2_IOCTRL_DISCONNECT, nullptr), S_OK);
    EXPECT_EQ(ConnectP2(*protocol), S_OK);
  });
  reconnect.join();
  // Zero means that the held completion had returned before the new connection was created; 1
  // would mean that the two overlapped. The join above makes the plain int readable here.
  ASSERT_EQ(runningAtConnect, 0);

  ASSERT_TRUE(peer.Accept());
  const Bytes next = P2Frame(225, {9, 9});
  Bytes received;
  device->onMessage = [&](const uint8_t* message) {
    // The callback gets no length, so it copies as many bytes as the expected frame has, which is
    // 10.
    received.assign(message, message + next.size());
    arrived.Set();
  };
  ASSERT_EQ(SendMessage(*protocol, 224, {}), S_OK);
  ASSERT_TRUE(peer.ReadFrame().has_value());
  ASSERT_TRUE(peer.Write(next));
  arrived.Wait();
  EXPECT_EQ(received, next);
}

TEST(CVkProtocolP2, AnEmptyMessageIsDeliveredAsTheBareHeaderWithoutADumpLine) {
  ScopedLogLevel level(2);
  Connection c;
  c.Open();
  ASSERT_TRUE(c.peer.Write(P2Frame(1, {})));
  ASSERT_TRUE(c.peer.Write(P2Frame(2, {0x42})));
  ASSERT_TRUE(c.device->WaitForMessages(2));
  EXPECT_EQ(c.device->Messages()[0], P2Frame(1, {}));
  std::string log = LogText();
  EXPECT_NE(log.find("LOCAL <= 127.0.0.1 " + Tag(2, "Nak") + " 42\r\n"), std::string::npos);
  // The message of type 1 came first, so with the line of type 2 already in the log, a line for it
  // would be there too.
  EXPECT_EQ(log.find("LOCAL <= 127.0.0.1 " + Tag(1, "Ack")), std::string::npos);
}

TEST(CVkProtocolP2, DumpLinesForASentAndAReceivedMessageAtLogLevel2) {
  ScopedLogLevel level(2);
  Connection c;
  c.Open();
  ASSERT_EQ(SendMessage(*c.protocol, 23, {0x00, 0x01}), S_OK);
  ASSERT_TRUE(c.peer.ReadFrame().has_value());
  ASSERT_TRUE(c.peer.Write(P2Frame(24, Counting(12))));
  ASSERT_TRUE(c.device->WaitForMessages(1));
  std::string log = LogText();
  EXPECT_NE(log.find("LOCAL => 127.0.0.1 < 23 Request sys parms   > 00 01\r\n"), std::string::npos);
  // The message has 12 payload bytes, and the dump line stops after the first eight.
  EXPECT_NE(log.find("LOCAL <= 127.0.0.1 < 24 Present sys parms   > 01 08 0F 16 1D 24 2B 32\r\n"), std::string::npos);
  // A type without a name travels but is not dumped.
  ASSERT_TRUE(c.peer.Write(P2Frame(400, {5})));
  ASSERT_TRUE(c.device->WaitForMessages(2));
  EXPECT_EQ(c.device->Messages()[1], P2Frame(400, {5}));
  EXPECT_EQ(LogText().find("<400"), std::string::npos);
}

TEST(CVkProtocolP2, NoDumpLineAtOtherLogLevels) {
  // The dump belongs to level 2 alone; the higher level 3 does not include it.
  ScopedLogLevel level(3);
  Connection c;
  c.Open();
  // No test here that sets log level 2 uses type 26, so a dump line left in the log by one of them
  // cannot be taken for this one.
  ASSERT_EQ(SendMessage(*c.protocol, 26, {0x00, 0x07}), S_OK);
  ASSERT_TRUE(c.peer.ReadFrame().has_value());
  EXPECT_EQ(LogText().find("< 26 Request level"), std::string::npos);
}

TEST(CVkProtocolP2, RequestReplyRoundTrips) {
  Connection c;
  c.Open();
  c.peer.StartServing([](const Bytes& request) {
    Bytes reply = request;
    // The reply is the request with its type raised by one, so 224 comes back as 225 with the same
    // payload.
    platform::PutBE32(reply.data(), platform::GetBE32(request.data()) + 1);
    return std::vector<Bytes>{reply};
  });
  for (uint32_t i = 0; i < 200; ++i) {
    ASSERT_EQ(SendMessage(*c.protocol, 224, Counting(i % 50)), S_OK);
    // Waiting for each reply before the next request makes 200 full round trips, with payloads of
    // 0 to 49 bytes.
    ASSERT_TRUE(c.device->WaitForMessages(i + 1));
  }
  auto got = c.device->Messages();
  for (uint32_t i = 0; i < 200; ++i) EXPECT_EQ(got[i], P2Frame(225, Counting(i % 50)));
  c.peer.StopServing();
}

TEST(CVkProtocolP2, DevIoctrlCodes) {
  Connection c;
  EXPECT_FALSE(IsConnected(*c.protocol));
  EXPECT_EQ(c.protocol->DevIoctrl(0x10005, nullptr), E_FAIL);
  EXPECT_EQ(c.protocol->DevIoctrl(VkProtocol::P2_IOCTRL_DISCONNECT, nullptr), S_OK);  // not connected
  // A send on a closed connection fails; the message is freed all the same.
  EXPECT_EQ(SendMessage(*c.protocol, 23, {0, 1}), E_ABORT);
  EXPECT_EQ(c.protocol->DevIoctrl(VkProtocol::P2_IOCTRL_SEND, nullptr), E_FAIL);
  c.Open();
  EXPECT_TRUE(IsConnected(*c.protocol));
  VkProtocol::P2_CONNECTION_CHECK_PARAM check;
  check.host = "127.0.0.1";
  check.port = c.peer.Port();
  check.mode = 0;
  EXPECT_EQ(c.protocol->DevIoctrl(VkProtocol::P2_IOCTRL_CONNECTION_CHECK, &check), S_OK);
  // The return value tells that the question was handled; the answer itself is in result.
  EXPECT_EQ(check.result, 1);
  EXPECT_EQ(c.protocol->DevIoctrl(VkProtocol::P2_IOCTRL_DISCONNECT, nullptr), S_OK);
  EXPECT_FALSE(IsConnected(*c.protocol));
  EXPECT_TRUE(c.peer.WaitForClientClose());
  // A length that reaches past the message is not sent.
  auto m = P2Message::Create(23, 2);
  // Changes just the length field in the bytes: the header now claims 100 payload bytes while the
  // message holds 2.
  platform::PutBE32(m->Data() + 4, 100);
  // The connection is closed by now, and a send with a sound message gave E_ABORT in that state
  // above. E_FAIL shows that the length is checked before the connection.
  EXPECT_EQ(c.protocol->DevIoctrl(VkProtocol::P2_IOCTRL_SEND, m.release()), E_FAIL);
}

namespace {

// Reports itself open, ready and idle, so that a send gets as far as Write, which throws.
class ThrowingTransport : public VkCommunication::CVkCommunication {
 public:
  HRESULT CreateHandle() override { return S_OK; }
  HRESULT CloseHandle() override { return S_OK; }
  bool IsOpen() override { return true; }
  bool IsSendPending() override { return false; }
  bool IsReceivePending() override { return false; }
  bool IsReady() override { return true; }
  HRESULT Write(const char*, int) override { throw std::runtime_error("write failed"); }
  int Read(char*, int) override { return 0; }
};

}  // namespace

TEST(CVkProtocolP2, DevIoctrlFailsAfterAnExceptionAndStillFreesTheMessage) {
  CVkProtocolP2 protocol;
  protocol.AttachCommunication(std::make_unique<ThrowingTransport>());
  auto m = P2Message::Create(23, 2);
  // The message is handed over by release, so DevIoctrl has to free it even on this path. It must
  // also catch the exception itself and return E_FAIL.
  EXPECT_EQ(protocol.DevIoctrl(VkProtocol::P2_IOCTRL_SEND, m.release()), E_FAIL);
  EXPECT_NE(LogText().find("CVkProtocolP2::DevIoctrl()"), std::string::npos);
}

TEST(CVkProtocolP2, ADeviceLetGoDuringItsCallbackIsDestroyedAfterIt) {
  Connection c;
  c.Open();
  // A weak pointer, so that watching the device does not keep it alive.
  std::weak_ptr<FakeProtocolUser> watch = c.device;
  platform::Event inside(true, false), release(true, false), destroyed(true, false);
  std::atomic<bool> aliveInCallback{false};
  c.device->onMessage = [&](const uint8_t*) {
    inside.Set();
    release.Wait();
    // Read after both owners have let go, so the device can be alive here just because the running
    // completion holds a reference to it.
    aliveInCallback = !watch.expired();
  };
  ASSERT_TRUE(c.peer.Write(P2Frame(19, Counting(16))));
  ASSERT_TRUE(inside.Wait());
  // The registry drops the device (and so its protocol and transport) while
  // the callback runs on a worker.
  c.protocol.reset();
  c.device.reset();
  release.Set();
  // The peer sees the connection go when the device is destroyed.
  EXPECT_TRUE(c.peer.WaitForClientClose());
  // The connection closes when the device is destroyed, and that comes after the callback, so both
  // values are settled by now.
  EXPECT_TRUE(aliveInCallback.load());
  EXPECT_TRUE(watch.expired());
}

TEST(CVkProtocolP2, DestroyingTheProtocolWaitsForACallbackRunningElsewhere) {
  // A protocol not held by a shared_ptr: its destructor, on another thread,
  // has to wait until the callback is done with it.
  P2TestPeer peer;
  auto device = std::make_shared<FakeProtocolUser>();
  ObservedEthernet* transport = nullptr;
  auto protocol = std::make_unique<CVkProtocolP2>();
  {
    auto t = std::make_unique<ObservedEthernet>();
    t->SetHostAndPort("127.0.0.1", peer.Port());
    transport = t.get();
    protocol->AttachCommunication(std::move(t));
  }
  protocol->SetUser(device);
  protocol->m_pfnMsgCallback = &FakeProtocolUser::MsgReceiveCallback;
  ASSERT_EQ(ConnectP2(*protocol), S_OK);
  ASSERT_TRUE(peer.Accept());
  ASSERT_EQ(SendMessage(*protocol, 224, {}), S_OK);
  ASSERT_TRUE(peer.ReadFrame().has_value());

  platform::Event inside(true, false), release(true, false);
  // The callback needs a pointer of its own, because reset empties the unique_ptr before it
  // deletes the object, and the callback runs during that deletion.
  CVkProtocolP2* raw = protocol.get();
  std::atomic<int> seen{-1};
  device->onMessage = [&](const uint8_t*) {
    inside.Set();
    release.Wait();
    // Starts at 7, which is neither answer, so the 0 expected at the end must have been written by
    // DevIoctrl.
    int32_t connected = 7;
    raw->DevIoctrl(VkProtocol::P2_IOCTRL_IS_CONNECTED, &connected);
    seen = connected;
  };
  ASSERT_TRUE(peer.Write(P2Frame(19, Counting(16))));
  ASSERT_TRUE(inside.Wait());
  std::thread destroyer([&] { protocol.reset(); });
  ASSERT_TRUE(peer.WaitForClientClose());  // the destructor has closed the socket and now waits
  release.Set();
  destroyer.join();
  // Zero is the answer of an object that is still whole but whose socket is closed, which is the
  // state the destructor waits in.
  EXPECT_EQ(seen.load(), 0);
  (void)transport;
}

TEST(CVkProtocolP2, FormatMessage) {
  // Builds the 90-byte payload of type 205 from the two fields that vary: f, the flags, at offset
  // 8 and b at offset 4. The rest is fixed, so most of the bracketed end of the line is the same
  // in each case.
  auto payload205 = [](uint32_t f, uint32_t b) {
    Bytes p(90);
    platform::PutBE32(p.data() + 0, 0x11112222);
    platform::PutBE32(p.data() + 4, b);
    platform::PutBE32(p.data() + 8, f);
    platform::PutBE16(p.data() + 12, 0x0003);
    platform::PutBE32(p.data() + 14, 0x00070008);
    platform::PutBE32(p.data() + 18, 0x0009000A);
    platform::PutBE16(p.data() + 86, 0x0010);
    return p;
  };
  const std::string stat = Tag(205, "Stat change notify") + " ";
  const std::string tail = " [0003 0007 - 1111 2222 ";
  struct Case {
    Bytes frame;
    std::string text;
  };
  // Types 7 and 188 take a two-byte key and a four-byte signed Sel, so FF FF FF FF prints as -1,
  // while type 238 takes two bytes for each. For type 205, flag bits 15, 26, 27 and 31 put their
  // letter in column 0, 11, 12 and 16, which is the bit less 15. In the PHYS SWITCH case b is
  // 30020005, split into 3, 2 and 5; in the TAKE SWITCH case 00030005 gives 3 and 5, and the 16
  // comes from offset 86.
  const Case cases[] = {
      {P2Frame(7, {0x00, 0x05, 0x00, 0x00, 0x00, 0x03}), Tag(7, "Request sub info") + " Key    5  Sel    3\n"},
      {P2Frame(188, {0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}), Tag(188, "Request dest stat") + " Key  256  Sel   -1\n"},
      {P2Frame(238, {0x00, 0x0A, 0x00, 0x0B}), Tag(238, "Request dest coll") + " Key   10  Sel   11\n"},
      {P2Frame(240, {}), Tag(240, "Request src coll") + " Key    0  Sel    0\n"},  // zeros past a short payload
      {P2Frame(23, {}), Tag(23, "Request sys parms")},                             // no line feed
      {P2Frame(23, {0x00, 0x01}), Tag(23, "Request sys parms") + " 00 01\n"},
      {P2Frame(27, Counting(20)), Tag(27, "Present level") + " 01 08 0F 16 1D 24 2B 32\n"},
      {P2Frame(316, {0xAA}), Tag(316, "") + " AA\n"},
      {P2Frame(400, {0xAA}), ""},
      {P2Frame(205, payload205(0x4000, 0x00030005)),
       stat + std::string(32, '.') + "    16 ->   3  TAKE SWITCH     5" + tail + "0003 0005  - 0007 0008 0009 000A]\n"},
      {P2Frame(205, payload205(0x4008000, 0x30020005)), stat + "*" + std::string(10, '.') + "C" + std::string(20, '.') +
                                                            "     5 ->   2  PHYS SWITCH     3" + tail +
                                                            "3002 0005  - 0007 0008 0009 000A]\n"},
      {P2Frame(205, payload205(0x8000000, 0)), stat + std::string(12, '.') + "F" + std::string(19, '.') +
                                                   "   ... -> ...  LOCK CHANGE   ..." + tail +
                                                   "0000 0000  - 0007 0008 0009 000A]\n"},
      {P2Frame(205, payload205(0x80000000u, 0)), stat + std::string(16, '.') + "r" + std::string(15, '.') +
                                                     "   ... -> ...  -----------   ..." + tail +
                                                     "0000 0000  - 0007 0008 0009 000A]\n"},
  };
  for (const Case& c : cases) {
    uint32_t type = platform::GetBE32(c.frame.data());
    SCOPED_TRACE(type);
    // The name decides whether there is a line at all: type 400 has a null name and gives empty
    // text, while the empty name of type 316 still gives a line.
    EXPECT_EQ(CVkProtocolP2::FormatMessage(c.frame.data(), c.frame.size(), P2DefaultMessageName(type)), c.text);
  }
}

TEST(CVkProtocolFactory, ClonesEthernetTransportsAndNoP2Protocol) {
  VkCommunication::CVkComEthernet prototype;
  prototype.SetHostAndPort("10.1.2.3", 18002);
  auto copy = VkProtocol::CVkProtocolFactory::GetInstance()->CreateCommunication(&prototype);
  auto* ethernet = dynamic_cast<VkCommunication::CVkComEthernet*>(copy.get());
  ASSERT_NE(ethernet, nullptr);
  EXPECT_EQ(ethernet->GetHost(), "10.1.2.3");
  EXPECT_EQ(ethernet->GetPort(), 18002);
  // Host and port are taken over, and the clone starts out closed.
  EXPECT_FALSE(ethernet->IsOpen());
  EXPECT_EQ(VkProtocol::CVkProtocolFactory::GetInstance()->CreateCommunication(nullptr), nullptr);
  CVkProtocolP2 p2;
  // The factory has no clone for this protocol, so a caller has to be ready for null.
  EXPECT_EQ(VkProtocol::CVkProtocolFactory::GetInstance()->CreateProtocol({}, &p2, nullptr), nullptr);
}

TEST(CVkProtocol, PostDisconnectTellsTheMainFrameWhichDevice) {
  auto device = std::make_shared<FakeProtocolUser>();
  CVkProtocolP2 protocol;
  protocol.PostDisconnect();  // no main frame, no user: nothing
  std::weak_ptr<VkProtocol::IVkProtocolUser> named;
  uint32_t number = 0;
  platform::QueueTarget frame([&](platform::Message& m) {
    number = m.msg;
    // The message carries a weak pointer, so waiting in the queue does not keep the device alive,
    // and a receiver has to lock it and allow for null.
    if (auto* p = m.PayloadAs<std::weak_ptr<VkProtocol::IVkProtocolUser>>()) named = *p;
    return platform::LRESULT(0);
  });
  frame.TakeOwnership();
  CVkWorkSpace::GetInstance()->SetMainFrame(frame.GetSafeHwnd());
  protocol.PostDisconnect();  // no user yet
  protocol.SetUser(device);
  protocol.PostDisconnect();
  // PostDisconnect was called three times but queued one message: the first call had no main frame
  // and the second no user.
  EXPECT_EQ(frame.PumpAll(), 1u);
  // The workspace outlives this test and the frame does not, so its handle must not stay
  // registered there.
  CVkWorkSpace::GetInstance()->SetMainFrame(0);
  EXPECT_EQ(number, 0x465u);
  EXPECT_EQ(named.lock(), device);
}
