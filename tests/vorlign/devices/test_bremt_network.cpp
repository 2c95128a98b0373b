// An Ethernet Bremt box with its two connections: which connection Connect
// opens, the text ping against the scripted Wen device on 127.0.0.1, the set
// lines with their log line, and the reports it posts.
#include <gtest/gtest.h>

#include "BremtTestSupport.h"
#include "LogText.h"
#include "WenTestPeer.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/devices/VkEthernetDorrin.h"
#include "vorlign/devices/VkHADorrin.h"

namespace {

using namespace vktest;
namespace P = VkProtocol;

// Counts over the whole log text, which may already hold lines from earlier work. Callers that
// expect a certain number of new lines therefore take a count before the action and compare the
// difference.
size_t CountInLog(const std::string& needle) {
  const std::string text = LogText();
  size_t n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// In the table a present connection is opened again unless it is connected and answers its check,
// and an absent one is skipped. Connect returns the result of the last connect it made, or 0 when
// it made none: with both closed, the view's 11 is replaced by the monitor's 22.
TEST(BremtConnect, WhichConnectionsConnectIsOneTable) {
  enum State { None, Answers, Silent, Closed };
  struct Case {
    const char* what;
    State view, monitor;
    int expected;
    int viewConnects, monitorConnects;
  };
  // A connect answers 11 on the view connection and 22 on the monitoring one.
  const std::vector<Case> cases = {
      {"neither", None, None, 0, 0, 0},
      {"view answers, monitor closed", Answers, Closed, 22, 0, 1},
      {"view answers, monitor answers", Answers, Answers, 0, 0, 0},
      {"view silent, monitor answers", Silent, Answers, 11, 1, 0},
      {"view closed, no monitor", Closed, None, 11, 1, 0},
      {"no view, monitor silent", None, Silent, 22, 0, 1},
      {"view closed, monitor closed", Closed, Closed, 22, 1, 1},
  };
  for (const auto& c : cases) {
    auto box = std::make_shared<CVkEthernetDorrin>();
    std::shared_ptr<RecordingProtocol> view, monitor;
    auto make = [](State s, int32_t connectResult) {
      auto p = std::make_shared<RecordingProtocol>();
      // Silent and Closed differ here alone: both answer the check with 0, but a silent connection
      // still reports itself as connected.
      p->connected = s == Answers || s == Silent;
      p->checkAnswer = s == Answers ? 1 : 0;
      p->result = connectResult;
      return p;
    };
    // The assignment inside the call keeps a pointer to the recorder for counting its calls later.
    // For None the pointer stays null and the setter is not called at all.
    if (c.view != None) box->SetProtocol(view = make(c.view, 11));
    if (c.monitor != None) box->SetMonitorProtocol(monitor = make(c.monitor, 22));
    EXPECT_EQ(box->Connect(), c.expected) << c.what;
    auto connects = [](const std::shared_ptr<RecordingProtocol>& p) {
      int n = 0;
      if (p)
        for (const auto& call : p->Calls()) n += call.code == P::WEN_IOCTRL_CONNECT;
      return n;
    };
    EXPECT_EQ(connects(view), c.viewConnects) << c.what;
    EXPECT_EQ(connects(monitor), c.monitorConnects) << c.what;
  }
}

// A box of a pair with a pane, its monitoring connection to the scripted device.
struct NetBox {
  // Declared first, so the peer has its port before the constructor body builds a protocol and is
  // still there when the box and its connections go away.
  WenTestPeer peer;
  std::shared_ptr<CVkHADorrin> pair = std::make_shared<CVkHADorrin>();
  std::shared_ptr<CVkEthernetDorrin> box = std::make_shared<CVkEthernetDorrin>();

  // Sets up the monitoring connection alone and opens nothing. A test that needs the view
  // connection adds a second protocol from MakeProtocol itself.
  NetBox() {
    pair->AddChildDevice(box);
    box->SetIPAddress("127.0.0.1");
    box->SetSerialNumber("DN-5");
    box->SetSWVersion("1.0");
    box->SetMonitorProtocol(MakeProtocol());
    box->SetActive(true);
  }
  // Runs before the members are destroyed, so the connections are closed while the peer and the
  // pair still exist.
  ~NetBox() { box->Disconnect(); }
  // Protocols made here all lead to the same peer port, so a test tells view from monitor by the
  // order in which it connects and accepts them. The caller must still hand the result to the box
  // as view or monitor; WireProtocol alone does not do that.
  std::shared_ptr<P::CVkProtocolWen> MakeProtocol() {
    auto protocol = std::make_shared<P::CVkProtocolWen>();
    auto transport = std::make_unique<VkCommunication::CVkComEthernet>();
    transport->SetHostAndPort("127.0.0.1", peer.Port());
    protocol->AttachCommunication(std::move(transport));
    protocol->SetPingTimeout(2000);
    box->WireProtocol(*protocol);
    return protocol;
  }
};

// Answers every text ping; the lines it served lose the ping's zero byte.
std::vector<std::string> PingAnswers(const std::string& line) {
  // Searches within the line instead of comparing it whole, because a zero byte left from the
  // preceding ping can stand in front of the text.
  if (line.find("Ping\r\n") != std::string::npos) return {"[Ping Response]\r\n"};
  return {};
}

std::vector<std::string> Clean(std::vector<std::string> lines) {
  // Strips leading zero bytes, so a zero followed by "Ping" and CR LF becomes the bare ping line.
  // For a line of zeros alone the search gives npos, and erase then empties the line.
  for (auto& l : lines) l.erase(0, l.find_first_not_of('\0'));
  return lines;
}

TEST(BremtNet, CheckActivePingsTheMonitoringConnectionOnly) {
  ParaReceivers receivers;
  NetBox n;
  ASSERT_EQ(n.box->Connect(), S_OK);  // no view connection: the monitor connects
  ASSERT_TRUE(n.peer.Accept());
  n.peer.StartServing(PingAnswers);
  EXPECT_EQ(n.box->CheckActive(), 1);
  EXPECT_EQ(n.pair->CheckActive(), 1);
  // Connected and answering: Connect sends a ping and nothing else.
  EXPECT_EQ(n.box->Connect(), 0);
  n.peer.StopServing();
  // One ping comes from the box's CheckActive, one from the pair's, which reaches the box as its
  // child, and one from the second Connect.
  EXPECT_EQ(Clean(n.peer.ServedLines()), (std::vector<std::string>{"Ping\r\n", "Ping\r\n", "Ping\r\n"}));
  // A silent box: the ping fails after its time-out.
  auto monitor = std::dynamic_pointer_cast<P::CVkProtocolWen>(n.box->GetMonitorProtocol());
  // Serving has stopped, so no answer will come; the short time-out keeps this failing ping from
  // waiting the full 2000 set in MakeProtocol.
  monitor->SetPingTimeout(50);
  EXPECT_EQ(n.box->CheckActive(), 0);
  n.box->WaitForTCPPingFinish();  // no ping in progress: returns
}

// The view is connected and accepted first, so the peer's serving covers it when Connect checks
// it. Since it answers, Connect leaves it alone and goes on to open the monitor, whose result it
// returns.
TEST(BremtNet, ConnectedAnsweringViewLeavesItAndConnectsTheMonitor) {
  ParaReceivers receivers;
  NetBox n;
  n.box->SetProtocol(n.MakeProtocol());
  ASSERT_EQ(n.box->ConnectViewProtocol(), S_OK);
  ASSERT_TRUE(n.peer.Accept());
  n.peer.StartServing(PingAnswers);
  auto monitor = std::dynamic_pointer_cast<P::CVkProtocolWen>(n.box->GetMonitorProtocol());
  EXPECT_FALSE(monitor->IsConnected());
  EXPECT_EQ(n.box->Connect(), S_OK) << "the monitoring connection's connect";
  // Kept in a variable so that the last check can see Disconnect close the monitoring connection
  // from the device's side.
  auto second = n.peer.AcceptAnother();
  ASSERT_TRUE(second);
  EXPECT_TRUE(monitor->IsConnected());
  n.peer.StopServing();
  EXPECT_EQ(Clean(n.peer.ServedLines()), std::vector<std::string>{"Ping\r\n"}) << "the view was pinged only";
  EXPECT_EQ(n.box->IsConnectionValid(), 1);
  EXPECT_EQ(n.box->Disconnect(), 0);
  EXPECT_TRUE(second->WaitForClientClose());
}

TEST(BremtNet, SetParaSendsNumbersBareAndTextQuotedWithOneLogLine) {
  ParaReceivers receivers;
  // The entry with 1 in its second field goes out bare, while those with 2 and 0 go out in quotes.
  // The id 2003 is left out on purpose of the checks below: SetPara must refuse it with E_FAIL.
  receivers.services.paneTemplate.contents = {{"2001", 1, "0"}, {"2002", 2, ""}, {"2004", 0, ""}};
  receivers.services.paneTemplate.contents[1].label = "Name";
  receivers.services.paneTemplate.contents[2].label = "Key";
  receivers.services.paneTemplate.contents[2].secret = true;
  NetBox n;
  n.box->SetProtocol(n.MakeProtocol());
  ASSERT_EQ(n.box->ConnectViewProtocol(), S_OK);
  auto view = n.peer.AcceptAnother();
  ASSERT_TRUE(view);
  EXPECT_EQ(n.box->ConnectViewProtocol(), 0);
  // Four SetPara calls lie between this count and its comparison, three of them successful, yet
  // the prefix is expected just two more times. A successful set therefore need not write this
  // prefix.
  const size_t before = CountInLog("Bremt Set Command:(CVkEthernetBremtDevice::SetPara)");
  const size_t quotedBefore = CountInLog("Set Name to \"abc\"");
  EXPECT_EQ(n.pair->SetPara("2001", "12", 0), S_OK);
  EXPECT_EQ(n.pair->SetPara("2002", "abc", 0), S_OK);
  EXPECT_EQ(n.pair->SetPara("2003", "x", 0), E_FAIL);
  // A password is sent as typed and logged masked.
  const size_t maskedBefore = CountInLog("Set Key to ********");
  EXPECT_EQ(n.pair->SetPara("2004", "hunter2", 0), S_OK);
  EXPECT_EQ(n.box->RequestNotify("2001"), S_OK);
  // The lines are read in the order they were sent. Because 2004 follows 2002 directly, the
  // refused 2003 put nothing on the wire, and the notify shows that RequestNotify uses the view
  // connection too.
  EXPECT_EQ(view->ReadLine(), "set 2001 = 12\r\n");
  EXPECT_EQ(view->ReadLine(), "set 2002 = \"abc\"\r\n");
  EXPECT_EQ(view->ReadLine(), "set 2004 = \"hunter2\"\r\n");
  EXPECT_EQ(view->ReadLine(), "notify 2001\r\n");
  EXPECT_EQ(CountInLog("Bremt Set Command:(CVkEthernetBremtDevice::SetPara)"), before + 2);
  EXPECT_EQ(CountInLog("Set Name to \"abc\""), quotedBefore + 1);
  EXPECT_EQ(CountInLog("Set Key to ********"), maskedBefore + 1);
  // Compared with zero rather than with an earlier count: the typed password must not stand
  // anywhere in the log.
  EXPECT_EQ(CountInLog("Set Key to \"hunter2\""), 0u);
  EXPECT_EQ(n.box->DisconnectViewProtocol(), S_OK);
  EXPECT_TRUE(view->WaitForClientClose());
}

TEST(BremtNet, RefreshReportSetsPendingAndEveryReportPostsThree) {
  struct Case {
    const char* value;
    bool pending;
  };
  // Each value gets new receivers and a new box, so a pending flag or message from the first round
  // cannot satisfy the second.
  for (const Case& c : {Case{"1", true}, Case{"0", false}}) {
    ParaReceivers receivers;
    NetBox n;
    ASSERT_EQ(n.box->Connect(), S_OK);
    ASSERT_TRUE(n.peer.Accept());
    // Goes out on the monitoring connection, the only one this box has, unlike RequestNotify,
    // which the test above reads from the view.
    ASSERT_EQ(n.box->RequestAlarmNotify("4010"), S_OK);
    EXPECT_EQ(n.peer.ReadLine(), "notify 4010\r\n");
    ASSERT_TRUE(n.peer.Write(std::string("[get 4010 = ") + c.value + "]\n"));
    // The report is handled asynchronously, so the test waits for all three receivers before it
    // reads the pending flag. The value "0" clears nothing visible but must still post to all
    // three.
    ASSERT_TRUE(receivers.mainFrame.WaitForCount(1));
    ASSERT_TRUE(receivers.alarmPane.WaitForCount(1));
    ASSERT_TRUE(receivers.viewPane.WaitForCount(1));
    EXPECT_EQ(n.box->IsRefreshPending(), c.pending) << c.value;
    EXPECT_EQ(receivers.mainFrame.Posted_()[0].msg, vkmsg::UM_REFRESH);
    EXPECT_EQ(receivers.alarmPane.Posted_()[0].msg, vkmsg::UM_REFRESH);
    EXPECT_EQ(receivers.viewPane.Posted_()[0].msg, vkmsg::UM_RECEIVE_PARA);
    EXPECT_EQ(receivers.viewPane.Posted_()[0].device, n.box);
    EXPECT_EQ(receivers.viewPane.Posted_()[0].value, c.value);
  }
}

TEST(BremtNet, DeviceOnlineReadsTheAliasOnTheMonitoringConnection) {
  ParaReceivers receivers;
  receivers.services.paneTemplate.aliasName = "A001";
  WorkModeScope mode(0);
  NetBox n;
  ASSERT_EQ(n.box->Connect(), S_OK);
  ASSERT_TRUE(n.peer.Accept());
  // Answers the two reads and gives no reply to anything else, so the notify request for A001 is
  // recorded without an answer.
  n.peer.StartServing([](const std::string& line) -> std::vector<std::string> {
    if (line == "get A001\r\n") return {"[get A001 = Edit Bay]\n"};
    if (line == "get A004\r\n") return {"[get A004 = DN-5]\n"};
    return {};
  });
  n.pair->DeviceOnline();
  EXPECT_EQ(n.box->GetModelName(), "DN-5");
  n.peer.StopServing();
  EXPECT_EQ(n.box->GetAlias(), "Edit Bay");
  // The qualified call bypasses an override in the pair's class and reads what the base class
  // itself holds, which proves that the alias was copied to the pair.
  EXPECT_EQ(n.pair->CVkDevice::GetAlias(), "Edit Bay") << "mirrored";
  ASSERT_TRUE(receivers.viewPane.WaitForCount(1));
  EXPECT_EQ(receivers.viewPane.Posted_()[0].value, "Edit Bay");
  auto lines = n.peer.ServedLines();
  // A lower bound, since the read of A004 is served as well; it also guards the two index accesses
  // below.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "get A001\r\n");
  EXPECT_EQ(lines[1], "notify A001\r\n");
}

}  // namespace
