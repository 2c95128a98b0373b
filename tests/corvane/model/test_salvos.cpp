// Salvo groups and salvo entries of the router database: the undo salvo id,
// lookups, name checks and validators, setters that leave the modified flag
// alone, and the deletions with their cascades.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RouterTestFixture.h"
#include "platform/Ansi.h"

using cfgtest::Add;
using routertest::NameCheck;
using routertest::Put;
using routertest::RouterTest;

namespace {

// Each test seeds rows straight into the record arrays of `cfg`, calls one of its methods, and
// checks the integer result, the output argument, the arrays and the change notices. Seeding with
// `Add` goes past the setters and their validators, so a test can hold entries whose group or
// source does not exist. The two fixtures supply the starting model: one holds groups only, the
// other adds the levels, sources, destinations and reentry that entries refer to. `Notices()`
// yields the count since it was last read, so tests read it once after seeding to drop what came
// before.
p2_salvo_group_data MakeGroup(uint16_t id, const char* name, const char* nick, const char* eng) {
  p2_salvo_group_data g;
  std::memset(&g, 0, sizeof g);
  g.id = id;
  Put(g.name, name);
  Put(g.nickName, nick);
  Put(g.engName, eng);
  return g;
}

// Levels count from 1 while `source` is indexed from 0: level 3 with source 4800 sets `source[2]`.
// The other levels stay 0, which stands for no source there.
p2_com_salvo_entry_data MakeEntry(uint16_t id, uint16_t group, uint16_t dest, uint16_t level = 0, uint16_t src = 0) {
  p2_com_salvo_entry_data e;
  // Without the zero fill, levels not given here would hold stray source ids, and the validator
  // and the emptiness test would read them.
  std::memset(&e, 0, sizeof e);
  e.id = id;
  e.salvoGroupId = group;
  e.destId = dest;
  // Level 0 means the entry gets no source at all; without the test it would index element -1.
  if (level) e.source[level - 1] = src;
  return e;
}

// The two groups differ in all three texts, so a look-up that searched the wrong field would find
// nothing or the other group.
class SalvoGroups : public RouterTest {
 protected:
  void SetUp() override {
    // Overriding replaces the base set-up, so it has to be called explicitly, and before the rows
    // are added.
    RouterTest::SetUp();
    Add(cfg.GetSvgInfo()) = MakeGroup(1, "Morning news", "MORN", "MN");
    Add(cfg.GetSvgInfo()) = MakeGroup(2, "Evening news", "EVEN", "EN");
  }
};

// An entry is valid only when its group, destination, sources and levels are in the model, so this
// fixture provides them. Source 4800 is the highest id the validator takes, which lets tests work
// at the limit.
class SalvoEntries : public RouterTest {
 protected:
  void SetUp() override {
    RouterTest::SetUp();
    Level(1);
    Level(2);
    Level(3);
    Source(1);
    Source(4800);
    Dest(7);
    Dest(8);
    // The arguments are the reentry's own id, its source id and its destination id. Entries may
    // name 4000 as a source and 300 as a destination although neither array holds such a record.
    Reentry(1, 4000, 300);
    Add(cfg.GetSvgInfo()) = MakeGroup(1, "Morning news", "MORN", "MN");
    // Entry 1 takes up the pair of group 1 and destination 7, so another entry with that pair is
    // refused.
    Add(cfg.GetSalvoEntriesInfo()) = MakeEntry(1, 1, 7, 1, 1);
  }
};

}  // namespace

// --- the undo salvo ----------------------------------------------------------------

TEST_F(SalvoGroups, UndoInAnyCaseIsTheUndoSalvo) {
  for (const char* text : {"UNDO", "undo", "Undo", "uNdO"})
    EXPECT_EQ(cfg.Config_Get_SalvoGrpID_ByEngName(text), 0xFFFF) << text;
  // The id is the highest 16-bit value, far above the largest valid group id of 256, so it cannot
  // collide with a stored group.
  EXPECT_EQ(CSCCommonCfg::UNDO_SALVO_ID, 0xFFFF);

  // Also when groups carry that English name.
  Add(cfg.GetSvgInfo()) = MakeGroup(3, "Undo group", "UNDOG", "UNDO");
  // Groups 3 and 4 match "UNDO" and "Undo" exactly. A look-up that searched the groups first would
  // return 3 and 4 here instead of the undo id.
  Add(cfg.GetSvgInfo()) = MakeGroup(4, "Undo group 2", "UNDOG2", "Undo");
  for (const char* text : {"UNDO", "undo", "Undo"}) EXPECT_EQ(cfg.Config_Get_SalvoGrpID_ByEngName(text), 0xFFFF);

  EXPECT_EQ(cfg.Config_Get_SalvoGrpID_ByEngName("EN"), 2);
  EXPECT_EQ(cfg.Config_Get_SalvoGrpID_ByEngName("en"), 0) << "group names are case-sensitive";
  // Only the whole word is reserved. With a trailing blank or a letter missing it is an ordinary
  // name, and 0 reports that no group has it; the validator refuses id 0, so the result is
  // unambiguous.
  EXPECT_EQ(cfg.Config_Get_SalvoGrpID_ByEngName("UNDO "), 0);
  EXPECT_EQ(cfg.Config_Get_SalvoGrpID_ByEngName("UND"), 0);
  EXPECT_EQ(cfg.Config_Get_SalvoGrpID_ByEngName(""), 0);
}

