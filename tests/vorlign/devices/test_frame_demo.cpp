// A Wen frame over the device simulator: in demonstration mode a slot's
// description sends its defaults to the simulated card once and returns;
// outside it nothing goes to the card.
#include <gtest/gtest.h>

#include <atomic>

#include "LogText.h"
#include "WenDeviceTestSupport.h"
#include "vorlign/communication/VkWenLine.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/communication/VkComSimulate.h"
#include "vorlign/communication/VkSimulatorStore.h"

namespace {

using namespace vktest;
namespace P = VkProtocol;
namespace C = VkCommunication;

// Counts the "set" lines written to the simulator.
class CountingSimulator : public C::CVkComSimulate {
 public:
  // Searching again from at + 1 lets one text holding several commands count more than once: "set
  // 4.1001 = 7" and "set 4.1002 = "Off"" in one packet add 2. A null text counts as empty, and the
  // base class still gets the original pointer, so storing works as usual.
  HRESULT processWenPPackets(const char* text, bool answerSets) override {
    const std::string copy = text != nullptr ? text : "";
    for (size_t at = copy.find("set "); at != std::string::npos; at = copy.find("set ", at + 1)) ++sets;
    return CVkComSimulate::processWenPPackets(text, answerSets);
  }
  // Static, because the simulator itself is moved into the protocol; the tests read the count
  // without reaching through it. It is shared by all instances and outlives a test.
  static std::atomic<int> sets;
};
std::atomic<int> CountingSimulator::sets{0};

// Wires a two-slot frame to the counting simulator. Slot 2 is the controller card by the included
// count of 2, and slot 4 is the card whose description the tests load.
struct SimFrame {
  std::shared_ptr<CVkFrame> frame;
  CountingSimulator* transport = nullptr;

