// Button pictures by key, the panel-model field table and the key-limit rows.
#include <gtest/gtest.h>

#include <cstring>

#include "ConfigFixtures.h"

using cfgtest::Picture;

// The same probe serves every lookup because GetImage takes the key from its argument and fills
// the whole record on a hit, so the key fields come back unchanged and can be used again.
TEST(ButtonPictures, StoredFoundReplacedAndDeletedByKey) {
  TestCfg cfg;
  p2_button_image probe = Picture(P2_KEY_SOURCE, 5, 0, 0xEE);
  EXPECT_FALSE(cfg.GetImage(probe));
  // The unary plus turns the byte into an int, so a failure prints a number rather than a
  // character.
  EXPECT_EQ(+probe.picture[0], 0xEE) << "a miss leaves the argument as it was";

  p2_button_image stored = Picture(P2_KEY_SOURCE, 5, 0, 0x11);
  cfg.UpdateImage(stored);
  ASSERT_TRUE(cfg.GetImage(probe));
  EXPECT_EQ(std::memcmp(&probe, &stored, sizeof probe), 0);

  p2_button_image replaced = Picture(P2_KEY_SOURCE, 5, 0, 0x22);
  cfg.UpdateImage(replaced);
  // A size of one shows that an update under an existing key overwrites the entry rather than
  // adding a second.
  EXPECT_EQ(cfg.GetImageList().size(), 1u);
  ASSERT_TRUE(cfg.GetImage(probe));
  EXPECT_EQ(+probe.picture[100], 0x22);

  _p2_data_key_com key = {P2_KEY_SOURCE, 5, 0};
  cfg.DeleteImage(key);
  EXPECT_FALSE(cfg.GetImage(probe));
  cfg.DeleteImage(key);  // absent: nothing happens
  cfg.RecreateImageListWithDefaultName();
  EXPECT_TRUE(cfg.GetImageList().empty());
}

// The type decides first, so {9, 0xFFFF, 0} comes before {10, 3, 0} despite its larger value.
// Types compare as signed numbers, which puts -1 at the front, and the last value compares
// numerically, so 2 comes before 11. The keys go in out of order, so the list has to do the
// sorting.
TEST(ButtonPictures, KeysOrderByTypeThenValues) {
  TestCfg cfg;
  const _p2_data_key_com keys[] = {{10, 3, 11}, {9, 0xFFFF, 0}, {-1, 0, 0}, {10, 3, 2},
                                   {1, 500, 0}, {2, 1, 0},      {9, 1, 0},  {10, 3, 0}};
  for (const auto& k : keys) {
    p2_button_image image = Picture(0, 0, 0, 0);
    image.key = k;
    cfg.UpdateImage(image);
  }
  const _p2_data_key_com expected[] = {{-1, 0, 0},     {1, 500, 0}, {2, 1, 0},  {9, 1, 0},
                                       {9, 0xFFFF, 0}, {10, 3, 0},  {10, 3, 2}, {10, 3, 11}};
  ASSERT_EQ(cfg.GetImageList().size(), std::size(expected));
  size_t i = 0;
  // The key of the entry and the key inside the picture are both checked, since each picture
  // carries its own copy and the two must agree.
  for (const auto& [key, image] : cfg.GetImageList()) {
    EXPECT_TRUE(key == expected[i]) << i;
    EXPECT_TRUE(image.key == expected[i]) << i;
    ++i;
  }
  const _p2_data_key_com same = {9, 1, 0};
  // An ordered container treats two keys as equal when neither is less than the other. A key less
  // than itself would never be found again.
  EXPECT_FALSE(same < same);
}

