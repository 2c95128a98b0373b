// Devices.xml records of card frames and slots, Bremt boxes and their pairs,
// video matrix frames with their controllers and cards, and the framed audio
// matrix and the standalone audio matrix: hand-written files read and written back byte for byte, the fields
// they restore, what is written but never read back, the card-count check,
// the edge cases of each record, and failing getters and setters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <string>
#include <vector>

#include "../uiinterfaces/FakeUIInterface.h"
#include "LogText.h"
#include "TestSupport.h"
#include "vorlign/core/VkSFPVenderManager.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkDorrin.h"
#include "vorlign/devices/VkEthernetDorrin.h"
#include "vorlign/devices/VkEthernetPalvey.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkFrameController.h"
#include "vorlign/devices/VkFrameControllerCard.h"
#include "vorlign/devices/VkHADorrin.h"
#include "vorlign/devices/VkHAFramecontroller.h"
#include "vorlign/devices/VkHAPalvey.h"
#include "vorlign/devices/VkMatrixFrame.h"
#include "vorlign/devices/VkOrvikHAPelto.h"
#include "vorlign/devices/VkOrvikHAZarn.h"
#include "vorlign/devices/VkOrvikMatrix.h"
#include "vorlign/devices/VkOrvikPelto.h"
#include "vorlign/devices/VkOrvikSAHAZarn.h"
#include "vorlign/devices/VkOrvikSAMatrix.h"
#include "vorlign/devices/VkOrvikSASubBoard.h"
#include "vorlign/devices/VkOrvikSAZarn.h"
#include "vorlign/devices/VkOrvikSaltor1500.h"
#include "vorlign/devices/VkOrvikSubBoard.h"
#include "vorlign/devices/VkOrvikSubBoards.h"
#include "vorlign/devices/VkOrvikZarn.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/devices/VkUSBPalvey.h"
#include "vorlign/registry/VkDBDeviceLoader.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(VK_TEST_DATA_DIR) / "devicedb";

// A golden file without its first line, which says what it shows.
std::string Golden(const char* name) {
  const std::string text = vktest::ReadAll(kData / name);
  return text.substr(text.find('\n') + 1);
}

CVkDeviceList Children(const CVkDevicePtr& device) {
  CVkDeviceList children;
  if (device) device->GetChildren(children);
  return children;
}

template <class T>
std::shared_ptr<T> As(const CVkDevicePtr& device) {
  return std::dynamic_pointer_cast<T>(device);
}

class DeviceFamilyRecords : public ::testing::Test {
 protected:
  ~DeviceFamilyRecords() override = default;

  CVkDeviceList Load(const std::string& text) {
    vktest::WriteAll(dir_ / "in.xml", text);
    CVkDeviceList devices;
    CVkDBDeviceLoader loader;
    EXPECT_TRUE(loader.LoadDevices(dir_ / "in.xml", devices));
    return devices;
  }
  static std::string Save(const CVkDeviceList& devices) {
    CVkDBDeviceLoader loader;
    return loader.SaveDevicesToString(devices);
  }
  std::string RoundTrip(const std::string& text) { return Save(Load(text)); }

  vktest::RegistryScope scope_;
  vktest::TempDir dir_;
};

}  // namespace

namespace {

// The golden text with each (from, to) replaced once; a missing "from" fails.
std::string Edited(const std::string& text, std::initializer_list<std::pair<std::string, std::string>> edits) {
  std::string out = text;
  for (const auto& [from, to] : edits) {
    const size_t at = out.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) out.replace(at, from.size(), to);
  }
  return out;
}

struct Row {
  const char* what;
  std::string actual;
  std::string expected;
};

void CheckRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) EXPECT_EQ(row.actual, row.expected) << row.what;
}

std::string Flag(bool value) { return value ? "1" : "0"; }

std::string RecordBytes(const CVkDevicePtr& device, size_t offset, size_t count) {
  P2EntityRecord record{};
  if (auto controller = As<CVkP2Controller>(device)) controller->GetEntityRecord(record);
  std::string hex;
  char byte[4];
  for (size_t i = 0; i < count; ++i) {
    std::snprintf(byte, sizeof byte, "%02X", record[offset + i]);
    hex += byte;
  }
  return hex;
}

}  // namespace

TEST_F(DeviceFamilyRecords, GoldenFilesLoadAndSaveBackByteForByte) {
  for (const char* name : {"frames.xml", "bremt.xml", "matrixframe.xml", "orvik.xml"}) {
    SCOPED_TRACE(name);
    const std::string golden = Golden(name);
    EXPECT_EQ(RoundTrip(golden), golden);
  }
}

TEST_F(DeviceFamilyRecords, TheFramesFileRestoresItsFields) {
  const CVkDeviceList devices = Load(Golden("frames.xml"));
  ASSERT_EQ(devices.size(), 2u);
  auto frame = As<CVkFrame>(devices[0]);
  auto bare = As<CVkFrame>(devices[1]);
  ASSERT_TRUE(frame && bare);
  const CVkDeviceList slots = Children(frame);
  ASSERT_EQ(slots.size(), 3u);
  auto feed = As<CVkSlot>(slots[1]);
  ASSERT_TRUE(feed);
  CheckRows({
      {"frame IP", frame->GetIPAddress(), "10.1.0.20"},
      {"controller slot", std::to_string(frame->GetIncludedSlots()), "21"},
      {"total slots", std::to_string(frame->GetTotalSlots()), "21"},
      {"port", std::to_string(frame->GetPort()), "5000"},
      {"MAC", frame->GetMACAddress(), "00-11-22-33-44-55"},
      {"GUID", frame->GetGUID(), "HF600-0001"},
      {"subnet", frame->GetSubNet(), "255.255.255.0"},
      {"gateway", frame->GetGateway(), "10.1.0.1"},
      {"alias", frame->GetAlias(), "Rack A frame"},
      {"rack", frame->GetRack(), "A"},
      {"elevation", frame->GetElevation(), "12"},
      {"auto restore", Flag(frame->IsAutoRestore()), "1"},
      {"opened", Flag(frame->IsOpened()), "1"},
      {"expanded flags", Flag(frame->IsPropertiesExpanded()) + Flag(frame->IsIPAddressExpanded()), "11"},
      {"slot model", feed->GetModel(), "DA-12"},
      {"slot version", feed->GetVersion(), "1.4"},
      {"slot number", std::to_string(feed->GetSlotNumber()), "1"},
      {"slot alias", feed->GetAlias(), "Feed 1"},
      {"slot serial", feed->GetCardSerialNumber(), "DA12-01"},
      {"slot GUID", feed->GetGUID(), "HF600-0001_1"},
      {"slot opened", Flag(feed->IsOpened()), "1"},
      {"slot status 130", Flag(feed->IsPropertiesExpanded()) + Flag(feed->IsIPAddressExpanded()), "01"},
      {"slot parent", Flag(feed->GetFrame() == frame), "1"},
      {"bare frame slots", std::to_string(Children(bare).size()), "0"},
      {"bare frame alias", bare->GetAlias(), ""},
      {"bare frame status 64", Flag(bare->IsPropertiesExpanded()) + Flag(bare->IsIPAddressExpanded()), "10"},
  });
}

TEST_F(DeviceFamilyRecords, TheBremtFileRestoresItsFields) {
  const CVkDeviceList devices = Load(Golden("bremt.xml"));
  ASSERT_EQ(devices.size(), 3u);
  auto desk = As<CVkDorrin>(devices[0]);
  auto dorrins = As<CVkHADorrin>(devices[1]);
  auto palveys = As<CVkHAPalvey>(devices[2]);
  ASSERT_TRUE(desk && dorrins && palveys);
  const CVkDeviceList dm = Children(dorrins), pm = Children(palveys);
  ASSERT_EQ(dm.size(), 2u);
  ASSERT_EQ(pm.size(), 2u);
  auto usb = As<CVkDorrin>(dm[0]);
  auto enet = As<CVkEthernetDorrin>(dm[1]);
  auto usbPalvey = As<CVkUSBPalvey>(pm[0]);
  auto enetPalvey = As<CVkEthernetPalvey>(pm[1]);
  ASSERT_TRUE(usb && enet && usbPalvey && enetPalvey);
  CheckRows({
      {"alias", desk->GetAlias(), "Desk Dorrin"},
      {"type code", desk->GetTypeCode(), "00"},
      {"versions", desk->GetSWVersion() + "/" + desk->GetBootVersion() + "/" + desk->GetHWVersion(), "2.1/1.0/C"},
      {"USB port", std::to_string(desk->GetPortNumber()), "2"},
      {"serial", desk->GetSerialNumberText(), "DR-1001"},
      {"auto restore", Flag(desk->IsAutoRestore()), "1"},
      {"active member flag", std::to_string(desk->GetMemberActive()), "1"},
      {"pair alias", dorrins->GetAlias(), "Link 1"},
      {"pair type code", dorrins->GetTypeCode(), "01"},
      {"pair serial", dorrins->GetSerialNumberText(), "DR-2001"},
      {"pair MAC", dorrins->GetMACAddress(), "00-0A-0B-0C-0D-01"},
      {"pair IP", dorrins->GetIPAddress(), "10.2.0.5"},
      {"pair gateway", dorrins->GetGateway(), "10.2.0.1"},
      {"active member", Flag(dorrins->FindActiveMember() == usb), "1"},
      {"Ethernet member IP", enet->GetIPAddress(), "10.2.0.6"},
      {"Ethernet member TCP port", std::to_string(enet->GetPort()), "10001"},
      {"Ethernet member flag", std::to_string(enet->GetMemberActive()), "0"},
      {"Ethernet member status 0", Flag(enet->IsPropertiesExpanded()) + Flag(enet->IsIPAddressExpanded()), "00"},
      {"member common fields", Flag(usb->IsAutoRestore()) + Flag(usb->IsOpened()) + Flag(usb->IsBlocked()), "000"},
      {"USB Palvey model", Flag(usbPalvey->IsPalveyDL()), "1"},
      {"USB Palvey sub type", usbPalvey->GetSType(), "DL2"},
      {"USB Palvey port", std::to_string(usbPalvey->GetPortNumber()), "3"},
      {"Ethernet Palvey model", Flag(enetPalvey->IsPalveyDL()), "1"},
      {"Ethernet Palvey MAC", enetPalvey->GetMACAddress(), "00-0A-0B-0C-0E-02"},
      {"Palvey pair type code", palveys->GetTypeCode(), "00"},
  });
}

