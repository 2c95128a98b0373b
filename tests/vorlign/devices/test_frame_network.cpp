// A Wen frame against the scripted Wen device on 127.0.0.1: the lines of the
// per-slot requests, the second connection of the views, the reports that
// reach the windows, and reports racing a slot being replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "TestDevices.h"
#include "WenDeviceTestSupport.h"
#include "WenTestPeer.h"
#include "vorlign/communication/VkComEthernet.h"

namespace {

using namespace vktest;
namespace P = VkProtocol;

// A frame with slots 3, 7 (offline) and 21 (the controller card) and its
// main connection to the scripted device.
struct NetFrame {
  // Declared first, so it is destroyed last: the device is still there while the destructor closes
  // the connections.
  WenTestPeer peer;
  // The false marks slot 7 offline. The included count of 21 makes slot 21 the card that answers
  // for the frame.
  std::shared_ptr<CVkFrame> frame = MakeFrame(
      {{3, "SDI-IN", "1.0"}, {7, "SDI-OUT", "1.0", false}, {21, "HFC-600", "2.0"}}, 21, "{FRAME-9}", "127.0.0.1");

  std::shared_ptr<P::CVkProtocolWen> protocol = std::make_shared<P::CVkProtocolWen>();

  NetFrame() {
    auto transport = std::make_unique<VkCommunication::CVkComEthernet>();
    // The address has to be set before the transport moves into the protocol. The port is asked
    // from the peer, not fixed.
    transport->SetHostAndPort("127.0.0.1", peer.Port());
    protocol->AttachCommunication(std::move(transport));
    frame->WireProtocol(*protocol);
    frame->SetProtocol(protocol);
  }
  // The body runs before any member is destroyed, so both connections end while frame, protocol
  // and peer still exist.
  ~NetFrame() {
    frame->ViewDisconnect();
    frame->Disconnect();
  }
  // Connect can return before Accept is called on the same thread, since the system completes the
  // TCP handshake for a listening socket.
  void Open() {
    ASSERT_EQ(frame->Connect(), S_OK);
    ASSERT_TRUE(peer.Accept());
    ASSERT_EQ(frame->IsConnectionValid(), 1);
  }
  // Gives a bare pointer that the frame's own reference keeps alive. It must not be held across a
  // replacement of the slot; tests that need that take the shared pointer from GetSlot.
  CVkSlot* Slot(int32_t n) { return frame->GetSlot(n).get(); }
};

// The lines the device got: those its script served, then the rest read.
std::vector<std::string> LinesSeen(WenTestPeer& peer, size_t count) {
  // Serving stops first, so that the script and the loop below do not both take lines from the
  // same connection.
  peer.StopServing();
  std::vector<std::string> lines = peer.ServedLines();
  // Ends when enough lines are there or no further one comes. A short result then fails the
  // caller's comparison instead of blocking the test.
  while (lines.size() < count) {
    auto line = peer.ReadLine();
    if (!line) break;
    lines.push_back(*line);
  }
  return lines;
}

// Kind 1 values travel bare and kind 2 values in quotes, as the expected set lines of the tests
// show.
FakePane FramePane() {
  FakePane pane;
  pane.contents = {{"1001", 1, "0"}, {"1002", 2, "Off"}, {"1003", 1, "5"}};
  return pane;
}

TEST(WenFrameNet, PerSlotRequestsWriteTheProtocolsLines) {
  ParaReceivers receivers;
  receivers.services.paneTemplate = FramePane();
  NetFrame n;
  n.Open();
  std::string value;
  // Only the get has an answer. The notify and set lines are taken without a reply, so those
  // requests must succeed on the write alone.
  n.peer.StartServing([](const std::string& line) -> std::vector<std::string> {
    if (line == "get 3.1001\r\n") return {"[get 3.1001 = 12]\n"};
    return {};
  });

  EXPECT_EQ(n.frame->RequestNotify(n.Slot(3), "1001"), S_OK);
  EXPECT_EQ(n.frame->CancelNotify(n.Slot(3), "1001"), S_OK);
  EXPECT_EQ(n.frame->SetPara(n.Slot(3), "1001", "17", 0), S_OK);
  // The value keeps its blank inside the quotes, and the last argument of 1 leaves no trace in the
  // line.
  EXPECT_EQ(n.frame->SetPara(n.Slot(3), "1002", "On Air", 1), S_OK);
  EXPECT_EQ(n.frame->SetPara(n.Slot(3), "9999", "1", 0), E_FAIL);  // not in the pane: nothing sent
  EXPECT_EQ(n.frame->SetPara(n.Slot(21), "1003", "8", 0), S_OK);
  EXPECT_EQ(n.frame->GetPara(n.Slot(3), "1001", value), S_OK);
  EXPECT_EQ(value, "12");
  n.peer.StopServing();
  // Compared as a whole and in order, so a line for the refused 9999 would show up as a seventh
  // entry. The prefix is the slot number: 3 for the card, 21 for the controller.
  const std::vector<std::string> expected = {
      "notify 3.1001\r\n",           "notify 3.1001=clear\r\n", "set 3.1001 = 17\r\n",
      "set 3.1002 = \"On Air\"\r\n", "set 21.1003 = 8\r\n",     "get 3.1001\r\n",
  };
  EXPECT_EQ(n.peer.ServedLines(), expected);
}

TEST(WenFrameNet, FrameOperationsAreTheControllerCardsOnTheViewConnection) {
  ParaReceivers receivers;
  receivers.services.paneTemplate = FramePane();
  // The second 0 turns tiled mode off, which is what sends a card's own requests over the view
  // connection of the frame.
  WorkModeScope mode(0, 0);
  NetFrame n;
  n.Open();
  ASSERT_EQ(n.frame->ViewConnect(), S_OK);
  auto view = n.peer.AcceptAnother();
  ASSERT_TRUE(view);
  EXPECT_NE(n.frame->GetViewProtocol(), n.frame->GetProtocol());
  EXPECT_EQ(n.frame->ViewConnect(), 0);  // already connected

  // These calls name no slot, so the frame passes them to its card in slot 21. Reading them from
  // view, not from the main connection, shows which way they went.
  EXPECT_EQ(n.frame->RequestNotify("1001"), S_OK);
  EXPECT_EQ(n.frame->SetPara("1002", "x", 0), S_OK);
  EXPECT_EQ(n.frame->CancelAllNotify(), S_OK);
  EXPECT_EQ(view->ReadLine(), "notify 21.1001\r\n");
  EXPECT_EQ(view->ReadLine(), "set 21.1002 = \"x\"\r\n");
  // This line has no slot number, unlike the two before it.
  EXPECT_EQ(view->ReadLine(), "notify clear\r\n");
  EXPECT_EQ(n.frame->GetSlot(21)->CheckActive(), 1);

  // Dropping the view connection keeps the protocol for the next ViewConnect.
  auto protocol = n.frame->GetViewProtocol();
  EXPECT_EQ(n.frame->ViewDisconnect(), 0);
  EXPECT_TRUE(view->WaitForClientClose());
  EXPECT_EQ(n.frame->GetSlot(21)->CheckActive(), 0);
  ASSERT_EQ(n.frame->ViewConnect(), S_OK);
  // The same object is connected again, so whoever holds the view protocol does not have to fetch
  // it anew.
  EXPECT_EQ(n.frame->GetViewProtocol(), protocol);
  EXPECT_TRUE(n.peer.AcceptAnother());
}

TEST(WenFrameNet, ReportsOfOnlineSlotsReachTheThreeWindowsFromEitherConnection) {
  ParaReceivers receivers;
  NetFrame n;
  n.Open();
  ASSERT_EQ(n.frame->ViewConnect(), S_OK);
  auto view = n.peer.AcceptAnother();
  ASSERT_TRUE(view);
  // Receiving starts with the first command on each connection.
  ASSERT_EQ(n.frame->RequestNotify(n.Slot(3), "1001"), S_OK);
  ASSERT_TRUE(n.peer.ReadLine());
  auto slot3 = n.frame->GetSlot(3);
  ASSERT_EQ(slot3->RequestNotify("1002"), S_OK);
  ASSERT_TRUE(view->ReadLine());

  // Offline slot 7 and unknown slot 9 first: had they posted anything it
  // would arrive before the report of slot 3.
  ASSERT_TRUE(n.peer.Write("[get 7.1001 = 1]\n[get 9.1001 = 1]\n[get 3.1001 = 44]\n"));
  ASSERT_TRUE(view->Write("[get 7.1002 = 2]\n[get 3.1002 = On]\n"));
  // Two reports for each window: 1001 from the main connection and 1002 from the view connection.
  // The three lines about slots 7 and 9 must add nothing.
  ASSERT_TRUE(receivers.mainFrame.WaitForCount(2));
  ASSERT_TRUE(receivers.alarmPane.WaitForCount(2));
  ASSERT_TRUE(receivers.viewPane.WaitForCount(2));
  receivers.mainFrame.PumpAll();
  receivers.alarmPane.PumpAll();
  receivers.viewPane.PumpAll();

  struct Receiver {
    const char* what;
    ParaWindow* window;
    uint32_t msg;
  };
  // The main frame and the alarm pane get the same message number; the device view pane has one of
  // its own.
  const std::vector<Receiver> receiversTable = {
      {"main frame", &receivers.mainFrame, vkmsg::UM_REFRESH},
      {"alarm pane", &receivers.alarmPane, vkmsg::UM_REFRESH},
      {"device view pane", &receivers.viewPane, vkmsg::UM_RECEIVE_PARA},
  };
  for (const auto& r : receiversTable) {
    const auto& posted = r.window->Posted_();
    ASSERT_EQ(posted.size(), 2u) << r.what;
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& m : posted) {
      EXPECT_EQ(m.msg, r.msg) << r.what;
      EXPECT_EQ(m.device, slot3) << r.what;
      // The message carries the slot twice, as a bare pointer in wParam and as a shared reference,
      // and both must mean the same object.
      EXPECT_EQ(m.wParam, reinterpret_cast<platform::WPARAM>(slot3.get())) << r.what;
      got.emplace_back(m.name, m.value);
    }
    // The two connections are received independently, so either report may arrive first.
    std::sort(got.begin(), got.end());
    const std::vector<std::pair<std::string, std::string>> expected = {{"1001", "44"}, {"1002", "On"}};
    EXPECT_EQ(got, expected) << r.what;
  }
}

