/*
 * Paints the pane's pictures with QPainter at each call, so no image file is loaded and nothing is
 * cached here.
 */
#include "vorlign/onlineupdate/ui/OnlineUpdatePictures.h"

#include <QPainter>
#include <QPolygon>

namespace onlineupdate_ui {

namespace {

QPixmap Table() {
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QColor(40, 60, 110));
  p.setBrush(Qt::white);
  p.drawRect(2, 4, 19, 16);
  p.fillRect(3, 5, 18, 4, QColor(70, 110, 180));
  // The rules land at 12 and 16, below the header band, which fills rows 5 to 8.
  for (int y : {13, 17}) p.drawLine(3, y - 1, 20, y - 1);
  for (int x : {8, 14}) p.drawLine(x, 9, x, 19);
  return pm;
}

}  // namespace

QPixmap RowImage(int index) {
  QPixmap pm = Table();
  // Any index other than 1 yields the plain table.
  if (index == 1) {
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 0, 0), 3));
    p.drawLine(4, 4, 20, 20);
    p.drawLine(20, 4, 4, 20);
  }
  return pm;
}

QPixmap HeaderUpTriangle() {
  QPixmap pm(16, 15);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QColor(90, 90, 90));
  p.setBrush(QColor(90, 90, 90));
  p.drawPolygon(QPolygon({QPoint(8, 4), QPoint(12, 10), QPoint(4, 10)}));
  return pm;
}

}  // namespace onlineupdate_ui
