/*
 * Gives pages free functions to build their grids, gauge and summary reports, colour edits by
 * their text, and decide when edited board records may be applied. Nothing is stored between calls
 * here except the last delay units, which go through the settings; widgets and records belong to
 * the callers. Builders look a placeholder or group box up by control id, so the dialog's controls
 * must exist first. On the editing side, HoldsBoardRecords gates both HasPendingEdits and
 * ApplyBoardEdits. For reports, CreateSummaryReport ends in FitSummaryColumns, which is called
 * again when rows change.
 */
#include "corvane/audio/AudioPageKit.h"

#include <QColor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <cstring>
#include <optional>

#include "corvane/model/OrvikBoardData.h"
#include "platform/ByteOrder.h"
#include "platform/DialogResults.h"
#include "platform/Settings.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/ReportColumn.h"
#include "vkdialog/ReportControl.h"
#include "vkdialog/SliderCtrlEx.h"
#include "vkdialog/VkStaticTables.h"

namespace audiokit {

void AttachStatusGrid(VkControl::CDialogEx* dlg, MyCug* grid, int placeholder) {
  grid->AttachGrid(dlg, placeholder);
  vkgrid::GridCell def;
  def.SetAlignment(vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
  def.SetReadOnly(true);
  grid->SetGridDefault(def);
  grid->SetCurrentCellMode(1);
}

void SetupStatusGrid(VkControl::CDialogEx* dlg, MyCug* grid, int placeholder, const QString& corner, int cols,
                     int colWidth) {
  AttachStatusGrid(dlg, grid, placeholder);
  grid->SetDefColWidth(colWidth);
  grid->SetColCount(cols);
  grid->SetRowCount(1);
  grid->SetTopHeadingRows(1);
  grid->SetSideHeadingCols(1);
  grid->SetSideHeadingWidth(90);
  // Index -1 addresses the headings: (-1, -1) is the corner, (-1, 0) the side heading of the first
  // row.
  grid->QuickSetText(-1, -1, corner);
  grid->QuickSetText(-1, 0, QStringLiteral("Status"));
  // Comes last because it measures the columns, rows and headings set up above.
  FitGridToCells(grid);
}

void FitGridToCells(MyCug* grid) { grid->resize(grid->GetTotalColsWidth(), grid->GetTotalRowsHeight()); }

int ChosenOption(const MyCug* grid, int col, long row) {
  if (col < 0) return -1;
  vkgrid::GridCell cell;
  grid->GetCell(col, row, &cell);
  // The text decides, not the parameter: a cell without text gives -1 even if it still carries a
  // parameter, so option 0 stays distinct from no choice.
  return cell.HasText() ? static_cast<int>(cell.GetParam()) : -1;
}

int FullWidthAtHeight(MyCug* grid, int height) {
  int width = grid->GetFullWidth();
  // Adds the room only while the grid reports no scroll bar width of its own. The comparison is
  // strict: rows totalling 200 at height 200 add nothing, 201 add the bar.
  if (grid->VScrollWidth() == 0 && grid->GetTotalRowsHeight() > height)
    width += grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  return width;
}

// The edit is also the connection's context, so the connection ends with it. A second call on the
// same edit adds another connection instead of replacing the first, and the later one then has the
// last word on the colour.
void PaintByText(QLineEdit* edit, std::function<std::optional<COLORREF>(const QString&)> colourOf) {
  auto apply = [edit, colourOf](const QString& text) {
    const std::optional<COLORREF> colour = colourOf(text);
    vkui::SetEditBackground(edit, colour ? std::optional<QColor>(vkui::ToQColor(*colour)) : std::nullopt);
  };
  QObject::connect(edit, &QLineEdit::textChanged, edit, apply);
  // textChanged reports only later changes, so the text already present is painted here.
  apply(edit->text());
}

void PaintRedOnError(QLineEdit* edit) {
  PaintByText(edit, [](const QString& text) -> std::optional<COLORREF> {
    if (text.contains(QLatin1String(VkControl::kTextError), Qt::CaseSensitive)) return kErrorEdit;
    return std::nullopt;
  });
}

int LastUsedDelayUnits() { return platform::settings::GetInt(kSettingsSection, kLastUsedDelayUnits, 0); }

void SaveLastUsedDelayUnits(int units) { platform::settings::SetInt(kSettingsSection, kLastUsedDelayUnits, units); }

void PaintRedOnErrorAll(VkControl::CDialogEx* dlg) {
  // The search covers nested children too. Read-only is tested once, now: an edit that becomes
  // read-only later is not followed, so call this after the controls are set up.
  for (QLineEdit* edit : dlg->findChildren<QLineEdit*>())
    if (edit->isReadOnly()) PaintRedOnError(edit);
}

bool ConfirmDefaults(VkControl::CDialogEx& dlg) {
  return dlg.MessageBox(QStringLiteral("Are you sure setting to the default configurations?"),
                        QStringLiteral("Coniguration"), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool HoldsBoardRecords(const p2_present_board_data& board, const p2_present_board_parameter_data& params) {
  // Both records must carry a number; one arriving without the other does not count.
  return platform::PayloadReader(board.bytes).BE16(P2BoardRecord::kBoardNumber) != 0 &&
         platform::PayloadReader(params.bytes).BE16(P2BoardRecord::kBoardNumber) != 0;
}

bool HasPendingEdits(const p2_present_board_data& board, const p2_present_board_parameter_data& edited,
                     const p2_present_board_parameter_data& applied) {
  // Compares the whole byte array, so a difference in any byte counts as an edit, even beyond the
  // block's data length.
  return HoldsBoardRecords(board, edited) && std::memcmp(edited.bytes, applied.bytes, sizeof(edited.bytes)) != 0;
}

void ApplyBoardEdits(p2_present_board_data& board, p2_present_board_parameter_data& edited,
                     p2_present_board_parameter_data& applied, int enhanced, const std::function<void()>& save,
                     const std::function<void(p2_present_board_data*, p2_present_board_parameter_data*)>& send) {
  // Tested before save, so a page without its records leaves all three buffers untouched.
  if (!HoldsBoardRecords(board, edited)) return;
  save();
  COrvikBoardData::CarrySettings(edited, board, enhanced);
  // Set before send, so HasPendingEdits already answers false if it is asked while sending.
  applied = edited;
  send(&board, &edited);
}

bool IsSupplyInstalled(bool first, bool second) { return first || second; }

QString SupplyPowerText(bool first, bool second) {
  if (!IsSupplyInstalled(first, second)) return QStringLiteral("N/A");
  // With flags (true, false) the power reads "Active" and the fan "Error"; with (false, true) the
  // power reads "Error" and the fan the good text.
  return first ? QStringLiteral("Active") : QString::fromLatin1(VkControl::kTextError);
}

QString SupplyFanText(bool first, bool second, const QString& good) {
  if (!IsSupplyInstalled(first, second)) return QStringLiteral("N/A");
  return second ? good : QString::fromLatin1(VkControl::kTextError);
}

CSliderCtrlEx* ReplaceWithTemperatureGauge(VkControl::CDialogEx* dlg, int placeholder) {
  auto* gauge = new CSliderCtrlEx(dlg);
  // The geometry is copied before the placeholder is deleted, and the id is free again before the
  // gauge takes it. Pointers to the old widget are invalid afterwards. Without a placeholder the
  // gauge is still made, at its default geometry.
  if (QWidget* place = dlg->findControl(placeholder)) {
    gauge->setGeometry(place->geometry());
    delete place;
  }
  vkui::SetCtrlId(gauge, placeholder);
  gauge->SetScale(0, 10, 60, 70, vkui::DegreesCelsius(), QStringLiteral("Temperature"));
  gauge->show();
  return gauge;
}

// Any other text keeps the colour already in metrics.
void StateCellMetrics(const QString& text, vkreport::ReportItemMetrics& metrics) {
  metrics.bold = true;
  if (text == QLatin1String(VkControl::kTextError))
    metrics.textColor = kErrorEdit;
  else if (text == QLatin1String("N/A"))
    metrics.textColor = RGB(255, 255, 0);
}

vkreport::ReportControl* CreateSummaryReport(VkControl::CDialogEx* dlg, int group, int reportId,
                                             std::span<const SummaryColumn> columns, SummaryWidths widths) {
  auto* report = new vkreport::ReportControl(dlg);
  vkui::SetCtrlId(report, reportId);
  // A group box of 200 x 100 at (0, 0) gives a report at (10, 20) of 180 x 70.
  if (QWidget* box = dlg->findControl(group)) report->setGeometry(box->geometry().adjusted(10, 20, -10, -10));
  report->SetMultipleSelection(false);
  report->AllowEdit(false);
  report->SetAutoColumnSizing(widths == SummaryWidths::kShared);
  QFont font = report->font();
  font.setPixelSize(14);
  report->setFont(font);
  for (size_t i = 0; i < columns.size(); ++i) {
    auto* column = report->AddColumn(std::make_unique<vkreport::ReportColumn>(
        static_cast<int>(i), QString::fromUtf8(columns[i].caption), columns[i].width));
    column->SetHeaderAlignment(Qt::AlignCenter);
    column->SetAlignment(Qt::AlignCenter);
    column->SetSortable(false);
  }
  report->Populate();
  FitSummaryColumns(dlg, group, *report, widths);
  report->show();
  return report;
}

void FitSummaryColumns(VkControl::CDialogEx* dlg, int group, vkreport::ReportControl& report, SummaryWidths widths) {
  int total = 0;
  for (int i = 0; i < report.GetColumnCount(); ++i) {
    vkreport::ReportColumn* column = report.GetColumn(i);
    const int need = report.GetColumnTextWidth(i);
    // Hidden columns get their widths adjusted as well but take no part in the total.
    if (column->IsVisible()) total += need;
    if (widths == SummaryWidths::kShared)
      column->SetMinWidth(need);
    else if (column->GetWidth() < need)
      column->SetWidth(need);
  }
  if (widths != SummaryWidths::kShared) return;
  // Shared columns never scroll: when their texts need more than the report
  // holds (room kept for a vertical scroll bar), the report, its group box and
  // the page grow by the difference.
  const int room = report.width() - 2 * report.frameWidth() -
                   report.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, report.verticalScrollBar());
  // For example, a report 400 wide with a frame of 1 and a scroll bar of 16 has room for 382;
  // texts needing 402 give 20 extra. After growing by 20 the room is 402, so a repeated call
  // changes nothing. The page never shrinks back.
  const int extra = total - room;
  if (extra <= 0) return;
  dlg->setFixedWidth(dlg->width() + extra);
  if (QWidget* box = dlg->findControl(group)) box->resize(box->width() + extra, box->height());
  report.resize(report.width() + extra, report.height());
}

void FocusIfInFront(QWidget* widget) {
  if (!widget) return;
  // Only the nearest enclosing sub-window is checked. A widget outside any sub-window, or in one
  // without an area, gets the focus directly; when the area has no current sub-window, it does
  // not.
  for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
    auto* tab = qobject_cast<QMdiSubWindow*>(up);
    if (!tab) continue;
    if (QMdiArea* area = tab->mdiArea(); area && area->currentSubWindow() != tab) return;
    break;
  }
  widget->setFocus();
}

}  // namespace audiokit