// --- salvo groups ----------------------------------------------------------------

TEST_F(SalvoGroups, Lookups) {
  p2_salvo_group_data out;
  // The pattern shows whether a failed look-up writes to the output: an untouched 16-bit id reads
  // 0xABAB.
  std::memset(&out, 0xAB, sizeof out);
  EXPECT_EQ(cfg.Config_Get_SalvoGrpData_ByID(9, &out), 0);
  // Each of these texts is close to a stored one: the first differs in case, the next is an
  // English name given to the nickname look-up, and the last a nickname given to the English-name
  // look-up.
  EXPECT_EQ(cfg.Config_GetSVGrpData_ByName("morning news", &out), 0);
  EXPECT_EQ(cfg.Config_GetSVGrpData_ByNickName("MN", &out), 0);
  EXPECT_EQ(cfg.Config_GetSVGrpData_ByEngName("MORN", &out), 0);
  EXPECT_EQ(out.id, 0xABAB) << "left as it was";
  // Group 1 exists, so the refusal comes from the null output alone.
  EXPECT_EQ(cfg.Config_Get_SalvoGrpData_ByID(1, nullptr), 0);

  EXPECT_EQ(cfg.Config_Get_SalvoGrpData_ByID(2, &out), 1);
  EXPECT_EQ(std::string(out.name), "Evening news");
  // Clearing between calls matters because the record still holds group 2 from the look-up before,
  // and a call that wrote nothing would pass otherwise.
  std::memset(&out, 0, sizeof out);
  EXPECT_EQ(cfg.Config_GetSVGrpData_ByName("Evening news", &out), 1);
  EXPECT_EQ(out.id, 2);
  std::memset(&out, 0, sizeof out);
  EXPECT_EQ(cfg.Config_GetSVGrpData_ByNickName("MORN", &out), 1);
  EXPECT_EQ(out.id, 1);
  std::memset(&out, 0, sizeof out);
  EXPECT_EQ(cfg.Config_GetSVGrpData_ByEngName("EN", &out), 1);
  EXPECT_EQ(out.id, 2);

  EXPECT_EQ(cfg.Config_Get_SalvoGrpID_ByName("Morning news"), 1);
  // A leading part of a stored name is no match.
  EXPECT_EQ(cfg.Config_Get_SalvoGrpID_ByName("Morning"), 0);
  EXPECT_EQ(cfg.Config_Get_SalvoGrpID_ByName(nullptr), 0);

  std::string text = "unchanged";
  // An unknown id returns 0 and leaves the caller's string alone, so the result has to be tested
  // before the text is used.
  EXPECT_EQ(cfg.Config_Get_SalvoGrpEngName_ByID(9, text), 0);
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(cfg.Config_Get_SalvoGrpEngName_ByID(1, text), 1);
  EXPECT_EQ(text, "MN");
  EXPECT_EQ(cfg.Config_GetSVGrpCount(), 2);

  // Texts are converted to the code page: "Ü" is one byte in the field.
  auto& g = Add(cfg.GetSvgInfo());
  g = MakeGroup(3, "", "", "");
  // The literals are split because a hex escape takes in every hex digit that follows: written in
  // one piece, the digit 1 would become part of the escape after \x9C.
  platform::ansi::FillField(g.engName, sizeof g.engName,
                            "\xC3\x9C"
                            "1",
                            false);
  EXPECT_EQ(cfg.Config_Get_SalvoGrpID_ByEngName("\xC3\x9C"
                                                "1"),
            3);
  // The reverse conversion gives back the three UTF-8 bytes, so callers see the same text they
  // would pass to the look-up.
  EXPECT_EQ(cfg.Config_Get_SalvoGrpEngName_ByID(3, text), 1);
  EXPECT_EQ(text,
            "\xC3\x9C"
            "1");
}

