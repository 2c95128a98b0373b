// P2 discovery on 127.0.0.1: a fake P2 device on an ephemeral UDP port gets
// the inquiry and answers; the announcement sink, the alarm pane and the log
// show what the discovery made of it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CommTestSupport.h"
#include "LogText.h"
#include "TestSupport.h"
#include "platform/ByteOrder.h"
#include "platform/Messages.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkDiscoveryP2Diagnose.h"
#include "vorlign/communication/VkDiscoveryP2Ethernet.h"
#include "vorlign/communication/VkSubnetManager.h"
#include "vorlign/core/EventMessageTable.h"
#include "vorlign/core/LogFile.h"

namespace {

using Bytes = std::vector<uint8_t>;
using VkDiscovery::CVkDiscoveryP2Diagnose;
using VkDiscovery::CVkDiscoveryP2Ethernet;

// Every log file of this run, oldest first: a roll-over between two reads
// must not hide a line.
using vktest::LogText;
using vktest::Occurrences;

// A P2 device's discovery side: a UDP socket on 127.0.0.1.
class FakeP2Device {
 public:
  FakeP2Device() {
    // The zeroed address leaves the port at 0, so bind makes the system pick a free one and
    // getsockname reads it back. Tests hand that port to the discovery as its destination, which
    // avoids clashes with other programs.
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
    socklen_t len = sizeof(a);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~FakeP2Device() { ::close(fd_); }
  uint16_t Port() const { return port_; }

  // The next datagram and who sent it; nothing when a time-out is given and
  // passes.
  std::optional<Bytes> Receive(int timeoutMs = vktest::kNoTimeout) {
    if (!vktest::WaitReadable(fd_, timeoutMs)) return std::nullopt;
    // Larger than any UDP payload, so no datagram is cut and the returned size is its true length.
    Bytes buffer(65536);
    socklen_t len = sizeof(from_);
    // The sender is stored in from_, which Reply uses as its target, so a Receive has to succeed
    // before the first Reply.
    ssize_t n = ::recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from_), &len);
    if (n < 0) return std::nullopt;
    buffer.resize(static_cast<size_t>(n));
    return buffer;
  }
  // Nothing waiting right now.
  bool Quiet() {
    // A zero time-out makes this a snapshot: a datagram that arrives later goes unnoticed.
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) == 0;
  }
  // Answers the last sender.
  void Reply(const Bytes& datagram) {
    // Comparing with the full size also catches the -1 of a failed send.
    ASSERT_EQ(::sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&from_), sizeof(from_)),
              static_cast<ssize_t>(datagram.size()));
  }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
  sockaddr_in from_{};
};

