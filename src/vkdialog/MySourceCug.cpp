/*
 * Writes the stripe colours into the cells once the base class has changed the row count, then
 * again for a row the highlight leaves.
 */
#include "vkdialog/MySourceCug.h"

MySourceCug::MySourceCug(QWidget* parent) : MyCug(parent) {}

MySourceCug::~MySourceCug() = default;

int MySourceCug::SetRowCount(long rows, bool redraw) {
  if (MyCug::SetRowCount(rows, redraw) != vkgrid::kSuccess) return 1;
  EnableUpdate(false);
  const long current = CurrentRow();
  for (long row = 0; row < RowCount(); ++row) {
    for (int col = 0; col < ColCount(); ++col) {
      // The current row gets no stripe: with the highlight off, its cells keep the colours they
      // have.
      if (row != current) {
        QuickSetBackColor(col, row, StripeColor(row));
      } else if (m_nRowHighlight == 1 && !IsButtonCell(col, row)) {
        QuickSetBackColor(col, row, kGridCurrentRow);
      }
    }
  }
  EnableUpdate(true);
  return 0;
}

void MySourceCug::UnhighlightCell(int col, long row) {
  // The stripe colour comes back, button cells included.
  QuickSetBackColor(col, row, StripeColor(row));
}
