// The system-alarm catalogue: types from SystemAlarm.xml, texts from the
// event table, the file read and written byte for byte, the shipped file,
// and the hook through which discovery and the devices ask.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AlarmTestSupport.h"
#include "ScriptedUiServices.h"
#include "platform/Paths.h"
#include "vorlign/alarms/VkSystemAlarmDataManager.h"
#include "vorlign/alarms/VkSystemAlarmEventHook.h"
#include "vorlign/communication/VkDiscoveryServices.h"
#include "vorlign/core/EventMessageTable.h"

namespace {

using VkAlarm::CVkSystemAlarmData;
using VkAlarm::CVkSystemAlarmDataManager;

// In the writer's own layout, so that it is written back unchanged: a code
// the event table lacks (123), a duplicate code (the first decides) and a
// scope with a character to escape.
const char* const kSystemAlarmsFixture =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<SystemAlarms>\n"
    "\t\t<Alarm ID=\"100009\" Name=\"Alarm log backup\" Type=\"3\" Scope=\"Alarm log\"/>\n"
    "\t\t<Alarm ID=\"200001\" Name=\"IP conflict\" Type=\"1\" Scope=\"Device &amp; network\"/>\n"
    "\t\t<Alarm ID=\"123\" Name=\"Not an event\" Type=\"2\" Scope=\"\"/>\n"
    "\t\t<Alarm ID=\"200001\" Name=\"Again\" Type=\"2\" Scope=\"Device\"/>\n"
    "</SystemAlarms>\n";

class SystemAlarms : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir_ / "SystemAlarm.xml"; }
  // Writes the text to the fixture's file, points the catalogue at it and hands back the load's
  // own result, so a test can expect either outcome.
  bool Load(const std::string& text) {
    vktest::WriteAll(File(), text);
    catalogue_.SetFilePath(File());
    return catalogue_.LoadSysAlarmDefine();
  }

  vktest::TempDir dir_;
  CVkSystemAlarmDataManager catalogue_;
};

TEST_F(SystemAlarms, TypesComeFromTheFileAndTextsFromTheEventTable) {
  ASSERT_TRUE(Load(kSystemAlarmsFixture));
  // The unknown code and the duplicate both stay in the container. Only a lookup by code settles
  // on the first of two, and a write must give both back.
  ASSERT_EQ(catalogue_.GetContainer().GetAlarmDataCount(), 4);

  struct Case {
    int32_t code;
    int32_t type;
    const char* text;
    const char* description;
  };
  // Type and text have separate sources, so either can be missing alone: 123 has a type from the
  // file but no text, 200008 has a text from the event table but type 0, and 999999 has neither.
  const Case cases[] = {
      {100009, 3, "Backup alarm log file[%s]", "Backup alarm log file[File Path]"},
      {200001, 1, "IP conflict detected [%s].", "IP conflict detected [IP Address]."},  // first of two
      {123, 2, "", ""},                                                                 // not an event
      {200008, 0, "%s connected.", "[Device name] connected."},                         // not listed
      {999999, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(catalogue_.GetAlarmType(c.code), c.type);
    EXPECT_EQ(catalogue_.GetAlarmText(c.code), c.text);
    EXPECT_EQ(catalogue_.GetAlarmDescription(c.code), c.description);
  }

  const CVkSystemAlarmData* unknown = catalogue_.GetContainer().GetAlarmDataFromNumber(123);
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown->GetTableIndex(), -1);
  EXPECT_EQ(unknown->GetAlarmText(), "");
  const CVkSystemAlarmData* backup = catalogue_.GetContainer().GetAlarmDataFromIndex(0);
  // Two indexes are in play: 100009 is entry 0 of the file but stands at position 8 of the event
  // table, and the text is found through the second.
  EXPECT_EQ(backup->GetTableIndex(), 8);
  EXPECT_EQ(backup->GetAlarmName(), "Alarm log backup");
  EXPECT_EQ(backup->GetScope(), "Alarm log");
  EXPECT_EQ(backup->GetAlarmDescription(), "Backup alarm log file[File Path]");
  // Four entries make 0 to 3 the valid indexes; 4 and -1 give null.
  EXPECT_EQ(catalogue_.GetContainer().GetAlarmDataFromIndex(4), nullptr);
  EXPECT_EQ(catalogue_.GetContainer().GetAlarmDataFromIndex(-1), nullptr);
}

