// Levels and components: validators and their codes, name checks, new ids,
// look-ups, iterators, renumbering and the modified notice.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RouterTestFixture.h"

using routertest::ModWatch;
using routertest::Put;

namespace {

// Zero-filled base record that passes the validator as it stands, so a case can spoil one field
// and know which code it provokes. The 32 inputs and 16 outputs are also the bounds that the
// component offset cases lean on: offset 32 or 16 passes, 33 or 17 does not. The number defaults
// to 0, which the validator accepts.
p2_com_level_data Level(uint16_t id, const std::string& name, const std::string& nick, uint16_t number = 0) {
  p2_com_level_data r;
  std::memset(&r, 0, sizeof r);
  r.id = id;
  r.levelNumber = number;
  Put(r.name, name);
  Put(r.nickName, nick);
  r.numInputs = 32;
  r.numOutputs = 16;
  return r;
}

// The defaults sit inside the ranges the component validator tests: type 2 within 0 to 11, strobe
// 1 within 1 to 62, offsets 0. levelId 1 matches the level that the validator test stores, so
// changing it here would turn the version 1 cases into -5.
p2_com_component_data Comp(uint16_t id, const std::string& name, const std::string& nick) {
  p2_com_component_data r;
  std::memset(&r, 0, sizeof r);
  r.id = id;
  Put(r.name, name);
  Put(r.nickName, nick);
  r.compType = 2;
  r.levelId = 1;
  r.strobe = 1;
  return r;
}

// Writes straight into the map, past the validator, the modified flag and the notice. Tests rely
// on that to set up states the setter would refuse, such as two levels with one name. The map owns
// a heap copy, and a second call with the same id replaces the first record.
void AddLevel(TestCfg& cfg, const p2_com_level_data& r) { cfg.Levels()[r.id] = std::make_unique<p2_com_level_data>(r); }

void AddComp(TestCfg& cfg, const p2_com_component_data& r) {
  cfg.Components()[r.id] = std::make_unique<p2_com_component_data>(r);
}

// Collects the numbers in map order, so position 0 in an expected list belongs to the lowest id,
// not to the lowest number.
std::vector<uint16_t> Numbers(TestCfg& cfg) {
  std::vector<uint16_t> out;
  for (auto& [id, r] : cfg.Levels()) out.push_back(r->levelNumber);
  return out;
}

}  // namespace

// --- level validation -------------------------------------------------------------

struct LevelCase {
  const char* what;
  SC_CONFIGURE_VERSION version;
  p2_com_level_data record;
  // 0 means accepted. The refusals met here are -2 for the id, -3 for a nickname in use, -4 for a
  // name in use and -7 for chop mode together with port level.
  int expected;
};

// Stored levels are visited in id order, and for each one the nickname is compared before the
// name. So "Video"/"VID" gives -3 from level 1, while "Video"/"AUD" gives -4: level 1 already
// clashes by name before level 2 is reached with its nickname. The level with the record's own id
// is left out, which lets level 1 be saved under its own names.
TEST(Levels, ValidatorGivesTheFirstCodeThatApplies) {
  // Takes the record by value, so each case alters its own copy and the shared starting record
  // stays valid for the next one.
  auto with = [](p2_com_level_data r, auto fn) {
    fn(r);
    return r;
  };
  const p2_com_level_data fresh = Level(3, "Data", "DAT", 3);
  const LevelCase cases[] = {
      {"valid", SC_CONFIGURE_V2, fresh, 0},
      {"id 0", SC_CONFIGURE_V2, with(fresh, [](auto& r) { r.id = 0; }), -2},
      {"id above the limit", SC_CONFIGURE_V2, with(fresh, [](auto& r) { r.id = 18; }), -2},
      {"id at the limit", SC_CONFIGURE_V2, with(fresh, [](auto& r) { r.id = 17; }), 0},
      // Files and imports may hold number 0 or a number twice: such levels
      // still load and stay editable (the level editor refuses a typed one).
      {"number 0 in version 2", SC_CONFIGURE_V2, with(fresh, [](auto& r) { r.levelNumber = 0; }), 0},
      {"number 0 in version 3", SC_CONFIGURE_V3, with(fresh, [](auto& r) { r.levelNumber = 0; }), 0},
      {"number 0 in version 5", SC_CONFIGURE_MELKO, with(fresh, [](auto& r) { r.levelNumber = 0; }), 0},
      {"number 0 in version 1", SC_CONFIGURE_V1, with(fresh, [](auto& r) { r.levelNumber = 0; }), 0},
      {"number 0 in version 4", SC_CONFIGURE_TARVO, with(fresh, [](auto& r) { r.levelNumber = 0; }), 0},
      {"id tested before the number", SC_CONFIGURE_V2,
       with(fresh,
            [](auto& r) {
              r.id = 0;
              r.levelNumber = 0;
            }),
       -2},
      {"nickname and name duplicate: nickname first", SC_CONFIGURE_V2, Level(3, "Video", "VID", 3), -3},
      {"name duplicate only", SC_CONFIGURE_V2, Level(3, "Video", "NEW", 3), -4},
      {"name of level 1 and nickname of level 2: level 1 is visited first", SC_CONFIGURE_V2,
       Level(3, "Video", "AUD", 3), -4},
      {"number duplicate in version 2", SC_CONFIGURE_V2, Level(3, "Data", "DAT", 2), 0},
      {"number duplicate in version 3", SC_CONFIGURE_V3, Level(3, "Data", "DAT", 2), 0},
      {"number duplicate in version 4", SC_CONFIGURE_TARVO, Level(3, "Data", "DAT", 2), 0},
      {"number duplicate in version 5", SC_CONFIGURE_MELKO, Level(3, "Data", "DAT", 2), 0},
      {"a duplicate name still counts with a duplicate number", SC_CONFIGURE_V2, Level(3, "Audio", "DAT", 2), -4},
      {"chop mode with port level", SC_CONFIGURE_V2,
       with(fresh,
            [](auto& r) {
              // Either flag alone is accepted, as the two cases after this one show; the pair is
              // what gives -7.
              r.chopMode = 1;
              r.portLevel = 1;
            }),
       -7},
      {"chop mode alone", SC_CONFIGURE_V2, with(fresh, [](auto& r) { r.chopMode = 1; }), 0},
      {"port level alone", SC_CONFIGURE_V2, with(fresh, [](auto& r) { r.portLevel = 1; }), 0},
      {"duplicate nickname before chop and port", SC_CONFIGURE_V2,
       with(Level(3, "Data", "VID", 3),
            [](auto& r) {
              // The record breaks two rules at once. The result -3 shows that the comparison with
              // stored levels comes before the test of the two flags, which would give -7.
              r.chopMode = 1;
              r.portLevel = 1;
            }),
       -3},
      {"an edit of level 1 with its own names and number", SC_CONFIGURE_V2, Level(1, "Video", "VID", 1), 0},
      {"empty name and nickname are not refused", SC_CONFIGURE_V2, Level(3, "", "", 3), 0},
      {"full-width names compare whole", SC_CONFIGURE_V2, Level(3, std::string(32, 'L'), std::string(8, 'N'), 3), -3},
  };
  for (const auto& c : cases) {
    // Every case gets a new configuration holding the same three levels, so no result depends on
    // an earlier case.
    TestCfg cfg;
    cfg.SetConfigureVersion(c.version);
    AddLevel(cfg, Level(1, "Video", "VID", 1));
    AddLevel(cfg, Level(2, "Audio", "AUD", 2));
    // Names of 32 and 8 characters fill their fields and leave no room for a terminating zero, so
    // the comparison has to be bounded by the field width.
    AddLevel(cfg, Level(4, std::string(32, 'L'), std::string(8, 'N'), 4));
    p2_com_level_data r = c.record;
    EXPECT_EQ(cfg.Config_IsLevelValid(&r), c.expected) << c.what;
  }
  TestCfg cfg;
  EXPECT_EQ(cfg.Config_IsLevelValid(nullptr), -1);
}