// Ids freed by a deletion are used again: with groups 1 and 2 the proposal is 3, and once group 1
// is gone it is 1.
TEST_F(SalvoGroups, NewIdIsTheLowestFreeOne) {
  uint16_t id = 0;
  EXPECT_EQ(cfg.Config_Get_NewSalvoGrpID(id), 1);
  EXPECT_EQ(id, 3);
  // Erasing straight from the array avoids the cascade and just opens a gap at id 1.
  cfg.GetSvgInfo().erase(cfg.GetSvgInfo().begin());
  EXPECT_EQ(cfg.Config_Get_NewSalvoGrpID(id), 1);
  EXPECT_EQ(id, 1);
  // Id 1 is free at this point, but a limit of 0 allows no id, so the call must fail. Callers have
  // to go by the return value, not by the id.
  cfg.SetMaxSalvoGrpCount(0);
  EXPECT_EQ(cfg.Config_Get_NewSalvoGrpID(id), 0);
  EXPECT_EQ(id, 1) << "the limit plus one";
}

// The id passed with a name is that of the record that would carry it. A match with that same
// record is an edit and passes, so "Morning news" is fine for id 1 but refused for id 2 and for id
// 0. Empty texts are refused, as are names over 32 and nicknames or English names over 8
// characters.
TEST_F(SalvoGroups, NameChecks) {
  const NameCheck cases[] = {
      {&CSCCommonCfg::Config_IsValidSvgName, "Morning news", 1, 1},
      {&CSCCommonCfg::Config_IsValidSvgName, "Morning news", 2, 0},
      {&CSCCommonCfg::Config_IsValidSvgName, "Morning news", 0, 0},
      {&CSCCommonCfg::Config_IsValidSvgName, "Late news", 0, 1},
      {&CSCCommonCfg::Config_IsValidSvgName, "", 3, 0},
      {&CSCCommonCfg::Config_IsValidSvgName, std::string(32, 'n'), 3, 1},
      {&CSCCommonCfg::Config_IsValidSvgName, std::string(33, 'n'), 3, 0},
      {&CSCCommonCfg::Config_IsValidSvgNickName, "MORN", 2, 0},
      {&CSCCommonCfg::Config_IsValidSvgNickName, "12345678", 3, 1},
      {&CSCCommonCfg::Config_IsValidSvgNickName, "123456789", 3, 0},
      {&CSCCommonCfg::Config_IsValidSvgEngName, "EN", 2, 1},
      {&CSCCommonCfg::Config_IsValidSvgEngName, "EN", 1, 0},
      {&CSCCommonCfg::Config_IsValidSvgEngName, "", 1, 0},
      {&CSCCommonCfg::Config_IsValidSvgEngName, "123456789", 3, 0},
  };
  // The parentheses around the member pointer expression are required, since a call binds tighter
  // than `.*`.
  for (const NameCheck& c : cases) EXPECT_EQ((cfg.*c.check)(c.text, c.id), c.expected) << c.text << " / " << c.id;
}

// A name of 32 characters leaves no room for a terminator, so comparisons have to stop at the
// field width. One that relied on a terminating zero would read past the name and could miss the
// duplicate.
TEST_F(SalvoGroups, AFullWidthStoredNameIsADuplicateOfTheSameText) {
  const std::string full = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
  ASSERT_EQ(full.size(), 32u);
  Add(cfg.GetSvgInfo()) = MakeGroup(3, full.c_str(), "FULL", "FULL");
  EXPECT_EQ(cfg.Config_IsValidSvgName(full, 4), 0);
  EXPECT_EQ(cfg.Config_Get_SalvoGrpID_ByName(full.c_str()), 3);
  // Nickname and English name are new, so only the name can make the validator refuse the record.
  p2_salvo_group_data g = MakeGroup(4, full.c_str(), "F4", "F4");
  EXPECT_EQ(cfg.Config_IsSalvoGrpValid(&g), 0);
}

