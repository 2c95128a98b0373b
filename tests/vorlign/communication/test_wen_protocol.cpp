// The Wen protocol over TCP against a scripted device on 127.0.0.1: the
// bytes of every command, subscriptions and their counts, gets that wait
// for their answers, notifications, the text ping, reply lines, and the
// commands that are refused.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "CommTestSupport.h"
#include "TestSupport.h"
#include "platform/Net.h"
#include "platform/Sync.h"
#include "vorlign/communication/VkComEthernet.h"
#include "test_wen_peer.h"
#include "vorlign/core/VkWorkSpace.h"

using namespace vktest;
using namespace VkProtocol;

namespace {

// What the log got since the mark was taken.
class LogMark {
 public:
  // The mark is a position: the current log file and the length of its text. The file is kept as
  // well because a length means nothing in another file.
  LogMark() : file_(CLogFile::GetInstance()->CurrentFile()), size_(LogText().size()) {}
  std::string Since() const {
    const std::string text = LogText();
    // After a change of file, or when the text has become shorter, the old offset no longer fits,
    // so the whole text counts as new.
    if (CLogFile::GetInstance()->CurrentFile() != file_ || text.size() < size_) return text;
    return text.substr(size_);
  }
  bool Has(const std::string& needle) const { return Since().find(needle) != std::string::npos; }

 private:
  std::filesystem::path file_;
  size_t size_;
};

// A protocol connected to the scripted device.
struct WenConnection {
  // The order of the members matters: the protocol's initializer uses the device and the peer's
  // port, so both must exist before it. On destruction the protocol is released first, while the
  // peer is still there.
  WenTestPeer peer;
  std::shared_ptr<FakeWenDevice> device = std::make_shared<FakeWenDevice>();
  std::shared_ptr<TestableWen> protocol = MakeWen(device, peer.Port());

  // Connect comes before Accept on the same thread, which works because a listening socket
  // completes the connection before it is accepted. A failed ASSERT leaves only this helper, and
  // the calling test runs on. A test may call it again to connect anew.
  void Open() {
    ASSERT_EQ(ConnectWen(*protocol), S_OK);
    ASSERT_TRUE(peer.Accept());
  }
  // Subscribes to a parameter, so that receiving has started.
  void StartReceiving() {
    // The subscription line is read off here, so the next read of the test starts with the test's
    // own bytes. The count for 9.Start stays in the table.
    ASSERT_EQ(protocol->RequestNotify("9", "Start"), S_OK);
    ASSERT_EQ(peer.ReadLine(), "notify 9.Start\r\n");
  }
  // The next bytes the device gets are the marker command's: nothing was
  // sent before it.
  void ExpectNothingSent() {
    // TCP keeps the order of the bytes, so anything a refused command had sent would stand in
    // front of the marker and spoil the 14 bytes compared here. This needs all earlier output to
    // have been read.
    ASSERT_EQ(protocol->DevIoctrl(WEN_IOCTRL_CANCEL_ALL_NOTIFY, nullptr), S_OK);
    EXPECT_EQ(peer.ReadExactly(14), std::string(WEN_CLEAR_ALL_LINE));
  }
};

// One command and the exact bytes the device must get for it.
struct CommandCase {
  const char* what;
  std::function<int32_t(CVkProtocolWen&)> run;
  std::string bytes;
};

// Wraps a control code and its record into a callable for the case tables. The record is copied
// into the callable, so it outlives the table's initializer; the lambda is mutable because
// DevIoctrl takes a writable pointer and may store answers in the record.
template <typename Record>
std::function<int32_t(CVkProtocolWen&)> Ioctl(uint32_t code, Record record) {
  return [code, record](CVkProtocolWen& p) mutable { return p.DevIoctrl(code, &record); };
}

TEST(WenProtocol, CommandsGoOutWithTheirExactBytes) {
  WenConnection c;
  c.Open();
  // The cases share one connection and build on each other. The clear of 3.Gain travels because
  // the earlier notify left its count at 1, and 5.Y is cleared after the list subscribed to it
  // once. A name listed twice, as X is, goes out once, and the map written as B, A is sent in the
  // order A, B.
  const std::vector<CommandCase> cases = {
      {"set", Ioctl(WEN_IOCTRL_SET_VALUE, WEN_SET_PARAM{"3", "Gain", "12", 0}), "set 3.Gain = 12\r\n"},
      {"set without prefix", Ioctl(WEN_IOCTRL_SET_VALUE, WEN_SET_PARAM{"", "Mode", "1", 0}), "set Mode = 1\r\n"},
      {"set of a quoted text", Ioctl(WEN_IOCTRL_SET_VALUE, WEN_SET_PARAM{"2", "Label", "\"Studio \"A\"\"", 0}),
       "set 2.Label = \"Studio \"A\"\"\r\n"},
      {"set of a map", Ioctl(WEN_IOCTRL_SET_VALUES, WEN_SET_LIST_PARAM{"4", {{"B", "2"}, {"A", "1"}}, 0}),
       "set 4.A = 1\r\nset 4.B = 2\r\n"},
      {"notify", Ioctl(WEN_IOCTRL_REQUEST_NOTIFY, WEN_PARA_PARAM{"3", "Gain"}), "notify 3.Gain\r\n"},
      {"notify without prefix", Ioctl(WEN_IOCTRL_REQUEST_NOTIFY, WEN_PARA_PARAM{"", "Mode"}), "notify Mode\r\n"},
      {"notify of a list", Ioctl(WEN_IOCTRL_REQUEST_NOTIFY_LIST, WEN_PARA_LIST_PARAM{"5", {"X", "Y", "X"}}),
       "notify 5.X\r\nnotify 5.Y\r\n"},
      {"clear", Ioctl(WEN_IOCTRL_CANCEL_NOTIFY, WEN_PARA_PARAM{"3", "Gain"}), "notify 3.Gain=clear\r\n"},
      {"clear of a list", Ioctl(WEN_IOCTRL_CANCEL_NOTIFY_LIST, WEN_PARA_LIST_PARAM{"5", {"Y"}}),
       "notify 5.Y=clear\r\n"},
      {"clear all", [](CVkProtocolWen& p) { return p.DevIoctrl(WEN_IOCTRL_CANCEL_ALL_NOTIFY, nullptr); },
       "notify clear\r\n"},
  };
  for (const CommandCase& k : cases) {
    EXPECT_EQ(k.run(*c.protocol), S_OK) << k.what;
    // Only the expected number of bytes is taken, so a surplus byte shows up as a wrong start in
    // the next case.
    EXPECT_EQ(c.peer.ReadExactly(k.bytes.size()), k.bytes) << k.what;
  }
}

// The get blocks until its answer is in, so the peer answers from its serving loop while this
// thread waits. The second answer shows that the quotes, and the blank before the closing bracket,
// do not become part of the value.
TEST(WenProtocol, GetSendsItsLineAndTakesTheAnswer) {
  WenConnection c;
  c.Open();
  c.peer.StartServing([](const std::string& line) -> std::vector<std::string> {
    if (line == "get 3.Gain\r\n") return {"[get 3.Gain = 12]\r\n"};
    if (line == "get Mode\r\n") return {"[get Mode = \"Auto\" ]\n"};
    return {};
  });
  WEN_GET_PARAM get{"3", "Gain", ""};
  EXPECT_EQ(c.protocol->DevIoctrl(WEN_IOCTRL_GET_VALUE, &get), S_OK);
  EXPECT_EQ(get.value, "12");
  WEN_GET_PARAM bare{"", "Mode", ""};
  EXPECT_EQ(c.protocol->DevIoctrl(WEN_IOCTRL_GET_VALUE, &bare), S_OK);
  EXPECT_EQ(bare.value, "Auto");
  c.peer.StopServing();
  // The served lines are compared after serving has stopped, when the list no longer grows.
  EXPECT_EQ(c.peer.ServedLines(), (std::vector<std::string>{"get 3.Gain\r\n", "get Mode\r\n"}));
  EXPECT_TRUE(c.device->Replies().empty());  // answers of a waiting get are not notifications
}

// The peer stays silent on the first request and answers both names when the second arrives. The
// get therefore has to go on waiting after the first answer, and across a line cut in the middle
// of its address.
TEST(WenProtocol, GetOfAMapReturnsWhenEveryAnswerIsIn) {
  WenConnection c;
  c.Open();
  c.peer.StartServing([](const std::string& line) -> std::vector<std::string> {
    // Both answers of the batch come in one piece, the second split.
    if (line == "get 1.B\r\n") return {"[get 1.A = 5]\n[get 1.", "B = \"x\"]\n"};
    return {};
  });
  // The fields are the prefix, the names to read, the names to subscribe to and the sets to send
  // along. Each name starts with WEN_ERROR_VALUE, the mark of a value without an answer.
  WEN_GET_LIST_PARAM get{"1", {{"A", WEN_ERROR_VALUE}, {"B", WEN_ERROR_VALUE}}, {}, {}};
  EXPECT_EQ(c.protocol->DevIoctrl(WEN_IOCTRL_GET_VALUES, &get), S_OK);
  EXPECT_EQ(get.values, (WenValueMap{{"A", "5"}, {"B", "x"}}));
  c.peer.StopServing();
  EXPECT_EQ(c.peer.ServedLines(), (std::vector<std::string>{"get 1.A\r\n", "get 1.B\r\n"}));
}

// A TCP transport that keeps a copy of every write.
class RecordedEthernet : public VkCommunication::CVkComEthernet {
 public:
  // Completions are stopped here because the base destructor runs only after lock_ and writes_ are
  // gone, and a completion still running then could come back into Write.
  ~RecordedEthernet() override { StopCompletions(); }
  HRESULT Write(const char* data, int length) override {
    {
      // The copy is made before sending, so a write that fails is recorded as well. The lock
      // covers the copy alone and is released before the transport is called.
      std::lock_guard<std::mutex> g(lock_);
      writes_.emplace_back(data, static_cast<size_t>(length));
    }
    return CVkComEthernet::Write(data, length);
  }
  std::vector<std::string> Writes() {
    std::lock_guard<std::mutex> g(lock_);
    return writes_;
  }