  explicit SimFrame(const std::string& guid) {
    frame = MakeFrame({{2, "HFC-600", "1.0"}, {4, "SDI-IN", "3.2:1"}}, 2, guid, "192.168.7.7");
    auto protocol = std::make_shared<P::CVkProtocolWen>();
    auto sim = std::make_unique<CountingSimulator>();
    // The store is asked by this key later, so it must equal the guid the tests pass to GetParam.
    // It is set before the simulator moves into the protocol.
    sim->m_strDeviceKey = guid;
    transport = sim.get();
    protocol->AttachCommunication(std::move(sim));
    frame->WireProtocol(*protocol);
    frame->SetProtocol(protocol);
    // The count carries over from the test before, so each frame starts it at zero.
    CountingSimulator::sets = 0;
  }
  // Runs also when an ASSERT leaves the test early, so the connection is closed on that path too.
  ~SimFrame() { frame->Disconnect(); }
};

// Three LOCAL entries and three numbered ones, mixed so that the order cannot hide a wrong choice.
// Only the numbered ones are expected at the simulator, which gives the count of 3 below.
FakePane CardPane() {
  FakePane pane;
  pane.contents = {
      {"LOCAL.CARDMODEL", 2, ""}, {"1001", 1, "7"},  {"LOCAL.VIEW", 2, "grid"},
      {"1002", 2, "Off"},         {"1003", 1, "-3"}, {"LOCAL.CARDSWREV", 2, ""},
  };
  return pane;
}

// Work mode 1 is the demonstration mode. The scopes come before the frame, so the fake services
// and the mode are in place when the slot loads its description.
TEST(WenFrameDemo, SlotPaneStoresEachDefaultInTheSimulatorOnce) {
  FakeDeviceServices services;
  services.paneTemplate = CardPane();
  ScopedDeviceServices scope(services);
  WorkModeScope mode(1);
  SimFrame sim("SIM-FRAME-1");
  ASSERT_EQ(sim.frame->Connect(), S_OK);

  auto slot = sim.frame->GetSlot(4);
  auto pane = slot->GetBDXPane();  // returns: the inner look-ups do not walk again
  ASSERT_TRUE(pane);
  EXPECT_EQ(CountingSimulator::sets.load(), 3);

  const std::vector<std::pair<const char*, const char*>> stored = {{"1001", "7"}, {"1002", "Off"}, {"1003", "-3"}};
  for (const auto& [name, value] : stored) {
    C::SimulatorParam param;
    ASSERT_TRUE(C::SimulatorStore::GetInstance().GetParam("SIM-FRAME-1", 4, name, param)) << name;
    EXPECT_EQ(param.value, value) << name;
  }
  C::SimulatorParam param;
  // The LOCAL entry stays in the pane, and the stored values belong to slot 4 alone: the same name
  // under slot 2 finds nothing.
  EXPECT_FALSE(C::SimulatorStore::GetInstance().GetParam("SIM-FRAME-1", 4, "LOCAL.VIEW", param));
  EXPECT_FALSE(C::SimulatorStore::GetInstance().GetParam("SIM-FRAME-1", 2, "1001", param));

  auto& p = FakeDeviceServices::Pane(*pane);
  // Model and version come from the card given to MakeFrame, with the version whole, part after
  // the colon included. LOCAL.VIEW has no counterpart on the card and keeps its default.
  EXPECT_EQ(p.Find("LOCAL.CARDMODEL")->value, "SDI-IN");
  EXPECT_EQ(p.Find("LOCAL.CARDSWREV")->value, "3.2:1");
  EXPECT_EQ(p.Find("LOCAL.VIEW")->value, "grid");

  // A later call finds the same description: its defaults are not sent again.
  ASSERT_TRUE(slot->GetBDXPane());
  EXPECT_EQ(CountingSimulator::sets.load(), 3);
  // A set through the frame sends its own line only.
  EXPECT_EQ(sim.frame->SetPara(slot.get(), "1002", "On", 0), S_OK);
  EXPECT_EQ(CountingSimulator::sets.load(), 4);
  ASSERT_TRUE(C::SimulatorStore::GetInstance().GetParam("SIM-FRAME-1", 4, "1002", param));
  EXPECT_EQ(param.value, "On");
  // Reading the description again keeps the user's value on the card.
  ASSERT_TRUE(slot->GetBDXPane());
  ASSERT_TRUE(C::SimulatorStore::GetInstance().GetParam("SIM-FRAME-1", 4, "1002", param));
  EXPECT_EQ(param.value, "On");
  EXPECT_EQ(CountingSimulator::sets.load(), 4);
}

TEST(WenFrameDemo, APasswordIsSentAsTypedAndLoggedMasked) {
  FakeDeviceServices services;
  services.paneTemplate = CardPane();
  services.paneTemplate.contents.push_back({"1004", 2, ""});
  // The flag makes the difference between this entry and 1002, which has the same kind but is
  // logged in clear.
  services.paneTemplate.contents.back().secret = true;
  ScopedDeviceServices scope(services);
  WorkModeScope mode(1);
  SimFrame sim("SIM-FRAME-3");
  ASSERT_EQ(sim.frame->Connect(), S_OK);
  auto slot = sim.frame->GetSlot(4);
  CLogFile* log = CLogFile::GetInstance();
  // The log is one object for the whole process, so the level is kept here and put back after the
  // sends.
  const int level = log->GetMinimumType();
  log->SetLogLevel(LOG_TYPE_DEBUG);
  // The mask has eight signs while the password has nine letters, so the logged line does not give
  // its length away.
  const std::string shown = VkProtocol::WenSetLine("4", "1004", "********");
  const std::string dump =
      CLogFile::FormatHexDump(reinterpret_cast<const uint8_t*>(shown.data()), static_cast<int>(shown.size()));
  // The line as it goes to the device: text values are quoted. Its dump is built as well because a
  // search for the plain word could miss the same bytes written in hex.
  const std::string sent = VkProtocol::WenSetLine("4", "1004", "\"topsecret\"");
  const std::string sentDump =
      CLogFile::FormatHexDump(reinterpret_cast<const uint8_t*>(sent.data()), static_cast<int>(sent.size()));

  EXPECT_EQ(sim.frame->SetPara(slot.get(), "1004", "topsecret", 0), S_OK);
  C::SimulatorParam param;
  ASSERT_TRUE(C::SimulatorStore::GetInstance().GetParam("SIM-FRAME-3", 4, "1004", param));
  EXPECT_EQ(param.value, "topsecret");  // the device gets the value unchanged
  EXPECT_EQ(sim.frame->SetPara(slot.get(), "1002", "On", 0), S_OK);
  log->SetLogLevel(level);

  const std::string text = LogText();
  EXPECT_NE(text.find("Command: " + shown), std::string::npos);
  EXPECT_NE(text.find(dump), std::string::npos);
  EXPECT_EQ(text.find("topsecret"), std::string::npos);
  EXPECT_EQ(text.find(sentDump), std::string::npos);
  // Other parameters keep their clear log lines.
  EXPECT_NE(text.find("Command: " + VkProtocol::WenSetLine("4", "1002", "\"On\"")), std::string::npos);
}

TEST(WenFrameDemo, OutsideDemonstrationModeNothingIsSent) {
  FakeDeviceServices services;
  services.paneTemplate = CardPane();
  ScopedDeviceServices scope(services);
  WorkModeScope mode(0);
  SimFrame sim("SIM-FRAME-2");
  ASSERT_EQ(sim.frame->Connect(), S_OK);
  auto pane = sim.frame->GetSlot(4)->GetBDXPane();
  ASSERT_TRUE(pane);
  // The description is loaded and gets the card's model all the same; only the sending depends on
  // the mode.
  EXPECT_EQ(CountingSimulator::sets.load(), 0);
  C::SimulatorParam param;
  EXPECT_FALSE(C::SimulatorStore::GetInstance().GetParam("SIM-FRAME-2", 4, "1001", param));
  EXPECT_EQ(FakeDeviceServices::Pane(*pane).Find("LOCAL.CARDMODEL")->value, "SDI-IN");
}

}  // namespace
