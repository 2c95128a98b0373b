#pragma once
// Draws the alarm pane's status cells through the pane (two check boxes,
// "Acked" and "Fixed"); every other cell as the report kit does.
#include "vkdialog/ReportPaintManager.h"

namespace VkAlarm {

class CVkAlarmPane;

class CVkAlarmLogRecordPaintManager : public vkreport::ReportPaintManager {
 public:
  explicit CVkAlarmLogRecordPaintManager(CVkAlarmPane* pane) : pane_(pane) {}
  ~CVkAlarmLogRecordPaintManager() override;

  void DrawItemCaption(QPainter& painter, const vkreport::ReportDrawArgs& args, const QString& caption,
                       const vkreport::ReportItemMetrics& metrics) override;

 private:
  CVkAlarmPane* pane_;  // not owned
};

}  // namespace VkAlarm
