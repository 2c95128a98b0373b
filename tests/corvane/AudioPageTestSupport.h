#pragma once
// What the audio page tests look at: a grid cell's fault colour and the
// colour a read-only edit is painted in.
#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "vkdialog/MyCug.h"

namespace audiotest {

// Whether the cell carries the status grids' fault colour RGB(255, 80, 80).
inline bool IsFault(MyCug* g, int col, long row) {
  vkgrid::GridCell cell;
  g->GetCellIndirect(col, row, &cell);
  return cell.HasBackColor() && cell.GetBackColor() == RGB(255, 80, 80);
}

// The option a drop-list cell shows (-1 none).
inline int Option(MyCug* g, int col, long row) {
  vkgrid::GridCell cell;
  g->GetCell(col, row, &cell);
  return cell.HasText() ? static_cast<int>(cell.GetParam()) : -1;
}

// The colour in the middle of the edit's right end, away from its text.
inline QColor EditColour(QLineEdit* edit) {
  const QImage image = edit->grab().toImage();
  return image.pixelColor(image.width() - 5, image.height() / 2);
}

// A page in a tabbed area behind a front tab (an edit), as a device view's
// page stands while another view is in front.
struct BackgroundTab {
  QMdiArea area;
  QMdiSubWindow* pageTab = nullptr;
  QMdiSubWindow* front = nullptr;
  BackgroundTab(QWidget* page, int height) {
    area.setViewMode(QMdiArea::TabbedView);
    area.resize(1000, height);
    pageTab = area.addSubWindow(page);
    front = area.addSubWindow(new QLineEdit);
    area.show();
    pageTab->showMaximized();
    front->showMaximized();
    area.setActiveSubWindow(front);
  }
};

}  // namespace audiotest