// Empty text is compared like any other. An empty nickname is accepted while no other level has
// one, as in the table above, but clashes with -3 as soon as one does; an empty name does the same
// with -4.
TEST(Levels, TwoEmptyNicknamesConflict) {
  TestCfg cfg;
  AddLevel(cfg, Level(1, "Video", ""));
  auto r = Level(2, "Audio", "");
  EXPECT_EQ(cfg.Config_IsLevelValid(&r), -3);
  auto s = Level(2, "", "AUD");
  // The first record was only validated, not stored, so this level alone supplies the empty name.
  // The nickname "AUD" is free, which lets the check get as far as -4.
  AddLevel(cfg, Level(3, "", "X"));
  EXPECT_EQ(cfg.Config_IsLevelValid(&s), -4);
}

// The setter passes the validator's code through and stores nothing on a refusal. On success it
// returns 0, sets the modified flag and posts one notice.
TEST(Levels, SetterReturnsZeroOnSuccessAndOverwritesInPlace) {
  TestCfg cfg;
  ModWatch watch(cfg);
  EXPECT_EQ(cfg.Config_Set_LevelData(nullptr), -1);
  auto bad = Level(0, "Video", "VID");
  EXPECT_EQ(cfg.Config_Set_LevelData(&bad), -2);
  EXPECT_EQ(cfg.CfgGetLevelCount(), 0);
  EXPECT_EQ(cfg.IsModified(), 0);
  EXPECT_EQ(watch.Posts(), 0u);

  auto video = Level(1, "Video", "VID");
  EXPECT_EQ(cfg.Config_Set_LevelData(&video), 0);
  EXPECT_EQ(cfg.IsModified(), 1);
  EXPECT_EQ(watch.Posts(), 1u);
  p2_com_level_data* stored = cfg.Config_Get_Level(1);
  ASSERT_NE(stored, nullptr);
  // The configuration keeps its own copy, so the caller's record can be changed or go out of scope
  // without touching the stored one.
  EXPECT_NE(stored, &video) << "a heap copy is stored";

  video.numInputs = 99;
  EXPECT_EQ(cfg.Config_Set_LevelData(&video), 0);
  // Storing under an existing id writes into the record already on the heap. Replacing the map's
  // object instead would leave callers of Config_Get_Level with dangling pointers.
  EXPECT_EQ(cfg.Config_Get_Level(1), stored) << "pointers handed out stay valid";
  EXPECT_EQ(stored->numInputs, 99);
  // Source and destination are the same object here, so the setter must not free or clear the old
  // record before it has read the new one.
  EXPECT_EQ(cfg.Config_Set_LevelData(stored), 0) << "storing the stored record itself";
  EXPECT_EQ(stored->numInputs, 99);

  auto clash = Level(2, "Audio", "VID");
  cfg.SetModified(0);
  // Posts empties the count it returns. This call throws away what the earlier stores left, so
  // that the 0 expected below speaks for the refused store alone.
  watch.Posts();
  EXPECT_EQ(cfg.Config_Set_LevelData(&clash), -3);
  EXPECT_EQ(cfg.Config_Get_Level(2), nullptr);
  EXPECT_EQ(cfg.IsModified(), 0);
  EXPECT_EQ(watch.Posts(), 0u);
}

// --- names ------------------------------------------------------------------------------

