/*
 * Draws the program icon in several sizes and widens the columns of Qt's file dialog, so that both
 * look right without image files or saved settings.
 */
#include "vorlign/shell/ShellDialogLayout.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QPainter>
#include <QRadialGradient>
#include <QTreeView>
#include <algorithm>

namespace shellui {

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 40, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything is drawn in a 40-unit square: at size 16 the factor is 0.4, so the 36-unit disc
    // becomes 14.4 pixels wide.
    p.scale(size / 40.0, size / 40.0);
    QRadialGradient gradient(QPointF(16, 14), 24);
    gradient.setColorAt(0, QColor(120, 170, 230));
    gradient.setColorAt(1, QColor(30, 70, 140));
    p.setBrush(gradient);
    p.setPen(QPen(QColor(20, 50, 110), 1.5));
    p.drawEllipse(QRectF(2, 2, 36, 36));
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(22);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 2, 36, 36), Qt::AlignCenter, "V");
    // Painting must end before the pixmap is handed to the icon.
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

void FitFileDialogColumns(QFileDialog& dialog) {
  dialog.resize(dialog.size().expandedTo(QSize(860, 520)));
  auto* view = dialog.findChild<QTreeView*>("treeView");
  if (!view) return;  // the desktop's own dialog
  QHeaderView* header = view->header();
  const QFontMetrics metrics(header->font());
  for (int i = 0; i < header->count(); ++i) {
    // The title and the sort arrow, with the style's margins around them.
    const QString title = header->model() ? header->model()->headerData(i, Qt::Horizontal).toString() : QString();
    const int wanted = std::max(header->sectionSizeHint(i), metrics.horizontalAdvance(title) + 40);
    // Columns only grow. A first column wanting 90 pixels gets 320, but one already at 400 keeps
    // 400.
    header->resizeSection(i, std::max(header->sectionSize(i), i == 0 ? std::max(wanted, 320) : wanted));
  }
}

}  // namespace shellui