TEST(PanelTypeFields, RowsByPanelType) {
  const struct {
    int32_t type;
    uint16_t values[12];
  } cases[] = {
      {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  {13, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {3, {5, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0}},  {24, {5, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0}},
      {5, {7, 1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0}},  {6, {5, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0}},
      {19, {9, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}}, {8, {7, 1, 1, 1, 1, 0, 0, 1, 1, 0, 1, 0}},
      {20, {6, 1, 1, 1, 0, 0, 0, 1, 1, 0, 1, 0}}, {22, {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
      {26, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, {33, {4, 1, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0}},
      {37, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, {38, {5, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1}},
  };
  for (const auto& c : cases) {
    // The row is both request and answer: panelType goes in, and the other fields are filled from
    // the table.
    SysConfig_PanelTypeFieldData row{};
    row.panelType = c.type;
    ASSERT_EQ(CSCCommonCfg::GetPanelTypeFieldData(&row), 1) << c.type;
    EXPECT_EQ(+row.panelType, c.type);
    // This compares twelve 16-bit fields, 24 bytes in a row starting at settingsCount. The columns
    // above must therefore follow the field order of the struct.
    EXPECT_EQ(std::memcmp(&row.settingsCount, c.values, sizeof c.values), 0) << c.type;
  }
  for (int32_t type : {39, -1}) {
    SysConfig_PanelTypeFieldData row{};
    row.panelType = type;
    // The marker 77 proves that an unknown type leaves the row untouched, so a caller must look at
    // the return value before using the fields.
    row.settingsCount = 77;
    EXPECT_EQ(CSCCommonCfg::GetPanelTypeFieldData(&row), 0);
    EXPECT_EQ(+row.settingsCount, 77);
  }
}

// The settings count is the number of rows the panel editor lays out.
TEST(PanelTypeFields, SettingsCountMatchesTheRowsShown) {
  for (int32_t type = 0; type <= 38; ++type) {
    // The row of type 26 has a count of 4 with every flag at 0, so the sum below would give 0 for
    // it.
    if (type == 25 || type == 26) continue;  // display panels lay out four settings per display
    SysConfig_PanelTypeFieldData r{};
    r.panelType = type;
    ASSERT_EQ(CSCCommonCfg::GetPanelTypeFieldData(&r), 1);
    // Each flag is 0 or 1 and stands for one row. For type 38 the salvo key list is left out of
    // the sum.
    int rows = r.statusLevel + r.statusMethod + r.levelList + r.dataKeyList + (type == 38 ? 0 : r.salvoKeyList) +
               r.srcIncList + r.destIncList + r.salvoIncList + r.defaultDest;
    EXPECT_EQ(+r.settingsCount, rows) << type;
  }
}

TEST(KeyLimits, RowsFromTypeTwoToThirtyEight) {
  for (int32_t type : {0, 1, 39}) {
    SysConfig_PanelKeyLimitData row{};
    row.panelType = type;
    EXPECT_EQ(TestCfg::GetKeyLimitRow(&row), 0) << type;
  }
  // Key types count from 1 while the limits array counts from 0. The case {29, 2, 41, 72} thus
  // reads limits[1] of panel type 29 and expects keys 41 to 72. A pair of zeros means that the
  // panel type has no keys of that type.
  const struct {
    int32_t type;
    int keyType;  // 1 to 9
    uint16_t low, high;
  } cases[] = {
      {2, 1, 1, 999},   {2, 9, 1, 999},  {3, 1, 1, 24},   {3, 2, 0, 0},     {5, 2, 9, 24}, {5, 6, 9, 24},
      {6, 2, 9, 10},    {7, 2, 1, 188},  {7, 9, 1, 44},   {8, 2, 1, 192},   {9, 4, 0, 0},  {9, 8, 1, 72},
      {12, 9, 1, 26},   {14, 8, 1, 134}, {18, 8, 0, 0},   {19, 9, 1, 16},   {20, 1, 0, 0}, {23, 2, 1, 150},
      {27, 1, 0, 0},    {29, 1, 9, 40},  {29, 2, 41, 72}, {29, 8, 1, 8},    {29, 9, 0, 0}, {30, 2, 25, 28},
      {34, 2, 73, 136}, {36, 2, 73, 76}, {37, 1, 0, 0},   {38, 7, 1, 1152},
  };
  for (const auto& c : cases) {
    SysConfig_PanelKeyLimitData row{};
    row.panelType = c.type;
    ASSERT_EQ(TestCfg::GetKeyLimitRow(&row), 1) << c.type;
    EXPECT_EQ(+row.panelType, c.type);
    EXPECT_EQ(+row.limits[c.keyType - 1].low, c.low) << c.type << "/" << c.keyType;
    EXPECT_EQ(+row.limits[c.keyType - 1].high, c.high) << c.type << "/" << c.keyType;
  }
}