TEST(Levels, NameChecksFollowTheFirstLevelFound) {
  // 1 means the text may be used, 0 that it may not. The id is that of the level being edited, or
  // 0 for a new one. The search stops at the first level holding the text and accepts it if that
  // level is the edited one. "Video" is held by levels 1 and 3: id 1 is accepted, but id 3 is
  // refused because level 1 is met first.
  TestCfg cfg;
  AddLevel(cfg, Level(1, "Video", "VID"));
  AddLevel(cfg, Level(3, "Video", "VD3"));
  struct Case {
    std::string text;
    uint16_t id;
    // Names and nicknames have separate results because their limits differ, 32 characters against
    // 8: nine characters pass as a name and fail as a nickname.
    int name;
    int nick;
  };
  const std::string e = "\xC3\xA9";  // one character, one ANSI byte
  std::string e32, e33;
  for (int i = 0; i < 32; ++i) e32 += e;
  e33 = e32 + e;
  const Case cases[] = {
      {"", 0, 0, 0},
      {"", 5, 0, 0},
      {"Sync", 0, 1, 1},
      {"Video", 0, 0, 1},  // id 0: every level with the name counts
      {"Video", 1, 1, 1},  // the first level found is the edited one
      {"Video", 3, 0, 1},  // level 1 is found first
      {"Video", 2, 0, 1},
      {"VID", 1, 1, 1},
      {"VID", 2, 1, 0},
      {"VID", 0, 1, 0},
      {std::string(8, 'n'), 0, 1, 1},
      {std::string(9, 'n'), 0, 1, 0},
      {std::string(32, 'n'), 0, 1, 0},
      {std::string(33, 'n'), 0, 0, 0},
      {e32, 0, 1, 0},  // 32 characters although 64 bytes of UTF-8
      {e33, 0, 0, 0},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(cfg.Config_IsValidLevelName(text, c.id), c.name) << "name '" << c.text << "' id " << c.id;
    EXPECT_EQ(cfg.Config_IsValidLevelNickName(text, c.id), c.nick) << "nick '" << c.text << "' id " << c.id;
  }
}

// The argument type picks the overload. A std::string is taken as UTF-8 and converted to ANSI
// before the comparison, while a plain literal is compared byte for byte. Look-ups by name or
// nickname clear the output record before searching; the look-up by id leaves it alone on a miss.
TEST(Levels, LookupsByNameAndNicknameClearTheOutputAndConvertWideText) {
  TestCfg cfg;
  AddLevel(cfg, Level(2, "Vid\xE9o", "V\xC9"));  // ANSI bytes as the fields hold them
  AddLevel(cfg, Level(5, "Audio", "AUD"));
  AddLevel(cfg, Level(7, "Audio", "AU2"));

  p2_com_level_data out;
  // A non-zero fill is needed to see the clearing: with a zeroed record the loop below would pass
  // even if the look-up wrote nothing.
  std::memset(&out, 0x5A, sizeof out);
  EXPECT_EQ(cfg.Config_Get_Level_ByName("Nothing", &out), 0);
  for (size_t i = 0; i < sizeof out; ++i) ASSERT_EQ(reinterpret_cast<uint8_t*>(&out)[i], 0) << "cleared";

  EXPECT_EQ(cfg.Config_Get_Level_ByName(std::string("Vid\xC3\xA9o"), &out), 1) << "UTF-8 converted to ANSI";
  EXPECT_EQ(out.id, 2);
  EXPECT_EQ(cfg.Config_Get_Level_ByName("Vid\xC3\xA9o", &out), 0) << "a narrow text is compared unchanged";
  EXPECT_EQ(cfg.Config_Get_Level_ByName("Vid\xE9o", &out), 1);
  EXPECT_EQ(cfg.Config_Get_Level_ByName("Audio", &out), 1);
  EXPECT_EQ(out.id, 5) << "the first in id order";
  EXPECT_EQ(cfg.Config_Get_Level_ByName("audio", &out), 0) << "case-sensitive";

  std::memset(&out, 0x5A, sizeof out);
  EXPECT_EQ(cfg.Config_Get_Level_ByNickName("XX", &out), 0);
  EXPECT_EQ(out.id, 0);
  EXPECT_EQ(cfg.Config_Get_Level_ByNickName("AU2", &out), 1);
  EXPECT_EQ(out.id, 7);

  EXPECT_EQ(cfg.Config_Get_LevelID_ByName("Audio"), 5);
  EXPECT_EQ(cfg.Config_Get_LevelID_ByName("None"), 0);
  EXPECT_EQ(cfg.Config_Get_LevelID_ByNickName("AUD"), 5);
  // "AU" is the start of both "AUD" and "AU2", so 0 here shows that the whole nickname has to
  // match, not a prefix.
  EXPECT_EQ(cfg.Config_Get_LevelID_ByNickName("AU"), 0);

  std::memset(&out, 0x5A, sizeof out);
  EXPECT_EQ(cfg.Config_Get_Level_ByID(3, &out), 0);
  EXPECT_EQ(out.id, 0x5A5A) << "an absent id leaves the record";
  EXPECT_EQ(cfg.Config_Get_Level_ByID(7, &out), 1);
  EXPECT_EQ(std::memcmp(&out, cfg.Config_Get_Level(7), sizeof out), 0);

  std::string nick = "keep";
  EXPECT_EQ(cfg.Config_Get_LevelNickName_ByID(4, nick), 0);
  EXPECT_EQ(nick, "keep");
  EXPECT_EQ(cfg.Config_Get_LevelNickName_ByID(2, nick), 1);
  EXPECT_EQ(nick, "V\xC3\x89") << "converted back from ANSI";

  // GetLevelName returns the nickname, not the name, and "NONE" when there is no such level.
  EXPECT_EQ(cfg.GetLevelName(5), "AUD");
  EXPECT_EQ(cfg.GetLevelName(4), "NONE");
  EXPECT_EQ(cfg.GetLevelName(-1), "NONE");
  // The low 16 bits of 0x10005 are 5, an existing level. Cutting the argument down to a 16-bit id
  // before the range test would wrongly return "AUD".
  EXPECT_EQ(cfg.GetLevelName(0x10005), "NONE");
}

