/*
 * Turns the grid control's event hooks into MyCugNotify records for the nearest parent that
 * implements MyCugNotifyReceiver. Notify calls that parent directly and hands back its answer, so
 * rectangle, point and character pointers in the words need to live only for the call. The end of
 * an edit and a button click are posted instead and reach the parent later. Key hooks move the
 * current cell or start an edit. Highlight, column and enabled colours are all written into the
 * cells' own back colour, so whichever is written last replaces the others.
 */
#include "vkdialog/MyCug.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "vkdialog/DialogBase.h"
#include "vkdialog/ModalSeam.h"
#include "vkdialog/VkRegisteredMessages.h"
#include "vkshared/messages.h"

using vkgrid::GridCell;

MyCug::MyCug(QWidget* parent) : vkgrid::GridCtrl(parent) {
  // The current cell is shown highlighted, and an edit is committed, not
  // cancelled, when the focus moves out of the grid.
  SetCurrentCellMode(vkgrid::kCellModeHighlight);
  SetCancelMode(false);
  // A virtual call made while the base constructor ran could not reach this class's
  // OnGetDefBackColor; from here on it can.
  UpdateDefBackColor();
}

MyCug::~MyCug() { DetachHandle(); }

// --- notifications to the parent -----------------------------------------------------

QWidget* MyCug::NotifyReceiver() const {
  // Containers in between that do not implement the interface are passed over. The result is a
  // QWidget, so a caller can cast it to the notify interface or to MessageTarget, whichever it
  // needs.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (dynamic_cast<MyCugNotifyReceiver*>(w)) return w;
  return nullptr;
}

// Runs the parent's handler before returning. Without a receiver the answer is 0, which the hooks
// that ask for permission take as consent.
platform::LRESULT MyCug::Notify(int code, intptr_t w1, intptr_t w2, intptr_t w3, intptr_t w4, intptr_t w5) {
  auto* receiver = dynamic_cast<MyCugNotifyReceiver*>(NotifyReceiver());
  if (!receiver) return 0;
  MyCugNotify n;
  n.hdr.hwndFrom = GetSafeHwnd();
  n.hdr.idFrom = vkui::CtrlId(this);
  n.hdr.code = code;
  n.word1 = w1;
  n.word2 = w2;
  n.word3 = w3;
  n.word4 = w4;
  n.word5 = w5;
  n.grid = this;
  return receiver->OnGridNotify(n);
}

// The cell that was left is stored before the parent is told, because SortByColumn sends it again,
// possibly from inside the parent's handler.
void MyCug::OnCellChange(int oldCol, int newCol, long oldRow, long newRow) {
  m_nPrevCol = oldCol;
  m_nPrevRow = oldRow;
  Notify(MYCUG_CELLCHANGE, oldCol, oldRow, newCol, newRow);
}

bool MyCug::IsButtonCell(int col, long row) const {
  GridCell cell;
  // The index is tested first: it stays -1 until the dialog adds the button type, and then no cell
  // counts as a button.
  return m_nButtonIndex >= 0 && GetCellIndirect(col, row, &cell) == vkgrid::kSuccess &&
         cell.GetCellType() == m_nButtonIndex;
}

void MyCug::UnhighlightCell(int col, long row) {
  if (IsButtonCell(col, row)) return;
  GridCell cell;
  // The whole cell is read, changed and written back, so its text and other settings stay; when
  // the read fails nothing is written.
  if (GetCell(col, row, &cell) != vkgrid::kSuccess) return;
  cell.ClearBackColor();
  SetCell(col, row, &cell);
}

void MyCug::OnRowChange(long oldRow, long newRow) {
  // Only the value 1 turns the highlight on. A row of -1 means there is none: a change from -1 to
  // 0 only paints row 0. The old row is restored before the new one is painted, so the highlight
  // survives if both are the same row.
  if (m_nRowHighlight != 1) return;
  EnableUpdate(false);
  for (int col = 0; col < ColCount(); ++col) {
    if (oldRow >= 0) UnhighlightCell(col, oldRow);
    if (newRow >= 0 && !IsButtonCell(col, newRow)) QuickSetBackColor(col, newRow, kGridCurrentRow);
  }
  EnableUpdate(true);
}