 private:
  std::mutex lock_;
  std::vector<std::string> writes_;
};

// The reads of a packet and the requests for its reports leave in one write:
// a request alone, which the device never answers, would hold the next read
// back until the device's delayed acknowledgement (Nagle's algorithm stays on).
TEST(WenProtocol, AGetAndItsReportRequestsLeaveInOneWrite) {
  WenTestPeer peer;
  auto device = std::make_shared<FakeWenDevice>();
  auto protocol = std::make_shared<TestableWen>();
  auto transport = std::make_unique<RecordedEthernet>();
  // The reference is taken before ownership moves to the protocol. It stays valid while the
  // protocol holds the transport.
  RecordedEthernet& recorded = *transport;
  transport->SetHostAndPort("127.0.0.1", peer.Port());
  protocol->AttachCommunication(std::move(transport));
  protocol->SetUser(device);
  protocol->m_pfnMsgCallback = &FakeWenDevice::ParaReceiveCallback;
  ASSERT_EQ(ConnectWen(*protocol), S_OK);
  ASSERT_TRUE(peer.Accept());
  peer.StartServing([](const std::string& line) -> std::vector<std::string> {
    // Only reads are answered; the notify lines get no reply, as from a device whose values do not
    // change.
    if (line.rfind("get ", 0) != 0) return {};
    // Turns the request into its answer: "get 3.A" without its CR LF becomes "[get 3.A = 7]" and a
    // line end.
    return {"[" + line.substr(0, line.size() - 2) + " = 7]\n"};
  });
  WEN_GET_LIST_PARAM get{"3", {{"A", WEN_ERROR_VALUE}, {"B", WEN_ERROR_VALUE}}, {"A", "B"}, {}};
  EXPECT_EQ(protocol->DevIoctrl(WEN_IOCTRL_GET_VALUES, &get), S_OK);
  EXPECT_EQ(get.values, (WenValueMap{{"A", "7"}, {"B", "7"}}));
  // Asked again: the subscriptions are counted, and only the reads travel.
  WEN_GET_LIST_PARAM again{"3", {{"A", WEN_ERROR_VALUE}}, {"A"}, {}};
  EXPECT_EQ(protocol->DevIoctrl(WEN_IOCTRL_GET_VALUES, &again), S_OK);
  EXPECT_EQ(protocol->GetNotifyCount("3.A"), 2);
  EXPECT_EQ(protocol->GetNotifyCount("3.B"), 1);
  const std::vector<std::string> writes = recorded.Writes();
  // One write for each call, even though the first carries four lines. Sending the reads and the
  // report requests apart would give three.
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0], "get 3.A\r\nget 3.B\r\nnotify 3.A\r\nnotify 3.B\r\n");
  EXPECT_EQ(writes[1], "get 3.A\r\n");
  peer.StopServing();
  // A refused name sends nothing and subscribes nothing.
  WEN_GET_LIST_PARAM refused{"3", {{"C", WEN_ERROR_VALUE}}, {"bad\nname"}, {}};
  EXPECT_EQ(protocol->DevIoctrl(WEN_IOCTRL_GET_VALUES, &refused), E_FAIL);
  EXPECT_EQ(recorded.Writes().size(), 2u);
  EXPECT_EQ(protocol->GetNotifyCount("3.C"), 0);
  protocol->DevIoctrl(WEN_IOCTRL_DISCONNECT, nullptr);
}