TEST_F(SystemAlarms, WritingAfterALoadReproducesTheFile) {
  ASSERT_TRUE(Load(kSystemAlarmsFixture));
  // Sets the type the entry already has, so the write that follows must reproduce the file byte
  // for byte, including the escaped ampersand and the duplicate entry.
  catalogue_.GetContainer().GetAlarmDataFromIndex(0)->SetAlarmType(3);
  ASSERT_TRUE(catalogue_.WriteSysAlarmDefine());
  EXPECT_EQ(vktest::ReadAll(File()), kSystemAlarmsFixture);

  // A changed type is what changes in the file.
  catalogue_.GetContainer().GetAlarmDataFromNumber(100009)->SetAlarmType(0);
  ASSERT_TRUE(catalogue_.WriteSysAlarmDefine());
  std::string expected = kSystemAlarmsFixture;
  // Type="3" is eight characters long and occurs once in the fixture, in the entry for 100009, so
  // the replacement touches exactly the type changed above.
  expected.replace(expected.find("Type=\"3\""), 8, "Type=\"0\"");
  EXPECT_EQ(vktest::ReadAll(File()), expected);
}

TEST_F(SystemAlarms, AttributesAreReadWithoutChecks) {
  ASSERT_TRUE(
      Load("<SystemAlarms><Alarm Name=\"No id\"/><Alarm ID=\" 402017x\" Type=\"abc\"/><Other ID=\"1\"/>"
           "</SystemAlarms>"));
  // Two, not three: the "Other" element is passed over, while an "Alarm" without an ID still
  // counts and reads as code 0.
  ASSERT_EQ(catalogue_.GetContainer().GetAlarmDataCount(), 2);
  const CVkSystemAlarmData* noId = catalogue_.GetContainer().GetAlarmDataFromIndex(0);
  EXPECT_EQ(noId->GetAlarmNumber(), 0);
  EXPECT_EQ(noId->GetTableIndex(), -1);
  const CVkSystemAlarmData* lead = catalogue_.GetContainer().GetAlarmDataFromIndex(1);
  // The number is read from " 402017x" by skipping the leading space and stopping at the x. "abc"
  // has no digits at all, so the type below becomes 0.
  EXPECT_EQ(lead->GetAlarmNumber(), 402017);
  EXPECT_EQ(lead->GetAlarmType(), 0);
  EXPECT_EQ(lead->GetAlarmText(), "Check fan %d status.");
}

TEST_F(SystemAlarms, ACodeOutsideTheTableKeepsThePreviousPosition) {
  CVkSystemAlarmData data;
  EXPECT_EQ(data.GetTableIndex(), -1);
  data.SetAlarmNumber(100001);
  EXPECT_EQ(data.GetTableIndex(), 0);
  // Code 5 is not in the table: the number changes, but the position stays at the 0 that 100001
  // gave. It would be -1 only if no known code had been set on this object before.
  data.SetAlarmNumber(5);
  EXPECT_EQ(data.GetAlarmNumber(), 5);
  EXPECT_EQ(data.GetTableIndex(), 0);
  EXPECT_EQ(CVkSystemAlarmDataManager::GetEventIndex(405001), 119);
  // The static lookup keeps no state, so here the same code 5 gives -1.
  EXPECT_EQ(CVkSystemAlarmDataManager::GetEventIndex(5), -1);
}

// The catalogue shipped beside the program, as the run's event types when
// the workspace's own file is missing or damaged.
const char* const kShippedFixture =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<SystemAlarms>\n"
    "\t\t<Alarm ID=\"200007\" Name=\"Disconnected\" Type=\"2\" Scope=\"Device\"/>\n"
    "\t\t<Alarm ID=\"200008\" Name=\"Connected\" Type=\"3\" Scope=\"Device\"/>\n"
    "</SystemAlarms>\n";

