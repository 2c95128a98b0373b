// Devices.xml as other programs read it: serial numbers by their byte rule in
// both directions, the controllers a pair record keeps, whole field texts,
// declared encodings and CR, and files that an XML 1.0 reader that is not
// ours accepts whatever the devices' texts hold.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../uiinterfaces/FakeUIInterface.h"
#include "ConformingXml.h"
#include "LogText.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"
#include "Unprivileged.h"
#include "platform/Ansi.h"
#include "vorlign/devices/VkDrelm.h"
#include "vorlign/devices/VkEthernetDorrin.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkPanel.h"
#include "vorlign/devices/VkSSSC.h"
#include "vorlign/devices/VkSSSCSubBoard.h"
#include "vorlign/devices/VkSystemController.h"
#include "vorlign/registry/VkDBDeviceLoader.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace fs = std::filesystem;

namespace devicedb_text_test {

using Bytes = std::vector<uint8_t>;

// Status words (bytes 46..49, network order): primary and redundant
// position, with and without the active bit.
constexpr uint32_t kP = 0x8000;
constexpr uint32_t kR = 0x4000;
// The bits are combined with a bitwise or: kP | kActive is 0x9000, an active primary, while kR
// alone is a redundant controller that is not active.
constexpr uint32_t kActive = 0x1000;

// A controller's 191-byte entity record written from the record table: class
// 4, sub type 2, the serial bytes from offset 8, the status word at 46.
std::array<uint8_t, 191> EntityBytes(const Bytes& serial, uint32_t status) {
  // Zero-filled, so a serial shorter than its field is ended by the zeros behind it.
  std::array<uint8_t, 191> r{};
  r[3] = 0x04;
  r[7] = 0x02;
  // There is no length check here. The serial field ends at offset 39, so callers pass at most 32
  // bytes; a serial of more than 38 would run into the status word written next.
  std::copy(serial.begin(), serial.end(), r.begin() + 8);
  // Highest byte first: kP | kActive is stored as 00 00 90 00.
  r[46] = static_cast<uint8_t>(status >> 24);
  r[47] = static_cast<uint8_t>(status >> 16);
  r[48] = static_cast<uint8_t>(status >> 8);
  r[49] = static_cast<uint8_t>(status);
  return r;
}

// Builds a controller the way a device would describe itself, from raw record bytes. With no ip
// the address is set to the empty text and the subnet and gateway are left alone.
std::shared_ptr<CVkSystemController> Member(const Bytes& serial, uint32_t status, const std::string& ip = "") {
  auto c = std::make_shared<CVkSystemController>();
  const auto r = EntityBytes(serial, status);
  c->SetEntityRecord(r.data(), r.size());
  c->SetIPAddress(ip);
  if (!ip.empty()) {
    c->SetSubNet("255.255.255.0");
    c->SetGateway(ip.substr(0, ip.rfind('.')) + ".1");
  }
  return c;
}

// The bytes carry no terminating zero, so "SC-0001" is exactly seven bytes.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Saves through a string and has each result checked by the independent reader. The check is an
// EXPECT, so the text is still returned and the caller's own comparisons also run.
std::string Save(const CVkDeviceList& devices) {
  CVkDBDeviceLoader loader;
  const std::string text = loader.SaveDevicesToString(devices);
  EXPECT_EQ(vktest::ConformingXmlTextError(text), "") << vktest::ConformingXmlReader() << " refused:\n" << text;
  return text;
}

// Every text of the element in file order.
std::vector<std::string> Fields(const std::string& text, const std::string& name) {
  // A plain text search, not a parse: entities stay escaped, so expected values are the file's
  // bytes, such as "&lt;" for "<". Only tags without attributes are found, at whatever depth they
  // are nested.
  std::vector<std::string> out;
  const std::string open = "<" + name + ">", close = "</" + name + ">";
  for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
    const size_t end = text.find(close, at);
    out.push_back(text.substr(at + open.size(), end - at - open.size()));
  }
  return out;
}

// A null device gives an empty list, which lets ForEachDevice and the tests use the result without
// a check of their own.
CVkDeviceList Children(const CVkDevicePtr& device) {
  CVkDeviceList children;
  if (device) device->GetChildren(children);
  return children;
}

