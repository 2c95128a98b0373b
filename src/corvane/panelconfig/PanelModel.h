#pragma once
// A panel model: the picture of a control panel and where its keys and page
// buttons lie on it, plus the drawing state the panel display keeps in it.
// Plain records, copied by value into the model table.
#include <array>
#include <cstdint>
#include <string>

// {x, y, height, width} in pixels of the model's own picture; x and y are the
// top-left corner. All four 0: the slot has no place on the picture.
struct KeyRect {
  int16_t x = 0;
  int16_t y = 0;
  int16_t height = 0;
  int16_t width = 0;
};

// Slots firstSlot to lastSlot show keys firstKey onwards (inclusive bounds);
// all four 0: an empty entry.
struct PageRange {
  int16_t firstSlot = 0;
  int16_t lastSlot = 0;
  int16_t firstKey = 0;
  int16_t lastKey = 0;
};

inline constexpr int kPanelMaxSlots = 256;
inline constexpr int kPanelMaxRanges = 17;
inline constexpr int kPanelMaxPageButtons = 16;
// pageMode 1: range 0 always shown, pages 1 to pageCount; else stepped pages.
inline constexpr int32_t kPanelRangedPages = 1;

struct PanelModel {
  std::string name;  // the panel type's display text; the table's key
  int32_t bitmapId = 0;
  int32_t sizeClass = 0;
  int32_t slotCount = 0;
  int32_t keyCount = 0;
  int32_t pageCount = 0;
  int32_t pageMode = 0;
  std::array<KeyRect, kPanelMaxSlots> keyRects{};
  std::array<uint8_t, kPanelMaxSlots> slotLit{};
  std::array<PageRange, kPanelMaxRanges> pageRanges{};
  std::array<KeyRect, kPanelMaxPageButtons> pageButtons{};
  std::array<uint8_t, kPanelMaxPageButtons> buttonLit{};
};
