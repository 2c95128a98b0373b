// Shared texts, small tables and process-wide objects.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ScriptedUiServices.h"
#include "vorlign/core/ProcessGlobals.h"
#include "vorlign/core/SharedConstants.h"
#include "vorlign/core/VkException.h"

namespace {

TEST(SharedConstants, AuthorityUsersAndKeys) {
  EXPECT_EQ(AuthoritySettingKeys::Engineering, "Engineering");
  EXPECT_EQ(AuthoritySettingKeys::Factory, "Factory");
  EXPECT_EQ(AuthoritySettingKeys::EngineeringDefaultPassword, "752");
  EXPECT_EQ(AuthoritySettingKeys::FactoryDefaultPassword, "5148670");
  EXPECT_EQ(AuthoritySettingKeys::TimeOut, "TimeOut");
  EXPECT_EQ(AuthoritySettingKeys::AutoLogout, "AutoLogout");
}

// The array position is the level, but the digit inside the code name is a different number:
// position 1 reads "2-Minor" and position 3 reads "1-Event". Neither digit may be used as an index
// into these arrays.
TEST(SharedConstants, AlarmLevelTextsByLevel) {
  const std::string_view names[] = {"No Alarm", "Minor", "Major", "Event"};
  const std::string_view codeNames[] = {"0-No Alarm", "2-Minor", "3-Major", "1-Event"};
  ASSERT_EQ(AlarmLevelNames.size(), 4u);
  ASSERT_EQ(AlarmLevelCodeNames.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(AlarmLevelNames[i], names[i]);
    EXPECT_EQ(AlarmLevelCodeNames[i], codeNames[i]);
  }
}

TEST(SharedConstants, SaveTypeNamesAreUniqueAndIndexedByType) {
  ASSERT_EQ(SettingSaveTypeNames.size(), 34u);
  // A set drops duplicates, so equal sizes prove that no two save types share a name. A shared
  // name could not be read back to one type.
  std::set<std::string_view> names(SettingSaveTypeNames.begin(), SettingSaveTypeNames.end());
  EXPECT_EQ(names.size(), SettingSaveTypeNames.size());
  EXPECT_EQ(SettingSaveTypeNames[0], "SaveSystem");
  EXPECT_EQ(SettingSaveTypeNames[6], "SaveSomeDorrines");
  EXPECT_EQ(SettingSaveTypeNames[8], "SaveSomePalveyES");
  EXPECT_EQ(SettingSaveTypeNames[9], "SaveSystemCtrl");
  EXPECT_EQ(SettingSaveTypeNames[23], "SaveSomeOrvikStandaloneZarnS");
  EXPECT_EQ(SettingSaveTypeNames[29], "SaveSCsinSSSC");
  EXPECT_EQ(SettingSaveTypeNames[33], "SaveSSSCSubBoard");
}

TEST(SharedConstants, SaveTypeReadBackFromStoredName) {
  // Round trip for the types that can be read back: the name stored at a position must give that
  // position again.
  for (int type = 0; type <= 8; ++type) {
    EXPECT_EQ(SettingSaveTypeFromName(SettingSaveTypeNames[type]), type) << SettingSaveTypeNames[type];
  }
  struct Case {
    std::string_view name;
    int type;
  };
  // Only types 0 to 8 are recognised, exactly; anything else reads as one board.
  const Case cases[] = {
      {"SaveSystemCtrl", 1}, {"SaveSSSCSubBoard", 1}, {"savesystem", 1}, {"SaveSystem ", 1}, {"", 1}, {"SaveAFrame", 3},
      {"Bogus", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(SettingSaveTypeFromName(c.name), c.type) << c.name;
}

TEST(SharedConstants, ComparisonOperators) {
  struct Row {
    std::string_view symbol;
    std::string_view keyword;
  };
  // Row 0 is the empty operator. Its index is also what an unknown keyword gives, so nothing else
  // may be placed there.
  const Row rows[] = {{"", ""},      {"==", "Equal"},          {"!=", "NoEqual"},    {">", "Greater"},
                      {"<", "Less"}, {">=", "GreaterOrEqual"}, {"<=", "LessOrEqual"}};
  ASSERT_EQ(ComparisonOperatorNames.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(ComparisonOperatorNames[i].symbol, rows[i].symbol);
    EXPECT_EQ(ComparisonOperatorNames[i].keyword, rows[i].keyword);
    EXPECT_EQ(ComparisonOperatorNames[i].index, static_cast<int>(i));
    // The lookup result, the stored index and the position in the table must agree, so a new row
    // may not be inserted without renumbering those after it.
    EXPECT_EQ(ComparisonOperatorIndex(rows[i].keyword), static_cast<int>(i));
  }
  // The lookup takes the keyword and not the symbol, so "==" is unknown here although it stands in
  // row 1. Case and trailing spaces count as well.
  for (std::string_view unknown : {"equal", "EQUAL", "Equal ", "NotEqual", "==", "Bogus"}) {
    EXPECT_EQ(ComparisonOperatorIndex(unknown), 0) << unknown;
  }
  // The record's constructor takes symbol, keyword and index in field order.
  constexpr VkBDXData::OPERATOR_NAME_ITEM item(">=", "GreaterOrEqual", 5);
  // Checked by the compiler, which also requires the constructor to stay constexpr.
  static_assert(item.symbol == ">=" && item.keyword == "GreaterOrEqual" && item.index == 5);
}

TEST(SharedConstants, AlarmLogTexts) {
  EXPECT_EQ(AlarmLogTimeFormat, "%Y%m%d%H%M%S");
  EXPECT_EQ(AlarmLogFieldSeparator, "|");
  // The mark for an unset time is as long as a formatted one: four digits for the year and two
  // each for month, day, hour, minute and second make 14.
  EXPECT_EQ(AlarmLogUnsetTime, std::string(14, '#'));
  EXPECT_EQ(AlarmLogUnsetTimeLength, 14);
  EXPECT_EQ(PlaceholderMark, "$");
  EXPECT_TRUE(EmptyText.empty());
}

TEST(SharedConstants, NetworkHintsKeepTheirLineBreaks) {
  ASSERT_EQ(NetworkHintTexts.size(), 4u);
  EXPECT_EQ(NetworkHintTexts[0],
            "* Please check that the IP address of the PC and the device is in the range as configured in the "
            "router.\r\n* Please check that the subnet mask in the PC and the device is the same as configured in "
            "the router.");
  EXPECT_NE(NetworkHintTexts[1].find("IP-routers.\r\n  Please check and change accordingly."), std::string_view::npos);
  EXPECT_TRUE(NetworkHintTexts[1].ends_with("accordingly."));
  EXPECT_NE(NetworkHintTexts[2].find("as described in 6 above."), std::string_view::npos);
  // This hint ends with its own line break, while hints 0 and 1 end right after the full stop.
  // Code that joins hints has to allow for both.
  EXPECT_EQ(NetworkHintTexts[3],
            "* The Vorlign PC and the device have the same subnet mask. You may need add the subnet broadcast "
            "address to the list.\r\n");
}

TEST(SharedConstants, DiagnoseStepsCarryTheStoredSeparator) {
  // Each literal is split after \xA8 because a hex escape takes as many hex digits as follow.
  // Joined up, the letter C would be read as part of the escape. The texts come in pairs, OK at
  // the even positions and Failed at the odd ones.
  const std::string_view expected[] = {
      "Ping device \xC2\xA8"
      "C OK\r\n",
      "Ping device \xC2\xA8"
      "C Failed\r\n",
      "Retrieve IP configuration from the device \xC2\xA8"
      "C OK\r\n",
      "Retrieve IP configuration from the device \xC2\xA8"
      "C Failed\r\n",
      "Auto-Discover Device \xC2\xA8"
      "C OK\r\n",
      "Auto-Discover Device \xC2\xA8"
      "C Failed\r\n",
  };
  ASSERT_EQ(NetworkDiagnoseStepTexts.size(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(NetworkDiagnoseStepTexts[i], expected[i]) << i;
}

TEST(SharedConstants, SettingDialogTexts) {
  // Fourteen captions make seven pairs, so an even position restores and the odd one after it
  // saves.
  ASSERT_EQ(SettingDialogCaptions.size(), 14u);
  for (size_t i = 0; i < SettingDialogCaptions.size(); ++i) {
    // Restore and save alternate.
    EXPECT_TRUE(SettingDialogCaptions[i].starts_with(i % 2 == 0 ? "Restore - " : "Save - ")) << i;
  }
  EXPECT_EQ(SettingDialogCaptions[10], "Restore - System Controller Configuration");
  EXPECT_EQ(SettingDialogCaptions[13], "Save - Orvik");
  EXPECT_EQ(SettingNameSeparator, "_");
  EXPECT_EQ(SettingNoDefineText, "<No Define!>");
  EXPECT_EQ(SettingCheckAllText, "Check All");
  EXPECT_EQ(SettingUnCheckAllText, "UnCheck All");
}

TEST(SharedConstants, FileKeys) {
  const std::string_view network[] = {NetworkCfgXmlKeys::NetWorkCfg,
                                      NetworkCfgXmlKeys::LocalAddr,
                                      NetworkCfgXmlKeys::SubnetList,
                                      NetworkCfgXmlKeys::Subnet,
                                      NetworkCfgXmlKeys::SubnetAttribute,
                                      NetworkCfgXmlKeys::Select,
                                      NetworkCfgXmlKeys::Multicast,
                                      NetworkCfgXmlKeys::True,
                                      NetworkCfgXmlKeys::False};
  // XML names are case-sensitive, so "Subnet" and "subnet" are two different keys here. Both lists
  // must be kept in the same order, as they are compared by position.
  const std::string_view networkExpected[] = {"NetWorkCfg", "LocalAddr", "SubnetList", "Subnet", "subnet",
                                              "select",     "Multicast", "true",       "false"};
  for (size_t i = 0; i < std::size(network); ++i) EXPECT_EQ(network[i], networkExpected[i]);

  const std::string_view sfp[] = {
      SFPVenderXmlKeys::VenderList,  SFPVenderXmlKeys::Vender,       SFPVenderXmlKeys::Crc,
      SFPVenderXmlKeys::Name,        SFPVenderXmlKeys::PartNumber,   SFPVenderXmlKeys::Rx,
      SFPVenderXmlKeys::Fiber,       SFPVenderXmlKeys::Range12Level, SFPVenderXmlKeys::Range23Level,
      SFPVenderXmlKeys::Range1Color, SFPVenderXmlKeys::Range2Color,  SFPVenderXmlKeys::Range3Color,
      SFPVenderXmlKeys::True,        SFPVenderXmlKeys::False};
  const std::string_view sfpExpected[] = {"VenderList",  "Vender",      "crc",          "name",         "partnumber",
                                          "rx",          "Fiber",       "Range12Level", "Range23Level", "Range1Color",
                                          "Range2Color", "Range3Color", "true",         "false"};
  for (size_t i = 0; i < std::size(sfp); ++i) EXPECT_EQ(sfp[i], sfpExpected[i]);
}

TEST(SharedConstants, BackgroundColours) {
  EXPECT_EQ(WhiteBrushColor, 0xFFFFFFu);
  EXPECT_EQ(LightGreyBrushColor, 0xE6E6E6u);
  // Red sits in the lowest byte. White and light grey have three equal bytes and would look the
  // same in either order, so this is the line that fixes it.
  EXPECT_EQ(RGB(255, 0, 0), 0x0000FFu);
  EXPECT_EQ(GetRValue(RGB(1, 2, 3)), 1);
  EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
  EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
}

TEST(ProcessGlobals, PingStopEventIsManualResetAndStartsClear) {
  platform::Event& stop = PingStopEvent();
  EXPECT_EQ(&stop, &PingStopEvent());
  // The event is shared by the whole process, so this holds as long as no earlier test has left it
  // set. The reset below keeps that true for later ones.
  EXPECT_FALSE(stop.IsSet());
  stop.Set();
  EXPECT_TRUE(stop.Wait(0));
  EXPECT_TRUE(stop.Wait(0)) << "a wait must not clear a manual-reset event";
  stop.Reset();
  // A timeout of 0 only polls, so the test can't hang on a clear event.
  EXPECT_FALSE(stop.Wait(0));
}

TEST(ProcessGlobals, FrameParseLockIsReentrantAndExcludesOtherThreads) {
  platform::CriticalSection& lock = FrameParseLock();
  EXPECT_EQ(&lock, &FrameParseLock());
  std::lock_guard<platform::CriticalSection> outer(lock);
  // The second guard on the same thread would block for good on a lock that isn't reentrant.
  std::lock_guard<platform::CriticalSection> inner(lock);
  // Starts as true so that the check fails if the thread never stores its result.
  bool otherGotIt = true;
  std::thread other([&] {
    // The attempt has to come from another thread, since the owner would simply get the reentrant
    // lock once more.
    otherGotIt = lock.try_lock();
    if (otherGotIt) lock.unlock();
  });
  // The join comes before the read of otherGotIt, so the two threads never touch it at the same
  // time.
  other.join();
  EXPECT_FALSE(otherGotIt);
}

TEST(ProcessGlobals, NoReportBoxWhileAnotherReportHoldsTheMutex) {
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices scope(ui);
  ui.QueueAnswer(IDCANCEL);
  // Another thread holds the box, as an open report would.
  std::promise<void> held;
  // The two promises fix the order: held tells the test that the mutex is taken, and release tells
  // the holder to give it back. No sleeps are needed.
  std::promise<void> release;
  std::thread holder([&] {
    std::lock_guard<std::mutex> box(ReportBoxMutex());
    held.set_value();
    release.get_future().wait();
  });
  held.get_future().wait();
  // Must return at once without a box. If it waited for the mutex the test would hang, because
  // release is set further down on this same thread.
  ReportException(".\\test_constants", 1, "Test::Held()");
  EXPECT_TRUE(ui.Boxes().empty());
  release.set_value();
  holder.join();

  ReportException(".\\test_constants", 2, "Test::Free()");
  // The mutex is free after the join, so this report shows its box. The count of 1 also shows that
  // the earlier report was dropped and not kept for later.
  EXPECT_EQ(ui.Boxes().size(), 1u);
}

TEST(ProcessGlobals, ConfiguredControllerEnteredOncePerKey) {
  CConfiguredControllerMap& map = ConfiguredControllerMap();
  EXPECT_EQ(&map, &ConfiguredControllerMap());
  // The map lives for the process: a fresh key for every run of the test.
  static int run = 0;
  // The first run uses 0x7A11 and a repeat in the same process 0x7A12, so the lookup below finds
  // nothing each time.
  const int kKey = 0x7A11 + run++;
  int value = 0;
  EXPECT_FALSE(map.Lookup(kKey, value));

  std::atomic<int> entered{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      // Eight threads race to add one key and only the one that really inserts it gets true.
      // Checking with Lookup first and adding afterwards would let several through. The counter is
      // atomic because the threads share it.
      if (map.AddIfAbsent(kKey, 1)) ++entered;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(entered.load(), 1);
  ASSERT_TRUE(map.Lookup(kKey, value));
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(map.AddIfAbsent(kKey, 1));
}

TEST(ProcessGlobals, KnownUSBXPressPortsIsOneList) {
  std::vector<uint32_t>& ports = KnownUSBXPressPorts();
  EXPECT_EQ(&ports, &KnownUSBXPressPorts());
}

TEST(ProcessGlobals, UnsetDateIsStartOf2000) {
  using namespace std::chrono;
  // The type is local_days, a calendar date without a time zone, so the value doesn't shift with
  // the zone of the machine.
  EXPECT_EQ(UnsetDate, local_days{year{2000} / January / 1});
  const year_month_day day{floor<days>(UnsetDate)};
  EXPECT_EQ(day, year{2000} / January / 1);
  // Flooring to days removes any time of day, so a difference of zero means exactly midnight.
  EXPECT_EQ(UnsetDate - floor<days>(UnsetDate), seconds{0});
}

}  // namespace
