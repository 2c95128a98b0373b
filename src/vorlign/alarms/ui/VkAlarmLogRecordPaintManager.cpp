/*
 * Diverts the status column to the pane, which draws the boxes in place of the caption, hence the
 * early return. Without a pane or a column the kit draws the cell, so the status column then shows
 * its plain caption.
 */
#include "vorlign/alarms/ui/VkAlarmLogRecordPaintManager.h"

#include "vkdialog/ReportColumn.h"
#include "vorlign/alarms/ui/VkAlarmLogRecord.h"
#include "vorlign/alarms/ui/VkAlarmPane.h"

namespace VkAlarm {

CVkAlarmLogRecordPaintManager::~CVkAlarmLogRecordPaintManager() = default;

void CVkAlarmLogRecordPaintManager::DrawItemCaption(QPainter& painter, const vkreport::ReportDrawArgs& args,
                                                    const QString& caption,
                                                    const vkreport::ReportItemMetrics& metrics) {
  if (pane_ && args.column && args.column->GetItemIndex() == CVkAlarmLogRecord::kStatus) {
    pane_->DrawReportItem(painter, args);
    return;
  }
  ReportPaintManager::DrawItemCaption(painter, args, caption, metrics);
}

}  // namespace VkAlarm