// Returns the raw 32-byte field at offsets 8 to 39, including what follows the first zero, which a
// text getter would hide. The device must be a CVkP2Controller, as the result of the cast is used
// unchecked.
Bytes SerialField(const CVkDevicePtr& device) {
  P2EntityRecord r{};
  std::dynamic_pointer_cast<CVkP2Controller>(device)->GetEntityRecord(r);
  return Bytes(r.begin() + 8, r.begin() + 40);
}

class DeviceDatabaseText : public ::testing::Test {
 protected:
  // The code page is global state that decides how serial bytes and text are converted. The old
  // value is taken in the initializer, before the body replaces it, and the destructor puts it
  // back for the tests that follow.
  DeviceDatabaseText() : codePage_(platform::ansi::CodePage()) { platform::ansi::SetCodePage("WINDOWS-1252"); }
  ~DeviceDatabaseText() override { platform::ansi::SetCodePage(codePage_); }

  // The file's bytes read by the loader; nullopt when it refused the file.
  std::optional<CVkDeviceList> Load(const std::string& bytes) {
    // Each call overwrites the same in.xml, so a test can load several texts in turn; the devices
    // returned earlier are not affected by the new file.
    vktest::WriteAll(dir_ / "in.xml", bytes);
    CVkDeviceList devices;
    CVkDBDeviceLoader loader;
    if (!loader.LoadDevices(dir_ / "in.xml", devices)) return std::nullopt;
    return devices;
  }

  std::string codePage_;
  vktest::RegistryScope scope_;
  vktest::TempDir dir_;
};

// The serial is pasted in unescaped, so a case can supply a reference such as "&#1;" or raw UTF-8
// bytes and have the parser see them as they are.
std::string PairFileWithSerial(const std::string& serial) {
  return "<devicelist><device><devicetype>HASystemController</devicetype><SysCtrlType>1</SysCtrlType>"
         "<device><SerialNum>" +
         serial + "</SerialNum><Type>Controller</Type><Status>9437184</Status></device></device></devicelist>";
}

TEST_F(DeviceDatabaseText, SerialBytesAreWrittenOneCharacterEachOutsidePrintableAsQuestionMarks) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::string text;  // the controller's serial and the file's "SerialNum" bytes
  };
  const Case cases[] = {
      {"controls, DEL and high bytes", {0x53, 0x43, 0x01, 0x7F, 0xFF, 0xC9, 0x5A, 0x1F, 0x45}, "SC?\x7F??Z?E"},
      {"printable", Text("SC-0001"), "SC-0001"},
      {"ends at the first zero", {0x41, 0x00, 0x42}, "A"},
      {"empty", {}, ""},
      {"all 32 bytes without a zero", Bytes(32, 'A'), std::string(32, 'A')},
      {"the edges of the printable range", {0x1F, 0x20, 0x7E, 0x7F, 0x80, 0x9F, 0xA0}, "? ~\x7F???"},
      {"markup characters", Text("<&>"), "&lt;&amp;&gt;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto pair = std::make_shared<CVkHASystemcontroller>();
    auto member = Member(c.bytes, kP | kActive);
    pair->AddChildDevice(member);
    // The expected text is in its escaped file form. For the markup case the getter returns "<&>"
    // instead, so comparing the two would fail.
    if (c.text.find('&') == std::string::npos) {
      EXPECT_EQ(member->GetSerialNumber(), c.text);
    }
    const std::string file = Save({pair});
    EXPECT_EQ(Fields(file, "SerialNum"), std::vector<std::string>{c.text});
    // A chassis writes its active controller's serial by the same rule.
    auto chassis = std::make_shared<CVkSSSC>();
    // The serial is expected twice: once as the chassis' own field and once in the record of the
    // controller nested below it.
    chassis->AddChildDevice(pair);
    EXPECT_EQ(Fields(Save({chassis}), "SerialNum"), (std::vector<std::string>{c.text, c.text}));
  }
}

