// The Wen protocol over USB serial: the bytes of every command, the cutting
// of received chunks into messages, the console text, the change of IP
// address by console commands and the framed ping, over a test transport
// that hands chunks in by hand; then a USB box on the simulator's USB
// transport as in demonstration mode.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "../devices/BremtTestSupport.h"
#include "../uiinterfaces/FakeUIInterface.h"
#include "ChunkTransport.h"
#include "LogText.h"
#include "platform/usb/ScriptedBridgeBackend.h"
#include "vorlign/communication/VkComSerialPort.h"
#include "vorlign/communication/VkComSimulateSerialPort.h"
#include "vorlign/communication/VkProtocolFactory.h"
#include "vorlign/communication/VkProtocolWenSerialPort.h"
#include "vorlign/communication/VkSerialReceiveData.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/devices/VkDorrin.h"
#include "vorlign/devices/VkHADorrin.h"

namespace {

using namespace vktest;
namespace P = VkProtocol;
using P::CVkProtocolWenSerialPort;

// Strings rather than characters, so that SOH + "set GAIN=3" + EOT builds a std::string; adding a
// char to a literal would move the pointer instead.
const std::string SOH(1, '\x01');
const std::string EOT(1, '\x04');

// A USB Dorrin in a pair whose serial protocol runs over a chunk transport.
struct SerialBox {
  // Must stay declared before the box, because the box's initializer passes the pair to AddMember
  // and members are initialized in order of declaration.
  std::shared_ptr<CVkHADorrin> pair = std::make_shared<CVkHADorrin>();
  std::shared_ptr<CVkDorrin> box = AddMember(pair, std::make_shared<CVkDorrin>(), true, true);
  std::shared_ptr<CVkProtocolWenSerialPort> protocol = std::make_shared<CVkProtocolWenSerialPort>();
  // Not owned: it points at the transport whose unique_ptr went to the protocol. It stays null for
  // SerialBox(false), so such a box may be driven through Ioctl but not through link.
  ChunkTransport* link = nullptr;
  // The lengths of the pauses the protocol asked for, in order. They are recorded instead of
  // slept, which keeps the tests fast and lets them check the pacing.
  std::vector<uint32_t> pauses;

