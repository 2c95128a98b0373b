/*
 * Holds one column's settings; setters that affect the display end in Changed, which has the
 * owning report lay out and repaint.
 */
#include "vkdialog/ReportColumn.h"

#include "vkdialog/ReportControl.h"

namespace vkreport {

ReportColumn::ReportColumn(int itemIndex, const QString& caption, int width, bool autoSize)
    : itemIndex_(itemIndex), caption_(caption), width_(width), autoSize_(autoSize) {}

ReportColumn::~ReportColumn() = default;

void ReportColumn::SetWidth(int width) {
  width_ = width;
  Changed();
}

void ReportColumn::SetMinWidth(int width) {
  if (minWidth_ == width) return;
  minWidth_ = width;
  Changed();
}

void ReportColumn::SetAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  Changed();
}

void ReportColumn::SetHeaderIcon(const QIcon& icon) {
  headerIcon_ = icon;
  Changed();
}

void ReportColumn::SetHeaderAlignment(Qt::Alignment alignment) {
  headerAlignment_ = alignment;
  Changed();
}

void ReportColumn::SetVisible(bool visible) {
  visible_ = visible;
  Changed();
}

// Asking is enough to create the options, after which HasEditOptions stays true.
ReportEditOptions& ReportColumn::GetEditOptions() {
  if (!editOptions_) editOptions_ = std::make_unique<ReportEditOptions>();
  return *editOptions_;
}

// control_ is null until ReportControl::AddColumn sets it, so settings made before that trigger no
// refresh.
void ReportColumn::Changed() {
  if (control_) control_->OnColumnChanged(this);
}

}  // namespace vkreport
