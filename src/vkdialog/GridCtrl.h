#pragma once
// The grid kit: a table of cells over QTableView and a model, with headings
// (top heading row -1, side heading column -1, corner -1/-1), cell types,
// a current cell, multiple selection in blocks, in-cell editing with start,
// verify and finish steps, sorting, a pop-up menu and notifications that a
// derived grid overrides. Columns and rows are 0-based.
#include <QTableView>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "vkdialog/GridCell.h"
#include "vkdialog/GridCellTypes.h"
#include "vkdialog/ModalSeam.h"

class QLineEdit;
class QListWidget;

namespace vkgrid {

// Sections of the grid (menus, focus).
inline constexpr int kSectionGrid = 1;
inline constexpr int kSectionTopHeading = 2;
inline constexpr int kSectionSideHeading = 3;
inline constexpr int kSectionCorner = 4;

// Sort flags.
inline constexpr int kSortAscending = 1;
inline constexpr int kSortDescending = 2;

// Find flags.
inline constexpr int kFindExact = 0;
inline constexpr int kFindPartial = 1;
inline constexpr int kFindNoCase = 2;

// Current-cell modes (bits).
inline constexpr int kCellModeFocusRect = 1;
inline constexpr int kCellModeHighlight = 2;

// Windows virtual-key codes the grid reports for keys.
inline constexpr int VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
                     VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23,
                     VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D,
                     VK_DELETE = 0x2E, VK_F2 = 0x71, VK_F4 = 0x73;
// The virtual-key code of a Qt key (letters upper case, digits as digits); 0
// when the key has none.
int VirtualKeyOf(int qtKey);

struct Block {
  int startCol = 0;
  long startRow = 0;
  int endCol = 0;
  long endRow = 0;
  bool Contains(int col, long row) const {
    return col >= startCol && col <= endCol && row >= startRow && row <= endRow;
  }
};

class GridModel;
class GridEdit;

class GridCtrl : public QTableView {
  Q_OBJECT

 public:
  explicit GridCtrl(QWidget* parent = nullptr);
  ~GridCtrl() override;

  // Takes the place, size and id of the placeholder control ctrlId below
  // dialog (the placeholder is hidden and loses its id). kError when there
  // is no such control.
  int AttachGrid(QWidget* dialog, int ctrlId);

  // Cell types: adds one and returns its id (3 and up); the type is not owned.
  int AddCellType(CellType* type);
  CellType* GetCellType(int id) const;

  // Rows and columns.
  virtual int SetRowCount(long rows, bool redraw = true);
  long RowCount() const { return static_cast<long>(cells_.size()); }
  int SetColCount(int cols, bool redraw = true);
  int ColCount() const { return cols_; }
  int DeleteRow(long row);
  // Growth when the cursor moves past the last row: at most step rows at a
  // time, never beyond max (0: no growth).
  void SetMaxRows(long max) { maxRows_ = max; }
  long MaxRows() const { return maxRows_; }
  void SetRowGrowStep(long step) { growStep_ = step; }

  // Headings: at most one heading row and column are shown.
  void SetTopHeadingRows(int rows);
  int TopHeadingRows() const { return thRows_; }
  void SetSideHeadingCols(int cols);
  int SideHeadingCols() const { return shCols_; }
  void SetTopHeadingHeight(int px);
  // The heading row's height, 0 when it is not shown.
  int TopHeadingHeight() const;
  void SetSideHeadingWidth(int px);
  int SideHeadingWidth() const;

  // Sizes.
  void SetDefColWidth(int px);
  int DefColWidth() const { return defColWidth_; }
  int SetColWidth(int col, int px);  // col -1: the side heading
  int ColWidth(int col) const;
  void SetDefRowHeight(int px);
  int SetRowHeight(long row, int px);
  int RowHeight(long row) const;
  // The scroll bars' sizes when they are shown, else 0.
  int HScrollHeight() const;
  int VScrollWidth() const;

  // Cells. GetCell gives the cell's own properties, GetCellIndirect merges
  // the column's and the grid's defaults in. SetCell calls OnSetCell first.
  int GetCell(int col, long row, GridCell* cell) const;
  int GetCellIndirect(int col, long row, GridCell* cell) const;
  int SetCell(int col, long row, const GridCell* cell);
  void SetGridDefault(const GridCell& cell);
  const GridCell& GridDefault() const { return gridDefault_; }
  int SetColDefault(int col, const GridCell& cell);
  int GetColDefault(int col, GridCell* cell) const;
  void SetHeadingDefault(const GridCell& cell);
  bool IsValidCell(int col, long row) const;

