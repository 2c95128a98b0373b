#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "TestSupport.h"
#include "VorlignVersion.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkWorkSpace.h"

namespace {

namespace fs = std::filesystem;

const std::string kStartBanner = "/**************Vorlign start log**************/";
const std::string kVersionBanner = std::string("/**************Version: ") + VORLIGN_FILE_VERSION +
                                   "  Build: " + VORLIGN_BUILD_NUMBER + "**************/";
const std::string kStopBanner = "/**************Vorlign stop log**************/";

// A directory is listed in no fixed order. Log names carry their date and time, so sorting them
// puts the oldest first.
std::vector<std::string> LogNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Lines of a log file, each without its "\r\n".
std::vector<std::string> Lines(const fs::path& file) {
  std::string all = vktest::ReadAll(file);
  std::vector<std::string> lines;
  size_t pos = 0;
  // Cuts at "\r\n" only, so a bare line feed stays inside its line. "a\r\n\r\n" gives "a" and an
  // empty line, and an unfinished last line is kept as it stands.
  while (pos < all.size()) {
    size_t end = all.find("\r\n", pos);
    if (end == std::string::npos) {
      lines.push_back(all.substr(pos));
      break;
    }
    lines.push_back(all.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

// The message part of a line: after "[time] [type] [0xid] ".
std::string MessageOf(const std::string& line) {
  size_t p = line.find("] [0x");
  if (p == std::string::npos) return "";
  // The search starts behind the opening bracket of the thread id and so finds the end of the id,
  // not the end of the type. A line without the prefix, such as the second half of a message with
  // a break in it, gives an empty text.
  p = line.find("] ", p + 4);
  return p == std::string::npos ? "" : line.substr(p + 2);
}

// A tiny pattern test: '#' is a digit, '~' a lower-case hex digit, '*' any
// rest of the text; every other character stands for itself.
bool Matches(const std::string& text, const std::string& pattern) {
  size_t t = 0;
  for (size_t p = 0; p < pattern.size(); ++p, ++t) {
    char c = pattern[p];
    // Tested before the end of the text is, so '*' also matches an empty rest. Whatever follows it
    // in the pattern is ignored.
    if (c == '*') return true;
    if (t >= text.size()) return false;
    // isdigit and isxdigit are undefined for negative values, which a plain char above 0x7F can
    // have.
    unsigned char x = static_cast<unsigned char>(text[t]);
    if (c == '#') {
      if (!std::isdigit(x)) return false;
    } else if (c == '~') {
      if (!std::isxdigit(x) || std::isupper(x)) return false;
    } else if (text[t] != c) {
      return false;
    }
  }
  // Without a '*' the text must end together with the pattern; a longer text does not match.
  return t == text.size();
}

// "[yyyy-mm-dd hh:mm:ss] [type] [0xhhhh...] " followed by the message.
bool IsLine(const std::string& line, const std::string& type) {
  if (!Matches(line, "[####-##-## ##:##:##] [" + type + "] [0x~~~~*")) return false;
  // "[time] " takes 22 characters and "[type] " takes the length of the type plus 3, so the id
  // opens at 25 + length and its digits start after "[0x" at 28 + length. For "Info" these are 29
  // and 32. The pattern above asks for at least four digits, and the loop checks however many more
  // there are.
  size_t close = line.find("] ", 25 + type.size());
  if (close == std::string::npos) return false;
  for (size_t i = 28 + type.size(); i < close; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(line[i])) || std::isupper(static_cast<unsigned char>(line[i])))
      return false;
  return true;
}

// With the clock standing still, each file made by a roll-over would get the same time in its
// name, which forces the log to tell them apart in another way.
std::time_t FixedNow() { return 1700000000; }  // one fixed second for every new name

// The level lives in the workspace singleton and a log copies it on opening, so it is set back to
// 0 before and after each test; otherwise one test would change which lines the next one writes.
class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override { CVkWorkSpace::GetInstance()->SetLogLevel(0); }
  void TearDown() override { CVkWorkSpace::GetInstance()->SetLogLevel(0); }

  // A log object of its own in a fresh folder.
  std::unique_ptr<CLogFile> NewLog() {
    auto log = std::make_unique<CLogFile>();
    // Only names the folder and the prefix; no file appears until a line is written.
    log->SetLogFile(dir_.Path(), "VlgLog");
    return log;
  }
  // A file of the given size made of complete lines.
  void MakeFile(const std::string& name, size_t size) {
    std::string bytes(size, 'x');
    // Puts a line feed at offsets 79, 159 and so on, which makes lines of 80 bytes. The ends are
    // bare line feeds, so Lines() sees the whole filler as one line.
    for (size_t i = 79; i < size; i += 80) bytes[i] = '\n';
    vktest::WriteAll(dir_ / name, bytes);
  }

  vktest::TempDir dir_;
};

TEST_F(LogFileTest, EmptyFolderGetsOneFileStartingWithTheBanners) {
  auto log = NewLog();
  EXPECT_EQ(log->WriteLog(LOG_TYPE_INFO, "first %d", 1), 0);
  std::vector<std::string> names = LogNames(dir_.Path());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(Matches(names[0], "VlgLog-########_######.txt")) << names[0];
  EXPECT_EQ(log->FileCount(), 1);
  std::vector<std::string> lines = Lines(dir_ / names[0]);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(MessageOf(lines[0]), kStartBanner);
  EXPECT_EQ(MessageOf(lines[1]), kVersionBanner);
  EXPECT_EQ(MessageOf(lines[2]), "first 1");
  // The line layout: "[time] [type] [0xthread] text\r\n".
  EXPECT_TRUE(IsLine(lines[0], "Event")) << lines[0];
  EXPECT_TRUE(IsLine(lines[1], "Event")) << lines[1];
  EXPECT_TRUE(IsLine(lines[2], "Info")) << lines[2];
  EXPECT_EQ(vktest::ReadAll(dir_ / names[0]).substr(vktest::ReadAll(dir_ / names[0]).size() - 2), "\r\n");
}

// A log that has not opened yet starts at level 3, so Network and Debug lines are dropped, still
// with the result 0, and do not even create a file.
TEST_F(LogFileTest, TypesBelowTheMinimumCreateNoFile) {
  auto log = NewLog();
  EXPECT_EQ(log->GetMinimumType(), 3);
  EXPECT_EQ(log->WriteLog(LOG_TYPE_NETWORK, "dropped"), 0);
  EXPECT_EQ(log->WriteLogA(LOG_TYPE_DEBUG, "dropped"), 0);
  EXPECT_TRUE(LogNames(dir_.Path()).empty());
  // Opening takes the workspace's level (0): from then on every type is written.
  log->WriteLog(LOG_TYPE_WARNING, "opens");
  EXPECT_EQ(log->GetMinimumType(), 0);
  log->WriteLog(LOG_TYPE_NETWORK, "network now");
  std::vector<std::string> lines = Lines(log->CurrentFile());
  // Two banners, the warning and the network line; the two dropped lines are not caught up on.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[2].find("] [Warning] ["), std::string::npos);
  EXPECT_NE(lines[3].find("] [Network] [0x"), std::string::npos);
  EXPECT_EQ(MessageOf(lines[3]), "network now");
}

TEST_F(LogFileTest, EveryTypeShowsItsText) {
  auto log = NewLog();
  log->WriteLog(LOG_TYPE_EVENT, "open");
  const char* const texts[] = {"Network", "Debug", "Info", "Warning", "Event"};
  for (int type = 1; type <= 5; ++type) log->WriteLog(type, "t%d", type);
  std::vector<std::string> lines = Lines(log->CurrentFile());
  // Two banners, "open" and the five typed lines, so type 1 stands at index 3 and type 5 at index
  // 7.
  ASSERT_EQ(lines.size(), 8u);
  for (int type = 1; type <= 5; ++type) {
    const std::string& l = lines[static_cast<size_t>(2 + type)];
    EXPECT_TRUE(IsLine(l, texts[type - 1])) << l;
    EXPECT_EQ(MessageOf(l), "t" + std::to_string(type));
  }
}

TEST_F(LogFileTest, LevelRules) {
  auto log = NewLog();
  CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
  struct Case {
    int set;
    int stored;
  };
  // Levels are clamped to 1 to 5, and the clamped value goes to the workspace as well as to the
  // log.
  for (const Case& c : {Case{0, 1}, Case{-3, 1}, Case{9, 5}, Case{4, 4}}) {
    log->SetLogLevel(c.set);
    EXPECT_EQ(log->GetMinimumType(), c.stored) << c.set;
    EXPECT_EQ(ws->GetLogLevel(), c.stored) << c.set;
  }
  // GetLogLevel copies the workspace's value without clamping.
  ws->SetLogLevel(7);
  EXPECT_EQ(log->GetLogLevel(), 7);
  // A stored level of 1 does not survive into a new file: it reads back as 2.
  ws->SetLogLevel(1);
  auto fresh = NewLog();
  fresh->WriteLog(LOG_TYPE_EVENT, "open");
  EXPECT_EQ(ws->GetLogLevel(), 2);
  EXPECT_EQ(fresh->GetMinimumType(), 2);
}

// The old file is one byte short of the limit, so the very next line fills it. The size counts
// after a whole line is written: the start banner stays in the old file and the version banner
// already opens the new one, which therefore has two lines and no start banner.
TEST_F(LogFileTest, FileOfJustBelowTheLimitIsContinuedUntilALineReachesIt) {
  const std::string old = "VlgLog-20200101_000000.txt";
  MakeFile(old, 0x1FFFF);
  auto log = NewLog();
  log->SetTimeSource(FixedNow);
  log->WriteLog(LOG_TYPE_INFO, "after");
  // The start banner brought the old file to 0x20000 or more: it is its last line.
  std::string oldText = vktest::ReadAll(dir_ / old);
  EXPECT_GE(oldText.size(), 0x20000u);
  // The filler holds no "\r\n" and the banner follows it directly, so both come back as one line;
  // MessageOf finds the banner because the filler has no brackets.
  EXPECT_EQ(MessageOf(Lines(dir_ / old).back()), kStartBanner);
  std::vector<std::string> names = LogNames(dir_.Path());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], old);
  std::vector<std::string> lines = Lines(dir_ / names[1]);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(MessageOf(lines[0]), kVersionBanner);
  EXPECT_EQ(MessageOf(lines[1]), "after");
  EXPECT_EQ(log->FileCount(), 2);
}