  explicit SerialBox(bool withTransport = true) {
    if (withTransport) {
      auto transport = std::make_unique<ChunkTransport>();
      // The raw pointer has to be taken before the move on the next line, which leaves the local
      // unique_ptr empty.
      link = transport.get();
      protocol->AttachCommunication(std::move(transport));
    }
    box->WireProtocol(*protocol);
    box->SetProtocol(protocol);
    box->SetGUID("{USB-1}");
    // Short limits, since some tests let a read or a ping run out without an answer and wait the
    // whole time.
    protocol->SetValueTimeout(100);
    protocol->SetUsbPingTimeout(100);
    // The callback captures this, so the SerialBox must stay where it was built; the protocol of a
    // copied box would still record into the first one's list.
    protocol->SetPause([this](uint32_t ms) { pauses.push_back(ms); });
  }
  // The body runs before any member is destroyed, so the box gives up the protocol while the pause
  // list that the protocol's callback refers to still exists.
  ~SerialBox() { box->SetProtocol(nullptr); }
  int32_t Ioctl(uint32_t code, void* record) { return protocol->DevIoctrl(code, record); }
};

TEST(WenSerial, CommandsAreFramedWithoutPrefix) {
  SerialBox s;
  ASSERT_EQ(s.box->Connect(), S_OK);
  ASSERT_TRUE(s.link->IsOpen());
  using Call = std::function<int32_t()>;
  struct Case {
    const char* what;
    Call call;
    int32_t result;
    // One entry for each write, not for each frame: two frames sent together are one string, and
    // an empty list means that nothing went out.
    std::vector<std::string> written;
  };
  // The records outlive the table because the lambdas hold them by reference. The "7" in the first
  // field turns up in none of the expected frames, which is the missing prefix the test is named
  // for.
  P::WEN_SET_PARAM set{"7", "GAIN", "3", 0};
  P::WEN_SET_PARAM local{"", "LOCALX", "3", 0};
  // A map of sets takes another form than a single set: plain lines with blanks around the '=' and
  // CR LF ends, no SOH or EOT, and all pairs in one write.
  P::WEN_SET_LIST_PARAM many{"", {{"A", "1"}, {"B", "2"}}, 0};
  P::WEN_SET_LIST_PARAM none{"", {}, 0};
  P::WEN_PARA_PARAM notify{"7", "GAIN"};
  P::WEN_PARA_LIST_PARAM list{"", {"GAIN", "MODE"}};
  P::WEN_PARA_LIST_PARAM empty{"", {}};
  // The order of the cases matters, since the notify counts carry over. GAIN goes to 1 and is
  // sent, then to 2 silently; the list makes it 3 and MODE 1, so only MODE is sent. The single
  // cancel leaves GAIN at 2, the first list cancel leaves GAIN at 1 and clears MODE. The second
  // clears GAIN and writes the clear for MODE again, although MODE was no longer held.
  const std::vector<Case> cases = {
      {"set", [&] { return s.Ioctl(P::WEN_IOCTRL_SET_VALUE, &set); }, 0, {SOH + "set GAIN=3" + EOT}},
      {"LOCAL set", [&] { return s.Ioctl(P::WEN_IOCTRL_SET_VALUE, &local); }, 0, {}},
      {"set map", [&] { return s.Ioctl(P::WEN_IOCTRL_SET_VALUES, &many); }, 0, {"set A = 1\r\nset B = 2\r\n"}},
      {"empty set map", [&] { return s.Ioctl(P::WEN_IOCTRL_SET_VALUES, &none); }, 0, {}},
      {"notify", [&] { return s.Ioctl(P::WEN_IOCTRL_REQUEST_NOTIFY, &notify); }, 0, {SOH + "notify GAIN" + EOT}},
      {"notify again", [&] { return s.Ioctl(P::WEN_IOCTRL_REQUEST_NOTIFY, &notify); }, 0, {}},
      {"notify list",
       [&] { return s.Ioctl(P::WEN_IOCTRL_REQUEST_NOTIFY_LIST, &list); },
       0,
       {SOH + "notify MODE" + EOT}},
      {"empty notify list", [&] { return s.Ioctl(P::WEN_IOCTRL_REQUEST_NOTIFY_LIST, &empty); }, 0, {}},
      {"cancel, still held", [&] { return s.Ioctl(P::WEN_IOCTRL_CANCEL_NOTIFY, &notify); }, 0, {}},
      {"cancel list",
       [&] { return s.Ioctl(P::WEN_IOCTRL_CANCEL_NOTIFY_LIST, &list); },
       0,
       {SOH + "notify MODE=clear" + EOT}},
      {"cancel list, last holders",
       [&] { return s.Ioctl(P::WEN_IOCTRL_CANCEL_NOTIFY_LIST, &list); },
       0,
       {SOH + "notify GAIN=clear" + EOT + SOH + "notify MODE=clear" + EOT}},
      {"cancel all",
       [&] { return s.Ioctl(P::WEN_IOCTRL_CANCEL_ALL_NOTIFY, nullptr); },
       0,
       {SOH + "notify clear" + EOT}},
  };
  for (const auto& c : cases) {
    // Only the recorded writes are reset between cases; the protocol keeps its notify table.
    s.link->ClearWrites();
    EXPECT_EQ(c.call(), c.result) << c.what;
    EXPECT_EQ(s.link->Writes(), c.written) << c.what;
  }
  EXPECT_EQ(s.protocol->GetNotifyTableSize(), 0u);

  // A frame that a text could end early, or a command past its buffer, is
  // refused before anything is written.
  s.link->ClearWrites();
  // Put into a frame unchecked, this value would end the set after GAIN=1 and start a second frame
  // that sets MODE to 2.
  P::WEN_SET_PARAM framed{"", "GAIN", "1" + EOT + SOH + "set MODE=2", 0};
  // "set GAIN=" is 9 characters, so with 120 digits the command is 129 characters long before SOH
  // and EOT are added.
  P::WEN_SET_PARAM longer{"", "GAIN", std::string(120, '9'), 0};
  EXPECT_EQ(s.Ioctl(P::WEN_IOCTRL_SET_VALUE, &framed), E_FAIL);
  EXPECT_EQ(s.Ioctl(P::WEN_IOCTRL_SET_VALUE, &longer), E_FAIL);
  EXPECT_TRUE(s.link->Writes().empty());
}

// Every way a value is read leaves as SOH "get <name>" EOT frames without a
// prefix, the report requests that travel with a read as SOH "notify <name>"
// EOT frames behind the gets, all in one write; the answers complete the read.
// A set awaited with a read goes first as its own frame, and its
// confirmation answers its name.
TEST(WenSerial, EveryReadFormIsFramed) {
  SerialBox s;
  ASSERT_EQ(s.box->Connect(), S_OK);
  // The box answers each get frame of a write with a reply line of its own,
  // and confirms each set frame.
  s.link->onWrite = [&](const std::string& text) {
    // Replies are handed in from the write hook, so a read has to have its pending names in place
    // before it writes, or the answers would find nobody waiting.
    std::string replies;
    // The +5 skips SOH and "set ", and the length end - at - 5 stops before EOT, so a frame
    // holding MODE="on air" is confirmed as [set MODE="on air"]. Take care when adding literals: a
    // hex escape swallows following hex digits, so "\x01cancel" would not begin with SOH.
    for (size_t at = text.find("\x01set "); at != std::string::npos; at = text.find("\x01set ", at + 1)) {
      const size_t end = text.find('\x04', at);
      replies += "[set " + text.substr(at + 5, end - at - 5) + "]\r\n";
    }
    // Only get frames are matched here, so notify frames in the same write bring no reply. Each
    // name is answered with the value 7.
    for (size_t at = text.find("\x01get "); at != std::string::npos; at = text.find("\x01get ", at + 1)) {
      const size_t end = text.find('\x04', at);
      replies += "[get " + text.substr(at + 5, end - at - 5) + " = 7]\r\n";
    }
    if (!replies.empty()) s.link->Deliver(replies);
  };
  struct Case {
    const char* what;
    std::function<int32_t(P::WenValueMap& answers)> read;
    std::string written;  // the one write, byte for byte
    P::WenValueMap answers;
  };
  // WEN_ERROR_VALUE stands in each value until an answer replaces it, so a name left unanswered
  // shows up in the comparison.
  const P::WenValueMap two{{"GAIN", P::WEN_ERROR_VALUE}, {"MODE", P::WEN_ERROR_VALUE}};
  auto batched = [&](P::StringVec notify) {
    // The list is captured by copy because it is a parameter of the outer lambda and gone by the
    // time the returned reader runs; the box and the map of names outlive the table and can be
    // held by reference.
    return [&, notify](P::WenValueMap& answers) {
      P::WEN_GET_LIST_PARAM param{"7", two, notify, {}};
      const int32_t result = s.Ioctl(P::WEN_IOCTRL_GET_VALUES, &param);
      answers = param.values;
      return result;
    };
  };
  // These cases also build on each other. The third raises GAIN and MODE from 0 to 1 and so sends
  // their notify frames; the fourth asks for the same names, raises them to 2 and sends the gets
  // alone.
  const std::vector<Case> cases = {
      {"single",
       [&](P::WenValueMap& answers) {
         P::WEN_GET_PARAM param{"7", "GAIN", {}};
         const int32_t result = s.Ioctl(P::WEN_IOCTRL_GET_VALUE, &param);
         answers = {{"GAIN", param.value}};
         return result;
       },
       "\x01get GAIN\x04",
       {{"GAIN", "7"}}},
      {"batched", batched({}), "\x01get GAIN\x04\x01get MODE\x04", {{"GAIN", "7"}, {"MODE", "7"}}},
      {"batched with the report request",
       batched({"GAIN", "MODE"}),
       "\x01get GAIN\x04\x01get MODE\x04\x01notify GAIN\x04\x01notify MODE\x04",
       {{"GAIN", "7"}, {"MODE", "7"}}},
      {"batched, reports already asked for",
       batched({"GAIN", "MODE"}),
       "\x01get GAIN\x04\x01get MODE\x04",
       {{"GAIN", "7"}, {"MODE", "7"}}},
      {"a menu page's read through the box",
       [&](P::WenValueMap& answers) {
         answers = {{"LEVEL", P::WEN_ERROR_VALUE}};
         return s.box->GetParaAndRequestNotify(answers);
       },
       "\x01get LEVEL\x04\x01notify LEVEL\x04",
       {{"LEVEL", "7"}}},
      {"a set awaited with the read",
       [&](P::WenValueMap& answers) {
         // MODE is both read and set here. Its get is left out, because the confirmation of the
         // set already supplies the value, and the quotes are gone from the answer: "on air" comes
         // back as on air.
         P::WEN_GET_LIST_PARAM param{"7", two, {}, {{"MODE", "\"on air\""}}};
         const int32_t result = s.Ioctl(P::WEN_IOCTRL_GET_VALUES, &param);
         answers = param.values;
         return result;
       },
       "\x01set MODE=\"on air\"\x04\x01get GAIN\x04",
       {{"GAIN", "7"}, {"MODE", "on air"}}},
  };
  for (const auto& c : cases) {
    s.link->ClearWrites();
    P::WenValueMap answers;
    EXPECT_EQ(c.read(answers), S_OK) << c.what;
    // Comparing with a list of one string also proves that gets, notifies and sets were not spread
    // over several writes.
    EXPECT_EQ(s.link->Writes(), std::vector<std::string>{c.written}) << c.what;
    EXPECT_EQ(answers, c.answers) << c.what;
  }
  EXPECT_EQ(s.protocol->GetNotifyCount("GAIN"), 2);
  EXPECT_EQ(s.protocol->GetNotifyCount("LEVEL"), 1);

  // A name that could end its frame early refuses the read and counts no
  // report request.
  s.link->ClearWrites();
  P::WEN_GET_LIST_PARAM framed{"", {{"GAIN", P::WEN_ERROR_VALUE}}, {"A" + EOT + SOH + "set MODE=2"}, {}};
  EXPECT_EQ(s.Ioctl(P::WEN_IOCTRL_GET_VALUES, &framed), E_FAIL);
  // The awaited sets are held to the same rules as plain ones: an embedded EOT or an overlong
  // command refuses the whole read, including the get for GAIN that is fine by itself.
  P::WEN_GET_LIST_PARAM framedSet{"", {{"GAIN", P::WEN_ERROR_VALUE}}, {}, {{"GAIN", "1" + EOT + SOH + "set MODE=2"}}};
  EXPECT_EQ(s.Ioctl(P::WEN_IOCTRL_GET_VALUES, &framedSet), E_FAIL);
  P::WEN_GET_LIST_PARAM longSet{"", {{"GAIN", P::WEN_ERROR_VALUE}}, {}, {{"GAIN", std::string(120, '9')}}};
  EXPECT_EQ(s.Ioctl(P::WEN_IOCTRL_GET_VALUES, &longSet), E_FAIL);
  EXPECT_TRUE(s.link->Writes().empty());
  // Still the 2 from the table above, so the refused reads left the counts alone.
  EXPECT_EQ(s.protocol->GetNotifyCount("GAIN"), 2);
}

TEST(WenSerial, FailuresAreReported) {
  // Has no transport at all, so a set and a notify fail at once, until the connect below makes
  // one.
  SerialBox none(false);
  P::WEN_SET_PARAM set{"", "GAIN", "3", 0};
  P::WEN_PARA_PARAM notify{"", "GAIN"};
  P::WEN_COM_PARAM com{"", 2};
  EXPECT_EQ(none.Ioctl(P::WEN_IOCTRL_SET_VALUE, &set), E_FAIL);
  EXPECT_EQ(none.Ioctl(P::WEN_IOCTRL_REQUEST_NOTIFY, &notify), E_FAIL);
  {
    // Without a transport one is made on the port; a failed open is not
    // detected here, the transport logs it.
    platform::usb::ScriptedBridgeBackend noBridge;
    platform::usb::ScopedBackend installed(noBridge);
    // The 2 in the connect record is the device number that the logged message names.
    EXPECT_EQ(none.Ioctl(P::WEN_IOCTRL_CONNECT_COM, &com), S_OK);
    EXPECT_NE(dynamic_cast<VkCommunication::CVkComSerialPort*>(none.protocol->GetCommunication()), nullptr);
    EXPECT_NE(LogText().find("Failed to open the USBXPress device 2 in CVkComSerialPort::CreateHandle."),
              std::string::npos);
    // Closes the port while the scripted backend is still installed. The disconnect behind this
    // block then meets a protocol already disconnected and still succeeds.
    none.protocol->DisconnectCom();
  }
  EXPECT_EQ(none.Ioctl(P::WEN_IOCTRL_DISCONNECT_COM, nullptr), S_OK);
  EXPECT_EQ(none.Ioctl(99, nullptr), E_FAIL);

  // A failed write is a failure, as over TCP.
  SerialBox s;
  s.box->Connect();
  // Set after Connect, so the port is open and only the writes fail.
  s.link->writeResult = E_FAIL;
  std::string value;
  EXPECT_EQ(s.Ioctl(P::WEN_IOCTRL_SET_VALUE, &set), E_FAIL);
  EXPECT_EQ(s.Ioctl(P::WEN_IOCTRL_REQUEST_NOTIFY, &notify), E_FAIL);
  EXPECT_EQ(s.Ioctl(P::WEN_IOCTRL_CANCEL_ALL_NOTIFY, nullptr), E_FAIL);
  EXPECT_EQ(s.box->GetPara("GAIN", value), E_FAIL);
  CHANGE_IP_PARAM change;
  change.dhcp = "On";
  // The address change reports failure as 1, not as E_FAIL like the other codes, and does so for a
  // null record too.
  EXPECT_EQ(s.Ioctl(P::WEN_IOCTRL_CHANGE_IP, &change), 1);
  // Failed writes are recorded as well: set, notify, cancel all, get and "setDHCP On" make five. A
  // sixth would be the apply command, sent although the step before it had failed.
  EXPECT_EQ(s.link->Writes().size(), 5u) << "the change stops at its first failed command";
  EXPECT_EQ(s.Ioctl(P::WEN_IOCTRL_CHANGE_IP, nullptr), 1);
}

TEST(WenSerial, FrameSplitOverTwoChunksIsOneMessage) {
  ParaReceivers receivers;
  SerialBox s;
  s.box->Connect();
  // No end character has arrived, so the chunk is kept whole, SOH included, and nothing is posted
  // yet.
  s.link->Deliver(SOH + "[get GAIN");
  EXPECT_EQ(receivers.viewPane.PumpAll(), 0u);
  EXPECT_EQ(s.protocol->GetPendingText(), SOH + "[get GAIN");
  // One chunk finishes the first message with EOT and brings a complete second one ended by a line
  // feed, so two reports come out and nothing is left over.
  s.link->Deliver(" = 3]" + EOT + "[set MODE = \"on air\" ]\n");
  EXPECT_EQ(s.protocol->GetPendingText(), "");
  receivers.viewPane.PumpAll();
  ASSERT_EQ(receivers.viewPane.Posted_().size(), 2u);
  EXPECT_EQ(receivers.viewPane.Posted_()[0].name, "GAIN");
  EXPECT_EQ(receivers.viewPane.Posted_()[0].value, "3");
  EXPECT_EQ(receivers.viewPane.Posted_()[1].name, "MODE");
  EXPECT_EQ(receivers.viewPane.Posted_()[1].value, "on air") << "quotes and trailing blanks go";
  EXPECT_EQ(receivers.viewPane.Posted_()[1].device, s.box);

  // Bad replies are logged and dropped; a prompt alone is a message that
  // nothing takes; text behind the last end waits.
  s.link->Deliver("[get NOEQUALS]\n[get X = 1\n>");
  s.link->Deliver("abc");
  EXPECT_EQ(s.protocol->GetPendingText(), "abc");
  // The prompt ends the waiting text: "abc" and '>' together form one message, which is neither a
  // reply nor a report and is dropped.
  s.link->Deliver(">");
  EXPECT_EQ(s.protocol->GetPendingText(), "");
  EXPECT_EQ(receivers.viewPane.PumpAll(), 0u);
  const std::string log = LogText();
  EXPECT_NE(log.find("VkInterfaceComRX: Bad data from server: no '=' in message"), std::string::npos);
  EXPECT_NE(log.find("VkInterfaceComRX: No trailing ']'"), std::string::npos);
}

TEST(WenSerial, AddressReportsReachTheBox) {
  SerialBox s;
  s.box->Connect();
  s.link->Deliver("IP set to : 10.1.2.3\r\nIP Subnet set to : 255.255.0.0\r\n");
  // The blank behind the gateway address is cut off, whereas the DHCP state is taken over with its
  // CR LF; code that compares the DHCP text has to allow for that.
  s.link->Deliver("IP Gateway set to : 10.1.0.1 \r\nsetDHCP On\r\n");
  EXPECT_EQ(s.box->GetIPAddress(), "10.1.2.3");
  EXPECT_EQ(s.box->GetSubNet(), "255.255.0.0");
  EXPECT_EQ(s.box->GetGateway(), "10.1.0.1");
  EXPECT_EQ(s.box->GetDHCP(), "On\r\n") << "kept with its line end";
  EXPECT_EQ(s.pair->GetIPAddress(), "10.1.2.3") << "mirrored by the active member";
}

TEST(WenSerial, RepliesCompleteOnlyUpperCasePendingGets) {
  ParaReceivers receivers;
  SerialBox s;
  s.box->Connect();
  s.link->onWrite = [&](const std::string& text) {
    // The answer comes in lower case on purpose: its name is turned into upper case before the
    // pending names are searched, so "gain" completes the get for GAIN.
    if (text.find("get ") != std::string::npos) s.link->Deliver("[get gain = 5]\r\n");
  };
  std::string value;
  EXPECT_EQ(s.box->GetPara("GAIN", value), S_OK);
  EXPECT_EQ(value, "5");
  EXPECT_EQ(s.link->Writes().back(), SOH + "get GAIN" + EOT);
  EXPECT_EQ(receivers.viewPane.PumpAll(), 0u) << "taken by the get";

  // A lower-case pending name is not completed; the reply goes to the box.
  P::WenValueMap values{{"gain", P::WEN_ERROR_VALUE}};
  // A read of a map returns S_OK even when a name got no answer, so callers have to look for
  // WEN_ERROR_VALUE in the values.
  EXPECT_EQ(s.box->GetPara(values), S_OK);
  EXPECT_EQ(values["gain"], P::WEN_ERROR_VALUE);
  receivers.viewPane.PumpAll();
  ASSERT_EQ(receivers.viewPane.Posted_().size(), 1u);
  EXPECT_EQ(receivers.viewPane.Posted_()[0].name, "GAIN");

  // An error reply marks the pending name.
  s.link->onWrite = [&](const std::string&) { s.link->Deliver("[error GAIN = bad]\n"); };
  EXPECT_EQ(s.box->GetPara("GAIN", value), E_FAIL);
}

TEST(WenSerial, ConsoleTextLosesItsBracketedLines) {
  // The text is edited in place. A bracketed part that is followed by CR LF takes the line end
  // with it; "[x]" in the middle of a line loses only itself, leaving two blanks; the last '[' has
  // no partner and stays.
  std::string text = "boot ok\r\n[get A = 1]\r\nready [x] done[";
  CVkProtocolWenSerialPort::DoRecvedMsg(text);
  EXPECT_EQ(text, "boot ok\r\nready  done[");
  text = "[a]";
  CVkProtocolWenSerialPort::DoRecvedMsg(text);
  EXPECT_EQ(text, "");
  // Removing "[b]" leaves "[a  c]" and a CR; the second pass removes that pair. The CR remains
  // because only a full CR LF goes with the brackets.
  text = "[a [b] c]\r";
  CVkProtocolWenSerialPort::DoRecvedMsg(text);
  EXPECT_EQ(text, "\r") << "the innermost pair first, then the outer; a CR alone stays";

  FakeManager ui{{static_cast<uint16_t>(DeviceType::Dorrin)}};
  ScopedManager uiScope{*ui.manager};
  std::vector<std::string> console;
  // Stands in for the main window: it collects the text of each console record and ignores
  // messages with another payload.
  platform::QueueTarget frame([&](platform::Message& m) -> platform::LRESULT {
    if (auto* record = m.PayloadAs<P::COMM_RECV_CHAR>()) console.push_back(record->text);
    return 0;
  });
  frame.TakeOwnership();
  CVkWorkSpace::GetInstance()->SetMainFrame(frame.GetSafeHwnd());
  SerialBox s;
  s.box->Connect();
  // The chunk is posted as a single record after its reply line has been cut out, not as one
  // record for each line.
  s.link->Deliver("hello\r\n[get A = 1]\r\nworld>");
  s.link->Deliver("[get B = 2]\r\n");
  frame.PumpAll();
  EXPECT_EQ(console, std::vector<std::string>{"hello\r\nworld>"}) << "a chunk of replies only posts nothing";
  {
    WorkModeScope demo(1);
    s.link->Deliver("more\r\n");
    EXPECT_EQ(frame.PumpAll(), 0u) << "no console in demonstration mode";
  }
  // The workspace is a singleton and outlives this test, so it must not keep the handle of a local
  // window.
  CVkWorkSpace::GetInstance()->SetMainFrame(0);
}

TEST(WenSerial, ChangeDeviceIPByConsoleCommands) {
  SerialBox s;
  s.box->Connect();
  // With DHCP on, the new address is ignored: only the switch and the apply command are sent, each
  // a plain line ended by CR without SOH and EOT.
  CHANGE_IP_PARAM dhcp;
  dhcp.dhcp = "On";
  dhcp.newIP = "10.0.0.9";
  EXPECT_EQ(s.Ioctl(P::WEN_IOCTRL_CHANGE_IP, &dhcp), 0);
  EXPECT_EQ(s.link->Writes(), (std::vector<std::string>{"setDHCP On\r", "Apply IP Change\r"}));
  // One pause of 500 ms for each command sent.
  EXPECT_EQ(s.pauses, (std::vector<uint32_t>{500, 500}));

  s.link->ClearWrites();
  CHANGE_IP_PARAM fixed;
  fixed.dhcp = "Off";
  fixed.newIP = "10.0.0.9";
  fixed.newSubnet = "255.0.0.0";
  fixed.newGateway = "10.0.0.1";
  // The address, mask and gateway go out before DHCP is switched off, and the apply command comes
  // last, when all values have been handed over.
  EXPECT_EQ(s.Ioctl(P::WEN_IOCTRL_CHANGE_IP, &fixed), 0);
  EXPECT_EQ(s.link->Writes(),
            (std::vector<std::string>{"setIP 10.0.0.9\r", "setMask 255.0.0.0\r", "setGateWay 10.0.0.1\r",
                                      "setDHCP Off\r", "Apply IP Change\r"}));
  EXPECT_EQ(s.protocol->SendConsoleCommand("", ""), 1);
  fixed.dhcp = "Auto";
  fixed.newIP = "10.0.0.9\rsetDHCP On";
  s.link->ClearWrites();
  EXPECT_EQ(s.Ioctl(P::WEN_IOCTRL_CHANGE_IP, &fixed), 1) << "a line end inside a value is refused";
  EXPECT_TRUE(s.link->Writes().empty());
}

TEST(WenSerial, FramedPingAndTheDownloadGuard) {
  FakeManager ui{{static_cast<uint16_t>(DeviceType::Dorrin)}};
  ScopedManager uiScope{*ui.manager};
  FakeUIInterface* dorrin = ui.Ui(DeviceType::Dorrin);
  SerialBox s;
  s.box->Connect();
  WorkModeScope normal(0);
  // Answers only the exact framed ping, so a CheckActive of 1 also shows that the frame was right.
  s.link->onWrite = [&](const std::string& text) {
    if (text == SOH + "Ping" + EOT) s.link->Deliver("[Ping Response]\r\n");
  };
  // While the user interface answers that a download is running, the box is reported as not active
  // and no ping is written that could get between the download's data.
  dorrin->answer = true;  // downloading
  EXPECT_EQ(s.box->CheckActive(), 0);
  EXPECT_TRUE(s.link->Writes().empty());
  dorrin->answer = false;
  EXPECT_EQ(s.box->CheckActive(), 1);
  EXPECT_EQ(s.link->Writes(), std::vector<std::string>{SOH + "Ping" + EOT});
  // Without the hook nobody answers, and the ping runs into the short limit set in SerialBox.
  s.link->onWrite = nullptr;
  EXPECT_EQ(s.box->CheckActive(), 0) << "no answer within the time";
  EXPECT_NE(LogText().find("Time out when ping the device \"{USB-1}\" of COM2"), std::string::npos);
  s.box->Disconnect();
  EXPECT_FALSE(s.link->IsOpen());
  EXPECT_EQ(s.box->CheckActive(), 0) << "a closed port";
}

TEST(WenSerial, AnUnendedTextTooLongForTheBufferIsDropped) {
  SerialBox s;
  s.box->Connect();
  const std::string part(9000, 'a');
  s.link->Deliver(part);
  // One part of 9000 characters fits but 18000 do not, so the first part is given up and the
  // second kept whole.
  s.link->Deliver(part);
  EXPECT_EQ(s.protocol->GetPendingText().size(), part.size()) << "the older text went";
  EXPECT_NE(LogText().find("Wen Buffer Full."), std::string::npos);
  // Here a single chunk is too long by itself; its line ends still leave nothing pending, and the
  // protocol goes on taking text afterwards.
  s.link->Deliver(std::string(20000, 'b') + "\n[get Z = 1]\n");
  EXPECT_EQ(s.protocol->GetPendingText(), "");
  // Bytes behind a NUL are not text.
  s.link->Deliver(std::string("xy\0zz", 5));
  EXPECT_EQ(s.protocol->GetPendingText(), "xy");
}

// Answers the template hook of demonstration mode for one address.
class OneTemplate : public VkTemplate::IDeviceTemplateAddresses {
 public:
  // Registers itself in a global hook, and the destructor clears that hook whoever is registered,
  // so only one of these should be alive at a time.
  explicit OneTemplate(std::string ip) : ip_(std::move(ip)) { VkTemplate::RegisterDeviceTemplateAddresses(this); }
  ~OneTemplate() override { VkTemplate::RegisterDeviceTemplateAddresses(nullptr); }
  int IPIsExist(const std::string& ip) override { return ip == ip_ ? 1 : 0; }