void MyCug::OnSetFocus(int) {
  // Without a current cell (-1, -1) the focus goes to cell (0, 0). The move comes before the
  // notification, so that the parent can rely on the current cell when it hears of the focus.
  GotoCell(std::max(CurrentCol(), 0), std::max(CurrentRow(), 0L));
  Notify(MYCUG_SETFOCUS);
}

void MyCug::OnKillFocus(int) { Notify(MYCUG_KILLFOCUS); }

void MyCug::OnLClicked(int col, long row, int updn, const QRect& rect, const QPoint& point) {
  Notify(MYCUG_LCLICK, col, row, updn, reinterpret_cast<intptr_t>(&rect), reinterpret_cast<intptr_t>(&point));
}

void MyCug::OnRClicked(int col, long row, int updn, const QRect& rect, const QPoint& point) {
  Notify(MYCUG_RCLICK, col, row, updn, reinterpret_cast<intptr_t>(&rect), reinterpret_cast<intptr_t>(&point));
}

void MyCug::OnDClicked(int col, long row, const QRect& rect, const QPoint& point) {
  // The parent hears of the double click first, and its answer is not used here; an edit is
  // refused through MYCUG_EDITSTART.
  Notify(MYCUG_DCLICK, col, row, 0, reinterpret_cast<intptr_t>(&rect), reinterpret_cast<intptr_t>(&point));
  StartEdit();
}

void MyCug::OnTopHeadingDClicked(int col, long row, const QRect& rect, const QPoint& point) {
  Notify(MYCUG_THDCLICK, col, row, 0, reinterpret_cast<intptr_t>(&rect), reinterpret_cast<intptr_t>(&point));
}

void MyCug::OnTopHeadingClicked(int col, long, int updn) {
  // Acts on updn 0, the release, and ignores the press. An empty grid is left out because the
  // range below would end at row -1.
  if (updn || col < 0 || RowCount() == 0) return;
  ClearSelections();
  GotoCell(col, 0);
  SelectRange(col, 0, col, RowCount() - 1);
  RedrawAll();
}

void MyCug::OnSideHeadingClicked(int, long row, int updn) {
  if (updn || row < 0 || ColCount() == 0) return;
  GotoCell(0, row);
  ClearSelections();
  SelectRange(0, row, ColCount() - 1, row);
  RedrawAll();
}

void MyCug::OnCornerClicked(int updn) {
  // Both counts must be above zero, or the range over the whole grid would end at -1.
  if (updn || ColCount() == 0 || RowCount() == 0) return;
  ClearSelections();
  GotoCell(0, 0);
  SelectRange(0, 0, ColCount() - 1, RowCount() - 1);
  RedrawAll();
}

bool MyCug::OnMenuStart(int col, long row, int section) {
  // The parent empties and fills the menu; the menu always opens.
  Notify(MYCUG_MENUSTART, col, row, section, 0);
  return true;
}

void MyCug::OnMenuCommand(int col, long row, int section, int item) {
  Notify(MYCUG_MENUCOMMAND, col, row, section, item);
}

void MyCug::OnSetCell(int col, long row, GridCell* cell) {
  Notify(MYCUG_SETCELL, col, row, reinterpret_cast<intptr_t>(cell));
}

COLORREF MyCug::OnGetDefBackColor(int) { return kGridOutsideGrey; }

void MyCug::DrawFocusRect(QPainter& p, const QRect& r) const {
  // One pixel inside the cell's right and bottom edges.
  p.setPen(QPen(Qt::black, 1, Qt::DotLine));
  p.setBrush(Qt::NoBrush);
  // With a one-pixel pen drawRect covers one pixel more than the given width: a cell 50 wide
  // starting at 0 gets a rectangle of 48, drawn from 0 to 48, and column 49 stays free.
  p.drawRect(QRect(r.left(), r.top(), r.width() - 2, r.height() - 2));
}

// --- keys -----------------------------------------------------------------------------------