// A size of exactly 0x20000 already counts as full. The old file is left untouched, and both
// banners go to the new one.
TEST_F(LogFileTest, FullFileIsNotContinued) {
  const std::string old = "VlgLog-20200101_000000.txt";
  MakeFile(old, 0x20000);
  auto log = NewLog();
  log->WriteLog(LOG_TYPE_INFO, "after");
  EXPECT_EQ(fs::file_size(dir_ / old), 0x20000u);
  std::vector<std::string> lines = Lines(log->CurrentFile());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(MessageOf(lines[0]), kStartBanner);
  EXPECT_EQ(MessageOf(lines[1]), kVersionBanner);
}

TEST_F(LogFileTest, ContinuesTheNewestFileByName) {
  // Created in an order that differs from the names' order.
  for (const char* n : {"VlgLog-20200103_000000.txt", "VlgLog-20200101_000000.txt", "VlgLog-20200102_000000.txt"})
    vktest::WriteAll(dir_ / n, "old\r\n");
  // Does not start with the log prefix, so it is neither continued nor counted: FileCount stays at
  // 3.
  vktest::WriteAll(dir_ / "Other.txt", "not a log\r\n");
  auto log = NewLog();
  log->WriteLog(LOG_TYPE_INFO, "next");
  EXPECT_EQ(log->CurrentFile().filename(), "VlgLog-20200103_000000.txt");
  EXPECT_EQ(log->FileCount(), 3);
  std::vector<std::string> lines = Lines(dir_ / "VlgLog-20200103_000000.txt");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "old");
  EXPECT_EQ(MessageOf(lines[3]), "next");
}

