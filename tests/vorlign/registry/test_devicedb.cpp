// The device database file: the document and its layout, the redundant
// system-controller pair with its controller records written from and read
// into the entity record's bytes, the snapshot's destination status, the
// dispatch by "devicetype", damaged and unwritable files, and the list of
// redundant system controllers.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <array>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../uiinterfaces/FakeUIInterface.h"
#include "TestSupport.h"
#include "platform/Ansi.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSystemController.h"
#include "vorlign/registry/VkDBDeviceLoader.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/registry/VkP2AnnounceProcessor.h"

namespace fs = std::filesystem;
using Record = std::array<uint8_t, 191>;

namespace {

// Overwrites record bytes from offset on and leaves the others as they were. std::copy checks no
// bound, so offset plus the number of bytes must not pass 191.
void Put(Record& r, size_t offset, std::initializer_list<uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), r.begin() + offset);
}

// A controller's entity record as the device announces it (network order),
// written byte by byte from the record's table.
Record ControllerRecord(const char* serial, std::initializer_list<uint8_t> mac, std::initializer_list<uint8_t> status,
                        std::initializer_list<uint8_t> controllerMac) {
  // Starting from zeros matters twice: the serial gets its terminator from them, and bytes 78 to
  // 190, which no Put below reaches, compare as zero in the tests.
  Record r{};
  Put(r, 0, {0x00, 0x00, 0x00, 0x04});  // entity class 4
  Put(r, 4, {0x00, 0x00, 0x00, 0x02});  // sub type 2
  // Copied without its terminator. The field runs from byte 8 to the MAC at byte 40, so a serial
  // may have at most 31 characters if a zero is to follow it.
  std::memcpy(r.data() + 8, serial, std::strlen(serial));
  Put(r, 40, mac);
  // The third status byte holds the role bits: 0x80 primary position, 0x40 redundant position,
  // 0x20 standby, 0x10 active, 0x01 paired. 0x90 is thus an active controller in the primary
  // position, 0x60 a standby one in the redundant position.
  Put(r, 46, status);
  Put(r, 50, {0x00, 0x00, 0x00, 0x03});  // protocols
  // The bytes 00 00 10 00 are 4096 in network order, but the file stores the same four bytes read
  // as a little-endian number, 0x00100000 = 1048576. The count fields follow the same rule.
  Put(r, 54, {0x00, 0x00, 0x10, 0x00});  // maximum message length
  Put(r, 58, {0x00, 0x05});              // sub-entity count
  Put(r, 60, controllerMac);
  Put(r, 66, {0x00, 0x10, 0x00, 0x00});  // maximum configuration memory
  Put(r, 70, {0x00, 0x11});              // maximum level count 17
  Put(r, 72, {0x01, 0x00});              // maximum source count 256
  Put(r, 74, {0x00, 0x40});              // maximum destination count 64
  Put(r, 76, {0x00, 0x20});              // maximum panel count 32
  return r;
}

// The last argument is the partner's MAC: it ends in 05 here, which is the own MAC of kRedundant,
// and kRedundant points back to 04 in the same way.
const Record kPrimary = ControllerRecord("SC-0001", {0x00, 0xA0, 0xB1, 0x02, 0x03, 0x04}, {0x00, 0x00, 0x90, 0x00},
                                         {0x00, 0xA0, 0xB1, 0x02, 0x03, 0x05});
const Record kRedundant = ControllerRecord("SC-0002", {0x00, 0xA0, 0xB1, 0x02, 0x03, 0x05}, {0x00, 0x00, 0x60, 0x00},
                                           {0x00, 0xA0, 0xB1, 0x02, 0x03, 0x04});

// Gives one nested controller record as the writer lays it out, tabs and line breaks included,
// because the tests compare whole files. The numbers that are not parameters belong to the fixed
// fields of ControllerRecord, so a change in one needs the matching change in the other.
std::string ControllerElement(const char* ip, const char* serial, const char* mac, const char* status,
                              const char* controllerMac) {
  // Each number is the record's bytes read little-endian: protocols 00 00 00 03 give 50331648,
  // sub-entities 00 05 give 1280, levels 00 11 give 4352, sources 01 00 give 1. The controller MAC
  // is written as three decimal digits per byte, so 00 A0 B1 02 03 05 becomes 000160177002003005.
  return std::string("\n\t\t<device>") + "\n\t\t\t<IPAddress>" + ip + "</IPAddress>" +
         "\n\t\t\t<Subnet>255.255.255.0</Subnet>\n\t\t\t<Gateway>10.0.0.1</Gateway>" + "\n\t\t\t<SerialNum>" + serial +
         "</SerialNum>" + "\n\t\t\t<MacAddress>" + mac + "</MacAddress>" +
         "\n\t\t\t<Type>Controller</Type>\n\t\t\t<SubType>System</SubType>" + "\n\t\t\t<Status>" + status +
         "</Status>" + "\n\t\t\t<Protocols>50331648</Protocols>\n\t\t\t<MaxMsgLen>1048576</MaxMsgLen>" +
         "\n\t\t\t<SubEntityCount>1280</SubEntityCount>" + "\n\t\t\t<CtrlMacAddr>" + controllerMac + "</CtrlMacAddr>" +
         "\n\t\t\t<MaxConfigMem>4096</MaxConfigMem>\n\t\t\t<MaxLevCount>4352</MaxLevCount>" +
         "\n\t\t\t<MaxSrcCount>1</MaxSrcCount>\n\t\t\t<MaxDesCount>16384</MaxDesCount>" +
         "\n\t\t\t<MaxPanelCount>8192</MaxPanelCount>\n\t\t</device>";
}

