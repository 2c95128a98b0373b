#pragma once
// What the audio frame's module pages share: their alarm colours, grids set
// up over placeholders and sized to their cells, and read-only edits painted
// red while their text reports an error.
#include <QLineEdit>
#include <QString>
#include <functional>
#include <optional>
#include <span>

#include "corvane/status/StatusPageKit.h"
#include "vkdialog/DialogEx.h"
#include "vkdialog/MyCug.h"
#include "vkshared/ColorRef.h"
#include "vkshared/P2BoardRecords.h"

class CSliderCtrlEx;

namespace vkreport {
class ReportControl;
struct ReportItemMetrics;
}  // namespace vkreport

namespace audiokit {

// Fault cells of the status grids, link states and the detected port types.
inline constexpr COLORREF kFaultCell = RGB(255, 80, 80);
inline constexpr COLORREF kLinkUp = RGB(0, 254, 0);
inline constexpr COLORREF kNotInstalled = RGB(254, 254, 0);
inline constexpr COLORREF kDetectedMatch = RGB(80, 255, 80);
inline constexpr COLORREF kDetectedReserved = RGB(255, 255, 80);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kErrorEdit = RGB(255, 0, 0);
// The alternate rows of the editing grids and the cells they grey out.
inline constexpr COLORREF kLightGrey = RGB(220, 220, 220);
inline constexpr COLORREF kButtonFace = RGB(240, 240, 240);
// The text of cells that only show a value set elsewhere (the system's grey text).
inline constexpr COLORREF kShownOnlyText = RGB(109, 109, 109);

// The profile entry of the delay units the audio pages last used (0 frames
// at 29.97 Hz, 1 frames at 25 Hz, 2 milliseconds): read by the channel grid,
// written by the delay page and by the hosts when a page closes.
inline constexpr char kSettingsSection[] = "Settings";
inline constexpr char kLastUsedDelayUnits[] = "LastUsedDelayUnits";
int LastUsedDelayUnits();
void SaveLastUsedDelayUnits(int units);

// A grid in place of the placeholder: centred read-only cells by default.
void AttachStatusGrid(VkControl::CDialogEx* dlg, MyCug* grid, int placeholder);
// A status grid of one row ("Status") under a corner text, with one side
// heading column 90 wide and `cols` columns of `colWidth`, sized to its cells.
void SetupStatusGrid(VkControl::CDialogEx* dlg, MyCug* grid, int placeholder, const QString& corner, int cols,
                     int colWidth);
// Resizes the grid's window to its headings, columns and rows.
void FitGridToCells(MyCug* grid);
// The option a drop-list cell shows (its parameter while it has a text), -1
// for none or for a column the layout lacks (col < 0).
int ChosenOption(const MyCug* grid, int col, long row);
// The grid's full width at that height: rows taller than it bring the
// vertical scroll bar, and room for it keeps the last column whole.
int FullWidthAtHeight(MyCug* grid, int height);

// Paints the edit in the colour its text asks for, following every change
// of the text; no colour leaves the dialog's own.
void PaintByText(QLineEdit* edit, std::function<std::optional<COLORREF>(const QString&)> colourOf);
// Paints the read-only edit red while its text contains "Error" (case
// matters), else leaves the dialog's own colours.
void PaintRedOnError(QLineEdit* edit);
// Every read-only edit of the dialog.
void PaintRedOnErrorAll(VkControl::CDialogEx* dlg);

// The pages' "set to defaults" question; true on Yes.
bool ConfirmDefaults(VkControl::CDialogEx& dlg);

// Whether an edit page holds the board's own records. A record that has not
// arrived is the hosts' zeroed buffer, whose board number 0 is no board's:
// received records are kept under their own number, never under 0.
bool HoldsBoardRecords(const p2_present_board_data& board, const p2_present_board_parameter_data& params);
// Whether the edited record differs from the applied one; never while the
// page lacks the board's records, so that they replace the page when they
// arrive (edits of a zeroed record are no edits of the board).
bool HasPendingEdits(const p2_present_board_data& board, const p2_present_board_parameter_data& edited,
                     const p2_present_board_parameter_data& applied);
// The edit pages' "Apply": the page saves its grid into the edited record
// (save); the edited block, as far as its data length, goes over the board
// record's block, so that the board record handed on carries the edits, but
// the board record keeps its status fields (in the layout the flag names):
// an Apply changes settings, never the health the board reported. The
// edited record becomes the applied one, and both go to the board (send).
// Without the board's records nothing happens: a zeroed record sent would
// overwrite the board's settings.
void ApplyBoardEdits(p2_present_board_data& board, p2_present_board_parameter_data& edited,
                     p2_present_board_parameter_data& applied, int enhanced, const std::function<void()>& save,
                     const std::function<void(p2_present_board_data*, p2_present_board_parameter_data*)>& send);

// A power supply's two flags: installed when either is set; then its power
// text follows the first flag and its fan text the second (`good` when set,
// else "Error"); with both clear both texts are "N/A".
bool IsSupplyInstalled(bool first, bool second);
QString SupplyPowerText(bool first, bool second);
QString SupplyFanText(bool first, bool second, const QString& good);

// The temperature gauge over the placeholder of that id, which it replaces
// and whose id it takes: scale 0, 10, 60, 70 in "˚C", caption "Temperature".
CSliderCtrlEx* ReplaceWithTemperatureGauge(VkControl::CDialogEx* dlg, int placeholder);

// A state cell of the summary reports: always bold, its text red when it
// is exactly "Error" and yellow when exactly "N/A".
void StateCellMetrics(const QString& text, vkreport::ReportItemMetrics& metrics);

// One column of the summary reports.
struct SummaryColumn {
  const char* caption;
  int width;
};
// How the columns of a summary report take the report's width.
enum class SummaryWidths {
  // The columns share the report's width in proportion to their widths, each
  // at least as wide as its texts; the page grows when they need more.
  kShared,
  // Each column keeps its width, or its texts' width when they need more;
  // the report scrolls when the columns need more than there is.
  kAtLeast,
};
// A read-only report inside the group box (10 pixels in, 20 at the top):
// single selection, no editing, centred columns that do not sort, text and
// captions 14 pixels high.
vkreport::ReportControl* CreateSummaryReport(VkControl::CDialogEx* dlg, int group, int reportId,
                                             std::span<const SummaryColumn> columns, SummaryWidths widths);
// Widens the columns of the report in the group box to their heading and
// rows' texts (after rows change): no text of a summary is cut.
void FitSummaryColumns(VkControl::CDialogEx* dlg, int group, vkreport::ReportControl& report, SummaryWidths widths);

// Gives the widget the focus when its page is in front: a page in a
// background tab that took the focus after a refresh would bring its tab to
// the front over the one the user is looking at.
void FocusIfInFront(QWidget* widget);

}  // namespace audiokit