// A set awaited with a read goes ahead of the gets in the same write, and
// the device's confirmation answers its name; a device that does not confirm
// leaves it unanswered once the wait is over. A set that could not go out on
// its own is refused here too, and nothing is sent.
TEST(WenProtocol, ASetAwaitedWithAReadIsAnsweredByItsConfirmation) {
  WenTestPeer peer;
  auto device = std::make_shared<FakeWenDevice>();
  auto protocol = std::make_shared<TestableWen>();
  auto transport = std::make_unique<RecordedEthernet>();
  RecordedEthernet& recorded = *transport;
  transport->SetHostAndPort("127.0.0.1", peer.Port());
  protocol->AttachCommunication(std::move(transport));
  protocol->SetUser(device);
  protocol->m_pfnMsgCallback = &FakeWenDevice::ParaReceiveCallback;
  ASSERT_EQ(ConnectWen(*protocol), S_OK);
  ASSERT_TRUE(peer.Accept());
  // The answers come well inside the wait: it is made long, not left to chance.
  protocol->SetValueTimeout(24u * 3600u * 1000u);
  peer.StartServing([](const std::string& line) -> std::vector<std::string> {
    if (line == "set 3.Name = \"New\"\r\n") return {"[set 3.Name = \"New\"]\n"};
    if (line == "get 3.B\r\n") return {"[get 3.B = 7]\n"};
    return {};
  });
  // Name stands both among the values and among the sets. The set supplies the wire text with its
  // quotes and replaces the get for that name, while the confirmed value comes back without
  // quotes. B is read in the usual way.
  WEN_GET_LIST_PARAM get{"3", {{"Name", WEN_ERROR_VALUE}, {"B", WEN_ERROR_VALUE}}, {}, {{"Name", "\"New\""}}};
  EXPECT_EQ(protocol->DevIoctrl(WEN_IOCTRL_GET_VALUES, &get), S_OK);
  EXPECT_EQ(get.values, (WenValueMap{{"B", "7"}, {"Name", "New"}}));
  EXPECT_EQ(recorded.Writes(), std::vector<std::string>{"set 3.Name = \"New\"\r\nget 3.B\r\n"});
  peer.StopServing();

  // Not confirmed: the set went out, and its name stays unanswered.
  protocol->SetValueTimeout(50);
  LogMark mark;
  WEN_GET_LIST_PARAM unanswered{"3", {{"Name", WEN_ERROR_VALUE}}, {}, {{"Name", "\"Other\""}}};
  // A get of a map returns S_OK even when the time is up. The caller has to look for
  // WEN_ERROR_VALUE under each name to learn what is missing.
  EXPECT_EQ(protocol->DevIoctrl(WEN_IOCTRL_GET_VALUES, &unanswered), S_OK);
  EXPECT_EQ(unanswered.values, (WenValueMap{{"Name", WEN_ERROR_VALUE}}));
  EXPECT_EQ(peer.ReadLine(), "set 3.Name = \"Other\"\r\n");
  EXPECT_TRUE(mark.Has("Time out when getting slot[3]'s value[set 3.Name = \"Other\"\r\n] from [127.0.0.1]"));

  const size_t written = recorded.Writes().size();
  for (const std::string& value : {std::string("a\nset 3.B = 1"), std::string(100, '9')}) {
    WEN_GET_LIST_PARAM refused{"3", {{"Name", WEN_ERROR_VALUE}}, {}, {{"Name", value}}};
    EXPECT_EQ(protocol->DevIoctrl(WEN_IOCTRL_GET_VALUES, &refused), E_FAIL) << value;
  }
  EXPECT_EQ(recorded.Writes().size(), written);
  protocol->DevIoctrl(WEN_IOCTRL_DISCONNECT, nullptr);
}

// An error reply leaves WEN_ERROR_VALUE under its name, which looks the same as no answer. So the
// get keeps waiting although all three replies are in, and returns the two good values after the
// time-out.
TEST(WenProtocol, RefusedParameterEndsTheGetByTimeOut) {
  WenConnection c;
  c.Open();
  // The time-out runs from the last answer: the peer's answers must come well
  // inside it even on a loaded machine, so the program's own default is kept.
  c.protocol->SetValueTimeout(3000);
  c.peer.StartServing([](const std::string& line) -> std::vector<std::string> {
    if (line == "get 1.A\r\n") return {"[get 1.A = 5]\n"};
    if (line == "get 1.B\r\n") return {"[error 1.B = out of range]\n"};
    if (line == "get 1.C\r\n") return {"[get 1.C = \"on\"]\n"};
    return {};
  });
  LogMark mark;
  WenValueMap values{{"A", WEN_ERROR_VALUE}, {"B", WEN_ERROR_VALUE}, {"C", WEN_ERROR_VALUE}};
  // S_OK in spite of the refused name; the failure shows only in the value of B.
  EXPECT_EQ(c.protocol->GetValue("1", values), S_OK);
  EXPECT_EQ(values, (WenValueMap{{"A", "5"}, {"B", WEN_ERROR_VALUE}, {"C", "on"}}));
  EXPECT_TRUE(mark.Has("Time out when getting slot[1]'s value[get 1.A\r\nget 1.B\r\nget 1.C\r\n] from [127.0.0.1]"));
  EXPECT_TRUE(mark.Has("HandleLine: Get error value prefix=[1]  ParaName=[B]"));
  std::string single;
  // With a single name there is no map to carry the mark, so the refusal comes back as E_FAIL. The
  // error replies are not passed to the device as notifications either.
  EXPECT_EQ(c.protocol->GetValue("1", "B", single), E_FAIL);
  EXPECT_TRUE(c.device->Replies().empty());
}

TEST(WenProtocol, SilentDeviceTimesOut) {
  // The defaults of a new protocol, in milliseconds.
  EXPECT_EQ(CVkProtocolWen().GetValueTimeout(), 3000u);
  EXPECT_EQ(CVkProtocolWen().GetPingTimeout(), 3000u);
  WenConnection c;
  c.Open();
  c.protocol->SetValueTimeout(100);
  LogMark mark;
  // The value is preset to show that a failed get leaves the caller's text as it was.
  WEN_GET_PARAM get{"2", "Gain", "old"};
  EXPECT_EQ(c.protocol->DevIoctrl(WEN_IOCTRL_GET_VALUE, &get), E_FAIL);
  EXPECT_EQ(get.value, "old");
  EXPECT_EQ(c.peer.ReadExactly(12), "get 2.Gain\r\n");
  EXPECT_TRUE(mark.Has("Time out when getting slot[2]'s value[get 2.Gain\r\n] from [127.0.0.1]"));
  // An answer that comes too late is a notification, not a stale fill.
  c.peer.Write("[get 2.Gain = 4]\n");
  ASSERT_TRUE(c.device->WaitForReplies(1));
  EXPECT_EQ(c.device->Replies()[0].value, "4");
}

// Waiting for the device between the writes forces separate receives; written in one go, the
// pieces could arrive together and the split would not be tested.
TEST(WenProtocol, ReplySplitAcrossReadsIsHandledOnce) {
  WenConnection c;
  c.Open();
  c.StartReceiving();
  // The first piece is read (its whole line reaches the device) before the
  // rest of the split line is written.
  ASSERT_TRUE(c.peer.Write("[get 3.First = 1]\n[get 3.Ga"));
  ASSERT_TRUE(c.device->WaitForReplies(1));
  ASSERT_TRUE(c.peer.Write("in = 12]\r\n"));
  ASSERT_TRUE(c.device->WaitForReplies(2));
  // This last line closes the sequence. Had Gain been handed out twice, the copy would stand
  // before Last, and the third reply would not be Last.
  ASSERT_TRUE(c.peer.Write("[get 3.Last = 0]\n"));
  ASSERT_TRUE(c.device->WaitForReplies(3));
  const auto replies = c.device->Replies();
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[1].prefix, "3");
  EXPECT_EQ(replies[1].name, "Gain");
  EXPECT_EQ(replies[1].value, "12");
  EXPECT_EQ(replies[2].name, "Last");
}

