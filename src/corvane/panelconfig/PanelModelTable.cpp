/*
 * Turns the constant rows of the included table into PanelModel records, in table order. Each
 * record is named by the display text of its panel type, or by the null model's name when the code
 * is negative.
 */
#include "corvane/panelconfig/PanelModelTable.h"

#include <algorithm>

#include "vkshared/PanelModelNames.h"

namespace VkControl {

namespace panel_model_table {
#include "corvane/panelconfig/PanelModelTable.inc"
}  // namespace panel_model_table

std::span<const PanelModelRow> PanelModelRows() { return panel_model_table::kPanelModelRows; }

PanelModel MakePanelModel(const PanelModelRow& row) {
  // Cleared first, so slots, ranges and buttons past the end of a row's lists stay all zero, which
  // marks them as having no place.
  PanelModel model{};
  model.name = row.code < 0 ? std::string(kNullPanelModelName) : PanelTypeText(static_cast<uint32_t>(row.code));
  model.bitmapId = row.bitmapId;
  model.sizeClass = row.sizeClass;
  model.slotCount = row.slotCount;
  model.keyCount = row.keyCount;
  model.pageCount = row.pageCount;
  model.pageMode = row.pageMode;
  // The length is capped at the array's size: a longer row is cut to 256 rectangles, not written
  // past the end.
  std::copy_n(row.keyRects.begin(), std::min<size_t>(row.keyRects.size(), kPanelMaxSlots), model.keyRects.begin());
  std::copy_n(row.pageRanges.begin(), std::min<size_t>(row.pageRanges.size(), kPanelMaxRanges),
              model.pageRanges.begin());
  std::copy_n(row.pageButtons.begin(), std::min<size_t>(row.pageButtons.size(), kPanelMaxPageButtons),
              model.pageButtons.begin());
  return model;
}

std::vector<PanelModel> MakePanelModels() {
  std::vector<PanelModel> models;
  models.reserve(PanelModelRows().size());
  for (const PanelModelRow& row : PanelModelRows()) models.push_back(MakePanelModel(row));
  return models;
}

}  // namespace VkControl