// The limit of 31 counts bytes after conversion, not bytes in the file. The euro sign takes three
// bytes in UTF-8 but one (0x80) in windows-1252, so 30 characters and a euro sign fit exactly. The
// last byte of the field stays zero.
TEST_F(DeviceDatabaseText, SerialTextIsReadThroughTheCodePageIntoAtMost31Bytes) {
  struct Case {
    const char* what;
    std::string text;  // the "SerialNum" element's content
    Bytes bytes;       // the serial field, zero-filled to 32
  };
  const Case cases[] = {
      {"printable", "SC-0001", Text("SC-0001")},
      {"as the writer leaves it", "SC?\x7F??Z?E", {0x53, 0x43, 0x3F, 0x7F, 0x3F, 0x3F, 0x5A, 0x3F, 0x45}},
      {"a code-page character (an older file)", "\xC3\x89t\xE2\x82\xAC", {0xC9, 0x74, 0x80}},
      {"a control character by reference", "&#1;A", {0x01, 0x41}},
      {"40 characters are cut to 31", std::string(40, 'x'), Bytes(31, 'x')},
      {"30 and a code-page character fit", std::string(30, 'x') + "\xE2\x82\xAC",
       [] {
         Bytes b(30, 'x');
         b.push_back(0x80);
         return b;
       }()},
      {"31 and one more are cut", std::string(31, 'x') + "\xE2\x82\xAC", Bytes(31, 'x')},
      {"a character outside the code page", "\xE4\xB8\xAD", {0x3F}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto loaded = Load(PairFileWithSerial(c.text));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 1u);
    Bytes expected = c.bytes;
    // Padded to the full field, so the comparison also catches stray bytes left behind the serial.
    expected.resize(32, 0);
    EXPECT_EQ(SerialField(Children(loaded->front()).at(0)), expected);
  }
  // Read back, the written serial is the same text: the file settles.
  const auto loaded = Load(PairFileWithSerial("SC?\x7F??Z?E"));
  ASSERT_TRUE(loaded);
  // The first save may differ from what a device once sent, because question marks replace bytes
  // for good. From then on "?" reads as 0x3F and is written as "?" again, so loading and saving
  // changes nothing more.
  const std::string first = Save(*loaded);
  EXPECT_EQ(Save(*Load(first)), first);
}

