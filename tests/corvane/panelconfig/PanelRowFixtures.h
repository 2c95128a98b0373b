#pragma once
// The five panel models given in full, written out from their description
// (not read from the code's table), and the table's row columns.
#include <cstdint>
#include <string>
#include <vector>

#include "corvane/panelconfig/PanelModel.h"

namespace panelfix {

inline KeyRect Rect(int x, int y, int h, int w) {
  return {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(h), static_cast<int16_t>(w)};
}
inline PageRange Range(int fs, int ls, int fk, int lk) {
  return {static_cast<int16_t>(fs), static_cast<int16_t>(ls), static_cast<int16_t>(fk), static_cast<int16_t>(lk)};
}

inline PanelModel Base(const char* name, int bitmap, int sizeClass, int slots, int keys, int pages, int mode) {
  PanelModel m{};
  m.name = name;
  m.bitmapId = bitmap;
  m.sizeClass = sizeClass;
  m.slotCount = slots;
  m.keyCount = keys;
  m.pageCount = pages;
  m.pageMode = mode;
  return m;
}

// Row 2: 48 keys of 9 x 9, two rows of 24.
inline PanelModel Row2(const char* name) {
  PanelModel m = Base(name, 905, 1, 48, 48, 0, 1);
  for (int k = 0; k < 48; ++k)
    m.keyRects[k] = k < 24 ? Rect(59 + 14 * k, 12, 9, 9) : Rect(59 + 14 * (k - 24), 28, 9, 9);
  return m;
}

// Row 10's key rows: the first slot of the row, its y and the x of each key.
// Every key is 17 high and as wide as the step to the next x in its row; the
// last key of a row is 17 wide.
struct KeyRow {
  int firstSlot;
  int y;
  std::vector<int> xs;
};
inline const std::vector<KeyRow>& Row10KeyRows() {
  static const std::vector<int> paged = {33, 50, 66, 83, 99, 116, 132, 149, 166, 182, 199, 215, 232, 248, 265, 281};
  static const std::vector<KeyRow> rows = {
      {0, 8, paged}, {16, 25, paged}, {32, 8, {404, 421, 437}}, {35, 25, {404, 421, 437}}};
  return rows;
}

inline KeyRect Row10Rect(int slot) {
  for (const KeyRow& row : Row10KeyRows()) {
    const int i = slot - row.firstSlot;
    if (i < 0 || i >= static_cast<int>(row.xs.size())) continue;
    const size_t at = static_cast<size_t>(i);
    const int width = at + 1 < row.xs.size() ? row.xs[at + 1] - row.xs[at] : 17;
    return Rect(row.xs[at], row.y, 17, width);
  }
  return Rect(0, 0, 0, 0);
}

// Row 10: ranged, four pages of 32 keys and six fixed keys.
inline PanelModel Row10(const char* name) {
  PanelModel m = Base(name, 917, 1, 38, 134, 4, 1);
  for (int s = 0; s < 38; ++s) m.keyRects[s] = Row10Rect(s);
  m.pageRanges[0] = Range(32, 37, 128, 133);
  for (int p = 1; p <= 4; ++p) m.pageRanges[p] = Range(0, 31, 32 * (p - 1), 32 * (p - 1) + 31);
  const int ys[4] = {10, 18, 26, 34};
  for (int b = 0; b < 4; ++b) m.pageButtons[b] = Rect(339, ys[b], 7, 7);
  return m;
}

// Row 14: stepped pages of 44 keys.
inline PanelModel Row14(const char* name) {
  PanelModel m = Base(name, 910, 2, 44, 188, 2, 0);
  const int xs[11] = {290, 307, 323, 340, 356, 373, 389, 406, 422, 439, 455};
  const int ys[4] = {8, 25, 52, 69};
  for (int r = 0; r < 4; ++r)
    for (int i = 0; i < 11; ++i) m.keyRects[r * 11 + i] = Rect(xs[i], ys[r], 17, i < 10 ? xs[i + 1] - xs[i] : 16);
  for (int p = 0; p < 5; ++p) m.pageRanges[p] = Range(0, 43, 44 * p, p < 4 ? 44 * p + 43 : 187);
  m.pageButtons[0] = Rect(34, 31, 17, 16);
  m.pageButtons[1] = Rect(34, 47, 17, 17);
  return m;
}

// Row 27: "Drelm3232", ranged, two pages; range 3 is never used.
inline PanelModel Row27() {
  PanelModel m = Base("Drelm3232", 925, 1, 45, 77, 2, 1);
  const int xs[4] = {81, 128, 175, 222};
  for (int s = 0; s < 4; ++s) {
    m.keyRects[s] = Rect(xs[s], 16, 34, 34);
    m.keyRects[4 + s] = Rect(xs[s], 67, 34, 34);
  }
  for (int s = 8; s < 24; ++s) m.keyRects[s] = Rect(318 + 47 * (s - 8), 16, 34, 34);
  for (int s = 24; s < 40; ++s) m.keyRects[s] = Rect(318 + 47 * (s - 24), 67, 34, 34);
  for (int s = 40; s < 72; ++s) m.keyRects[s] = m.keyRects[s - 32];
  m.keyRects[72] = Rect(1072, 16, 34, 34);
  m.keyRects[73] = Rect(1072, 67, 34, 34);
  m.pageRanges[0] = Range(0, 7, 0, 7);
  m.pageRanges[1] = Range(8, 39, 8, 39);
  m.pageRanges[2] = Range(8, 39, 40, 71);
  m.pageRanges[3] = Range(40, 45, 72, 77);
  m.pageButtons[0] = Rect(1072, 16, 34, 34);
  m.pageButtons[1] = Rect(1072, 67, 34, 34);
  return m;
}

// Row 32: "Tapfield 72", four rows of 18 keys.
inline PanelModel Row32() {
  PanelModel m = Base("Tapfield 72", 1829, 1, 72, 72, 0, 1);
  const int xs[18] = {31, 51, 72, 93, 113, 134, 154, 175, 195, 216, 237, 257, 278, 298, 319, 340, 360, 381};
  const int ys[4] = {13, 32, 52, 71};
  for (int k = 0; k < 72; ++k) m.keyRects[k] = Rect(xs[k % 18], ys[k / 18], 12, 15);
  return m;
}

// Row 13: 10 keys on 8 slots, no pages (only the counts matter here).
inline PanelModel Row13(const char* name) { return Base(name, 904, 1, 8, 10, 0, 1); }

// The columns of the table's rows, in the order they are added.
struct RowColumns {
  int code;  // -1: the null model
  int bitmap;
  int width;
  int height;
  int sizeClass;
  int slots;
  int keys;
  int pages;
  int mode;
};

inline const std::vector<RowColumns>& TableColumns() {
  static const std::vector<RowColumns> rows = {
      {-1, 899, 504, 48, 1, 0, 0, 0, 1},      {17, 907, 504, 94, 2, 134, 134, 0, 1},
      {4, 905, 504, 48, 1, 48, 48, 0, 1},     {3, 908, 504, 48, 1, 24, 24, 0, 1},
      {16, 906, 504, 48, 1, 66, 66, 0, 1},    {5, 913, 504, 94, 2, 16, 24, 2, 1},
      {9, 915, 504, 94, 2, 72, 72, 0, 1},     {10, 914, 504, 94, 2, 40, 40, 0, 1},
      {11, 903, 504, 48, 1, 24, 24, 0, 1},    {18, 903, 504, 48, 1, 24, 24, 0, 1},
      {14, 917, 504, 48, 1, 38, 134, 4, 1},   {12, 916, 504, 94, 2, 26, 26, 0, 1},
      {19, 904, 504, 48, 1, 16, 16, 0, 1},    {6, 904, 504, 48, 1, 8, 10, 0, 1},
      {7, 910, 504, 94, 2, 44, 188, 2, 0},    {20, 900, 504, 48, 1, 0, 0, 0, 1},
      {25, 901, 504, 48, 1, 0, 0, 0, 1},      {26, 902, 504, 48, 1, 0, 0, 0, 1},
      {21, 906, 504, 48, 1, 66, 66, 0, 1},    {22, 907, 504, 94, 2, 134, 134, 0, 1},
      {24, 911, 505, 48, 1, 38, 150, 4, 1},   {23, 912, 505, 48, 1, 38, 150, 4, 1},
      {8, 909, 504, 94, 2, 48, 192, 0, 1},    {15, 918, 506, 48, 1, 38, 134, 4, 1},
      {29, 937, 1280, 220, 2, 75, 75, 0, 1},  {30, 924, 1280, 117, 1, 31, 31, 0, 1},
      {31, 923, 1280, 117, 1, 43, 43, 0, 1},  {32, 925, 1280, 117, 1, 45, 77, 2, 1},
      {36, 928, 1345, 238, 2, 79, 79, 0, 1},  {34, 929, 1251, 220, 2, 77, 141, 2, 1},
      {35, 930, 1303, 228, 2, 79, 143, 4, 1}, {37, 936, 504, 48, 1, 0, 0, 0, 1},
      {38, 1829, 506, 96, 1, 72, 72, 0, 1},
  };
  return rows;
}

}  // namespace panelfix