// Puts the 8-byte header in front of a payload: the type, then the payload length without the
// header, both big-endian. Frame(2, 8 bytes) is therefore 16 bytes long with 8 in its second word.
Bytes Frame(uint32_t type, const Bytes& payload) {
  Bytes out(8);
  platform::PutBE32(out.data(), type);
  platform::PutBE32(out.data() + 4, static_cast<uint32_t>(payload.size()));
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

// An announce record of the class with a serial number, cut to size bytes.
Bytes AnnounceRecord(uint32_t entityClass, const std::string& serial, size_t size = p2_announce_data::kSize) {
  // Starting from zeros matters: gaps between the fields read as zero, and the serial and alias,
  // copied without a terminator, are ended by the zero bytes behind them. The serial has the 32
  // bytes from offset 8 up to the MAC at 40; a longer one would be overwritten there.
  Bytes r(p2_announce_data::kSize, 0);
  platform::PutBE32(r.data(), entityClass);
  platform::PutBE32(r.data() + 4, 2);
  std::memcpy(r.data() + 8, serial.data(), serial.size());
  const uint8_t mac[6] = {0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
  std::memcpy(r.data() + 40, mac, 6);
  platform::PutBE32(r.data() + 46, 0x9000);
  std::memcpy(r.data() + 60, "Alias-of-the-box", 16);
  // The port is little-endian, unlike the words above: 0x88, 0x13 is 0x1388, or 5000.
  r[189] = 0x88;
  r[190] = 0x13;
  // Cutting comes last, so a short record holds the same leading bytes as a full one.
  r.resize(size);
  return r;
}

// The inquiry the discovery is expected to send: type 3, a payload length of 12, then three words,
// the first of which is the full-discovery flag at byte 8. That makes 8 + 12 = 20 bytes.
Bytes Inquiry(uint32_t flag) {
  Bytes out(20);
  const uint32_t words[5] = {3, 12, flag, 1, 1};
  for (int i = 0; i < 5; ++i) platform::PutBE32(out.data() + 4 * i, words[i]);
  return out;
}

// Takes announcements on whichever thread the discovery hands them over and lets the test thread
// wait for them. The mutex guards the list, and Calls returns a copy so that a test can look at it
// while more arrive.
class RecordingSink : public VkDiscovery::IP2AnnounceSink {
 public:
  struct Call {
    std::string address;
    // In network byte order; the tests compare it with an htonl value.
    uint32_t networkAddress;
    p2_announce_data record;
  };
  void AddEntityToMap(const std::string& address, uint32_t networkAddress, const p2_announce_data& record) override {
    std::lock_guard<std::mutex> g(m_);
    calls_.push_back({address, networkAddress, record});
    cv_.notify_all();
  }
  void ClearPendingPairs() override { ++clears; }
  // Waits for n calls in total since the sink was made, not for n new ones, so a test with several
  // replies passes a running count.
  bool WaitFor(size_t n) {
    std::unique_lock<std::mutex> g(m_);
    return vktest::WaitUntil(cv_, g, vktest::kNoTimeout, [&] { return calls_.size() >= n; });
  }
  std::vector<Call> Calls() {
    std::lock_guard<std::mutex> g(m_);
    return calls_;
  }
  // Counted outside the mutex, hence atomic.
  std::atomic<int> clears{0};

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<Call> calls_;
};

// An alarm pane the test pumps, and the severity types of the catalogue.
class FakeAlarms : public VkDiscovery::IDiscoveryAlarms {
 public:
  FakeAlarms() { pane.TakeOwnership(); }
  // With withPane off the handle is 0, which stands for having no alarm pane.
  platform::HWND GetAlarmPaneWindow() override { return withPane ? pane.GetSafeHwnd() : 0; }
  int32_t GetAlarmType(int32_t code) override { return code == 0 ? 0 : 2; }
  std::string GetAlarmText(int32_t code) override { return std::string(GetEventMessageFormat(code)); }

  // The next event posted to the pane (pumping what comes before it).
  std::optional<ALARM_NOTIFY_INFO> NextEvent() {
    // The temporary handler keeps the payload of an insert-alarm message whose two parameters are
    // zero; other messages are pumped and dropped.
    std::optional<ALARM_NOTIFY_INFO> got;
    handler = [&](platform::Message& m) -> platform::LRESULT {
      if (m.msg == vkmsg::UM_INSERT_ALARM && m.wParam == 0 && m.lParam == 0) {
        if (auto* info = m.PayloadAs<ALARM_NOTIFY_INFO>()) got = *info;
      }
      return 0;
    };
    vktest::Eventually([&] {
      // Pumping ends as soon as an event is caught, so later ones stay queued for the next call.
      while (!got && pane.PumpOne(0)) {
      }
      return got.has_value();
    });
    // The handler refers to the local variable got and must not survive this function.
    handler = nullptr;
    return got;
  }

  bool withPane = true;
  std::function<platform::LRESULT(platform::Message&)> handler;
  // Messages pumped while no handler is set are answered with 0. The pane is declared after the
  // handler it calls, so it is destroyed first.
  platform::QueueTarget pane{[this](platform::Message& m) { return handler ? handler(m) : 0; }};
};

// Installs the alarms for the length of one test. The setting is global and holds a bare pointer,
// so it is reset to null before the object it points to goes away.
class ScopedAlarms {
 public:
  explicit ScopedAlarms(VkDiscovery::IDiscoveryAlarms& a) { VkDiscovery::SetDiscoveryAlarms(&a); }
  ~ScopedAlarms() { VkDiscovery::SetDiscoveryAlarms(nullptr); }
};

// Opens the queue steps to the test.
class QueueProbe : public CVkDiscoveryP2Ethernet {
 public:
  using CVkDiscoveryP2Ethernet::CVkDiscoveryP2Ethernet;
  using CVkDiscoveryP2Ethernet::QueueDatagram;
  using CVkDiscoveryP2Ethernet::TakeQueuedDatagrams;
};

class P2DiscoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This PC, as the discovery sees it: one adapter on the loopback address.
    subnets.SetInterfaceSource([] {
      platform::net::LocalInterface i;
      i.name = "test0";
      i.address = htonl(INADDR_LOOPBACK);
      i.mask = htonl(0xFF000000);
      i.up = true;
      return std::vector<platform::net::LocalInterface>{i};
    });
    subnets.SetLocalAddr("127.0.0.1");
    // The text before the bracket is the address inquiries go to; the bool says whether the subnet
    // is selected.
    subnets.SetSubnets({{"127.0.0.1[Test loopback]", true}, {"127.0.0.2[Not selected]", false}});
    Wire(discovery);
  }
  // Points a discovery at the fake device and the recording sink. It has to run before
  // StartDiscovery, or the first inquiry would go to another port.
  void Wire(CVkDiscoveryP2Ethernet& d) {
    d.SetDestinationPort(device.Port());
    d.SetAnnounceSink(sink);
  }
  // The next inquiry's flag word; -1 when none came or it is malformed.
  int NextInquiryFlag() {
    std::optional<Bytes> got = device.Receive();
    if (!got || got->size() != 20) return -1;
    // The expected inquiry is rebuilt around the flag that came in, so a mistake in any other word
    // gives -1 while the flag itself is left for the test to judge.
    Bytes expected = Inquiry(platform::GetBE32(got->data() + 8));
    if (*got != expected) return -1;
    return static_cast<int>(platform::GetBE32(got->data() + 8));
  }

  // The order of these members matters. They are destroyed from the bottom up, so the discovery
  // goes first, while the sink, device, subnets and alarms it works with still exist, and
  // scopedAlarms clears the global pointer before alarms is gone.
  FakeAlarms alarms;
  ScopedAlarms scopedAlarms{alarms};
  NetworkCfg::CVkSubnetManager subnets;
  FakeP2Device device;
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  CVkDiscoveryP2Ethernet discovery{&subnets};
};