 private:
  std::string ip_;
};

TEST(WenSerial, UsbBoxOnTheSimulator) {
  WorkModeScope demo(1);
  ParaReceivers receivers;
  receivers.services.paneTemplate.contents = {{"2001", 1, "0"}, {"2002", 2, ""}};
  auto pair = std::make_shared<CVkHADorrin>();
  auto box = AddMember(pair, std::make_shared<CVkDorrin>(), true, true);
  box->SetGUID("{SIM-USB-BOX}");
  box->SetSWVersion("1.0");
  auto protocol = std::make_shared<CVkProtocolWenSerialPort>();
  auto simulator = std::make_unique<VkCommunication::CVkComSimulateSerialPort>();
  // The same key is given to the box, the simulator and the template hook; the hook answers 1 for
  // this text alone. It is set before the move, while the simulator is still at hand.
  simulator->m_strDeviceKey = "{SIM-USB-BOX}";
  protocol->AttachCommunication(std::move(simulator));
  box->WireProtocol(*protocol);
  box->SetProtocol(protocol);
  OneTemplate templates("{SIM-USB-BOX}");

  EXPECT_EQ(pair->Connect(), S_OK);
  EXPECT_EQ(pair->IsConnectionValid(), 1);
  EXPECT_EQ(pair->CheckActive(), 1);
  // The simulator answers the sets; each answer comes back as a report.
  EXPECT_EQ(pair->SetPara("2001", "12", 1), S_OK);
  // The report arrives on its own time, so the test waits for it before the next set; this also
  // fixes the order in which the two posted records are checked below.
  ASSERT_TRUE(receivers.viewPane.WaitForCount(1));
  EXPECT_EQ(pair->SetPara("2002", "abc", 1), S_OK);
  ASSERT_TRUE(receivers.viewPane.WaitForCount(2));
  EXPECT_EQ(receivers.viewPane.Posted_()[0].name, "2001");
  EXPECT_EQ(receivers.viewPane.Posted_()[1].value, "abc");
  std::string value;
  // The values set above are read back through the pair, which shows that the simulator stored
  // them and did not just echo the sets.
  EXPECT_EQ(pair->GetPara("2001", value), S_OK);
  EXPECT_EQ(value, "12");
  EXPECT_EQ(pair->GetPara("2002", value), S_OK);
  EXPECT_EQ(value, "abc");

  // A factory copy of the protocol is a serial one on a simulator of its own.
  auto copy = P::CVkProtocolFactory::GetInstance()->CreateProtocol({}, protocol.get(), nullptr);
  EXPECT_NE(dynamic_cast<CVkProtocolWenSerialPort*>(copy.get()), nullptr);
  EXPECT_NE(dynamic_cast<VkCommunication::CVkComSimulateSerialPort*>(copy->GetCommunication()), nullptr);

  box->SetActive(false);
  EXPECT_EQ(box->CheckActive(), 0) << "offline: nothing asked";
  EXPECT_EQ(pair->Disconnect(), S_OK);
  EXPECT_EQ(pair->IsConnectionValid(), 0);
  // This test builds its box without SerialBox, so it has to detach the protocol by hand.
  box->SetProtocol(nullptr);
}

}  // namespace