// Eight characters fill the nickname field without a terminating zero, so reading it as a C string
// would run on into the bytes behind it.
TEST(Levels, GetLevelNameReadsAFullEightByteNickname) {
  TestCfg cfg;
  AddLevel(cfg, Level(1, "Video", "ABCDEFGH"));
  EXPECT_EQ(cfg.GetLevelName(1), "ABCDEFGH");
}

// --- new ids --------------------------------------------------------------------------

TEST(Levels, NewIdIsTheLowestFreeOneWithinTheLimit) {
  struct Case {
    std::vector<uint16_t> used;
    int limit;
    uint16_t id;
    int result;
  };
  std::vector<uint16_t> all17;
  for (uint16_t i = 1; i <= 17; ++i) all17.push_back(i);
  const Case cases[] = {
      {{}, 17, 1, 1},     {{1, 2, 4}, 17, 3, 1}, {{2, 3}, 17, 1, 1},
      {all17, 17, 18, 0}, {{1, 2, 3}, 3, 4, 0},  {{1, 2}, 3, 3, 1},
  };
  // Levels and components follow the same rule, so one table serves both. Gaps are filled first:
  // {1, 2, 4} gives 3 and {2, 3} gives 1. When ids 1 to the limit are all taken the result is 0,
  // yet the output still holds limit + 1, for example 18 for a limit of 17. Callers must therefore
  // test the result and not the id.
  for (const auto& c : cases) {
    TestCfg cfg;
    cfg.SetMaxLevelCount(c.limit);
    cfg.SetMaxCompCount(c.limit);
    for (uint16_t id : c.used) {
      AddLevel(cfg, Level(id, "L" + std::to_string(id), "N" + std::to_string(id)));
      AddComp(cfg, Comp(id, "C" + std::to_string(id), "N" + std::to_string(id)));
    }
    uint16_t id = 0;
    EXPECT_EQ(cfg.Config_Get_New_LevelID(id), c.result);
    EXPECT_EQ(id, c.id);
    // Reset so that the component call has to write the id itself and cannot pass on the level
    // call's answer.
    id = 0;
    EXPECT_EQ(cfg.Config_Get_New_CompID(id), c.result);
    EXPECT_EQ(id, c.id);
  }
}

TEST(Levels, FirstValidLevelIdStaysWithinTheLimit) {
  TestCfg cfg;
  EXPECT_EQ(cfg.Config_Get_FirstValidLevelId(), 0);
  AddLevel(cfg, Level(5, "E", "E"));
  AddLevel(cfg, Level(3, "C", "C"));
  EXPECT_EQ(cfg.Config_Get_FirstValidLevelId(), 3);
  // Both stored ids, 3 and 5, now lie above the limit. They remain in the map but no longer count,
  // which gives 0, the same answer as for an empty configuration.
  cfg.SetMaxLevelCount(2);
  EXPECT_EQ(cfg.Config_Get_FirstValidLevelId(), 0);
}

// --- iterators --------------------------------------------------------------------------

TEST(Levels, IteratorsWalkByIdAndLeaveTheBufferAtTheEnds) {
  // The iterators keep no position of their own: the id in the caller's buffer is the position,
  // and a successful step overwrites the buffer with the neighbouring record. On failure the
  // buffer stays as it was, so a walk can turn round at either end, as from 9 back to 4.
  TestCfg cfg;
  p2_com_level_data buf;
  std::memset(&buf, 0x33, sizeof buf);
  EXPECT_EQ(cfg.Get_First_Level_Data(&buf), 0);
  EXPECT_EQ(cfg.Get_Last_Level_Data(&buf), 0);
  EXPECT_EQ(buf.id, 0x3333);

  // Added out of order on purpose: the walk must give 1, 4, 9.
  for (uint16_t id : {4, 1, 9}) AddLevel(cfg, Level(id, "L" + std::to_string(id), "N" + std::to_string(id)));
  ASSERT_EQ(cfg.Get_First_Level_Data(&buf), 1);
  EXPECT_EQ(buf.id, 1);
  ASSERT_EQ(cfg.Get_Next_Level_Data(&buf), 1);
  EXPECT_EQ(buf.id, 4);
  ASSERT_EQ(cfg.Get_Next_Level_Data(&buf), 1);
  EXPECT_EQ(buf.id, 9);
  EXPECT_EQ(cfg.Get_Next_Level_Data(&buf), 0);
  EXPECT_EQ(buf.id, 9);
  EXPECT_EQ(std::memcmp(&buf, cfg.Config_Get_Level(9), sizeof buf), 0) << "unchanged at the end";

  ASSERT_EQ(cfg.Get_Prev_Level_Data(&buf), 1);
  EXPECT_EQ(buf.id, 4);
  ASSERT_EQ(cfg.Get_Prev_Level_Data(&buf), 1);
  EXPECT_EQ(buf.id, 1);
  EXPECT_EQ(cfg.Get_Prev_Level_Data(&buf), 0);
  EXPECT_EQ(buf.id, 1);

  ASSERT_EQ(cfg.Get_Last_Level_Data(&buf), 1);
  EXPECT_EQ(buf.id, 9);
  // 5 lies between the stored ids 4 and 9. The step looks for the exact id and fails, and does not
  // move on to the nearest neighbour.
  buf.id = 5;  // not in the map
  EXPECT_EQ(cfg.Get_Next_Level_Data(&buf), 0);
  EXPECT_EQ(cfg.Get_Prev_Level_Data(&buf), 0);
  EXPECT_EQ(buf.id, 5);
}