TEST_F(P2DiscoveryTest, InquiryReachesTheDeviceAndItsAnnouncementTheSink) {
  discovery.StartDiscovery();
  std::optional<Bytes> inquiry = device.Receive();
  ASSERT_TRUE(inquiry);
  EXPECT_EQ(*inquiry, Inquiry(1));
  EXPECT_TRUE(device.Quiet()) << "the unselected subnet gets nothing";

  device.Reply(Frame(4, AnnounceRecord(4, "SN-0042")));
  ASSERT_TRUE(sink->WaitFor(1));
  const RecordingSink::Call call = sink->Calls().at(0);
  EXPECT_EQ(call.address, "127.0.0.1");
  EXPECT_EQ(call.networkAddress, htonl(INADDR_LOOPBACK));
  EXPECT_EQ(call.record.EntityClass(), 4u);
  EXPECT_EQ(call.record.Serial(), "SN-0042");
  EXPECT_EQ(call.record.Mac()[5], 0x5F);
  EXPECT_EQ(call.record.Status(), 0x9000u);
  EXPECT_EQ(call.record.BoxTcpPort(), 5000);
  // The number after the address is the datagram's length: 8 header bytes plus the 191 of a full
  // record, whose last field is the port at offsets 189 and 190.
  EXPECT_NE(LogText().find("Recv discovery packge - IP: 127.0.0.1_199"), std::string::npos);
}

