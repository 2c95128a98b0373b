// The subnet manager: Subnet.xml as written and read, the first start and
// stale local addresses, adding entries, and the adapter questions, on a
// PC whose interfaces the test makes up.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "LogText.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"
#include "Unprivileged.h"
#include "vorlign/communication/VkSubnetLoader.h"
#include "vorlign/communication/VkSubnetManager.h"
#include "vorlign/core/LogFile.h"

namespace {

using NetworkCfg::CVkSubnetLoader;
using NetworkCfg::CVkSubnetManager;
using NetworkCfg::SubnetMap;
using platform::net::LocalInterface;

// Gives the address in network byte order, as inet_addr does; the dotted text has to be valid,
// since nothing here checks it.
uint32_t Ip(const char* text) { return ::inet_addr(text); }

LocalInterface Iface(const char* name, const char* address, const char* mask, const char* gateway = "0.0.0.0",
                     bool loopback = false) {
  LocalInterface i;
  i.name = name;
  i.address = Ip(address);
  i.mask = Ip(mask);
  i.gateway = Ip(gateway);
  i.up = true;
  i.loopback = loopback;
  return i;
}

// Every log file of this run, oldest first: a roll-over between two reads
// must not hide a line.
using vktest::LogText;

class SubnetManagerTest : public ::testing::Test {
 protected:
  // Each test starts without a Subnet.xml in a directory of its own, on a PC with a loopback and
  // one network interface. Tests that need other interfaces replace the source before they ask the
  // manager anything.
  void SetUp() override {
    manager.SetFilePath(dir / "Subnet.xml");
    UseInterfaces({Iface("lo", "127.0.0.1", "255.0.0.0", "0.0.0.0", true),
                   Iface("eth0", "192.168.1.5", "255.255.255.0", "192.168.1.1")});
  }
  // The list is captured by value, because the manager calls the source later, when the argument
  // is long gone.
  void UseInterfaces(std::vector<LocalInterface> interfaces) {
    manager.SetInterfaceSource([interfaces] { return interfaces; });
  }
  std::string File() const { return vktest::ReadAll(dir / "Subnet.xml"); }

