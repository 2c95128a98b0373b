// The alarm log: lines as stored, a scripted run of insertions,
// acknowledgements, fixes, deletions, a backup and a clear checked byte for
// byte, damaged files, failed appends, cleaned texts and the temporary file
// of an interrupted run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AlarmTestSupport.h"
#include "vorlign/alarms/VkAlarmLogDataLoader.h"
#include "vorlign/alarms/VkAlarmLogDataManager.h"

namespace {

namespace fs = std::filesystem;
using VkAlarm::CVkAlarmLogData;
using VkAlarm::CVkAlarmLogDataLoader;
using VkAlarm::CVkAlarmLogDataManager;
using VkAlarm::CVkDateTime;

// One stored line as the file format's table gives it, CR LF included.
std::string Line(int seq, int code, int type, const char* raised, const char* message, const char* fixed,
                 int acknowledged, int isFixed, const char* id = "00-11-22-33-44-55", const char* location = "10.0.0.5",
                 const char* name = "Frame A") {
  // The parameters do not follow the order of the fields: in the line the fixed time comes after
  // id, location and name, while the parameter list moves those three to the end to give them
  // defaults. %06d pads to at least six digits and never cuts, so 7 becomes 000007 and a longer
  // number keeps its digits.
  char text[512];
  std::snprintf(text, sizeof(text), "%06d|%06d|%d|%s|%s|%s|%s|%s|%s|%d|%d\r\n", seq, code, type, raised, message, id,
                location, name, fixed, acknowledged, isFixed);
  return text;
}

// Builds a record as a caller hands it over, with index, fixed time and both flags left unset
// because InsertLog settles them. Id, location and name equal the defaults of Line, so an expected
// line needs no extra arguments. InsertLog takes the unique_ptr by reference: it is emptied on
// success and stays with the caller on failure.
std::unique_ptr<CVkAlarmLogData> Record(int code, int type, const CVkDateTime& raised, const std::string& message) {
  auto record = std::make_unique<CVkAlarmLogData>();
  record->SetAlarmCode(code);
  record->SetAlarmType(type);
  record->SetRaisedTime(raised);
  record->SetMessage(message);
  record->SetDeviceID("00-11-22-33-44-55");
  record->SetLocation("10.0.0.5");
  record->SetName("Frame A");
  return record;
}

// Points a manager at AlarmLog.log in a folder of its own and offers two views: Bytes reads the
// file, Indexes the records in memory. The two can differ, as ModifyLog changes the file but not
// the records. The clock stands at 2026-03-01 10:00:00 unless a test moves it, which fixes the
// time stamp in a backup's name.
class AlarmLog : public ::testing::Test {
 protected:
  fs::path Log() const { return dir_ / "AlarmLog.log"; }
  std::string Bytes() const { return vktest::ReadAll(Log()); }
  bool Insert(int code, int type, const CVkDateTime& raised, const std::string& message) {
    auto record = Record(code, type, raised, message);
    return manager_.InsertLog(record);
  }
  std::vector<int32_t> Indexes() const {
    std::vector<int32_t> out;
    for (const auto& r : manager_.GetAlarmLogList()) out.push_back(r->GetIndex());
    return out;
  }