TEST_F(P2DiscoveryTest, FieldsBeyondAShortDatagramReadAsZero) {
  discovery.StartDiscovery();
  ASSERT_EQ(NextInquiryFlag(), 1);
  // 8 header bytes and the first 44 of the record: class to MAC.
  device.Reply(Frame(4, AnnounceRecord(2, "SHORT", 44)));
  ASSERT_TRUE(sink->WaitFor(1));
  const p2_announce_data record = sink->Calls().at(0).record;
  EXPECT_EQ(record.EntityClass(), 2u);
  EXPECT_EQ(record.Serial(), "SHORT");
  // The MAC starts at offset 40, so a record of 44 bytes carries its bytes 0 to 3. Byte 3 is the
  // last one received, and byte 4 is the first that must read as zero.
  EXPECT_EQ(record.Mac()[3], 0x3D);
  EXPECT_EQ(record.Mac()[4], 0);
  EXPECT_EQ(record.Status(), 0u);
  EXPECT_EQ(record.Alias(), "");
  EXPECT_EQ(record.BoxTcpPort(), 0);
  EXPECT_TRUE(std::all_of(record.bytes + 44, record.bytes + p2_announce_data::kSize, [](uint8_t b) { return b == 0; }));

  // Handed exactly the bytes received, nothing past them is read.
  for (int length : {1, 4, 8, 9, 15}) {
    // A heap block of exactly this length lets a memory checker catch a read even one byte past
    // the end. The lengths stop inside the header, right after it and early in the record, while
    // the header's length field, where present, still announces the full record.
    auto exact = std::make_unique<uint8_t[]>(static_cast<size_t>(length));
    Bytes frame = Frame(4, AnnounceRecord(4, "X"));
    std::memcpy(exact.get(), frame.data(), static_cast<size_t>(length));
    sockaddr_in from{};
    from.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(discovery.ProcessDiscoveryMessage(exact.get(), length, from), 0);
  }
}

TEST_F(P2DiscoveryTest, StopThenStartWorksAgain) {
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    discovery.StartDiscovery();
    ASSERT_TRUE(discovery.IsSocketOpen());
    ASSERT_EQ(NextInquiryFlag(), 1) << "a new socket starts with a full discovery";
    device.Reply(Frame(4, AnnounceRecord(4, "ROUND-" + std::to_string(round))));
    // The sink keeps its calls across rounds, so round 3 waits for three in total. The serial then
    // shows that the newest one belongs to this round.
    ASSERT_TRUE(sink->WaitFor(static_cast<size_t>(round)));
    EXPECT_EQ(sink->Calls().back().record.Serial(), "ROUND-" + std::to_string(round));
    discovery.StopDiscoveryThread();
    EXPECT_FALSE(discovery.IsSocketOpen());
    // Each stop of a running discovery clears the pending pairs once.
    EXPECT_EQ(sink->clears.load(), round);
  }
  // Stopping twice is harmless.
  discovery.StopDiscoveryThread();
}

// Threads started on their own after a stop (as the Wen change of address
// does with the manager's discovery) run instead of ending at once.
TEST_F(P2DiscoveryTest, ThreadsStartedAfterAStopRunAndHandAnnouncementsOn) {
  discovery.StartDiscovery();
  ASSERT_EQ(NextInquiryFlag(), 1);
  discovery.StopDiscoveryThread();
  // The stop closed the socket, so a new one is needed before the threads and the sweep that use
  // it.
  ASSERT_EQ(discovery.CreateUDPSocket("127.0.0.1"), 1);
  discovery.StartMessageProcessThread();
  discovery.StartMessageRecvThread();
  discovery.SendDiscoveryToAll();
  // Either flag value will do here; only a missing or malformed inquiry, -1, fails the test.
  ASSERT_GE(NextInquiryFlag(), 0);
  device.Reply(Frame(4, AnnounceRecord(4, "AFTER-STOP")));
  ASSERT_TRUE(sink->WaitFor(1));
  EXPECT_EQ(sink->Calls().back().record.Serial(), "AFTER-STOP");
  discovery.StopDiscoveryThread();
}

TEST_F(P2DiscoveryTest, RestartOnTheSameAddressKeepsTheSocketAndSendsPlainSweeps) {
  discovery.StartDiscovery();
  ASSERT_EQ(NextInquiryFlag(), 1);
  // The address is unchanged and the socket still open, so it is kept. Full discovery goes with a
  // new socket, which is why this sweep carries 0.
  discovery.StartDiscovery();
  EXPECT_EQ(NextInquiryFlag(), 0);
  discovery.SendDiscoveryToIP("", 1);  // no address, nothing sent
  discovery.SendDiscoveryToIP("127.0.0.1", 1);
  // A direct send carries the flag it was given, whatever the sweeps do.
  EXPECT_EQ(NextInquiryFlag(), 1);
  EXPECT_TRUE(device.Quiet());
}

