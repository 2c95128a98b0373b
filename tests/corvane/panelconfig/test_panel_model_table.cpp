// The panel-model table: its rows as the description gives them, the five
// rows given in full rectangle by rectangle, and the lookups of the table.
#include <gtest/gtest.h>

#include <cstring>

#include "PanelRowFixtures.h"
#include "vkshared/PanelModelNames.h"
#include "corvane/panelconfig/PanelImage.h"
#include "corvane/panelconfig/PanelModelTable.h"

using VkControl::CPanelImage;
using VkControl::PanelTypeText;

namespace panel_model_table_test {

// A table filled as the display fills its own.
struct Table {
  CPanelImage image;
  Table() {
    for (const PanelModel& m : VkControl::MakePanelModels()) image.Add(&m);
  }
};

std::string NameOf(int code) { return code < 0 ? std::string(VkControl::kNullPanelModelName) : PanelTypeText(code); }

bool SameRect(const KeyRect& a, const KeyRect& b) {
  return a.x == b.x && a.y == b.y && a.height == b.height && a.width == b.width;
}
bool SameRange(const PageRange& a, const PageRange& b) {
  return a.firstSlot == b.firstSlot && a.lastSlot == b.lastSlot && a.firstKey == b.firstKey && a.lastKey == b.lastKey;
}

// Every field of the model as the fixture has it, rectangles included.
void ExpectSameModel(const PanelModel& got, const PanelModel& want) {
  EXPECT_EQ(got.name, want.name);
  EXPECT_EQ(got.bitmapId, want.bitmapId);
  EXPECT_EQ(got.sizeClass, want.sizeClass);
  EXPECT_EQ(got.slotCount, want.slotCount);
  EXPECT_EQ(got.keyCount, want.keyCount);
  EXPECT_EQ(got.pageCount, want.pageCount);
  EXPECT_EQ(got.pageMode, want.pageMode);
  for (int s = 0; s < kPanelMaxSlots; ++s)
    EXPECT_TRUE(SameRect(got.keyRects[s], want.keyRects[s]))
        << want.name << " slot " << s << " at " << got.keyRects[s].x << "," << got.keyRects[s].y;
  for (int i = 0; i < kPanelMaxRanges; ++i)
    EXPECT_TRUE(SameRange(got.pageRanges[i], want.pageRanges[i])) << want.name << " range " << i;
  for (int b = 0; b < kPanelMaxPageButtons; ++b)
    EXPECT_TRUE(SameRect(got.pageButtons[b], want.pageButtons[b])) << want.name << " button " << b;
  for (uint8_t lit : got.slotLit) EXPECT_EQ(lit, 0);
  for (uint8_t lit : got.buttonLit) EXPECT_EQ(lit, 0);
}

TEST(PanelModelTable, RowsAreAddedInTheirOrderWithTheirColumns) {
  const auto rows = VkControl::PanelModelRows();
  const auto& want = panelfix::TableColumns();
  ASSERT_EQ(rows.size(), want.size());
  ASSERT_EQ(rows.size(), 33U);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].code, want[i].code);
    EXPECT_EQ(rows[i].bitmapId, want[i].bitmap);
    EXPECT_EQ(rows[i].pictureWidth, want[i].width);
    EXPECT_EQ(rows[i].pictureHeight, want[i].height);
    const PanelModel m = VkControl::MakePanelModel(rows[i]);
    EXPECT_EQ(m.name, NameOf(want[i].code));
    EXPECT_EQ(m.sizeClass, want[i].sizeClass);
    EXPECT_EQ(m.slotCount, want[i].slots);
    EXPECT_EQ(m.keyCount, want[i].keys);
    EXPECT_EQ(m.pageCount, want[i].pages);
    EXPECT_EQ(m.pageMode, want[i].mode);
  }
  // Every row under its own name: 33 records.
  Table t;
  EXPECT_EQ(t.image.Count(), 33);
}

