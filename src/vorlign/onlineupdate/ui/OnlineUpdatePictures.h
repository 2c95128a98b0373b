#pragma once
// Our own drawings of the online-update pane's pictures: the row images
// (icon 268, a table; icon 269, the table crossed out in red) and the
// header's upward triangle (first picture of bitmap 266).
#include <QPixmap>

namespace onlineupdate_ui {

// 24 x 24; index 1 is the image of a superseded row.
QPixmap RowImage(int index);
// 16 x 15, transparent around the triangle.
QPixmap HeaderUpTriangle();

}  // namespace onlineupdate_ui