// Ids run from 1 to 256, and each of the three texts must differ from those of the other groups.
// Each refused row breaks one rule only, so a failure points at that rule.
TEST_F(SalvoGroups, ValidatorTable) {
  struct Case {
    const char* what;
    p2_salvo_group_data rec;
    int expected;
  };
  // The last row passes although the name check refuses an empty text: the validator only compares
  // with other groups, and none here has an empty field.
  const Case cases[] = {
      {"valid", MakeGroup(3, "Late news", "LATE", "LN"), 1},
      {"id at the maximum", MakeGroup(256, "Late news", "LATE", "LN"), 1},
      {"id 0", MakeGroup(0, "Late news", "LATE", "LN"), 0},
      {"id above the maximum", MakeGroup(257, "Late news", "LATE", "LN"), 0},
      {"English name of another", MakeGroup(3, "Late news", "LATE", "EN"), 0},
      {"nickname of another", MakeGroup(3, "Late news", "EVEN", "LN"), 0},
      {"name of another", MakeGroup(3, "Evening news", "LATE", "LN"), 0},
      {"an edit of a stored group", MakeGroup(2, "Evening news", "EVEN", "EN"), 1},
      {"empty fields, no other empty ones", MakeGroup(3, "", "", ""), 1},
  };
  for (const Case& c : cases) {
    // The table is const, so the validator gets a pointer to a copy.
    p2_salvo_group_data g = c.rec;
    EXPECT_EQ(cfg.Config_IsSalvoGrpValid(&g), c.expected) << c.what;
  }
  EXPECT_EQ(cfg.Config_IsSalvoGrpValid(nullptr), 0);
}

// Empty texts are compared like others, so only one group can go without a nickname. Name and
// English name of group 4 are unique, which leaves the nickname as the cause.
TEST_F(SalvoGroups, TwoEmptyNicknamesConflict) {
  Add(cfg.GetSvgInfo()) = MakeGroup(3, "Late news", "", "LN");
  p2_salvo_group_data g = MakeGroup(4, "Night news", "", "NN");
  EXPECT_EQ(cfg.Config_IsSalvoGrpValid(&g), 0);
  Put(g.nickName, "NIGHT");
  EXPECT_EQ(cfg.Config_IsSalvoGrpValid(&g), 1);
}

// The setter validates first, then overwrites the group with the same id or appends a new one. In
// neither case does it touch the modified flag or post a notice, so marking the change is up to
// the caller.
TEST_F(SalvoGroups, SetStoresWithoutMarkingModified) {
  Notices();
  // Id 3 is free but the name belongs to group 2, so the record is refused and the array keeps its
  // two groups.
  p2_salvo_group_data bad = MakeGroup(3, "Evening news", "LATE", "LN");
  EXPECT_EQ(cfg.Config_Set_SalvoGrpData(&bad), 0);
  EXPECT_EQ(cfg.Config_Set_SalvoGrpData(nullptr), 0);
  EXPECT_EQ(cfg.GetSvgInfo().size(), 2u);

  p2_salvo_group_data g = MakeGroup(3, "Late news", "LATE", "LN");
  EXPECT_EQ(cfg.Config_Set_SalvoGrpData(&g), 1);
  EXPECT_EQ(cfg.GetSvgInfo().size(), 3u);
  // The pointer is taken before the update to show that an existing group is overwritten in place;
  // pointers to it stay good and see the new texts.
  p2_salvo_group_data* held = cfg.Config_Get_SalvoGrp(1);
  g = MakeGroup(1, "Early news", "EARLY", "EA");
  EXPECT_EQ(cfg.Config_Set_SalvoGrpData(&g), 1);
  EXPECT_EQ(cfg.Config_Get_SalvoGrp(1), held);
  EXPECT_EQ(std::string(held->name), "Early news");
  EXPECT_EQ(cfg.GetSvgInfo().size(), 3u);

  EXPECT_EQ(cfg.IsModified(), 0);
  EXPECT_EQ(Notices(), 0u);
  // With the flag already set, the next call shows that the setter does not reset it either.
  // Reading the notices afterwards drops whatever this line itself posted.
  cfg.SetModified(1);
  Notices();
  g = MakeGroup(4, "Night news", "NIGHT", "NN");
  EXPECT_EQ(cfg.Config_Set_SalvoGrpData(&g), 1);
  EXPECT_EQ(cfg.IsModified(), 1) << "left as it was";
  EXPECT_EQ(Notices(), 0u);
}