TEST_F(LogFileTest, RollOversWithinOneSecondGetNamesThatSortAfter) {
  auto log = NewLog();
  log->SetTimeSource(FixedNow);
  const std::string chunk(1000, 'y');
  std::vector<fs::path> files;
  // Nothing has been written yet, so this is an empty path. It gives the loop something to compare
  // with and is why four entries mean three real files.
  files.push_back(log->CurrentFile());
  while (files.size() < 4) {
    log->WriteLogA(LOG_TYPE_INFO, "%s", chunk.c_str());
    if (log->CurrentFile() != files.back()) files.push_back(log->CurrentFile());
  }
  files.erase(files.begin());  // nothing was open before the first line
  ASSERT_EQ(files.size(), 3u);
  std::vector<std::string> names = LogNames(dir_.Path());
  ASSERT_EQ(names.size(), 3u);
  for (size_t i = 0; i < names.size(); ++i) {
    // Created in sorted order, and every earlier file is full and untouched.
    EXPECT_EQ(names[i], files[i].filename().string());
    EXPECT_EQ(names[i].rfind("VlgLog", 0), 0u);
    EXPECT_EQ(fs::path(names[i]).extension(), ".txt");
    if (i + 1 < names.size()) {
      EXPECT_GE(fs::file_size(files[i]), 0x20000u);
      // A file goes over the limit by less than one line: 1000 bytes of text plus the prefix and
      // the line end stay below 1100.
      EXPECT_LT(fs::file_size(files[i]), 0x20000u + 1100u);
    }
  }
  EXPECT_EQ(log->FileCount(), 3);
}

