#pragma once
// The rows of the panel-model table: one row per panel type that has a
// picture, with its key rectangles, page ranges and page buttons. The rows
// and the pictures come from one script (scripts/make_panel_pictures.py).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "corvane/panelconfig/PanelModel.h"

namespace VkControl {

// The null model's name: no panel type has it as its display text.
inline constexpr char kNullPanelModelName[] = "(No Panel)";

struct PanelModelRow {
  int32_t code;  // the panel type whose display text names the row; -1: the null model
  int32_t bitmapId;
  int32_t pictureWidth;
  int32_t pictureHeight;
  int32_t sizeClass;
  int32_t slotCount;
  int32_t keyCount;
  int32_t pageCount;
  int32_t pageMode;
  std::span<const KeyRect> keyRects;
  std::span<const PageRange> pageRanges;
  std::span<const KeyRect> pageButtons;
};

// The rows in the order the display adds them.
std::span<const PanelModelRow> PanelModelRows();

// The model of one row, built from a cleared record.
PanelModel MakePanelModel(const PanelModelRow& row);

// Every row's model, in the table's order.
std::vector<PanelModel> MakePanelModels();

}  // namespace VkControl