// With no get waiting, every value reply becomes a notification, the confirmation of a set as much
// as an answer to a get. One write holds lines ending in LF and in CR LF, and they must arrive in
// the order they were sent.
TEST(WenProtocol, NotificationsReachTheDeviceWithPrefixNameAndValue) {
  WenConnection c;
  c.Open();
  c.StartReceiving();
  ASSERT_TRUE(c.peer.Write("[get 3.Gain = 7]\n[get Mode = 2]\r\n[set 1.Mode=4]\n[get 12.Name = \"Cam 1\" ]\n"));
  ASSERT_TRUE(c.device->WaitForReplies(4));
  const auto r = c.device->Replies();
  ASSERT_EQ(r.size(), 4u);
  // Prefix, name and value are compared as one list, so a failure prints all three together.
  EXPECT_EQ((std::vector<std::string>{r[0].prefix, r[0].name, r[0].value}),
            (std::vector<std::string>{"3", "Gain", "7"}));
  EXPECT_EQ((std::vector<std::string>{r[1].prefix, r[1].name, r[1].value}),
            (std::vector<std::string>{"", "Mode", "2"}));
  EXPECT_EQ((std::vector<std::string>{r[2].prefix, r[2].name, r[2].value}),
            (std::vector<std::string>{"1", "Mode", "4"}));
  EXPECT_EQ((std::vector<std::string>{r[3].prefix, r[3].name, r[3].value}),
            (std::vector<std::string>{"12", "Name", "Cam 1"}));
}

// Several users may subscribe to one address, so the protocol counts them. The device hears of the
// first request and of the last cancel, and an entry whose count reaches 0 leaves the table.
TEST(WenProtocol, SubscriptionsAreCountedAndOnlyFirstAndLastTravel) {
  WenConnection c;
  c.Open();
  EXPECT_EQ(c.protocol->RequestNotify("3", "Gain"), S_OK);
  EXPECT_EQ(c.protocol->RequestNotify("3", "Gain"), S_OK);
  EXPECT_EQ(c.peer.ReadLine(), "notify 3.Gain\r\n");
  EXPECT_EQ(c.protocol->GetNotifyCount("3.Gain"), 2);
  EXPECT_EQ(c.protocol->CancelNotify("3", "Gain"), S_OK);
  EXPECT_EQ(c.protocol->GetNotifyCount("3.Gain"), 1);
  EXPECT_EQ(c.protocol->CancelNotify("3", "Gain"), S_OK);
  EXPECT_EQ(c.peer.ReadLine(), "notify 3.Gain=clear\r\n");  // the first cancel sent nothing
  EXPECT_EQ(c.protocol->GetNotifyCount("3.Gain"), 0);
  EXPECT_EQ(c.protocol->GetNotifyTableSize(), 0u);

  // Lists: a known address only counts; the last cancel clears.
  EXPECT_EQ(c.protocol->RequestNotify("", "Mode"), S_OK);
  EXPECT_EQ(c.peer.ReadLine(), "notify Mode\r\n");
  EXPECT_EQ(c.protocol->RequestNotify("2", StringVec{"A", "B"}), S_OK);
  // Two lines of 12 bytes each.
  EXPECT_EQ(c.peer.ReadExactly(24), "notify 2.A\r\nnotify 2.B\r\n");
  EXPECT_EQ(c.protocol->RequestNotify("2", StringVec{"A"}), S_OK);  // nothing sent
  EXPECT_EQ(c.protocol->GetNotifyCount("2.A"), 2);
  // The count of 2.A only falls from 2 to 1, so nothing is sent for it. 2.B falls to 0 and is
  // cleared, and 2.Never, which has no count at all, is cleared on the device too: 18 + 22 = 40
  // bytes.
  EXPECT_EQ(c.protocol->CancelNotify("2", StringVec{"A", "B", "Never"}), S_OK);
  EXPECT_EQ(c.peer.ReadExactly(40), "notify 2.B=clear\r\nnotify 2.Never=clear\r\n");
  EXPECT_EQ(c.protocol->GetNotifyCount("2.A"), 1);
  // One line drops everything, whatever the counts were; 2.A still stood at 1.
  EXPECT_EQ(c.protocol->CancelAllNotify(), S_OK);
  EXPECT_EQ(c.peer.ReadExactly(14), "notify clear\r\n");
  EXPECT_EQ(c.protocol->GetNotifyTableSize(), 0u);
}

// Counts that outlived a connection would do harm: the next request for 1.A would find a count of
// 1, only raise it, and the device would not hear of it. The table has to be empty again after the
// disconnect and after the reconnect.
TEST(WenProtocol, NewConnectionStartsWithoutSubscriptions) {
  WenConnection c;
  c.Open();
  EXPECT_EQ(c.protocol->RequestNotify("1", "A"), S_OK);
  EXPECT_EQ(c.protocol->GetNotifyTableSize(), 1u);
  EXPECT_EQ(c.protocol->DevIoctrl(WEN_IOCTRL_DISCONNECT, nullptr), S_OK);
  // Starts at -1, so the 0 below must have been written by the protocol.
  int32_t connected = -1;
  EXPECT_EQ(c.protocol->DevIoctrl(WEN_IOCTRL_IS_CONNECTED, &connected), S_OK);
  EXPECT_EQ(connected, 0);
  EXPECT_EQ(c.protocol->RequestNotify("1", "A"), E_FAIL);  // not connected: no count changes
  EXPECT_EQ(c.protocol->GetNotifyTableSize(), 0u);
  c.Open();
  EXPECT_EQ(c.protocol->GetNotifyTableSize(), 0u);
  EXPECT_EQ(c.protocol->RequestNotify("1", "A"), S_OK);
  EXPECT_EQ(c.peer.ReadLine(), "notify 1.A\r\n");
}

// Counts the completions running in the protocol.
class CountingWen : public TestableWen {
 public:
  // The lock is released while the base method runs. Held throughout, it would block Running until
  // the completion had ended, and the count could not be read as anything but 0.
  int32_t ReceiveBuff(void* event) override {
    {
      std::lock_guard<std::mutex> g(lock_);
      ++running_;
    }
    const int32_t result = TestableWen::ReceiveBuff(event);
    std::lock_guard<std::mutex> g(lock_);
    --running_;
    return result;
  }
  int Running() {
    std::lock_guard<std::mutex> g(lock_);
    return running_;
  }

 private:
  std::mutex lock_;
  int running_ = 0;
};