TEST_F(P2DiscoveryTest, ExactlyOneSweepCarriesTheFullDiscoveryFlag) {
  discovery.StartDiscovery();
  ASSERT_EQ(NextInquiryFlag(), 1);
  EXPECT_EQ(discovery.SetFullDiscovery(1), 0);

  // Sweeps from several threads at once share the one request.
  constexpr int kThreads = 4, kSweeps = 10;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      // One subnet is selected, so each sweep sends one inquiry: 4 threads with 10 sweeps each
      // make the 40 read below.
      for (int i = 0; i < kSweeps; ++i) discovery.SendDiscoveryToAll();
    });
  for (std::thread& t : threads) t.join();
  int ones = 0;
  for (int i = 0; i < kThreads * kSweeps; ++i) {
    int flag = NextInquiryFlag();
    ASSERT_GE(flag, 0) << i;
    // The flags are 0 or 1, so their sum is the number of sweeps that carried the request. Which
    // thread wins is open; that there is just one winner is not.
    ones += flag;
  }
  EXPECT_EQ(ones, 1);
  // The request is used up, so a later sweep is a plain one again.
  discovery.SendDiscoveryToAll();
  EXPECT_EQ(NextInquiryFlag(), 0);
}

TEST_F(P2DiscoveryTest, BusyNakIsLoggedOnlyWithTheLittleEndianCode) {
  discovery.StartDiscovery();
  ASSERT_EQ(NextInquiryFlag(), 1);
  const std::string busy = "Receive discovery busy packge - IP: 127.0.0.1";
  // The log holds the whole run, so the test looks for one more line than before, not for a first
  // one.
  const size_t before = Occurrences(LogText(), busy);
  size_t marks = 0;
  // The code 21 in big-endian and then in little-endian order. Only the second form is logged,
  // hence before + 1 for two Naks.
  for (const Bytes& code : {Bytes{0, 0, 0, 21}, Bytes{21, 0, 0, 0}}) {
    device.Reply(Frame(2, Bytes{0, 0, 0, 0, code[0], code[1], code[2], code[3]}));
    // An announcement after it: once it arrives the Nak has been handled.
    device.Reply(Frame(4, AnnounceRecord(3, "MARK")));
    ASSERT_TRUE(sink->WaitFor(++marks));
  }
  EXPECT_EQ(Occurrences(LogText(), busy), before + 1);
}

TEST_F(P2DiscoveryTest, DatagramsOf16384BytesOrMoreAreDropped) {
  discovery.StartDiscovery();
  ASSERT_EQ(NextInquiryFlag(), 1);
  for (size_t size : {size_t{16384}, size_t{20000}, size_t{16383}}) {
    // Each datagram carries its own size as entity class, so the one that gets through names
    // itself.
    Bytes big = Frame(4, AnnounceRecord(static_cast<uint32_t>(size), "BIG"));
    // Grows the frame with filler behind a valid record; size is then the only reason to drop it.
    // 16384 and 20000 are over the limit, and 16383 is the largest that passes.
    big.resize(size, 0xEE);
    device.Reply(big);
  }
  device.Reply(Frame(4, AnnounceRecord(3, "MARK")));  // sorts after the others
  // The mark is handled last, so once two calls are in, a wrongly accepted datagram would already
  // have shown up in the list.
  ASSERT_TRUE(sink->WaitFor(2));
  std::vector<RecordingSink::Call> calls = sink->Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].record.EntityClass(), 16383u);
  EXPECT_EQ(calls[1].record.Serial(), "MARK");
}

