// Key, slot and page arithmetic of the panel display over the rows given in
// full: one table of (model, page, operation, argument) -> answer.
#include <gtest/gtest.h>

#include "PanelRowFixtures.h"
#include "corvane/panelconfig/PanelKeyMap.h"

using namespace VkControl;

namespace panel_key_map_test {

enum class Op { KeyToSlot, SlotToKey, OnPage, HasRange };

struct Case {
  const char* model;
  int page;
  Op op;
  int arg;
  int answer;
};

const PanelModel& ModelNamed(const std::string& name) {
  static const PanelModel row2 = panelfix::Row2("row2");
  static const PanelModel row10 = panelfix::Row10("row10");
  static const PanelModel row13 = panelfix::Row13("row13");
  static const PanelModel row14 = panelfix::Row14("row14");
  static const PanelModel row27 = panelfix::Row27();
  static const PanelModel row32 = panelfix::Row32();
  if (name == "row2") return row2;
  if (name == "row10") return row10;
  if (name == "row13") return row13;
  if (name == "row14") return row14;
  if (name == "row27") return row27;
  return row32;
}

// clang-format off
const Case kCases[] = {
    // No pages: slot s shows key s below the slot count.
    {"row2", 0, Op::KeyToSlot, 0, 0},     {"row2", 0, Op::KeyToSlot, 47, 47},  {"row2", 0, Op::KeyToSlot, 48, -1},
    {"row2", 0, Op::KeyToSlot, -1, -1},   {"row2", 0, Op::SlotToKey, 47, 47},  {"row2", 0, Op::SlotToKey, 48, -1},
    {"row2", 0, Op::SlotToKey, -1, -1},   {"row2", 0, Op::OnPage, 24, 1},      {"row2", 0, Op::OnPage, 48, 0},
    // Row 13: keys 8 and 9 are valid but never on the picture.
    {"row13", 0, Op::KeyToSlot, 7, 7},    {"row13", 0, Op::KeyToSlot, 8, -1},  {"row13", 0, Op::KeyToSlot, 9, -1},
    {"row13", 0, Op::OnPage, 7, 1},       {"row13", 0, Op::OnPage, 8, 0},      {"row13", 0, Op::OnPage, 9, 0},
    {"row13", 0, Op::SlotToKey, 8, -1},
    // Ranged: range 0 (slots 32-37, keys 128-133) beside pages of 32 keys.
    {"row10", 3, Op::KeyToSlot, 128, 32}, {"row10", 3, Op::KeyToSlot, 133, 37}, {"row10", 1, Op::KeyToSlot, 70, 6},
    {"row10", 3, Op::KeyToSlot, 134, -1}, {"row10", 3, Op::SlotToKey, 32, 128}, {"row10", 3, Op::SlotToKey, 37, 133},
    {"row10", 3, Op::SlotToKey, 0, 64},   {"row10", 3, Op::SlotToKey, 31, 95},  {"row10", 1, Op::SlotToKey, 0, 0},
    {"row10", 3, Op::SlotToKey, 38, -1},  {"row10", 3, Op::OnPage, 64, 1},      {"row10", 1, Op::OnPage, 64, 0},
    {"row10", 1, Op::OnPage, 130, 1},     {"row10", 4, Op::OnPage, 127, 1},     {"row10", 4, Op::OnPage, 134, 0},
    {"row10", 0, Op::HasRange, 4, 1},     {"row10", 0, Op::HasRange, 5, 0},
    // Stepped: page p shows keys 44p onwards; past the last key slots still map.
    {"row14", 4, Op::SlotToKey, 0, 176},  {"row14", 4, Op::SlotToKey, 11, 187}, {"row14", 4, Op::SlotToKey, 12, 188},
    {"row14", 4, Op::SlotToKey, 43, 219}, {"row14", 4, Op::SlotToKey, 44, -1},  {"row14", 4, Op::KeyToSlot, 187, 11},
    {"row14", 4, Op::KeyToSlot, 188, -1}, {"row14", 1, Op::KeyToSlot, 10, 10},  {"row14", 2, Op::KeyToSlot, 100, 12},
    {"row14", 4, Op::OnPage, 176, 1},     {"row14", 4, Op::OnPage, 175, 0},     {"row14", 4, Op::OnPage, 188, 0},
    {"row14", 0, Op::OnPage, 43, 1},      {"row14", 0, Op::OnPage, 44, 0},
    // Row 27: range 3 is beyond the two pages and never used.
    {"row27", 1, Op::SlotToKey, 40, -1},  {"row27", 2, Op::SlotToKey, 8, 40},   {"row27", 1, Op::SlotToKey, 8, 8},
    {"row27", 2, Op::SlotToKey, 3, 3},    {"row27", 2, Op::KeyToSlot, 72, -1},  {"row27", 1, Op::KeyToSlot, 71, 39},
    {"row27", 2, Op::OnPage, 72, 0},      {"row27", 2, Op::OnPage, 5, 1},       {"row27", 0, Op::HasRange, 3, 1},
    {"row27", 0, Op::HasRange, 4, 0},     {"row27", 0, Op::HasRange, 17, 0},    {"row27", 0, Op::HasRange, -1, 0},
    // Touch panel: no pages.
    {"row32", 0, Op::KeyToSlot, 71, 71},  {"row32", 0, Op::SlotToKey, 72, -1},
};
// clang-format on

int Answer(const Case& c) {
  const PanelModel& m = ModelNamed(c.model);
  switch (c.op) {
    case Op::KeyToSlot:
      return KeyToSlot(m, c.page, c.arg);
    case Op::SlotToKey:
      return SlotToKey(m, c.page, c.arg);
    case Op::OnPage:
      return IsKeyOnCurrentPage(m, c.page, c.arg) ? 1 : 0;
    case Op::HasRange:
      return HasPageRange(m, c.arg) ? 1 : 0;
  }
  return -99;
}

TEST(PanelKeyMap, KeysSlotsAndPages) {
  for (const Case& c : kCases)
    EXPECT_EQ(Answer(c), c.answer) << c.model << " page " << c.page << " op " << int(c.op) << " arg " << c.arg;
}

struct PageCase {
  const char* model;
  int page;
  int key;
  int answer;
  int pageAfter;
  int labelPending;  // the flag after the call, from 0
};

TEST(PanelKeyMap, SelectPageForKey) {
  // clang-format off
  const PageCase cases[] = {
      {"row10", 1, 130, 0, 1, 0},   // range 0 never changes the page
      {"row10", 1, 70, 1, 3, 0},    // a key of another page switches to it
      {"row10", 3, 70, 0, 3, 0},    // the page in view stays
      {"row10", 1, 134, 0, 1, 0},   // no page holds it
      {"row27", 1, 72, 0, 1, 0},    // range 3 is not a page
      {"row27", 1, 40, 1, 2, 0},
      {"row2", 0, 5, 0, 0, 0},      // no pages
      {"row14", 0, 100, 1, 2, 1},   // stepped: the key's page, labelled anew
      {"row14", 2, 100, 1, 2, 0},   // the page stays: still 1
      {"row14", 4, 187, 1, 4, 0},
      {"row14", 3, 188, 0, 3, 0},   // past the last key
      {"row14", 3, -1, 0, 3, 0},
  };
  // clang-format on
  for (const PageCase& c : cases) {
    PanelPageState state;
    state.currentPage = c.page;
    state.previousPage = -7;
    state.pageLabelPending = 0;
    EXPECT_EQ(SelectPageForKey(ModelNamed(c.model), state, c.key), c.answer) << c.model << " key " << c.key;
    EXPECT_EQ(state.currentPage, c.pageAfter) << c.model << " key " << c.key;
    EXPECT_EQ(state.previousPage, c.answer ? c.page : -7) << c.model << " key " << c.key;
    EXPECT_EQ(state.pageLabelPending, c.labelPending) << c.model << " key " << c.key;
  }
}

TEST(PanelKeyMap, ValidKeysAndFixedKeys) {
  const PanelModel& row13 = ModelNamed("row13");
  EXPECT_TRUE(IsValidKeyIndex(row13, 9));
  EXPECT_FALSE(IsValidKeyIndex(row13, 10));
  EXPECT_FALSE(IsValidKeyIndex(row13, -1));
  EXPECT_TRUE(IsValidFixedKey(row13, 7));
  EXPECT_FALSE(IsValidFixedKey(row13, 8));
  EXPECT_TRUE(IsRangedModel(ModelNamed("row10")));
  EXPECT_FALSE(IsRangedModel(ModelNamed("row14")));
  // A model without keys (the null model) has no valid key.
  const PanelModel empty = panelfix::Base("empty", 899, 1, 0, 0, 0, 1);
  EXPECT_FALSE(IsValidKeyIndex(empty, 0));
  EXPECT_EQ(KeyToSlot(empty, 0, 0), -1);
  EXPECT_EQ(SlotToKey(empty, 0, 0), -1);
}

}  // namespace panel_key_map_test