// The order is by number first and by id among equal numbers: level 2 with number 1, then levels 1
// and 3, which share number 3. A step that looked only for a greater number would skip level 3.
TEST(Levels, IteratorsByLevelNumber) {
  TestCfg cfg;
  p2_com_level_data buf;
  std::memset(&buf, 0, sizeof buf);
  EXPECT_EQ(cfg.Get_First_Level_Data_ByLevelNum(&buf), 0);
  AddLevel(cfg, Level(1, "A", "A", 3));
  AddLevel(cfg, Level(2, "B", "B", 1));
  AddLevel(cfg, Level(3, "C", "C", 3));
  ASSERT_EQ(cfg.Get_First_Level_Data_ByLevelNum(&buf), 1);
  EXPECT_EQ(buf.id, 2);
  ASSERT_EQ(cfg.Get_Next_Level_Data_ByLevelNum(&buf), 1);
  EXPECT_EQ(buf.id, 1) << "a tie goes to the lower id";
  ASSERT_EQ(cfg.Get_Next_Level_Data_ByLevelNum(&buf), 1) << "level 3 shares the number: it has its turn too";
  EXPECT_EQ(buf.id, 3);
  EXPECT_EQ(cfg.Get_Next_Level_Data_ByLevelNum(&buf), 0);
  EXPECT_EQ(buf.id, 3);

  // The buffer still stands on level 3, so a level added after the walk ended is found by the next
  // step. Read as a signed 16-bit value, 0xFFFF would be -1 and sort before 3, and the step would
  // fail.
  AddLevel(cfg, Level(4, "D", "D", 0xFFFF));
  ASSERT_EQ(cfg.Get_Next_Level_Data_ByLevelNum(&buf), 1);
  EXPECT_EQ(buf.id, 4) << "numbers compare unsigned";
}

// Levels that all share one number (as levels added with number 0 did) are
// each visited once, in id order, whatever the ids.
TEST(Levels, IteratorsByLevelNumberVisitEveryLevelSharingANumber) {
  const std::vector<std::vector<std::pair<uint16_t, uint16_t>>> cases = {
      {{1, 0}, {2, 0}},                  // two new levels of the small-scale kinds
      {{3, 0}, {1, 0}, {8, 0}},          // in the map's order, not the adding order
      {{1, 1}, {2, 1}, {3, 0}, {4, 2}},  // Melko file with number 1 twice
  };
  // In the last case number 0 comes first with level 3, then number 1 with levels 1 and 2, then
  // number 2 with level 4.
  const std::vector<std::vector<uint16_t>> expected = {{1, 2}, {1, 3, 8}, {3, 1, 2, 4}};
  for (size_t i = 0; i < cases.size(); ++i) {
    TestCfg cfg;
    for (const auto& [id, number] : cases[i])
      AddLevel(cfg, Level(id, "L" + std::to_string(id), "N" + std::to_string(id), number));
    std::vector<uint16_t> visited;
    p2_com_level_data buf{};
    // The cap of 20 visits turns an endless walk, for example one that bounces between two levels
    // with equal numbers, into a failed comparison and not a hanging test.
    for (int ok = cfg.Get_First_Level_Data_ByLevelNum(&buf); ok && visited.size() < 20;
         ok = cfg.Get_Next_Level_Data_ByLevelNum(&buf))
      visited.push_back(buf.id);
    EXPECT_EQ(visited, expected[i]) << i;
  }
}

// In V2, V3 and Melko a new level takes its id as its number if no other level holds that number,
// and otherwise the lowest free one from 1. With numbers 2, 1 and 3 held, id 3 is taken and the
// result is 4. V1 and Tarvo give the id even when it is held, as with level 1 holding number 2 and
// new id 2.
TEST(Levels, ANewLevelTakesANumberNoOtherLevelHas) {
  struct Case {
    const char* what;
    SC_CONFIGURE_VERSION version;
    std::vector<std::pair<uint16_t, uint16_t>> held;  // id, number
    uint16_t id;
    uint16_t expected;
  } cases[] = {
      {"empty V2: its id", SC_CONFIGURE_V2, {}, 1, 1},
      {"V3: its id when free", SC_CONFIGURE_V3, {{1, 1}, {3, 3}}, 2, 2},
      {"V2: id taken as a number, the lowest free", SC_CONFIGURE_V2, {{1, 2}, {2, 1}, {4, 3}}, 3, 4},
      {"Melko: id taken, the lowest free", SC_CONFIGURE_MELKO, {{1, 1}, {3, 2}}, 2, 3},
      {"Melko: numbers 0 count as none", SC_CONFIGURE_MELKO, {{1, 0}, {3, 0}}, 2, 2},
      {"Tarvo: its id, as loading gives it", SC_CONFIGURE_TARVO, {{1, 2}, {3, 3}}, 2, 2},
      {"first variant: its id", SC_CONFIGURE_V1, {{1, 2}}, 2, 2},
  };
  for (const auto& c : cases) {
    TestCfg cfg;
    cfg.SetConfigureVersion(c.version);
    for (const auto& [id, number] : c.held)
      AddLevel(cfg, Level(id, "L" + std::to_string(id), "N" + std::to_string(id), number));
    EXPECT_EQ(cfg.Config_Get_New_LevelNumber(c.id), c.expected) << c.what;
  }
  TestCfg cfg;
  AddLevel(cfg, Level(1, "A", "A", 5));
  AddLevel(cfg, Level(2, "B", "B", 5));
  // The second argument is the id of a level to leave out of the search, so an edited level does
  // not clash with itself. No level has id 0, so 0 leaves out none.
  ASSERT_NE(cfg.Config_Get_Level_ByNumber(5, 0), nullptr);
  EXPECT_EQ(cfg.Config_Get_Level_ByNumber(5, 0)->id, 1);
  EXPECT_EQ(cfg.Config_Get_Level_ByNumber(5, 1)->id, 2) << "the level itself does not count";
  EXPECT_EQ(cfg.Config_Get_Level_ByNumber(6, 0), nullptr);
}