TEST_F(P2DiscoveryTest, QueueKeepsOneDatagramPerSenderAndLength) {
  QueueProbe probe(&subnets);
  // Builds a datagram by hand with a claimed length, a sender and one marked byte, which is enough
  // to see which of two survived. The probe is never started, so no thread takes from the queue in
  // between.
  auto datagram = [](const char* address, int length, uint8_t mark) {
    auto d = std::make_unique<VkDiscovery::P2_DISCOVERY_DATAGRAM>();
    d->length = length;
    d->sender.sin_addr.s_addr = ::inet_addr(address);
    d->data[0] = mark;
    return d;
  };
  probe.QueueDatagram(datagram("10.0.0.9", 199, 1));
  probe.QueueDatagram(datagram("10.0.0.9", 199, 2));  // the repeat replaces it
  probe.QueueDatagram(datagram("10.0.0.9", 60, 3));
  probe.QueueDatagram(datagram("10.0.0.10", 199, 4));
  auto taken = probe.TakeQueuedDatagrams();
  ASSERT_EQ(taken.size(), 3u);
  // Key order: "10.0.0.10_199", "10.0.0.9_199", "10.0.0.9_60".
  EXPECT_EQ(taken[0]->data[0], 4);
  EXPECT_EQ(taken[1]->data[0], 2);
  EXPECT_EQ(taken[2]->data[0], 3);
  // Taking the datagrams empties the queue, so none is handed out twice.
  EXPECT_TRUE(probe.TakeQueuedDatagrams().empty());
}

TEST_F(P2DiscoveryTest, FailedSendsPostAnEventWithTheAddress) {
  // Port 0 is refused by the system (EINVAL), so nothing leaves the PC.
  discovery.SetDestinationPort(0);
  discovery.StartDiscovery();
  std::optional<ALARM_NOTIFY_INFO> event = alarms.NextEvent();
  ASSERT_TRUE(event);
  // The failure belongs to an address and not to a known device, so the device pointer and the
  // texts describing one stay empty.
  EXPECT_EQ(event->device, nullptr);
  EXPECT_EQ(event->code, 100004);
  EXPECT_EQ(event->type, 2);
  EXPECT_EQ(event->message, "SendTo Error[127.0.0.1],Desp[The host address is invalid.]");
  EXPECT_TRUE(event->deviceId.empty() && event->location.empty() && event->name.empty());

  // A subnet text that is no address is not sent to as a broadcast.
  discovery.SetDestinationPort(device.Port());
  discovery.SendDiscoveryToIP("not-an-address", 1);
  event = alarms.NextEvent();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->message, "SendTo Error[not-an-address],Desp[The host address is invalid.]");
  EXPECT_TRUE(device.Quiet());

  // Without an alarm pane nothing is posted.
  alarms.withPane = false;
  discovery.SendDiscoveryToIP("not-an-address", 1);
  // The count of zero also shows that the failure before posted a single event, since NextEvent
  // stops at the first and would have left a second one here.
  EXPECT_EQ(alarms.pane.Pending(), 0u);
}

TEST_F(P2DiscoveryTest, LostLocalAddressPostsAnEventAndClosesTheSocket) {
  discovery.StartDiscovery();
  ASSERT_EQ(NextInquiryFlag(), 1);
  // This address is on none of the adapters the fixture supplies, so the second start finds its
  // local address gone while the old socket is still open.
  subnets.SetLocalAddr("10.255.255.1");
  discovery.StartDiscovery();
  std::optional<ALARM_NOTIFY_INFO> event = alarms.NextEvent();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->code, 400006);
  EXPECT_EQ(event->message, "IP address[10.255.255.1] is not available in the local machine.");
  EXPECT_FALSE(discovery.IsSocketOpen());
  EXPECT_NE(LogText().find("Unable to create UDP Socket, IP[10.255.255.1]"), std::string::npos);
  EXPECT_TRUE(device.Quiet());

  // With the address back, discovery runs again.
  subnets.SetLocalAddr("127.0.0.1");
  discovery.StartDiscovery();
  // The earlier socket was closed, so this start opens a new one and begins with a full discovery.
  EXPECT_EQ(NextInquiryFlag(), 1);
}

TEST_F(P2DiscoveryTest, AnyInterfaceStaysAvailableAcrossRestarts) {
  subnets.SetLocalAddr("0.0.0.0");
  discovery.StartDiscovery();
  ASSERT_EQ(NextInquiryFlag(), 1);
  discovery.StartDiscovery();
  EXPECT_EQ(NextInquiryFlag(), 0);
  EXPECT_TRUE(discovery.IsSocketOpen());
  EXPECT_EQ(alarms.pane.Pending(), 0u);
}

