// The event catalogue: lookups by code (never by text), the order and
// uniqueness of codes, and the texts whose wording is easy to get wrong.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "vorlign/core/EventMessageTable.h"

namespace {

// The group of a code is the code without its last three digits: 403013 / 1000 gives 403. A new
// group has to be added to the set here, and a new event changes the expected size.
TEST(EventMessages, CodesAscendAreUniqueAndGrouped) {
  ASSERT_EQ(EventMessageTable.size(), 120u);
  const std::set<int> groups = {100, 200, 201, 300, 301, 302, 303, 304, 400, 401, 402, 403, 404, 405};
  std::set<int> seen;
  for (size_t i = 0; i < EventMessageTable.size(); ++i) {
    const auto& item = EventMessageTable[i];
    // Strictly ascending neighbours already rule out duplicates; the set below also names a
    // repeated code when the order itself is broken.
    if (i > 0) {
      EXPECT_LT(EventMessageTable[i - 1].code, item.code) << item.code;
    }
    EXPECT_TRUE(seen.insert(item.code).second) << "duplicate " << item.code;
    EXPECT_EQ(groups.count(item.code / 1000), 1u) << item.code;
    EXPECT_FALSE(item.format.empty()) << item.code;
    EXPECT_FALSE(item.description.empty()) << item.code;
  }
  EXPECT_EQ(EventMessageTable.front().code, 100001);
  EXPECT_EQ(EventMessageTable.back().code, 405001);
}

TEST(EventMessages, FormatsHoldOnlyStringAndNumberPlaceholders) {
  for (const auto& item : EventMessageTable) {
    // Steps from one percent sign to the next. The sign must not be the last character, which
    // keeps the read of p + 1 inside the view, and a doubled %% fails too because its second
    // character is neither s nor d.
    for (size_t p = item.format.find('%'); p != std::string_view::npos; p = item.format.find('%', p + 1)) {
      ASSERT_LT(p + 1, item.format.size()) << item.code;
      char kind = item.format[p + 1];
      EXPECT_TRUE(kind == 's' || kind == 'd') << item.code;
    }
    // Descriptions name what goes in each placeholder instead.
    EXPECT_EQ(item.description.find('%'), std::string_view::npos) << item.code;
  }
}

// One expected lookup. An index of -1 stands for an unknown code, and then both the format and the
// description are expected to be empty.
struct LookupCase {
  int code;
  int index;
  std::string_view format;
  std::string_view description;
};

// The unknown codes sit next to known ones: 100000 is just below the first, 405002 just above the
// last and 100010 directly after 100009. The indexes are positions in the whole table, so
// inserting an event shifts those of all later rows; 405001 at 119 matches the 120 entries checked
// above.
TEST(EventMessages, LookupByCode) {
  const LookupCase cases[] = {
      {0, -1, "", ""},
      {100010, -1, "", ""},
      {-1, -1, "", ""},
      {100000, -1, "", ""},
      {405002, -1, "", ""},
      {100001, 0, "SendTo Error[%s],Desp[Windows sockets have not been initialized.]",
       "SendTo Error[IP Address],Desp[Windows sockets have not been initialized.]"},
      {100006, 5, "SendTo Error[%s],Desp[The message is larger than what allowed for UDP.]",
       "SendTo Error[IP Address],Desp[The message is larger than what allowed for UDP.]"},
      {100009, 8, "Backup alarm log file[%s]", "Backup alarm log file[File Path]"},
      {200007, 15, "%s Disconnected.", "[Device name] disconnected."},
      {200008, 16, "%s connected.", "[Device name] connected."},
      {201001, 17, "Download canceled.", "Download canceled."},
      {301004, 25, "Card [%s-%d] has been replaced by Card[%s-%d].",
       "Card [card name-slot number] has been replaced by Card[card name-slot number]."},
      {301008, 29, "No auto-restore configuration file [%s-%s].", "No auto-restore configuration file [Card Type]."},
      {400006, 39, "IP address[%s] is not available in the local machine.",
       "IP address[IP Address] is not available in the local machine."},
      {402017, 61, "Check fan %d status.", "Check fan status."},
      {402018, 62, "Fan %d status: OK", "Fan status: OK"},
      {402027, 71, "No signal - SFP channel(%d)", "No signal - SFP channel(SFP ID)"},
      {402040, 84, "Download complete - [%s] board %s.",
       "The download of [Device IP - Board Type - Board Index] board completed"},
      {403013, 97, "Power supply1 reporting fan error in Board %d.", "Power supply1 reporting fan error in Board"},
      {403027, 111, "Orvik [%s] port configuration error, port [%d].", "Orvik port configuration error."},
      {404001, 118, "Discovered new Lunet.", "Discovered new Lunet."},
      {405001, 119, "Discovered new Drelm.", "Discovered new Drelm."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindEventMessageIndex(c.code), c.index) << c.code;
    EXPECT_EQ(GetEventMessageFormat(c.code), c.format) << c.code;
    EXPECT_EQ(GetEventMessageDescription(c.code), c.description) << c.code;
  }
}

// Two codes may share one wording, so a search by text could not tell 403006 from 403029. The
// differing indexes show that these are separate entries and not one entry reached twice.
TEST(EventMessages, SameTextUnderTwoCodesIsFoundByCode) {
  EXPECT_EQ(GetEventMessageFormat(403006), "Power 2.5V failed.");
  EXPECT_EQ(GetEventMessageFormat(403029), "Power 2.5V failed.");
  EXPECT_EQ(GetEventMessageFormat(403007), "Power 3.3V failed.");
  EXPECT_EQ(GetEventMessageFormat(403030), "Power 3.3V failed.");
  EXPECT_NE(FindEventMessageIndex(403006), FindEventMessageIndex(403029));
  EXPECT_NE(FindEventMessageIndex(403007), FindEventMessageIndex(403030));
}

TEST(EventMessages, SocketErrorCodesFollowEachOther) {
  // The discovery sender's send errors map to 100001 to 100008 in this order.
  for (int code = 100001; code <= 100008; ++code) {
    // The code doubles as an offset: 100001 is entry 0 and 100008 entry 7, so these eight have to
    // stay together at the start of the table.
    EXPECT_EQ(FindEventMessageIndex(code), code - 100001);
    // The first 18 characters end with the D of "Desp", so the check covers the common beginning
    // and leaves out the wording that differs per error.
    EXPECT_EQ(GetEventMessageFormat(code).substr(0, 18), "SendTo Error[%s],D") << code;
  }
}

TEST(EventMessages, FormatFillsArgumentsInOrder) {
  // Copied into a string because snprintf needs a terminated format, which a string_view does not
  // promise.
  std::string format(GetEventMessageFormat(200002));
  char text[128];
  // Passing a table format straight to printf relies on the placeholders matching the arguments in
  // number and kind; 200002 takes two strings, the old address first.
  std::snprintf(text, sizeof text, format.c_str(), "10.0.0.1", "10.0.0.2");
  EXPECT_STREQ(text, "Device IP changed from [10.0.0.1] to [10.0.0.2].");
}

}  // namespace
