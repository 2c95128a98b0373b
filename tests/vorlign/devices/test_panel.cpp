// Control panels (alive checks, change of address) and the small-scale board
// controller (its own entity record, its four-check heartbeat).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "P2PairTestSupport.h"
#include "TestSupport.h"
#include "vorlign/communication/VkChangeIPParam.h"
#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/devices/VkPanel.h"
#include "vorlign/devices/VkSSP2Controller.h"

namespace {

// Drives panels and the board controller through injected doubles and checks what reaches them.
// The panel tests pick model names from CVkPanel::Models() by the software flag, then replace the
// TCP test, the ping or the protocol object before calling the panel. The controller tests feed
// one announce record into the derived class and read it back through both the base and the
// derived getters. The heartbeat test counts the pings that a recording protocol saw.
const char* SoftModel() {
  for (const PanelModel& m : CVkPanel::Models())
    if (m.software) return m.name.data();
  return "";
}

const char* HardModel() {
  for (const PanelModel& m : CVkPanel::Models())
    if (!m.software) return m.name.data();
  return "";
}

// Stands in for the device side: it keeps the code of each call in order and answers 0, which
// ChangeIPAddress passes on as success.
class RecordingWen : public VkProtocol::CVkProtocolWen {
 public:
  int32_t DevIoctrl(uint32_t code, void* argument) override {
    codes.push_back(code);
    // The argument is cast only for this code, since another code may carry another type. A copy
    // is kept because the test reads it after the call has returned.
    if (code == VkProtocol::WEN_IOCTRL_CHANGE_IP) change = *static_cast<CHANGE_IP_PARAM*>(argument);
    return 0;
  }
  std::vector<uint32_t> codes;
  CHANGE_IP_PARAM change;
};

}  // namespace

TEST(VkPanel, ModelTableHasThreeControlPanelsAndTwoSoftPanels) {
  int soft = 0, hard = 0;
  // The conditional yields one of the two counters itself, so the increment lands on the chosen
  // one.
  for (const PanelModel& m : CVkPanel::Models()) (m.software ? soft : hard)++;
  EXPECT_EQ(soft, 2);
  EXPECT_EQ(hard, 3);
  EXPECT_TRUE(CVkPanel::IsControlPanelModel(HardModel()));
  EXPECT_FALSE(CVkPanel::IsControlPanelModel(SoftModel()));
  CVkPanel panel;
  EXPECT_EQ(panel.GetDeviceType(), DeviceType::Panel);
  EXPECT_EQ(panel.Connect(), 0);
  EXPECT_EQ(panel.CheckActiveByConnect(), 1);
}

TEST(VkPanel, CheckActiveByKind) {
  struct Case {
    const char* type;
    int port;
    const char* expected;  // "tcp <port>" or "ping"
  };
  // The port counts only for software models: 0 falls back to 5005 and 6000 is used as given. A
  // hardware model is pinged even with port 6000 set, and so is a panel whose type names no model.
  const Case cases[] = {
      {SoftModel(), 0, "tcp 5005"},
      {SoftModel(), 6000, "tcp 6000"},
      {HardModel(), 6000, "ping"},
      {"", 0, "ping"},
  };
  for (const Case& c : cases) {
    auto panel = std::make_shared<CVkPanel>();
    panel->SetPanelType(c.type);
    panel->SetPort(c.port);
    panel->SetIPAddress("10.1.2.3");
    std::vector<std::string> calls;
    // Both callbacks are installed in each case, so a check of the wrong kind shows up in the call
    // list.
    panel->SetTcpTest([&](const std::string& host, int port) {
      calls.push_back("tcp " + std::to_string(port));
      EXPECT_EQ(host, "10.1.2.3");
      return true;
    });
    panel->SetPing([&](const std::string& host) {
      calls.push_back("ping");
      EXPECT_EQ(host, "10.1.2.3");
      return 1;
    });
    EXPECT_EQ(panel->CheckActive(), 1) << c.type << " " << c.port;
    // Comparing the whole list also proves that one check ran, not a ping after a TCP test or the
    // reverse.
    EXPECT_EQ(calls, std::vector<std::string>{c.expected}) << c.type << " " << c.port;
  }
  // A dead panel.
  auto panel = std::make_shared<CVkPanel>();
  panel->SetPing([](const std::string&) { return 0; });
  EXPECT_EQ(panel->CheckActive(), 0);
}