bool MyCug::GoToTarget(int col, long row) {
  // A move to the cell that is already current uses up the key but leaves an existing selection as
  // it is.
  if (col == CurrentCol() && row == CurrentRow()) return true;
  // With multiple selection, the selection shrinks to the target cell, so that the old block does
  // not stay marked after the move.
  if (IsMultiSelect()) {
    ClearSelections();
    SelectRange(col, row, col, row);
  }
  GotoCell(col, row);
  return true;
}

// Answers true when the key has been dealt with and false to leave it to the grid's own handling.
// The current column and row may be -1, which is why the targets below are raised to 0.
bool MyCug::OnKeyDown(int* vk, Qt::KeyboardModifiers mods, bool processed) {
  if (processed) return true;
  const int lastCol = ColCount() - 1;
  const long lastRow = RowCount() - 1;
  const int col = CurrentCol();
  const long row = CurrentRow();
  const bool ctrl = mods & Qt::ControlModifier;
  switch (*vk) {
    case vkgrid::VK_DELETE:
      // The parent does the deleting, if any; the cell redrawn is the one that was current before
      // its handler ran.
      Notify(MYCUG_DELETEKEY);
      RedrawCell(col, row);
      return true;
    case vkgrid::VK_TAB:
      // Tab walks the cells row by row and stays inside the grid. With 3 columns and 5 rows, it
      // goes from (2, 1) to (0, 2), and from the last cell (2, 4) to (0, 4). Shift+Tab goes from
      // (0, 2) to (2, 1), and from (0, 0) to (2, 0).
      if (lastCol < 0 || lastRow < 0) return true;
      if (!(mods & Qt::ShiftModifier)) {
        if (col < lastCol) return GoToTarget(col + 1, std::max(row, 0L));
        return GoToTarget(0, row < lastRow ? row + 1 : std::max(row, 0L));
      }
      if (col > 0) return GoToTarget(col - 1, std::max(row, 0L));
      return GoToTarget(lastCol, row > 0 ? row - 1 : 0);
    case vkgrid::VK_END:
      // End goes to the last row only from the last column, and Home to the first row only from
      // the first column; elsewhere, and with Ctrl held, the grid handles them.
      if (col == lastCol && lastRow >= 0 && !ctrl) return GoToTarget(col, lastRow);
      return false;
    case vkgrid::VK_HOME:
      if (col == 0 && lastRow >= 0 && !ctrl) return GoToTarget(0, 0);
      return false;
    case vkgrid::VK_LEFT:
      // Ctrl with an arrow jumps to the edge of the grid in that direction and keeps the other
      // coordinate.
      if (ctrl && lastCol >= 0) return GoToTarget(0, std::max(row, 0L));
      return false;
    case vkgrid::VK_UP:
      if (ctrl && lastRow >= 0) return GoToTarget(std::max(col, 0), 0);
      return false;
    case vkgrid::VK_RIGHT:
      if (ctrl && lastCol >= 0) return GoToTarget(lastCol, std::max(row, 0L));
      return false;
    case vkgrid::VK_DOWN:
      if (ctrl && lastRow >= 0) return GoToTarget(std::max(col, 0), lastRow);
      return false;
    default:
      return false;
  }
}

void MyCug::OnKeyUp(int* vk, Qt::KeyboardModifiers, bool) {
  // Type-ahead in read-only columns: the next row whose text begins with the
  // key's character.
  const int key = *vk;
  if (key == 0 || key == vkgrid::VK_TAB || (key >= vkgrid::VK_END && key <= vkgrid::VK_DOWN)) return;
  const int col = CurrentCol();
  const long rows = RowCount();
  GridCell def;
  // The read-only flag is taken from the column's default, not from the current cell, so a single
  // locked cell in an editable column does not start a search.
  if (col < 0 || rows == 0 || GetColDefault(col, &def) != vkgrid::kSuccess || !def.GetReadOnly()) return;
  const QChar ch(static_cast<char16_t>(key));
  // The search starts below the current row and wraps round: with 5 rows and row 3 current it
  // looks at 4, 0, 1, 2 and stops on reaching 3. With no current row, start is -1 and the first
  // row looked at is 0.
  const long start = std::max(CurrentRow(), -1L);
  for (long i = 1; i <= rows; ++i) {
    const long r = (start + i) % rows;
    if (r == start) break;
    const QString text = QuickGetText(col, r);
    if (text.startsWith(ch, Qt::CaseSensitive)) {
      GotoCell(col, r);
      RedrawAll();
      return;
    }
  }
}

