#pragma once
// What the small-scale status pages share beyond the dialog kit
// (vkdialog/DialogLayout.h): the board rails' state texts and emptied grids.
#include <QString>

#include "vkdialog/MyCug.h"

namespace sssckit {

// A board rail's state: 0 "Low", 2 "High", 3 "Good", any other value empty.
inline QString RailStateText(unsigned state) {
  switch (state) {
    case 0:
      return QStringLiteral("Low");
    case 2:
      return QStringLiteral("High");
    case 3:
      return QStringLiteral("Good");
    default:
      return {};
  }
}

// Empties a grid: every cell but button cells loses its text, its parameter
// (-1) and its own back colour; types, option lists and read-only flags stay.
inline void EmptyCells(MyCug* grid) {
  for (long row = 0; row < grid->RowCount(); ++row)
    for (int col = 0; col < grid->ColCount(); ++col) {
      vkgrid::GridCell cell;
      if (grid->GetCellIndirect(col, row, &cell) == vkgrid::kSuccess && grid->m_nButtonIndex >= 0 &&
          cell.GetCellType() == grid->m_nButtonIndex)
        continue;
      grid->GetCell(col, row, &cell);
      cell.SetParam(-1);
      cell.SetText(QString());
      cell.ClearBackColor();
      grid->SetCell(col, row, &cell);
    }
}

}  // namespace sssckit