// A reconnect while a completion of the old connection is still handing out
// its lines: the receive state of the new connection is set up only after
// that completion is done with it.
TEST(WenProtocol, ReconnectWaitsForTheOldConnectionsCompletion) {
  // The events fix the order of the threads: held says that the old completion is inside the
  // device, go lets it continue, and answered says that the new connection has delivered its
  // report.
  platform::Event held{true, false}, go{true, false}, answered{true, false};
  // A value of -1 at the end would mean that the hook for the new connection was not called.
  int runningAtConnect = -1;
  WenTestPeer peer;
  auto device = std::make_shared<FakeWenDevice>();
  auto protocol = std::make_shared<CountingWen>();
  auto owned = std::make_unique<SteppedEthernet>();
  SteppedEthernet& transport = *owned;
  transport.SetHostAndPort("127.0.0.1", peer.Port());
  protocol->AttachCommunication(std::move(owned));
  protocol->SetUser(device);
  protocol->m_pfnMsgCallback = &FakeWenDevice::ParaReceiveCallback;
  // Sets go when the test is left, also by a failed ASSERT. It is declared after the protocol and
  // so destroyed before it; otherwise a completion still held in onReply could keep the protocol's
  // end waiting.
  const SetOnExit release{go};
  ASSERT_EQ(ConnectWen(*protocol), S_OK);
  ASSERT_TRUE(peer.Accept());
  ASSERT_EQ(protocol->RequestNotify("9", "Start"), S_OK);
  ASSERT_EQ(peer.ReadLine(), "notify 9.Start\r\n");

  // The old connection's report holds its completion inside the device until
  // the reconnect has begun to wait (or, without a wait, has connected).
  device->onReply = [&](const WEN_PARA_REPLY& reply) {
    if (reply.name == "Old") {
      held.Set();
      // Blocks the thread of the old completion inside the device's callback, so ReceiveBuff has
      // not returned and the running count is 1.
      go.Wait();
    } else if (reply.name == "New") {
      answered.Set();
    }
  };
  transport.onWait = [&] { go.Set(); };
  // The count is read when the new connection is created, and it must have gone back to 0 by then.
  // Setting go here too turns a missing wait into a wrong count instead of a test that hangs.
  transport.onCreate = [&] {
    runningAtConnect = protocol->Running();
    go.Set();
  };
  ASSERT_TRUE(peer.Write("[get 1.Old = 1]\r\n"));
  // The reconnect may start only when the old completion is known to be in the callback. Otherwise
  // the two could miss each other and the test would show nothing.
  held.Wait();
  std::thread reconnect([&] {
    EXPECT_EQ(protocol->DevIoctrl(WEN_IOCTRL_DISCONNECT, nullptr), S_OK);
    EXPECT_EQ(ConnectWen(*protocol), S_OK);
  });
  reconnect.join();
  EXPECT_EQ(runningAtConnect, 0);

  // The new connection sends and receives.
  ASSERT_TRUE(peer.Accept());
  ASSERT_EQ(protocol->RequestNotify("1", "New"), S_OK);
  ASSERT_EQ(peer.ReadLine(), "notify 1.New\r\n");
  ASSERT_TRUE(peer.Write("[get 1.New = 2]\r\n"));
  answered.Wait();
  const auto replies = device->Replies();
  // One report from each connection: the old one is still delivered in full, and nothing is
  // doubled.
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies.back().value, "2");
}

// A device that reconnects from inside its own report: the completion that
// delivers it is not waited for, and the new connection works.
TEST(WenProtocol, ReconnectFromTheDevicesOwnReportGoesOn) {
  platform::Event reconnected{true, false}, answered{true, false};
  WenConnection c;
  c.Open();
  c.StartReceiving();
  // Disconnect and connect run here on the thread of the completion that delivers the report. If
  // the connect waited for all completions, it would wait for itself and not come back.
  c.device->onReply = [&](const WEN_PARA_REPLY& reply) {
    if (reply.name == "Old") {
      EXPECT_EQ(c.protocol->DevIoctrl(WEN_IOCTRL_DISCONNECT, nullptr), S_OK);
      EXPECT_EQ(ConnectWen(*c.protocol), S_OK);
      reconnected.Set();
    } else if (reply.name == "New") {
      answered.Set();
    }
  };
  ASSERT_TRUE(c.peer.Write("[get 1.Old = 1]\r\n"));
  // The peer accepts only after the device has finished reconnecting, so Accept takes the new
  // connection.
  reconnected.Wait();
  ASSERT_TRUE(c.peer.Accept());
  ASSERT_EQ(c.protocol->RequestNotify("1", "New"), S_OK);
  ASSERT_EQ(c.peer.ReadLine(), "notify 1.New\r\n");
  ASSERT_TRUE(c.peer.Write("[get 1.New = 2]\r\n"));
  answered.Wait();
  EXPECT_EQ(c.device->Replies().size(), 2u);
}

// No connection is opened, so the port is a mere filler. The single, list and map forms are called
// separately because each is a method of its own.
TEST(WenProtocol, EveryOperationFailsWhileNotConnected) {
  auto device = std::make_shared<FakeWenDevice>();
  auto protocol = MakeWen(device, 1);
  WenValueMap values{{"A", WEN_ERROR_VALUE}};
  std::string value;
  EXPECT_EQ(protocol->RequestNotify("1", "A"), E_FAIL);
  EXPECT_EQ(protocol->RequestNotify("1", StringVec{"A"}), E_FAIL);
  EXPECT_EQ(protocol->CancelNotify("1", "A"), E_FAIL);
  EXPECT_EQ(protocol->CancelNotify("1", StringVec{"A"}), E_FAIL);
  EXPECT_EQ(protocol->CancelAllNotify(), E_FAIL);
  EXPECT_EQ(protocol->SetValue("1", "A", "1", 0), E_FAIL);
  EXPECT_EQ(protocol->SetValue("1", values, 0), E_FAIL);
  EXPECT_EQ(protocol->GetValue("1", values), E_FAIL);
  EXPECT_EQ(protocol->GetValue("1", "A", value), E_FAIL);
  EXPECT_EQ(protocol->SetValue(nullptr, "A", "1", 0), E_FAIL);
  // This one has no transport attached and must fail in Connect itself.
  EXPECT_EQ(CVkProtocolWen().Connect("id", "127.0.0.1", 0), E_FAIL);  // no transport
}

// A null record has to be refused before it is read. WEN_IOCTRL_IS_CONNECTED shows this best: with
// a record it succeeds even while disconnected, so its failure here comes from the missing record.
// Disconnect and clear all are called with null elsewhere, as they need no record.
TEST(WenProtocol, UnknownCodesAndMissingRecordsFail) {
  WenConnection c;
  EXPECT_EQ(c.protocol->DevIoctrl(14, nullptr), E_FAIL);
  EXPECT_EQ(c.protocol->DevIoctrl(99, nullptr), E_FAIL);
  for (uint32_t code : {WEN_IOCTRL_CONNECT, WEN_IOCTRL_IS_CONNECTED, WEN_IOCTRL_SET_VALUE, WEN_IOCTRL_GET_VALUES})
    EXPECT_EQ(c.protocol->DevIoctrl(code, nullptr), E_FAIL) << code;
}

// Stands for a command that fails in an unexpected way. The using line brings back the other
// SetValue overloads, which the override would otherwise hide.
class ThrowingWen : public CVkProtocolWen {
 public:
  HRESULT SetValue(const char*, const char*, const char*, uint8_t) override { throw std::runtime_error("broken"); }
  using CVkProtocolWen::SetValue;
};