void MyCug::OnCharDown(int32_t* ch, bool processed) {
  if (processed || *ch == vkgrid::VK_TAB || *ch == vkgrid::VK_ESCAPE) return;
  StartEdit(*ch);
}

// --- editing ---------------------------------------------------------------------------------

bool MyCug::OnEditStart(int col, long row, QWidget* edit) {
  GridCell cell;
  // Only plain text cells open the editor; for the other types the parent is not even asked.
  if (GetCellIndirect(col, row, &cell) != vkgrid::kSuccess || cell.GetCellType() != vkgrid::kCellTypeText) return false;
  return Notify(MYCUG_EDITSTART, col, row, reinterpret_cast<intptr_t>(edit), 0, 0) != 1;
}

bool MyCug::OnEditVerify(int col, long row, QWidget* edit, int32_t* ch) {
  // Backspace and the point are accepted without asking, so a parent that filters characters does
  // not see these two.
  if (*ch == vkgrid::VK_BACK || *ch == '.') return true;
  return Notify(MYCUG_EDITVERIFY, col, row, reinterpret_cast<intptr_t>(edit), reinterpret_cast<intptr_t>(ch), 0) != 1;
}

bool MyCug::OnEditFinish(int col, long row, QWidget* edit, const QString&, bool cancelled) {
  if (cancelled) return true;
  // Posted: it arrives after the grid has stored the text; the parent reads
  // the cell. The record is freed with the message.
  auto* target = dynamic_cast<platform::MessageTarget*>(NotifyReceiver());
  // The receiver must also be a MessageTarget to get this code; one that is not hears nothing of
  // the finished edit.
  if (target) {
    MyCugNotify n;
    n.hdr.hwndFrom = GetSafeHwnd();
    n.hdr.idFrom = vkui::CtrlId(this);
    n.hdr.code = MYCUG_EDITFINISH;
    n.word1 = col;
    n.word2 = row;
    n.word3 = reinterpret_cast<intptr_t>(edit);
    n.grid = this;
    platform::PostMessage(target->GetSafeHwnd(), vkui::WM_NOTIFY, 0, 0, platform::MakePayload(n));
  }
  return true;
}

bool MyCug::OnEditContinue(int, long, int* newCol, long* newRow) {
  GotoCell(*newCol, *newRow);
  return false;
}

// --- cell types --------------------------------------------------------------------------------

bool MyCug::OnCellTypeNotify(int typeId, int col, long row, int msg, intptr_t param) {
  // Column and row travel in wParam and lParam. The click is posted, so the parent handles it
  // after this hook has returned.
  if (typeId == m_nButtonIndex && m_nButtonIndex >= 0 && msg == vkgrid::kButtonClicked) {
    if (auto* target = dynamic_cast<platform::MessageTarget*>(NotifyReceiver()))
      platform::PostMessage(target->GetSafeHwnd(), UWM_KOVA_CELLTYPE_BUTTON_PRESSED, static_cast<platform::WPARAM>(col),
                            static_cast<platform::LPARAM>(row));
  }
  // Types that were not added keep the index -1; the test for typeId >= 0 stops a negative id from
  // matching them.
  const bool extra =
      typeId >= 0 && (typeId == m_nSliderIndex || typeId == m_nRadioIndex || typeId == m_nSpinButtonIndex);
  if (typeId == vkgrid::kCellTypeDropList || extra ||
      (typeId == vkgrid::kCellTypeCheckBox && msg == vkgrid::kCheckBoxSet)) {
    // An answer of 1 returns before the choice is stored below. During this call GetCellParam
    // therefore still gives the drop list's previous index.
    if (Notify(MYCUG_CELLTYPE, typeId, col, row, msg, param) == 1) return false;
  }
  if (typeId == vkgrid::kCellTypeDropList && msg == vkgrid::kDropListSelect)
    SetCellParam(col, row, static_cast<long>(param));
  return true;
}

