// Parameter alarms of the Ethernet Bremt boxes: the code groups, the cage
// filters, the hardware "C" rule, the four-cage marker and the repeat filter;
// and the console download with its restart wait, after which a box that
// answers is online again; a missed ping told as a loss before the box comes
// back.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BremtUiTestSupport.h"
#include "LogText.h"
#include "WenTestPeer.h"
#include "platform/Clock.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/UiInterfaceCalls.h"

namespace {

using namespace vktest;

std::unique_ptr<VkAlarm::CVkBDXAlarmData> EthernetAlarmDefinition(const std::string& code, const std::string& op,
                                                                  const std::string& threshold, int32_t type = 2) {
  auto d = std::make_unique<VkAlarm::CVkBDXAlarmData>(code);
  d->SetOperator(op);
  d->SetValue(threshold);
  d->SetType(type);
  d->SetMessage("alarm " + code);
  return d;
}

// An online Dorrin in its online pair, with a pane and the board's definitions.
struct AlarmBox {
  BremtUiEnv env;
  VkAlarm::CVkBoardBDXAlarm bdx{"Dorrin_1.0"};
  std::shared_ptr<CVkEthernetDorrin> box = NamedBox<CVkEthernetDorrin>("Box", "10.0.0.5", "DN-9");
  std::shared_ptr<CVkHADorrin> pair;
  std::shared_ptr<RecordingProtocol> monitor = std::make_shared<RecordingProtocol>();
  int64_t now = 1000;  // whole seconds of the wall clock
  platform::clock::ScopedSource wallClock{[this] { return platform::clock::TimePoint(std::chrono::seconds(now)); }};