// The whole file of one pair, primary first, as the record tables lay it out.
const std::string kPairFile =
    std::string("<devicelist>\n\t<device>\n\t\t<AutoRestore>true</AutoRestore>\n\t\t<opened>false</opened>") +
    "\n\t\t<blocked>false</blocked>\n\t\t<devicetype>HASystemController</devicetype>" +
    "\n\t\t<Alias>Studio A</Alias>\n\t\t<IPAddress>10.0.0.10</IPAddress>\n\t\t<Subnet>255.255.255.0</Subnet>" +
    "\n\t\t<Gateway>10.0.0.1</Gateway>\n\t\t<SysCtrlType>1</SysCtrlType>\n\t\t" +
    ControllerElement("10.0.0.10", "SC-0001", "00-A0-B1-02-03-04", "9437184", "000160177002003005") +
    ControllerElement("10.0.0.11", "SC-0002", "00-A0-B1-02-03-05", "6291456", "000160177002003004") +
    "\n\t\t</device>\n</devicelist>";

// The addresses are set beside the record because the entity record built above has no field for
// them.
std::shared_ptr<CVkSystemController> Controller(const Record& record, const char* ip) {
  auto c = std::make_shared<CVkSystemController>();
  c->SetEntityRecord(record.data(), record.size());
  c->SetIPAddress(ip);
  c->SetSubNet("255.255.255.0");
  c->SetGateway("10.0.0.1");
  return c;
}

// The pair of the fixture: the redundant controller attached first.
std::shared_ptr<CVkHASystemcontroller> Pair() {
  // The saved file is expected to start with the primary, so attaching in the opposite order shows
  // that the written order comes from the status bits and not from the order of attachment.
  auto pair = std::make_shared<CVkHASystemcontroller>();
  pair->AddChildDevice(Controller(kRedundant, "10.0.0.11"));
  pair->AddChildDevice(Controller(kPrimary, "10.0.0.10"));
  pair->SetAutoRestore(true);
  pair->SetAlias("Studio A");
  return pair;
}

// Reads the controller's record back into the array type the tests compare. The cast result is
// used without a check, so the device must be a CVkP2Controller; out starts uninitialised and
// relies on the copy to fill all its 191 bytes.
Record EntityRecord(const CVkDevicePtr& device) {
  P2EntityRecord r{};
  std::dynamic_pointer_cast<CVkP2Controller>(device)->GetEntityRecord(r);
  Record out;
  std::copy(r.begin(), r.end(), out.begin());
  return out;
}

// Returns the children as a list of their own, so that a test can index them; the device must not
// be null.
CVkDeviceList ChildDevices(const CVkDevicePtr& device) {
  CVkDeviceList children;
  device->GetChildren(children);
  return children;
}

// Finds the copies by name: the file's own name followed by ".damaged-" and any ending. The parent
// directory must exist, since directory_iterator throws otherwise, and the order of the result is
// unspecified. Collecting first lets callers delete the files without changing a directory that is
// being iterated.
std::vector<fs::path> DamagedCopies(const fs::path& file) {
  std::vector<fs::path> copies;
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    if (entry.path().filename().string().rfind(file.filename().string() + ".damaged-", 0) == 0)
      copies.push_back(entry.path());
  return copies;
}

// The workspace's Devices.xml (the workspace is read once to choose it).
fs::path DevicesPath() {
  CVkWorkSpace* workspace = CVkWorkSpace::GetInstance();
  // The path stays set in the workspace singleton, so later fixtures skip the load and get the
  // same file. The folder is created before the load.
  if (workspace->GetDevicesXMLPath().empty()) {
    fs::create_directories(workspace->GetWorkSpaceFolder());
    workspace->LoadWorkSpace();
  }
  return workspace->GetDevicesXMLPath();
}

// Gives each test an empty starting point: a registry scope, a private temporary directory and a
// workspace without Devices.xml or damaged copies. The device file lies in the shared workspace
// and is not removed at the end, so the clearing in the constructor is what keeps one test's file
// from reaching the next.
class DeviceDatabaseTest : public ::testing::Test {
 protected:
  DeviceDatabaseTest() {
    // A non-fatal check, because the fatal ASSERT macros return from the function and cannot be
    // used in a constructor.
    EXPECT_FALSE(devicesPath_.empty());
    fs::create_directories(devicesPath_.parent_path());
    // Removing a file that does not exist is no error here; fs::remove just returns false.
    fs::remove(devicesPath_);
    for (const auto& copy : DamagedCopies(devicesPath_)) fs::remove(copy);
  }
  ~DeviceDatabaseTest() override { fs::remove_all(dir_.Path()); }

  // Replaces the registry's content with what the text describes. The release comes first because
  // loading appends to the devices already listed. The result of the load is dropped, so callers
  // check the size of the returned list; the text goes to the temporary directory and leaves
  // Devices.xml alone.
  CVkDeviceList Load(const std::string& text) {
    vktest::WriteAll(dir_ / "in.xml", text);
    registry_->Release();
    registry_->LoadDevicesFromXML(dir_ / "in.xml");
    return registry_->GetDeviceList();
  }

  // Declared first, so it is constructed before the registry pointer is fetched and destroyed
  // after the other members.
  vktest::RegistryScope scope_;
  CVkDBHarnwell* registry_ = CVkDBHarnwell::GetInstance();
  vktest::TempDir dir_;
  // Initialised before the constructor body runs, which needs it to clear the old files.
  const fs::path devicesPath_ = DevicesPath();
};

}  // namespace

// Also fixes that an empty path makes both saving and loading return false and leaves the list
// empty.
TEST_F(DeviceDatabaseTest, AnEmptyListIsTheRootWithOneLineBreak) {
  EXPECT_TRUE(registry_->SaveDevicesToXML(devicesPath_));
  EXPECT_EQ(vktest::ReadAll(devicesPath_), "<devicelist>\n</devicelist>");
  EXPECT_FALSE(registry_->SaveDevicesToXML(fs::path()));
  EXPECT_FALSE(registry_->LoadDevicesFromXML(fs::path()));
  EXPECT_TRUE(registry_->GetDeviceList().empty());
}

