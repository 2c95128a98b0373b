// The system-alarm catalogue: types from SystemAlarm.xml, texts from the
// event table, the file read and written byte for byte, the shipped file,
// and the hook through which discovery and the devices ask.
#include <gtest/gtest.h>

#include <string>

#include "AlarmTestSupport.h"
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
  ASSERT_EQ(catalogue_.GetContainer().GetAlarmDataCount(), 4);

  struct Case {
    int32_t code;
    int32_t type;
    const char* text;
    const char* description;
  };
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
  EXPECT_EQ(backup->GetTableIndex(), 8);
  EXPECT_EQ(backup->GetAlarmName(), "Alarm log backup");
  EXPECT_EQ(backup->GetScope(), "Alarm log");
  EXPECT_EQ(backup->GetAlarmDescription(), "Backup alarm log file[File Path]");
  EXPECT_EQ(catalogue_.GetContainer().GetAlarmDataFromIndex(4), nullptr);
  EXPECT_EQ(catalogue_.GetContainer().GetAlarmDataFromIndex(-1), nullptr);
}

TEST_F(SystemAlarms, WritingAfterALoadReproducesTheFile) {
  ASSERT_TRUE(Load(kSystemAlarmsFixture));
  catalogue_.GetContainer().GetAlarmDataFromIndex(0)->SetAlarmType(3);
  ASSERT_TRUE(catalogue_.WriteSysAlarmDefine());
  EXPECT_EQ(vktest::ReadAll(File()), kSystemAlarmsFixture);

  // A changed type is what changes in the file.
  catalogue_.GetContainer().GetAlarmDataFromNumber(100009)->SetAlarmType(0);
  ASSERT_TRUE(catalogue_.WriteSysAlarmDefine());
  std::string expected = kSystemAlarmsFixture;
  expected.replace(expected.find("Type=\"3\""), 8, "Type=\"0\"");
  EXPECT_EQ(vktest::ReadAll(File()), expected);
}

TEST_F(SystemAlarms, AttributesAreReadWithoutChecks) {
  ASSERT_TRUE(
      Load("<SystemAlarms><Alarm Name=\"No id\"/><Alarm ID=\" 402017x\" Type=\"abc\"/><Other ID=\"1\"/>"
           "</SystemAlarms>"));
  ASSERT_EQ(catalogue_.GetContainer().GetAlarmDataCount(), 2);
  const CVkSystemAlarmData* noId = catalogue_.GetContainer().GetAlarmDataFromIndex(0);
  EXPECT_EQ(noId->GetAlarmNumber(), 0);
  EXPECT_EQ(noId->GetTableIndex(), -1);
  const CVkSystemAlarmData* lead = catalogue_.GetContainer().GetAlarmDataFromIndex(1);
  EXPECT_EQ(lead->GetAlarmNumber(), 402017);
  EXPECT_EQ(lead->GetAlarmType(), 0);
  EXPECT_EQ(lead->GetAlarmText(), "Check fan %d status.");
}

TEST_F(SystemAlarms, ACodeOutsideTheTableKeepsThePreviousPosition) {
  CVkSystemAlarmData data;
  EXPECT_EQ(data.GetTableIndex(), -1);
  data.SetAlarmNumber(100001);
  EXPECT_EQ(data.GetTableIndex(), 0);
  data.SetAlarmNumber(5);
  EXPECT_EQ(data.GetAlarmNumber(), 5);
  EXPECT_EQ(data.GetTableIndex(), 0);
  EXPECT_EQ(CVkSystemAlarmDataManager::GetEventIndex(405001), 119);
  EXPECT_EQ(CVkSystemAlarmDataManager::GetEventIndex(5), -1);
}

TEST_F(SystemAlarms, FilesThatCannotBeReadLeaveEveryTypeAtZero) {
  const alarmtest::UnreadableFile cases[] = {
      {"missing", nullptr, true},
      {"not well-formed", "<SystemAlarms><Alarm ID=\"100009\" Type=\"3\">", true},
      {"other root", "<Alarms><Alarm ID=\"100009\" Type=\"3\"/></Alarms>", false},
  };
  for (const alarmtest::UnreadableFile& c : cases) {
    SCOPED_TRACE(c.name);
    CVkSystemAlarmDataManager catalogue;
    const std::filesystem::path file = dir_ / (std::string("s") + std::to_string(&c - cases) + ".xml");
    if (c.content) vktest::WriteAll(file, c.content);
    catalogue.SetFilePath(file);
    EXPECT_FALSE(catalogue.LoadSysAlarmDefine());
    EXPECT_EQ(catalogue.GetAlarmType(100009), 0);
    EXPECT_EQ(catalogue.GetContainer().GetAlarmDataCount(), 0);
    EXPECT_EQ(
        alarmtest::LogHas("CVkSystemAlarmDataLoader::LoadAlarm: Failed to load xml file: [" + file.string() + "]"),
        c.logged);
  }
  CVkSystemAlarmDataManager noPath;
  EXPECT_FALSE(noPath.LoadSysAlarmDefine());
  EXPECT_FALSE(noPath.WriteSysAlarmDefine());
  noPath.SetFilePath(dir_ / "missing" / "SystemAlarm.xml");
  EXPECT_FALSE(noPath.WriteSysAlarmDefine());
}

// The file shipped beside the program.
TEST(ShippedSystemAlarms, ListsEveryEventInTableOrderAndWritesBackUnchanged) {
  const std::filesystem::path shipped = platform::ProgramFolder() / "SystemAlarm.xml";
  ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped;
  CVkSystemAlarmDataManager catalogue;
  catalogue.SetFilePath(shipped);
  ASSERT_TRUE(catalogue.LoadSysAlarmDefine());
  const auto& container = catalogue.GetContainer();
  ASSERT_EQ(container.GetAlarmDataCount(), static_cast<int32_t>(EventMessageTable.size()));
  for (int32_t i = 0; i < container.GetAlarmDataCount(); ++i) {
    const CVkSystemAlarmData* data = container.GetAlarmDataFromIndex(i);
    SCOPED_TRACE(data->GetAlarmNumber());
    EXPECT_EQ(data->GetAlarmNumber(), EventMessageTable[static_cast<size_t>(i)].code);
    EXPECT_EQ(data->GetTableIndex(), i);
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
  VkDiscovery::SetDiscoveryAlarms(nullptr);
  EXPECT_EQ(VkDiscovery::DiscoveryAlarms().GetAlarmType(100009), 0) << "the headless default again";
}

}  // namespace
