#pragma once
// Which key a slot of a panel model shows on the page in view, and back:
// the arithmetic of the panel display, over a model and its page state, so
// it runs without a window.
#include <cstdint>

#include "corvane/panelconfig/PanelModel.h"

namespace VkControl {

// The page state of one display.
struct PanelPageState {
  int32_t currentPage = 0;  // 1 to pageCount for ranged pages, 0 onwards for stepped ones, 0 without pages
  int32_t previousPage = 0;
  int32_t pageLabelPending = 1;  // the next paint draws the page number (stepped pages)
};

bool IsRangedModel(const PanelModel& model);
// 0 <= key < keyCount.
bool IsValidKeyIndex(const PanelModel& model, int key);
// 0 <= key < slotCount.
bool IsValidFixedKey(const PanelModel& model, int key);
bool IsKeyOnCurrentPage(const PanelModel& model, int page, int key);
// The slot that shows the key, -1 when none does.
int KeyToSlot(const PanelModel& model, int page, int key);
// The key the slot shows on the page, -1 when it shows none.
int SlotToKey(const PanelModel& model, int page, int slot);
// Any of the four values of range i is non-zero (false from 17 on).
bool HasPageRange(const PanelModel& model, int i);
// 1 when it set a page for the key (stepped models: even the same page).
int SelectPageForKey(const PanelModel& model, PanelPageState& state, int key);

}  // namespace VkControl