// The workspace's file missing, or there and unusable: the run takes the
// shipped types (events are still recorded). A damaged file is kept aside
// byte for byte and named in a box, then replaced by the shipped catalogue;
// a missing one is left missing, without a box.
TEST_F(SystemAlarms, AMissingOrDamagedFileGivesTheShippedTypes) {
  const std::string good = kSystemAlarmsFixture;
  struct Case {
    const char* what;
    std::optional<std::string> content;  // nullopt: no file
    const char* reason;                  // in the box; null: no box
  };
  // The cut after 120 bytes falls inside the first entry's Scope value, right after "Alarm", so
  // that attribute is never closed. The last two cases are well-formed XML and are refused for
  // their content: a foreign root, and the right root with nothing in it.
  const Case cases[] = {
      {"missing", std::nullopt, nullptr},
      {"cut short", good.substr(0, 120), "Error parsing element attribute"},
      {"empty", std::string(), "it is empty"},
      {"garbage", std::string(64, '\xff'), "No document element found"},
      {"another root", "<Alarms><Alarm ID=\"200008\" Type=\"1\"/></Alarms>", "it is not a system alarm file"},
      {"no event types", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SystemAlarms></SystemAlarms>",
       "it lists no event types"},
  };
  vktest::WriteAll(dir_ / "shipped.xml", kShippedFixture);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a folder of its own, so the search for kept copies below finds only those of
    // this case.
    const std::filesystem::path file = dir_ / c.what / "SystemAlarm.xml";
    std::filesystem::create_directories(file.parent_path());
    if (c.content) vktest::WriteAll(file, *c.content);
    vktest::ScriptedUiServices ui;
    // Stands in for the real user interface while it is in scope, so the boxes are recorded and
    // can be counted and read.
    vktest::ScopedUiServices shown(ui);
    CVkSystemAlarmDataManager catalogue;
    catalogue.SetFilePath(file);
    catalogue.SetShippedFilePath(dir_ / "shipped.xml");
    // False says that the workspace's own file was not used, not that the catalogue is empty: the
    // two shipped entries are there right after it.
    EXPECT_FALSE(catalogue.LoadSysAlarmDefine());
    EXPECT_EQ(catalogue.GetContainer().GetAlarmDataCount(), 2);
    EXPECT_EQ(catalogue.GetAlarmType(200008), 3);
    // 100009 is in the workspace fixture but not in the shipped one. Type 0 shows that nothing of
    // the file that was cut short got into the catalogue, although the cut falls within that very
    // entry.
    EXPECT_EQ(catalogue.GetAlarmType(100009), 0);
    std::vector<std::filesystem::path> copies;
    // A kept copy is recognised by its prefix alone, since the test does not know how the name
    // goes on.
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
      if (e.path().filename().string().rfind("SystemAlarm.xml.damaged-", 0) == 0) copies.push_back(e.path());
    if (!c.reason) {
      EXPECT_TRUE(ui.Boxes().empty());
      EXPECT_FALSE(std::filesystem::exists(file));
      EXPECT_TRUE(copies.empty());
      continue;
    }
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(vktest::ReadAll(copies[0]), *c.content);
    EXPECT_EQ(vktest::ReadAll(file), kShippedFixture);
    ASSERT_EQ(ui.Boxes().size(), 1u);
    const std::string text = ui.Boxes()[0].text;
    const std::string lead = "The system alarm file " + file.string() + " could not be read (";
    EXPECT_EQ(text.rfind(lead, 0), 0u) << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    // The box must name the very copy found on disk, so the path in the text is compared with the
    // real file name.
    EXPECT_NE(text.find("); it was kept as " + copies[0].string() +
                        ".\nVorlign uses the event types it ships with, so events are still recorded."),
              std::string::npos)
        << text;
    // The mask keeps the icon bits of the message box type and drops the button bits.
    EXPECT_EQ(ui.Boxes()[0].type & 0xF0, MB_ICONWARNING);
  }
}

// A file that cannot be kept aside (a folder in its place) is left as it is
// and never written over in the run; an empty catalogue is never written;
// without the shipped catalogue too, the box says events are not recorded.
TEST_F(SystemAlarms, WhatCouldNotBeReadIsNeverWrittenOver) {
  const std::filesystem::path folder = dir_ / "SystemAlarm.xml";
  // The subfolder is a marker: if it is still there at the end, the folder was neither emptied nor
  // replaced.
  std::filesystem::create_directories(folder / "inside");
  vktest::WriteAll(dir_ / "shipped.xml", kShippedFixture);
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices shown(ui);
  {
    CVkSystemAlarmDataManager catalogue;
    catalogue.SetFilePath(folder);
    catalogue.SetShippedFilePath(dir_ / "shipped.xml");
    EXPECT_FALSE(catalogue.LoadSysAlarmDefine());
    EXPECT_EQ(catalogue.GetAlarmType(200007), 2);
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].text, "The system alarm file " + folder.string() +
                                      " could not be read (it is a folder) and is left as it is (no copy of it could "
                                      "be kept).\nVorlign uses the event types it ships with, so events are still "
                                      "recorded.");
    std::string why;
    // The catalogue holds the two shipped entries here, so the refusal cannot come from the rule
    // about empty catalogues. It comes from the failed load, which the catalogue remembers for
    // later writes.
    EXPECT_FALSE(catalogue.WriteSysAlarmDefine(&why));
    EXPECT_EQ(why, "it could not be read at start and no copy of it could be kept");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));
  }
  {
    // Damaged, and nothing shipped to use in its place.
    const std::filesystem::path file = dir_ / "alone" / "SystemAlarm.xml";
    std::filesystem::create_directories(file.parent_path());
    vktest::WriteAll(file, "<SystemAlarms>");
    CVkSystemAlarmDataManager catalogue;
    catalogue.SetFilePath(file);
    catalogue.SetShippedFilePath(dir_ / "alone" / "nothing shipped.xml");
    EXPECT_FALSE(catalogue.LoadSysAlarmDefine());
    EXPECT_EQ(catalogue.GetContainer().GetAlarmDataCount(), 0);
    // Two, because the recorder is shared with the block above and still holds its box.
    ASSERT_EQ(ui.Boxes().size(), 2u);
    const std::string text = ui.Boxes()[1].text;
    EXPECT_NE(text.find("\nThe event types Vorlign ships with could not be read either: events are not recorded in "
                        "this run."),
              std::string::npos)
        << text;
    std::string why;
    // This time the reason is the empty catalogue: with nothing shipped to fall back on there is
    // nothing to write, and the damaged file keeps its bytes.
    EXPECT_FALSE(catalogue.WriteSysAlarmDefine(&why));
    EXPECT_EQ(why, "there are no event types to save");
    EXPECT_EQ(vktest::ReadAll(file), "<SystemAlarms>");
  }
  // Without a path both calls fail and show nothing; the count stays at the two boxes from before.
  CVkSystemAlarmDataManager noPath;
  EXPECT_FALSE(noPath.LoadSysAlarmDefine());
  EXPECT_FALSE(noPath.WriteSysAlarmDefine());
  EXPECT_EQ(ui.Boxes().size(), 2u);
}

