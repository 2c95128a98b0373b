#pragma once
// Draws the captions of the report kit's cells; a report may install its own
// to draw some cells differently (for example two check boxes in one cell).
#include <QFont>
#include <QString>

#include "vkdialog/ReportRecord.h"

class QPainter;

namespace vkreport {

class ReportPaintManager {
 public:
  virtual ~ReportPaintManager() = default;

  // Draws one cell's caption in args.captionRect; the background, check box
  // and buttons are already drawn.
  virtual void DrawItemCaption(QPainter& painter, const ReportDrawArgs& args, const QString& caption,
                               const ReportItemMetrics& metrics);

  // The text font and its bold form, from the report's font.
  QFont GetTextFont(const ReportDrawArgs& args) const;
  QFont GetBoldTextFont(const ReportDrawArgs& args) const;
};

}  // namespace vkreport