TEST_F(P2DiscoveryTest, NoLocalAddressStartsNothing) {
  // Replaces the address from SetUp before anything starts. Empty text is not taken to mean any
  // interface: no socket is opened and the log shows empty brackets.
  subnets.SetLocalAddr("");
  discovery.StartDiscovery();
  EXPECT_FALSE(discovery.IsSocketOpen());
  EXPECT_NE(LogText().find("Unable to create UDP Socket, IP[]"), std::string::npos);
  EXPECT_TRUE(device.Quiet());
}

TEST_F(P2DiscoveryTest, DiagnoseIdentifiesTheDeviceAtTheTarget) {
  struct Case {
    uint32_t entityClass;
    const char* kind;    // expected third text
    const char* serial;  // expected serial
  };
  // Classes 2 and 4 both give "Matrix" and 9 gives "SSSC". Class 3 is none of these, so its texts
  // and serial stay as they were.
  const Case cases[] = {{2, "Matrix", "FC-1"}, {4, "Matrix", "SC-1"}, {9, "SSSC", "SSSC-1"}, {3, "kept", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entityClass);
    CVkDiscoveryP2Diagnose diagnose(&subnets);
    diagnose.SetDestinationPort(device.Port());
    // Both texts are filled beforehand so that an overwritten one can be told from one left alone.
    diagnose.SetResultText(2, "kept");
    diagnose.SetResultText(3, "cleared");
    // The target has to be set before the start; without one the sweep sends nothing, as the next
    // test shows.
    diagnose.SetTargetAddress("127.0.0.1");
    diagnose.StartDiscovery();
    ASSERT_EQ(NextInquiryFlag(), 1);
    // Where no serial is expected the device still sends "NONE", so an empty result means it was
    // ignored and not that it was missing.
    device.Reply(Frame(4, AnnounceRecord(c.entityClass, c.serial[0] ? c.serial : "NONE")));
    std::vector<int> positions;
    // The check succeeds for class 3 as well: any announcement counts as an answer, and its record
    // is stored even when the class is not identified.
    EXPECT_TRUE(diagnose.CheckActiveBySync([&](int p) { positions.push_back(p); }));
    EXPECT_EQ(diagnose.GetResultText(2), c.kind);
    EXPECT_EQ(diagnose.GetResultText(3), c.entityClass == 3 ? "cleared" : "");
    EXPECT_EQ(diagnose.GetSerial(), c.serial);
    EXPECT_EQ(diagnose.GetAnnounceData().EntityClass(), c.entityClass);
  }
}

TEST_F(P2DiscoveryTest, DiagnoseWithoutAnswerGivesUpAfterTenSteps) {
  CVkDiscoveryP2Diagnose diagnose(&subnets);
  diagnose.SetDestinationPort(device.Port());
  EXPECT_EQ(diagnose.SendDiscoveryToAll(), 0);  // no target
  diagnose.StartDiscovery();
  EXPECT_TRUE(device.Quiet());
  // Set before the check because all ten steps are waited out when no answer comes; a small step
  // keeps the test short.
  diagnose.SetWaitStep(1);
  std::vector<int> positions;
  EXPECT_FALSE(diagnose.CheckActiveBySync([&](int p) { positions.push_back(p); }));
  // Progress starts at 20 and rises by 4 with each step, so the tenth reports 20 + 9 * 4 = 56.
  EXPECT_EQ(positions, (std::vector<int>{20, 24, 28, 32, 36, 40, 44, 48, 52, 56}));
  // Only announcements identify: a Nak leaves the event clear.
  sockaddr_in from{};
  Bytes nak = Frame(2, Bytes(8, 0));
  diagnose.ProcessDiscoveryMessage(nak.data(), static_cast<int>(nak.size()), from);
  // The progress callback is optional, so null is accepted here.
  EXPECT_FALSE(diagnose.CheckActiveBySync(nullptr));
}

}  // namespace