TEST(WenFrameNet, ReportsWithoutWindowsAreSkipped) {
  FakeDeviceServices services;  // no alarm pane, no device view pane
  ScopedDeviceServices scope(services);
  ParaWindow mainFrame;
  MainFrameScope frameScope(mainFrame.Hwnd());
  NetFrame n;
  n.Open();
  ASSERT_EQ(n.frame->RequestNotify(n.Slot(3), "1001"), S_OK);
  ASSERT_TRUE(n.peer.ReadLine());
  ASSERT_TRUE(n.peer.Write("[get 3.1001 = 1]\n"));
  // The windows that do not exist must not keep the report from the one that does.
  ASSERT_TRUE(mainFrame.WaitForCount(1));
  EXPECT_EQ(mainFrame.Posted_()[0].msg, vkmsg::UM_REFRESH);
}

TEST(WenFrameNet, DeviceOnlineWithErrorValueKeepsTheAliasAndAsksForNotification) {
  ParaReceivers receivers;
  receivers.services.paneTemplate.aliasName = "ALIAS";
  WorkModeScope mode(0);
  NetFrame n;
  n.protocol->SetValueTimeout(200);  // an error answer leaves the value open until then
  n.Open();
  n.Slot(3)->SetAlias("Cam 3");
  // DeviceOnline waits for its answer on this thread, so the script has to be running before the
  // call.
  n.peer.StartServing([](const std::string& line) -> std::vector<std::string> {
    if (line == "get 3.ALIAS\r\n") return {"[error 3.ALIAS = no such parameter]\n"};
    return {};
  });
  n.Slot(3)->DeviceOnline();
  EXPECT_EQ(n.Slot(3)->GetAlias(), "Cam 3");
  // The notification is asked for even though the read gave no value, so a later change of the
  // alias can still arrive.
  EXPECT_EQ(LinesSeen(n.peer, 2), (std::vector<std::string>{"get 3.ALIAS\r\n", "notify 3.ALIAS\r\n"}));
  EXPECT_EQ(receivers.viewPane.PumpAll(), 0u);
}