  int QuickSetText(int col, long row, const QString& text);
  QString QuickGetText(int col, long row) const;
  int QuickSetNumber(int col, long row, double value);
  int QuickSetParam(int col, long row, long value);
  int QuickSetBackColor(int col, long row, COLORREF color);
  int QuickSetTextColor(int col, long row, COLORREF color);
  int QuickSetCellType(int col, long row, int type);
  int QuickSetCellTypeEx(int col, long row, long style);
  int QuickSetLabelText(int col, long row, const QString& label);
  int QuickSetAlignment(int col, long row, short align);
  int QuickSetFont(int col, long row, const QFont& font);
  int QuickSetReadOnly(int col, long row, bool readOnly);
  int JoinCells(int startCol, long startRow, int endCol, long endRow);

  // The current cell (-1 in a heading or when there is none).
  int CurrentCol() const { return curCol_; }
  long CurrentRow() const { return curRow_; }
  int GotoCell(int col, long row);
  long TopRow() const;
  long BottomRow() const;
  void SetCurrentCellMode(int mode) { cellMode_ = mode; }

  // Selection: blocks in the order they were made. Without any block the
  // current cell counts as the one block.
  void SetMultiSelect(bool on);
  bool IsMultiSelect() const { return multiSelect_; }
  int SelectRange(int startCol, long startRow, int endCol, long endRow);
  void ClearSelections();
  std::vector<Block> SelectedBlocks() const;
  int SelectedBlockCount() const { return static_cast<int>(SelectedBlocks().size()); }
  bool IsSelected(int col, long row) const;
  // The selected cells' texts: a tab between cells, a line feed between rows.
  QString SelectionText() const;
  // kError when the clipboard did not take the text.
  int CopySelected();
  // Puts the text on the clipboard; false when the clipboard does not hold it
  // afterwards (another program kept it).
  static bool SetClipboardText(const QString& text);
  static QString ClipboardText(bool* hasText = nullptr);
  // Writes clipboard text instead of the system clipboard (tests); an empty
  // function restores the system clipboard.
  using ClipboardWriter = std::function<bool(const QString&)>;
  static void SetClipboardWriter(ClipboardWriter writer);

  // Editing of the current cell, optionally started with a first character.
  int StartEdit(int32_t firstChar = 0);
  bool IsEditing() const { return editing_; }
  QLineEdit* EditCtrl() const;
  // True: losing the focus cancels an edit; false: it commits it.
  void SetCancelMode(bool cancelOnFocusLoss) { cancelOnFocusLoss_ = cancelOnFocusLoss; }

  void RedrawAll();
  void RedrawCell(int col, long row);
  void RedrawRow(long row);
  void EnableUpdate(bool on);

  // Sorts rows first to last by the column: numbers by value, then texts by
  // character codes, then cells without text; kSortDescending reverses it.
  int SortBy(int col, int flags, long firstRow, long lastRow);
  // The first row from startRow down whose text in col matches; -1 if none.
  long FindInColumn(int col, const QString& text, long startRow, int flags = kFindExact) const;

  // Pop-up menu, filled while OnMenuStart runs.
  void EnableMenu(bool on) { menuEnabled_ = on; }
  void EmptyMenu() { menu_.clear(); }
  int AddMenuItem(int id, const QString& text);
  const std::vector<vkui::MenuItem>& MenuItems() const { return menu_; }

  // The first count columns stay in place while the grid scrolls sideways.
  int LockColumns(int count);
  int LockedColumns() const { return lockedCols_; }

  // Used by the cell types.
  bool NotifyCellType(int typeId, int col, long row, int msg, intptr_t param);
  void OpenDropList(int col, long row);
  void ChooseDropListItem(int col, long row, int index);
  QListWidget* DropList() const { return dropList_; }
  void SetPressedCell(int col, long row);
  QRect CellRect(int col, long row) const;
  // Paints the area outside the cells in OnGetDefBackColor's colour.
  void UpdateDefBackColor();
  // The cell under a point of the viewport; false outside the cells.
  bool CellAt(const QPoint& viewportPos, int* col, long* row) const;