  vktest::TempDir dir_;
  CVkAlarmLogDataManager manager_;
  alarmtest::FixedClock clock_{CVkDateTime(2026, 3, 1, 10, 0, 0)};
};

TEST_F(AlarmLog, AScriptedRunKeepsFileAndMemoryInStep) {
  // The path is remembered even though the call answers false for a file that is not there yet;
  // the first insertion then creates it.
  EXPECT_FALSE(manager_.SetLogFile(Log())) << "no log yet";
  EXPECT_EQ(manager_.GetNextIndex(), 0);

  // Inserting: an event is stored acknowledged and fixed at its raised time.
  ASSERT_TRUE(Insert(200008, 3, CVkDateTime(2026, 3, 1, 10, 0, 0), "Frame A connected."));
  ASSERT_TRUE(Insert(402005, 2, CVkDateTime(2026, 3, 1, 10, 0, 5), "Power supply error."));
  ASSERT_TRUE(Insert(400003, 1, CVkDateTime(2026, 3, 1, 10, 0, 9), "Device response timeout."));
  ASSERT_TRUE(Insert(402016, 2, CVkDateTime(2026, 3, 1, 10, 1, 0), "Matrix fan failed"));
  ASSERT_TRUE(Insert(201003, 3, CVkDateTime(2026, 3, 1, 10, 2, 0), "Download OK."));
  // Type 3 lines start closed, with the raised time repeated as fixed time and 1|1 at the end.
  // Types 1 and 2 start open with fourteen # characters, as wide as a time stamp, so a later fix
  // can overwrite them without moving the rest of the file.
  const std::string l0 = Line(0, 200008, 3, "20260301100000", "Frame A connected.", "20260301100000", 1, 1);
  const std::string l1 = Line(1, 402005, 2, "20260301100005", "Power supply error.", "##############", 0, 0);
  const std::string l2 = Line(2, 400003, 1, "20260301100009", "Device response timeout.", "##############", 0, 0);
  const std::string l3 = Line(3, 402016, 2, "20260301100100", "Matrix fan failed", "##############", 0, 0);
  const std::string l4 = Line(4, 201003, 3, "20260301100200", "Download OK.", "20260301100200", 1, 1);
  ASSERT_EQ(Bytes(), l0 + l1 + l2 + l3 + l4);
  EXPECT_EQ(Indexes(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  const CVkAlarmLogData* event = manager_.GetAlarmLogData(0);
  EXPECT_EQ(event->GetAcknowledged(), 1);
  EXPECT_EQ(event->GetFixed(), 1);
  EXPECT_EQ(event->GetFixedTime(), event->GetRaisedTime());
  const size_t size = Bytes().size();

  // Acknowledging changes the last three characters only.
  ASSERT_TRUE(manager_.ModifyLog(1, true, false));
  const std::string l1Acked = Line(1, 402005, 2, "20260301100005", "Power supply error.", "##############", 1, 0);
  EXPECT_EQ(Bytes(), l0 + l1Acked + l2 + l3 + l4);

  // Fixing writes the fixed time; unfixing puts the placeholder back.
  ASSERT_TRUE(manager_.ModifyLog(1, CVkDateTime(2026, 3, 1, 10, 5, 0), true, true));
  const std::string l1Fixed = Line(1, 402005, 2, "20260301100005", "Power supply error.", "20260301100500", 1, 1);
  EXPECT_EQ(Bytes(), l0 + l1Fixed + l2 + l3 + l4);
  EXPECT_EQ(Bytes().size(), size);
  ASSERT_TRUE(manager_.ModifyLog(1, CVkDateTime(2026, 3, 1, 10, 6, 0), true, false));
  EXPECT_EQ(Bytes(), l0 + l1Acked + l2 + l3 + l4);
  EXPECT_EQ(Bytes().size(), size);
  // A number no line has changes nothing and still succeeds.
  ASSERT_TRUE(manager_.ModifyLog(99, true, true));
  EXPECT_EQ(Bytes(), l0 + l1Acked + l2 + l3 + l4);
  // Record 1 is acknowledged in the file by now, while its copy in memory still says 0: ModifyLog
  // does not touch the list. DeleteLog further down does remove records from both.
  EXPECT_EQ(manager_.GetAlarmLogData(1)->GetAcknowledged(), 0) << "the records in memory are the pane's";

  // Deleting numbers present and absent; an absent number before present
  // ones does not stop them.
  ASSERT_TRUE(manager_.DeleteLog({2}));
  EXPECT_EQ(Bytes(), l0 + l1Acked + l3 + l4);
  ASSERT_TRUE(manager_.DeleteLog({2, 3, 50}));
  EXPECT_EQ(Bytes(), l0 + l1Acked + l4);
  ASSERT_TRUE(manager_.DeleteLog({7}));
  EXPECT_EQ(Bytes(), l0 + l1Acked + l4);
  EXPECT_EQ(Indexes(), (std::vector<int32_t>{0, 1, 4}));

  // Numbering goes on after the highest number handed out.
  ASSERT_TRUE(Insert(402006, 3, CVkDateTime(2026, 3, 1, 10, 7, 0), "Power supply recovered."));
  // Gaps are not reused: three lines are left, yet the next number is 5, one past the highest
  // given out.
  const std::string l5 = Line(5, 402006, 3, "20260301100700", "Power supply recovered.", "20260301100700", 1, 1);
  EXPECT_EQ(Bytes(), l0 + l1Acked + l4 + l5);

  // Clear empties the log and restarts numbering.
  vktest::WriteAll(dir_ / "AlarmLog-20260101_000000.bak", l0);
  // Clearing also deletes the log's backups, and the next record is numbered 0 again, which is why
  // the file ends up equal to l0.
  ASSERT_TRUE(manager_.ClearLog());
  EXPECT_EQ(Bytes(), "");
  EXPECT_FALSE(fs::exists(dir_ / "AlarmLog-20260101_000000.bak"));
  EXPECT_TRUE(manager_.GetAlarmLogList().empty());
  ASSERT_TRUE(Insert(200008, 3, CVkDateTime(2026, 3, 1, 10, 0, 0), "Frame A connected."));
  EXPECT_EQ(Bytes(), l0);
}

// The 4000 lines of a full log, numbered from `first`.
std::string FullLog(int first) {
  // The message carries i with one to four digits, so the lines differ in length and an offset has
  // to be found through line ends. The acknowledged flag alternates with i.
  std::string text;
  for (int i = 0; i < VkAlarm::AlarmLogFullCount; ++i)
    text += Line(first + i, 402005, 2, "20260201080000", ("Power supply error " + std::to_string(i)).c_str(),
                 "##############", i % 2, 0);
  return text;
}

TEST_F(AlarmLog, ABackupMovesTheOldestHalfAndKeepsTenBackups) {
  const std::string full = FullLog(100);
  vktest::WriteAll(Log(), full);
  // Twelve earlier backups, made in no particular order, and a folder that
  // matches the pattern.
  for (int i : {7, 1, 12, 3, 9, 2, 11, 4, 10, 5, 8, 6}) {
    char name[64];
    std::snprintf(name, sizeof(name), "AlarmLog-202501%02d_120000.bak", i);
    vktest::WriteAll(dir_ / name, "old\r\n");
  }
  fs::create_directories(dir_ / "AlarmLog-folder.bak");
  ASSERT_TRUE(manager_.SetLogFile(Log()));
  ASSERT_EQ(manager_.GetAlarmLogList().size(), 4000u);
  EXPECT_TRUE(manager_.IsLogFull());
  EXPECT_EQ(manager_.GetNextIndex(), 4100);

  clock_.Set(CVkDateTime(2026, 3, 1, 11, 0, 0));
  std::vector<int32_t> removed;
  fs::path backup;
  // The callback sees each record leaving the list, oldest first. It notes the number and not the
  // pointer, since the records are out of the list by the time the call returns.
  ASSERT_TRUE(manager_.BackupLog(backup, [&](CVkAlarmLogData* r) { removed.push_back(r->GetIndex()); }));

  EXPECT_EQ(backup, dir_ / "AlarmLog-20260301_110000.bak");
  // Finds the offset just past the 2000th CR LF; the + 2 steps over the pair. Halving the byte
  // count would miss it, because the early lines are shorter. The backup must hold the bytes
  // before the offset and the log those after it, so nothing is lost or doubled.
  size_t half = 0;
  for (int i = 0; i < 2000; ++i) half = full.find("\r\n", half) + 2;
  EXPECT_EQ(vktest::ReadAll(backup), full.substr(0, half));
  EXPECT_EQ(Bytes(), full.substr(half));
  ASSERT_EQ(removed.size(), 2000u);
  EXPECT_EQ(removed.front(), 100);
  EXPECT_EQ(removed.back(), 2099);
  ASSERT_EQ(manager_.GetAlarmLogList().size(), 2000u);
  EXPECT_EQ(manager_.GetAlarmLogList().front()->GetIndex(), 2100);
  EXPECT_FALSE(manager_.IsLogFull());

  // The three oldest are gone: nine old and the new one remain.
  std::vector<std::string> left;
  // Twelve old files plus the new one make thirteen; to get down to ten, days 01, 02 and 03 go.
  // FindBackups takes the log's path without its extension and returns the oldest first.
  for (const fs::path& p : CVkAlarmLogDataLoader::FindBackups(dir_ / "AlarmLog")) left.push_back(p.filename().string());
  ASSERT_EQ(left.size(), 10u);
  EXPECT_EQ(left.front(), "AlarmLog-20250104_120000.bak");
  EXPECT_EQ(left.back(), "AlarmLog-20260301_110000.bak");
  EXPECT_TRUE(fs::is_directory(dir_ / "AlarmLog-folder.bak")) << "folders are skipped";

  // Not full any more: no second backup.
  fs::path none;
  EXPECT_FALSE(manager_.BackupLog(none));
  EXPECT_TRUE(none.empty());
  auto next = Record(100009, 3, CVkDateTime(2026, 3, 1, 11, 0, 0), "Backup alarm log file[" + backup.string() + "]");
  ASSERT_TRUE(manager_.InsertLog(next));
  EXPECT_EQ(manager_.GetAlarmLogList().back()->GetIndex(), 4100);
}

TEST_F(AlarmLog, ABackupNeedsAFullLog) {
  std::string text = FullLog(0);
  text.resize(text.size() / VkAlarm::AlarmLogFullCount * (VkAlarm::AlarmLogFullCount - 1));
  vktest::WriteAll(Log(), text);
  ASSERT_TRUE(manager_.SetLogFile(Log()));
  EXPECT_FALSE(manager_.IsLogFull());
  fs::path backup;
  EXPECT_FALSE(manager_.BackupLog(backup));
  EXPECT_EQ(Bytes(), text);
  EXPECT_TRUE(CVkAlarmLogDataLoader::FindBackups(dir_ / "AlarmLog").empty());
}

TEST_F(AlarmLog, AFailedBackupLeavesLogBackupsAndRecords) {
  const std::string full = FullLog(0);
  vktest::WriteAll(Log(), full);
  ASSERT_TRUE(manager_.SetLogFile(Log()));
  // The backup's name is taken by a folder, so it cannot be opened.
  fs::create_directories(dir_ / "AlarmLog-20260301_100000.bak");
  fs::path backup;
  int calls = 0;
  // Zero calls matter as much as the false result: a receiver told of removals would drop records
  // that are still in the log.
  EXPECT_FALSE(manager_.BackupLog(backup, [&](CVkAlarmLogData*) { ++calls; }));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Bytes(), full);
  EXPECT_EQ(manager_.GetAlarmLogList().size(), 4000u);
}

TEST_F(AlarmLog, DamagedLinesLoadAsFarAsTheirSeparatorsGo) {
  const std::string good = Line(0, 200008, 3, "20260301100000", "Connected.", "20260301100000", 1, 1);
  const std::string lfOnly = "000004|402005|2|20260301100010|Lost.|ID|LOC|NAME|##############|1|0\n";
  vktest::WriteAll(Log(), good + "\r\n" + "000001|402005\r\n" + "garbage without separators\r\n" +
                              "000002|100009|3|2026XX01100000|Half|\r\n" + lfOnly +
                              "000003|200007|2|20260301100020|Cut|ID|LOC|NAME|##############|0|0");
  ASSERT_TRUE(manager_.SetLogFile(Log()));
  const auto& list = manager_.GetAlarmLogList();
  ASSERT_EQ(list.size(), 6u) << "the empty line is skipped";

  struct Expected {
    int32_t index, code, type;
    bool raisedValid;
    const char* message;
    const char* deviceId;
    uint8_t acknowledged, fixed;
  };
  // A leading field counts once its closing separator is there, so "000001|402005" yields index 1
  // but code 0. A bad value does not stop the rest: the record with index 2 has an unreadable
  // raised time and still gets its message.
  const Expected expected[] = {
      {0, 200008, 3, true, "Connected.", "00-11-22-33-44-55", 1, 1},
      {1, 0, 0, false, "", "", 0, 0},  // "000001|402005": the code has no closing separator
      {0, 0, 0, false, "", "", 0, 0},  // no separator at all
      {2, 100009, 3, false, "Half", "", 0, 0},
      {4, 402005, 2, true, "Lost.", "ID", 1, 0},
      {3, 200007, 2, true, "Cut", "ID", 0, 0},  // no line end
  };
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    const CVkAlarmLogData& r = *list[i];
    EXPECT_EQ(r.GetIndex(), expected[i].index);
    EXPECT_EQ(r.GetAlarmCode(), expected[i].code);
    EXPECT_EQ(r.GetAlarmType(), expected[i].type);
    EXPECT_EQ(r.GetRaisedTime().IsValid(), expected[i].raisedValid);
    EXPECT_EQ(r.GetMessage(), expected[i].message);
    EXPECT_EQ(r.GetDeviceID(), expected[i].deviceId);
    EXPECT_EQ(r.GetAcknowledged(), expected[i].acknowledged);
    EXPECT_EQ(r.GetFixed(), expected[i].fixed);
  }
  EXPECT_EQ(list[0]->GetFixedTime(), CVkDateTime(2026, 3, 1, 10, 0, 0));
  EXPECT_EQ(list[4]->GetFixedTime(), CVkDateTime()) << "the placeholder leaves the zero time";
  // The last line holds 3 and so gives 4, although a line numbered 4 stands before it; the
  // insertion at the end of this test therefore writes a second 4.
  EXPECT_EQ(manager_.GetNextIndex(), 4) << "the last line decides";

  // In-place rewrites keep every line's own end, or none.
  const std::string before = Bytes();
  ASSERT_TRUE(manager_.ModifyLog(3, true, true));
  ASSERT_TRUE(manager_.ModifyLog(4, CVkDateTime(2026, 3, 1, 11, 0, 0), true, true));
  std::string expectedBytes = before;
  expectedBytes.replace(expectedBytes.size() - 3, 3, "1|1");
  const size_t lf = expectedBytes.find(lfOnly);
  // The tail that a fix rewrites is 18 characters: 14 for the time, a separator and 3 for the
  // flags. The - 1 steps back over the lone LF, which has to stay as it is and not turn into CR
  // LF.
  expectedBytes.replace(lf + lfOnly.size() - 1 - 18, 18, "20260301110000|1|1");
  EXPECT_EQ(Bytes(), expectedBytes);

  // The next record starts its own line.
  ASSERT_TRUE(Insert(200008, 3, CVkDateTime(2026, 3, 1, 12, 0, 0), "Again."));
  EXPECT_EQ(Bytes(), expectedBytes + "\r\n" + Line(4, 200008, 3, "20260301120000", "Again.", "20260301120000", 1, 1));
}

TEST_F(AlarmLog, ShortLinesAreNeverRewrittenIntoTheNextOne) {
  const std::string text = "5|\r\n" + Line(5, 402005, 2, "20260301100000", "x", "##############", 0, 0);
  vktest::WriteAll(Log(), text);
  ASSERT_TRUE(manager_.SetLogFile(Log()));
  // Both lines read as number 5. The first is shorter than the 18 characters a fix replaces, so
  // writing there would run into the next line; it is passed over and the search goes on to the
  // second.
  ASSERT_TRUE(manager_.ModifyLog(5, CVkDateTime(2026, 3, 1, 11, 0, 0), true, true));
  EXPECT_EQ(Bytes(), "5|\r\n" + Line(5, 402005, 2, "20260301100000", "x", "20260301110000", 1, 1));
}

TEST_F(AlarmLog, AFailedAppendLeavesTheFileAsItWas) {
  ASSERT_FALSE(manager_.SetLogFile(Log()));
  ASSERT_TRUE(Insert(200008, 3, CVkDateTime(2026, 3, 1, 10, 0, 0), "First."));
  const std::string before = Bytes();

  // The file may not grow by a whole line: the write comes out short.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit limit = old;
  // Room for ten more bytes is less than a line, so the write is cut off part way. Only the soft
  // limit is lowered, which lets the test raise it again afterwards.
  limit.rlim_cur = before.size() + 10;
  // Exceeding the limit raises SIGXFSZ, whose default action ends the process; with the signal
  // ignored, the write reports an error instead.
  auto* previous = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  auto record = Record(402005, 2, CVkDateTime(2026, 3, 1, 10, 0, 5), "Power supply error.");
  // The result is kept and checked after limit and signal handler are restored: a failing ASSERT
  // returns from the test at once and would leave the limit on the whole process.
  const bool inserted = manager_.InsertLog(record);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, previous);