// --- renumbering ----------------------------------------------------------------------------

TEST(Levels, RenumberingMakesRoomAroundTheMovingLevel) {
  struct Case {
    // The arguments are level numbers, not ids; the two coincide before the call only because
    // level i starts with number i.
    int from, to;
    std::vector<uint16_t> expected;  // levels 1 to 5 numbered 1 to 5 before
  };
  const Case cases[] = {
      {5, 2, {1, 3, 4, 5, 5}},  // the moving level keeps 5 until its caller changes it
      {2, 2, {1, 1, 3, 4, 5}},  // equal numbers lower the level numbered 2
      {4, 1, {2, 3, 4, 4, 5}}, {2, 5, {1, 2, 2, 3, 4}}, {1, 3, {1, 1, 2, 4, 5}},
      {3, 4, {1, 2, 3, 3, 5}}, {7, 6, {1, 2, 3, 4, 5}}, {0, 1, {0, 2, 3, 4, 5}},
  };
  // Moving down from 5 to 2 raises the numbers 2 to 4 by one. Moving up from 2 to 5 lowers the
  // numbers 3 to 5 by one. The moving level keeps its old number, so two levels share one until
  // the caller writes the new value. From 7 to 6 nothing changes, since no level holds number 6.
  for (const auto& c : cases) {
    TestCfg cfg;
    ModWatch watch(cfg);
    for (uint16_t i = 1; i <= 5; ++i) AddLevel(cfg, Level(i, "L" + std::to_string(i), "N" + std::to_string(i), i));
    cfg.Config_Set_Level_Number(c.from, c.to);
    EXPECT_EQ(Numbers(cfg), c.expected) << c.from << " -> " << c.to;
    // The shift is written into the stored records without setting the flag or posting a notice,
    // so a caller cannot count on this step to mark the configuration as changed.
    EXPECT_EQ(cfg.IsModified(), 0);
    EXPECT_EQ(watch.Posts(), 0u);
  }
}

TEST(Levels, RenumberingTakesArgumentsThatAliasALevelField) {
  TestCfg cfg;
  for (uint16_t i = 1; i <= 5; ++i) AddLevel(cfg, Level(i, "L" + std::to_string(i), "N" + std::to_string(i), i));
  int from = 5, to = 2;
  const int& oldRef = from;
  cfg.Config_Set_Level_Number(oldRef, to);
  EXPECT_EQ(Numbers(cfg), (std::vector<uint16_t>{1, 3, 4, 5, 5}));
}

// Emptying a whole map is silent, unlike deleting a single component, which sets the flag and
// posts.
TEST(Levels, ClearingTheLevelsAndComponentsDoesNotMarkModified) {
  TestCfg cfg;
  ModWatch watch(cfg);
  AddLevel(cfg, Level(1, "A", "A"));
  AddComp(cfg, Comp(1, "A", "A"));
  cfg.Clear_Level_Data();
  cfg.Clear_Component_Data();
  EXPECT_EQ(cfg.CfgGetLevelCount(), 0);
  EXPECT_TRUE(cfg.Components().empty());
  EXPECT_EQ(cfg.IsModified(), 0);
  EXPECT_EQ(watch.Posts(), 0u);
}

// --- components -------------------------------------------------------------------------------