  // Declared before the manager, so the directory is removed only after the manager that works in
  // it has been destroyed.
  vktest::TempDir dir;
  CVkSubnetManager manager;
};

TEST_F(SubnetManagerTest, FirstStartWritesTheOwnSubnetInTheFileFormat) {
  ASSERT_TRUE(manager.Init());
  EXPECT_EQ(File(),
            "<NetWorkCfg>\n"
            "\t\t<LocalAddr>192.168.1.5</LocalAddr>\n"
            "\t\t<SubnetList>\n"
            "\t\t\t\t<Subnet subnet=\"192.168.1.255[192.168.1.5/255.255.255.0][Local Network Interface]\" "
            "select=\"true\"/>\n"
            "\t\t</SubnetList>\n"
            "\t\t<Multicast>true</Multicast>\n"
            "</NetWorkCfg>");
  EXPECT_EQ(manager.GetLocalAddr(), "192.168.1.5");
  EXPECT_TRUE(manager.GetMulticast());
}

TEST_F(SubnetManagerTest, WrittenFileReadsBackEqual) {
  // Covers the characters that XML has to escape inside an attribute, an entry with neither
  // address nor brackets, and both values of the select flag.
  const SubnetMap subnets{{"10.0.0.255[10.0.0.7/255.255.255.0][Local Network Interface]", true},
                          {"172.16.255.255[Lab <north> & \"south\"]", false},
                          {"192.168.7.255", true}};
  CVkSubnetLoader writer;
  ASSERT_TRUE(writer.SaveSubnet(dir / "Subnet.xml", "10.0.0.7", subnets, false));

  // The text and the flag start with values other than those in the file, so a loader that left
  // them alone would fail the checks below.
  std::string local = "unchanged";
  SubnetMap read;
  bool multicast = true;
  CVkSubnetLoader reader;
  ASSERT_TRUE(reader.LoadSubnet(dir / "Subnet.xml", local, read, multicast));
  EXPECT_EQ(local, "10.0.0.7");
  EXPECT_EQ(read, subnets);
  EXPECT_FALSE(multicast);

  // An empty list still gives the list element its own lines.
  EXPECT_NE(writer.FormatSubnet("", {}, true).find("<SubnetList>\n\t\t</SubnetList>"), std::string::npos);
}

TEST_F(SubnetManagerTest, SelectAndMulticastAreFalseOnlyForExactlyFalse) {
  vktest::WriteAll(dir / "Subnet.xml",
                   "<NetWorkCfg><LocalAddr>0.0.0.0</LocalAddr><SubnetList>"
                   "<Subnet subnet=\"1.1.1.255[a]\"/>"
                   "<Subnet subnet=\"2.2.2.255[b]\" select=\"False\"/>"
                   "<Subnet subnet=\"3.3.3.255[c]\" select=\"false\"/>"
                   "<Subnet subnet=\"3.3.3.255[c]\" select=\"true\"/>"
                   "</SubnetList><Multicast>FALSE</Multicast></NetWorkCfg>");
  std::string local;
  SubnetMap read;
  // Starts as false, so the true expected at the end can only come from reading "FALSE" as not
  // false.
  bool multicast = false;
  CVkSubnetLoader reader;
  ASSERT_TRUE(reader.LoadSubnet(dir / "Subnet.xml", local, read, multicast));
  EXPECT_EQ(read, (SubnetMap{{"1.1.1.255[a]", true}, {"2.2.2.255[b]", true}, {"3.3.3.255[c]", false}}));
  EXPECT_TRUE(multicast);
}

TEST_F(SubnetManagerTest, AnyAddressIsKeptAndTheFileNotRewritten) {
  // Written on one line, unlike the manager's own layout, so any save during Init would show as a
  // difference in the bytes.
  const std::string original =
      "<NetWorkCfg><LocalAddr>0.0.0.0</LocalAddr><SubnetList>"
      "<Subnet subnet=\"10.9.9.255[remote]\" select=\"false\"/></SubnetList>"
      "<Multicast>false</Multicast></NetWorkCfg>";
  vktest::WriteAll(dir / "Subnet.xml", original);
  ASSERT_TRUE(manager.Init());
  EXPECT_EQ(File(), original);
  EXPECT_EQ(manager.GetLocalAddr(), "0.0.0.0");
  EXPECT_EQ(manager.GetSubnets(), (SubnetMap{{"10.9.9.255[remote]", false}}));
  EXPECT_FALSE(manager.GetMulticast());
}

TEST_F(SubnetManagerTest, StaleLocalAddressTakesTheFirstHostAddressAndKeepsUserSubnets) {
  UseInterfaces({Iface("eth0", "192.168.1.5", "255.255.255.0"), Iface("eth1", "172.16.0.9", "255.255.0.0")});
  vktest::WriteAll(dir / "Subnet.xml",
                   "<NetWorkCfg><LocalAddr>10.9.9.9</LocalAddr><SubnetList>"
                   "<Subnet subnet=\"10.0.0.255[custom]\" select=\"true\"/>"
                   "<Subnet subnet=\"192.168.1.255[mine]\" select=\"false\"/>"
                   "</SubnetList><Multicast>false</Multicast></NetWorkCfg>");
  ASSERT_TRUE(manager.Init());
  EXPECT_EQ(manager.GetLocalAddr(), "172.16.0.9");
  // 192.168.1.255 of the user's entry occurs in the PC's own entry: not added.
  EXPECT_EQ(manager.GetSubnets(), (SubnetMap{{"10.0.0.255[custom]", true},
                                             {"172.16.255.255[172.16.0.9/255.255.0.0][Local Network Interface]", true},
                                             {"192.168.1.255[mine]", false}}));

  // A second manager reads what the first one saved. Its only interface has the address now in the
  // file, so nothing is stale and Init adds nothing of its own; equal lists therefore mean that
  // the file held them all.
  CVkSubnetManager reread;
  reread.SetFilePath(dir / "Subnet.xml");
  reread.SetInterfaceSource([] { return std::vector<LocalInterface>{Iface("eth1", "172.16.0.9", "255.255.0.0")}; });
  ASSERT_TRUE(reread.Init());
  EXPECT_EQ(reread.GetSubnets(), manager.GetSubnets());
  EXPECT_FALSE(reread.GetMulticast());
}

TEST_F(SubnetManagerTest, UnreadableOrRootlessFileIsRebuilt) {
  // The first text breaks off and cannot be parsed. The second is well-formed and even names the
  // right address, but under another root element, so nothing in it is used.
  for (const char* content : {"<NetWorkCfg><LocalAddr>", "<Other><LocalAddr>192.168.1.5</LocalAddr></Other>"}) {
    SCOPED_TRACE(content);
    vktest::WriteAll(dir / "Subnet.xml", content);
    // A new manager for each text, so no values from the round before can stand in for those that
    // Init should find.
    CVkSubnetManager fresh;
    fresh.SetFilePath(dir / "Subnet.xml");
    fresh.SetInterfaceSource([] { return std::vector<LocalInterface>{Iface("eth0", "192.168.1.5", "255.255.255.0")}; });
    ASSERT_TRUE(fresh.Init());
    EXPECT_EQ(fresh.GetLocalAddr(), "192.168.1.5");
    EXPECT_NE(File().find("<LocalAddr>192.168.1.5</LocalAddr>"), std::string::npos);
  }
  EXPECT_NE(
      LogText().find("CVkSubnetLoader::LoadSubnet: Failed to load xml file: [" + (dir / "Subnet.xml").string() + "]"),
      std::string::npos);
}

// The copies of a damaged file kept beside it.
std::vector<std::filesystem::path> KeptCopies(const std::filesystem::path& file) {
  std::vector<std::filesystem::path> copies;
  // rfind with position 0 can match only at the start, which makes this a test for the prefix
  // "Subnet.xml.damaged-". The file itself has no such ending and is left out. The order of the
  // result is up to the file system.
  for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
    if (e.path().filename().string().rfind(file.filename().string() + ".damaged-", 0) == 0) copies.push_back(e.path());
  return copies;
}

TEST_F(SubnetManagerTest, ADamagedFileIsKeptAsideAndTheUserTold) {
  const std::string whole =
      "<NetWorkCfg>\n\t\t<LocalAddr>192.168.1.5</LocalAddr>\n\t\t<SubnetList>\n\t\t\t\t<Subnet "
      "subnet=\"10.9.255.255[/][Studio B]\" select=\"true\"/>\n\t\t</SubnetList>\n\t\t<Multicast>true</Multicast>\n"
      "</NetWorkCfg>";
  // The cut after 90 characters falls inside the subnet attribute's value, right behind "10.9.",
  // hence the parser's complaint about an attribute. The other two contents hold no element at all
  // and give one common reason.
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;  // the parser's words
  } cases[] = {
      {"truncated", whole.substr(0, 90), "Error parsing element attribute"},
      {"empty", "", "No document element found"},
      {"garbage", "\x01\x02garbage\xff", "No document element found"},
  };
  const auto file = dir / "Subnet.xml";
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // Removes the copy of the case before, so that the count of one below speaks for this case
    // alone.
    for (const auto& copy : KeptCopies(file)) std::filesystem::remove(copy);
    vktest::WriteAll(file, k.bytes);
    // A new one for each case, so its boxes are those of this Init only. It has to be declared
    // before the scope object that makes it current, which then goes first.
    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices uiScope(ui);
    CVkSubnetManager fresh;
    fresh.SetFilePath(file);
    fresh.SetInterfaceSource([] { return std::vector<LocalInterface>{Iface("eth0", "192.168.1.5", "255.255.255.0")}; });
    EXPECT_TRUE(fresh.Init());
    const auto copies = KeptCopies(file);
    // Ends the test if it fails: the lines below take the first copy, whose path is also part of
    // the expected message.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(vktest::ReadAll(copies[0]), k.bytes) << "the original bytes are kept";
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].text, "The subnet list [" + file.string() + "] could not be read (" + k.reason +
                                      "); it was kept as [" + copies[0].string() +
                                      "]. Vorlign starts with the local network interface alone: add the other "
                                      "subnets again in Network Settings.");
    EXPECT_EQ(ui.Boxes()[0].caption, "Vorlign");
    // Usable: the local interface is searched, and the file is whole again.
    EXPECT_EQ(fresh.GetLocalAddr(), "192.168.1.5");
    EXPECT_EQ(fresh.GetSubnets(),
              (SubnetMap{{"192.168.1.255[192.168.1.5/255.255.255.0][Local Network Interface]", true}}));
    // The copy keeps the damaged bytes, while the file under the original name has been written
    // anew with the local interface.
    EXPECT_NE(File().find("<LocalAddr>192.168.1.5</LocalAddr>"), std::string::npos);
  }
  // Clears the copies of the last case, as the part below expects to find none.
  for (const auto& copy : KeptCopies(file)) std::filesystem::remove(copy);

  // A folder in the file's place: nothing to copy, so nothing is written.
  std::filesystem::remove(file);
  // The folder is given content, so it can neither be removed as an empty one nor replaced by
  // renaming a file onto it.
  std::filesystem::create_directories(file / "inside");
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices uiScope(ui);
  CVkSubnetManager fresh;
  fresh.SetFilePath(file);
  fresh.SetInterfaceSource([] { return std::vector<LocalInterface>{Iface("eth0", "192.168.1.5", "255.255.255.0")}; });
  // Init reports the failure, but the manager is still filled with the local interface, as the
  // address check below shows.
  EXPECT_FALSE(fresh.Init());
  EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
  EXPECT_TRUE(KeptCopies(file).empty());
  EXPECT_EQ(fresh.GetLocalAddr(), "192.168.1.5");
  EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{"The subnet list [" + file.string() +
                                                    "] could not be read (it is no file) and is left "
                                                    "as it is. Vorlign searches the local network interface until "
                                                    "Network Settings saves a list."});
  // The save the dialog makes is refused and logged; the values stay.
  EXPECT_FALSE(fresh.SaveSubnets());
  EXPECT_NE(LogText().find("CVkSubnetManager::SaveSubnets: Failed to save xml file: [" + file.string() + "]"),
            std::string::npos);
  // The refused save has not cost the manager its values; it goes on with what it had in memory.
  EXPECT_EQ(fresh.GetLocalAddr(), "192.168.1.5");
}