  EXPECT_FALSE(inserted);
  ASSERT_NE(record, nullptr) << "the caller keeps the record";
  EXPECT_EQ(Bytes(), before);
  // A number is used up by a stored line, not by an attempt, so the retry below gets 1 and its
  // line follows the first one without a fragment between them.
  EXPECT_EQ(manager_.GetNextIndex(), 1) << "the number is not used";
  EXPECT_EQ(manager_.GetAlarmLogList().size(), 1u);
  ASSERT_TRUE(manager_.InsertLog(record));
  EXPECT_EQ(record, nullptr);
  EXPECT_EQ(Bytes(), before + Line(1, 402005, 2, "20260301100005", "Power supply error.", "##############", 0, 0));
}

TEST_F(AlarmLog, TextsAreStoredCleaned) {
  ASSERT_FALSE(manager_.SetLogFile(Log()));
  // The literal is split because a hex escape takes in every hex digit that follows, so \x01 and d
  // written together would be one character. A | inside a text would shift the fields after it,
  // and a CR or LF would end the line early, so none of them may reach the file.
  auto record = Record(200007, 2, CVkDateTime(2026, 3, 1, 10, 0, 0),
                       "a|b\r\nc\x01"
                       "d \xE2\x82\xAC \xC3\xA9\x7F");
  record->SetName("Name|1");
  record->SetLocation(std::string("\xC2\x85") + "\xFF");  // a C1 control, a stray byte
  CVkAlarmLogData* stored = record.get();
  ASSERT_TRUE(manager_.InsertLog(record));
  // Insertion cleans the record itself, not just the stored line. CR, LF, \x01 and \x7F each turn
  // into one blank, the separator into a broken bar and the euro sign into ?, while the accented
  // letter stays.
  EXPECT_EQ(stored->GetMessage(),
            "a\xC2\xA6"
            "b  c d ? \xC3\xA9 ");
  EXPECT_EQ(stored->GetName(),
            "Name\xC2\xA6"
            "1");
  EXPECT_EQ(stored->GetLocation(), " ?");
  // The file holds one byte per character as in Latin-1, so C2 A6 in memory is A6 here and C3 A9
  // is E9. The euro sign has no byte there, hence the ? already in memory.
  const std::string expected =
      "000000|200007|2|20260301100000|a\xA6"
      "b  c d ? \xE9 |00-11-22-33-44-55| ?|Name\xA6"
      "1|"
      "##############|0|0\r\n";
  EXPECT_EQ(Bytes(), expected);

  // Read back, memory and file agree.
  CVkAlarmLogDataManager again;
  ASSERT_TRUE(again.SetLogFile(Log()));
  ASSERT_EQ(again.GetAlarmLogList().size(), 1u);
  EXPECT_EQ(again.GetAlarmLogList()[0]->GetMessage(), stored->GetMessage());
  EXPECT_EQ(again.GetAlarmLogList()[0]->GetName(), stored->GetName());
}