TEST_F(LogFileTest, HundredFilesRollOverDeletesTheOldest) {
  // 100 files, written in reverse order; the newest by name is full.
  for (int i = 100; i >= 1; --i) {
    char name[64];
    // Counts in months of 28 days, so that every name is a valid date and a higher number sorts
    // later: 1 gives 0101, 29 gives 0201 and 100 gives 0416.
    std::snprintf(name, sizeof(name), "VlgLog-2020%02d%02d_000000.txt", (i - 1) / 28 + 1, (i - 1) % 28 + 1);
    if (i == 100)
      MakeFile(name, 0x20000);
    else
      vktest::WriteAll(dir_ / name, "x\r\n");
  }
  std::vector<std::string> before = LogNames(dir_.Path());
  ASSERT_EQ(before.size(), 100u);
  auto log = NewLog();
  // The newest file is full, so this line needs a 101st file; the oldest goes and the count is
  // back at 100.
  log->WriteLog(LOG_TYPE_INFO, "new");
  std::vector<std::string> after = LogNames(dir_.Path());
  ASSERT_EQ(after.size(), 100u);
  EXPECT_EQ(log->FileCount(), 100);
  // The oldest is gone, the rest remain, and the new one was added.
  EXPECT_EQ(std::find(after.begin(), after.end(), before.front()), after.end());
  for (size_t i = 1; i < before.size(); ++i)
    EXPECT_NE(std::find(after.begin(), after.end(), before[i]), after.end()) << before[i];
  EXPECT_EQ(after.back(), log->CurrentFile().filename().string());
}