// At most two controllers are written, the primary first whatever the order of the children. In
// R,R,P the primary C3 leads and C1, the first redundant, follows; C2 is dropped. When both have
// the same position, as in P,P, both are kept in child order.
TEST_F(DeviceDatabaseText, APairKeepsItsPrimaryAndItsFirstRedundantController) {
  struct Case {
    const char* what;
    std::vector<uint32_t> positions;  // children in order; serials C1, C2...
    std::vector<std::string> written;
  };
  const Case cases[] = {
      {"P,P,R", {kP, kP, kR}, {"C1", "C3"}},
      {"R,P", {kR, kP}, {"C2", "C1"}},
      {"P,R,R", {kP, kR, kR}, {"C1", "C2"}},
      {"R,R,P", {kR, kR, kP}, {"C3", "C1"}},
      {"a single primary", {kP}, {"C1"}},
      {"a single redundant", {kR}, {"C1"}},
      {"two primaries", {kP, kP}, {"C1", "C2"}},
      {"two redundant", {kR, kR}, {"C1", "C2"}},
      {"no controller", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto pair = std::make_shared<CVkHASystemcontroller>();
    // Serials follow the child order from C1, so the expected lists show which child was kept and
    // where it was placed.
    for (size_t i = 0; i < c.positions.size(); ++i)
      pair->AddChildDevice(Member(Text("C" + std::to_string(i + 1)), c.positions[i]));
    const std::string first = Save({pair});
    EXPECT_EQ(Fields(first, "SerialNum"), c.written);
    const auto again = Load(first);
    ASSERT_TRUE(again);
    EXPECT_EQ(Save(*again), first) << "a second save equals the first";
  }
}

TEST_F(DeviceDatabaseText, APairOfThreeTakesItsFieldsFromAControllerThatIsWritten) {
  struct Case {
    const char* what;
    uint32_t third;  // the redundant controller's status
    const char* ip;  // the pair's "IPAddress"
  };
  // C2, the first with the active bit, is the second primary and is left out.
  const Case cases[] = {
      {"the written redundant is active", kR | kActive, "10.0.0.3"},
      {"no written controller is active", kR, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The log keeps growing over the cases. Its length is remembered here so that the search below
    // sees only what this case has added.
    const std::string before = vktest::LogText();
    auto pair = std::make_shared<CVkHASystemcontroller>();
    pair->SetAlias("Studio");
    pair->AddChildDevice(Member(Text("C1"), kP, "10.0.0.1"));
    pair->AddChildDevice(Member(Text("C2"), kP | kActive, "10.0.0.2"));
    pair->AddChildDevice(Member(Text("C3"), c.third, "10.0.0.3"));
    // Confirms the starting point: the pair answers with the address of C2, its first active
    // child. As C2 is not saved, writing that address would describe a controller the file does
    // not hold.
    ASSERT_EQ(pair->GetIPAddress(), "10.0.0.2");
    const std::string first = Save({pair});
    EXPECT_EQ(Fields(first, "SerialNum"), (std::vector<std::string>{"C1", "C3"}));
    EXPECT_EQ(Fields(first, "IPAddress").at(0), c.ip);
    EXPECT_EQ(Fields(first, "Alias"), std::vector<std::string>{"Studio"});
    EXPECT_NE(vktest::LogText().substr(before.size()).find("controller [C2] of [Studio] is not saved"),
              std::string::npos);
    const auto again = Load(first);
    ASSERT_TRUE(again);
    ASSERT_EQ(Children(again->front()).size(), 2u);
    EXPECT_EQ(Save(*again), first) << "a second save equals the first";
  }
}

// Both controllers carry the active bit and the redundant comes first among
// the pair's children: the primary is written first and is the active one
// once the file is read back, so the pair's fields are the primary's.
TEST_F(DeviceDatabaseText, APairWhoseTwoControllersAreActiveTakesItsFieldsFromTheFirstWritten) {
  auto pair = std::make_shared<CVkHASystemcontroller>();
  pair->SetAlias("Studio");
  pair->AddChildDevice(Member(Text("C1"), kR | kActive, "10.0.0.1"));
  pair->AddChildDevice(Member(Text("C2"), kP | kActive, "10.0.0.2"));
  ASSERT_EQ(pair->GetIPAddress(), "10.0.0.1");
  const std::string first = Save({pair});
  EXPECT_EQ(Fields(first, "SerialNum"), (std::vector<std::string>{"C2", "C1"}));
  // In file order: the pair's own address, then the primary C2, then the redundant C1.
  EXPECT_EQ(Fields(first, "IPAddress"), (std::vector<std::string>{"10.0.0.2", "10.0.0.2", "10.0.0.1"}));
  const auto again = Load(first);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->front()->GetIPAddress(), "10.0.0.2");
  EXPECT_EQ(Save(*again), first) << "a second save equals the first";
}

// Each case has two expectations, the text in memory and the text saved again. They differ where
// XML needs it: a raw CR would be read back as a line feed, so it is written as "&#13;", and
// character 1 is not allowed in XML 1.0 even as a reference, so it is written as "?".
TEST_F(DeviceDatabaseText, AFieldIsItsWholeTextAndEncodingsAreConvertedOrRefused) {
  struct Case {
    const char* what;
    std::string head;                 // before <devicelist>
    std::string alias;                // the "Alias" element's content as bytes
    std::optional<std::string> read;  // nullopt: the file is refused
    std::string written;              // the saved "Alias" content
  };
  // In this encoding 0xE9 is é and 0x80 is the euro sign. They are expected as C3 A9 and E2 82 AC,
  // since texts are held and saved as UTF-8 whatever the file declared.
  const std::string decl1252 = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n";
  const Case cases[] = {
      {"a comment inside", "", "Studio<!--c--> A", "Studio A", "Studio A"},
      {"CDATA", "", "<![CDATA[Studio <A> & B]]>", "Studio <A> & B", "Studio &lt;A&gt; &amp; B"},
      {"text and CDATA", "", "St<![CDATA[ud]]>io", "Studio", "Studio"},
      {"an element inside", "", "<b>Studio</b> A", "Studio A", "Studio A"},
      {"blanks only", "", "  ", "  ", "  "},
      {"CR by reference", "", "Studio&#13;A", "Studio\rA", "Studio&#13;A"},
      {"raw CR LF", "", "A\r\nB", "A\nB", "A\nB"},
      {"a control character by reference", "", "A&#1;B",
       "A\x01"
       "B",
       "A?B"},
      {"declared UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "Caf\xC3\xA9", "Caf\xC3\xA9", "Caf\xC3\xA9"},
      {"declared windows-1252", decl1252, "Caf\xE9 \x80", "Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xC3\xA9 \xE2\x82\xAC"},
      {"declared ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "Caf\xE9", "Caf\xC3\xA9",
       "Caf\xC3\xA9"},
      {"invalid UTF-8", "", "Caf\xE9", std::nullopt, ""},
      {"declared UTF-8 but invalid", "<?xml version=\"1.0\" encoding=\"utf-8\"?>", "\xC3", std::nullopt, ""},
      {"windows-1252 with a byte it does not define", decl1252, "\x81", std::nullopt, ""},
      {"another single-byte encoding", "<?xml version=\"1.0\" encoding=\"koi8-r\"?>", "\xE9", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The alias is inserted as raw bytes in the encoding the head declares, or in UTF-8 when the
    // head is empty.
    const auto loaded = Load(c.head + "<devicelist><device><devicetype>panel</devicetype><Alias>" + c.alias +
                             "</Alias></device></devicelist>");
    // Compares both ways: a file that should be refused must not load, and one that should load
    // must not be refused. For a refused file there is nothing further to compare.
    ASSERT_EQ(loaded.has_value(), c.read.has_value());
    if (!loaded) continue;
    ASSERT_EQ(loaded->size(), 1u);
    EXPECT_EQ(loaded->front()->GetAlias(), *c.read);
    const std::string first = Save(*loaded);
    EXPECT_EQ(Fields(first, "Alias"), std::vector<std::string>{c.written});
    const auto again = Load(first);
    ASSERT_TRUE(again);
    // Checks that a replacement happens once only: "A&#1;B" was saved as "A?B" and must stay that
    // way.
    EXPECT_EQ(Save(*again), first) << "the text survives another run";
  }
}

TEST_F(DeviceDatabaseText, ARefusedFileIsReportedAndKeptAsDamagedFilesAre) {
  CVkDBHarnwell* registry = CVkDBHarnwell::GetInstance();
  // Two reasons for refusal: a lone 0xE9 followed by "<" is not valid UTF-8, and the second file
  // is well formed but declares an encoding that is not converted.
  for (const std::string& bytes : {std::string("<devicelist><device><devicetype>panel</devicetype><Alias>\xE9</Alias>"
                                               "</device></devicelist>"),
                                   std::string("<?xml version=\"1.0\" encoding=\"EBCDIC-US\"?><devicelist/>")}) {
    // A new folder for each case, so the count of damaged copies below starts from zero.
    vktest::TempDir dir;
    const fs::path file = dir / "Devices.xml";
    vktest::WriteAll(file, bytes);
    const std::string before = vktest::LogText();
    registry->Release();
    EXPECT_FALSE(registry->LoadDevicesFromXML(file));
    EXPECT_TRUE(registry->GetDeviceList().empty());
    const std::string log = vktest::LogText().substr(before.size());
    EXPECT_NE(log.find("CVkDBDeviceLoader::LoadDevices: Failed to load xml file: [" + file.string() + "]"),
              std::string::npos)
        << log;
    size_t copies = 0;
    // The search at position 0 compared with 0 is a prefix test; the rest of the copy's name is
    // left open. The copy must hold the same bytes as the refused file, so that nothing of the
    // user's data is lost.
    for (const auto& entry : fs::directory_iterator(dir.Path()))
      if (entry.path().filename().string().rfind("Devices.xml.damaged-", 0) == 0) {
        ++copies;
        EXPECT_EQ(vktest::ReadAll(entry.path()), bytes);
      }
    EXPECT_EQ(copies, 1u);
  }
}

// Bytes 0x01 to 0x1F and 0x7F to 0xFF, raw: no UTF-8 and no XML 1.0 text.
std::string Hostile() {
  // The result is 161 bytes: "x", 31 controls and 129 bytes from 0x7F up. Zero is left out because
  // a serial ends at it.
  std::string s = "x";
  for (int b = 0x01; b <= 0x1F; ++b) s.push_back(static_cast<char>(b));
  // The counter is an int because a one-byte counter could not pass 0xFF and the loop would not
  // end.
  for (int b = 0x7F; b <= 0xFF; ++b) s.push_back(static_cast<char>(b));
  return s;
}

// The same characters as a file holds them: references for the controls,
// UTF-8 for the others.
std::string HostileInFile() {
  std::string s = "x";
  for (int b = 0x01; b <= 0x1F; ++b) s += "&#" + std::to_string(b) + ";";
  for (int b = 0x7F; b <= 0xFF; ++b) {
    if (b < 0x80) {
      s.push_back(static_cast<char>(b));
    } else {
      // Two-byte UTF-8 with the byte's value taken as the character number: 0xE9 gives 0xC0 | 3 =
      // C3 and 0x80 | 0x29 = A9. DEL is below 0x80 and stays one byte.
      s.push_back(static_cast<char>(0xC0 | (b >> 6)));
      s.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return s;
}

// Every device below and including the one given.
void ForEachDevice(const CVkDevicePtr& device, const std::function<void(const CVkDevicePtr&)>& f) {
  // Visits the parent before its children and goes down recursively; a null device ends that
  // branch.
  if (!device) return;
  f(device);
  for (const auto& child : Children(device)) ForEachDevice(child, f);
}

std::string Golden(const char* name) { return vktest::ReadAll(fs::path(VK_TEST_DATA_DIR) / "devicedb" / name); }

// The golden file with every text field that is not a number, a boolean or a
// record kind replaced by the hostile text.
std::string HostileGolden(const char* name) {
  // Matches only elements without child elements: the content may hold no angle brackets, and the
  // back reference demands the same name in the closing tag. Containers are therefore copied
  // unchanged and the structure survives.
  static const std::regex field("<([A-Za-z_]+)>([^<>]*)</\\1>");
  static const std::regex plain("-?[0-9]+|true|false|TRUE|FALSE|");
  // Needs to be a named variable that outlives the loop, as the regex iterator and its matches
  // point into this string.
  const std::string golden = Golden(name);
  std::string out;
  auto from = golden.cbegin();
  for (std::sregex_iterator it(golden.begin(), golden.end(), field), end; it != end; ++it) {
    const std::smatch& m = *it;
    // Copies what lies between the previous match and this one. After the loop the remainder
    // behind the last match is appended, so no byte outside a replaced field changes.
    out.append(from, m[0].first);
    const std::string tag = m[1].str();
    // These tags name the kind of a record; replacing them would leave the loader unable to tell
    // which device to create.
    if (tag == "devicetype" || tag == "Type" || tag == "SubType" || std::regex_match(m[2].str(), plain))
      out += m[0].str();
    else
      out += "<" + tag + ">" + HostileInFile() + "</" + tag + ">";
    from = m[0].second;
  }
  out.append(from, golden.cend());
  return out;
}

TEST_F(DeviceDatabaseText, EveryWriterSavesAFileThatAnXmlReaderAccepts) {
  // Collects loaded devices and devices built by hand, so that a single file holds the different
  // record kinds together.
  CVkDeviceList devices;
  for (const char* name : {"frames.xml", "bremt.xml", "matrixframe.xml", "orvik.xml", "orvik_sa.xml"}) {
    SCOPED_TRACE(name);
    const auto loaded = Load(HostileGolden(name));
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->empty());
    devices.insert(devices.end(), loaded->begin(), loaded->end());
  }
  auto panel = std::make_shared<CVkPanel>();
  panel->SetPanelType(Hostile());
  auto drelm = std::make_shared<CVkDrelm>();
  auto enetDorrin = std::make_shared<CVkEthernetDorrin>();  // written, never read
  auto chassis = std::make_shared<CVkSSSC>();
  auto pair = std::make_shared<CVkHASystemcontroller>();
  // The three controllers take consecutive 31-byte slices of the text: "x" with 0x01 to 0x1E, then
  // 0x1F with 0x7F to 0x9C, then 0x9D to 0xBB. A slice of 31 leaves the last byte of the 32-byte
  // field zero.
  pair->AddChildDevice(Member(Text(Hostile().substr(0, 31)), kP | kActive));
  pair->AddChildDevice(Member(Text(Hostile().substr(31, 31)), kR));
  chassis->AddChildDevice(pair);
  chassis->AddChildDevice(std::make_shared<CVkSSSCSubBoard>());
  auto lonePair = std::make_shared<CVkHASystemcontroller>();
  lonePair->AddChildDevice(Member(Text(Hostile().substr(62, 31)), kP | kActive));
  for (const CVkDevicePtr& d : CVkDeviceList{panel, drelm, enetDorrin, chassis, lonePair}) devices.push_back(d);

  // Texts from devices and users through every setter the records read.
  for (const auto& top : devices)
    ForEachDevice(top, [](const CVkDevicePtr& d) {
      d->SetAlias(Hostile());
      d->SetIPAddress(Hostile());
      d->SetSubNet(Hostile());
      d->SetGateway(Hostile());
      d->SetMACAddress(Hostile());
      d->SetGUID(Hostile());
    });
  // Guards the coverage of the test: if golden files or hand-built devices went missing, the save
  // could still succeed while trying fewer kinds.
  std::set<std::string> kinds;
  for (const auto& d : devices) kinds.insert(std::to_string(d->GetDeviceType()));
  EXPECT_GE(kinds.size(), 12u) << "every top-level record kind";
  const std::string file = Save(devices);  // checked by the reader that is not ours
  EXPECT_NE(file.find("<devicetype>SSSC</devicetype>"), std::string::npos);
  EXPECT_NE(file.find("<devicetype>Enetdorrin</devicetype>"), std::string::npos);
  EXPECT_EQ(file.find('\x01'), std::string::npos);

  // And through the registry into the file on disk.
  vktest::TempDir out;
  CVkDBHarnwell* registry = CVkDBHarnwell::GetInstance();
  for (const auto& d : devices) registry->AppendDevice(d);
  ASSERT_TRUE(registry->SaveDevicesToXML(out / "Devices.xml"));
  EXPECT_EQ(vktest::ConformingXmlError(out / "Devices.xml"), "");
}

TEST_F(DeviceDatabaseText, ASaveToAFileItMayNotReplaceKeepsTheOldFileAndSaysSo) {
  auto pair = std::make_shared<CVkHASystemcontroller>();
  pair->AddChildDevice(Member(Text("SC-1"), kP | kActive));
  const CVkDeviceList devices{pair};
  // A folder where the file should be, and a folder that is missing: the
  // reason is the caller's to name; nothing is reported as a fault of the
  // program's.
  fs::create_directories(dir_ / "Devices.xml" / "x");
  const struct {
    fs::path target;
    const char* reason;
  } cases[] = {{dir_ / "Devices.xml", "it is a folder"},
               {dir_ / "missing" / "Devices.xml", "No such file or directory"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices shown(ui);
    const std::string before = vktest::LogText();
    CVkDBDeviceLoader loader;
    std::string why;
    EXPECT_FALSE(loader.SaveDevices(c.target, devices, &why));
    EXPECT_EQ(why, c.reason);
    const std::string written = vktest::LogText().substr(before.size());
    EXPECT_NE(written.find("CVkDBDeviceLoader::SaveDevices: Failed to save xml file: [" + c.target.string() +
                           "]: " + c.reason),
              std::string::npos);
    // The reason goes to the caller and to one plain log line. This second form of the message
    // must not appear, and no message box may be shown.
    EXPECT_EQ(written.find("CVkDBDeviceLoader::SaveDevices()"), std::string::npos);
    EXPECT_TRUE(ui.Boxes().empty());
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "Devices.xml" / "x"));
  size_t entries = 0;
  // The one entry expected is the Devices.xml folder. A leftover temporary file, or a "missing"
  // folder created by the save, would make it two.
  for (const auto& e : fs::directory_iterator(dir_.Path())) entries += e.path().filename() != "in.xml" ? 1 : 0;
  EXPECT_EQ(entries, 1u) << "nothing left behind";

  // A file the user made read-only, in a folder we may write: as a user who is
  // not root (root writes it all the same).
  vktest::TempDir root;
  const fs::path folder = root / "ws";
  fs::create_directories(folder);
  // Both levels are opened to everyone, because the other user must pass through the outer folder
  // and create files in the inner one.
  fs::permissions(root.Path(), fs::perms::all);
  fs::permissions(folder, fs::perms::all);
  std::string why;
  // The steps report by return code, which the test compares afterwards. An empty result means
  // they could not be run as another user, and why then holds the reason.
  const auto failed = vktest::RunUnprivileged(
      [&]() -> int {
        const fs::path file = folder / "Devices.xml";
        // Written inside the callback, so the file belongs to the user who then tries to replace
        // it. The folder stays writable, so only the file's own mode speaks against the save.
        vktest::WriteAll(file, "<devicelist>\n</devicelist>");
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        CVkDBDeviceLoader loader;
        if (loader.SaveDevices(file, devices)) return 1;
        if (vktest::ReadAll(file) != "<devicelist>\n</devicelist>") return 2;
        size_t n = 0;
        // Counts everything except the file itself, such as a temporary file the failed save did
        // not remove.
        for (const auto& e : fs::directory_iterator(folder)) n += e.path() != file;
        return n == 0 ? 0 : 3;
      },
      why);
  // Skips only this last part; the folder cases above have already been checked by then.
  if (!failed) GTEST_SKIP() << "the read-only case needs a user who is not root: " << why;
  EXPECT_EQ(*failed, 0) << "1: saved, 2: file changed, 3: something left behind";
}

}  // namespace devicedb_text_test