TEST(Components, ValidatorGivesTheFirstCodeThatApplies) {
  auto with = [](p2_com_component_data r, auto fn) {
    fn(r);
    return r;
  };
  // For components the codes are tested in the order -2 id, -3 nickname, -4 name, -5 missing
  // level, -6 input offset, -7 output offset, -8 type, -9 strobe. Note that -7 means something
  // else here than for levels. The cases show the level and offset tests in version 1; a missing
  // level passes in version 2 and an input offset of 33 in version 3.
  const p2_com_component_data fresh = Comp(3, "Router", "RTR");
  struct Case {
    const char* what;
    SC_CONFIGURE_VERSION version;
    p2_com_component_data record;
    int expected;
  };
  const Case cases[] = {
      {"valid", SC_CONFIGURE_V1, fresh, 0},
      {"id 0", SC_CONFIGURE_V1, with(fresh, [](auto& r) { r.id = 0; }), -2},
      {"id above the limit", SC_CONFIGURE_V1, with(fresh, [](auto& r) { r.id = 65; }), -2},
      {"id at the limit", SC_CONFIGURE_V1, with(fresh, [](auto& r) { r.id = 64; }), 0},
      {"nickname and name duplicate", SC_CONFIGURE_V1, Comp(3, "Frame", "FRM"), -3},
      {"name duplicate", SC_CONFIGURE_V1, Comp(3, "Frame", "NEW"), -4},
      {"edit of itself", SC_CONFIGURE_V1, Comp(1, "Frame", "FRM"), 0},
      {"no such level in version 1", SC_CONFIGURE_V1, with(fresh, [](auto& r) { r.levelId = 9; }), -5},
      {"no such level in version 2", SC_CONFIGURE_V2, with(fresh, [](auto& r) { r.levelId = 9; }), 0},
      {"input offset at the level's inputs", SC_CONFIGURE_V1, with(fresh, [](auto& r) { r.inputOffset = 32; }), 0},
      {"input offset above", SC_CONFIGURE_V1, with(fresh, [](auto& r) { r.inputOffset = 33; }), -6},
      {"input offset above in version 3", SC_CONFIGURE_V3, with(fresh, [](auto& r) { r.inputOffset = 33; }), 0},
      {"output offset at the level's outputs", SC_CONFIGURE_V1, with(fresh, [](auto& r) { r.outputOffset = 16; }), 0},
      {"output offset above", SC_CONFIGURE_V1, with(fresh, [](auto& r) { r.outputOffset = 17; }), -7},
      {"missing level before the type", SC_CONFIGURE_V1,
       with(fresh,
            [](auto& r) {
              // Type 12 alone would give -8. The -5 shows that the level is looked up first.
              r.levelId = 9;
              r.compType = 12;
            }),
       -5},
      {"type -1", SC_CONFIGURE_V2, with(fresh, [](auto& r) { r.compType = -1; }), -8},
      {"type 12", SC_CONFIGURE_V2, with(fresh, [](auto& r) { r.compType = 12; }), -8},
      {"type 0", SC_CONFIGURE_V2, with(fresh, [](auto& r) { r.compType = 0; }), 0},
      {"type 11", SC_CONFIGURE_V2, with(fresh, [](auto& r) { r.compType = 11; }), 0},
      {"strobe 0", SC_CONFIGURE_V2, with(fresh, [](auto& r) { r.strobe = 0; }), -9},
      {"strobe 63", SC_CONFIGURE_V2, with(fresh, [](auto& r) { r.strobe = 63; }), -9},
      {"strobe 62", SC_CONFIGURE_V2, with(fresh, [](auto& r) { r.strobe = 62; }), 0},
      {"type before strobe", SC_CONFIGURE_V2,
       with(fresh,
            [](auto& r) {
              r.compType = 12;
              r.strobe = 0;
            }),
       -8},
      {"empty nickname against an empty one", SC_CONFIGURE_V2, Comp(3, "Router", ""), -3},
  };
  for (const auto& c : cases) {
    TestCfg cfg;
    cfg.SetConfigureVersion(c.version);
    // The level that levelId 1 refers to; its 32 inputs and 16 outputs are the offset limits in
    // the version 1 cases.
    AddLevel(cfg, Level(1, "Video", "VID"));
    AddComp(cfg, Comp(1, "Frame", "FRM"));
    // Present for its empty nickname, which the last case runs into. The other cases have a
    // nickname of their own and are not affected.
    AddComp(cfg, Comp(2, "Other", ""));
    p2_com_component_data r = c.record;
    EXPECT_EQ(cfg.Config_IsCompValid(&r), c.expected) << c.what;
  }
  TestCfg cfg;
  EXPECT_EQ(cfg.Config_IsCompValid(nullptr), -1);
}

TEST(Components, SetterReturnsZeroAndDeletionsMarkModified) {
  TestCfg cfg;
  ModWatch watch(cfg);
  EXPECT_EQ(cfg.Config_Set_ComponentData(nullptr), -1);
  auto bad = Comp(1, "Frame", "FRM");
  bad.strobe = 0;
  EXPECT_EQ(cfg.Config_Set_ComponentData(&bad), -9);
  EXPECT_EQ(cfg.Config_Get_Component(1), nullptr);
  EXPECT_EQ(watch.Posts(), 0u);

  auto good = Comp(1, "Frame", "FRM");
  EXPECT_EQ(cfg.Config_Set_ComponentData(&good), 0);
  EXPECT_EQ(cfg.IsModified(), 1);
  EXPECT_EQ(watch.Posts(), 1u);
  p2_com_component_data* stored = cfg.Config_Get_Component(1);
  good.strobe = 40;
  EXPECT_EQ(cfg.Config_Set_ComponentData(&good), 0);
  // As with levels, a second store overwrites the existing record, so the pointer fetched earlier
  // sees the new strobe.
  EXPECT_EQ(cfg.Config_Get_Component(1), stored);
  EXPECT_EQ(stored->strobe, 40);
  watch.Posts();

  cfg.SetModified(0);
  // Emptied again after the flag is reset, so the posts counted below can come only from the
  // deletions.
  watch.Posts();
  // Deleting an unknown id returns 0 and leaves flag and notices alone.
  EXPECT_EQ(cfg.Config_Delete_Component(7), 0);
  EXPECT_EQ(cfg.IsModified(), 0);
  EXPECT_EQ(watch.Posts(), 0u);
  EXPECT_EQ(cfg.Config_Delete_Component(1), 1);
  EXPECT_EQ(cfg.IsModified(), 1);
  EXPECT_EQ(watch.Posts(), 1u);
  EXPECT_EQ(cfg.Config_Get_Component(1), nullptr);
}

TEST(Components, DeletionByLevelMarksOncePerDeletedComponent) {
  TestCfg cfg;
  ModWatch watch(cfg);
  for (uint16_t id = 1; id <= 5; ++id) {
    auto c = Comp(id, "C" + std::to_string(id), "N" + std::to_string(id));
    // Odd ids 1, 3 and 5 go to level 3, even ids 2 and 4 to level 4. Deleting by level 3 therefore
    // removes three components and posts three notices, one for each and not one for the call.
    c.levelId = id % 2 ? 3 : 4;
    AddComp(cfg, c);
  }
  EXPECT_EQ(cfg.Config_Delete_Component_ByLevID(3), 1);
  EXPECT_EQ(watch.Posts(), 3u);
  ASSERT_EQ(cfg.Components().size(), 2u);
  EXPECT_NE(cfg.Config_Get_Component(2), nullptr);
  EXPECT_NE(cfg.Config_Get_Component(4), nullptr);
  // The result is 1 even though no component belongs to level 9, so it does not tell whether
  // anything was deleted. The notice count does: it stays at 0.
  EXPECT_EQ(cfg.Config_Delete_Component_ByLevID(9), 1);
  EXPECT_EQ(watch.Posts(), 0u);
}

