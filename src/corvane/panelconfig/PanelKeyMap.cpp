/*
 * Converts between keys and slots of a panel model. The lookups know three cases: without pages,
 * slot and key are the same number; with ranged pages, a table entry gives the offset; with
 * stepped pages, page p shows the slotCount keys from slotCount * p on. SelectPageForKey alone
 * changes the page state; the other functions take the page as an argument.
 */
#include "corvane/panelconfig/PanelKeyMap.h"

namespace VkControl {

namespace panel_key_map {

// Range i of the model, an empty one for an index outside the table.
PageRange RangeOf(const PanelModel& model, int i) {
  return i >= 0 && i < kPanelMaxRanges ? model.pageRanges[static_cast<size_t>(i)] : PageRange{};
}

bool RangeHoldsKey(const PageRange& r, int key) { return r.firstKey <= key && key <= r.lastKey; }
bool RangeHoldsSlot(const PageRange& r, int slot) { return r.firstSlot <= slot && slot <= r.lastSlot; }

}  // namespace panel_key_map

using namespace panel_key_map;

bool IsRangedModel(const PanelModel& model) { return model.pageMode == kPanelRangedPages; }

bool IsValidKeyIndex(const PanelModel& model, int key) { return key >= 0 && key < model.keyCount; }

bool IsValidFixedKey(const PanelModel& model, int key) { return key >= 0 && key < model.slotCount; }

bool IsKeyOnCurrentPage(const PanelModel& model, int page, int key) {
  if (!IsValidKeyIndex(model, key)) return false;
  if (model.pageCount == 0) return IsValidFixedKey(model, key);
  if (IsRangedModel(model)) return RangeHoldsKey(RangeOf(model, 0), key) || RangeHoldsKey(RangeOf(model, page), key);
  return model.slotCount * page <= key && key < model.slotCount * (page + 1);
}

int KeyToSlot(const PanelModel& model, int page, int key) {
  if (!IsValidKeyIndex(model, key)) return -1;
  if (model.pageCount == 0) return IsValidFixedKey(model, key) ? key : -1;
  if (IsRangedModel(model)) {
    // The page in view plays no part: the first range that holds the key decides. With firstKey 40
    // and firstSlot 8, key 43 gives slot 43 - 40 + 8 = 11.
    for (int i = 0; i <= model.pageCount && i < kPanelMaxRanges; ++i) {
      const PageRange r = RangeOf(model, i);
      if (RangeHoldsKey(r, key)) return key - r.firstKey + r.firstSlot;
    }
    return -1;
  }
  // With no slots the loop below would add 0 to a negative slot for ever.
  if (model.slotCount == 0) return -1;
  // A key before the page's first one is moved up by whole pages: with 32 slots and firstKey 32,
  // key 5 gives -27, then 5.
  int slot = key - RangeOf(model, page).firstKey;
  while (slot < 0) slot += model.slotCount;
  return slot;
}

int SlotToKey(const PanelModel& model, int page, int slot) {
  if (slot < 0 || slot >= model.slotCount) return -1;
  if (model.pageCount == 0) return slot;
  if (IsRangedModel(model)) {
    for (const PageRange r : {RangeOf(model, 0), RangeOf(model, page)})
      if (RangeHoldsSlot(r, slot)) return slot - r.firstSlot + r.firstKey;
    return -1;
  }
  return model.slotCount * page + slot;
}

bool HasPageRange(const PanelModel& model, int i) {
  if (i < 0 || i >= kPanelMaxRanges) return false;
  const PageRange& r = model.pageRanges[static_cast<size_t>(i)];
  return r.firstSlot != 0 || r.lastSlot != 0 || r.firstKey != 0 || r.lastKey != 0;
}

int SelectPageForKey(const PanelModel& model, PanelPageState& state, int key) {
  if (IsRangedModel(model)) {
    // Starts at 1 because range 0 shows on every page. The page in view is passed over, so 0 also
    // means that no change was needed.
    for (int i = 1; i <= model.pageCount && i < kPanelMaxRanges; ++i) {
      if (i == state.currentPage || !RangeHoldsKey(RangeOf(model, i), key)) continue;
      state.previousPage = state.currentPage;
      state.currentPage = i;
      return 1;
    }
    return 0;
  }
  if (model.slotCount == 0 || key < 0 || key >= model.keyCount) return 0;
  state.previousPage = state.currentPage;
  // With 32 slots, key 70 gives page 2. The label is marked for drawing only when the page number
  // really changes.
  state.currentPage = key / model.slotCount;
  if (state.currentPage != state.previousPage) state.pageLabelPending = 1;
  return 1;
}

}  // namespace VkControl
