// The alarm pane's rules without a window: filters, durations, the download
// notice's texts and the events of the on/off device notices.
#include <gtest/gtest.h>

#include "vkshared/messages.h"
#include "vorlign/alarms/AlarmPaneRules.h"

namespace {

using namespace VkAlarm;

TEST(AlarmPaneRules, FormatDurationRoundsEachPartByHalfASecond) {
  struct Case {
    int64_t seconds;
    const char* text;
  } cases[] = {
      {0, "0h 00m"},           {59, "0h 00m"},
      {45 * 60, "0h 45m"},     {26 * 3600 + 5 * 60, "1Days 2h 05m"},
      {86399, "23h 59m"},  // a second short of a day: no day yet
      {86400, "1Days 0h 00m"}, {3 * 86400 + 23 * 3600 + 59 * 60 + 59, "3Days 23h 59m"},
      {-30, "0h 00m"},  // a clock set back shows no negative part
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
}

TEST(AlarmPaneRules, IsShownByFilterTable) {
  // Rows: filter 0 to 4 and an unknown one; columns: types 1, 2, 3.
  struct Case {
    int filter;
    bool minor, major, event;
  } cases[] = {
      {0, true, true, true},   {1, true, true, false},  {2, false, true, false},
      {3, true, false, false}, {4, false, false, true}, {9, true, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsShownByFilter(c.filter, 1), c.minor) << c.filter;
    EXPECT_EQ(IsShownByFilter(c.filter, 2), c.major) << c.filter;
    EXPECT_EQ(IsShownByFilter(c.filter, 3), c.event) << c.filter;
  }
}

TEST(AlarmPaneRules, DownloadStatusTexts) {
  EXPECT_EQ(FpgaDownloadStatusText(0), "Finished");
  EXPECT_EQ(FpgaDownloadStatusText(2000), "Failed. Error cause: TX Wait Error.");
  EXPECT_EQ(FpgaDownloadStatusText(0x7D1), "Failed. Error cause: Board not ready timeout.");
  EXPECT_EQ(FpgaDownloadStatusText(0xFFFF), "Failed.");
  EXPECT_EQ(FpgaDownloadStatusText(7), "");
}

TEST(AlarmPaneRules, DownloadNoticeFillsOnlyTheLastPlaceholder) {
  // The board's own name may hold printf sequences: they stay as they are.
  EXPECT_EQ(FillDownloadNotice("FPGA download of [In %s%n %d] %s", "Failed."), "FPGA download of [In %s%n %d] Failed.");
  EXPECT_EQ(FillDownloadNotice("Download %s.", "Finished"), "Download Finished.");
  EXPECT_EQ(FillDownloadNotice("No placeholder", "Finished"), "No placeholder");
  EXPECT_EQ(FillDownloadNotice("", "Finished"), "");
}

TEST(AlarmPaneRules, FlagEventsByMessage) {
  struct Case {
    uint32_t msg;
    int32_t on, off;
  } cases[] = {
      {0x80E, 400004, 400005},
      {0x80F, 402034, 402035},
      {0x810, 402036, 402037},
      {0x811, 402005, 402006},
  };
  for (const Case& c : cases) {
    const FlagEventRow* row = FindFlagEvent(c.msg);
    ASSERT_NE(row, nullptr) << c.msg;
    EXPECT_EQ(row->onCode, c.on);
    EXPECT_EQ(row->offCode, c.off);
  }
  EXPECT_EQ(FindFlagEvent(vkmsg::UM_P2_FETCH_TIMEOUT), nullptr);
}

}  // namespace