TEST_F(SalvoGroups, DeletionCascade) {
  // The key limit bounds the clean-up of salvo keys: with 10 keys, indexes 0 to 9 are visited and
  // index 12 is not.
  cfg.SetMaxPanelKeysCount(10);
  auto& entries = cfg.GetSalvoEntriesInfo();
  // Entries 1 and 3 belong to group 1 and must go; entry 2 has the same destination and source as
  // entry 1 but belongs to group 2 and must stay.
  Add(entries) = MakeEntry(1, 1, 7, 1, 1);
  Add(entries) = MakeEntry(2, 2, 7, 1, 1);
  Add(entries) = MakeEntry(3, 1, 8, 1, 1);
  // Salvo keys naming group 1 on keys 0 and 4, and on key 12, beyond the key limit.
  auto& keys = Add(cfg.GetSalvoKeyListsInfo(), 1);
  keys.salvoGroupId[0] = 1;
  keys.salvoGroupId[1] = 2;
  keys.salvoGroupId[4] = 1;
  keys.salvoGroupId[12] = 1;
  // Two include lists; only the first has group 1's flag set.
  auto& inc1 = Add(cfg.GetSalvoIncListsInfo(), 1);
  // Flags are indexed by group id minus one, so `flags[0]` stands for group 1 and `flags[1]` for
  // group 2.
  inc1.flags[0] = 1;
  inc1.flags[1] = 1;
  auto& inc2 = Add(cfg.GetSalvoIncListsInfo(), 2);
  inc2.flags[1] = 1;
  // A data-key list's salvo key naming the group goes; the undo key and
  // another group's key stay.
  auto& dk = Add(cfg.GetDataKeyListsInfo(), 1);
  dk.keyType[0] = P2_KEY_SALVO;
  dk.value1[0] = 1;
  dk.keyType[1] = P2_KEY_SALVO;
  dk.value1[1] = CSCCommonCfg::UNDO_SALVO_ID;
  dk.keyType[2] = P2_KEY_SALVO;
  dk.value1[2] = 2;
  // One whose only key names it goes with its panels' references.
  auto& only = Add(cfg.GetDataKeyListsInfo(), 2);
  // Deleting group 1 empties this list and removes its record from the array, so `only` must not
  // be read after that.
  only.keyType[0] = P2_KEY_SALVO;
  only.value1[0] = 1;
  auto& panel = Add(cfg.GetPanelsInfo(), 5);
  // A panel holds the list id twice, and both must be cleared or one would name a list that is
  // gone.
  panel.dataKeyListId = 2;
  panel.dataKeyListIdCopy = 2;
  Notices();

  // An unknown group returns 0 before any clean-up starts, as the missing notices show. Deleting
  // an unknown entry id, by contrast, returns 1.
  EXPECT_EQ(cfg.Config_Delete_SalvoGrp(9), 0);
  EXPECT_EQ(Notices(), 0u);
  EXPECT_EQ(cfg.GetSvgInfo().size(), 2u);

  EXPECT_EQ(cfg.Config_Delete_SalvoGrp(1), 1);
  EXPECT_EQ(cfg.Config_Get_SalvoGrp(1), nullptr);
  // This has to be an ASSERT, since the next line indexes the array.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->id, 2);
  EXPECT_EQ(keys.salvoGroupId[0], 0);
  EXPECT_EQ(keys.salvoGroupId[1], 2);
  EXPECT_EQ(keys.salvoGroupId[4], 0);
  EXPECT_EQ(keys.salvoGroupId[12], 1) << "beyond the panel-key limit";
  EXPECT_EQ(inc1.flags[0], 0);
  EXPECT_EQ(inc1.flags[1], 1);
  EXPECT_EQ(inc2.flags[1], 1);
  // Type and value both become 0. The slot is emptied where it stands and the keys after it keep
  // their places.
  EXPECT_EQ(dk.keyType[0], 0u);
  EXPECT_EQ(dk.value1[0], 0);
  EXPECT_EQ(dk.value1[1], CSCCommonCfg::UNDO_SALVO_ID);
  EXPECT_EQ(dk.value1[2], 2);
  // List 1 survives because its undo key and its key for group 2 remain.
  EXPECT_EQ(cfgtest::Ids(cfg.GetDataKeyListsInfo()), std::vector<uint16_t>{1});
  EXPECT_EQ(panel.dataKeyListId, 0);
  EXPECT_EQ(panel.dataKeyListIdCopy, 0);
  // The sum checked below is 6. Key 12 adds nothing, being beyond the limit, while the second
  // include list counts although it never had group 1's flag.
  EXPECT_EQ(cfg.IsModified(), 1);
  // Entries once, each cleared key, each include list, and the group itself.
  EXPECT_EQ(Notices(), 1u + 2u + 2u + 1u);
}