// The control entry catches what a command throws, so its callers see E_FAIL and a log line that
// names the entry, not an exception.
TEST(WenProtocol, ControlEntryFailsAfterAnException) {
  ThrowingWen protocol;
  WEN_SET_PARAM set{"1", "A", "1", 0};
  LogMark mark;
  EXPECT_EQ(protocol.DevIoctrl(WEN_IOCTRL_SET_VALUE, &set), E_FAIL);
  EXPECT_TRUE(mark.Has("CVkProtocolWen::DevIoctrl()"));
}

// Each refused command fails, logs why and sends nothing.
TEST(WenProtocol, CommandsThatWouldCarryLinesOfTheirOwnAreRefused) {
  WenConnection c;
  c.Open();
  // With "set 1.Name = " in front (13 bytes) and CR LF behind, 90 characters make a command of 105
  // bytes, just over the limit.
  const std::string tooLong(90, 'v');
  // Longer than a whole batch may be, so splitting the batch at line ends cannot make room for
  // this line.
  const std::string batchLong(1100, 'w');
  // The cases with a NUL go through records, which hold strings with a length; a plain character
  // pointer would end at the NUL and hide it. In the map and list cases a good entry stands beside
  // the bad one, and it must not be sent either.
  const std::vector<std::pair<const char*, std::function<int32_t(CVkProtocolWen&)>>> cases = {
      {"CR LF in a value", Ioctl(WEN_IOCTRL_SET_VALUE, WEN_SET_PARAM{"1", "Mode", "1\r\nset 1.Reboot = 1", 0})},
      {"LF in a value", [](CVkProtocolWen& p) { return p.SetValue("1", "Mode", "1\nreboot", 0); }},
      {"CR in a name", [](CVkProtocolWen& p) { return p.SetValue("1", "Mode\r", "1", 0); }},
      {"LF in a prefix", [](CVkProtocolWen& p) { return p.SetValue("1\n", "Mode", "1", 0); }},
      {"NUL in a value", Ioctl(WEN_IOCTRL_SET_VALUE, WEN_SET_PARAM{"1", "Mode", std::string("1\0x", 3), 0})},
      {"NUL in a name", Ioctl(WEN_IOCTRL_REQUEST_NOTIFY, WEN_PARA_PARAM{"1", std::string("A\0B", 3)})},
      {"LF in a map value",
       Ioctl(WEN_IOCTRL_SET_VALUES, WEN_SET_LIST_PARAM{"1", {{"A", "1"}, {"B", "2\nget 1.C"}}, 0})},
      {"NUL in a map name", Ioctl(WEN_IOCTRL_SET_VALUES, WEN_SET_LIST_PARAM{"1", {{std::string("A\0", 2), "1"}}, 0})},
      {"LF in a subscription", [](CVkProtocolWen& p) { return p.RequestNotify("1", "A\nB"); }},
      {"LF in a list subscription",
       [](CVkProtocolWen& p) {
         // The good name comes first, so a check made entry by entry while sending would already
         // have let it out.
         return p.RequestNotify("2", StringVec{"ok", "bad\r\n"});
       }},
      {"LF in a cancel", [](CVkProtocolWen& p) { return p.CancelNotify("1", "A\n"); }},
      {"CR in a list cancel", [](CVkProtocolWen& p) { return p.CancelNotify("1", StringVec{"A\r"}); }},
      {"CR in a get",
       [](CVkProtocolWen& p) {
         WenValueMap v{{"A\r", WEN_ERROR_VALUE}};
         return p.GetValue("1", v);
       }},
      {"prefix of four characters", [](CVkProtocolWen& p) { return p.SetValue("1234", "Mode", "1", 0); }},
      {"prefix of four characters in a get",
       [](CVkProtocolWen& p) {
         std::string v;
         return p.GetValue("1234", "Mode", v);
       }},
      {"command over 100 bytes", [&](CVkProtocolWen& p) { return p.SetValue("1", "Name", tooLong.c_str(), 0); }},
      {"batch line over 1028 bytes",
       Ioctl(WEN_IOCTRL_SET_VALUES, WEN_SET_LIST_PARAM{"1", {{"A", "1"}, {"B", batchLong}}, 0})},
  };
  for (const auto& [what, run] : cases) {
    // A new mark for each case, so the word "refused" has to come from this command and not from
    // an earlier one.
    LogMark mark;
    EXPECT_EQ(run(*c.protocol), E_FAIL) << what;
    EXPECT_TRUE(mark.Has("refused")) << what;
    c.ExpectNothingSent();
  }
  EXPECT_EQ(c.protocol->GetNotifyCount("2.ok"), 0);
}

// Each line has 37 bytes: 15 up to the value, 20 of value and CR LF, 2220 in all. The device sees
// one joined stream, in which no byte may be lost, doubled or out of place where one write ends
// and the next begins.
TEST(WenProtocol, LongBatchIsSplitAtLineEnds) {
  WenConnection c;
  c.Open();
  WenValueMap values;
  std::string expected;
  for (int i = 0; i < 60; ++i) {
    char name[16];
    // Two digits keep the sorted order of the map equal to the order of counting; without the
    // leading zero, Name10 would come before Name2 and the expected text would not match.
    std::snprintf(name, sizeof(name), "Name%02d", i);
    values[name] = std::string(20, static_cast<char>('a' + i % 26));
    expected += "set 7." + std::string(name) + " = " + values[name] + "\r\n";
  }
  // Guards the test itself: if the buffer grew beyond this text, nothing would be split any more.
  ASSERT_GT(expected.size(), WEN_BATCH_BUFFER);
  EXPECT_EQ(c.protocol->SetValue("7", values, 0), S_OK);
  EXPECT_EQ(c.peer.ReadExactly(expected.size()), expected);
}

TEST(WenProtocol, TextPingIsAnsweredByPingResponse) {
  WenConnection c;
  c.Open();
  static const char kPing[] = "Ping\r\n";  // sent with its NUL: 7 bytes
  WEN_CHECK_PARAM check{"127.0.0.1", 0, -1, WEN_CHECK_TEXT_PING, 7, kPing};
  int32_t result = -1;
  // The check blocks until the answer is in, so it runs on its own thread while this one plays the
  // device.
  std::thread checker([&] { result = c.protocol->DevIoctrl(WEN_IOCTRL_CONNECTION_CHECK, &check); });
  EXPECT_EQ(c.peer.ReadExactly(7), std::string("Ping\r\n\0", 7));
  c.peer.Write("[Ping Response]\r\n");
  checker.join();
  EXPECT_EQ(result, S_OK);
  EXPECT_EQ(check.result, 1);
  // The signal is used up by the check that waited for it. The idle event below is set again once
  // no check is under way.
  EXPECT_FALSE(c.protocol->m_evtPing.IsSet());
  EXPECT_TRUE(c.protocol->m_evtPingIdle.IsSet());
  EXPECT_TRUE(c.protocol->IsConnected());
}