void MyCug::OnHitBottom(long numRows, long, long rowsFound) {
  // SetRowCount is virtual, so a derived grid colours the added rows as well. When no rows were
  // found the count stays as it is.
  if (rowsFound > 0) SetRowCount(numRows + rowsFound, false);
}

// --- helpers -----------------------------------------------------------------------------------

int MyCug::SetCellReadOnly(int col, long row, bool readOnly) { return QuickSetReadOnly(col, row, readOnly); }

// A cell that cannot be read gives 0, the same as a stored 0.
long MyCug::GetCellParam(int col, long row) const {
  GridCell cell;
  return GetCell(col, row, &cell) == vkgrid::kSuccess ? cell.GetParam() : 0;
}

int MyCug::SetCellParam(int col, long row, long value) { return QuickSetParam(col, row, value); }

int MyCug::GetCellNumber(int col, long row) const {
  GridCell cell;
  if (GetCell(col, row, &cell) != vkgrid::kSuccess) return 0;
  // Fractions are cut towards zero: 2.9 gives 2 and -2.9 gives -2. The first test is written
  // negated so that NaN, which fails every comparison, ends at the minimum instead of reaching the
  // cast.
  const double v = std::trunc(cell.GetNumber());
  // Out-of-range values are clamped rather than converted undefined.
  if (!(v >= std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

// Returns 0 on success and also, changing nothing, when the cell is no drop list; 1 when the index
// is outside the options; kError when the cell cannot be read.
int MyCug::SelectDropListItem(int col, long row, int index) {
  GridCell cell;
  if (GetCellIndirect(col, row, &cell) != vkgrid::kSuccess) return vkgrid::kError;
  if (cell.GetCellType() != vkgrid::kCellTypeDropList) return 0;
  const QStringList options = vkgrid::LabelOptions(cell.GetLabelText());
  if (index < 0 || index >= options.size()) return 1;
  GridCell own;
  GetCell(col, row, &own);
  // Text and parameter are set together, so the shown option and its stored index stay in step.
  own.SetText(options[index]);
  own.SetParam(index);
  SetCell(col, row, &own);
  return 0;
}

void MyCug::RefuseEdit(int col, long row, const QString& reason) {
  // Redraw and move come before the box, because the box holds up this call until the user closes
  // it and the cell should be right by then.
  RedrawCell(col, row);
  GotoCell(col, row);
  if (!reason.isEmpty()) vkui::Modal().MessageBox(this, reason, QString(), MB_OK);
}

void MyCug::RefuseEdit(int col, long row, const QString& reason, const QString& stored) {
  // The stored value must be back in the cell before the shared overload redraws it.
  QuickSetText(col, row, stored);
  RefuseEdit(col, row, reason);
}

void MyCug::RefuseEdit(int col, long row, const QString& reason, double stored) {
  QuickSetNumber(col, row, stored);
  RefuseEdit(col, row, reason);
}

int MyCug::ClearCell(int col, long row) {
  GridCell cell;
  if (GetCell(col, row, &cell) != vkgrid::kSuccess) return vkgrid::kError;
  cell.SetText(QString());
  // -1 is an index SelectDropListItem never stores, so an emptied cell differs from one with
  // option 0 chosen.
  cell.SetParam(-1);
  return SetCell(col, row, &cell);
}

// Both ends are included. A failing cell does not stop the loop; the rest are still cleared and
// the result is kError. A range whose end lies before its start does nothing and succeeds.
int MyCug::ClearCellRange(int startCol, long startRow, int endCol, long endRow) {
  int result = vkgrid::kSuccess;
  for (long row = startRow; row <= endRow; ++row)
    for (int col = startCol; col <= endCol; ++col)
      if (ClearCell(col, row) != vkgrid::kSuccess) result = vkgrid::kError;
  return result;
}

void MyCug::ClearAllCells() {
  for (long row = 0; row < RowCount(); ++row)
    for (int col = 0; col < ColCount(); ++col) ClearCell(col, row);
}

// Returns kError for a column outside the grid, 1 if at least one cell could not be coloured,
// otherwise 0.
int MyCug::SetColumnBackColor(int col, COLORREF color) {
  if (col < 0 || col >= ColCount()) return vkgrid::kError;
  int result = 0;
  for (long row = 0; row < RowCount(); ++row)
    if (QuickSetBackColor(col, row, color) != vkgrid::kSuccess) result = 1;
  return result;
}

void MyCug::ClearCellBackColors() {
  for (long row = 0; row < RowCount(); ++row) {
    for (int col = 0; col < ColCount(); ++col) {
      GridCell cell;
      GetCell(col, row, &cell);
      cell.ClearBackColor();
      SetCell(col, row, &cell);
    }
  }
}

// Searches from the bottom and looks at text only, so a row with just a parameter or a colour
// counts as unused. The result is -1 when no cell has text.
long MyCug::GetLastUsedRow() const {
  for (long row = RowCount() - 1; row >= 0; --row)
    for (int col = 0; col < ColCount(); ++col)
      if (!QuickGetText(col, row).isEmpty()) return row;
  return -1;
}

bool MyCug::IsRowVisible(long row) const { return row >= TopRow() && row <= BottomRow() && row >= 0; }

int MyCug::SortByColumn(int col, long rows, int flags) {
  // Only the first rows rows are sorted; the count is then set to that number, which drops
  // whatever lay below them.
  const int result = SortBy(col, flags, 0, rows - 1);
  SetRowCount(rows, true);
  RedrawAll();
  // Sorting can put other data under the current cell without moving it, so the last cell change
  // is reported again with the current cell as the new one.
  OnCellChange(m_nPrevCol, CurrentCol(), m_nPrevRow, CurrentRow());
  return result;
}

int MyCug::GetTotalRowsHeight() const {
  // A heading of 20 and three rows of 18 give 20 + 54 + 4 = 78.
  int total = TopHeadingHeight();
  for (long row = 0; row < RowCount(); ++row) total += RowHeight(row);
  return total + 4;
}

int MyCug::GetTotalColsWidth() const {
  int total = SideHeadingWidth();
  for (int col = 0; col < ColCount(); ++col) total += ColWidth(col);
  return total + 4;
}

int MyCug::GetFullHeight() const { return GetTotalRowsHeight() + HScrollHeight(); }

int MyCug::GetFullWidth() const { return GetTotalColsWidth() + VScrollWidth(); }

int MyCug::FitHeightToRows(int limit) const {
  int total = TopHeadingHeight() + HScrollHeight();
  for (long row = 0; row < RowCount(); ++row) {
    // Adds whole rows while the sum stays below the limit; the 4 is added afterwards and not
    // compared. With a heading of 20, no scroll bar, rows of 20 and a limit of 100, the sum goes
    // 40, 60, 80 and stops, giving 84.
    if (total + RowHeight(row) >= limit) break;
    total += RowHeight(row);
  }
  return total + 4;
}

int MyCug::FitWidthToCols(int limit) const {
  int total = SideHeadingWidth() + VScrollWidth();
  for (int col = 0; col < ColCount(); ++col) {
    // The same rule as in FitHeightToRows, with whole columns.
    if (total + ColWidth(col) >= limit) break;
    total += ColWidth(col);
  }
  return total + 4;
}

platform::LRESULT MyCug::HandleMessage(platform::Message& m) {
  if (m.msg == vkmsg::WM_MYCUG_ENABLE) {
    // The grid stays enabled as a window; only its cells change colour.
    const COLORREF color = m.wParam ? kGridWhite : kGridDisabledGrey;
    // Every cell is overwritten, including the highlighted row, striped rows and button cells.
    for (long row = 0; row < RowCount(); ++row)
      for (int col = 0; col < ColCount(); ++col) QuickSetBackColor(col, row, color);
    RedrawAll();
    return 0;
  }
  return 0;
}