TEST_F(LogFileTest, PruningNeverDeletesTheFileInUse) {
  // 101 files whose newest by name is the one continued: pruning takes the
  // oldest, not the open one.
  for (int i = 1; i <= 101; ++i) {
    char name[64];
    std::snprintf(name, sizeof(name), "VlgLog-2020%02d%02d_000000.txt", (i - 1) / 28 + 1, (i - 1) % 28 + 1);
    vktest::WriteAll(dir_ / name, "x\r\n");
  }
  auto log = NewLog();
  // The newest file has room and is continued, so no file is added; pruning still brings the 101
  // files down to 100.
  log->WriteLog(LOG_TYPE_INFO, "continued");
  EXPECT_TRUE(fs::exists(log->CurrentFile()));
  EXPECT_EQ(LogNames(dir_.Path()).size(), 100u);
  EXPECT_FALSE(fs::exists(dir_ / "VlgLog-20200101_000000.txt"));
}

TEST_F(LogFileTest, PercentInTheTextReachesTheFileUnchanged) {
  auto log = NewLog();
  // The text comes in as an argument and must not be taken as a format a second time on its way to
  // the file; a second pass would read %s and %n without arguments.
  log->WriteLog(LOG_TYPE_INFO, "%s", "100% done %d %s %n");
  log->WriteLogA(LOG_TYPE_INFO, "%s", "%x%%");
  std::vector<std::string> lines = Lines(log->CurrentFile());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(MessageOf(lines[2]), "100% done %d %s %n");
  EXPECT_EQ(MessageOf(lines[3]), "%x%%");
}

// Texts that end in a bare line feed leave no blank line: the line ends in
// one "\r\n"; breaks inside a text stay, and a text that ends in "\r\n"
// keeps the empty line it asks for (an exception's location line).
TEST_F(LogFileTest, ATrailingLineFeedLeavesNoBlankLine) {
  auto log = NewLog();
  log->WriteLog(LOG_TYPE_INFO, "Command Type: Set Value, Device IP: %s, Command: %s\n", "10.0.0.5", "Alias=A");
  // The break inside the text stays, so this one call fills two lines of the file, and the second,
  // "1>2 ", has no prefix.
  log->WriteLog(LOG_TYPE_INFO, "Switch Numbers: %d\r\n%s \n", 2, "1>2");
  log->WriteLogA(LOG_TYPE_INFO, "%s", "narrow\n\n");
  log->WriteLog(LOG_TYPE_INFO, "\n");
  log->WriteLog(LOG_TYPE_INFO, "Exception at FileName:x\r\n");
  log->WriteLog(LOG_TYPE_INFO, "after");
  const std::string all = vktest::ReadAll(log->CurrentFile());
  // Looks only at the part before the exception line, since that line may end in an empty one.
  EXPECT_EQ(all.substr(0, all.find("Exception at")).find("\n\r\n"), std::string::npos) << all;
  std::vector<std::string> lines = Lines(log->CurrentFile());
  // Two banners, one line for the command, two for the switch numbers, one each for "narrow" and
  // the empty text, two for the exception and one for "after".
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(MessageOf(lines[2]), "Command Type: Set Value, Device IP: 10.0.0.5, Command: Alias=A");
  EXPECT_EQ(MessageOf(lines[3]), "Switch Numbers: 2");
  EXPECT_EQ(lines[4], "1>2 ");
  EXPECT_EQ(MessageOf(lines[5]), "narrow");
  EXPECT_EQ(MessageOf(lines[6]), "");
  EXPECT_EQ(MessageOf(lines[7]), "Exception at FileName:x");
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(MessageOf(lines[9]), "after");
}