// The file shipped beside the program.
TEST(ShippedSystemAlarms, ListsEveryEventInTableOrderAndWritesBackUnchanged) {
  const std::filesystem::path shipped = platform::ProgramFolder() / "SystemAlarm.xml";
  ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped;
  CVkSystemAlarmDataManager catalogue;
  catalogue.SetFilePath(shipped);
  ASSERT_TRUE(catalogue.LoadSysAlarmDefine());
  const auto& container = catalogue.GetContainer();
  // One entry for each event of the table. With the loop below, which compares code and position
  // index by index, this rules out missing, extra, doubled and reordered entries.
  ASSERT_EQ(container.GetAlarmDataCount(), static_cast<int32_t>(EventMessageTable.size()));
  for (int32_t i = 0; i < container.GetAlarmDataCount(); ++i) {
    const CVkSystemAlarmData* data = container.GetAlarmDataFromIndex(i);
    SCOPED_TRACE(data->GetAlarmNumber());
    EXPECT_EQ(data->GetAlarmNumber(), EventMessageTable[static_cast<size_t>(i)].code);
    EXPECT_EQ(data->GetTableIndex(), i);
    // 0 is what a lookup gives for a code that is not listed, so a shipped entry has to carry 1, 2
    // or 3.
    EXPECT_GE(data->GetAlarmType(), 1);
    EXPECT_LE(data->GetAlarmType(), 3);
    EXPECT_FALSE(data->GetAlarmName().empty());
    EXPECT_FALSE(data->GetScope().empty());
  }
  // A few types the installation relies on.
  const struct {
    int32_t code;
    int32_t type;
  } types[] = {{100001, 1}, {100009, 3}, {200001, 1}, {200007, 2}, {200008, 3}, {300002, 1},
               {400003, 1}, {402005, 2}, {402006, 3}, {402017, 1}, {403009, 2}, {405001, 3}};
  for (const auto& t : types) EXPECT_EQ(catalogue.GetAlarmType(t.code), t.type) << t.code;

  vktest::TempDir dir;
  // The path moves to a temporary folder before the write; otherwise the test would write over the
  // shipped file that it then compares with.
  catalogue.SetFilePath(dir / "SystemAlarm.xml");
  ASSERT_TRUE(catalogue.WriteSysAlarmDefine());
  EXPECT_EQ(vktest::ReadAll(dir / "SystemAlarm.xml"), vktest::ReadAll(shipped));
}

TEST_F(SystemAlarms, TheInstalledHookAnswersFromTheCatalogue) {
  ASSERT_TRUE(Load(kSystemAlarmsFixture));
  VkAlarm::CVkSystemAlarmEventHook hook(&catalogue_);
  VkDiscovery::SetDiscoveryAlarms(&hook);
  VkDiscovery::IDiscoveryAlarms& alarms = VkDiscovery::DiscoveryAlarms();
  EXPECT_EQ(alarms.GetAlarmType(100009), 3);
  EXPECT_EQ(alarms.GetAlarmType(200008), 0);
  EXPECT_EQ(alarms.GetAlarmText(200001), "IP conflict detected [%s].");
  EXPECT_EQ(alarms.GetAlarmPaneWindow(), 0u) << "no pane yet";
  hook.SetAlarmPaneWindow(77);
  EXPECT_EQ(alarms.GetAlarmPaneWindow(), 77u);
  // The hook is a local object, so it has to be taken out before the test returns, or the
  // installed pointer would outlive it. Only EXPECT checks stand between the installation and this
  // line, so a failing one cannot skip it.
  VkDiscovery::SetDiscoveryAlarms(nullptr);
  EXPECT_EQ(VkDiscovery::DiscoveryAlarms().GetAlarmType(100009), 0) << "the headless default again";
}

}  // namespace