TEST_F(SalvoGroups, ClearingIncludeListsMarksOncePerListEvenWithoutAFlag) {
  // The lists are added with no flag set, so the notices that follow cannot come from an actual
  // change.
  for (uint16_t id = 1; id <= 3; ++id) Add(cfg.GetSalvoIncListsInfo(), id);
  Notices();
  EXPECT_EQ(cfg.Config_Clear_SalvoIncludeList_BySvgID(5), 1);
  EXPECT_EQ(Notices(), 3u);
  // A group id beyond the flags changes nothing but does not fail.
  EXPECT_EQ(cfg.Config_Clear_SalvoIncludeList_BySvgID(0), 1);
  // Ids 0 and 300 have no flag, yet each call still marks all three lists. The 6 below is two
  // calls times three lists, since the count restarted after the previous read.
  EXPECT_EQ(cfg.Config_Clear_SalvoIncludeList_BySvgID(300), 1);
  EXPECT_EQ(Notices(), 6u);
}

// --- salvo entries -----------------------------------------------------------------

TEST_F(SalvoEntries, ValidatorTable) {
  // Each refused row changes the valid record, entry 2 of group 1 for destination 8, so that one
  // rule fails.
  struct Case {
    const char* what;
    p2_com_salvo_entry_data rec;
    int expected;
  };
  // No two entries may share both group and destination, apart from an edit of the same entry id.
  // Ids 300 and 4000 pass because they belong to the reentry, while destination 9 and source 5 are
  // within range but belong to nothing.
  const Case cases[] = {
      {"valid", MakeEntry(2, 1, 8, 1, 1), 1},
      {"no sources at all", MakeEntry(2, 1, 8), 1},
      {"id 0", MakeEntry(0, 1, 8, 1, 1), 0},
      {"id above the maximum", MakeEntry(4801, 1, 8, 1, 1), 0},
      {"group 0", MakeEntry(2, 0, 8, 1, 1), 0},
      {"group above the maximum", MakeEntry(2, 257, 8, 1, 1), 0},
      {"destination 0", MakeEntry(2, 1, 0, 1, 1), 0},
      {"destination above the maximum", MakeEntry(2, 1, 4801, 1, 1), 0},
      {"source 4800 on level 3", MakeEntry(2, 1, 8, 3, 4800), 1},
      {"source 4801 on level 3", MakeEntry(2, 1, 8, 3, 4801), 0},
      {"no such group", MakeEntry(2, 2, 8, 1, 1), 0},
      {"group and destination of another entry", MakeEntry(2, 1, 7, 1, 1), 0},
      {"an edit of that entry", MakeEntry(1, 1, 7, 2, 1), 1},
      {"a reentry's destination id", MakeEntry(2, 1, 300, 1, 1), 1},
      {"no such destination", MakeEntry(2, 1, 9, 1, 1), 0},
      {"a reentry's source id", MakeEntry(2, 1, 8, 2, 4000), 1},
      {"no such source", MakeEntry(2, 1, 8, 2, 5), 0},
      {"source on a level that does not exist", MakeEntry(2, 1, 8, 4, 1), 0},
  };
  for (const Case& c : cases) {
    p2_com_salvo_entry_data e = c.rec;
    EXPECT_EQ(cfg.Config_IsSalvoEntryValid(&e), c.expected) << c.what;
  }
  EXPECT_EQ(cfg.Config_IsSalvoEntryValid(nullptr), 0);

  // Levels beyond the level maximum are not looked at.
  cfg.SetMaxLevelCount(3);
  // Level 4 does not exist and 9999 is above the highest source id, so this entry passes only
  // because the check stops after level 3.
  p2_com_salvo_entry_data e = MakeEntry(2, 1, 8, 4, 9999);
  EXPECT_EQ(cfg.Config_IsSalvoEntryValid(&e), 1);
}

// An entry is empty when no level within the level maximum has a source. The deletions by source
// and by level drop entries left in that state.
TEST_F(SalvoEntries, EmptyEntries) {
  p2_com_salvo_entry_data e = MakeEntry(2, 1, 8);
  EXPECT_EQ(cfg.Config_IsEmptySalvoEntry(&e), 1);
  // Index 16 is level 17. Lowering the maximum to 16 below leaves indexes 0 to 15 to look at, so
  // the same record then counts as empty.
  e.source[16] = 3;
  EXPECT_EQ(cfg.Config_IsEmptySalvoEntry(&e), 0);
  cfg.SetMaxLevelCount(16);
  EXPECT_EQ(cfg.Config_IsEmptySalvoEntry(&e), 1) << "level 17 is beyond the level maximum";
  // A null pointer is not reported as an empty entry.
  EXPECT_EQ(cfg.Config_IsEmptySalvoEntry(nullptr), 0);
}