  AlarmBox() {
    env.services.paneTemplate.contents = {{"B001", 1}, {"5001", 1}, {"3113", 1}, {"3115", 1}, {"3174", 1},
                                          {"A006", 2}, {"A012", 2}, {"A00F", 2}, {"311A", 1}};
    env.services.bdxAlarm = &bdx;
    pair = PairWith<CVkHADorrin>(box).first;
    monitor->connected = true;
    box->SetMonitorProtocol(monitor);
    box->SetSWVersion("1.0");
    Ui().ClearAlarmParaMap();
  }
  CVkEthernetBremtUIInterface& Ui() { return env.EthernetDorrins(); }
  size_t Posted() {
    env.alarmPane.PumpAll();
    size_t n = env.alarmPane.Count(vkmsg::UM_INSERT_ALARM);
    env.alarmPane.Clear();
    return n;
  }
  size_t Report(const std::string& code, const std::string& value) {
    VK_PARA_PAIR record{code, value};
    EXPECT_EQ(Ui().AlarmRefreshUIHandle(box, &record), 0);
    return Posted();
  }
};

TEST(EthernetBremtAlarms, CodeGroupsAndTextComparison) {
  AlarmBox a;
  for (auto code : {"B001", "5001", "C001"}) a.bdx.AppendAlarmData(EthernetAlarmDefinition(code, "Greater", "30"));
  struct Case {
    const char* code;
    const char* value;
    size_t posted;
  };
  for (Case c : {Case{"B001", "30.5", 1}, Case{"B001", "29", 0}, Case{"5001", "31", 0}, Case{"C001", "4", 1},
                 Case{"D001", "99", 0}}) {
    a.now += 10;
    EXPECT_EQ(a.Report(c.code, c.value), c.posted) << c.code << " " << c.value;
  }
  VK_PARA_PAIR record{"B001", "31"};
  EXPECT_EQ(a.Ui().AlarmRefreshUIHandle(nullptr, &record), 1);
  EXPECT_EQ(a.Ui().AlarmRefreshUIHandle(a.box, nullptr), 1);
}

TEST(EthernetBremtAlarms, RepeatsWithinFiveSecondsAreHeldBackUntilCleared) {
  AlarmBox a;
  a.bdx.AppendAlarmData(EthernetAlarmDefinition("B001", "Greater", "30"));
  a.bdx.AppendAlarmData(EthernetAlarmDefinition("C001", "Equal", "x"));
  EXPECT_EQ(a.Report("B001", "31"), 1u);
  a.now += 4;
  EXPECT_EQ(a.Report("B001", "31"), 0u);
  a.now += 2;
  EXPECT_EQ(a.Report("B001", "31"), 1u);
  EXPECT_EQ(a.Report("C001", "x"), 1u);  // another alarm replaces the record
  EXPECT_EQ(a.Report("B001", "31"), 1u);
  a.Ui().ClearAlarmParaMap();
  EXPECT_EQ(a.Report("B001", "31"), 1u);
  // The record names the pair, with the box's texts.
  EXPECT_EQ(a.Report("B001", "31"), 0u);
  a.now += 10;
  VK_PARA_PAIR record{"B001", "40"};
  a.Ui().AlarmRefreshUIHandle(a.box, &record);
  a.env.alarmPane.PumpAll();
  auto alarms = a.env.alarmPane.Of(vkmsg::UM_INSERT_ALARM);
  ASSERT_EQ(alarms.size(), 1u);
  EXPECT_EQ(alarms[0].device, a.pair);
  EXPECT_EQ(alarms[0].message, "alarm B001");
  EXPECT_EQ(alarms[0].texts, (std::vector<std::string>{"DN-9", "10.0.0.5", "Box"}));
}

TEST(EthernetBremtAlarms, CageFiltersAndHardwareC) {
  struct Case {
    const char* what;
    std::array<const char*, 4> cages;
    const char* hw;
    int32_t marker;
    const char* code;
    size_t posted;
  };
  const std::vector<Case> cases = {
      {"Stratos only, other vendor", {"Finisar", "", "", ""}, "2B", 0, "3113", 0},
      {"Stratos only, empty", {"", "", "", ""}, "2B", 0, "3113", 1},
      {"Stratos only, Stratos", {"StratosLightwave", "", "", ""}, "2B", 0, "3113", 1},
      {"cage 1 other vendor", {"", "Finisar", "", ""}, "2B", 0, "3174", 0},
      {"vendor alarm, missing", {"MISSING", "", "", ""}, "2B", 0, "A006", 0},
      {"vendor alarm, present", {"Finisar", "", "", ""}, "2B", 0, "A006", 1},
      {"hardware c", {"", "", "", ""}, "2c", 0, "3115", 0},
      {"hardware C ignores cages", {"", "Finisar", "", ""}, "1C", 0, "3174", 1},
      {"cage 2 vendor, two cages", {"", "", "", ""}, "2B", 2, "A012", 0},
      {"cage 2 vendor, four cages", {"", "", "", ""}, "2B", 4, "A012", 1},
      {"cage 3 vendor, four cages, missing", {"", "", "", "MISSING"}, "2B", 4, "A00F", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AlarmBox a;
    a.bdx.AppendAlarmData(EthernetAlarmDefinition(c.code, "NoEqual", "zzz"));
    a.box->SetHWVersion(c.hw);
    a.box->SetFourCageMarker(c.marker);
    for (int i = 0; i < 4; ++i) a.box->SetAlarmState(i, c.cages[i]);
    // Cage codes of kind 2 compare as text; 3xxx codes of kind 1 as integers.
    EXPECT_EQ(a.Report(c.code, std::string(c.code)[0] == '3' ? "1" : "Vendor"), c.posted);
  }
}

TEST(EthernetBremtAlarms, StartOfReportsNotesCagesAndSetsTheMarker) {
  for (int ports : {2, 4}) {
    SCOPED_TRACE(ports);
    AlarmBox a;
    a.box->SetSFPPorts(ports);
    a.bdx.AppendAlarmData(EthernetAlarmDefinition("A012", "NoEqual", "zzz"));
    a.bdx.AppendAlarmData(EthernetAlarmDefinition("311A", "Equal", "9", 0));  // type 0: only asked for reports
    a.monitor->getAnswer = " Finisar ";
    a.Ui().RequestAlarmNotify(a.box, 1);
    EXPECT_EQ(a.box->GetFourCageMarker(), ports);
    EXPECT_EQ(a.box->GetAlarmState(2), "Finisar");
    EXPECT_EQ(a.Posted(), ports == 4 ? 1u : 0u);
    // Asked once by the pane's walk and once for the definition.
    size_t reportAsks = 0;
    for (const auto& c : a.monitor->Commands())
      reportAsks += c.code == VkProtocol::WEN_IOCTRL_REQUEST_NOTIFY && (c.name == "A012" || c.name == "311A");
    EXPECT_EQ(reportAsks, 4u);
  }
  // A Dorrin's "1" for 311A marks cage 0 missing; its vendor text is no longer kept.
  AlarmBox a;
  a.bdx.AppendAlarmData(EthernetAlarmDefinition("311A", "Equal", "9"));
  a.bdx.AppendAlarmData(EthernetAlarmDefinition("A006", "NoEqual", "zzz"));
  a.bdx.AppendAlarmData(EthernetAlarmDefinition("3100", "Equal", "zzz"));
  a.monitor->getAnswer = "1";
  a.Ui().RequestAlarmNotify(a.box, 1);
  EXPECT_EQ(a.box->GetAlarmState(0), "MISSING");
  EXPECT_EQ(a.box->GetFourCageMarker(), 0x3100);
  EXPECT_EQ(a.Posted(), 0u);
  // Offline: nothing.
  a.box->SetActive(false);
  a.monitor->Clear();
  a.Ui().RequestAlarmNotify(a.box, 1);
  EXPECT_TRUE(a.monitor->Commands().empty());
}

// --- the console download ------------------------------------------------------------------------

struct ConsoleBox {
  BremtUiEnv env;
  WenTestPeer peer;     // the box's monitoring connection
  WenTestPeer console;  // the console port after the restart
  std::shared_ptr<CVkEthernetDorrin> box = NamedBox<CVkEthernetDorrin>("Box", "127.0.0.1", "DN-7");
  std::shared_ptr<CVkHADorrin> pair;
  std::vector<std::string> pinged;
  std::vector<CVkDevicePtr> resets;
  int answerOn = 3;

  explicit ConsoleBox(bool connect = true) {
    pair = PairWith<CVkHADorrin>(box).first;
    auto monitor = std::make_shared<VkProtocol::CVkProtocolWen>();
    auto transport = std::make_unique<VkCommunication::CVkComEthernet>();
    transport->SetHostAndPort("127.0.0.1", peer.Port());
    if (connect) transport->CreateHandle();
    monitor->AttachCommunication(std::move(transport));
    box->SetMonitorProtocol(monitor);
    if (connect) {
      EXPECT_TRUE(peer.Accept());
    }
    Ui().SetRestartWait(
        [this](const std::string& host) {
          pinged.push_back(host);
          return static_cast<int>(pinged.size()) >= answerOn;
        },
        [](std::chrono::milliseconds) {});
    Ui().SetConsolePort(console.Port());
    Ui().SetDiscoveryReset([this](const CVkDevicePtr& d) { resets.push_back(d); });
  }
  ~ConsoleBox() {
    Ui().SetRestartWait(nullptr, nullptr);
    Ui().SetConsolePort(CVkEthernetBremtUIInterface::kConsolePort);
    Ui().SetDiscoveryReset(nullptr);
    box->ClearMonitorProtocol();
  }
  CVkEthernetBremtUIInterface& Ui() { return env.EthernetDorrins(); }
  // The pair in the registry with the network up, so that a ping pass and a
  // discovery reply reach it as they do in the program.
  CVkDBHarnwell* Register() {
    auto* registry = CVkDBHarnwell::GetInstance();
    PingThreadTiming timing;
    timing.isNetworkConnected = [] { return true; };
    registry->SetPingTiming(timing);
    CBremtUiTools::CopyPairAttributes(*pair, *box);
    pair->SetSerialNumber(box->GetSerialNumberText());
    registry->AppendDevice(pair);
    return registry;
  }
  bool Request(uint32_t imageType, uint32_t length = 300) {
    FLASH_IMAGE_INFO record;
    record.boardType = 49;
    record.imageType = imageType;
    record.imageLength = length;
    return Ui().RequestDownloadSoftwareDirect("/tmp/image.kbn", record, box);
  }
};

TEST(EthernetBremtConsole, TheCommandIs64BytesOnTheMonitoringConnection) {
  struct Case {
    uint32_t type;
    const char* command;
  };
  for (Case c : {Case{28, "loadPrgm\r"}, Case{128, "loadPrgm Edid\r"}, Case{129, "uploadData\r"}}) {
    SCOPED_TRACE(c.command);
    ConsoleBox b;
    b.env.bremtUi.whileRunning = [&](DownloadRecord&) { EXPECT_TRUE(b.console.Accept()); };
    EXPECT_TRUE(b.Request(c.type));
    auto bytes = b.peer.ReadExactly(64);
    ASSERT_TRUE(bytes.has_value());
    std::string expected(c.command);
    expected.resize(64, '\0');
    EXPECT_EQ(*bytes, expected);
  }
}

TEST(EthernetBremtConsole, TheRestartWaitThenTheDialogOnTheConsolePort) {
  ConsoleBox b;
  bool runningSeen = false;
  b.env.bremtUi.whileRunning = [&](DownloadRecord&) {
    EXPECT_TRUE(b.console.Accept());
    runningSeen = !b.Ui().CanOpenConsole();
  };
  b.box->SetActive(true);
  EXPECT_TRUE(b.Request(28, 4096));
  EXPECT_EQ(b.pinged, (std::vector<std::string>{"127.0.0.1", "127.0.0.1", "127.0.0.1"}));
  ASSERT_EQ(b.env.bremtUi.downloads.size(), 1u);
  const auto& d = b.env.bremtUi.downloads[0];
  EXPECT_TRUE(d.transportOpen);
  EXPECT_EQ(d.inputs.imageType, 28);
  EXPECT_EQ(d.inputs.dataLength, 4096u);
  EXPECT_EQ(d.inputs.path, "/tmp/image.kbn");
  EXPECT_EQ(d.inputs.device, b.box);
  EXPECT_EQ(d.inputs.port, DOWNLOAD_NO_USB_PORT);
  EXPECT_EQ(d.inputs.applicationImage, 1) << "a Dorrin application image";
  EXPECT_EQ(d.inputs.edidData, b.box->GetEdidData());
  EXPECT_EQ(d.inputs.edidCapacity, CVkBremtBox::kEdidSize);
  EXPECT_TRUE(runningSeen);
  EXPECT_TRUE(b.Ui().CanOpenConsole());
  // A firmware image takes the box and its pair offline first.
  EXPECT_FALSE(b.box->IsActive());
  EXPECT_FALSE(b.pair->IsActive());
  b.env.mainFrame.PumpAll();
  bool pairPosted = false;
  for (const auto& got : b.env.mainFrame.Of(vkmsg::UM_DEVICE_DISCONNECT)) pairPosted |= got.device == b.pair;
  EXPECT_TRUE(pairPosted);
}

TEST(EthernetBremtConsole, FailuresReturnZeroAndRestartDiscoveryOfAUsbStandby) {
  {
    SCOPED_TRACE("write fails");
    ConsoleBox b(false);
    auto standby = NamedBox<CVkDorrin>("S", "", "DN-7");
    standby->SetPortNumber(3);
    AddMember<CVkDorrin>(b.pair, standby, false, true);
    EXPECT_FALSE(b.Request(28));
    EXPECT_TRUE(b.Ui().CanOpenConsole());
    EXPECT_TRUE(b.env.bremtUi.downloads.empty());
    EXPECT_TRUE(b.pinged.empty());
    EXPECT_FALSE(standby->IsActive());
    EXPECT_EQ(b.resets, (std::vector<CVkDevicePtr>{standby}));
  }
  {
    SCOPED_TRACE("no answer");
    ConsoleBox b;
    b.answerOn = 99;
    auto standby = NamedBox<CVkDorrin>("S", "", "DN-7");
    AddMember<CVkDorrin>(b.pair, standby, false, true);
    EXPECT_FALSE(b.Request(28));
    EXPECT_EQ(b.pinged.size(), 21u);
    EXPECT_TRUE(b.env.bremtUi.downloads.empty());
    EXPECT_EQ(b.resets, (std::vector<CVkDevicePtr>{standby}));
    EXPECT_TRUE(b.Ui().CanOpenConsole());
  }
  {
    SCOPED_TRACE("no dialog can be shown");
    ConsoleBox b;
    b.env.bremtUi.makeDialogs = false;
    EXPECT_FALSE(b.Request(28));
    EXPECT_TRUE(b.pinged.empty());
  }
}

// Only a transfer whose dialog closes with IDOK counts as done: a failed or
// cancelled one closes it with IDCANCEL.
TEST(EthernetBremtConsole, OnlyATransferClosedWithOkIsDone) {
  struct Case {
    int dialogResult;
    bool done;
  };
  for (Case c : {Case{IDOK, true}, Case{IDCANCEL, false}, Case{0, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.dialogResult);
    ConsoleBox b;
    b.env.bremtUi.dialogResult = c.dialogResult;
    b.env.bremtUi.whileRunning = [&](DownloadRecord&) { EXPECT_TRUE(b.console.Accept()); };
    EXPECT_EQ(b.Request(28), c.done);
    EXPECT_EQ(b.env.bremtUi.downloads.size(), 1u);
    EXPECT_TRUE(b.Ui().CanOpenConsole());
  }
}

// The demonstration's boxes are simulated: a firmware or EDID transfer tells
// the user why it cannot run, leaves nothing on the box's connection and
// opens no dialog.
TEST(EthernetBremtConsole, TheDemonstrationSaysWhyItTransfersNothing) {
  struct Case {
    uint32_t type;
    const char* text;
  };
  for (Case c : {Case{28, "The demonstration cannot update firmware: its boxes are simulated."},
                 Case{128, "The demonstration cannot transfer EDID: its boxes are simulated."},
                 Case{131, "The demonstration cannot transfer EDID: its boxes are simulated."}}) {
    SCOPED_TRACE(c.type);
    ConsoleBox b;
    WorkModeScope demo(1);
    b.box->SetActive(true);
    EXPECT_FALSE(b.Request(c.type));
    const auto boxes = b.env.bremtUi.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_TRUE(b.env.bremtUi.downloads.empty());
    EXPECT_TRUE(b.pinged.empty());
    EXPECT_TRUE(b.box->IsActive()) << "the box stays online";
    EXPECT_FALSE(b.peer.ReadExactly(1, 0).has_value()) << "nothing sent to the box";
  }
}

// A scripted box that answers is online after an EDID upload, failed or done,
// and when it missed a ping meanwhile, the reply to the discovery that follows
// brings it back, to stay at the next ping.
TEST(EthernetBremtConsole, AnAnsweringBoxComesBackAfterAnEdidUpload) {
  for (int dialogResult : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(dialogResult);
    ConsoleBox b;
    CUiInterfaceCalls calls;
    SetDeviceUiCalls(&calls);
    auto* registry = b.Register();
    std::atomic<bool> silent{false};
    auto serve = [&](WenTestPeer& side) {
      side.StartServing([&](const std::string& line) {
        if (silent) return std::vector<std::string>{};
        if (line.find("Ping") != std::string::npos) return std::vector<std::string>{"[Ping Response]\r\n"};
        if (line.find("get A004") != std::string::npos) return std::vector<std::string>{"[get A004 = DN-7]\r\n"};
        return std::vector<std::string>{};
      });
    };
    serve(b.peer);
    auto monitor = std::dynamic_pointer_cast<VkProtocol::CVkProtocolWen>(b.box->GetMonitorProtocol());
    b.box->WireProtocol(*monitor);
    b.env.bremtUi.dialogResult = dialogResult;
    b.env.bremtUi.whileRunning = [&](DownloadRecord&) { EXPECT_TRUE(b.console.Accept()); };
    EXPECT_EQ(b.Request(129, 128), dialogResult == IDOK);
    bool network = true;
    CVkDBHarnwell::PingStopFlag() = 0;  // the scope's Release stopped the thread
    registry->RunPingPass(network);
    EXPECT_TRUE(b.box->IsActive()) << "answered the ping";

    // A ping the box does not answer takes it offline.
    silent = true;
    const uint32_t wait = monitor->GetPingTimeout();
    monitor->SetPingTimeout(100);
    registry->RunPingPass(network);
    monitor->SetPingTimeout(wait);
    EXPECT_FALSE(b.box->IsActive());
    EXPECT_FALSE(b.pair->IsActive());
    silent = false;

    // Its reply to the discovery brings it back.
    auto found = NamedBox<CVkEthernetDorrin>("Box", "127.0.0.1", "DN-7");
    auto view = std::make_shared<VkProtocol::CVkProtocolWen>();
    auto transport = std::make_unique<VkCommunication::CVkComEthernet>();
    transport->SetHostAndPort("127.0.0.1", b.peer.Port());
    view->AttachCommunication(std::move(transport));
    found->WireProtocol(*view);
    found->SetViewProtocol(view);
    std::thread box([&] {
      if (b.peer.Accept()) serve(b.peer);
    });
    registry->AddDevice(found, nullptr);
    box.join();
    EXPECT_TRUE(b.box->IsActive());
    EXPECT_TRUE(b.pair->IsActive());
    // And stays online at the next ping, which it answers.
    registry->RunPingPass(network);
    EXPECT_TRUE(b.box->IsActive()) << LogText();
    EXPECT_TRUE(b.pair->IsActive());

    // The main frame handles the loss's disconnect only after that: its device
    // view takes the pair offline while the box answers. The next discovery
    // reply brings the pair back, told to the main frame, and the ping keeps it.
    b.pair->SetActive(false);
    b.pair->SetDiscovered(false);
    b.env.mainFrame.PumpAll();
    b.env.mainFrame.Clear();
    registry->AddDevice(NamedBox<CVkEthernetDorrin>("Box", "127.0.0.1", "DN-7"), nullptr);
    EXPECT_TRUE(b.pair->IsActive());
    EXPECT_TRUE(b.box->IsActive());
    b.env.mainFrame.PumpAll();
    int reconnects = 0;
    for (const auto& got : b.env.mainFrame.got)
      if (got.msg == vkmsg::UM_DEVICE_RECONNECT && got.device == b.pair) ++reconnects;
    EXPECT_EQ(reconnects, 1);
    FreshLog();
    registry->RunPingPass(network);
    EXPECT_TRUE(b.pair->IsActive());
    EXPECT_EQ(LogText().find("Send discovery packge"), std::string::npos) << LogText();
    registry->SetPingTiming({});
    SetDeviceUiCalls(nullptr);
  }
}

// An online box misses the ping of a discovery reply's merge, then answers
// again: its loss is told before it comes back, each once, so the alarm pane
// says "Dorrin Disconnected." before "Dorrin connected."; and when the ping
// thread finds the same loss after it was told, nothing more is told.
TEST(EthernetBremtConsole, AMissedPingIsToldAsALossBeforeTheBoxComesBack) {
  ConsoleBox b;
  CUiInterfaceCalls calls;
  SetDeviceUiCalls(&calls);
  b.box->SetDiscovered(true);
  auto* registry = b.Register();
  ASSERT_TRUE(b.box->IsActive());
  ASSERT_TRUE(b.pair->IsActive());
  auto serve = [&](WenTestPeer& side) {
    side.StartServing([&](const std::string& line) {
      if (line.find("Ping") != std::string::npos) return std::vector<std::string>{"[Ping Response]\r\n"};
      if (line.find("get A004") != std::string::npos) return std::vector<std::string>{"[get A004 = DN-7]\r\n"};
      return std::vector<std::string>{};
    });
  };
  auto monitor = std::dynamic_pointer_cast<VkProtocol::CVkProtocolWen>(b.box->GetMonitorProtocol());
  b.box->WireProtocol(*monitor);
  const uint32_t wait = monitor->GetPingTimeout();
  monitor->SetPingTimeout(100);  // the ping the box leaves unanswered
  FreshLog();

  // The box reads the merge's ping and does not answer it; it answers
  // everything on the connection made after that ping gave up.
  std::string missed;
  std::thread box([&] {
    missed = b.peer.ReadLine().value_or(std::string());
    if (b.peer.WaitForClientClose() && b.peer.Accept()) serve(b.peer);
  });
  registry->AddDevice(NamedBox<CVkEthernetDorrin>("Box", "127.0.0.1", "DN-7"), nullptr);
  box.join();
  EXPECT_EQ(missed, "Ping\r\n");
  EXPECT_TRUE(b.box->IsActive());
  EXPECT_TRUE(b.pair->IsActive());

  // The pane's lines for what the main frame was told, in order.
  auto paneLines = [&] {
    b.env.mainFrame.PumpAll();
    std::vector<std::string> lines;
    for (const auto& got : b.env.mainFrame.got) {
      const DeviceUI ui = UIInterfaces().For(got.device);
      if (got.msg == vkmsg::UM_DEVICE_DISCONNECT && ui.Call(&CVkDeviceUIInterface::NeedDisconnectAlarm))
        lines.push_back(ui.Call(&CVkDeviceUIInterface::GetDevDisconnectAlarmMsg));
      if (got.msg == vkmsg::UM_DEVICE_RECONNECT)  // its connect thread brings the "connected" line
        lines.push_back(ui.Call(&CVkDeviceUIInterface::GetDevConnectAlarmMsg));
    }
    return lines;
  };
  EXPECT_EQ(paneLines(), (std::vector<std::string>{"Dorrin Disconnected.", "Dorrin connected."}));
  for (const auto& got : b.env.mainFrame.got) {
    if (got.msg == vkmsg::UM_DEVICE_DISCONNECT || got.msg == vkmsg::UM_DEVICE_RECONNECT) {
      EXPECT_EQ(got.device, b.pair);
    }
  }
  const std::string log = LogText();
  const size_t timedOut = log.find("Time out when check active by write tcp ping.");
  const size_t offline = log.find("Device 127.0.0.1 is offline.");
  EXPECT_NE(timedOut, std::string::npos);
  EXPECT_NE(offline, std::string::npos);
  EXPECT_LT(timedOut, offline);
  EXPECT_EQ(CountOccurrences(log, "Device 127.0.0.1 is offline."), 1u);

  // The next ping is answered: nothing more is told.
  b.env.mainFrame.Clear();
  bool network = true;
  CVkDBHarnwell::PingStopFlag() = 0;
  registry->RunPingPass(network);
  EXPECT_TRUE(b.box->IsActive());
  EXPECT_TRUE(paneLines().empty());

  // A loss found twice (the ping thread after the merge) is told once.
  b.env.mainFrame.Clear();
  b.env.EthernetDorrins().DoPingFail(b.box);
  b.env.EthernetDorrins().DoPingFail(b.box);
  EXPECT_EQ(paneLines(), (std::vector<std::string>{"Dorrin Disconnected."}));
  EXPECT_EQ(LogOccurrences("Device 127.0.0.1 is offline."), 2u);
  monitor->SetPingTimeout(wait);
  registry->SetPingTiming({});
  SetDeviceUiCalls(nullptr);
}

TEST(EthernetBremtConsole, ThePortQuestionsWhileADownloadRuns) {
  ConsoleBox b;
  auto standby = NamedBox<CVkDorrin>("S", "", "DN-7");
  standby->SetPortNumber(3);
  AddMember<CVkDorrin>(b.pair, standby, false, true);
  std::vector<bool> answers;
  platform::HWND window = 0;
  b.env.bremtUi.whileRunning = [&](DownloadRecord&) {
    EXPECT_TRUE(b.console.Accept());
    answers = {b.Ui().IsDeviceDownloading(3, nullptr), b.Ui().IsDeviceDownloading(4, nullptr),
               b.Ui().IsDeviceDownloading(0, b.box)};
    window = CUiInterfaceCalls().GetBremtDownloadDlgByPort(3, b.box);
  };
  EXPECT_TRUE(b.Request(28));
  EXPECT_EQ(answers, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(window, platform::HWND(0x4D2));
  EXPECT_FALSE(b.Ui().IsDeviceDownloading(3, nullptr));
  EXPECT_EQ(b.resets, (std::vector<CVkDevicePtr>{standby}));
}

}  // namespace