TEST_F(AlarmLog, AStaleTemporaryFileNeverReachesTheLog) {
  const std::string l0 = Line(0, 200008, 3, "20260301100000", "Connected.", "20260301100000", 1, 1);
  const std::string l1 = Line(1, 402005, 2, "20260301100005", "Power supply error.", "##############", 0, 0);
  vktest::WriteAll(Log(), l0 + l1);
  const fs::path stale = dir_ / "AlarmLog.log.bak";
  vktest::WriteAll(stale, Line(77, 1, 2, "20200101000000", "Stale", "##############", 0, 0));
  ASSERT_TRUE(manager_.SetLogFile(Log()));
  // Rewriting goes through a file named like the log plus .bak. Its old content has to be
  // discarded: if it were appended to, the record numbered 77 would end up in the log.
  ASSERT_TRUE(manager_.DeleteLog({0}));
  EXPECT_EQ(Bytes(), l1);
  EXPECT_FALSE(fs::exists(stale));

  std::string full = FullLog(10);
  vktest::WriteAll(Log(), full);
  vktest::WriteAll(stale, Line(77, 1, 2, "20200101000000", "Stale", "##############", 0, 0));
  ASSERT_TRUE(manager_.SetLogFile(Log()));
  fs::path backup;
  ASSERT_TRUE(manager_.BackupLog(backup));
  EXPECT_EQ(Bytes().find("Stale"), std::string::npos);
  EXPECT_EQ(vktest::ReadAll(backup).find("Stale"), std::string::npos);
  EXPECT_FALSE(fs::exists(stale));
}