TEST(Components, LookupsAndNameChecks) {
  TestCfg cfg;
  AddComp(cfg, Comp(2, "Frame", "FRM"));
  AddComp(cfg, Comp(6, "Frame", "FR6"));
  p2_com_component_data out;
  std::memset(&out, 0x77, sizeof out);
  EXPECT_EQ(cfg.Config_Get_Component_ByName("Nope", &out), 0);
  EXPECT_EQ(out.id, 0) << "cleared";
  EXPECT_EQ(cfg.Config_Get_Component_ByName(std::string("Frame"), &out), 1);
  EXPECT_EQ(out.id, 2);
  std::memset(&out, 0x77, sizeof out);
  EXPECT_EQ(cfg.Config_Get_Component_ByNickName(std::string("XX"), &out), 0);
  EXPECT_EQ(out.id, 0) << "cleared";
  EXPECT_EQ(cfg.Config_Get_Component_ByNickName(std::string("FR6"), &out), 1);
  EXPECT_EQ(out.id, 6);
  std::memset(&out, 0x77, sizeof out);
  EXPECT_EQ(cfg.Config_Get_Component_ByID(3, &out), 0);
  EXPECT_EQ(out.id, 0x7777);

  // The two long texts are one character over the limits of 32 for a name and 8 for a nickname, so
  // they are refused for length although no component holds them.
  std::string frame = "Frame", frm = "FRM", longName(33, 'x'), longNick(9, 'x');
  EXPECT_EQ(cfg.Config_IsValidCompName(frame, 2), 1);
  EXPECT_EQ(cfg.Config_IsValidCompName(frame, 6), 0) << "component 2 is found first";
  EXPECT_EQ(cfg.Config_IsValidCompName(frame, 0), 0);
  EXPECT_EQ(cfg.Config_IsValidCompName(longName, 0), 0);
  EXPECT_EQ(cfg.Config_IsValidCompNickName(frm, 2), 1);
  EXPECT_EQ(cfg.Config_IsValidCompNickName(frm, 6), 0);
  EXPECT_EQ(cfg.Config_IsValidCompNickName(longNick, 0), 0);
  std::string empty;
  // Neither component has an empty nickname, so this refusal is for the empty text itself and not
  // for a duplicate.
  EXPECT_EQ(cfg.Config_IsValidCompNickName(empty, 0), 0);

  p2_com_component_data buf;
  ASSERT_EQ(cfg.Get_First_Comp_Data(&buf), 1);
  EXPECT_EQ(buf.id, 2);
  ASSERT_EQ(cfg.Get_Next_Comp_Data(&buf), 1);
  EXPECT_EQ(buf.id, 6);
  EXPECT_EQ(cfg.Get_Next_Comp_Data(&buf), 0);
  EXPECT_EQ(buf.id, 6);
  // The failed step left the buffer on component 6, so stepping back from it reaches component 2.
  ASSERT_EQ(cfg.Get_Prev_Comp_Data(&buf), 1);
  EXPECT_EQ(buf.id, 2);
  EXPECT_EQ(cfg.Get_Prev_Comp_Data(&buf), 0);
  ASSERT_EQ(cfg.Get_Last_Comp_Data(&buf), 1);
  EXPECT_EQ(buf.id, 6);
}

// Two components count as the same hardware when their ids differ, their types match and the
// fields that matter for the type agree. Type 1 goes by strobe and offsets and ignores the network
// block; type 5 goes by network block and offsets and ignores the strobe; type 2 needs all of them
// equal. The whole block counts and not just the address text: a different value16 or gateway is
// enough to tell two components apart.
TEST(Components, DuplicateHardwareDependsOnTheType) {
  auto base = [](int32_t type) {
    auto c = Comp(1, "A", "A");
    c.compType = type;
    std::strcpy(c.net.address, "10.0.0.1");
    c.inputOffset = 4;
    c.outputOffset = 8;
    c.strobe = 5;
    return c;
  };
  struct Case {
    const char* what;
    int32_t type;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(p2_com_component_data&);
    int expected;
  };
  const Case cases[] = {
      {"type 1 same strobe and offsets", 1, [](p2_com_component_data& c) { std::strcpy(c.net.address, "x"); }, 1},
      {"type 1 other strobe", 1, [](p2_com_component_data& c) { c.strobe = 6; }, 0},
      {"type 1 other input", 1, [](p2_com_component_data& c) { c.inputOffset = 5; }, 0},
      {"type 5 same address and offsets", 5, [](p2_com_component_data& c) { c.strobe = 9; }, 1},
      {"type 5 other address", 5, [](p2_com_component_data& c) { c.net.value16 = 1; }, 0},
      {"type 5 other output", 5, [](p2_com_component_data& c) { c.outputOffset = 1; }, 0},
      {"type 2 all equal", 2, [](p2_com_component_data&) {}, 1},
      {"type 2 other strobe", 2, [](p2_com_component_data& c) { c.strobe = 6; }, 0},
      {"type 2 other address", 2, [](p2_com_component_data& c) { c.net.gateway[0] = 'g'; }, 0},
      {"other type", 2, [](p2_com_component_data& c) { c.compType = 3; }, 0},
      {"same id", 2, [](p2_com_component_data& c) { c.id = 1; }, 0},
  };
  TestCfg cfg;
  for (const auto& c : cases) {
    auto first = base(c.type);
    auto second = base(c.type);
    // Set before the change is applied, so that the "same id" case can put the id back to 1.
    second.id = 2;
    c.change(second);
    // Both sides are reduced to true or false, so the test accepts any non-zero result as a
    // duplicate.
    EXPECT_EQ(cfg.IsDuplciatedComponent(first, second) != 0, c.expected != 0) << c.what;
  }
}
