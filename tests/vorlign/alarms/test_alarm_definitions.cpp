// Alarm definitions per frame and board: lookups, additions, deletion, and
// the alarm-definition file read and written byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "AlarmTestSupport.h"
#include "vorlign/alarms/VkAlarmDataLoader.h"
#include "vorlign/alarms/VkAlarmDataManager.h"

namespace {

using VkAlarm::CVkAlarmData;
using VkAlarm::CVkAlarmDataManager;
using VkAlarm::CVkBoardAlarm;
using VkAlarm::CVkFrameAlarm;

// Two frames of the same id, a frame without id, a board without id, and
// definitions with and without the attributes the reader needs.
const char* const kFixture =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Alarm>\n"
    "  <Frame ID=\"{F1}\">\n"
    "    <Board ID=\"{B1}\">\n"
    "      <AlarmDefine WenName=\"TEMP\" Type=\"2\" Operator=\"Greater\" Value=\"70\" Message=\"Too hot\"/>\n"
    "      <AlarmDefine Type=\"1\" Operator=\"Less\" Value=\"1\" Message=\"no code\"/>\n"
    "      <AlarmDefine WenName=\"FAN\" Operator=\"Equal\" Value=\"0\" Message=\"Fan stopped\"/>\n"
    "      <AlarmDefine WenName=\"PSU\" Type=\"2abc\" Operator=\"NoEqual\" Value=\"OK\" Message=\"Power &amp; "
    "rails\"/>\n"
    "    </Board>\n"
    "    <Board ID=\"\"><AlarmDefine WenName=\"X\" Type=\"1\"/></Board>\n"
    "  </Frame>\n"
    "  <Frame ID=\"{F1}\"><Board ID=\"{B9}\"/></Frame>\n"
    "  <Frame><Board ID=\"{B8}\"/></Frame>\n"
    "</Alarm>\n";

// What the writer makes of the fixture.
const char* const kWritten =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Alarm><Frame ID=\"{F1}\">\n"
    "<Board ID=\"{B1}\">\n"
    "\t\t<AlarmDefine WenName=\"TEMP\" Type=\"2\" Operator=\"Greater\" Value=\"70\" Message=\"Too hot\"/>\n"
    "\t\t<AlarmDefine WenName=\"FAN\" Type=\"0\" Operator=\"Equal\" Value=\"0\" Message=\"Fan stopped\"/>\n"
    "\t\t<AlarmDefine WenName=\"PSU\" Type=\"2\" Operator=\"NoEqual\" Value=\"OK\" Message=\"Power &amp; rails\"/>\n"
    "</Board>\n"
    "</Frame>\n"
    "<Frame ID=\"{F1}\">\n"
    "<Board ID=\"{B9}\">\n"
    "</Board>\n"
    "</Frame>\n"
    "</Alarm>\n";

// Gives each test its own folder and a manager that starts with no path and no records. A test has
// to call SetFilePath before LoadAlarmDefine or WriteAlarmDefine can succeed, and the load tests
// put kFixture into the file first. The writer is pointed at the same file, so reading it after a
// write shows what survived the trip through the manager's frames, boards and definitions.
class AlarmDefinitions : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir_ / "AlarmDefine.xml"; }
  void Write(const std::string& text) const { vktest::WriteAll(File(), text); }

  vktest::TempDir dir_;
  CVkAlarmDataManager manager_;
};