TEST_F(AlarmLog, WithoutAPathOrAFileNothingHappens) {
  auto record = Record(200008, 3, CVkDateTime(2026, 3, 1, 10, 0, 0), "x");
  fs::path backup;
  EXPECT_FALSE(manager_.LoadLog());
  EXPECT_FALSE(manager_.InsertLog(record));
  EXPECT_NE(record, nullptr);
  EXPECT_FALSE(manager_.ModifyLog(0, true, true));
  EXPECT_FALSE(manager_.ModifyLog(0, CVkDateTime(), true, true));
  EXPECT_FALSE(manager_.DeleteLog({0}));
  EXPECT_FALSE(manager_.ClearLog());
  EXPECT_FALSE(manager_.BackupLog(backup));

  // A path whose folder is missing: nothing can be opened.
  EXPECT_FALSE(manager_.SetLogFile(dir_ / "missing" / "AlarmLog.log"));
  // Here the path is set, but nothing can be opened or created below it. The record survived the
  // first refusal and is offered again.
  EXPECT_FALSE(manager_.InsertLog(record));
  EXPECT_FALSE(manager_.ModifyLog(0, true, true));
  EXPECT_FALSE(manager_.DeleteLog({0}));
  EXPECT_FALSE(manager_.ClearLog());
  EXPECT_EQ(manager_.GetNextIndex(), 0);
}