// A file Vorlign may not read, or may read but not write, as a user who is
// not root (root reads and writes it all the same): the box gives the
// system's reason, as the workspace's does, the file stays byte for byte and
// no copy or temporary file is left; a read-only file that needs no change
// is used as it is, one that needs a change keeps its bytes.
TEST_F(SubnetManagerTest, AFileThatCannotBeReadOrWrittenIsNamedWithTheSystemsReason) {
  const std::string good =
      "<NetWorkCfg><LocalAddr>192.168.1.5</LocalAddr><SubnetList>"
      "<Subnet subnet=\"10.9.255.255[/][Studio B]\" select=\"true\"/></SubnetList>"
      "<Multicast>false</Multicast></NetWorkCfg>";
  const std::string stale = good.substr(0, 23) + "10.1.1.1" + good.substr(34);
  const struct {
    const char* what;
    std::string bytes;
    std::filesystem::perms mode;
    const char* box;  // the box after the file's name; empty: no box; null: not looked at
    bool initResult;
  } cases[] = {
      {"unreadable", good, std::filesystem::perms::none,
       "could not be read (Permission denied) and is left as it is. Vorlign searches the local network interface "
       "until Network Settings saves a list.",
       false},
      {"unreadable and damaged", good.substr(0, 30), std::filesystem::perms::none,
       "could not be read (Permission denied) and is left as it is.", false},
      {"read-only, in use as it is", good, std::filesystem::perms::owner_read | std::filesystem::perms::others_read, "",
       true},
      {"read-only, its address no longer this PC's", stale,
       std::filesystem::perms::owner_read | std::filesystem::perms::others_read, nullptr, false},
  };
  vktest::TempDir root("vorlign-subnet-modes");
  // The directory is open to everyone, so the other user could create a copy or a temporary file
  // in it. That none is found at the end is then the manager's doing and not a matter of directory
  // rights.
  std::filesystem::permissions(root.Path(), std::filesystem::perms::all);
  const auto file = root / "Subnet.xml";
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // The round before leaves the file read-only, so it is removed instead of overwritten. The
    // content is written before the mode is set, since some modes would forbid the writing.
    std::filesystem::remove(file);
    vktest::WriteAll(file, k.bytes);
    std::filesystem::permissions(file, k.mode);
    std::string why;
    // The body reports through its return value, a number for each check that can fail, and 0 when
    // all hold. An empty result means that it could not be run as another user at all, with the
    // cause in why.
    const auto failed = vktest::RunUnprivileged(
        [&]() -> int {
          vktest::ScriptedUiServices ui;
          vktest::ScopedUiServices uiScope(ui);
          CVkSubnetManager fresh;
          fresh.SetFilePath(file);
          fresh.SetInterfaceSource(
              [] { return std::vector<LocalInterface>{Iface("eth0", "192.168.1.5", "255.255.255.0")}; });
          if (fresh.Init() != k.initResult) return 1;
          const std::vector<std::string> texts = ui.BoxTexts();
          // An empty expected text asks for no box and any other for exactly one; null skips both
          // this check and the next. For the read-only file with the stale address the count is
          // left open.
          if (k.box != nullptr && texts.size() != (*k.box != '\0' ? 1u : 0u)) return 2;
          // Only the beginning has to match, so a case may give the message up to its reason and
          // leave out the rest.
          if (k.box != nullptr && !texts.empty() &&
              texts[0].rfind("The subnet list [" + file.string() + "] " + k.box, 0) != 0)
            return 3;
          if (fresh.GetLocalAddr() != "192.168.1.5") return 4;
          return 0;
        },
        why);
    if (!failed) GTEST_SKIP() << "needs a user who is not root: " << why;
    EXPECT_EQ(*failed, 0) << "1: Init's result, 2: box count, 3: box text, 4: address";
    // Gives the owner the right to read back, without which the bytes of the files with mode none
    // could not be compared. Changing the mode leaves the content alone.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    EXPECT_EQ(vktest::ReadAll(file), k.bytes);
    size_t others = 0;
    // Adds one for every entry other than the file itself, since the comparison counts as 0 or 1.
    for (const auto& e : std::filesystem::directory_iterator(root.Path())) others += e.path() != file;
    EXPECT_EQ(others, 0u) << "no copy, no temporary file";
  }
}