TEST(WenFrameNet, DeviceOnlineTakesTheAliasReadFromTheCard) {
  ParaReceivers receivers;
  receivers.services.paneTemplate.aliasName = "ALIAS";
  WorkModeScope mode(0);
  NetFrame n;
  n.Open();
  n.peer.StartServing([](const std::string& line) -> std::vector<std::string> {
    if (line == "get 3.ALIAS\r\n") return {"[get 3.ALIAS = Studio 4]\n"};
    return {};
  });
  n.Slot(3)->DeviceOnline();
  EXPECT_EQ(n.Slot(3)->GetAlias(), "Studio 4");
  EXPECT_EQ(LinesSeen(n.peer, 2), (std::vector<std::string>{"get 3.ALIAS\r\n", "notify 3.ALIAS\r\n"}));
  // Taking over the alias posts one message to the device view pane, which the error case above
  // does not.
  ASSERT_TRUE(receivers.viewPane.WaitForCount(1));
  EXPECT_EQ(receivers.viewPane.Posted_()[0].msg, vkmsg::UM_RECEIVE_PARA);
  EXPECT_EQ(receivers.viewPane.Posted_()[0].value, "Studio 4");
}

TEST(WenFrameNet, TiledSlotOpensAConnectionOfItsOwn) {
  ParaReceivers receivers;
  // With the second argument 1 the slot connects for itself, and no ViewConnect is made here.
  WorkModeScope mode(0, 1);
  NetFrame n;
  n.Open();
  auto slot = n.frame->GetSlot(3);
  ASSERT_EQ(slot->Connect(), S_OK);
  auto own = n.peer.AcceptAnother();
  ASSERT_TRUE(own);
  EXPECT_EQ(slot->Connect(), 0);  // already connected
  EXPECT_NE(slot->GetProtocol(), n.frame->GetProtocol());
  ASSERT_EQ(slot->RequestNotify("1001"), S_OK);
  EXPECT_EQ(own->ReadLine(), "notify 3.1001\r\n");
  // Its reports go through the frame like any other.
  ASSERT_TRUE(own->Write("[get 3.1001 = 5]\n"));
  ASSERT_TRUE(receivers.viewPane.WaitForCount(1));
  EXPECT_EQ(receivers.viewPane.Posted_()[0].device, slot);
  // Closes the slot's own connection only; the main one stays until the fixture ends.
  EXPECT_EQ(slot->Disconnect(), S_OK);
  EXPECT_TRUE(own->WaitForClientClose());
}