TEST_F(AlarmLog, LoadingTakesTheNextNumberFromTheLastLine) {
  vktest::WriteAll(Log(), Line(90, 1, 2, "20260301100000", "a", "##############", 0, 0) +
                              Line(41, 1, 2, "20260301100000", "b", "##############", 0, 0));
  ASSERT_TRUE(manager_.SetLogFile(Log()));
  EXPECT_EQ(manager_.GetNextIndex(), 42);
  // The largest number a line can hold stays the next one (no overflow).
  vktest::WriteAll(dir_ / "Largest.log", "99999999999|1|2|20260301100000|a|||||##############|0|0\r\n");
  CVkAlarmLogDataManager largest;
  ASSERT_TRUE(largest.SetLogFile(dir_ / "Largest.log"));
  // 99999999999 does not fit into 32 bits and is read as 2147483647. Adding 1 would overflow, so
  // the next number stays there, before and after an insertion.
  EXPECT_EQ(largest.GetNextIndex(), 2147483647);
  auto record = Record(1, 2, CVkDateTime(2026, 3, 1, 10, 0, 0), "b");
  ASSERT_TRUE(largest.InsertLog(record));
  EXPECT_EQ(largest.GetNextIndex(), 2147483647);
  vktest::WriteAll(dir_ / "Empty.log", "");
  CVkAlarmLogDataManager empty;
  // An empty file is a log without records and loads; a missing one answers false.
  EXPECT_TRUE(empty.SetLogFile(dir_ / "Empty.log"));
  EXPECT_EQ(empty.GetNextIndex(), 0);
  EXPECT_TRUE(empty.GetAlarmLogList().empty());
}