TEST_F(DeviceFamilyRecords, TheMatrixFrameFileRestoresItsFields) {
  const CVkDeviceList devices = Load(Golden("matrixframe.xml"));
  ASSERT_EQ(devices.size(), 1u);
  auto frame = As<CVkMatrixFrame>(devices[0]);
  ASSERT_TRUE(frame);
  auto pair = frame->GetHAFrameController();
  ASSERT_TRUE(pair);
  const CVkDeviceList controllers = Children(pair);
  ASSERT_EQ(controllers.size(), 2u);
  auto primary = As<CVkFrameController>(controllers[0]);
  auto redundant = As<CVkFrameController>(controllers[1]);
  ASSERT_TRUE(primary && redundant);
  auto firstInput = frame->GetInputCard(1);
  auto secondInput = frame->GetInputCard(2);
  auto output = frame->GetOutputCard(1);
  auto matrix = frame->GetMatrixCard(1);
  auto power = frame->GetPowerCard(1);
  ASSERT_TRUE(firstInput && secondInput && output && matrix && power);
  const auto stored = matrix->GetStoredFields();
  CheckRows({
      {"frame children", std::to_string(Children(frame).size()), "5"},
      {"pair opened", Flag(pair->IsOpened()), "1"},
      {"stored sizes",
       std::to_string(pair->GetStoredInputCardSize()) + std::to_string(pair->GetStoredOutputCardSize()) +
           std::to_string(pair->GetStoredMatrixCardSize()) + std::to_string(pair->GetStoredPowerCardSize()),
       "2111"},
      {"roles",
       Flag(pair->GetPrimaryFrameController() == primary) + Flag(pair->GetRedundantFrameController() == redundant) +
           Flag(pair->GetActiveFrameController() == primary),
       "111"},
      {"strobe 256 is 1", std::to_string(primary->GetStrobe()), "1"},
      {"inputs 16384 are 64", std::to_string(primary->GetInputCount()), "64"},
      {"outputs", std::to_string(primary->GetOutputCount()), "64"},
      {"class and sub type", RecordBytes(primary, 0, 8), "0000000400000003"},
      {"status word", RecordBytes(primary, 46, 4), "00009000"},
      {"capabilities 1024", RecordBytes(primary, 76, 4), "00040000"},
      {"redundant support", Flag(primary->IsSupportRedundantMatrix()), "1"},
      {"MAC bytes zero, text kept", RecordBytes(primary, 40, 6) + " " + primary->GetMACAddress(),
       "000000000000 00-A0-B1-10-20-30"},
      {"serial", primary->GetSerialNumber(), "FC-5001"},
      {"address", redundant->GetIPAddress() + " " + redundant->GetSubNet() + " " + redundant->GetGateway(),
       "10.4.0.11 255.255.255.0 10.4.0.1"},
      {"container aliases",
       frame->GetInputContainer()->GetAlias() + "/" + frame->GetOutputContainer()->GetAlias() + "/" +
           frame->GetMatrixContainer()->GetAlias() + "/" + frame->GetPowerContainer()->GetAlias(),
       "Inputs/Outputs/Matrices/Power Supplies"},
      {"input ports", std::to_string(firstInput->GetFirstInput()) + "-" + std::to_string(firstInput->GetLastInput()),
       "1-16"},
      {"input type", firstInput->GetBoardTypeText(), "HD Input"},
      {"ignored ports",
       Flag(firstInput->IsIgnorePower(1)) + Flag(firstInput->IsIgnorePower(2)) + Flag(firstInput->IsIgnorePower(3)),
       "101"},
      {"empty ignore set", std::to_string(secondInput->GetIgnorePowerCount()), "0"},
      {"output ignored port", std::to_string(output->GetIgnorePowerPort(0)), "16"},
      {"output ports", std::to_string(output->GetFirstOutput()) + "-" + std::to_string(output->GetLastOutput()),
       "1-16"},
      {"matrix stored fields",
       std::to_string(stored.inputOffset + stored.outputOffset + stored.inputCount + stored.outputCount), "0"},
      {"power type", power->GetBoardTypeText(), "PSU 600W"},
      {"no protocol", Flag(primary->GetProtocol() == nullptr), "1"},
  });
}

TEST_F(DeviceFamilyRecords, TheAudioFileRestoresItsFields) {
  const CVkDeviceList devices = Load(Golden("orvik.xml"));
  ASSERT_EQ(devices.size(), 1u);
  auto matrix = As<CVkOrvikMatrix>(devices[0]);
  ASSERT_TRUE(matrix);
  std::vector<std::shared_ptr<CVkOrvikHAPelto>> pairs;
  for (const CVkDevicePtr& child : Children(matrix)) pairs.push_back(As<CVkOrvikHAPelto>(child));
  ASSERT_EQ(pairs.size(), 2u);
  auto pelto = As<CVkOrvikPelto>(Children(pairs[0])[0]);
  auto epelto = As<CVkOrvikPelto>(Children(pairs[1])[0]);
  ASSERT_TRUE(pelto && epelto);
  auto zarns = pelto->GetHAZarn();
  auto saltors = epelto->GetHAZarn();
  ASSERT_TRUE(zarns && saltors);
  auto groupA = pairs[0]->GetSubBoards();
  auto groupB = pairs[1]->GetSubBoards();
  ASSERT_TRUE(groupA && groupB);
  const CVkDeviceList boardsA = Children(groupA), boardsB = Children(groupB);
  ASSERT_EQ(boardsA.size(), 2u);
  ASSERT_EQ(boardsB.size(), 1u);
  auto board = As<CVkOrvikSubBoard>(boardsA[1]);
  ASSERT_TRUE(board);
  const auto fields = board->GetFields();
  CheckRows({
      {"matrix alias", matrix->GetAlias(), "Audio Core"},
      {"matrix IP", matrix->GetIPAddress(), "10.5.0.0"},
      {"enhanced", std::to_string(matrix->IsEnhanced()), "1"},
      {"matrix opened", Flag(matrix->IsOpened()), "1"},
      {"pair IP", pairs[0]->GetIPAddress(), "10.5.1.0"},
      {"kinds", std::to_string(pelto->GetDeviceType()) + "/" + std::to_string(epelto->GetDeviceType()), "25/41"},
      {"Pelto position", Flag(pelto->IsPrimaryController()) + Flag(pelto->IsRedundantController()), "10"},
      {"Pelto address", pelto->GetIPAddress(), "10.5.1.1"},
      {"Zarn roles",
       zarns->GetPrimaryZarn()->GetAlias() + "/" + zarns->GetRedundantZarn()->GetAlias() + "/" +
           zarns->GetActiveZarn()->GetAlias(),
       "Zarn A/Zarn B/Zarn A"},
      {"Saltor kind", std::to_string(Children(saltors)[0]->GetDeviceType()), "42"},
      {"Zarn outputs 16384 are 64", RecordBytes(zarns->GetPrimaryZarn(), 68, 2), "0040"},
      {"Zarn strobe", RecordBytes(zarns->GetPrimaryZarn(), 70, 2), "0001"},
      {"Zarn class and sub type", RecordBytes(zarns->GetPrimaryZarn(), 0, 8), "0000000200000008"},
      {"Saltor sub type", RecordBytes(Children(saltors)[0], 4, 4), "00000009"},
      {"Zarn MAC text", zarns->GetPrimaryZarn()->GetMACAddress(), "00-A0-B1-20-00-01"},
      {"Zarn serial", zarns->GetPrimaryZarn()->GetSerialNumber(), "ZN-0001"},
      {"group alias", groupA->GetAlias(), "I/O Boards"},
      {"board",
       std::to_string(board->GetBoardNumber()) + " " + std::to_string(fields.type) + " " +
           std::to_string(fields.inputStart) + " " + std::to_string(fields.inputCount) + " " +
           std::to_string(fields.outputStart) + " " + std::to_string(fields.outputCount),
       "2 4 16 8 16 8"},
      {"board alias", board->CVkDevice::GetAlias(), ""},
      {"layouts",
       Flag(As<CVkOrvikSubBoard>(boardsA[0])->IsEnhanced()) + Flag(As<CVkOrvikSubBoard>(boardsB[0])->IsEnhanced()),
       "01"},
  });
}