TEST(PanelModelTable, TheRowsGivenInFullMatchRectangleByRectangle) {
  Table t;
  const struct {
    int code;
    PanelModel want;
  } cases[] = {
      {4, panelfix::Row2(PanelTypeText(4).c_str())},
      {14, panelfix::Row10(PanelTypeText(14).c_str())},
      {7, panelfix::Row14(PanelTypeText(7).c_str())},
      {32, panelfix::Row27()},
      {38, panelfix::Row32()},
  };
  for (const auto& c : cases) {
    const PanelModel* m = t.image.Find(PanelTypeText(c.code));
    ASSERT_NE(m, nullptr) << c.code;
    ExpectSameModel(*m, c.want);
  }
  // Spot checks worth reading on their own.
  const PanelModel* row2 = t.image.Find(PanelTypeText(4));
  EXPECT_TRUE(SameRect(row2->keyRects[0], panelfix::Rect(59, 12, 9, 9)));
  EXPECT_TRUE(SameRect(row2->keyRects[24], panelfix::Rect(59, 28, 9, 9)));
  const PanelModel* tap = t.image.Find("Tapfield 72");
  EXPECT_TRUE(SameRect(tap->keyRects[37], panelfix::Rect(51, 52, 12, 15)));   // column 1, row 2
  EXPECT_TRUE(SameRect(tap->keyRects[71], panelfix::Rect(381, 71, 12, 15)));  // column 17, row 3
}

// Rows 10, 20, 21 and 23 share their rectangles: each slot is as wide as the
// step to the next x in its row, so neighbours touch and never overlap.
TEST(PanelModelTable, TheFixedKeyBlockRowsFollowTheWidthRule) {
  Table t;
  // The fixed keys written out: x 404, 421, 437 give 17, 16 and the last 17.
  const struct {
    int slot;
    KeyRect rect;
  } fixed[] = {
      {32, panelfix::Rect(404, 8, 17, 17)},  {33, panelfix::Rect(421, 8, 17, 16)},
      {34, panelfix::Rect(437, 8, 17, 17)},  {35, panelfix::Rect(404, 25, 17, 17)},
      {36, panelfix::Rect(421, 25, 17, 16)}, {37, panelfix::Rect(437, 25, 17, 17)},
  };
  for (int code : {14, 24, 23, 15}) {
    SCOPED_TRACE(code);
    const PanelModel* m = t.image.Find(PanelTypeText(code));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->slotCount, 38);
    for (int s = 0; s < m->slotCount; ++s)
      EXPECT_TRUE(SameRect(m->keyRects[s], panelfix::Row10Rect(s)))
          << "slot " << s << " is " << m->keyRects[s].x << "," << m->keyRects[s].y << " h " << m->keyRects[s].height
          << " w " << m->keyRects[s].width;
    for (const auto& f : fixed) EXPECT_TRUE(SameRect(m->keyRects[f.slot], f.rect)) << "slot " << f.slot;
    for (int a = 0; a < m->slotCount; ++a)
      for (int b = a + 1; b < m->slotCount; ++b) {
        const KeyRect& ra = m->keyRects[a];
        const KeyRect& rb = m->keyRects[b];
        const bool overlap =
            ra.x < rb.x + rb.width && rb.x < ra.x + ra.width && ra.y < rb.y + rb.height && rb.y < ra.y + ra.height;
        EXPECT_FALSE(overlap) << "slots " << a << " and " << b;
      }
  }
}

TEST(PanelModelTable, RectanglesLieInsideTheirPictureAndTheRecord) {
  for (const auto& row : VkControl::PanelModelRows()) {
    SCOPED_TRACE(row.bitmapId);
    EXPECT_LE(row.slotCount, kPanelMaxSlots);
    EXPECT_LE(row.keyRects.size(), size_t(kPanelMaxSlots));
    EXPECT_LE(row.pageRanges.size(), size_t(kPanelMaxRanges));
    EXPECT_LE(row.pageButtons.size(), size_t(kPanelMaxPageButtons));
    EXPECT_LE(row.pageCount, kPanelMaxPageButtons);
    EXPECT_TRUE(row.keyRects.empty() || int(row.keyRects.size()) >= row.slotCount);
    auto inside = [&](const KeyRect& r) {
      if (r.x == 0 && r.y == 0 && r.height == 0 && r.width == 0) return true;
      return r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.x + r.width <= row.pictureWidth &&
             r.y + r.height <= row.pictureHeight;
    };
    for (const KeyRect& r : row.keyRects) EXPECT_TRUE(inside(r)) << r.x << "," << r.y;
    for (const KeyRect& r : row.pageButtons) EXPECT_TRUE(inside(r)) << r.x << "," << r.y;
    // A page's slots all have a rectangle.
    for (int i = 0; i <= row.pageCount && i < int(row.pageRanges.size()); ++i)
      for (int s = row.pageRanges[i].firstSlot; s <= row.pageRanges[i].lastSlot; ++s)
        EXPECT_LT(s, int(row.keyRects.size()));
  }
}