// The reason of a file that cannot be opened is the system's, for every
// loader (the parser alone would say "File was not found").
TEST_F(SubnetManagerTest, TheLoaderSaysWhyAFileCannotBeOpened) {
  // The same loader is used for both files, so the second failure also shows that the reason of
  // the first does not stay behind.
  CVkSubnetLoader reader;
  std::string local;
  SubnetMap read;
  bool multicast = false;
  EXPECT_FALSE(reader.LoadSubnet(dir / "missing.xml", local, read, multicast));
  EXPECT_EQ(reader.GetParseError(), "No such file or directory");
  vktest::WriteAll(dir / "cut.xml", "<NetWorkCfg><LocalAddr>");
  EXPECT_FALSE(reader.LoadSubnet(dir / "cut.xml", local, read, multicast));
  EXPECT_NE(reader.GetParseError(), "No such file or directory");
  EXPECT_FALSE(reader.GetParseError().empty());
}

TEST_F(SubnetManagerTest, AddSubnetRefusesEntriesWithoutBracketOrWithAKnownAddressPart) {
  ASSERT_TRUE(manager.AddSubnet("10.0.0.255[10.0.0.7/255.255.255.0][Local Network Interface]", true));
  struct Case {
    const char* entry;
    bool added;
  };
  // The first entry differs from the known one as a whole but has the same address before its
  // bracket, which is enough to refuse it. "[no address]" has a bracket but nothing in front of
  // it. Only the last one has both a bracket and a new address.
  const Case cases[] = {
      {"10.0.0.255[custom]", false}, {"10.0.0.255", false},       {"", false},
      {"[no address]", false},       {"10.0.1.255[other]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(manager.AddSubnet(c.entry, false), c.added);
    EXPECT_EQ(manager.HasSubnet(c.entry), c.added);
  }
}

TEST_F(SubnetManagerTest, AdapterQuestions) {
  UseInterfaces({Iface("lo", "127.0.0.1", "255.0.0.0", "0.0.0.0", true),
                 Iface("eth0", "192.168.1.5", "255.255.255.0", "192.168.1.1"),
                 Iface("eth0", "192.168.1.6", "255.255.255.0", "192.168.1.1"), Iface("eth1", "10.0.0.7", "255.0.0.0")});
  EXPECT_EQ(manager.GetAdapterSubnetMask("192.168.1.5"), "255.255.255.0");
  EXPECT_EQ(manager.GetAdapterGateway("192.168.1.5"), "192.168.1.1");
  EXPECT_EQ(manager.GetAdapterGateway("10.0.0.7"), "");
  for (const char* unknown : {"192.168.1.6", "10.1.1.1", "127.0.0.1"}) {
    EXPECT_EQ(manager.GetAdapterGateway(unknown), "") << unknown;
    EXPECT_EQ(manager.GetAdapterSubnetMask(unknown), "") << unknown;
  }
  EXPECT_EQ(manager.GetLocalAdapters(),
            (std::map<std::string, std::string>{{"10.0.0.7", "eth1"}, {"192.168.1.5", "eth0"}}));
  EXPECT_EQ(manager.GetHostAddresses(), (std::set<std::string>{"10.0.0.7", "192.168.1.5", "192.168.1.6"}));

  // The flag is separate from the result: it is true at the first question, false when the
  // interfaces are the same at the next one, and true again once the source gives another list.
  bool changed = false;
  EXPECT_TRUE(manager.IsLocalAddress("10.0.0.7", changed));
  EXPECT_TRUE(changed);
  EXPECT_FALSE(manager.IsLocalAddress("127.0.0.1", changed));
  EXPECT_FALSE(changed);
  UseInterfaces({Iface("eth1", "10.0.0.7", "255.0.0.0")});
  EXPECT_TRUE(manager.IsLocalAddress("10.0.0.7", changed));
  EXPECT_TRUE(changed);

  EXPECT_EQ(manager.BuildSubnetEntry("10.0.0.7"), "10.255.255.255[10.0.0.7/255.0.0.0][Local Network Interface]");
  EXPECT_EQ(manager.BuildSubnetEntry("10.1.2.3"), "10.1.2.255");
}

TEST_F(SubnetManagerTest, ThisPcsInterfacesLeaveLoopbackOut) {
  // No interface source is set, so this manager asks the real system. What it finds differs from
  // PC to PC, which leaves the absence of the loopback address as the one thing to check.
  CVkSubnetManager real;
  EXPECT_EQ(real.GetLocalAdapters().count("127.0.0.1"), 0u);
  EXPECT_EQ(real.GetHostAddresses().count("127.0.0.1"), 0u);
}

}  // namespace