TEST_F(LogFileTest, LongMessagesAreCut) {
  auto log = NewLog();
  log->WriteLog(LOG_TYPE_INFO, "open");
  // Narrow: the whole line, "\r\n" included, fits the 16385-byte buffer.
  const std::string huge(40000, 'n');
  EXPECT_EQ(log->WriteLogA(LOG_TYPE_INFO, "%s", huge.c_str()), 0);
  // UTF-8 text: cut to 2047 characters, written in the code page.
  std::string wide;
  // Each of these characters is two bytes in UTF-8 but the single byte E4 in the file, so the 2047
  // counted below are characters and not bytes of the input.
  for (int i = 0; i < 3000; ++i) wide += "\xC3\xA4";  // a-umlaut
  log->WriteLog(LOG_TYPE_INFO, "%s", wide.c_str());
  log->WriteLog(LOG_TYPE_INFO, "after");
  std::vector<std::string> lines = Lines(log->CurrentFile());
  ASSERT_EQ(lines.size(), 6u);
  // Lines() took off the "\r\n", hence the 2; the remaining byte of the buffer is the terminating
  // zero.
  EXPECT_EQ(lines[3].size() + 2, CLogFile::kLineBufferSize - 1);
  EXPECT_EQ(MessageOf(lines[3]), huge.substr(0, MessageOf(lines[3]).size()));
  EXPECT_EQ(MessageOf(lines[4]), std::string(2047, '\xE4'));
  EXPECT_EQ(MessageOf(lines[5]), "after");
}

// With no folder the file cannot be opened. WriteLogA reports this as -1, while WriteLog returns 0
// for the same failure, so a caller of WriteLog cannot notice the lost line.
TEST_F(LogFileTest, WriteLogAFailsWithoutAFolder) {
  CLogFile log;
  log.SetLogFile(dir_ / "missing", "VlgLog");
  EXPECT_EQ(log.WriteLogA(LOG_TYPE_EVENT, "lost"), -1);
  EXPECT_EQ(log.WriteLog(LOG_TYPE_EVENT, "lost"), 0);
  EXPECT_TRUE(log.CurrentFile().empty());
  // Each later line tries again.
  fs::create_directory(dir_ / "missing");
  EXPECT_EQ(log.WriteLogA(LOG_TYPE_EVENT, "kept"), 0);
  EXPECT_FALSE(log.CurrentFile().empty());
}

TEST_F(LogFileTest, CloseWritesTheStopBannerAndTheNextLineReopens) {
  auto log = NewLog();
  log->WriteLog(LOG_TYPE_INFO, "one");
  fs::path file = log->CurrentFile();
  EXPECT_EQ(log->Close(), 0);
  EXPECT_TRUE(log->CurrentFile().empty());
  EXPECT_EQ(MessageOf(Lines(file).back()), kStopBanner);
  log->WriteLog(LOG_TYPE_INFO, "two");
  // The closed file is still the newest and has room, so it is continued instead of a new one
  // being started.
  EXPECT_EQ(log->CurrentFile(), file);
  std::vector<std::string> lines = Lines(file);
  // Start, version, "one" and stop from the first opening, then start, version and "two" from the
  // second.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(MessageOf(lines[4]), kStartBanner);
  EXPECT_EQ(MessageOf(lines[6]), "two");
  log.reset();  // the destructor closes with the stop banner
  EXPECT_EQ(MessageOf(Lines(file).back()), kStopBanner);
}

// Four threads share one log. A line mixed with another would fail the layout, the pattern or the
// ending, and a lost line shows in the count of 1200. The pattern has one digit for the thread, so
// kThreads must stay at ten or below.
TEST_F(LogFileTest, LinesFromManyThreadsStayWhole) {
  auto log = NewLog();
  constexpr int kThreads = 4;
  constexpr int kLines = 300;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kLines; ++i) log->WriteLog(LOG_TYPE_INFO, "thread %d line %d %s", t, i, "padding-padding");
    });
  for (auto& th : threads) th.join();
  int count = 0;
  for (const auto& name : LogNames(dir_.Path()))
    for (const auto& l : Lines(dir_ / name))
      if (l.find("thread ") != std::string::npos) {
        EXPECT_TRUE(IsLine(l, "Info")) << l;
        EXPECT_TRUE(Matches(MessageOf(l), "thread # line *")) << l;
        EXPECT_EQ(l.substr(l.size() - 16), " padding-padding") << l;
        ++count;
      }
  EXPECT_EQ(count, kThreads * kLines);
}