TEST_F(DeviceFamilyRecords, WhatIsWrittenButNeverReadSettlesAfterOneRound) {
  const std::string frames = Golden("frames.xml"), bremt = Golden("bremt.xml");
  const std::string matrix = Golden("matrixframe.xml"), orvik = Golden("orvik.xml");
  const std::string loneEnetDorrin =
      "\t<device>\n\t\t<AutoRestore>false</AutoRestore>\n\t\t<opened>false</opened>\n\t\t<blocked>false</blocked>"
      "\n\t\t<devicetype>Enetdorrin</devicetype>\n\t\t<Alias>Lone</Alias>\n\t\t<Type>RX</Type>"
      "\n\t\t<SWVersion>1</SWVersion>\n\t\t<BootVersion>1</BootVersion>\n\t\t<HWVersion>A</HWVersion>"
      "\n\t\t<Port>10001</Port>\n\t\t<SerialNumber>DR-9</SerialNumber>\n\t\t<MACAddress></MACAddress>"
      "\n\t\t<GUID>DR-9</GUID>\n\t\t<IPAddress>10.2.0.9</IPAddress>\n\t\t<Subnet>255.0.0.0</Subnet>"
      "\n\t\t<Gateway>10.0.0.1</Gateway>\n\t\t<status>192</status>\n\t\t<IsActive>1</IsActive>\n\t</device>\n";
  struct Case {
    const char* what;
    std::string in;
    std::string after;
  };
  const Case cases[] = {
      {"box type TX-RX becomes Unknown", Edited(bremt, {{"<Type>RX</Type>", "<Type>TX-RX</Type>"}}),
       Edited(bremt, {{"<Type>RX</Type>", "<Type>Unknown</Type>"}})},
      {"a blank box alias becomes the model name", Edited(bremt, {{"<Alias>Desk Dorrin</Alias>", "<Alias>  </Alias>"}}),
       Edited(bremt, {{"<Alias>Desk Dorrin</Alias>", "<Alias>Dorrin</Alias>"}})},
      {"the GUID is the serial number again", Edited(bremt, {{"<GUID>DR-1001</GUID>", "<GUID>Other</GUID>"}}), bremt},
      {"a top-level Enetdorrin is gone, USB members lose their addresses",
       Edited(bremt,
              {{"<IPAddress></IPAddress>\n\t\t\t<Subnet></Subnet>\n\t\t\t<Gateway></Gateway>",
                "<IPAddress>10.2.0.9</IPAddress>\n\t\t\t<Subnet>255.0.0.0</Subnet>\n\t\t\t<Gateway>10.0.0.1</Gateway>"},
               {"</devicelist>", loneEnetDorrin + "</devicelist>"}}),
       bremt},
      {"status keeps the expanded bits and the opened flag",
       Edited(frames,
              {{"<status>194</status>", "<status>255</status>"}, {"<status>0</status>", "<status>63</status>"}}),
       frames},
      {"a nested record of another devicetype is a slot",
       Edited(frames, {{"<devicetype>slot</devicetype>", "<devicetype>card</devicetype>"}}), frames},
      {"a loaded Pelto pair reports its primary Pelto's alias and addresses",
       Edited(orvik, {{"<Alias>Pelto</Alias>\n\t\t\t<IPAddress>10.5.1.0</IPAddress>\n\t\t\t<Subnet>255.255.0.0</Subnet>"
                       "\n\t\t\t<Gateway>10.5.0.1</Gateway>",
                       "<Alias>Frame 1</Alias>\n\t\t\t<IPAddress>10.5.1.0</IPAddress>\n\t\t\t<Subnet></Subnet>"
                       "\n\t\t\t<Gateway></Gateway>"}}),
       orvik},
      {"a board's alias and a group's count are not written back",
       Edited(orvik, {{"<devicetype>Orvik_SubBoard</devicetype>",
                       "<devicetype>Orvik_SubBoard</devicetype>\n\t\t\t\t\t<Alias>Board</Alias>"},
                      {"<SlotNum>2</SlotNum>", "<SlotNum>7</SlotNum>"}}),
       orvik},
      {"versions come back empty and SFP modules are gone",
       Edited(matrix,
              {{"<RootVersion></RootVersion>", "<RootVersion>1.2</RootVersion>"},
               {"<ApplicationVersion></ApplicationVersion>", "<ApplicationVersion>5.3</ApplicationVersion>"},
               {"<Version></Version>\n\t\t\t\t<IgnorePower>",
                "<Version>2.0</Version>\n\t\t\t\t\n\t\t\t\t<SFPModule>\n\t\t\t\t\t<SFPOrder>1</SFPOrder>"
                "\n\t\t\t\t\t<SFPVendor>Acme</SFPVendor>\n\t\t\t\t\t<SFPPartNo>X1</SFPPartNo>\n\t\t\t\t</SFPModule>"
                "\n\t\t\t\t<IgnorePower>"}}),
       matrix},
      {"matrix-card numbers are written as 0",
       Edited(matrix,
              {{"<InputOffset>0</InputOffset>\n\t\t\t\t<Outputoffset>0</Outputoffset>\n\t\t\t\t<NumInputs>0</NumInputs>"
                "\n\t\t\t\t<NumOutputs>0</NumOutputs>",
                "<InputOffset>16</InputOffset>\n\t\t\t\t<Outputoffset>32</Outputoffset>\n\t\t\t\t<NumInputs>8"
                "</NumInputs>\n\t\t\t\t<NumOutputs>8</NumOutputs>"}}),
       matrix},
      {"the matrix frame's own flags are not read",
       Edited(matrix, {{"<opened>false</opened>", "<opened>true</opened>"}}), matrix},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RoundTrip(c.in), c.after);
    EXPECT_EQ(RoundTrip(c.after), c.after);
  }
}

TEST_F(DeviceFamilyRecords, FrameAndSlotEdgeCases) {
  const std::string frames = Golden("frames.xml");
  auto slots = [this](const std::string& text) { return Children(Load(text).at(0)); };
  EXPECT_EQ(As<CVkSlot>(slots(Edited(frames, {{"\n\t\t\t<SlotNum>1</SlotNum>", ""}})).at(1))->GetSlotNumber(), 0);
  const CVkDeviceList none = Load(Edited(frames, {{"<status>194</status>", ""}}));
  EXPECT_FALSE(none.at(0)->IsPropertiesExpanded());
  EXPECT_FALSE(none.at(0)->IsIPAddressExpanded());
  // A deleted slot is written all the same.
  CVkDeviceList devices = Load(frames);
  Children(devices[0])[2]->SetDeleted(true);
  EXPECT_NE(Save(devices).find("<SlotNum>2</SlotNum>"), std::string::npos);
}