 protected:
  // Notifications of the kit; the defaults do nothing and allow everything.
  virtual void OnSetup() {}
  virtual void OnCellChange(int oldCol, int newCol, long oldRow, long newRow);
  virtual void OnRowChange(long oldRow, long newRow);
  virtual void OnColChange(int oldCol, int newCol);
  virtual void OnSetFocus(int section);
  virtual void OnKillFocus(int section);
  virtual void OnLClicked(int col, long row, int updn, const QRect& rect, const QPoint& point);
  virtual void OnRClicked(int col, long row, int updn, const QRect& rect, const QPoint& point);
  virtual void OnDClicked(int col, long row, const QRect& rect, const QPoint& point);
  virtual void OnTopHeadingClicked(int col, long row, int updn);
  virtual void OnTopHeadingDClicked(int col, long row, const QRect& rect, const QPoint& point);
  virtual void OnSideHeadingClicked(int col, long row, int updn);
  virtual void OnCornerClicked(int updn);
  // Key pressed in the grid before the kit moves; returns processed.
  virtual bool OnKeyDown(int* vk, Qt::KeyboardModifiers mods, bool processed);
  virtual void OnKeyUp(int* vk, Qt::KeyboardModifiers mods, bool processed);
  // A character typed in the grid (not in the editor).
  virtual void OnCharDown(int32_t* ch, bool processed);
  virtual bool OnEditStart(int col, long row, QWidget* edit);
  virtual bool OnEditVerify(int col, long row, QWidget* edit, int32_t* ch);
  virtual bool OnEditFinish(int col, long row, QWidget* edit, const QString& text, bool cancelled);
  // An edit ended with a navigation key towards *newCol/*newRow; true starts
  // editing there.
  virtual bool OnEditContinue(int oldCol, long oldRow, int* newCol, long* newRow);
  virtual bool OnCellTypeNotify(int typeId, int col, long row, int msg, intptr_t param);
  virtual void OnHitBottom(long numRows, long rowsPast, long rowsFound);
  virtual bool OnMenuStart(int col, long row, int section);
  virtual void OnMenuCommand(int col, long row, int section, int item);
  virtual void OnSetCell(int col, long row, GridCell* cell);
  // Colour of the grid area outside the cells.
  virtual COLORREF OnGetDefBackColor(int section);
  virtual void DrawFocusRect(QPainter& p, const QRect& cellRect) const;

  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  friend class GridModel;
  friend class GridDelegate;
  friend class GridEdit;

  void PaintCell(QPainter& p, const QRect& rect, int col, long row) const;
  const GridCell* CellPtr(int col, long row) const;
  GridCell* CellPtr(int col, long row);
  bool MoveTo(int col, long row, Qt::KeyboardModifiers mods);
  long GrowForCursor(long rowsPast);
  void FinishEdit(bool cancelled, int continueKey = 0, Qt::KeyboardModifiers mods = Qt::NoModifier);
  void PositionEditor();
  void ShowMenu(int col, long row, int section, const QPoint& globalPos);
  void FocusChanged(QWidget* old, QWidget* now);
  bool OwnsWidget(const QWidget* w) const;
  void ApplyHeadings();
  // Repaints the heading sections first..last of one heading.
  void RedrawHeadings(Qt::Orientation o, int first, int last);
  void UpdateFrozenView();
  void DeleteFrozenView();
  void CloseDropList();

  GridModel* model_;
  int cols_ = 0;
  std::vector<std::vector<GridCell>> cells_;  // [row][col]
  std::vector<GridCell> topHeading_;          // [col + 1]; [0] is the corner
  std::vector<GridCell> sideHeading_;         // [row]
  std::vector<GridCell> colDefaults_;
  GridCell gridDefault_;
  GridCell headingDefault_;
  std::vector<CellType*> types_;
  std::unique_ptr<CellType> textType_, dropListType_, checkBoxType_;

  int defColWidth_ = 75;
  int defRowHeight_ = 20;
  std::vector<int> colWidths_;
  std::vector<int> rowHeights_;
  int thRows_ = 1, shCols_ = 1;
  int thHeight_ = 20, shWidth_ = 30;
  long maxRows_ = 0, growStep_ = 0;

  int curCol_ = -1;
  long curRow_ = -1;
  int cellMode_ = kCellModeFocusRect;
  bool multiSelect_ = false;
  std::vector<Block> blocks_;
  int anchorCol_ = -1;
  long anchorRow_ = -1;
  bool dragging_ = false;
  int pressCol_ = -1;
  long pressRow_ = -1;
  int pressedButtonCol_ = -1;
  long pressedButtonRow_ = -1;

  GridEdit* edit_ = nullptr;
  bool editing_ = false;
  bool finishing_ = false;
  int editCol_ = -1;
  long editRow_ = -1;
  bool cancelOnFocusLoss_ = true;

  bool menuEnabled_ = false;
  std::vector<vkui::MenuItem> menu_;
  int lockedCols_ = 0;
  QTableView* frozen_ = nullptr;
  QListWidget* dropList_ = nullptr;
  int dropCol_ = -1;
  long dropRow_ = -1;
  bool hasFocus_ = false;
  bool hitOverride_ = false;  // a click forwarded from the locked columns
  int hitCol_ = -1;
  long hitRow_ = -1;
};

}  // namespace vkgrid