TEST(AlarmLogLines, TimesAreReadFromFourteenDigits) {
  struct Case {
    const char* text;
    bool valid;
    CVkDateTime expected;
  };
  // The text is cut into a four-digit year and five two-digit pieces. Pieces past the end read as
  // 0, so ten digits give 10:00:00, while " 3" reads as month 0 and makes the date invalid.
  const Case cases[] = {
      {"20260301100509", true, CVkDateTime(2026, 3, 1, 10, 5, 9)},
      {"20240229235959", true, CVkDateTime(2024, 2, 29, 23, 59, 59)},
      {"20260229120000", false, {}},  // no such day
      {"00000101000000", false, {}},  // year 0
      {"20261301000000", false, {}},  // month 13
      {"20260301240000", false, {}},  // hour 24
      {"2026030110", true, CVkDateTime(2026, 3, 1, 10, 0, 0)},
      {"2026 3 1100000", false, {}},  // a piece starting with a blank reads 0
      {"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CVkDateTime time;
    EXPECT_EQ(CVkAlarmLogDataLoader::ReadAlarmLogTime(c.text, time), c.valid);
    EXPECT_EQ(time.IsValid(), c.valid);
    if (c.valid) {
      EXPECT_EQ(time, c.expected);
    }
  }
  EXPECT_EQ(CVkDateTime(2026, 3, 1, 10, 5, 9).FormatAlarmLogTime(), "20260301100509");
  EXPECT_EQ(CVkDateTime(999, 1, 2, 3, 4, 5).FormatAlarmLogTime(), "09990102030405") << "always 14 characters";
  EXPECT_EQ(CVkDateTime(2026, 2, 30, 0, 0, 0).FormatAlarmLogTime(), "##############");
  EXPECT_EQ(CVkDateTime().GetTotalSeconds(), 0);
  // 1 January 1900 counts as day 2, which puts day 0 at 30 December 1899: 2 * 86400 + 1 = 172801
  // seconds.
  EXPECT_EQ(CVkDateTime(1900, 1, 1, 0, 0, 1).GetTotalSeconds(), 2 * 86400 + 1);
}

TEST(AlarmLogLines, NumbersAndWrittenLines) {
  // The number counts when a separator closes it, so "41" gives 0 just like text without digits.
  // More than six digits are read in full.
  const struct {
    const char* line;
    int32_t index;
  } indexes[] = {{"000041|x", 41}, {"41", 0}, {"|x", 0}, {"abc|1", 0}, {"1234567|", 1234567}};
  for (const auto& c : indexes) EXPECT_EQ(CVkAlarmLogDataLoader::GetAlarmLogIndex(c.line), c.index) << c.line;

  CVkAlarmLogData record;
  record.SetIndex(1234567);
  record.SetAlarmCode(0);
  record.SetAlarmType(2);
  record.SetRaisedTime(CVkDateTime(2026, 3, 1, 10, 0, 0));
  record.SetFixedTime(CVkDateTime(2026, 3, 1, 10, 30, 0));
  record.SetMessage("Alarm log file backup failed. Contact the Administrator or restart Vorlign.");
  CVkAlarmLogDataLoader loader;
  // The writer's own line ends in LF alone, whereas the lines InsertLog puts in the file end in CR
  // LF. Seven digits widen the number field, and code 0 is padded to 000000.
  EXPECT_EQ(loader.WriteAlarmLogData(record),
            "1234567|000000|2|20260301100000|Alarm log file backup failed. Contact the Administrator or restart "
            "Vorlign.||||##############|0|0\n")
      << "the fixed time is written only when fixed";
  record.SetFixed(1);
  record.SetAcknowledged(1);
  const std::string line = loader.WriteAlarmLogData(record);
  // The 19 characters are 14 for the time, 1 separator, 3 for the flags and the LF, which is cut
  // off again before the line goes to the reader below.
  EXPECT_EQ(line.substr(line.size() - 19), "20260301103000|1|1\n");

  CVkAlarmLogData back;
  loader.ReadAlarmLogData(line.substr(0, line.size() - 1), back);
  EXPECT_EQ(back.GetIndex(), 1234567);
  EXPECT_EQ(back.GetFixedTime(), record.GetFixedTime());
  EXPECT_EQ(back.GetMessage(), record.GetMessage());
}

}  // namespace