TEST_F(DeviceFamilyRecords, BoxAndPairEdgeCases) {
  const std::string bremt = Golden("bremt.xml");
  struct Case {
    const char* what;
    std::string text;
    std::function<std::string(const CVkDeviceList&)> read;
    std::string expected;
  };
  auto desk = [](const CVkDeviceList& d) { return As<CVkDorrin>(d.at(0)); };
  auto members = [](const CVkDeviceList& d, size_t pair) { return Children(d.at(pair)); };
  const Case cases[] = {
      {"lower-case rx is not mapped", Edited(bremt, {{"<Type>RX</Type>", "<Type>rx</Type>"}}),
       [&](const CVkDeviceList& d) { return "[" + desk(d)->GetTypeCode() + "]"; }, "[]"},
      {"no status clears both expanded flags", Edited(bremt, {{"\n\t\t<status>192</status>", ""}}),
       [&](const CVkDeviceList& d) {
         return Flag(desk(d)->IsPropertiesExpanded()) + Flag(desk(d)->IsIPAddressExpanded());
       },
       "00"},
      {"no IsActive is not an active member", Edited(bremt, {{"\n\t\t<IsActive>1</IsActive>", ""}}),
       [&](const CVkDeviceList& d) { return std::to_string(desk(d)->GetMemberActive()); }, "0"},
      {"port 70000 keeps its low 16 bits", Edited(bremt, {{"<Port>2</Port>", "<Port>70000</Port>"}}),
       [&](const CVkDeviceList& d) { return std::to_string(desk(d)->GetPortNumber()); }, "4464"},
      {"port -1 is 65535", Edited(bremt, {{"<Port>2</Port>", "<Port>-1</Port>"}}),
       [&](const CVkDeviceList& d) { return std::to_string(desk(d)->GetPortNumber()); }, "65535"},
      {"USB member addresses are not read",
       Edited(bremt, {{"<IPAddress></IPAddress>", "<IPAddress>10.9.9.9</IPAddress>"}}),
       [&](const CVkDeviceList& d) { return "[" + CVkDevicePtr(members(d, 1).at(0))->CVkDevice::GetIPAddress() + "]"; },
       "[]"},
      {"a Palvey record in a Dorrin pair, a capital Dorrin and a nested device are skipped",
       Edited(bremt, {{"<devicetype>Enetdorrin</devicetype>", "<devicetype>Palvey</devicetype>"},
                      {"<devicetype>dorrin</devicetype>\n\t\t\t<Alias>Link 1</Alias>",
                       "<devicetype>Dorrin</devicetype>\n\t\t\t<Alias>Link 1</Alias>"},
                      {"<devicetype>PalveyDL</devicetype>",
                       "<devicetype>PalveyDL</devicetype><device><devicetype>EnetPalvey</devicetype></device>"}}),
       [&](const CVkDeviceList& d) {
         return std::to_string(members(d, 1).size()) + " " + std::to_string(members(d, 2).size());
       },
       "0 2"},
      {"a blocked pair's members are not blocked",
       Edited(bremt, {{"<blocked>false</blocked>\n\t\t<devicetype>HADorrin</devicetype>",
                       "<blocked>true</blocked>\n\t\t<devicetype>HADorrin</devicetype>"}}),
       [&](const CVkDeviceList& d) { return Flag(d.at(1)->IsBlocked()) + Flag(members(d, 1).at(0)->IsBlocked()); },
       "10"},
      {"of two active members the first is the active one",
       Edited(bremt, {{"<status>0</status>\n\t\t\t<IsActive>0</IsActive>",
                       "<status>0</status>\n\t\t\t<IsActive>1</IsActive>"}}),
       [&](const CVkDeviceList& d) {
         return Flag(As<CVkHADorrin>(d.at(1))->FindActiveMember() == members(d, 1).at(0));
       },
       "1"},
      {"without an active member the pair reports its own alias",
       Edited(bremt, {{"<status>192</status>\n\t\t\t<IsActive>1</IsActive>\n\t\t</"
                       "device>\n\t\t<device>\n\t\t\t<devicetype>Enetdorrin",
                       "<status>192</status>\n\t\t\t<IsActive>0</IsActive>\n\t\t</"
                       "device>\n\t\t<device>\n\t\t\t<devicetype>Enetdorrin"},
                      {"<Alias>Link 1</Alias>", "<Alias>Pair own</Alias>"}}),
       [&](const CVkDeviceList& d) { return d.at(1)->GetAlias(); }, "Pair own"},
      {"a blank pair alias keeps it empty", Edited(bremt, {{"<Alias>Link 1</Alias>", "<Alias> </Alias>"}}),
       [&](const CVkDeviceList& d) { return "[" + d.at(1)->CVkDevice::GetAlias() + "]"; }, "[]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CVkDeviceList devices = Load(c.text);
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(c.read(devices), c.expected);
  }
}

TEST_F(DeviceFamilyRecords, APairWithoutMembersAndAForeignChild) {
  auto pair = std::make_shared<CVkHADorrin>();
  pair->SetSerialNumber("DR-7");
  const std::string fields =
      "<AutoRestore>false</AutoRestore>\n\t\t<opened>false</opened>\n\t\t<blocked>false</blocked>\n\t\t"
      "<devicetype>HADorrin</devicetype>\n\t\t<Alias></Alias>\n\t\t<Type>Unknown</Type>\n\t\t<SWVersion></SWVersion>"
      "\n\t\t<BootVersion></BootVersion>\n\t\t<HWVersion></HWVersion>\n\t\t<SerialNumber>DR-7</SerialNumber>"
      "\n\t\t<MACAddress></MACAddress>\n\t\t<GUID>DR-7</GUID>\n\t\t<IPAddress></IPAddress>\n\t\t<Subnet></Subnet>"
      "\n\t\t<Gateway></Gateway>\n\t\t";
  EXPECT_EQ(Save({pair}), "<devicelist>\n\t<device>\n\t\t" + fields + "\n\t</device>\n</devicelist>");
  // A child the pair does not write is a line holding two tabs.
  pair->AddChildDevice(std::make_shared<CVkSlot>());
  EXPECT_EQ(Save({pair}), "<devicelist>\n\t<device>\n\t\t" + fields + "\n\t\t\n\t</device>\n</devicelist>");
}

namespace {

// The body of a golden file: its records without the root element.
std::string Body(const std::string& file) {
  const std::string open = "<devicelist>\n", close = "</devicelist>";
  return file.substr(open.size(), file.size() - open.size() - close.size());
}

// A frame controller's entity record, written byte by byte from its table.
P2EntityRecord FrameControllerRecord() {
  P2EntityRecord r{};
  const std::pair<size_t, std::vector<uint8_t>> fields[] = {
      {0, {0x00, 0x00, 0x00, 0x04}},               // class 4 "Controller"
      {4, {0x00, 0x00, 0x00, 0x03}},               // sub type 3 "Frame"
      {8, {'F', 'C', '-', '9'}},                   // serial
      {40, {0x00, 0xA0, 0xB1, 0x10, 0x20, 0x30}},  // MAC
      {46, {0x00, 0x00, 0x90, 0x80}},              // primary, active, bit 7
      {66, {0x00, 0x10}},                          // 16 inputs
      {68, {0x00, 0x40}},                          // 64 outputs
      {70, {0x00, 0x01}},                          // strobe 1
      {74, {0x00, 0x20}},                          // output offset 32
      {76, {0x00, 0x04, 0x00, 0x00}},              // capabilities
  };
  for (const auto& [offset, bytes] : fields) std::copy(bytes.begin(), bytes.end(), r.begin() + offset);
  return r;
}

}  // namespace

TEST_F(DeviceFamilyRecords, BuiltDevicesSaveToTheirExpectedFiles) {
  auto frame = std::make_shared<CVkMatrixFrame>();
  auto pair = std::make_shared<CVkHAFrameController>();
  auto controller = std::make_shared<CVkFrameController>();
  const P2EntityRecord record = FrameControllerRecord();
  controller->SetEntityRecord(record.data(), record.size());
  controller->SetAlias("FC A");
  controller->SetIPAddress("10.4.0.10");
  frame->AddChildDevice(pair);
  pair->AddChildDevice(controller);
  EXPECT_EQ(
      Save({frame}),
      "<devicelist>\n\t<device>\n\t\t<AutoRestore>false</AutoRestore>\n\t\t<opened>false</opened>"
      "\n\t\t<blocked>false</blocked>\n\t\t<devicetype>MatrixFrame</devicetype>\n\t\t<device>"
      "\n\t\t\t<devicetype>HAFrameController</devicetype>\n\t\t\t<AutoRestore>false</AutoRestore>"
      "\n\t\t\t<opened>false</opened>\n\t\t\t<blocked>false</blocked>\n\t\t\t<Alias>FC A</Alias>"
      "\n\t\t\t<InputCardSize>0</InputCardSize>\n\t\t\t<OutputCardSize>0</OutputCardSize>"
      "\n\t\t\t<MatrixCardSize>0</MatrixCardSize>\n\t\t\t<PowerCardSize>0</PowerCardSize>"
      "\n\t\t\t<device>\n\t\t\t\t<devicetype>FrameController</devicetype>\n\t\t\t\t<IPAddress>10.4.0.10</IPAddress>"
      "\n\t\t\t\t<Subnet></Subnet>\n\t\t\t\t<Gateway></Gateway>\n\t\t\t\t<SerialNum>FC-9</SerialNum>"
      "\n\t\t\t\t<MacAddress>00-A0-B1-10-20-30</MacAddress>\n\t\t\t\t<Type>Controller</Type>"
      "\n\t\t\t\t<SubType>Frame</SubType>\n\t\t\t\t<Status>-2138046464</Status>\n\t\t\t\t<NumInputs>4096</NumInputs>"
      "\n\t\t\t\t<NumOutputs>16384</NumOutputs>\n\t\t\t\t<Strobe>256</Strobe>\n\t\t\t\t<InputOffset>0</InputOffset>"
      "\n\t\t\t\t<Outputoffset>8192</Outputoffset>\n\t\t\t\t<Capabilities>1024</Capabilities>"
      "\n\t\t\t\t<RootVersion></RootVersion>\n\t\t\t\t<InstallerVersion></InstallerVersion>"
      "\n\t\t\t\t<ApplicationVersion></ApplicationVersion>\n\t\t\t</device>\n\t\t\t</device></device>"
      "\n</devicelist>");

  // A pair without members: its fields, then "\n", "\t" and "\t\t".
  auto lonely = std::make_shared<CVkMatrixFrame>();
  lonely->AddChildDevice(std::make_shared<CVkHAFrameController>());
  const std::string text = Save({lonely});
  EXPECT_NE(text.find("<PowerCardSize>0</PowerCardSize>\n\t\t\t</device></device>"), std::string::npos) << text;
  EXPECT_NE(text.find("<Alias>Frame Controller</Alias>"), std::string::npos) << text;

  // A Zarn controller of 64 outputs with bit 7 of its status word.
  auto matrix = std::make_shared<CVkOrvikMatrix>();
  matrix->SetAlias("Audio");
  EXPECT_EQ(
      Save({matrix}),
      "<devicelist>\n\t<device>\n\t\t<AutoRestore>false</AutoRestore>\n\t\t<opened>false</opened>"
      "\n\t\t<blocked>false</blocked>\n\t\t<devicetype>OrvikMatrix</devicetype>\n\t\t<Alias>Audio</Alias>"
      "\n\t\t<IPAddress></IPAddress>\n\t\t<Subnet></Subnet>\n\t\t<Gateway></Gateway>\n\t\t<IsEPelto>false</IsEPelto>"
      "\n\t\n\t</device>\n</devicelist>");
  auto peltos = std::make_shared<CVkOrvikHAPelto>();
  auto pelto = std::make_shared<CVkOrvikPelto>();
  auto zarns = std::make_shared<CVkOrvikHAZarn>();
  auto zarn = std::make_shared<CVkOrvikZarn>();
  P2EntityRecord zarnRecord{};
  zarnRecord[48] = 0x90;
  zarnRecord[49] = 0x80;
  zarnRecord[69] = 0x40;
  zarn->SetEntityRecord(zarnRecord.data(), zarnRecord.size());
  matrix->AddChildDevice(peltos);
  peltos->AddChildDevice(pelto);
  pelto->AddChildDevice(zarns);
  zarns->AddChildDevice(zarn);
  const std::string audio = Save({matrix});
  EXPECT_NE(audio.find("\n\t\t\t\t\t\t<Status>-2138046464</Status>\n\t\t\t\t\t\t<Strobe>0</Strobe>"
                       "\n\t\t\t\t\t\t<InputOffset>0</InputOffset>\n\t\t\t\t\t\t<Outputoffset>0</Outputoffset>"
                       "\n\t\t\t\t\t\t<NumInputs>0</NumInputs>\n\t\t\t\t\t\t<NumOutputs>16384</NumOutputs>"
                       "\n\t\t\t\t\t\t<Capabilities>0</Capabilities>\n\t\t\t\t\t\t\n\t\t\t\t\t</device>"),
            std::string::npos)
      << audio;
  const CVkDeviceList loaded = Load(audio);
  auto back = As<CVkOrvikHAZarn>(Children(Children(Children(loaded.at(0)).at(0)).at(0)).at(0));
  ASSERT_TRUE(back);
  EXPECT_EQ(RecordBytes(back->GetPrimaryZarn(), 46, 4), "00009080");
  EXPECT_EQ(RecordBytes(back->GetPrimaryZarn(), 68, 2), "0040");
}

// Each raw entity field of a frame controller and of a Zarn controller, with
// bytes of its own, is written under its element (the stored bytes read as a
// little-endian number) and read back to its offset.
TEST_F(DeviceFamilyRecords, RouterControllerFieldsLieAtTheirRecordOffsets) {
  struct Field {
    const char* element;
    size_t offset;
    std::vector<uint8_t> bytes;
    const char* text;
  };
  const Field fields[] = {
      {"Status", 46, {0x00, 0x00, 0x90, 0x80}, "-2138046464"},
      {"NumInputs", 66, {0x00, 0x02}, "512"},
      {"NumOutputs", 68, {0x00, 0x03}, "768"},
      {"Strobe", 70, {0x00, 0x04}, "1024"},
      {"InputOffset", 72, {0x00, 0x05}, "1280"},
      {"Outputoffset", 74, {0x00, 0x06}, "1536"},
      {"Capabilities", 76, {0x00, 0x00, 0x00, 0x07}, "117440512"},
  };
  P2EntityRecord record{};
  for (const Field& f : fields) std::copy(f.bytes.begin(), f.bytes.end(), record.begin() + f.offset);

  auto frame = std::make_shared<CVkMatrixFrame>();
  auto framePair = std::make_shared<CVkHAFrameController>();
  auto frameController = std::make_shared<CVkFrameController>();
  frameController->SetEntityRecord(record.data(), record.size());
  frame->AddChildDevice(framePair);
  framePair->AddChildDevice(frameController);

  auto matrix = std::make_shared<CVkOrvikMatrix>();
  auto peltos = std::make_shared<CVkOrvikHAPelto>();
  auto pelto = std::make_shared<CVkOrvikPelto>();
  auto zarns = std::make_shared<CVkOrvikHAZarn>();
  auto zarn = std::make_shared<CVkOrvikZarn>();
  zarn->SetEntityRecord(record.data(), record.size());
  matrix->AddChildDevice(peltos);
  peltos->AddChildDevice(pelto);
  pelto->AddChildDevice(zarns);
  zarns->AddChildDevice(zarn);

  struct Case {
    const char* what;
    CVkDevicePtr top;
    std::function<CVkDevicePtr(const CVkDevicePtr&)> controllerOf;
  };
  const Case cases[] = {
      {"frame controller", frame,
       [](const CVkDevicePtr& top) { return Children(As<CVkMatrixFrame>(top)->GetHAFrameController()).at(0); }},
      {"Zarn controller", matrix,
       [](const CVkDevicePtr& top) { return Children(Children(Children(top).at(0)).at(0)).at(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = Save({c.top});
    for (const Field& f : fields)
      EXPECT_NE(text.find(std::string("<") + f.element + ">" + f.text + "</" + f.element + ">"), std::string::npos)
          << f.element << "\n"
          << text;
    const CVkDeviceList loaded = Load(text);
    ASSERT_EQ(loaded.size(), 1u);
    CVkDevicePtr controller = c.controllerOf(loaded[0]);
    if (auto pair = As<CVkOrvikHAZarn>(controller)) controller = pair->GetPrimaryZarn();
    ASSERT_TRUE(As<CVkP2Controller>(controller));
    P2EntityRecord back{};
    As<CVkP2Controller>(controller)->GetEntityRecord(back);
    for (const Field& f : fields)
      EXPECT_EQ(std::vector<uint8_t>(back.begin() + f.offset, back.begin() + f.offset + f.bytes.size()), f.bytes)
          << f.element;
  }
}

TEST_F(DeviceFamilyRecords, TheCardCountCheckDropsTheWholeMatrixFrameQuietly) {
  const std::string frames = Golden("frames.xml"), matrix = Golden("matrixframe.xml");
  auto file = [&](const std::string& edited) {
    return "<devicelist>\n" + Body(frames) + Body(edited) + "</devicelist>";
  };
  const std::string secondPair =
      "\n\t\t<device><devicetype>HAFrameController</devicetype><InputCardSize>2</InputCardSize>"
      "<OutputCardSize>1</OutputCardSize><MatrixCardSize>1</MatrixCardSize><PowerCardSize>1</PowerCardSize></device>";
  struct Case {
    const char* what;
    std::string matrix;
    bool stays;
  };
  const Case cases[] = {
      {"counts that match", matrix, true},
      {"one input card too few", Edited(matrix, {{"<InputCardSize>2<", "<InputCardSize>3<"}}), false},
      {"one input card too many", Edited(matrix, {{"<InputCardSize>2<", "<InputCardSize>1<"}}), false},
      {"one power card too many", Edited(matrix, {{"<PowerCardSize>1<", "<PowerCardSize>0<"}}), false},
      {"a missing count", Edited(matrix, {{"\n\t\t\t<MatrixCardSize>1</MatrixCardSize>", ""}}), false},
      {"the later of two pairs counts",
       Edited(matrix,
              {{"<InputCardSize>2<", "<InputCardSize>0<"},
               {"\n\t\t<device>\n\t\t\t<devicetype>Frame", secondPair + "\n\t\t<device>\n\t\t\t<devicetype>Frame"}}),
       true},
      {"a card record with a devicetype is a card",
       Edited(matrix, {{"<SlotNum>1</SlotNum>\n\t\t\t\t<Type>PSU",
                        "<devicetype>x</devicetype><SlotNum>1</SlotNum>\n\t\t\t\t<Type>PSU"}}),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = vktest::LogText();
    const CVkDeviceList devices = Load(file(c.matrix));
    EXPECT_EQ(vktest::LogText(), before) << "nothing is reported";
    ASSERT_EQ(devices.size(), c.stays ? 3u : 2u);
    EXPECT_EQ(Save({devices[0], devices[1]}), frames) << "nothing else is lost";
    if (c.stays) {
      EXPECT_EQ(As<CVkMatrixFrame>(devices[2])->GetPowerCardCount(), 1);
    }
  }
  // Without a pair the frame stays only while its containers are empty.
  const char* noPair =
      "<devicelist><device><devicetype>MatrixFrame</devicetype><device><devicetype>FrameController_Inputs"
      "</devicetype></device>%s</device></devicelist>";
  char text[400];
  std::snprintf(text, sizeof text, noPair, "");
  EXPECT_EQ(Load(text).size(), 1u);
  std::snprintf(text, sizeof text, noPair, "<device><devicetype>FrameController_Powers</devicetype><device/></device>");
  EXPECT_EQ(Load(text).size(), 0u);
}

TEST_F(DeviceFamilyRecords, AMatrixFrameWithoutItsPairIsLeftOutOfTheFileWithOneLogLine) {
  const std::string frames = Golden("frames.xml");
  const struct Case {
    const char* what;
    const char* frame;
  } cases[] = {
      {"no pair at all", "<device><devicetype>MatrixFrame</devicetype></device>"},
      {"a misspelled pair",
       "<device><devicetype>MatrixFrame</devicetype><device><devicetype>HAFrameControler</devicetype>"
       "<InputCardSize>0</InputCardSize><device><devicetype>FrameController</devicetype></device></device></device>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CVkDeviceList loaded = Load("<devicelist>\n" + Body(frames) + c.frame + "</devicelist>");
    ASSERT_EQ(loaded.size(), 3u);
    for (int round = 0; round < 2; ++round) {
      const std::string before = vktest::LogText();
      const std::string text = Save({loaded[0], loaded[2], loaded[1]});
      const std::string log = vktest::LogText().substr(before.size());
      // The frame's line keeps only its "\t", as any record left out does.
      const std::string second = "\t<device>\n\t\t<AutoRestore>false</AutoRestore>";
      EXPECT_EQ(text, Edited(frames, {{second, "\t" + second}}));
      EXPECT_EQ(vktest::CountOccurrences(log, "\n"), 1u) << log;
      EXPECT_EQ(vktest::CountOccurrences(log,
                                         "CVkDBDeviceLoader::SaveDevices: the matrix frame at place 2 of the device "
                                         "list has no frame-controller pair and is not saved."),
                1u)
          << log;
      EXPECT_EQ(vktest::CountOccurrences(log, "Exception"), 0u) << log;
    }
  }
}

TEST_F(DeviceFamilyRecords, MatrixFrameEdgeCases) {
  const std::string matrix = Golden("matrixframe.xml");
  const CVkDeviceList noAlias = Load(Edited(matrix, {{"<Alias>Frame Controller</Alias>", "<Alias></Alias>"}}));
  EXPECT_EQ(As<CVkMatrixFrame>(noAlias.at(0))->GetHAFrameController()->CVkDevice::GetAlias(), "Frame Controller");
  // Ports 3, 1 and 3 are written back as 1 and 3.
  EXPECT_EQ(RoundTrip(Edited(matrix, {{"<Port>1</Port>\n\t\t\t\t\t<Port>3</Port>",
                                       "<Port>3</Port>\n\t\t\t\t\t<Port>1</Port>\n\t\t\t\t\t<Port>3</Port>"}})),
            matrix);
  // A port that is not a number is port 0.
  const CVkDeviceList odd = Load(Edited(matrix, {{"<Port>16</Port>", "<Port>x</Port>"}}));
  EXPECT_TRUE(As<CVkMatrixFrame>(odd.at(0))->GetOutputCard(1)->IsIgnorePower(0));
  // A loaded frame saved again before its controllers answer still loads.
  const CVkDeviceList loaded = Load(matrix);
  EXPECT_EQ(Load(Save(loaded)).size(), 1u);
}

TEST_F(DeviceFamilyRecords, AudioEdgeCases) {
  const std::string orvik = Golden("orvik.xml");
  struct Case {
    const char* what;
    std::string text;
    std::function<std::string(const CVkDevicePtr&)> read;
    std::string expected;
  };
  auto pair = [](const CVkDevicePtr& m, size_t i) { return As<CVkOrvikHAPelto>(Children(m).at(i)); };
  auto firstPelto = [&](const CVkDevicePtr& m) { return As<CVkOrvikPelto>(Children(pair(m, 0)).at(0)); };
  auto firstZarn = [&](const CVkDevicePtr& m) { return firstPelto(m)->GetHAZarn()->GetPrimaryZarn(); };
  const Case cases[] = {
      {"other child kinds of a pair are skipped", Edited(orvik, {{"<devicetype>Pelto<", "<devicetype>pelto<"}}),
       [&](const CVkDevicePtr& m) { return std::to_string(Children(pair(m, 0)).size()); }, "1"},
      {"an EPelto before the group sets the layout", Edited(orvik, {{"<devicetype>Pelto<", "<devicetype>EPelto<"}}),
       [&](const CVkDevicePtr& m) {
         return Flag(As<CVkOrvikSubBoard>(Children(pair(m, 0)->GetSubBoards()).at(0))->IsEnhanced());
       },
       "1"},
      {"IsRedundant 1 is the redundant position", Edited(orvik, {{"<IsRedundant>0<", "<IsRedundant>1<"}}),
       [&](const CVkDevicePtr& m) {
         return Flag(firstPelto(m)->IsRedundantController()) + Flag(firstPelto(m)->IsPrimaryController());
       },
       "10"},
      {"a board type keeps its low 16 bits", Edited(orvik, {{"<Boardtype>3<", "<Boardtype>70000<"}}),
       [&](const CVkDevicePtr& m) {
         return std::to_string(As<CVkOrvikSubBoard>(Children(pair(m, 0)->GetSubBoards()).at(0))->GetBoardType());
       },
       "4464"},
      {"an unknown class name is class 0", Edited(orvik, {{"<Type>Matrix<", "<Type>Router<"}}),
       [&](const CVkDevicePtr& m) { return RecordBytes(firstZarn(m), 0, 8); }, "0000000000000000"},
      {"a sub type of another class is 0", Edited(orvik, {{"<SubType>Standard Orvik<", "<SubType>Frame<"}}),
       [&](const CVkDevicePtr& m) { return RecordBytes(firstZarn(m), 4, 4); }, "00000000"},
      {"a board without alias has none", orvik,
       [&](const CVkDevicePtr& m) { return "[" + Children(pair(m, 0)->GetSubBoards()).at(0)->GetAlias() + "]"; }, "[]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CVkDeviceList devices = Load(c.text);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(c.read(devices[0]), c.expected);
  }
  // The group before an EPelto keeps the plain layout; one after it does not.
  const CVkDeviceList order = Load(
      "<devicelist><device><devicetype>OrvikMatrix</devicetype><device>"
      "<device><devicetype>Orvik_SubBoards</devicetype><device/></device><device><devicetype>EPelto</devicetype></"
      "device>"
      "<device><devicetype>Orvik_SubBoards</devicetype><device/></device></device></device></devicelist>");
  const CVkDeviceList groups = Children(Children(order.at(0)).at(0));
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_FALSE(As<CVkOrvikSubBoard>(Children(groups[0]).at(0))->IsEnhanced());
  EXPECT_TRUE(As<CVkOrvikSubBoard>(Children(groups[2]).at(0))->IsEnhanced());
  // The next save writes an unknown class as "Unknown".
  const std::string again = RoundTrip(Edited(orvik, {{"<Type>Matrix<", "<Type>Router<"}}));
  EXPECT_NE(again.find("<Type>Unknown</Type>\n\t\t\t\t\t\t<SubType>Unknown</SubType>"), std::string::npos);
}

namespace {

struct Failure : std::runtime_error {
  Failure() : std::runtime_error("test failure") {}
};

struct FailingEnetDorrin : CVkEthernetDorrin {
  void SetIPAddress(const std::string&) override { throw Failure(); }
};
struct FailingFrameController : CVkFrameController {
  void SetGateway(const std::string&) override { throw Failure(); }
};
struct FailingZarnReader : CVkOrvikZarn {
  void SetSubNet(const std::string&) override { throw Failure(); }
};
struct FailingDorrinMember : CVkDorrin {
  std::string GetAlias() const override { throw Failure(); }
};
struct FailingFrameControllerWriter : CVkFrameController {
  std::string GetSubNet() const override { throw Failure(); }
};
struct FailingZarnWriter : CVkOrvikZarn {
  std::string GetGateway() const override { throw Failure(); }
};

// The record of the n-th "device" element below the root, depth first, whose
// "devicetype" is the text.
pugi::xml_node FindRecord(const pugi::xml_document& doc, const char* type) {
  return doc.find_node([type](const pugi::xml_node& n) {
    return std::string_view(n.name()) == "device" && std::string_view(n.child_value("devicetype")) == type;
  });
}

}  // namespace

TEST_F(DeviceFamilyRecords, AFailingReaderKeepsWhatItReadAndReportsOnce) {
  pugi::xml_document bremt, matrix, orvik;
  ASSERT_TRUE(bremt.load_string(Golden("bremt.xml").c_str()));
  ASSERT_TRUE(matrix.load_string(Golden("matrixframe.xml").c_str()));
  ASSERT_TRUE(orvik.load_string(Golden("orvik.xml").c_str()));
  CVkDBDeviceLoader loader;

  const std::string before = vktest::LogText();
  auto box = std::make_shared<FailingEnetDorrin>();
  EXPECT_EQ(loader.LoadEnetDorrin(box, FindRecord(bremt, "Enetdorrin")), 0);
  auto controller = std::make_shared<FailingFrameController>();
  EXPECT_EQ(loader.LoadFrmCtrl(controller, FindRecord(matrix, "FrameController")), 0);
  auto zarn = std::make_shared<FailingZarnReader>();
  EXPECT_EQ(loader.LoadOrvikZarn(zarn, FindRecord(orvik, "Zarn")), 0);
  const std::string log = vktest::LogText().substr(before.size());

  CheckRows({
      {"box: read before the failure",
       box->GetAlias() + " " + std::to_string(box->GetPort()) + " " + box->GetSerialNumberText(),
       "Link 1 spare 10001 DR-2002"},
      {"box: not read after it", std::to_string(box->GetMemberActive()), "1"},
      {"controller: read before", controller->GetIPAddress() + " " + controller->GetSubNet(),
       "10.4.0.10 255.255.255.0"},
      {"controller: no record", RecordBytes(controller, 70, 2), "0000"},
      {"Zarn: read before", zarn->GetAlias() + " " + zarn->GetIPAddress(), "Zarn A 10.5.1.10"},
      {"Zarn: no record", RecordBytes(zarn, 68, 2), "0000"},
  });
  for (const char* trace : {"CVkDBDeviceLoader::LoadEnetDorrin()", "CVkDBDeviceLoader::LoadFrmCtrl()",
                            "CVkDBDeviceLoader::LoadOrvikZarn()"})
    EXPECT_EQ(vktest::CountOccurrences(log, trace), 1u) << trace << "\n" << log;
}

TEST_F(DeviceFamilyRecords, AFailingTopWriterLeavesOutItsDeviceOnly) {
  const CVkDeviceList frames = Load(Golden("frames.xml"));
  // A Dorrin pair whose standby member cannot give its alias.
  auto pair = std::make_shared<CVkHADorrin>();
  auto member = std::make_shared<FailingDorrinMember>();
  member->SetMemberActive(0);
  pair->AddChildDevice(member);
  // A matrix frame whose controller cannot give its subnet.
  auto frame = std::make_shared<CVkMatrixFrame>();
  auto controllers = std::make_shared<CVkHAFrameController>();
  frame->AddChildDevice(controllers);
  controllers->AddChildDevice(std::make_shared<FailingFrameControllerWriter>());

  const std::string before = vktest::LogText();
  const std::string text = Save({frames[0], pair, frame, frames[1]});
  const std::string log = vktest::LogText().substr(before.size());
  const std::string expected = Golden("frames.xml");
  // Each failed record leaves only its "\t" in the root.
  const std::string second =
      "\t<device>\n\t\t<AutoRestore>false</AutoRestore>\n\t\t<opened>false</opened>"
      "\n\t\t<blocked>false</blocked>\n\t\t<devicetype>frame</devicetype>\n\t\t<IP>10.1.0.21";
  EXPECT_EQ(text, Edited(expected, {{second, "\t\t" + second}}));
  EXPECT_EQ(vktest::CountOccurrences(log, "CVkDBDeviceLoader::SaveDorrin()"), 1u) << log;
  EXPECT_EQ(vktest::CountOccurrences(log, "CVkDBDeviceLoader::SaveFrmCtrl()"), 1u) << log;
}

TEST_F(DeviceFamilyRecords, AFailingNestedAudioWriterLeavesItsHalfWrittenElement) {
  auto matrix = std::make_shared<CVkOrvikMatrix>();
  auto peltos = std::make_shared<CVkOrvikHAPelto>();
  auto pelto = std::make_shared<CVkOrvikPelto>();
  auto zarns = std::make_shared<CVkOrvikHAZarn>();
  auto zarn = std::make_shared<FailingZarnWriter>();
  matrix->AddChildDevice(peltos);
  peltos->AddChildDevice(pelto);
  pelto->AddChildDevice(zarns);
  zarns->AddChildDevice(zarn);
  zarn->SetPositionBits(P2_STATUS_PRIMARY);
  const std::string before = vktest::LogText();
  const std::string text = Save({matrix});
  const std::string log = vktest::LogText().substr(before.size());
  const std::string half =
      "\n\t\t\t\t\t<device>\n\t\t\t\t\t\t<AutoRestore>false</AutoRestore>\n\t\t\t\t\t\t<opened>false</opened>"
      "\n\t\t\t\t\t\t<blocked>false</blocked>\n\t\t\t\t\t\t<devicetype>Zarn</devicetype></device>\n\t\t\t\t</device>";
  EXPECT_NE(text.find(half), std::string::npos) << text;
  EXPECT_NE(text.find("<devicetype>OrvikMatrix</devicetype>"), std::string::npos);
  EXPECT_EQ(vktest::CountOccurrences(log, "CVkDBDeviceLoader::SaveOrvikZarn()"), 1u) << log;
}

namespace {

// An input card's board record: model code, flags and 16-bit words
// {offset, value}, big-endian as the controller sends them.
p2_present_board_data InputCardRecord(uint16_t model, uint32_t flags,
                                      std::initializer_list<std::pair<size_t, uint16_t>> words) {
  p2_present_board_data r{};
  auto put16 = [&r](size_t at, uint16_t v) {
    r.bytes[at] = static_cast<uint8_t>(v >> 8);
    r.bytes[at + 1] = static_cast<uint8_t>(v);
  };
  put16(0, 1);  // board 1
  put16(4, 1);  // kind 1: input
  put16(14, static_cast<uint16_t>(flags >> 16));
  put16(16, static_cast<uint16_t>(flags));
  put16(18, model);
  for (const auto& [at, v] : words) put16(at, v);
  return r;
}

}  // namespace

TEST_F(DeviceFamilyRecords, FiberCardsWriteTheirKnownWarmSFPModules) {
  // The shipped vendor table in the workspace folder, read on first use.
  CVkWorkSpace* workspace = CVkWorkSpace::GetInstance();
  if (workspace->GetSFPVenderPath().empty() || !fs::exists(workspace->GetWorkSpaceFolder())) {
    fs::create_directories(workspace->GetWorkSpaceFolder());
    workspace->LoadWorkSpace();
  }
  fs::copy_file(fs::path(VK_TEST_DATA_DIR) / "sfp" / "SFPVender.xml", workspace->GetSFPVenderPath(),
                fs::copy_options::overwrite_existing);
  ASSERT_NE(CVkSFPVenderManager::GetInstance()->FindVender(0x1A2B), nullptr);

  // Modules of 7 words from offset 40: vendor key, then temperature.
  const std::initializer_list<std::pair<size_t, uint16_t>> modules = {
      {40, 0x1A2B},  {42, 0x1A80},  // module 0: Optica, 26 degrees
      {54, 0xD256},  {56, 0x1A80},  // no module fitted
      {68, 0x00C4},  {70, 0x0080},  // Lumen at 0.5 degrees: no reading
      {82, 0x7F3E},  {84, 0x2000},  // module 3: Brightwave, 32 degrees
      {96, 0x9999},  {98, 0x2000},  // a key not in the table
      {110, 0xFFFF}, {112, 0x2000}  // no module
  };
  struct Case {
    const char* what;
    p2_present_board_data record;
    std::string between;  // from "</Version>" to "<IgnorePower>"
  };
  const Case cases[] = {
      {"a powered fiber card", InputCardRecord(140, 0x40000000, modules),
       "\n\t\t\t\t\n\t\t\t\t<SFPModule>\n\t\t\t\t\t<SFPOrder>1</SFPOrder>\n\t\t\t\t\t<SFPVendor>Optica</SFPVendor>"
       "\n\t\t\t\t\t<SFPPartNo>OP-1310-LC</SFPPartNo>\n\t\t\t\t</SFPModule>\n\t\t\t\t<SFPModule>"
       "\n\t\t\t\t\t<SFPOrder>4</SFPOrder>\n\t\t\t\t\t<SFPVendor>Brightwave</SFPVendor>\n\t\t\t\t\t<SFPPartNo>BW 3G"
       "</SFPPartNo>\n\t\t\t\t</SFPModule>\n\t\t\t\t"},
      {"an unpowered fiber card", InputCardRecord(140, 0x40000020, modules), "\n\t\t\t\t"},
      {"a card without a fiber parser", InputCardRecord(30, 0x40000000, modules), "\n\t\t\t\t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto frame = std::make_shared<CVkMatrixFrame>();
    frame->AddChildDevice(std::make_shared<CVkHAFrameController>());
    auto inputs = std::make_shared<CVkFrameControllerSubBoards>(1);
    frame->AddChildDevice(inputs);
    auto card = std::make_shared<CVkFrameControllerInput>();
    inputs->AddChildDevice(card);
    card->SetBoardNumber(1);
    card->SetBoardData(c.record);
    const std::string text = Save({frame});
    const size_t from = text.find("</Version>"), to = text.find("<IgnorePower>");
    ASSERT_NE(from, std::string::npos) << text;
    ASSERT_NE(to, std::string::npos) << text;
    EXPECT_EQ(text.substr(from + 10, to - from - 10), c.between);
  }
}

namespace {

// The standalone file's pair record, with the line that leads to it.
std::string SAPair(const std::string& sa) {
  const size_t start = sa.find("\n\t\t\t\t<device>");
  const size_t end = sa.find("</device><device>") + std::string("</device>").size();
  return sa.substr(start, end - start);
}

// The standalone file's last board record (board 3).
std::string SABoard3(const std::string& sa) {
  const size_t start = sa.rfind("<device>");
  const size_t end = sa.rfind("</device></device>") + std::string("</device>").size();
  return sa.substr(start, end - start);
}

struct FailingSAZarnReader : CVkOrvikSAZarn {
  void SetSubNet(const std::string&) override { throw Failure(); }
};
struct FailingSAZarnWriter : CVkOrvikSAZarn {
  std::string GetGateway() const override { throw Failure(); }
};

}  // namespace

TEST_F(DeviceFamilyRecords, TheStandaloneAudioFileLoadsSavesBackAndRestoresItsFields) {
  const std::string sa = Golden("orvik_sa.xml");
  EXPECT_EQ(RoundTrip(sa), sa);
  const CVkDeviceList devices = Load(sa);
  ASSERT_EQ(devices.size(), 1u);
  auto matrix = As<CVkOrvikSAMatrix>(devices[0]);
  ASSERT_TRUE(matrix);
  auto pair = matrix->GetSAHAZarn();
  ASSERT_TRUE(pair);
  auto primary = pair->GetPrimaryZarn(), redundant = pair->GetRedundantZarn();
  auto board2 = matrix->GetSASubBoard(2), board3 = matrix->GetSASubBoard(3);
  ASSERT_TRUE(primary && redundant && board2 && board3);
  auto boardText = [](const std::shared_ptr<CVkOrvikSASubBoard>& b) {
    return std::to_string(b->GetBoardNumber()) + " " + std::to_string(b->GetBoardType()) + " " +
           std::to_string(b->GetInputOffset()) + "/" + std::to_string(b->GetInputCount()) + " " +
           std::to_string(b->GetOutputOffset()) + "/" + std::to_string(b->GetOutputCount()) + " " +
           std::to_string(b->GetDelayUnit()) + " [" + b->GetAlias() + "]";
  };
  CheckRows({
      {"matrix type and boards",
       std::to_string(matrix->GetMatrixType()) + " " + std::to_string(matrix->GetBoardCount()), "1 2"},
      {"matrix flags", Flag(matrix->IsOpened()) + Flag(matrix->IsAutoRestore()) + Flag(matrix->IsBlocked()), "100"},
      {"aliases shown from the primary", matrix->GetAlias() + " | " + pair->GetAlias(), "SA Zarn A | SA Zarn A"},
      {"children in file order", std::to_string(Children(matrix).size()) + " " + Flag(Children(matrix)[0] == pair),
       "3 1"},
      {"primary",
       primary->GetAlias() + " " + primary->GetMACAddress() + " " + primary->GetIPAddress() + " " +
           primary->GetSubNet() + " " + primary->GetGateway() + " " + primary->GetSerialNumber(),
       "SA Zarn A 00-A0-B1-30-00-01 10.6.1.10 255.255.0.0 10.6.0.1 SZ-0001"},
      {"redundant", redundant->GetAlias() + " " + redundant->GetIPAddress(), "SA Zarn B 10.6.1.11"},
      {"primary status, strobe, counts",
       RecordBytes(primary, 46, 4) + " " + RecordBytes(primary, 70, 2) + " " + RecordBytes(primary, 66, 4),
       "00009000 0001 80008000"},
      {"redundant status", RecordBytes(redundant, 46, 4), "00006000"},
      {"no capabilities", RecordBytes(primary, 76, 4) + RecordBytes(redundant, 76, 4), "0000000000000000"},
      {"board 2", boardText(board2), "2 5 0/64 0/64 3 []"},
      {"board 3", boardText(board3), "3 6 64/64 64/64 0 []"},
  });
}

TEST_F(DeviceFamilyRecords, StandaloneRecordsWrittenButNotReadSettleAfterOneRound) {
  const std::string sa = Golden("orvik_sa.xml");
  const std::string pair = SAPair(sa), board3 = SABoard3(sa);
  const size_t board2At = sa.find(pair) + pair.size();
  const std::string board2 = sa.substr(board2At, sa.find(board3) - board2At);
  const std::string capabilities = Edited(
      sa,
      {{"<NumOutputs>128</NumOutputs>", "<NumOutputs>128</NumOutputs>\n\t\t\t\t\t\t<Capabilities>7</Capabilities>"}});
  std::string boardsFirst = Edited(sa, {{pair, ""}});
  boardsFirst.insert(boardsFirst.rfind("</device>"), pair);
  struct Case {
    const char* what;
    std::string in;
    std::string after;
  };
  const Case cases[] = {
      {"a one-board matrix loses board 3", Edited(sa, {{"<MatrixType>1<", "<MatrixType>0<"}}),
       Edited(sa, {{"<MatrixType>1<", "<MatrixType>0<"}, {board3, ""}})},
      {"Capabilities of a controller is not kept", capabilities, sa},
      {"a board's alias is not written",
       Edited(sa, {{"<devicetype>OrvikSASubBoard</devicetype>",
                    "<devicetype>OrvikSASubBoard</devicetype>\n\t\t\t\t\t<Alias>Board</Alias>"}}),
       sa},
      {"a delay unit keeps its low 16 bits", Edited(sa, {{"<DelayUnit>3<", "<DelayUnit>65537<"}}),
       Edited(sa, {{"<DelayUnit>3<", "<DelayUnit>1<"}})},
      {"a controller's devicetype is not read", Edited(sa, {{"<devicetype>OrvikSAZarn<", "<devicetype>Zarn<"}}), sa},
      {"boards before the pair come back after it", boardsFirst, sa},
      {"other kinds of matrix child are skipped",
       Edited(sa, {{"<devicetype>OrvikSASubBoard<", "<devicetype>OrvikSABoard<"}}), Edited(sa, {{board2, ""}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RoundTrip(c.in), c.after);
    EXPECT_EQ(RoundTrip(c.after), c.after);
  }
  const CVkDeviceList loaded = Load(capabilities);
  auto matrix = As<CVkOrvikSAMatrix>(loaded.at(0));
  ASSERT_TRUE(matrix && matrix->GetSAHAZarn() && matrix->GetSAHAZarn()->GetPrimaryZarn());
  EXPECT_EQ(RecordBytes(matrix->GetSAHAZarn()->GetPrimaryZarn(), 76, 4), "00000000");
}

TEST_F(DeviceFamilyRecords, AStandaloneMatrixWithoutPairKeepsItsFieldsAndBoards) {
  const std::string sa = Golden("orvik_sa.xml");
  const std::string noPair = Edited(sa, {{SAPair(sa), ""}});
  const CVkDeviceList loaded = Load(noPair);
  auto matrix = As<CVkOrvikSAMatrix>(loaded.at(0));
  ASSERT_TRUE(matrix);
  EXPECT_FALSE(matrix->GetSAHAZarn());
  EXPECT_EQ(Children(matrix).size(), 2u);
  EXPECT_EQ(Save(loaded), noPair);

  auto bare = std::make_shared<CVkOrvikSAMatrix>();
  EXPECT_EQ(Save({bare}),
            "<devicelist>\n\t<device>\n\t\t<AutoRestore>false</AutoRestore>\n\t\t<opened>false</opened>"
            "\n\t\t<blocked>false</blocked>\n\t\t<devicetype>OrvikSAMatrix</devicetype>\n\t\t<MatrixType>0</MatrixType>"
            "\n\t\t</device>\n</devicelist>");
}

TEST_F(DeviceFamilyRecords, AFailingStandaloneControllerLeavesOutItsRecordOnly) {
  const std::string sa = Golden("orvik_sa.xml");
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(sa.c_str()));
  CVkDBDeviceLoader loader;
  const std::string before = vktest::LogText();
  auto reader = std::make_shared<FailingSAZarnReader>();
  EXPECT_EQ(loader.LoadOrvikSAZarn(reader, FindRecord(doc, "OrvikSAZarn")), 0);
  CheckRows({{"read before the failure", reader->GetAlias() + " " + reader->GetIPAddress(), "SA Zarn A 10.6.1.10"},
             {"no record", RecordBytes(reader, 66, 2), "0000"}});

  // The primary cannot give its gateway: its element stays half written,
  // the rest of its matrix and the next device are written.
  const CVkDeviceList good = Load(sa);
  auto matrix = std::make_shared<CVkOrvikSAMatrix>();
  auto pair = std::make_shared<CVkOrvikSAHAZarn>();
  auto failing = std::make_shared<FailingSAZarnWriter>();
  matrix->SetMatrixType(1);
  matrix->AddChildDevice(pair);
  pair->AddChildDevice(failing);
  failing->SetPositionBits(P2_STATUS_PRIMARY);
  const std::string text = Save({matrix, good.at(0)});
  const std::string log = vktest::LogText().substr(before.size());
  const std::string half =
      "\n\t\t\t\t\t<device>\n\t\t\t\t\t\t<AutoRestore>false</AutoRestore>\n\t\t\t\t\t\t<opened>false</opened>"
      "\n\t\t\t\t\t\t<blocked>false</blocked>\n\t\t\t\t\t\t<devicetype>OrvikSAZarn</devicetype></device>"
      "\n\t\t\t\t</device></device>";
  EXPECT_NE(text.find(half), std::string::npos) << text;
  EXPECT_NE(text.find(sa.substr(sa.find("\t<device>"))), std::string::npos) << text;
  EXPECT_EQ(vktest::CountOccurrences(log, "CVkDBDeviceLoader::LoadOrvikSAZarn()"), 1u) << log;
  EXPECT_EQ(vktest::CountOccurrences(log, "CVkDBDeviceLoader::SaveOrvikSAZarn()"), 1u) << log;
}