TEST(PanelModelTable, LookupsAreExact) {
  Table t;
  // Codes 29 and 33 share their text, so their row.
  ASSERT_EQ(PanelTypeText(29), PanelTypeText(33));
  const PanelModel* xy = t.image.Find(PanelTypeText(33));
  ASSERT_NE(xy, nullptr);
  EXPECT_EQ(xy, t.image.Find(PanelTypeText(29)));
  EXPECT_EQ(xy->bitmapId, 937);
  // Types without a row, another letter case, trailing blanks.
  for (const char* name : {"Any", "UNKNOWN", "Test", "", "tapfield 72", "TAPFIELD 72", "Tapfield 72 ", "drelm1604"})
    EXPECT_EQ(t.image.Find(name), nullptr) << name;
  for (int code : {0, 1, 2, 13, 27, 28}) EXPECT_EQ(t.image.Find(PanelTypeText(code)), nullptr) << code;
  EXPECT_EQ(t.image.Find(PanelTypeText(39)), nullptr);  // no text above 38
  // The null model's name is no panel type's text.
  for (uint32_t code = 0; code < VkControl::kPanelTypeCount; ++code)
    EXPECT_NE(PanelTypeText(code), VkControl::kNullPanelModelName) << code;
  ASSERT_NE(t.image.Find(VkControl::kNullPanelModelName), nullptr);
  EXPECT_EQ(t.image.Find(VkControl::kNullPanelModelName)->bitmapId, 899);
}

TEST(PanelModelTable, AddRefusesNullAndANamePresentAndCopiesTheRecord) {
  CPanelImage image;
  EXPECT_EQ(image.Count(), 0);
  EXPECT_EQ(image.Add(nullptr), 0);
  PanelModel first = panelfix::Base("Alpha", 905, 1, 2, 2, 0, 1);
  EXPECT_EQ(image.Add(&first), 1);
  PanelModel second = panelfix::Base("Alpha", 906, 2, 3, 3, 0, 1);
  EXPECT_EQ(image.Add(&second), 0);
  EXPECT_EQ(image.Add(&first), 0);
  EXPECT_EQ(image.Count(), 1);
  PanelModel* stored = image.Find("Alpha");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->bitmapId, 905);  // the first one stays
  EXPECT_NE(stored, &first);         // a copy, owned by the table
  first.bitmapId = 1;
  EXPECT_EQ(image.Find("Alpha")->bitmapId, 905);
  image.Clear();
  EXPECT_EQ(image.Count(), 0);
  EXPECT_EQ(image.Find("Alpha"), nullptr);
  EXPECT_EQ(image.Add(&first), 0);  // cleared for good
  image.Clear();                    // a second run does nothing
}

TEST(PanelModelTable, RowEdgeCases) {
  Table t;
  // "Drelm1604": 31 slots, 28 of them with a place on the picture.
  const PanelModel* small = t.image.Find("Drelm1604");
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->slotCount, 31);
  int placed = 0;
  for (int s = 0; s < small->slotCount; ++s) {
    const KeyRect& r = small->keyRects[s];
    placed += (r.x || r.y || r.height || r.width) ? 1 : 0;
  }
  EXPECT_EQ(placed, 28);
  // Row 13: 10 keys on 8 slots; its slots are those of the picture it shares with row 12.
  const PanelModel* row13 = t.image.Find(PanelTypeText(6));
  const PanelModel* row12 = t.image.Find(PanelTypeText(19));
  ASSERT_TRUE(row13 && row12);
  EXPECT_EQ(row13->bitmapId, row12->bitmapId);
  for (int s = 0; s < 8; ++s) EXPECT_TRUE(SameRect(row13->keyRects[s], row12->keyRects[s])) << s;
  for (int s = 8; s < kPanelMaxSlots; ++s) EXPECT_TRUE(SameRect(row13->keyRects[s], KeyRect{})) << s;
}

}  // namespace panel_model_table_test
