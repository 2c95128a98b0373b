// A USB Palvey box that sends its discovery text over the serial Wen
// protocol: a box of a pair takes the addresses it reports and the pair's
// tree item is refreshed; a box without a parent changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "WindowRecorder.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkProtocolWenSerialPort.h"
#include "vorlign/devices/VkHAPalvey.h"
#include "vorlign/devices/VkUSBPalvey.h"

namespace {

using namespace vktest;

// A bracketed section header followed by "name = value" lines that end in CR LF. The four values
// all differ from those the UsbBox constructor sets, so a getter shows at once whether the text
// was applied.
const std::string kDiscoveryText =
    "[Palvey]\r\nIPAddr = 10.1.1.5\r\nSubnet = 255.255.0.0\r\nGateway = 10.1.0.1\r\nDHCP = On\r\n";

// The protocol is declared after the box and is therefore destroyed first, while the box it is
// wired to still exists.
struct UsbBox {
  std::shared_ptr<CVkUSBPalvey> box = std::make_shared<CVkUSBPalvey>();
  VkProtocol::CVkProtocolWenSerialPort protocol;
  UsbBox() {
    box->SetIPAddress("10.9.9.9");
    box->SetSubNet("255.0.0.0");
    box->SetGateway("10.9.9.1");
    box->SetDHCP("Off");
    box->WireProtocol(protocol);
  }
  // Feeds the bytes straight into the protocol's receive entry, so no serial port has to be open.
  // The count leaves out the terminating zero.
  void Receive(const std::string& text) { protocol.VkInterfaceComRX(text.c_str(), static_cast<int32_t>(text.size())); }
};

TEST(BremtDiscoveryText, ABoxOfAPairTakesItsReportedAddresses) {
  MainFrameRecorder frame;
  auto pair = std::make_shared<CVkHAPalvey>();
  UsbBox usb;
  pair->AddChildDevice(usb.box);
  usb.Receive(kDiscoveryText);
  EXPECT_EQ(usb.box->GetIPAddress(), "10.1.1.5");
  EXPECT_EQ(usb.box->GetSubNet(), "255.255.0.0");
  EXPECT_EQ(usb.box->GetGateway(), "10.1.0.1");
  EXPECT_EQ(usb.box->GetDHCP(), "On");
  // A fatal check: without a refresh message the loop below would have nothing to compare and
  // would pass.
  ASSERT_TRUE(frame.WaitFor(vkmsg::UM_DEVICE_ITEM_REFRESH));
  for (const auto& p : frame.Posted_()) {
    if (p.msg == vkmsg::UM_DEVICE_ITEM_REFRESH) {
      EXPECT_EQ(p.device, pair);
    }
  }
}

TEST(BremtDiscoveryText, WithoutAParentOrABoxSectionNothingChanges) {
  MainFrameRecorder frame;
  struct Case {
    const char* what;
    bool withParent;
    std::string text;
  };
  // The first row combines valid text with a missing parent, the other two a parent with text that
  // must change nothing, so a failing row names the condition that broke.
  const Case cases[] = {
      {"no parent", false, kDiscoveryText},
      {"type text", true, "[Palvey Type = 3]\r\n"},
      {"not a box section", true, "[PalveyX]\r\nIPAddr = 10.1.1.5\r\n"},
  };
  for (const Case& c : cases) {
    auto pair = std::make_shared<CVkHAPalvey>();
    UsbBox usb;
    if (c.withParent) pair->AddChildDevice(usb.box);
    usb.Receive(c.text);
    EXPECT_EQ(usb.box->GetIPAddress(), "10.9.9.9") << c.what;
    EXPECT_EQ(usb.box->GetSubNet(), "255.0.0.0") << c.what;
    EXPECT_EQ(usb.box->GetGateway(), "10.9.9.1") << c.what;
    EXPECT_EQ(usb.box->GetDHCP(), "Off") << c.what;
  }
  // One recorder serves all three rows, so waiting messages are pumped before the zero count is
  // taken over the whole run.
  frame.PumpAll();
  EXPECT_EQ(frame.Count(vkmsg::UM_DEVICE_ITEM_REFRESH), 0u);
}

}  // namespace