TEST_F(SalvoEntries, SetStoresWithoutMarkingModified) {
  Notices();
  // The pair of group 1 and destination 7 is already taken by entry 1, so storing it under id 2 is
  // refused.
  p2_com_salvo_entry_data bad = MakeEntry(2, 1, 7, 1, 1);
  EXPECT_EQ(cfg.Config_Set_SalvoEntryData(&bad), 0);
  EXPECT_EQ(cfg.Config_Set_SalvoEntryData(nullptr), 0);
  EXPECT_EQ(cfg.GetSalvoEntriesInfo().size(), 1u);

  p2_com_salvo_entry_data e = MakeEntry(2, 1, 8, 1, 1);
  EXPECT_EQ(cfg.Config_Set_SalvoEntryData(&e), 1);
  EXPECT_EQ(cfg.GetSalvoEntriesInfo().size(), 2u);
  p2_com_salvo_entry_data* held = cfg.Config_Get_SalvoEntry(1);
  // The update moves the source from level 1 to level 2. The record is replaced as a whole, not
  // merged, so level 1 must read 0 afterwards.
  e = MakeEntry(1, 1, 7, 2, 4800);
  EXPECT_EQ(cfg.Config_Set_SalvoEntryData(&e), 1);
  EXPECT_EQ(cfg.Config_Get_SalvoEntry(1), held);
  EXPECT_EQ(held->source[0], 0);
  EXPECT_EQ(held->source[1], 4800);
  EXPECT_EQ(cfg.IsModified(), 0);
  EXPECT_EQ(Notices(), 0u);

  p2_com_salvo_entry_data out;
  std::memset(&out, 0xAB, sizeof out);
  EXPECT_EQ(cfg.Config_Get_SalvoEntryData_ByID(9, &out), 0);
  EXPECT_EQ(out.id, 0xABAB);
  EXPECT_EQ(cfg.Config_Get_SalvoEntryData_ByID(2, nullptr), 0);
  EXPECT_EQ(cfg.Config_Get_SalvoEntryData_ByID(2, &out), 1);
  EXPECT_EQ(out.destId, 8);

  uint16_t id = 0;
  EXPECT_EQ(cfg.Config_Get_NewSalvoEntryID(id), 1);
  EXPECT_EQ(id, 3);
}

TEST_F(SalvoEntries, EntriesOfAGroupAreWrittenFromTheStartOfTheArray) {
  Add(cfg.GetSalvoEntriesInfo()) = MakeEntry(2, 2, 7);
  Add(cfg.GetSalvoEntriesInfo()) = MakeEntry(3, 1, 8);
  // The vector starts larger than the result and is neither cleared nor shrunk: two entries are
  // written and elements 2 to 4 keep id 99. Callers must use the returned count, not the vector's
  // size.
  std::vector<p2_com_salvo_entry_data> out(5, MakeEntry(99, 9, 9));
  EXPECT_EQ(cfg.Config_Get_SalvoEntryData_ByGrpID(1, out), 2);
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0].id, 1);
  EXPECT_EQ(out[1].id, 3);
  for (size_t i = 2; i < 5; ++i) EXPECT_EQ(out[i].id, 99) << i;

  // A vector that is too small grows to fit the entries found.
  std::vector<p2_com_salvo_entry_data> grown;
  EXPECT_EQ(cfg.Config_Get_SalvoEntryData_ByGrpID(1, grown), 2);
  ASSERT_EQ(grown.size(), 2u);
  EXPECT_EQ(grown[1].id, 3);
  EXPECT_EQ(cfg.Config_Get_SalvoEntryData_ByGrpID(5, grown), 0);
}

// With the fixture's entry 1 there are four entries, one for each pairing of groups 1 and 2 with
// destinations 7 and 8, so each deletion has some to remove and some to leave.
TEST_F(SalvoEntries, DeletionsByIdGroupAndDestination) {
  auto& entries = cfg.GetSalvoEntriesInfo();
  Add(entries) = MakeEntry(2, 2, 7);
  Add(entries) = MakeEntry(3, 1, 8);
  Add(entries) = MakeEntry(4, 2, 8);
  Notices();

  // An unknown entry id still returns 1, so only the missing notice shows that nothing was
  // removed.
  EXPECT_EQ(cfg.Config_Delete_SalvoEntry_ByID(9), 1);
  EXPECT_EQ(Notices(), 0u);
  EXPECT_EQ(cfg.Config_Delete_SalvoEntry_ByID(4), 1);
  EXPECT_EQ(Notices(), 1u);
  EXPECT_EQ(entries.size(), 3u);

  EXPECT_EQ(cfg.Config_Delete_SalvoEntry_ByGrpID(1), 1);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->id, 2);
  EXPECT_EQ(Notices(), 1u) << "once for the whole group";
  EXPECT_EQ(cfg.Config_Delete_SalvoEntry_ByGrpID(1), 1);
  EXPECT_EQ(Notices(), 1u) << "also when nothing was deleted";

  // Entries 2 and 5 are for destination 7 and go together with a single notice; entry 6 stays.
  Add(entries) = MakeEntry(5, 3, 7);
  Add(entries) = MakeEntry(6, 3, 8);
  EXPECT_EQ(cfg.Config_Delete_SalvoEntry_ByDestID(7), 1);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->id, 6);
  EXPECT_EQ(Notices(), 1u);
  EXPECT_EQ(cfg.Config_Delete_SalvoEntry_ByDestID(7), 1);
  EXPECT_EQ(Notices(), 1u);
}

