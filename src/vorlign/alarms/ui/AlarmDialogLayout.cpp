/*
 * Builds the parts both alarm dialogs have in common: a drawn icon, a sized window, three buttons
 * and a report with its columns. SetupDialog has to come before CreateReport, which measures the
 * dialog to place the report, and AddColumns works on the report that CreateReport returns.
 * Nothing is kept here between calls; the report belongs to the dialog.
 */
#include "vorlign/alarms/ui/AlarmDialogLayout.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

#include "vkdialog/DialogBase.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/ReportColumn.h"
#include "vkdialog/ReportControl.h"

namespace alarmui {

QIcon ApplicationIcon() {
  // A bell on a blue tile.
  QIcon icon;
  for (int size : {16, 32}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes are laid out on a 32 by 32 grid. For size 16, s is 0.5, so the top of the bell at
    // (16, 5) lands on (8, 2.5).
    const qreal s = size / 32.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1F, 0x4E, 0x9A));
    p.drawRoundedRect(QRectF(0, 0, size, size), 5 * s, 5 * s);
    QPainterPath bell;
    bell.moveTo(16 * s, 5 * s);
    bell.cubicTo(9 * s, 5 * s, 9 * s, 12 * s, 9 * s, 18 * s);
    bell.lineTo(6 * s, 23 * s);
    bell.lineTo(26 * s, 23 * s);
    bell.lineTo(23 * s, 18 * s);
    bell.cubicTo(23 * s, 12 * s, 23 * s, 5 * s, 16 * s, 5 * s);
    p.setBrush(QColor(0xFF, 0xD2, 0x3F));
    p.drawPath(bell);
    p.drawEllipse(QPointF(16 * s, 25.5 * s), 2.5 * s, 2.5 * s);
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

void SetupDialog(vkui::DialogBase& dialog, const QString& caption, int widthDlu, int heightDlu) {
  dialog.setWindowTitle(caption);
  vkui::SetTemplateSize(dialog, widthDlu, heightDlu);
  dialog.setWindowIcon(ApplicationIcon());
}

void AddButtons(vkui::DialogBase& dialog, const QRect& okDlu, const QRect& cancelDlu, const QRect& applyDlu) {
  vkui::AddButton(dialog, IDOK, QStringLiteral("OK"), okDlu)->setDefault(true);
  vkui::AddButton(dialog, IDCANCEL, QStringLiteral("Cancel"), cancelDlu);
  vkui::AddButton(dialog, kApplyId, QStringLiteral("Apply"), applyDlu);
}

vkreport::ReportControl* CreateReport(vkui::DialogBase& dialog) {
  auto* report = new vkreport::ReportControl(&dialog);
  vkui::SetCtrlId(report, kReportId);
  report->setObjectName(QString::number(kReportId));
  report->setFrameShape(QFrame::StyledPanel);
  // The size is taken once, here: a dialog 300 pixels high gets a report of 260, and one lower
  // than the strip gets height 0, not a negative one.
  report->setGeometry(0, 0, dialog.width(), std::max(0, dialog.height() - kButtonStrip));
  report->SetMultipleSelection(false);
  report->AllowEdit(true);
  report->setVisible(true);
  return report;
}

void AddColumns(vkreport::ReportControl& report, const ColumnSpec* columns, int count, bool sortable) {
  for (int i = 0; i < count; ++i) {
    auto* column = report.AddColumn(std::make_unique<vkreport::ReportColumn>(i, columns[i].caption, columns[i].width));
    column->SetHeaderAlignment(Qt::AlignCenter);
    // The column table gives the horizontal part alone; vertical centring is added for each
    // column.
    column->SetAlignment(columns[i].cells | Qt::AlignVCenter);
    column->SetSortable(sortable);
  }
}

}  // namespace alarmui