TEST(WenFrameNet, ReportsRacingASlotReplacementStaySafe) {
  ParaReceivers receivers;
  NetFrame n;
  n.Open();
  ASSERT_EQ(n.frame->RequestNotify(n.Slot(3), "1001"), S_OK);
  ASSERT_TRUE(n.peer.ReadLine());

  constexpr int kReports = 300;
  std::atomic<bool> written{false};
  // Writes from a second thread so that reports come in while the loop below exchanges the slot.
  // The flag is atomic because both threads use it.
  std::thread writer([&] {
    std::string batch;
    for (int i = 0; i < kReports; ++i) batch += "[get 3.1001 = " + std::to_string(i) + "]\n";
    written = n.peer.Write(batch);
  });
  // The user-interface thread replaces slot 3 again and again meanwhile.
  int replaced = 0;
  size_t seen = 0;
  // Normally ends once all 300 messages were seen; the limit of 100000 replacements stops it when
  // some never come. No ASSERT may stand between here and the join, since leaving with a running
  // std::thread ends the process.
  while (seen < static_cast<size_t>(kReports) && replaced < 100000) {
    // Holding the shared pointer keeps the old slot alive while the frame swaps it out.
    auto old = n.frame->GetSlot(3);
    auto fresh = std::make_shared<CVkSlot>();
    fresh->SetSlotNumber(3);
    fresh->SetModel("SDI-IN");
    // The new slot must be online before it goes into the frame, because reports of offline slots
    // are dropped and the count would fall short of 300.
    fresh->SetActive(true);
    n.frame->ReplaceChildDevice(old.get(), fresh);
    ++replaced;
    seen += receivers.viewPane.PumpAll();
  }
  writer.join();
  EXPECT_TRUE(written);
  // Every report found some slot 3 online: each one was posted.
  ASSERT_TRUE(receivers.viewPane.WaitForCount(kReports));
  receivers.mainFrame.PumpAll();
  receivers.alarmPane.PumpAll();
  EXPECT_EQ(receivers.mainFrame.Posted_().size(), static_cast<size_t>(kReports));
  // The messages may name slots that were replaced long ago. Their shared reference keeps those
  // objects alive, so asking for the number is still valid.
  for (const auto& m : receivers.viewPane.Posted_()) {
    ASSERT_TRUE(m.device);
    EXPECT_EQ(std::dynamic_pointer_cast<CVkSlot>(m.device)->GetSlotNumber(), 3);
  }
}

}  // namespace
