/*
 * Reads ids, level numbers, names and per-level words out of stored router records, and gives
 * matrix grids a common look and column lock. Record words go through RecordWord, which handles
 * the big-endian order. The first and next level calls share one search over the map, so repeated
 * calls step through the levels by rising number without a sorted copy.
 */
#include "corvane/status/MatrixRecords.h"

#include <cstring>

#include "corvane/controls/NameHelpers.h"
#include "platform/ByteOrder.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/MySourceCug.h"

namespace VkControl {

const char* const kSplitSelectionText = "The selected area must be one contiguous block.\n";

void InitMatrixGridDefaults(MyCug& grid) {
  vkgrid::GridCell def;
  def.SetAlignment(vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
  def.SetReadOnly(true);
  grid.SetGridDefault(def);
  grid.SetDefColWidth(100);
}

void ShadeOddRows(MyCug& grid, long rows, int cols) {
  for (long row = 1; row < rows; row += 2)
    for (int col = 0; col < cols; ++col) grid.QuickSetBackColor(col, row, kGridStripeGreen);
}

// The grid's own flag tells the two states apart. LockColumns takes a count, so a click on column
// 2 locks 3 columns; when unlocking, col does not matter.
void ToggleLockColumns(MyCug& grid, int col) {
  if (grid.GetColumnsLocked() == 0) {
    grid.LockColumns(col + 1);
    grid.SetColumnsLocked(1);
  } else {
    grid.LockColumns(0);
    grid.SetColumnsLocked(0);
  }
}

void AddLockColumnsItem(MyCug& grid) {
  grid.AddMenuItem(kLockColumnsCommand,
                   grid.GetColumnsLocked() == 0 ? QStringLiteral("Lock Columns") : QStringLiteral("Unlock Columns"));
}

uint16_t LevelIdOf(const p2_com_level_data& level) { return RecordWord(level, 0); }
uint16_t LevelNumberOf(const p2_com_level_data& level) { return RecordWord(level, 2); }
uint16_t DestIdOf(const p2_com_destination_data& dest) { return RecordWord(dest, 0); }
uint16_t SourceIdOf(const p2_com_source_data& source) { return RecordWord(source, 0); }

uint16_t DestOutputOf(const p2_com_destination_data& dest, int levelId) {
  // Level ids start at 1 and the words at 0: level 3 reads 2 * (3 - 1) = 4 bytes into the array.
  // The check keeps other ids from reading neighbouring fields.
  if (levelId < 1 || levelId > static_cast<int>(P2_MAX_LEVELS)) return 0;
  return RecordWord(dest, offsetof(p2_com_destination_data, output) + 2 * (levelId - 1));
}

uint16_t SourceInputOf(const p2_com_source_data& source, int levelId) {
  if (levelId < 1 || levelId > static_cast<int>(P2_MAX_LEVELS)) return 0;
  return RecordWord(source, offsetof(p2_com_source_data, input) + 2 * (levelId - 1));
}

bool IsReentryDest(const p2_com_destination_data& dest) {
  uint32_t flag = 0;
  // Copied bytewise in the PC's order, without RecordWord's byte swap and without relying on the
  // field's alignment.
  std::memcpy(&flag, reinterpret_cast<const uint8_t*>(&dest) + offsetof(p2_com_destination_data, reentryMark),
              sizeof flag);
  return flag != 0;
}

QString LevelNickName(const p2_com_level_data& level) {
  // The field's size is passed along, as a name that fills the field may have no terminating zero.
  return QString::fromStdString(CStringFromCharBuf(level.nickName, sizeof level.nickName));
}
QString DestEngName(const p2_com_destination_data& dest) {
  return QString::fromStdString(CStringFromCharBuf(dest.engName, sizeof dest.engName));
}
QString SourceEngName(const p2_com_source_data& source) {
  return QString::fromStdString(CStringFromCharBuf(source.engName, sizeof source.engName));
}

namespace {

// The level with the smallest number above `after` (all when below is false);
// the map is walked in ascending id and only a strictly smaller number
// replaces the best, so equal numbers keep the lowest id.
int BestLevel(const CMapIdToPtr<p2_com_level_data>* levels, bool above, uint16_t after, p2_com_level_data* out) {
  bool found = false;
  uint16_t best = 0;
  WalkRecords(levels, [&](const p2_com_level_data& level) {
    const uint16_t number = LevelNumberOf(level);
    // With ids 1, 2, 3 numbered 5, 3, 3, the first search picks id 2: 3 beats 5, and the equal
    // number of id 3 does not replace it. A next search after 3 picks id 1.
    if ((!above || number > after) && (!found || number < best)) {
      found = true;
      best = number;
      *out = level;
    }
    // The walk must cover the whole map, since ids and level numbers need not rise together.
    return true;
  });
  return found ? 0 : -1;
}

}  // namespace

int GetFirstLevelByNumber(const CMapIdToPtr<p2_com_level_data>* levels, p2_com_level_data* out) {
  if (!out) return -1;
  // The search fills a local record, so the caller's stays untouched when there is no level; a
  // null map counts as empty.
  p2_com_level_data found{};
  if (BestLevel(levels, false, 0, &found) != 0) return -1;
  *out = found;
  return 0;
}

int GetNextLevelByNumber(const CMapIdToPtr<p2_com_level_data>* levels, p2_com_level_data* level) {
  if (!level) return -1;
  p2_com_level_data found{};
  // The current number is read before the record is replaced. As the next one must be strictly
  // greater, a loop over the levels ends, with -1 after the highest number.
  if (BestLevel(levels, true, LevelNumberOf(*level), &found) != 0) return -1;
  *level = found;
  return 0;
}

}  // namespace VkControl