TEST_F(AlarmDefinitions, ReadsFramesBoardsAndDefinitionsAsTheFileHoldsThem) {
  Write(kFixture);
  manager_.SetFilePath(File());
  ASSERT_TRUE(manager_.LoadAlarmDefine());

  ASSERT_EQ(manager_.GetFrameAlarmCount(), 2) << "frames of one id are both kept; a frame without id is skipped";
  // The std::string argument picks the lookup by id, an integer the lookup by position. Pointers
  // are compared, not ids, because both frames answer to {F1} and equal ids would not tell them
  // apart.
  CVkFrameAlarm* first = manager_.GetFrameAlarm(std::string("{F1}"));
  EXPECT_EQ(first, manager_.GetFrameAlarm(0)) << "lookups return the first match";
  ASSERT_EQ(first->GetBoardAlarmCount(), 1) << "a board without id is skipped";
  CVkBoardAlarm* board = first->GetBoardAlarm(std::string("{B1}"));
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->GetAlarmDataCount(), 3) << "a definition without WenName is dropped";

  struct Expected {
    const char* wenName;
    int32_t type;
    const char* op;
    const char* value;
    const char* message;
  };
  // In file order. A missing Type reads as 0, "2abc" reads as the digits before its first letter,
  // and the reader has turned the escaped ampersand back into a plain one.
  const Expected expected[] = {
      {"TEMP", 2, "Greater", "70", "Too hot"},
      {"FAN", 0, "Equal", "0", "Fan stopped"},       // no Type
      {"PSU", 2, "NoEqual", "OK", "Power & rails"},  // Type "2abc"
  };
  for (int i = 0; i < 3; ++i) {
    const CVkAlarmData* data = board->GetAlarmData(i);
    ASSERT_NE(data, nullptr) << i;
    EXPECT_EQ(data->GetWenName(), expected[i].wenName);
    EXPECT_EQ(data->GetType(), expected[i].type) << expected[i].wenName;
    EXPECT_EQ(data->GetOperator(), expected[i].op);
    EXPECT_EQ(data->GetValue(), expected[i].value);
    EXPECT_EQ(data->GetMessage(), expected[i].message);
  }
  // The second {F1} can be reached by position alone, since the lookup by id stops at the first.
  // Its board has no definitions and is kept all the same, with a count of 0.
  EXPECT_EQ(manager_.GetFrameAlarm(1)->GetBoardAlarm(std::string("{B9}"))->GetAlarmDataCount(), 0);
}

TEST_F(AlarmDefinitions, WritesTheRecordsWithOnlyTheirOwnLayout) {
  Write(kFixture);
  manager_.SetFilePath(File());
  ASSERT_TRUE(manager_.LoadAlarmDefine());
  ASSERT_TRUE(manager_.WriteAlarmDefine());
  // Rewriting normalises the text: FAN gains Type="0", PSU's "2abc" becomes "2", the ampersand is
  // escaped again, and the elements the reader skipped are gone.
  EXPECT_EQ(vktest::ReadAll(File()), kWritten);

  // What was written reads back to the same file.
  CVkAlarmDataManager again;
  again.SetFilePath(File());
  ASSERT_TRUE(again.LoadAlarmDefine());
  ASSERT_TRUE(again.WriteAlarmDefine());
  EXPECT_EQ(vktest::ReadAll(File()), kWritten);
}