// Saves a pair, compares the file byte for byte, loads it into an emptied registry and compares
// the 191 record bytes of each controller, then saves once more. The two comparisons together
// catch an error that writer and reader make alike, which a round trip alone would hide.
TEST_F(DeviceDatabaseTest, APairIsWrittenPrimaryFirstAndReadBackToTheSameRecordBytes) {
  registry_->AppendDevice(Pair());
  ASSERT_TRUE(registry_->SaveDevicesToXML(devicesPath_));
  EXPECT_EQ(vktest::ReadAll(devicesPath_), kPairFile);

  // Without this the loaded pair would be listed after the one appended above, and the size check
  // below would see two.
  registry_->Release();
  ASSERT_TRUE(registry_->LoadDevicesFromXML(devicesPath_));
  const CVkDeviceList loaded = registry_->GetDeviceList();
  ASSERT_EQ(loaded.size(), 1u);
  auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(loaded[0]);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->GetAlias(), "Studio A");
  EXPECT_TRUE(pair->IsAutoRestore());
  // Both values follow from the stored SysCtrlType: 1 is the configure version itself and stands
  // for entity class 4.
  EXPECT_EQ(pair->GetConfigureVersion(), 1);
  EXPECT_EQ(pair->GetEntityClass(), 4);
  const CVkDeviceList controllers = ChildDevices(pair);
  ASSERT_EQ(controllers.size(), 2u);
  // The MAC bytes are not stored: they come back zero, the MAC text stays.
  Record primary = kPrimary, redundant = kRedundant;
  // Bytes 40 to 45 are the controller's own MAC. The partner's MAC at byte 60 is stored and must
  // come back unchanged.
  std::fill(primary.begin() + 40, primary.begin() + 46, 0);
  std::fill(redundant.begin() + 40, redundant.begin() + 46, 0);
  EXPECT_EQ(EntityRecord(controllers[0]), primary);
  EXPECT_EQ(EntityRecord(controllers[1]), redundant);
  EXPECT_EQ(controllers[0]->GetMACAddress(), "00-A0-B1-02-03-04");
  EXPECT_EQ(controllers[1]->GetIPAddress(), "10.0.0.11");
  EXPECT_EQ(pair->GetIPAddress(), "10.0.0.10") << "the active member's address";

  // Loaded devices are offline and have no protocol.
  for (const CVkDevicePtr& d : {loaded[0], controllers[0], controllers[1]}) {
    // Being offline is separate from the active bit in the status word: the primary keeps its 0x90
    // status byte from the file and is still not active as a device.
    EXPECT_FALSE(d->IsActive());
    EXPECT_EQ(d->GetProtocol(), nullptr);
  }

  ASSERT_TRUE(registry_->SaveDevicesToXML(devicesPath_));
  EXPECT_EQ(vktest::ReadAll(devicesPath_), kPairFile) << "saving again gives the same bytes";
}