// A ping without an answer means the link is taken as dead: the protocol closes it itself, and the
// device sees the close. The idle event must be set on this path too, or whoever waits for the
// pings to end would be stuck.
TEST(WenProtocol, TextPingWithoutAnswerClosesTheConnection) {
  WenConnection c;
  c.Open();
  c.protocol->SetPingTimeout(100);
  LogMark mark;
  EXPECT_FALSE(c.protocol->ConnectionCheck("127.0.0.1", 0, WEN_CHECK_TEXT_PING, 7, "Ping\r\n"));
  EXPECT_TRUE(mark.Has("Time out when check active by write tcp ping."));
  EXPECT_TRUE(mark.Has("TCP ping end"));
  EXPECT_FALSE(c.protocol->IsConnected());
  EXPECT_TRUE(c.protocol->m_evtPingIdle.IsSet());
  EXPECT_TRUE(c.peer.WaitForClientClose());
}

// Two checks at once on one box (the ping thread's and a connect's): the
// answer does not say which ping it answers, so the second ping goes out only
// once the first has its answer, and each check waits for its own.
TEST(WenProtocol, TwoChecksAtOnceEachTakeTheirOwnAnswer) {
  WenConnection c;
  c.Open();
  static const char kPing[] = "Ping\r\n";
  const std::string wirePing("Ping\r\n\0", 7);
  // Written by the checker threads; -1 marks a check that has not finished.
  std::atomic<int> results[2] = {-1, -1};
  std::vector<std::thread> checkers;
  for (auto& result : results)
    checkers.emplace_back(
        [&] { result = c.protocol->ConnectionCheck("127.0.0.1", 0, WEN_CHECK_TEXT_PING, 7, kPing) ? 1 : 0; });
  // Both checks must be registered before the wire is looked at. Otherwise a missing second ping
  // could merely mean that its thread had not started yet.
  Eventually([&] { return c.protocol->GetPendingPings() == 2; });
  EXPECT_EQ(c.peer.ReadExactly(7), wirePing);
  EXPECT_FALSE(c.peer.ReadExactly(1, 0));  // the other waits for this answer before it sends
  EXPECT_FALSE(c.protocol->m_evtPingIdle.IsSet());
  c.peer.Write("[Ping Response]\r\n");
  // The other's own ping goes out once the first check has ended with the answer.
  EXPECT_EQ(c.peer.ReadExactly(7), wirePing);
  EXPECT_EQ(c.protocol->GetPendingPings(), 1);  // the other still waits for its own answer
  // The event stands for all checks together, so the end of the first does not set it while the
  // second is pending.
  EXPECT_FALSE(c.protocol->m_evtPingIdle.IsSet());
  c.peer.Write("[Ping Response]\r\n");
  for (auto& t : checkers) t.join();
  EXPECT_EQ(results[0], 1);
  EXPECT_EQ(results[1], 1);
  // Both checks have left the count, and neither answer remains signalled for a later one.
  EXPECT_EQ(c.protocol->GetPendingPings(), 0);
  EXPECT_FALSE(c.protocol->m_evtPing.IsSet());
  EXPECT_TRUE(c.protocol->m_evtPingIdle.IsSet());
  EXPECT_TRUE(c.protocol->IsConnected());
}

// An answer that comes when no ping waits (late for one that timed out)
// does not answer the next check.
TEST(WenProtocol, ALateAnswerDoesNotAnswerTheNextCheck) {
  WenConnection c;
  c.Open();
  // Receiving has to be under way, or the late answer would lie unread in the socket.
  c.StartReceiving();
  c.peer.Write("[Ping Response]\r\n");
  // Waits until the stale answer has set the signal, so the check below really starts with it in
  // place. A check that did not clear it first would return true at once.
  Eventually([&] { return c.protocol->m_evtPing.IsSet(); });
  c.protocol->SetPingTimeout(100);  // this ping is never answered
  EXPECT_FALSE(c.protocol->ConnectionCheck("127.0.0.1", 0, WEN_CHECK_TEXT_PING, 7, "Ping\r\n"));
  EXPECT_EQ(c.peer.ReadExactly(7), std::string("Ping\r\n\0", 7));
  EXPECT_FALSE(c.protocol->IsConnected());
}

// In this mode the check reports success without a connection. The host is from a range reserved
// for documentation and Open is not called, so the result cannot come from a real answer; it is
// preset to 0 to show that it is written.
TEST(WenProtocol, AnyCheckSucceedsInDemonstrationMode) {
  ScopedWorkMode demo(1);
  auto protocol = MakeWen(std::make_shared<FakeWenDevice>(), 1);
  WEN_CHECK_PARAM check{"192.0.2.1", 5005, 0, WEN_CHECK_TEXT_PING, 7, "Ping\r\n"};
  EXPECT_EQ(protocol->DevIoctrl(WEN_IOCTRL_CONNECTION_CHECK, &check), S_OK);
  EXPECT_EQ(check.result, 1);
}

TEST(WenProtocol, DeclarationBlockGoesToTheWorkspaceTemporaryFolder) {
  WenConnection c;
  c.Open();
  c.StartReceiving();
  const auto file = CVkWorkSpace::GetInstance()->GetTempPath() / ".wendecl";
  std::error_code ec;
  // Removes the file of an earlier run, so the text compared below is from this one. The form with
  // an error code does not throw when there is no file.
  std::filesystem::remove(file, ec);
  LogMark mark;
  // From the start line to the first end line everything goes into the file, even a line that
  // would otherwise be a value reply, so 1.A is not reported. The second end line has no block to
  // close and is logged as an error, and 1.B shows that normal handling is back.
  ASSERT_TRUE(c.peer.Write("[start frame 1]\n[get 1.A = 1]\nanything\n[end frame]\n[end frame]\n[get 1.B = 2]\n"));
  ASSERT_TRUE(c.device->WaitForReplies(1));
  const auto replies = c.device->Replies();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].name, "B");
  // Both frame lines are kept as part of the text, and each line ends in a plain LF.
  EXPECT_EQ(ReadAll(file), "[start frame 1]\n[get 1.A = 1]\nanything\n[end frame]\n");
  EXPECT_TRUE(mark.Has("Getting Declaration"));
  EXPECT_TRUE(mark.Has("Got Declaration"));
  EXPECT_TRUE(mark.Has("HandleLine: 'end frame' received, it is an error"));
}

// Lines go straight to HandleLine, without a connection. 1100 lines of 999 characters and an LF
// would make 1,100,000 bytes, more than the file may hold.
TEST(WenProtocol, DeclarationFileIsCapped) {
  TestableWen protocol;
  LogMark mark;
  std::string start = "[start frame big]";
  protocol.HandleLine(start.data());
  const std::string chunk(999, 'd');
  for (int i = 0; i < 1100; ++i) {
    // HandleLine takes a writable pointer, so each round gets a copy and the pattern stays intact.
    std::string line = chunk;
    protocol.HandleLine(line.data());
  }
  std::string end = "[end frame]";
  protocol.HandleLine(end.data());
  const auto file = CVkWorkSpace::GetInstance()->GetTempPath() / ".wendecl";
  EXPECT_LE(std::filesystem::file_size(file), CVkProtocolWen::kDeclarationMaxBytes);
  // The lower bound shows that the file was filled up to about the cap, with room for two lines of
  // 1000 bytes, and not given up early.
  EXPECT_GT(std::filesystem::file_size(file), CVkProtocolWen::kDeclarationMaxBytes - 2000);
  EXPECT_TRUE(mark.Has("the rest is not kept"));
  // The end line still closes the block after the cap was reached; without that, later replies
  // would go on being taken for declaration text.
  EXPECT_TRUE(mark.Has("Got Declaration"));
}

