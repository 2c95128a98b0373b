#pragma once
// Reading the controller's router records as the status dialogs see them:
// records in the pair's maps keep network byte order; ids, numbers and the
// per-level words are read here, names decoded from their 8-character field.
// The level order by level number is one walk shared by the matrix status,
// preset and salvo dialogs; so are their grids' defaults, the column lock
// of their heading menus and the split-selection message.
#include <QString>
#include <cstdint>
#include <type_traits>

#include "corvane/model/P2ConfigRecords.h"
#include "corvane/model/P2StatusRecords.h"
#include "platform/ByteOrder.h"
#include "vkshared/MapIdToPtr.h"

class MyCug;

namespace VkControl {

inline constexpr int kLockColumnsCommand = 2013;  // "Lock Columns" / "Unlock Columns"
// "Copy" with more than one selected block.
extern const char* const kSplitSelectionText;

// Cells centred and read-only, columns 100 pixels wide.
void InitMatrixGridDefaults(MyCug& grid);
// The status pages' stripes: rows 1, 3, 5 ... of the first rows rows, over
// cols columns, on the light green of the grid kit.
void ShadeOddRows(MyCug& grid, long rows, int cols);
// The heading menu's column lock: columns 0 to col fixed, or none again.
void ToggleLockColumns(MyCug& grid, int col);
// The heading menu's "Lock Columns" or "Unlock Columns" item.
void AddLockColumnsItem(MyCug& grid);

// A big-endian word of a stored record, read within the record.
template <class Record>
uint16_t RecordWord(const Record& record, size_t offset) {
  static_assert(!std::is_pointer_v<Record>, "pass the record, not its address");
  return platform::PayloadReader(reinterpret_cast<const uint8_t*>(&record), sizeof record).BE16(offset);
}
uint16_t LevelIdOf(const p2_com_level_data& level);
uint16_t LevelNumberOf(const p2_com_level_data& level);
uint16_t DestIdOf(const p2_com_destination_data& dest);
uint16_t SourceIdOf(const p2_com_source_data& source);
// The output (input) of a level id 1 to 17; 0 outside.
uint16_t DestOutputOf(const p2_com_destination_data& dest, int levelId);
uint16_t SourceInputOf(const p2_com_source_data& source, int levelId);
// The reentry flag is written by the model in the PC's byte order.
bool IsReentryDest(const p2_com_destination_data& dest);
QString LevelNickName(const p2_com_level_data& level);
QString DestEngName(const p2_com_destination_data& dest);
QString SourceEngName(const p2_com_source_data& source);

// The level with the smallest level number (of equal numbers the lowest id):
// 0 and the record copied, -1 when there is none.
int GetFirstLevelByNumber(const CMapIdToPtr<p2_com_level_data>* levels, p2_com_level_data* out);
// Replaces the level by the one with the smallest number strictly greater
// than its own; -1 (the record untouched) when there is none.
int GetNextLevelByNumber(const CMapIdToPtr<p2_com_level_data>* levels, p2_com_level_data* level);

// Walks a map in ascending id, one copied record at a time; the walk ends
// early when the function answers false.
template <class T, class F>
void WalkRecords(const CMapIdToPtr<T>* map, F&& f) {
  if (!map) return;
  T record{};
  if (map->GetFirst(&record) != 0) return;
  for (;;) {
    if (!f(record)) return;
    const uint16_t id = RecordWord(record, 0);
    if (id == 0 || map->GetNext(id, &record) != 0) return;
  }
}

}  // namespace VkControl