// Each case puts a few fields into a single nested controller, loads it and compares part of the
// resulting record, so the conversion of one field can be checked without the others.
TEST_F(DeviceDatabaseTest, ControllerFieldsAreReadAsTheRecordTablesSay) {
  struct Case {
    const char* name;
    std::string fields;
    size_t offset;
    // The expected bytes from offset on; their number sets how much of the record is compared.
    std::vector<uint8_t> bytes;
  };
  // Numbers go into the record little-endian: 4352 is 0x1100, stored as 00 11. 65537 is 0x10001,
  // whose low 16 bits are 1, stored as 01 00. "  12abc" is read as 12. A MAC group is three
  // digits: "0011" gives the group 001 and a leftover digit, and 300 becomes 300 - 256 = 44. Class
  // and sub type are found by name and stored in network order. For the long serial, offset 38 is
  // its 31st byte (8 + 30), and byte 39 must be the terminator.
  const Case cases[] = {
      {"level count 4352 is 17", "<MaxLevCount>4352</MaxLevCount>", 70, {0x00, 0x11}},
      {"status bytes", "<Status>9437184</Status>", 46, {0x00, 0x00, 0x90, 0x00}},
      {"negative status", "<Status>-1</Status>", 46, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"count keeps its low 16 bits", "<SubEntityCount>65537</SubEntityCount>", 58, {0x01, 0x00}},
      {"lenient number", "<MaxPanelCount>  12abc</MaxPanelCount>", 76, {0x0C, 0x00}},
      {"six MAC groups", "<CtrlMacAddr>000160177002003004</CtrlMacAddr>", 60, {0, 160, 177, 2, 3, 4}},
      {"a trailing digit is ignored", "<CtrlMacAddr>0011</CtrlMacAddr>", 60, {1, 0, 0, 0, 0, 0}},
      {"groups beyond six are ignored", "<CtrlMacAddr>001002003004005006007</CtrlMacAddr>", 60, {1, 2, 3, 4, 5, 6}},
      {"a group above 255 wraps", "<CtrlMacAddr>300</CtrlMacAddr>", 60, {44, 0, 0, 0, 0, 0}},
      {"no MAC groups", "<CtrlMacAddr></CtrlMacAddr>", 60, {0, 0, 0, 0, 0, 0}},
      {"controller class", "<Type>Controller</Type><SubType>Master</SubType>", 0, {0, 0, 0, 4, 0, 0, 0, 4}},
      {"class names are case-sensitive",
       "<Type>controller</Type><SubType>System</SubType>",
       0,
       {0, 0, 0, 0, 0, 0, 0, 0}},
      {"sub type of the class read", "<Type>SSSC</Type><SubType>Fenro</SubType>", 0, {0, 0, 0, 9, 0, 0, 0, 3}},
      {"serial", "<SerialNum>AB</SerialNum>", 8, {'A', 'B', 0}},
      {"serial cut at 31 bytes", "<SerialNum>" + std::string(40, 'x') + "</SerialNum>", 38, {'x', 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CVkDeviceList loaded =
        Load("<devicelist><device><devicetype>HASystemController</devicetype><device>" + c.fields +
             "<MacAddress>00-A0-B1-02-03-04</MacAddress></device></device>"
             "</devicelist>");
    // A failed ASSERT ends the whole test, so the cases after it do not run; the trace name tells
    // which case it was.
    ASSERT_EQ(loaded.size(), 1u);
    const CVkDeviceList controllers = ChildDevices(loaded[0]);
    ASSERT_EQ(controllers.size(), 1u);
    const Record r = EntityRecord(controllers[0]);
    EXPECT_EQ(std::vector<uint8_t>(r.begin() + c.offset, r.begin() + c.offset + c.bytes.size()), c.bytes);
    EXPECT_EQ(controllers[0]->GetMACAddress(), "00-A0-B1-02-03-04") << "not the record's zero MAC";
    // The 113 bytes after the last stored field. Checking them in each case shows that no field,
    // not even the overlong serial, is written past its place.
    EXPECT_EQ(std::count(r.begin() + 78, r.end(), 0), 191 - 78) << "bytes 78 on are zero";
  }
}

// Covers three limits of a stored pair: names that are not in the class tables, more than two
// nested controllers, and a serial whose cut falls inside a double-byte character.
TEST_F(DeviceDatabaseTest, AnUnknownClassIsWrittenAsUnknownAndASerialIsNotCutInsideACharacter) {
  // 8388608 is 0x800000, so the third status byte of the second controller is 0x80, the
  // primary-position bit. The first has a class name that no table holds, and its "System" is lost
  // with it, since a sub type is looked up within its class.
  Load(
      "<devicelist><device><devicetype>HASystemController</devicetype>"
      "<device><Type>Bogus</Type><SubType>System</SubType></device>"
      "<device><Type>Controller</Type><SubType>System</SubType><Status>8388608</Status></device>"
      "<device><Type>Controller</Type></device></device></devicelist>");
  const CVkDeviceList loaded = registry_->GetDeviceList();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(ChildDevices(loaded[0]).size(), 3u) << "every nested device is a controller";
  vktest::TempDir out;
  ASSERT_TRUE(registry_->SaveDevicesToXML(out / "x.xml"));
  const std::string text = vktest::ReadAll(out / "x.xml");
  // Two of three are written: the one with the primary-position bit first.
  EXPECT_EQ(vktest::ReadAll(out / "x.xml").find("<Type>Bogus"), std::string::npos);
  // Searching for type and sub type together tells the second controller from the third, which has
  // the same class but no sub type.
  const size_t first = text.find("<Type>Controller</Type>\n\t\t\t<SubType>System</SubType>");
  const size_t second = text.find("<Type>Unknown</Type>\n\t\t\t<SubType>Unknown</SubType>");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  size_t devices = 0;
  // The closing bracket in the search text keeps <devicelist> and <devicetype> from being counted.
  for (size_t at = text.find("<device>"); at != std::string::npos; at = text.find("<device>", at + 1)) ++devices;
  EXPECT_EQ(devices, 3u) << "the pair and two controllers";

  // A double-byte code page: 30 bytes and a two-byte character do not fit 31.
  const std::string codePage = platform::ansi::CodePage();
  ASSERT_TRUE(platform::ansi::SetCodePage("GBK"));
  // The character takes three bytes in the file's UTF-8 but two in GBK. 30 + 2 = 32 is more than
  // the 31 bytes available, so it must be dropped whole instead of leaving half of it in byte 31.
  const CVkDeviceList cut = Load("<devicelist><device><devicetype>HASystemController</devicetype><device><SerialNum>" +
                                 std::string(30, 'x') + "\xE4\xB8\xAD" + "</SerialNum></device></device></devicelist>");
  // Restored before the next ASSERT, so that a failure there does not leave GBK set for later
  // tests.
  platform::ansi::SetCodePage(codePage);
  ASSERT_EQ(cut.size(), 1u);
  const Record r = EntityRecord(ChildDevices(cut[0]).at(0));
  // Reads up to the first zero byte, so it also shows that no lead byte follows the thirty
  // letters.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data() + 8)), std::string(30, 'x'));
}

// The role bits normally decide who is written first; here they are equal, so the order read must
// decide. The file settles when saving a loaded file gives the same bytes again.
TEST_F(DeviceDatabaseTest, TwoControllersStoredInTheSamePositionAreBothWrittenAndTheFileSettles) {
  // Status words with the primary-position bit on both, and on neither.
  for (const char* status : {"9437184", "2097152"}) {
    SCOPED_TRACE(status);
    // This input has no AutoRestore, opened, blocked or Alias element, so the first save is not
    // compared with it but with the second save.
    const std::string file =
        std::string("<devicelist>\n\t<device>\n\t\t<devicetype>HASystemController</devicetype>") +
        "\n\t\t<SysCtrlType>1</SysCtrlType>" +
        ControllerElement("10.0.0.10", "SC-0001", "00-A0-B1-02-03-04", status, "000160177002003005") +
        ControllerElement("10.0.0.11", "SC-0002", "00-A0-B1-02-03-05", status, "000160177002003004") +
        "\n\t\t</device>\n</devicelist>";
    ASSERT_EQ(Load(file).size(), 1u);
    vktest::TempDir out;
    ASSERT_TRUE(registry_->SaveDevicesToXML(out / "first.xml"));
    const std::string first = vktest::ReadAll(out / "first.xml");
    EXPECT_NE(first.find("SC-0001"), std::string::npos);
    EXPECT_NE(first.find("SC-0002"), std::string::npos) << "neither controller is lost";
    EXPECT_LT(first.find("SC-0001"), first.find("SC-0002")) << "in the order they were read";

    // Load empties the registry first, so the second file is made from the first file's content
    // alone.
    const CVkDeviceList again = Load(first);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(ChildDevices(again[0]).size(), 2u);
    ASSERT_TRUE(registry_->SaveDevicesToXML(out / "second.xml"));
    EXPECT_EQ(vktest::ReadAll(out / "second.xml"), first);
  }
}

// The records that must be skipped stand between those that must be read, so the positions in the
// result show which ones were taken.
TEST_F(DeviceDatabaseTest, OnlyDirectRecordsOfKnownKindsAreReadAndBooleansAreTrueOnlyForTrue) {
  // Of the nine direct records seven are read: "Dorrin" and "Enetdorrin" do not match in case or
  // name. The record inside <other> is not a direct child of the root and is passed over.
  const CVkDeviceList all = Load(
      "<devicelist>"
      "<device><devicetype>Dorrin</devicetype></device>"
      "<device><devicetype>dorrin</devicetype></device>"
      "<device><devicetype>Enetdorrin</devicetype></device>"
      "<device><devicetype>frame</devicetype><device><devicetype>HASystemController</devicetype></device></device>"
      "<other><device><devicetype>HASystemController</devicetype></device></other>"
      "<device><AutoRestore>1</AutoRestore><opened>TRUE</opened><blocked>true</blocked>"
      "<devicetype>HASystemController</devicetype><Alias>Second</Alias><IPAddress>10.0.0.7</IPAddress></device>"
      "<device><devicetype>HASystemController</devicetype><SysCtrlType>4</SysCtrlType></device>"
      "<device><devicetype>HASystemController</devicetype><SysCtrlType>5</SysCtrlType></device>"
      "<device><devicetype>HASystemController</devicetype><SysCtrlType>2</SysCtrlType></device>"
      "<device><devicetype>HASystemController</devicetype><SysCtrlType>7</SysCtrlType></device>"
      "</devicelist>");
  // "dorrin" and "frame" are read; a record nested in the frame is its slot.
  ASSERT_EQ(all.size(), 7u);
  EXPECT_EQ(all[0]->GetDeviceType(), DeviceType::Dorrin);
  EXPECT_EQ(all[1]->GetDeviceType(), DeviceType::Frame);
  ASSERT_EQ(ChildDevices(all[1]).size(), 1u);
  // The place decides here, not the nested record's own devicetype, which says HASystemController.
  EXPECT_EQ(ChildDevices(all[1])[0]->GetDeviceType(), DeviceType::Slot);
  const CVkDeviceList loaded(all.begin() + 2, all.end());
  auto first = std::dynamic_pointer_cast<CVkHASystemcontroller>(loaded[0]);
  EXPECT_EQ(first->GetAlias(), "Second");
  // The three flags were "1", "TRUE" and "true"; just the last one counts as true.
  EXPECT_FALSE(first->IsAutoRestore());
  EXPECT_FALSE(first->IsOpened());
  EXPECT_TRUE(first->IsBlocked());
  EXPECT_EQ(first->GetConfigureVersion(), 0) << "no SysCtrlType: model 0";
  EXPECT_EQ(first->GetEntityClass(), 0);
  // In file order, SysCtrlType 4 gives class 9, 5 gives 13, 2 gives 4, and 7, which stands for no
  // class, gives 0. The index i + 1 below steps over the record named "Second".
  const int classes[] = {9, 13, 4, 0};
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(std::dynamic_pointer_cast<CVkHASystemcontroller>(loaded[i + 1])->GetEntityClass(), classes[i]) << i;
  // Records without an Alias still get a name; the next check shows the default for this kind.
  for (const auto& d : loaded) EXPECT_EQ(d->GetAlias().empty(), false);
  EXPECT_EQ(std::dynamic_pointer_cast<CVkHASystemcontroller>(loaded[1])->GetAlias(), "System Controller");
}

// Four entries are appended and none gets a <device> element. Two of them still leave an empty
// indented line, which the exact comparison fixes as part of the file layout; a null entry must
// not stop the save.
TEST_F(DeviceDatabaseTest, DeletedDevicesAndKindsWithoutAWriterGetNoRecord) {
  auto deleted = Pair();
  deleted->SetDeleted(true);
  registry_->AppendDevice(deleted);
  registry_->AppendDevice(std::make_shared<CVkSystemController>());  // type 7 at the top level
  registry_->AppendDevice(vktest::MakeDevice("F", DeviceType::FrameControllerSubBoards));
  registry_->AppendDevice(nullptr);
  ASSERT_TRUE(registry_->SaveDevicesToXML(devicesPath_));
  EXPECT_EQ(vktest::ReadAll(devicesPath_), "<devicelist>\n\t\n\t\n</devicelist>");
}

// Builds one pair with names and destination status and one without, then saves them both to the
// device database and to the snapshot. Just the snapshot may contain a MatrixStatus section.
TEST_F(DeviceDatabaseTest, OnlyTheSnapshotHoldsTheDestinationStatus) {
  auto pair = std::make_shared<CVkHASystemcontroller>();
  pair->SetEntityClass(9);  // eight levels
  // Level 9 gets a name as well, so its absence from the output comes from the limit of eight
  // levels and not from a missing name.
  for (uint16_t id = 1; id <= 9; ++id) {
    p2_com_level_data level{};
    std::snprintf(level.nickName, sizeof level.nickName, "LVL%u", id);
    pair->GetLevelMap().SetData(id, &level);
  }
  p2_com_source_data source{};
  // The byte E9 is expected in the file as EF BF A9, the UTF-8 form of U+FFE9: the byte is widened
  // with its sign, so 0xE9 becomes 0xFFE9.
  std::memcpy(source.engName, "CAM5\xE9", 5);
  pair->GetSourceMap().SetData(5, &source);
  p2_com_destination_data destination{};
  std::memcpy(destination.engName, "MON3", 4);
  pair->GetDestinationMap().SetData(3, &destination);
  // The index in levels is the level id less one, so levels[0] is named LVL1. The three values of
  // an entry are source id, readback and confidence, as the expected text for {5, 1, 0} shows.
  ComDstStatus status{};
  status.destId = 3;
  status.locked = 1;
  status.levels[0] = {5, 1, 0};  // written
  status.levels[1] = {0, 1, 1};  // no source
  status.levels[2] = {6, 1, 1};  // unknown source
  status.levels[8] = {5, 1, 1};  // level 9: beyond the eight of class 9
  pair->GetDestStatusMap().SetData(3, &status);
  // Destination 4 has neither a name nor a source on a level, so its item carries the id and the
  // lock state without DestName or DestLevel.
  ComDstStatus other{};
  other.destId = 4;
  pair->GetDestStatusMap().SetData(4, &other);
  registry_->AppendDevice(pair);
  auto empty = std::make_shared<CVkHASystemcontroller>();
  registry_->AppendDevice(empty);

  // The device database, named another way, is still the device database.
  const fs::path sameFile = devicesPath_.parent_path() / "." / devicesPath_.filename();
  ASSERT_TRUE(registry_->SaveDevicesToXML(sameFile));
  // Reading through the plain path shows that both spellings reach the same file. A comparison of
  // the path text would take the spelling with "." for another file and write the status into it.
  EXPECT_EQ(vktest::ReadAll(devicesPath_).find("MatrixStatus"), std::string::npos);

  const fs::path snapshot = CVkWorkSpace::GetInstance()->GetSnapshotPath();
  ASSERT_TRUE(registry_->SaveDevicesToXML(snapshot));
  const std::string text = vktest::ReadAll(snapshot);
  const std::string expected =
      "<SysCtrlType>1</SysCtrlType>\n\t\t\n\t\t<MatrixStatus>"
      "\n\t\t\t<MatrixStatusItem>\n\t\t\t\t<DestID>3</DestID>\n\t\t\t\t<DestName>MON3</DestName>"
      "\n\t\t\t\t<Lock>TRUE</Lock>\n\t\t\t\t<DestLevel>\n\t\t\t\t<LevelName>LVL1</LevelName>"
      "\n\t\t\t\t<SourceName>CAM5\xEF\xBF\xA9</SourceName>\n\t\t\t\t<Readback>TRUE</Readback>"
      "\n\t\t\t\t<Confidence>FALSE</Confidence>\n\t\t\t\t</DestLevel></MatrixStatusItem>"
      "\n\t\t\t<MatrixStatusItem>\n\t\t\t\t<DestID>4</DestID>\n\t\t\t\t<Lock>FALSE</Lock>\n\t\t\t\t"
      "</MatrixStatusItem></MatrixStatus>\n\t\t</device>";
  EXPECT_NE(text.find(expected), std::string::npos) << text;
  EXPECT_NE(text.find("<SysCtrlType>1</SysCtrlType>\n\t\t\n\t\t<MatrixStatus></MatrixStatus>\n\t\t</device>"),
            std::string::npos)
      << "a pair without destination status has an empty section";
  // The fixture clears Devices.xml and its damaged copies but not the snapshot, so the test
  // removes it itself.
  fs::remove(snapshot);
}

// A file that exists but cannot be used must be copied aside before a later save replaces it,
// while a missing file just makes the load return false.
TEST_F(DeviceDatabaseTest, AnUnreadableFileIsKeptBesideTheNextSave) {
  // A first run: no file, no copy.
  EXPECT_FALSE(registry_->LoadDevicesFromXML(devicesPath_));
  EXPECT_TRUE(DamagedCopies(devicesPath_).empty());

  struct Case {
    const char* name;
    std::string text;
    // Text that must appear in the part of the log written by this load.
    const char* logged;
  };
  // The first text breaks off in the middle and is not well-formed XML. The second is well-formed
  // but has another root element, so it fails at a later step and with another message.
  const Case cases[] = {
      {"truncated", kPairFile.substr(0, kPairFile.size() / 2),
       "CVkDBDeviceLoader::LoadDevices: Failed to load xml file: ["},
      {"no devicelist", "<devices><device><devicetype>HASystemController</devicetype></device></devices>",
       "CVkDBDeviceLoader::LoadDevices()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the copy of the previous case, so that exactly one copy is expected below.
    for (const auto& copy : DamagedCopies(devicesPath_)) fs::remove(copy);
    vktest::WriteAll(devicesPath_, c.text);
    registry_->Release();
    // The log keeps growing, so its length before the load marks where this case's messages begin.
    const std::string before = vktest::LogText();
    EXPECT_FALSE(registry_->LoadDevicesFromXML(devicesPath_));
    EXPECT_TRUE(registry_->GetDeviceList().empty());
    const std::string log = vktest::LogText().substr(before.size());
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    const auto copies = DamagedCopies(devicesPath_);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(vktest::ReadAll(copies[0]), c.text) << "the copy is byte for byte the file";
    EXPECT_NE(log.find("kept as [" + copies[0].string() + "]"), std::string::npos) << log;

    // The save after the failed load must write a complete new file and leave the copy with the
    // damaged text as it was.
    registry_->AppendDevice(Pair());
    ASSERT_TRUE(registry_->SaveDevicesToXML(devicesPath_));
    EXPECT_EQ(vktest::ReadAll(devicesPath_), kPairFile);
    EXPECT_EQ(vktest::ReadAll(copies[0]), c.text);
  }
}

TEST_F(DeviceDatabaseTest, AFailedWriteKeepsThePreviousFile) {
  vktest::WriteAll(devicesPath_, kPairFile);
  // Fifty pairs make a file far larger than the 4096 bytes allowed below, so the write is sure to
  // hit the limit.
  for (int i = 0; i < 50; ++i) registry_->AppendDevice(Pair());
  // A file size limit makes the write fail as a full disk would.
  struct sigaction ignore {
  }, old{};
  // By default SIGXFSZ ends the process when a write passes the limit. Once it is ignored, the
  // write fails with an error instead, which the save can report.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &old);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Just the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again without special rights.
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  // The result is kept and checked after limit and signal are restored, because the limit holds
  // for the whole process and would also affect other files written meanwhile, such as test
  // output.
  const bool savedOk = registry_->SaveDevicesToXML(devicesPath_);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &old, nullptr);

  EXPECT_FALSE(savedOk);
  // The old content survives in full, and the loop below checks that no temporary file is left
  // beside it.
  EXPECT_EQ(vktest::ReadAll(devicesPath_), kPairFile);
  for (const auto& entry : fs::directory_iterator(devicesPath_.parent_path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// Loading adds to the list and does not replace it, which is why the other tests release the
// registry before they load.
TEST_F(DeviceDatabaseTest, LoadedDevicesFollowTheDevicesAlreadyListedInFileOrder) {
  auto known = vktest::MakeDevice("KNOWN");
  registry_->AppendDevice(known);
  vktest::WriteAll(dir_ / "two.xml",
                   "<devicelist><device><devicetype>HASystemController</devicetype><Alias>First</Alias></device>"
                   "<device><devicetype>HASystemController</devicetype><Alias>Second</Alias></device></devicelist>");
  ASSERT_TRUE(registry_->LoadDevicesFromXML(dir_ / "two.xml"));
  const CVkDeviceList list = registry_->GetDeviceList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], known);
  EXPECT_EQ(list[1]->GetAlias(), "First");
  EXPECT_EQ(list[2]->GetAlias(), "Second");
}

// Sub types are numbered within their class: "Fenro" is 3 in class 9 but 4 in class 13. Numbers
// outside a table, negative ones included, give "Unknown"; names that are not found, or differ in
// case, give 0.
TEST(DeviceLoaderNames, EntityNamesAndIndices) {
  EXPECT_EQ(CVkDBDeviceLoader::GetEntityClassName(4), "Controller");
  EXPECT_EQ(CVkDBDeviceLoader::GetEntityClassName(13), "Controller Matrix");
  EXPECT_EQ(CVkDBDeviceLoader::GetEntityClassName(14), "Unknown");
  EXPECT_EQ(CVkDBDeviceLoader::GetEntityClassName(-1), "Unknown");
  EXPECT_EQ(CVkDBDeviceLoader::GetEntitySubTypeName(2, 9), "Enterprise Orvik");
  EXPECT_EQ(CVkDBDeviceLoader::GetEntitySubTypeName(2, 10), "Unknown");
  EXPECT_EQ(CVkDBDeviceLoader::GetEntitySubTypeName(4, 2), "System");
  EXPECT_EQ(CVkDBDeviceLoader::GetEntitySubTypeName(9, 3), "Fenro");
  EXPECT_EQ(CVkDBDeviceLoader::GetEntitySubTypeName(9, 4), "Unknown");
  EXPECT_EQ(CVkDBDeviceLoader::GetEntitySubTypeName(13, 4), "Fenro");
  EXPECT_EQ(CVkDBDeviceLoader::GetEntitySubTypeName(3, 1), "Unknown");
  EXPECT_EQ(CVkDBDeviceLoader::GetEntityClassIndex("Drelm"), 12);
  EXPECT_EQ(CVkDBDeviceLoader::GetEntityClassIndex("drelm"), 0);
  EXPECT_EQ(CVkDBDeviceLoader::GetEntitySubTypeIndex(13, "Melko"), 2);
  EXPECT_EQ(CVkDBDeviceLoader::GetEntitySubTypeIndex(9, "Pelto"), 1);
  EXPECT_EQ(CVkDBDeviceLoader::GetEntitySubTypeIndex(3, "Any"), 0);
}

namespace {

// A pair with one controller: its entity class, status bytes (offset 46) and
// sub-information entity type (offset 2 of the sub-information record).
std::shared_ptr<CVkHASystemcontroller> ListedPair(uint8_t entityClass, std::initializer_list<uint8_t> status,
                                                  uint8_t subInfoType) {
  // The class is a four-byte number in network order, so its value goes into byte 3. The other
  // fields stay zero, as the list does not need them here.
  Record r{};
  Put(r, 0, {0, 0, 0, entityClass});
  Put(r, 46, status);
  auto controller = std::make_shared<CVkSystemController>();
  controller->SetEntityRecord(r.data(), r.size());
  P2SubInfoRecord subInfo{};
  // The entity type starts at offset 2 and is four bytes long in network order, so a small value
  // lies in byte 5.
  subInfo[5] = subInfoType;
  controller->SetSubInfo(subInfo);
  auto pair = std::make_shared<CVkHASystemcontroller>();
  pair->AddChildDevice(controller);
  return pair;
}

}  // namespace

// Checks which pairs the list takes, that it appends them to the caller's list, and that the
// identifiers count from 20000 through that same list.
TEST(SystemControllerList, EligiblePairsAndTheirIdentifiers) {
  vktest::RegistryScope scope;
  CVkDBHarnwell* registry = CVkDBHarnwell::GetInstance();
  struct Case {
    const char* name;
    CVkDevicePtr device;
    bool listed;
  };
  // The rejected pairs each differ from the first row in one value: the active bit 0x10 of the
  // third status byte, the class, the sub-information type, or bit 0x10 of the fourth status byte.
  // The last row adds the primary-position bit (0x90), which must not matter.
  const Case cases[] = {
      {"active class 4, type 62", ListedPair(4, {0x00, 0x00, 0x10, 0x00}, 62), true},
      {"a controller at the top", std::make_shared<CVkSystemController>(), false},
      {"another kind with code 6", vktest::MakeDevice("X", DeviceType::HASystemController), false},
      {"no active member", ListedPair(4, {0x00, 0x00, 0x20, 0x00}, 62), false},
      {"class 2", ListedPair(2, {0x00, 0x00, 0x10, 0x00}, 62), false},
      {"sub-info type 61", ListedPair(4, {0x00, 0x00, 0x10, 0x00}, 61), false},
      {"bit 0x10 set", ListedPair(4, {0x00, 0x00, 0x10, 0x10}, 62), false},
      {"second eligible", ListedPair(4, {0x00, 0x00, 0x90, 0x00}, 62), true},
  };
  CVkDeviceList expected{vktest::MakeDevice("GIVEN")};  // the caller's own entry stays first
  CVkDeviceList controllers = expected;
  for (const Case& c : cases) {
    registry->AppendDevice(c.device);
    if (c.listed) expected.push_back(c.device);
  }
  const CVkDeviceList list = registry->GetSystemControllerList(controllers);
  // The list is built in the argument itself and also returned, so both must hold the caller's
  // entry followed by the two eligible pairs in registry order.
  EXPECT_EQ(controllers, expected);
  EXPECT_EQ(list, expected);

  struct Id {
    int id;
    CVkDevicePtr device;
  };
  // The identifier is 20000 plus the position in the list made last. 20000 therefore finds the
  // caller's entry, which was never put into the registry, and 20003 is one past the end. The
  // smallest int is written as a subtraction because 2147483648 does not fit an int literal; it
  // checks an identifier far below the range.
  for (const Id& i : {Id{20000, expected[0]}, Id{20001, expected[1]}, Id{20002, expected[2]}, Id{19999, nullptr},
                      Id{20003, nullptr}, Id{0, nullptr}, Id{-2147483647 - 1, nullptr}}) {
    EXPECT_EQ(registry->GetSystemControllerByID(i.id), i.device) << i.id;
  }
  CVkDeviceList none;
  registry->Release();
  // Making the list again after the release also renews what the identifiers refer to, so 20000
  // now finds nothing.
  EXPECT_TRUE(registry->GetSystemControllerList(none).empty());
  EXPECT_EQ(registry->GetSystemControllerByID(20000), nullptr);
}

// A pair announced by its two controllers on loopback addresses reaches the
// registry, is saved, and comes back in a fresh registry with what the
// announcements told.
TEST_F(DeviceDatabaseTest, ADiscoveredPairIsSavedAndLoadedBack) {
  vktest::FakeManager ui({DeviceType::HASystemController, DeviceType::SystemController});
  vktest::ScopedManager uiScope(*ui.manager);
  ui.Ui(DeviceType::HASystemController)->appendToRegistry = true;
  VkDiscovery::CVkP2AnnounceProcessor processor([](const std::string& host, int32_t port) {
    auto tcp = std::make_unique<VkCommunication::CVkComEthernet>();
    tcp->SetHostAndPort(host, port);
    return std::unique_ptr<VkCommunication::CVkCommunication>(std::move(tcp));
  });
  // Paired, active, primary position; paired, standby, redundant position.
  const Record primary = ControllerRecord("SC-P", {0x00, 0xA0, 0xB1, 0x00, 0x00, 0x21}, {0x00, 0x00, 0x91, 0x00},
                                          {0x00, 0xA0, 0xB1, 0x00, 0x00, 0x22});
  // 0x61 is redundant position, standby and paired; the primary's 0x91 is primary position, active
  // and paired. Each record names the other's MAC as its partner.
  const Record redundant = ControllerRecord("SC-R", {0x00, 0xA0, 0xB1, 0x00, 0x00, 0x22}, {0x00, 0x00, 0x61, 0x00},
                                            {0x00, 0xA0, 0xB1, 0x00, 0x00, 0x21});
  // The redundant controller is announced first, so the primary-first order checked after loading
  // cannot come from the order of arrival.
  processor.AddEntityToMap("127.0.0.22", ::inet_addr("127.0.0.22"), p2_announce_data::FromBytes(redundant.data(), 191));
  processor.AddEntityToMap("127.0.0.21", ::inet_addr("127.0.0.21"), p2_announce_data::FromBytes(primary.data(), 191));
  // Two announcements must end as one pair and not as two entries.
  ASSERT_EQ(registry_->GetDeviceList().size(), 1u);
  ASSERT_TRUE(registry_->SaveDevicesToXML(devicesPath_));

  registry_->Release();
  ASSERT_TRUE(registry_->LoadDevicesFromXML(devicesPath_));
  const CVkDeviceList loaded = registry_->GetDeviceList();
  ASSERT_EQ(loaded.size(), 1u);
  auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(loaded[0]);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->GetAlias(), "System Controller");
  // The address of the controller whose status has the active bit, although it was announced
  // second.
  EXPECT_EQ(pair->GetIPAddress(), "127.0.0.21");
  const CVkDeviceList controllers = ChildDevices(pair);
  ASSERT_EQ(controllers.size(), 2u);
  struct Expected {
    const char* ip;
    const char* serial;
    const char* mac;
    Record record;
  };
  // Listed in the order of the file, primary first, since the loop compares by position.
  const Expected expected[] = {{"127.0.0.21", "SC-P", "00-A0-B1-00-00-21", primary},
                               {"127.0.0.22", "SC-R", "00-A0-B1-00-00-22", redundant}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(expected[i].ip);
    EXPECT_EQ(controllers[i]->GetIPAddress(), expected[i].ip);
    EXPECT_EQ(controllers[i]->GetSerialNumber(), expected[i].serial);
    EXPECT_EQ(controllers[i]->GetMACAddress(), expected[i].mac);
    EXPECT_FALSE(controllers[i]->IsActive());
    EXPECT_EQ(controllers[i]->GetProtocol(), nullptr);
    // A copy is changed because the expected table is const. The file keeps the controller's own
    // MAC just as text, so bytes 40 to 45 must be zero while the remaining bytes equal the
    // announcement.
    Record r = expected[i].record;
    std::fill(r.begin() + 40, r.begin() + 46, 0);
    EXPECT_EQ(EntityRecord(controllers[i]), r) << "entity fields as announced";
  }
}
