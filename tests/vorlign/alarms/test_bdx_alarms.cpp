// BDX alarms: the "Alarms" element of a description file read once per BDX
// type, definitions by parameter code, and the types whose file has none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AlarmTestSupport.h"
#include "vorlign/alarms/VkBDXAlarmDataLoader.h"
#include "vorlign/alarms/VkBDXAlarmManager.h"
#include "vorlign/core/VkWorkSpace.h"

namespace {

using VkAlarm::CVkBDXAlarmData;
using VkAlarm::CVkBDXAlarmManager;
using VkAlarm::CVkBoardBDXAlarm;

// Three alarms, the second without "AlarmDetail"; the first has a second
// detail that is not read; the third has no "Type".
const char* const kCard =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Card Name=\"Test card\">\n"
    "  <Menu Name=\"Status\"/>\n"
    "  <Alarms>\n"
    "    <Alarm Name=\"Hot\">\n"
    "      <AlarmDetail WenName=\"TEMP\" Parameter=\"Temperature\" Type=\"2\" Operator=\"Greater\" Value=\"70\" "
    "Message=\"Too hot\"/>\n"
    "      <AlarmDetail WenName=\"SECOND\" Type=\"1\"/>\n"
    "    </Alarm>\n"
    "    <Alarm Name=\"Empty\"/>\n"
    "    <Alarm Name=\"Cold\">\n"
    "      <AlarmDetail WenName=\"TEMP\" Parameter=\"Temperature\" Operator=\"Less\" Value=\"5\" Message=\"Too "
    "cold\"/>\n"
    "    </Alarm>\n"
    "    <Alarm><AlarmDetail Parameter=\"No code\" Type=\"2\"/></Alarm>\n"
    "  </Alarms>\n"
    "  <Alarms><Alarm><AlarmDetail WenName=\"LATER\" Type=\"2\"/></Alarm></Alarms>\n"
    "</Card>\n";

// Well-formed and with the right root, but without an "Alarms" element: loading it fails quietly,
// while a file that cannot be parsed fails with a log line.
const char* const kCardWithoutAlarms = "<Card><Menu Name=\"Status\"/></Card>";

// gtest builds a new fixture for each test, so every test starts with an empty manager and a
// folder of its own. That is why CARD_A and CARD_B can be reused without one test being served
// from another's cache.
class BDXAlarms : public ::testing::Test {
 protected:
  std::filesystem::path File(const std::string& type) const { return dir_ / (type + ".xml"); }

  vktest::TempDir dir_;
  CVkBDXAlarmManager manager_;
};

TEST_F(BDXAlarms, ReadsTheFirstDetailOfEveryAlarmInFileOrder) {
  vktest::WriteAll(File("CARD_A"), kCard);
  CVkBoardBDXAlarm* record = nullptr;
  ASSERT_TRUE(manager_.LoadBDXAlarm(File("CARD_A"), "CARD_A", record));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetBoardID(), "CARD_A");
  // The first "Alarms" element holds four alarms. "Empty" has no detail and the last one has no
  // WenName, so two definitions remain: Hot at index 0 and Cold at index 1.
  ASSERT_EQ(record->GetAlarmDataCount(), 2) << "only the first Alarms element, only usable details";

  const CVkBDXAlarmData* hot = record->GetAlarmData(0);
  EXPECT_EQ(hot->GetWenName(), "TEMP");
  EXPECT_EQ(hot->GetParameter(), "Temperature");
  EXPECT_EQ(hot->GetType(), 2);
  EXPECT_EQ(hot->GetOperator(), "Greater");
  EXPECT_EQ(hot->GetValue(), "70");
  EXPECT_EQ(hot->GetMessage(), "Too hot");
  const CVkBDXAlarmData* cold = record->GetAlarmData(1);
  EXPECT_EQ(cold->GetType(), 0) << "no Type reads as 0";
  EXPECT_EQ(cold->GetMessage(), "Too cold");
  // With two definitions the valid indexes are 0 and 1; an index past either end gives null.
  EXPECT_EQ(record->GetAlarmData(2), nullptr);
  EXPECT_EQ(record->GetAlarmData(-1), nullptr);

  // All definitions of a code are appended to what the list held.
  CVkBDXAlarmData earlier("EARLIER");
  // The list starts with one foreign entry, so a lookup that cleared it first would end with 2
  // entries instead of 3.
  std::vector<CVkBDXAlarmData*> list{&earlier};
  record->GetAlarmData("TEMP", list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], &earlier);
  EXPECT_EQ(list[1], hot);
  EXPECT_EQ(list[2], cold);
  record->GetAlarmData("NONE", list);
  EXPECT_EQ(list.size(), 3u);
}

