// The key-limit queries of every panel model and key type, checked against
// the table of key numbers each model allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "ConfigFixtures.h"

namespace {

// The using declaration makes GetKeyLimits public here, so the tests can call the raw limit query
// as well as the queries that give a yes or no.
class KeyCfg : public TestCfg {
 public:
  using CSCCommonCfg::GetKeyLimits;
};

// Both ends are inclusive. The pair 0 and 0 marks a key type that the model does not offer.
struct Range {
  uint16_t low, high;
};
constexpr Range _ = {0, 0};
constexpr Range R(uint16_t low, uint16_t high) { return {low, high}; }

// The range of a key type sits at index key type minus 1. The key maximum is the highest upper
// limit in the row, such as 188 for subtype 7, except for subtype 38, where the ranges reach 1152
// but the maximum is 72.
struct Expected {
  int32_t subtype;
  std::array<Range, 9> ranges;  // key types 1 to 9
  int maxKeys;
};

// source, destination, category, feature, soft source, soft destination, soft feature, level, salvo
const Expected kTable[] = {
    {2, {R(1, 999), R(1, 999), R(1, 999), R(1, 999), R(1, 999), R(1, 999), R(1, 999), R(1, 999), R(1, 999)}, 999},
    {3, {R(1, 24), _, _, _, _, _, _, _, _}, 24},
    {4, {R(1, 48), R(1, 48), _, _, _, _, _, _, _}, 48},
    {5, {R(1, 8), R(9, 24), _, _, R(1, 8), R(9, 24), _, _, _}, 24},
    {6, {R(1, 8), R(9, 10), _, _, R(1, 8), _, _, _, _}, 10},
    {7, {R(1, 44), R(1, 188), R(1, 44), _, R(1, 44), R(1, 188), _, _, R(1, 44)}, 188},
    {8, {R(1, 48), R(1, 192), R(1, 48), _, _, _, _, _, _}, 192},
    {9, {R(1, 72), R(1, 72), R(1, 72), _, R(1, 72), R(1, 72), _, R(1, 72), R(1, 72)}, 72},
    {10, {R(1, 40), R(1, 40), R(1, 40), _, R(1, 40), R(1, 40), _, R(1, 40), R(1, 40)}, 40},
    {11, {R(1, 24), R(1, 24), R(1, 24), _, R(1, 24), R(1, 24), _, R(1, 24), R(1, 24)}, 24},
    {12, {R(1, 26), R(1, 26), R(1, 26), _, R(1, 26), R(1, 26), _, R(1, 26), R(1, 26)}, 26},
    {13, {R(1, 24), R(1, 24), R(1, 24), _, R(1, 24), R(1, 24), _, R(1, 24), R(1, 24)}, 24},
    {14, {R(1, 134), R(1, 134), _, _, _, _, _, R(1, 134), _}, 134},
    {15, {R(1, 134), R(1, 134), _, _, _, _, _, R(1, 134), _}, 134},
    {16, {R(1, 66), R(1, 66), _, _, _, _, _, R(1, 66), _}, 66},
    {17, {R(1, 134), R(1, 134), _, _, _, _, _, R(1, 134), _}, 134},
    {18, {R(1, 24), R(1, 24), R(1, 24), _, R(1, 24), R(1, 24), _, _, R(1, 24)}, 24},
    {19, {R(1, 16), R(1, 16), R(1, 16), _, R(1, 16), R(1, 16), _, _, R(1, 16)}, 16},
    {20, {_, _, _, _, _, _, _, _, _}, 0},
    {21, {R(1, 66), R(1, 66), _, _, _, _, _, R(1, 66), _}, 66},
    {22, {R(1, 134), R(1, 134), _, _, _, _, _, R(1, 134), _}, 134},
    {23, {R(1, 150), R(1, 150), _, _, _, _, _, R(1, 150), _}, 150},
    {24, {R(1, 150), R(1, 150), _, _, _, _, _, R(1, 150), _}, 150},
    {25, {_, _, _, _, _, _, _, _, _}, 0},
    {26, {_, _, _, _, _, _, _, _, _}, 0},
    {27, {_, _, _, _, _, _, _, _, _}, 0},
    {28, {_, _, _, _, _, _, _, _, _}, 0},
    {29, {R(9, 40), R(41, 72), _, _, _, _, _, R(1, 8), _}, 72},
    {30, {R(9, 24), R(25, 28), _, _, _, _, _, R(1, 8), _}, 28},
    {31, {R(9, 24), R(25, 40), _, _, _, _, _, R(1, 8), _}, 40},
    {32, {R(9, 40), R(41, 72), _, _, _, _, _, R(1, 8), _}, 72},
    {33, {R(9, 40), R(41, 72), _, _, _, _, _, R(1, 8), _}, 72},
    {34, {R(9, 72), R(73, 136), _, _, _, _, _, R(1, 8), _}, 136},
    {35, {R(9, 72), R(73, 136), _, _, _, _, _, R(1, 8), _}, 136},
    {36, {R(9, 72), R(73, 76), _, _, _, _, _, R(1, 8), _}, 76},
    {37, {_, _, _, _, _, _, _, _, _}, 0},
    {38,
     {R(1, 1152), R(1, 1152), R(1, 1152), R(1, 1152), R(1, 1152), R(1, 1152), R(1, 1152), R(1, 1152), R(1, 1152)},
     72},
};

// Null means that the subtype has no row. The tests then expect a maximum of 0 and no limits.
const Expected* Find(int32_t subtype) {
  for (const Expected& e : kTable)
    if (e.subtype == subtype) return &e;
  return nullptr;
}

TEST(KeyLimits, EveryPanelModelAndKeyType) {
  const std::array<uint16_t, 8> probes = {0, 1, 8, 9, 24, 25, 72, 1152};
  // The sweep runs past both ends of the table, which covers 2 to 38, so that negative and too
  // large subtypes are tried too.
  for (int32_t subtype = -2; subtype <= 40; ++subtype) {
    const auto st = static_cast<p2_panel_subtype>(subtype);
    const Expected* e = Find(subtype);
    EXPECT_EQ(KeyCfg::GetMaxPanelKeys(st), e ? e->maxKeys : 0) << subtype;

    // Key types outside 1 to 9 are included because the page and take keys have no range in the
    // table and follow a rule of their own.
    for (int32_t keyType = -1; keyType <= 16; ++keyType) {
      const auto kt = static_cast<p2_key_type>(keyType);
      const Range want = e && keyType >= 1 && keyType <= 9 ? e->ranges[keyType - 1] : _;
      // Two different markers show whether the outputs were written. An unknown subtype returns 0
      // and leaves both alone, while a known subtype with a key type outside 1 to 9 returns 1 and
      // writes 0 and 0.
      uint16_t low = 0xAAAA, high = 0xBBBB;
      const int found = KeyCfg::GetKeyLimits(st, kt, low, high);
      EXPECT_EQ(found, e ? 1 : 0) << subtype << "/" << keyType;
      EXPECT_EQ(low, e ? want.low : 0xAAAA) << subtype << "/" << keyType;
      EXPECT_EQ(high, e ? want.high : 0xBBBB) << subtype << "/" << keyType;

      // The comparison is strict, so the empty pair 0 and 0 counts as unsupported. Page and take
      // keys would fail it on every model, hence the separate rule that only subtype 38 has them.
      int supported = e && want.low < want.high ? 1 : 0;
      if (keyType == P2_KEY_PAGE || keyType == P2_KEY_TAKE) supported = subtype == 38 ? 1 : 0;
      EXPECT_EQ(KeyCfg::IsPanelSupportKeyType(st, kt), supported) << subtype << "/" << keyType;

      std::vector<uint16_t> keys(probes.begin(), probes.end());
      // The numbers on and just beside each limit catch errors of one: destination keys on subtype
      // 29 add 40, 41, 72 and 73. With an empty range, low minus 1 wraps to 65535. The casts are
      // needed because the arithmetic yields int, which a braced list will not narrow.
      keys.insert(keys.end(),
                  {static_cast<uint16_t>(want.low - 1), want.low, want.high, static_cast<uint16_t>(want.high + 1)});
      for (uint16_t key : keys) {
        // The range test is inclusive, so with limits of 0 and 0 key number 0 still counts as in
        // range, provided that the subtype has a row.
        const int inRange = e && key >= want.low && key <= want.high ? 1 : 0;
        EXPECT_EQ(KeyCfg::IsKeyTypeValidForKey(key, kt, st), inRange) << subtype << "/" << keyType << "/" << key;
        // The salvo query must agree with the general one for the same key and subtype.
        if (keyType == P2_KEY_SALVO) {
          EXPECT_EQ(KeyCfg::IsSalvoTypeValidForKey(key, st), inRange) << subtype << "/" << key;
        }
      }
    }
  }
}

TEST(KeyLimits, NamedCases) {
  // Source keys on subtype 29 run from 9 to 40, so 25 fits. Key 41 is the first destination key
  // and is refused as a source.
  EXPECT_EQ(KeyCfg::IsKeyTypeValidForKey(25, P2_KEY_SOURCE, static_cast<p2_panel_subtype>(29)), 1);
  EXPECT_EQ(KeyCfg::IsKeyTypeValidForKey(41, P2_KEY_SOURCE, static_cast<p2_panel_subtype>(29)), 0);
  EXPECT_EQ(KeyCfg::IsPanelSupportKeyType(static_cast<p2_panel_subtype>(9), P2_KEY_FEATURE), 0);
  EXPECT_EQ(KeyCfg::IsPanelSupportKeyType(P2_PANEL_TAPFIELD72, P2_KEY_PAGE), 1);
  EXPECT_EQ(KeyCfg::IsPanelSupportKeyType(static_cast<p2_panel_subtype>(9), P2_KEY_PAGE), 0);
  EXPECT_EQ(KeyCfg::GetMaxPanelKeys(static_cast<p2_panel_subtype>(7)), 188);
  EXPECT_EQ(KeyCfg::GetMaxPanelKeys(P2_PANEL_TAPFIELD72), 72);
  EXPECT_EQ(KeyCfg::GetMaxPanelKeys(static_cast<p2_panel_subtype>(1)), 0);
  // Key number 0 with a key type outside 1 to 9 meets the limits 0 and 0.
  EXPECT_EQ(KeyCfg::IsKeyTypeValidForKey(0, P2_KEY_PAGE, static_cast<p2_panel_subtype>(9)), 1);
  // Subtype 1 has no row, so even key number 0 is refused.
  EXPECT_EQ(KeyCfg::IsKeyTypeValidForKey(0, P2_KEY_PAGE, static_cast<p2_panel_subtype>(1)), 0);
  for (uint16_t key = 1; key <= 200; ++key)
    EXPECT_EQ(KeyCfg::IsSalvoTypeValidForKey(key, static_cast<p2_panel_subtype>(29)), 0) << key;
  // Subtype 29 has no salvo keys, so its limits are 0 and 0: every number from 1 up fails, while 0
  // passes. A yes for key 0 therefore does not mean that the model supports the key type.
  EXPECT_EQ(KeyCfg::IsSalvoTypeValidForKey(0, static_cast<p2_panel_subtype>(29)), 1);
}

}  // namespace