// The source is set to 0 on each level that uses it, and an entry left without any source is
// removed.
TEST_F(SalvoEntries, DeletionBySourceClearsEveryLevelAndDropsEmptyEntries) {
  auto& entries = cfg.GetSalvoEntriesInfo();
  entries.clear();
  Add(entries) = MakeEntry(1, 1, 7, 1, 5);
  entries.back()->source[2] = 5;  // source 5 on levels 1 and 3 only: deleted
  Add(entries) = MakeEntry(2, 1, 8, 1, 5);
  entries.back()->source[1] = 6;            // keeps level 2
  Add(entries) = MakeEntry(3, 2, 8, 1, 6);  // not concerned
  Notices();

  // Entry 1 loses levels 1 and 3 and is dropped. Entry 2 loses level 1 but keeps source 6 on level
  // 2.
  EXPECT_EQ(cfg.Config_Delete_SalvoEntry_BySrcID(5), 1);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]->id, 2);
  EXPECT_EQ(entries[0]->source[0], 0);
  EXPECT_EQ(entries[0]->source[1], 6);
  EXPECT_EQ(entries[1]->id, 3);
  EXPECT_EQ(entries[1]->source[0], 6);
  EXPECT_EQ(Notices(), 3u) << "once per entry visited, changed or not";
}

// This works like the deletion by source, but clears a single level whatever source it holds.
TEST_F(SalvoEntries, DeletionByLevel) {
  auto& entries = cfg.GetSalvoEntriesInfo();
  entries.clear();
  Add(entries) = MakeEntry(1, 1, 7, 2, 1);  // only level 2: deleted
  Add(entries) = MakeEntry(2, 1, 8, 1, 1);
  entries.back()->source[1] = 4800;  // levels 1 and 2: keeps level 1
  Add(entries) = MakeEntry(3, 2, 8, 3, 1);
  Notices();

  EXPECT_EQ(cfg.Config_Delete_SalvoEntry_ByLevID(2), 1);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]->id, 2);
  EXPECT_EQ(entries[0]->source[0], 1);
  EXPECT_EQ(entries[0]->source[1], 0);
  EXPECT_EQ(entries[1]->id, 3);
  EXPECT_EQ(Notices(), 3u);

  // Level ids the per-level sources have no room for change nothing.
  EXPECT_EQ(cfg.Config_Delete_SalvoEntry_ByLevID(0), 1);
  // Minus one, level 18 gives index 17 and level 0 gives index -1, so both must be turned away
  // before the array is touched.
  EXPECT_EQ(cfg.Config_Delete_SalvoEntry_ByLevID(18), 1);
  EXPECT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]->source[0], 1);
}

// The three deletions run in sequence and each removes exactly one entry, so the size after each
// step tells which cascade worked.
TEST_F(SalvoEntries, DeletingALevelSourceOrDestinationReachesTheEntries) {
  auto& entries = cfg.GetSalvoEntriesInfo();
  // Level 2 carries this entry's only source, so deleting the level leaves it empty and it goes.
  Add(entries) = MakeEntry(2, 1, 8, 2, 4800);
  Add(entries) = MakeEntry(3, 1, 300, 1, 4800);
  EXPECT_EQ(cfg.Config_Delete_Level(2), 1);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]->id, 1);
  // Entry 1 has source 1 on level 1 and nothing else, so it is emptied and dropped. Entry 3 uses
  // source 4800 and stays.
  EXPECT_EQ(cfg.Config_Delete_Source(1), 1);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->id, 3);
  EXPECT_EQ(cfg.Config_Delete_Reentry(1), 1);  // destination id 300
  EXPECT_TRUE(entries.empty());
}