TEST_F(BDXAlarms, ANewDefinitionIsMajorUntilTheFileSaysOtherwise) {
  CVkBDXAlarmData data("CODE");
  // The constructor's 2 holds only for a definition built in code. One read from a file without
  // "Type" gets 0, as Cold shows in the test above.
  EXPECT_EQ(data.GetType(), 2);
  EXPECT_EQ(data.GetParameter(), "");
}

TEST_F(BDXAlarms, TwoSlotsOfOneTypeReadTheFileOnce) {
  vktest::WriteAll(File("CARD_A"), kCard);
  CVkBoardBDXAlarm* first = nullptr;
  ASSERT_TRUE(manager_.LoadBDXAlarm(File("CARD_A"), "CARD_A", first));
  // With the file gone, the second request can succeed only from what the manager kept. Both
  // callers then share one record, not two equal ones.
  std::filesystem::remove(File("CARD_A"));
  CVkBoardBDXAlarm* second = nullptr;
  ASSERT_TRUE(manager_.LoadBDXAlarm(File("CARD_A"), "CARD_A", second)) << "served from the cache";
  EXPECT_EQ(second, first);
}

TEST_F(BDXAlarms, ATypeWithoutAlarmsIsReadAgainAtEveryRequest) {
  vktest::WriteAll(File("CARD_B"), kCardWithoutAlarms);
  CVkBoardBDXAlarm* record = nullptr;
  EXPECT_FALSE(manager_.LoadBDXAlarm(File("CARD_B"), "CARD_B", record));
  EXPECT_EQ(record, nullptr);
  EXPECT_FALSE(alarmtest::LogHas("LoadBDF: Failed to load xml file: [" + File("CARD_B").string()))
      << "no log line for a file without alarms";
  // The failed read left nothing in the cache, so this request goes to the file again; the
  // rewritten file below could not be picked up otherwise.
  EXPECT_FALSE(manager_.LoadBDXAlarm(File("CARD_B"), "CARD_B", record));

  // The file changes: the next request reads it.
  vktest::WriteAll(File("CARD_B"), kCard);
  EXPECT_TRUE(manager_.LoadBDXAlarm(File("CARD_B"), "CARD_B", record));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetAlarmDataCount(), 2);
}

TEST_F(BDXAlarms, UnreadableFilesFailWithALogLineAndLeaveThePointer) {
  const alarmtest::UnreadableFile cases[] = {
      {"missing", nullptr, true},
      {"not well-formed", "<Card><Alarms>", true},
      {"other root", "<Board><Alarms><Alarm><AlarmDetail WenName=\"T\"/></Alarm></Alarms></Board>", false},
  };
  for (const alarmtest::UnreadableFile& c : cases) {
    SCOPED_TRACE(c.name);
    // The position in the table gives each case its own type, T_0 to T_2, and so its own file and
    // cache key.
    const std::string type = std::string("T_") + std::to_string(&c - cases);
    if (c.content) vktest::WriteAll(File(type), c.content);
    // The pointer starts at a real record, because with a null start a loader that resets it on
    // failure would look the same as one that leaves it alone.
    CVkBoardBDXAlarm kept("kept");
    CVkBoardBDXAlarm* record = &kept;
    EXPECT_FALSE(manager_.LoadBDXAlarm(File(type), type, record));
    EXPECT_EQ(record, &kept);
    EXPECT_EQ(
        alarmtest::LogHas("CVkBDXAlarmDataLoader::LoadBDF: Failed to load xml file: [" + File(type).string() + "]"),
        c.logged);
  }
}

TEST_F(BDXAlarms, ClosingTheApplicationStopsTheReadButKeepsTheType) {
  vktest::WriteAll(File("CARD_C"), kCard);
  CVkWorkSpace::GetInstance()->SetAppClosing(1);
  CVkBoardBDXAlarm* record = nullptr;
  // The result is kept and the flag put back before anything is checked: the workspace is shared
  // by the whole process, and an ASSERT that returned early would leave it closing for the tests
  // that follow.
  const bool loaded = manager_.LoadBDXAlarm(File("CARD_C"), "CARD_C", record);
  CVkWorkSpace::GetInstance()->SetAppClosing(0);
  EXPECT_TRUE(loaded);
  ASSERT_NE(record, nullptr);
  // Success with no definitions: the type is registered although none of its alarms were read.
  EXPECT_EQ(record->GetAlarmDataCount(), 0);
}

}  // namespace
