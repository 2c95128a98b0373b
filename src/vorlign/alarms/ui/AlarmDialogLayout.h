#pragma once
// What the two alarm dialogs share: the application icon (128), the report
// over the client area above the buttons, and the OK, Cancel and Apply
// buttons placed by dialog units.
#include <QIcon>
#include <QRect>
#include <QString>
#include <Qt>

namespace vkreport {
class ReportColumn;
class ReportControl;
}  // namespace vkreport
namespace vkui {
class DialogBase;
}

namespace alarmui {

inline constexpr int kReportId = 154;
inline constexpr int kApplyId = 1034;
// The strip under the report where the buttons lie, in pixels.
inline constexpr int kButtonStrip = 40;

// Icon 128, drawn here.
QIcon ApplicationIcon();
// Sets the caption, fixed size and both icons of a dialog of the template.
void SetupDialog(vkui::DialogBase& dialog, const QString& caption, int widthDlu, int heightDlu);
// OK (default), Cancel and Apply at their template places.
void AddButtons(vkui::DialogBase& dialog, const QRect& okDlu, const QRect& cancelDlu, const QRect& applyDlu);
// Report 154, bordered, filling the client area but the button strip;
// single selection, editing allowed.
vkreport::ReportControl* CreateReport(vkui::DialogBase& dialog);
struct ColumnSpec {
  const char* caption;
  int width;  // pixels
  Qt::Alignment cells;
};
// The columns in order, each with a centred header; cells aligned as given.
void AddColumns(vkreport::ReportControl& report, const ColumnSpec* columns, int count, bool sortable);

}  // namespace alarmui
