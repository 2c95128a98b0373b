#pragma once
// The list grid: rows in alternating colours (pale green on odd rows, white
// on even rows), set whenever the number of rows is set and given back to the
// row the highlight leaves.
#include "vkdialog/MyCug.h"

inline constexpr COLORREF kGridStripeGreen = 0xF0FFF0;  // RGB(240, 255, 240)

class MySourceCug : public MyCug {
  Q_OBJECT

 public:
  explicit MySourceCug(QWidget* parent = nullptr);
  ~MySourceCug() override;

  int SetRowCount(long rows, bool redraw = true) override;
  static COLORREF StripeColor(long row) { return (row % 2) ? kGridStripeGreen : kGridWhite; }

 protected:
  void UnhighlightCell(int col, long row) override;
};