TEST(VkPanel, ChangeIPAddressGoesThroughTheWenProtocol) {
  auto panel = std::make_shared<CVkPanel>();
  panel->SetMACAddress("00-11-22-33-44-55");
  panel->SetIPAddress("10.1.2.3");
  // No protocol has been set yet, so the request cannot be sent and fails.
  EXPECT_EQ(panel->ChangeIPAddress("10.1.2.9", "255.255.0.0", "10.1.0.1", "On", 4), E_FAIL);

  auto wen = std::make_shared<RecordingWen>();
  panel->SetProtocol(wen);
  EXPECT_EQ(panel->ChangeIPAddress("10.1.2.9", "255.255.0.0", "10.1.0.1", "On", 4), 0);
  EXPECT_EQ(wen->codes, std::vector<uint32_t>{VkProtocol::WEN_IOCTRL_CHANGE_IP});
  // The panel's MAC address travels as the serial, and the current address comes from the panel,
  // not from the caller.
  EXPECT_EQ(wen->change.serial, "00-11-22-33-44-55");
  EXPECT_EQ(wen->change.currentIP, "10.1.2.3");
  EXPECT_EQ(wen->change.newIP, "10.1.2.9");
  EXPECT_EQ(wen->change.newSubnet, "255.255.0.0");
  EXPECT_EQ(wen->change.newGateway, "10.1.0.1");
  EXPECT_EQ(wen->change.dhcp, "");  // not used
}

TEST(VkSSP2Controller, OwnRecordLeavesTheCommonRecordAlone) {
  auto board = std::make_shared<CVkSSP2Controller>();
  p2_announce_data announced = vktest::AnnounceRecord(13, 3, "BRD-77", 0x1000 | 0x8000);
  // Big-endian fields at fixed offsets: four bytes each at 50 and 54, two at 58. The getters below
  // must give back 7, 1024 and 2.
  platform::PutBE32(announced.bytes + 50, 7);
  platform::PutBE32(announced.bytes + 54, 1024);
  platform::PutBE16(announced.bytes + 58, 2);
  P2EntityRecord own{};
  std::memcpy(own.data(), announced.bytes, own.size());
  board->SetEntityRecord(own);

  P2EntityRecord common{};
  // The qualified call selects the base class's getter, which must still give a zeroed record.
  board->CVkP2Controller::GetEntityRecord(common);
  EXPECT_EQ(common, P2EntityRecord{});
  P2EntityRecord back{};
  board->GetEntityRecord(back);
  EXPECT_EQ(back, own);
  EXPECT_EQ(board->GetSerialNumber(), "BRD-77");
  EXPECT_EQ(board->CVkDevice::GetGUID(), "BRD-77");
  EXPECT_EQ(board->GetMACAddress(), "00-1B-2C-3D-4E-5F");
  EXPECT_EQ(board->GetP2EntityType(), 13);
  EXPECT_EQ(board->GetP2EntitySubtype(), 3);
  EXPECT_EQ(board->GetEntityField50(), 7);
  EXPECT_EQ(board->GetEntityField54(), 1024);
  EXPECT_EQ(board->GetEntityField58(), 2);
  EXPECT_TRUE(board->IsActiveController());
  // Adding bits keeps the earlier ones: 0x9000 becomes 0xB000. SetStatusWord below replaces the
  // whole word.
  board->AddStatusBits(0x2000);
  EXPECT_EQ(board->GetStatusWord(), 0x9000u | 0x2000u);
  board->SetStatusWord(0x4000);
  EXPECT_TRUE(board->IsRedundantController());
  board->CVkP2Controller::GetEntityRecord(common);
  EXPECT_EQ(common, P2EntityRecord{});
}

TEST(VkSSP2Controller, ReportsSilenceOnTheFourthCheck) {
  auto board = std::make_shared<CVkSSP2Controller>();
  auto protocol = std::make_shared<vktest::RecordingP2Protocol>();
  protocol->connected = true;
  board->WireProtocol(*protocol);
  board->SetProtocol(protocol);
  EXPECT_EQ(board->GetMissLimit(), 4);
  EXPECT_EQ(board->CheckActive(), 1);  // the last message's alive flag
  // After the first check, silent checks one to three still report 1, with three pings sent in
  // all; the fourth reaches the limit and reports 0.
  for (int silent = 1; silent <= 3; ++silent) EXPECT_EQ(board->CheckActive(), 1) << silent;
  EXPECT_EQ(protocol->SentTypes(), std::vector<uint32_t>(3, P2Msg::RequestPing));
  EXPECT_EQ(board->CheckActive(), 0);
}