TEST_F(AlarmDefinitions, AnEmptyManagerWritesAnEmptyRoot) {
  manager_.SetFilePath(File());
  ASSERT_TRUE(manager_.WriteAlarmDefine());
  // Without frames the root collapses to a self-closing tag, whereas in kWritten the first Frame
  // follows the opening tag on the same line.
  EXPECT_EQ(vktest::ReadAll(File()), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Alarm/>\n");
}

TEST_F(AlarmDefinitions, LookupsAddOnlyWhatIsMissing) {
  CVkFrameAlarm* frame = manager_.AddFrameAlarm("{F}");
  // Adding an id that is already there hands back the existing record, so callers need no lookup
  // first and no duplicate appears. Loading, by contrast, keeps both {F1} frames.
  EXPECT_EQ(manager_.AddFrameAlarm("{F}"), frame);
  EXPECT_EQ(manager_.GetFrameAlarmCount(), 1);
  EXPECT_EQ(manager_.GetFrameAlarm(std::string("{f}")), nullptr) << "ids compare case-sensitively";

  CVkBoardAlarm* board = frame->AddBoardAlarm("{B}");
  EXPECT_EQ(frame->AddBoardAlarm("{B}"), board);
  EXPECT_EQ(frame->GetBoardAlarmCount(), 1);

  CVkAlarmData* data = board->AddAlarmData("TEMP");
  EXPECT_EQ(board->AddAlarmData("TEMP"), data);
  EXPECT_EQ(data->GetType(), 0);
  EXPECT_EQ(data->GetOperator(), "");
  EXPECT_EQ(board->GetAlarmData(std::string("TEMP")), data);
  EXPECT_EQ(board->GetAlarmData(std::string("NONE")), nullptr);

  // Indexes outside 0 to count - 1 give null.
  for (int32_t index : {-1, 1}) {
    // Each of the three containers holds one entry, so index 0 is the sole valid one: -1 lies just
    // below it and 1 just past it.
    EXPECT_EQ(board->GetAlarmData(index), nullptr) << index;
    EXPECT_EQ(frame->GetBoardAlarm(index), nullptr) << index;
    EXPECT_EQ(manager_.GetFrameAlarm(index), nullptr) << index;
  }
}

TEST_F(AlarmDefinitions, ADeletedBoardIsGoneFromMemoryAndFromTheNextSave) {
  Write(kFixture);
  manager_.SetFilePath(File());
  ASSERT_TRUE(manager_.LoadAlarmDefine());
  CVkFrameAlarm* frame = manager_.GetFrameAlarm(std::string("{F1}"));
  // {B1} is the one board the reader kept in this frame, so the count drops from 1 to 0. An id
  // that matches nothing is ignored.
  frame->DeleteBoardAlarm("{B1}");
  frame->DeleteBoardAlarm("{none}");
  EXPECT_EQ(frame->GetBoardAlarm(std::string("{B1}")), nullptr);
  EXPECT_EQ(frame->GetBoardAlarmCount(), 0);
  ASSERT_TRUE(manager_.WriteAlarmDefine());
  const std::string text = vktest::ReadAll(File());
  EXPECT_EQ(text.find("{B1}"), std::string::npos);
  EXPECT_EQ(text.find("TEMP"), std::string::npos);
  // {B9} sits under the other frame with id {F1}, so its presence shows that the deletion stayed
  // within the one frame record it was called on.
  EXPECT_NE(text.find("{B9}"), std::string::npos);
}

TEST_F(AlarmDefinitions, FailuresLeaveTheRecordsAndAnswerFalse) {
  // No path: neither loaded nor written.
  EXPECT_FALSE(manager_.LoadAlarmDefine());
  EXPECT_FALSE(manager_.WriteAlarmDefine());
  EXPECT_FALSE(std::filesystem::exists(File()));

  // One record in memory makes a changed or emptied list visible: after each load below, the count
  // must still be 1.
  manager_.AddFrameAlarm("{kept}");
  // Return value and log entry are separate outcomes: a well-formed file with another root loads
  // successfully, adds none of its frames and logs nothing.
  struct Case {
    const char* name;
    const char* content;  // null: no file
    bool result;
    bool logged;
  };
  const Case cases[] = {
      {"missing file", nullptr, false, true},
      {"not well-formed", "<Alarm><Frame ID=\"x\">", false, true},
      {"other root", "<Alarms><Frame ID=\"{F2}\"/></Alarms>", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pointer difference is the case's position, giving d0.xml, d1.xml and d2.xml. LogHas
    // searches the whole log so far, so a name per case keeps an earlier case's line from
    // matching.
    const std::filesystem::path file = dir_ / (std::string("d") + std::to_string(&c - cases) + ".xml");
    if (c.content) vktest::WriteAll(file, c.content);
    manager_.SetFilePath(file);
    EXPECT_EQ(manager_.LoadAlarmDefine(), c.result);
    EXPECT_EQ(manager_.GetFrameAlarmCount(), 1);
    const std::string line = "CVkAlarmDataLoader::LoadAlarm: Failed to load xml file: [" + file.string() + "]";
    EXPECT_EQ(alarmtest::LogHas(line), c.logged);
  }

  manager_.SetFilePath(dir_ / "missing" / "AlarmDefine.xml");
  EXPECT_FALSE(manager_.WriteAlarmDefine()) << "a folder that does not exist cannot be written";
}

}  // namespace