TEST_F(LogFileTest, EachLineShowsTheIdOfItsThread) {
  auto log = NewLog();
  auto idText = [](long id) {
    char b[32];
    std::snprintf(b, sizeof(b), "[0x%04lx]", id);
    return std::string(b);
  };
  log->WriteLog(LOG_TYPE_INFO, "from main");
  long worker = 0;
  std::thread t([&] {
    // The worker notes its own kernel thread id, the number the log is expected to print; it is
    // read only after join(), so no lock is needed.
    worker = static_cast<long>(::gettid());
    log->WriteLog(LOG_TYPE_INFO, "from worker");
    log->WriteLog(LOG_TYPE_INFO, "from worker again");
  });
  t.join();
  log->WriteLog(LOG_TYPE_INFO, "from main again");
  int seen = 0;
  for (const auto& l : Lines(dir_ / LogNames(dir_.Path()).back())) {
    if (l.find("from main") != std::string::npos) {
      EXPECT_NE(l.find(idText(static_cast<long>(::gettid()))), std::string::npos) << l;
      ++seen;
    } else if (l.find("from worker") != std::string::npos) {
      EXPECT_NE(l.find(idText(worker)), std::string::npos) << l;
      ++seen;
    }
  }
  // Makes sure that all four lines were found, as the loop would also pass if it met none of them.
  EXPECT_EQ(seen, 4);
}

// The break belongs to each sixteenth byte, not to the start of the next row, so a dump of exactly
// 16 bytes ends in "\r\n" too. A length of zero or less gives an empty text.
TEST(LogFormat, HexDumpBreaksAfterEverySixteenthByte) {
  std::vector<uint8_t> bytes(33);
  // The cast keeps the low byte: index 16 gives 0x110 and so 10, index 32 gives 0x220 and so 20,
  // which are the values expected at the start of the second and third rows.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 0x11);
  EXPECT_EQ(CLogFile::FormatHexDump(bytes.data(), 0), "");
  EXPECT_EQ(CLogFile::FormatHexDump(bytes.data(), -5), "");
  EXPECT_EQ(CLogFile::FormatHexDump(bytes.data(), 3), "00 11 22 ");
  std::string sixteen = CLogFile::FormatHexDump(bytes.data(), 16);
  EXPECT_EQ(sixteen, "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF \r\n");
  std::string seventeen = CLogFile::FormatHexDump(bytes.data(), 17);
  EXPECT_EQ(seventeen, sixteen + "10 ");
  std::string thirtyThree = CLogFile::FormatHexDump(bytes.data(), 33);
  EXPECT_EQ(std::count(thirtyThree.begin(), thirtyThree.end(), '\n'), 2);
  EXPECT_EQ(thirtyThree.substr(thirtyThree.size() - 5), "\r\n20 ");
}

TEST(LogFormat, TimeStamp) {
  char stamp[31];
  EXPECT_EQ(CLogFile::GetTimeStamp(stamp), 0);
  EXPECT_TRUE(Matches(stamp, "####-##-## ##:##:##")) << stamp;
}

// The shared instance is not given a folder here, unlike the logs above; its file must still land
// in the log folder of the workspace.
TEST(LogSingleton, WritesIntoTheWorkspaceLogFolder) {
  CLogFile* log = CLogFile::GetInstance();
  EXPECT_EQ(log, CLogFile::GetInstance());
  log->WriteLog(LOG_TYPE_EVENT, "singleton line");
  EXPECT_EQ(log->CurrentFile().parent_path(), CVkWorkSpace::GetInstance()->GetLogPath());
}

}  // namespace