// The long line is more than twice the size of the ring, so dropping goes on over several fills
// until its LF. The line in front of it and the one behind it must both reach the device.
TEST(WenProtocol, LineLongerThanTheRingIsDroppedWithALogLine) {
  WenConnection c;
  c.Open();
  c.StartReceiving();
  LogMark mark;
  ASSERT_TRUE(c.peer.Write("[get 1.Before = 0]\n" + std::string(40000, 'q') + "]\n[get 1.After = 1]\n"));
  ASSERT_TRUE(c.device->WaitForReplies(2));
  const auto replies = c.device->Replies();
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0].name, "Before");
  EXPECT_EQ(replies[1].name, "After");
  EXPECT_TRUE(mark.Has("longer than 16384 bytes without a line end; dropped."));
}

// Reply lines handed to HandleLine directly.
struct HandleLineTest : ::testing::Test {
  // No connection is opened; the protocol serves only to carry the state that HandleLine works on,
  // and the port is a filler.
  std::shared_ptr<FakeWenDevice> device = std::make_shared<FakeWenDevice>();
  std::shared_ptr<TestableWen> protocol = MakeWen(device, 1);

  // The text is taken by value, so HandleLine gets a writable buffer of its own that ends in a
  // NUL.
  void Handle(std::string line) { protocol->HandleLine(line.data()); }
  // Puts the protocol into the state of a get that waits for one name, without sending anything.
  // Each call replaces the whole pending map.
  void Pending(const std::string& prefix, const std::string& name) {
    protocol->m_strPendingPrefix = prefix;
    protocol->m_mapPending = {{name, WEN_ERROR_VALUE}};
  }
};

// A reply belongs to the waiting get only when prefix and name both match. Then it fills the entry
// and signals m_evtValue; otherwise it goes to the device and leaves the get alone.
TEST_F(HandleLineTest, ValueReplyFillsTheWaitingGetOrGoesToTheDevice) {
  Pending("3", "Gain");
  Handle("[get 3.Gain = 12]");
  EXPECT_EQ(protocol->m_mapPending["Gain"], "12");
  EXPECT_TRUE(protocol->m_evtValue.IsSet());
  EXPECT_TRUE(device->Replies().empty());

  // Clears the signal of the first part, or the check for no signal below would see it.
  protocol->m_evtValue.Reset();
  Pending("2", "Gain");
  Handle("[get 3.Gain = 12]");
  EXPECT_EQ(protocol->m_mapPending["Gain"], WEN_ERROR_VALUE);
  EXPECT_FALSE(protocol->m_evtValue.IsSet());
  ASSERT_EQ(device->Replies().size(), 1u);
  EXPECT_EQ(device->Replies()[0].prefix, "3");

  Pending("3", "gain");  // names compare exactly
  Handle("[get 3.Gain = 13]");
  EXPECT_EQ(device->Replies().size(), 2u);
}

TEST_F(HandleLineTest, ErrorReplyMarksTheEntryAndIsNoNotification) {
  Pending("1", "Gain");
  // Preset to another text, so the mark found afterwards must have been written by the error
  // reply. The signal is set as for a value, since a refusal is an answer too.
  protocol->m_mapPending["Gain"] = "old";
  Handle("[error 1.Gain = out of range]");
  EXPECT_EQ(protocol->m_mapPending["Gain"], WEN_ERROR_VALUE);
  EXPECT_TRUE(protocol->m_evtValue.IsSet());
  EXPECT_TRUE(device->Replies().empty());
}

// The callback is needed even for a reply that would fill a waiting get: without it the line is
// dropped, the entry stays unanswered and no signal is given.
TEST_F(HandleLineTest, WithoutCallbackRepliesChangeNothing) {
  protocol->m_pfnMsgCallback = nullptr;
  Pending("3", "Gain");
  Handle("[get 3.Gain = 12]");
  EXPECT_EQ(protocol->m_mapPending["Gain"], WEN_ERROR_VALUE);
  EXPECT_FALSE(protocol->m_evtValue.IsSet());
}

TEST_F(HandleLineTest, PingResponseOnlySignalsThePing) {
  // A pending entry with the very text of the reply, so that treating the line as a value answer
  // would have something to match.
  Pending("", "Ping Response");
  Handle("[Ping Response]");
  EXPECT_TRUE(protocol->m_evtPing.IsSet());
  EXPECT_FALSE(protocol->m_evtValue.IsSet());
  EXPECT_TRUE(device->Replies().empty());
}

TEST_F(HandleLineTest, BadLinesAreLoggedAndIgnored) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"get 3.Gain = 12]", "HandleLine: No leading '['"},
      {"", "HandleLine: No leading '['"},
      {"[get 1.Gain 5]", "HandleLine: Bad data from server: no '=' in message"},
      {"[get 1.Gain = 5", "HandleLine: No trailing ']'"},
      {"[end frame]", "HandleLine: 'end frame' received, it is an error"},
      {"[error 1.Gain]", "HandleLine: Bad parameter set.  error received"},
  };
  // An unanswered get is in place during all the cases, so the last check can show that none of
  // the bad lines touched it.
  Pending("3", "Gain");
  for (const auto& [line, text] : cases) {
    // Mark and capture are renewed for each line, so a message is credited to the line that caused
    // it.
    LogMark mark;
    // Device text goes to the log only, never to standard error.
    ::testing::internal::CaptureStderr();
    Handle(line);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << line;
    EXPECT_TRUE(mark.Has(text)) << line;
  }
  EXPECT_TRUE(device->Replies().empty());
  EXPECT_EQ(protocol->m_mapPending["Gain"], WEN_ERROR_VALUE);
}

// Giving a device the address of this computer would put the same address on the network twice.
TEST(WenProtocol, ChangeToAnAddressOfThisPCIsRefused) {
  std::string own;
  for (const auto& adapter : platform::net::LocalInterfaces()) {
    // Loopback and adapters without an address are passed over; the first real address will do.
    if (!adapter.loopback && adapter.address != 0) {
      own = platform::net::AddressText(adapter.address);
      break;
    }
  }
  if (own.empty()) GTEST_SKIP() << "no network interface with an address";
  ScopedWorkMode normal(0);
  CVkProtocolWen protocol;
  CHANGE_IP_PARAM change;
  change.newIP = own;
  // The refusal has a result of its own, 5, which differs from both S_OK and E_FAIL. No transport
  // is attached, so it is decided before one is needed.
  EXPECT_EQ(protocol.DevIoctrl(WEN_IOCTRL_CHANGE_IP, &change), 5);
}

}  // namespace
