// Wen discovery replies in INI form: which device each becomes, the line
// rules, the box sections, the change-of-address answer, and that a reply
// stopped half-way leaves nothing behind for the next one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "LogText.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/devices/VkEthernetDorrin.h"
#include "vorlign/devices/VkEthernetPalvey.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkPanel.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/registry/VkWenPCmdParser.h"

namespace {

using VkDiscovery::CVkWenPCmdParser;
using ProtocolPtr = std::shared_ptr<VkProtocol::CVkProtocol>;

struct Parsed {
  // No case expects -2, so a result that was not filled in cannot pass for one: the parser's
  // answers here run from -1 for a stopped or unusable reply to 4 for a change of address.
  int32_t kind = -2;
  CVkDevicePtr device;
  ProtocolPtr protocol;
  CHANGE_IP_PARAM change;
};

Parsed Parse(CVkWenPCmdParser& parser, const std::string& text) {
  Parsed p;
  p.kind = parser.DiscoveryParseMessage(text, p.device, p.protocol);
  // Copied after each reply, whatever its kind, so the record can be checked after the parser has
  // gone on or is destroyed.
  p.change = parser.GetChangeIPRecord();
  return p;
}

// A parser of its own for each text. Tests that look at what one reply leaves for the next use the
// overload above with a parser they keep.
Parsed Parse(const std::string& text) {
  CVkWenPCmdParser parser;
  return Parse(parser, text);
}

std::vector<std::shared_ptr<CVkSlot>> Slots(const CVkDevicePtr& frame) {
  CVkDeviceList children;
  frame->GetChildren(children);
  std::vector<std::shared_ptr<CVkSlot>> out;
  // A child that is not a slot becomes a null entry and is not dropped, so the size is the number
  // of children of the frame.
  for (const auto& c : children) out.push_back(std::dynamic_pointer_cast<CVkSlot>(c));
  return out;
}

// The host and port the device's Wen connection goes to.
std::pair<std::string, int32_t> WenTarget(const ProtocolPtr& protocol) {
  // A null protocol or a connection of another type gives {"", -1}, which matches no expected
  // target.
  auto* tcp = protocol ? dynamic_cast<VkCommunication::CVkComEthernet*>(protocol->GetCommunication()) : nullptr;
  if (tcp == nullptr) return {"", -1};
  return {tcp->GetHost(), tcp->GetPort()};
}

struct ReplyCase {
  const char* what;
  std::string text;
  int32_t kind;
  std::function<void(const Parsed&)> check;
};

// The kind does not settle this: a frame reply can give kind 0 and still bring no device, so both
// pointers are checked apart from it.
void NoDevice(const Parsed& p) {
  EXPECT_EQ(p.device, nullptr);
  EXPECT_EQ(p.protocol, nullptr);
}

TEST(WenReplyParser, RepliesBecomeTheirDevices) {
  const std::string longName(2100, 'n');
  const std::vector<ReplyCase> cases = {
      {"frame with two slots, the second empty",
       "[Frame]\nName=F1\nIP=10.0.0.5\nPort=5005\n[Slot 1]\nModel=M1\nSerial=S-1\n[Slot 2]\n", 0,
       [](const Parsed& p) {
         // The ASSERT macros return from this lambda alone, so a failed case does not keep the
         // later ones from running.
         auto frame = std::dynamic_pointer_cast<CVkFrame>(p.device);
         ASSERT_NE(frame, nullptr);
         EXPECT_EQ(frame->GetIPAddress(), "10.0.0.5");
         EXPECT_EQ(frame->GetPort(), 5005);
         // The qualified name calls the base class version directly, so an override in the frame
         // class cannot change what is read here.
         EXPECT_EQ(frame->CVkDevice::GetAlias(), "F1");
         auto slots = Slots(frame);
         ASSERT_EQ(slots.size(), 2u);
         EXPECT_EQ(slots[0]->GetSlotNumber(), 1);
         EXPECT_EQ(slots[0]->GetModel(), "M1");
         EXPECT_EQ(slots[0]->GetCardSerialNumber(), "S-1");
         EXPECT_TRUE(slots[0]->IsActive());
         EXPECT_EQ(slots[1]->GetSlotNumber(), 2);
         // The header alone makes a slot with its number; without a key under it, the slot stays
         // inactive.
         EXPECT_FALSE(slots[1]->IsActive());
         // One slot of a known model is not the second: the last slot has no
         // serial, so the frame's own (none) is taken and the identity is new.
         EXPECT_EQ(frame->GetMACAddress(), "");
         EXPECT_FALSE(frame->GetGUID().empty());
         EXPECT_EQ(WenTarget(p.protocol), (std::pair<std::string, int32_t>{"10.0.0.5", 5005}));
         EXPECT_EQ(p.protocol->m_pfnMsgCallback, &CVkFrame::ParaReceiveCallback);
       }},
      {"blank value and one-letter key are skipped",
       "[Frame]\r\nName=   \r\nA=1\r\nIP = 10.0.0.6 \r\nSerial=FR-1\r\n[Slot 1]\r\nModel=M\r\n", 0,
       [](const Parsed& p) {
         // The blank Name and the key A do not stop the parse, although an unknown key in a frame
         // would. The lines end in CR LF and the address has blanks around it, and neither may end
         // up in the value.
         ASSERT_NE(p.device, nullptr);
         EXPECT_EQ(p.device->GetIPAddress(), "10.0.0.6");
         EXPECT_EQ(p.device->GetMACAddress(), "FR-1");
         EXPECT_EQ(p.device->GetGUID(), "FR-1") << "an identity with '-' is kept";
       }},
      {"controller card in the second slot names the frame",
       "[Frame]\nIP=10.0.0.7\nSerial=FR-2\n[Slot 1]\nModel=SDI\nSerial=C-1\n[Slot 2]\nModel=HFC-600\n"
       "Serial= HC-77 \n[Slot 3]\nSerial=C-3\n",
       0,
       [](const Parsed& p) {
         ASSERT_NE(p.device, nullptr);
         // The second slot's serial wins over the frame's own FR-2 and over C-3 of the last slot,
         // because its model is a known controller. The blanks around HC-77 are cut off.
         EXPECT_EQ(p.device->GetMACAddress(), "HC-77");
         EXPECT_EQ(Slots(p.device).size(), 3u);
       }},
      {"without a known second slot the last slot's serial is taken",
       "[Frame]\nIP=10.0.0.8\nSerial=FR-3\n[Slot 1]\nModel=SDI\n[Slot 2]\nModel=SDI\nSerial=X-2\n", 0,
       [](const Parsed& p) {
         ASSERT_NE(p.device, nullptr);
         // SDI in the second slot is not a known controller, so the last slot decides. Its serial
         // X-2 comes before the frame's own FR-3.
         EXPECT_EQ(p.device->GetMACAddress(), "X-2");
       }},
      {"frame stopped by an unknown slot key keeps what it had",
       "[Frame]\nIP=10.0.0.9\n[Slot 1]\nModel=M1\nBogus=1\nModel=M2\n[Slot 2]\n", 0,
       [](const Parsed& p) {
         ASSERT_NE(p.device, nullptr);
         auto slots = Slots(p.device);
         // The unknown key ends the reading: neither Model=M2 nor the second slot header counts
         // any more. The slot already begun is kept and the kind stays 0. In the next case the
         // unknown key comes before the first slot, and there is no device.
         ASSERT_EQ(slots.size(), 1u);
         EXPECT_EQ(slots[0]->GetModel(), "M1");
       }},
      {"frame stopped by an unknown frame key has no record", "[Frame]\nIP=10.0.0.9\nBogus=1\n[Slot 1]\n", 0, NoDevice},
      {"frame without slot sections gives no frame", "[Frame]\nIP=10.0.0.9\nPort=1\n", 0, NoDevice},
      {"slot header without its blank stops the parse", "[Frame]\nIP=10.0.0.9\n[Slot3]\nModel=M\n", -1, NoDevice},
      {"unknown section", "[Router]\nName=R\n", -1, NoDevice},
      {"comments, text without marks and open headers are skipped",
       "# [Bogus]\n; Name=x\njust text\n[Frame\n[Panel]\nName=CP\nIP=10.0.0.3\n", 1,
       [](const Parsed& p) { EXPECT_NE(std::dynamic_pointer_cast<CVkPanel>(p.device), nullptr); }},
      {"nothing usable", "hello\n", -1, NoDevice},
      {"empty text", "", -1, NoDevice},
      {"panel",
       "[Panel]\nName=CP-4\nSerial=PS-9\nIP=10.0.0.12\nSubnet=255.0.0.0\nGateway=10.0.0.1\nPort=6000\nColour=red\n", 1,
       [](const Parsed& p) {
         // Unlike in a frame, the unknown key Colour does not stop a panel; the fields before it
         // are kept and the kind is still 1.
         auto panel = std::dynamic_pointer_cast<CVkPanel>(p.device);
         ASSERT_NE(panel, nullptr);
         EXPECT_EQ(panel->GetIPAddress(), "10.0.0.12");
         EXPECT_EQ(panel->GetSubNet(), "255.0.0.0");
         EXPECT_EQ(panel->GetGateway(), "10.0.0.1");
         // The Serial of a panel serves as its MAC text and, as it contains a "-", also as its
         // identity.
         EXPECT_EQ(panel->GetMACAddress(), "PS-9");
         EXPECT_EQ(panel->GetGUID(), "PS-9");
         EXPECT_EQ(panel->GetPanelType(), "CP-4");
         EXPECT_EQ(panel->GetDeviceType(), 3);
         EXPECT_TRUE(panel->IsDiscovered());
         EXPECT_EQ(WenTarget(p.protocol), (std::pair<std::string, int32_t>{"10.0.0.12", 6000}));
       }},
      {"a line over 1999 characters is read as several", "[Panel]\nName=" + longName + "\n", 1,
       [](const Parsed& p) {
         auto panel = std::dynamic_pointer_cast<CVkPanel>(p.device);
         ASSERT_NE(panel, nullptr);
         // The first piece holds 1999 characters: 5 for "Name=" and 1994 of the name. The other
         // 106 form a piece without "=", which is skipped and does not extend the value.
         EXPECT_EQ(panel->GetPanelType(), std::string(1999 - 5, 'n'));
       }},
      {"Dorrin ignores the Palvey keys",
       "[Dorrin]\nAlias=D1\nType=00\nSerial=DS-1\nIPAddr=10.0.0.20\nMACAddr=00-11-22\nIPPort=5010\nHWVER=C\n"
       "APPVER=2.1\nBOOTVER=1.1\nSFPPorts=4\nSubnet=255.255.0.0\nGateway=10.0.0.1\nMaxRate=3G\nXPntCtrls=2\n"
       "FPGAVER=9\nDHCP=On\n",
       2,
       [](const Parsed& p) {
         // The keys of a box differ from those of a frame: the address comes as IPAddr and the
         // port as IPPort, and MACAddr is kept apart from Serial.
         auto box = std::dynamic_pointer_cast<CVkEthernetDorrin>(p.device);
         ASSERT_NE(box, nullptr);
         EXPECT_EQ(p.protocol, nullptr) << "a box keeps its connection as its view connection";
         EXPECT_EQ(box->GetAlias(), "D1");
         EXPECT_EQ(box->GetTypeCode(), "00");
         EXPECT_EQ(box->GetSerialNumberText(), "DS-1");
         EXPECT_EQ(box->GetIPAddress(), "10.0.0.20");
         EXPECT_EQ(box->GetMACAddress(), "00-11-22");
         EXPECT_EQ(box->GetPort(), 5010);
         EXPECT_EQ(box->GetHWVersion(), "C");
         EXPECT_EQ(box->GetSWVersion(), "2.1");
         EXPECT_EQ(box->GetBootVersion(), "1.1");
         EXPECT_EQ(box->GetSFPPorts(), 4);
         EXPECT_EQ(box->GetSubNet(), "255.255.0.0");
         EXPECT_EQ(box->GetGateway(), "10.0.0.1");
         EXPECT_EQ(box->GetMaxRate(), "3G");
         EXPECT_EQ(box->GetXPntCtrls(), "2");
         // The reply does say DHCP=On, but that key belongs to the Palvey and must not reach a
         // Dorrin.
         EXPECT_NE(box->GetDHCP(), "On");
         EXPECT_FALSE(box->GetGUID().empty());
         EXPECT_EQ(WenTarget(box->GetViewProtocol()), (std::pair<std::string, int32_t>{"10.0.0.20", 5010}));
       }},
      {"Palvey", "[Palvey]\nIPAddr=10.0.0.21\nFPGAVER=F1\nBOOTSVER=B2\nFISVER=I3\nLUTVER=L4\nDHCP=Off\n", 3,
       [](const Parsed& p) {
         // Kind 3 covers both Palvey sections, so the device itself has to tell which of the two
         // it came from.
         auto box = std::dynamic_pointer_cast<CVkEthernetPalvey>(p.device);
         ASSERT_NE(box, nullptr);
         EXPECT_FALSE(box->IsPalveyDL());
         EXPECT_EQ(box->GetFPGAVersion(), "F1");
         EXPECT_EQ(box->GetBootSVersion(), "B2");
         EXPECT_EQ(box->GetFISVersion(), "I3");
         EXPECT_EQ(box->GetLUTVersion(), "L4");
         EXPECT_EQ(box->GetDHCP(), "Off");
       }},
      {"PalveyDL gives model 1", "[PalveyDL]\nIPAddr=10.0.0.22\n", 3,
       [](const Parsed& p) {
         auto box = std::dynamic_pointer_cast<CVkEthernetPalvey>(p.device);
         ASSERT_NE(box, nullptr);
         EXPECT_TRUE(box->IsPalveyDL());
       }},
      {"change-of-address answer with the New keys",
       "[Change IP Response]\nNew IP=10.0.0.30\nSerial=AA-BB\nNew Subnet=255.0.0.0\nNew Gateway=10.0.0.1\n"
       "Status=Done\nDHCP=On\n",
       4,
       [](const Parsed& p) {
         NoDevice(p);
         EXPECT_EQ(p.change.newIP, "10.0.0.30");
         EXPECT_EQ(p.change.serial, "AA-BB");
         EXPECT_EQ(p.change.newSubnet, "255.0.0.0");
         EXPECT_EQ(p.change.newGateway, "10.0.0.1");
         EXPECT_EQ(p.change.status, "Done");
         // The answer carries DHCP=On, yet the field stays empty because the parser does not take
         // that key from a change answer.
         EXPECT_EQ(p.change.dhcp, "");
       }},
      {"change-of-address answer with the short keys",
       "[Change IP Response]\nIP=10.0.0.9\nSubnet=255.255.255.0\nGateway=10.0.0.254\nStatus=Error\n", 4,
       [](const Parsed& p) {
         // The short keys fill the same fields as the New ones, so whoever waits for the answer
         // need not know which form the device uses.
         EXPECT_EQ(p.change.newIP, "10.0.0.9");
         EXPECT_EQ(p.change.newSubnet, "255.255.255.0");
         EXPECT_EQ(p.change.newGateway, "10.0.0.254");
         EXPECT_EQ(p.change.status, "Error");
       }},
      {"text behind a NUL is not read", std::string("[Panel]\nIP=10.0.0.3\n\0[Bogus]\n", 27), 1,
       [](const Parsed& p) { EXPECT_NE(p.device, nullptr); }},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Parsed p = Parse(c.text);
    // EXPECT and not ASSERT, so the check of the fields still runs when the kind is wrong and
    // shows how far the parse got.
    EXPECT_EQ(p.kind, c.kind);
    if (c.check) c.check(p);
  }
}

TEST(WenReplyParser, UnknownKeysAndSectionsAreLogged) {
  // Three ways to the log: an unknown key in a slot, an unknown key in a change answer, and a slot
  // header without its blank, which is reported as a parse error.
  Parse("[Frame]\nIP=1.2.3.4\n[Slot 1]\nWhat=1\n");
  Parse("[Change IP Response]\nColour=red\nStatus=Done\n");
  Parse("[Slot3]\n");
  const std::string log = vktest::LogText();
  EXPECT_NE(log.find("Unknown Parameter What"), std::string::npos);
  EXPECT_NE(log.find("Unknown Parameter Colour"), std::string::npos);
  EXPECT_NE(log.find("Parse Error"), std::string::npos);
}

TEST(WenReplyParser, AStoppedReplyLeavesNothingForTheNext) {
  CVkWenPCmdParser first;
  // The bad header comes after a frame that already has a slot. Unlike an unknown slot key, which
  // keeps the frame, it gives -1 and drops what was built.
  const Parsed stopped = Parse(first, "[Frame]\nIP=10.0.1.1\nSerial=OLD-1\n[Slot 1]\nModel=OLD\n[Slot3]\n");
  EXPECT_EQ(stopped.kind, -1);
  EXPECT_EQ(stopped.device, nullptr);
  // The slot number is read through the class and not through a parser, so it is shared between
  // parsers. Left at 1, it would carry over into the next reply.
  EXPECT_EQ(VkDiscovery::CVkWenPReplyReader::LastSlotNumber(), 0);

  CVkWenPCmdParser second;
  const Parsed next = Parse(second, "[Frame]\nIP=10.0.2.2\n[Slot 1]\nModel=NEW\n");
  ASSERT_NE(next.device, nullptr);
  EXPECT_EQ(next.device->GetIPAddress(), "10.0.2.2");
  auto slots = Slots(next.device);
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(slots[0]->GetModel(), "NEW");

  // The first parser, too, builds only what its next reply holds.
  const Parsed again = Parse(first, "[Frame]\nIP=10.0.3.3\n[Slot 4]\n");
  ASSERT_NE(again.device, nullptr);
  EXPECT_EQ(again.device->GetIPAddress(), "10.0.3.3");
  // An empty MAC shows that OLD-1 from the stopped reply is gone, as this reply has no serial in
  // the frame or the slot.
  EXPECT_EQ(again.device->GetMACAddress(), "");
  ASSERT_EQ(Slots(again.device).size(), 1u);
  // The number comes from the header and not from the position: the first and only slot here is
  // number 4.
  EXPECT_EQ(Slots(again.device)[0]->GetSlotNumber(), 4);

  // A slot section before any frame section joins no frame.
  EXPECT_EQ(Parse(first, "[Slot 1]\nModel=X\n").kind, -1);
}

TEST(WenReplyParser, TwoParsersAtOnceRunOneAfterTheOther) {
  // Each thread writes the element of its own index, so the vector needs no lock as long as its
  // size does not change.
  std::vector<std::string> addresses(2);
  auto run = [&](int i) {
    CVkWenPCmdParser parser;
    for (int n = 0; n < 50; ++n) {
      const std::string ip = "10.0." + std::to_string(i) + "." + std::to_string(n);
      const Parsed p = Parse(parser, "[Frame]\nIP=" + ip + "\n[Slot 1]\nModel=M\n[Slot 2]\n");
      // A wrong result ends the thread's loop and leaves its entry empty, so the comparison after
      // the joins fails. The slot count is checked too, because slots could slip into the other
      // thread's frame while the address stays right.
      if (!p.device || p.device->GetIPAddress() != ip || Slots(p.device).size() != 2) return;
    }
    addresses[static_cast<size_t>(i)] = "ok";
  };
  std::thread a(run, 0), b(run, 1);
  // Both joins have to come before the comparison, which reads what the threads wrote.
  a.join();
  b.join();
  EXPECT_EQ(addresses, (std::vector<std::string>{"ok", "ok"}));
}

}  // namespace
