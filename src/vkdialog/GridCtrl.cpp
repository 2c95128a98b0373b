/*
 * Implements a spreadsheet-like grid on top of QTableView, with its own store of cells, headings,
 * sizes, current cell and selection. The Qt model only forwards counts and texts from that store,
 * and the delegate hands painting back to the grid, which resolves a cell's defaults and lets a
 * cell type object draw it. Keys and clicks first reach overridable notifications, then the cell
 * type or the built-in navigation, while edits go through one line editor that writes back by
 * SetCell. Row and column changes must pass through the grid, because store, model signals, header
 * sizes and the overlay for locked columns have to change together. In cell coordinates the column
 * comes first, and -1 names a heading.
 */
#include "vkdialog/GridCtrl.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>
#include <utility>

#include "vkdialog/DialogBase.h"
#include "vkdialog/PreTranslate.h"

namespace vkgrid {

// Returns the Win32 virtual key code for a Qt key, or 0 when there is no counterpart here. With 0,
// keyPressEvent finds no movement to make and goes on to treat the key as a character.
int VirtualKeyOf(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;  // same codes as 'A'..'Z'
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
  // Both ranges are contiguous, so the offset carries over: F5 lies four after F1 and gives 0x74.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 0x70 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own. Both become VK_TAB, and keyPressEvent adds the
    // Shift modifier so that the direction is not lost.
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
      return VK_MENU;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------
// The model only tells the view how many rows and columns there are and what
// the headings say; the cells are drawn from the grid's own store.
class GridModel : public QAbstractTableModel {
 public:
  // The grid is also the QObject parent, so it deletes the model, and grid_ does not outlive its
  // target.
  explicit GridModel(GridCtrl* grid) : QAbstractTableModel(grid), grid_(grid) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    // A valid parent would mean a tree; this table is flat, so no cell has children. Qt counts
    // rows in int, the grid in long, hence the cast.
    return parent.isValid() ? 0 : static_cast<int>(grid_->RowCount());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : grid_->ColCount();
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return QVariant();
    // Qt indexes by row and column, the grid by column and row, so the arguments swap here. The
    // text is the cell's own, without defaults.
    return grid_->QuickGetText(index.column(), index.row());
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    GridCell cell;
    const bool top = o == Qt::Horizontal;
    // A heading section is a cell with -1 on the other axis: column 2 reads cell (2, -1) and row 5
    // reads cell (-1, 5). A section outside the grid fails the lookup and gives an empty QVariant.
    if (grid_->GetCellIndirect(top ? section : -1, top ? -1 : section, &cell) != kSuccess) return QVariant();
    switch (role) {
      case Qt::DisplayRole:
        return cell.GetText();
      case Qt::TextAlignmentRole:
        return static_cast<int>(Qt::AlignCenter);
      case Qt::FontRole:
        return cell.GetFont() ? QVariant(*cell.GetFont()) : QVariant();
      case Qt::BackgroundRole:
        // Without a colour set on the cell, the empty QVariant leaves the heading's background to
        // the style.
        return cell.IsSet(GridCell::kPropBackColor) ? QVariant(vkui::ToQColor(cell.GetBackColor())) : QVariant();
      case Qt::ForegroundRole:
        return cell.HasTextColor() ? QVariant(vkui::ToQColor(cell.GetTextColor())) : QVariant();
      default:
        return QVariant();
    }
  }
  // The base class keeps these calls protected; the wrappers open them to GridCtrl. Each Begin
  // must come before the store changes and its End after, with first and last both inclusive.
  void BeginInsertRows(int first, int last) { beginInsertRows(QModelIndex(), first, last); }
  void EndInsertRows() { endInsertRows(); }
  void BeginRemoveRows(int first, int last) { beginRemoveRows(QModelIndex(), first, last); }
  void EndRemoveRows() { endRemoveRows(); }
  void BeginInsertColumns(int first, int last) { beginInsertColumns(QModelIndex(), first, last); }
  void EndInsertColumns() { endInsertColumns(); }
  void BeginRemoveColumns(int first, int last) { beginRemoveColumns(QModelIndex(), first, last); }
  void EndRemoveColumns() { endRemoveColumns(); }

 private:
  GridCtrl* grid_;
};

// One instance serves both the main view and the locked view, so a cell looks the same in either.
// It takes only the rectangle from the style option.
class GridDelegate : public QStyledItemDelegate {
 public:
  GridDelegate(GridCtrl* grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    grid_->PaintCell(*p, option.rect, index.column(), index.row());
  }

 private:
  GridCtrl* grid_;
};

// The in-cell editor. It stays with the grid between edits, so the window
// named in the edit notifications remains valid.
class GridEdit : public QLineEdit, public vkui::PreTranslateHandler {
 public:
  // The parent is the grid and not its viewport, so the editor can lie above the locked view too.
  // PositionEditor has to convert coordinates because of this.
  explicit GridEdit(GridCtrl* grid) : QLineEdit(grid), grid_(grid) {
    setFrame(false);
    hide();
  }

  // Picks out the keys that end an edit and returns true for them, also when OnEditFinish refuses
  // to end it. Left and Right are not among them and keep moving the text cursor. The key and its
  // modifiers go along to FinishEdit, which derives the next cell from them.
  bool PreTranslateMessage(QKeyEvent* e) override {
    if (!grid_->editing_) return false;
    switch (e->key()) {
      case Qt::Key_Escape:
        grid_->FinishEdit(true);
        return true;
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Up:
      case Qt::Key_Down:
        grid_->FinishEdit(false, e->key(), e->modifiers());
        return true;
      default:
        return false;
    }
  }

  // Offers one character to the grid's verify step; inserts what it accepts.
  void Offer(int32_t ch) {
    // The verify step gets a pointer, so it can replace the character as well as refuse it. What
    // follows works on the changed value; if it sets 0 and returns true, nothing is inserted.
    if (!grid_->OnEditVerify(grid_->editCol_, grid_->editRow_, this, &ch)) return;
    if (ch == VK_BACK) {
      backspace();
    } else if (ch == 0x7F) {
      del();
    } else if (ch > 0) {
      // fromUcs4 yields one or two UTF-16 units, so a character above 0xFFFF that the verify step
      // puts in is inserted as a complete surrogate pair.
      insert(QChar::fromUcs4(static_cast<char32_t>(ch)).operator QStringView().toString());
    }
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Backspace) {
      Offer(VK_BACK);
      return;
    }
    if (e->key() == Qt::Key_Delete) {
      // VK_DELETE has the same number as the character '.', 0x2E. The delete key is therefore
      // offered as 0x7F, which typed text cannot produce because the printable test below leaves
      // it out.
      Offer(0x7F);
      return;
    }
    const QString text = e->text();
    // Ctrl and Alt combinations and keys without text are not characters to verify; they fall
    // through to QLineEdit, which handles its shortcuts and cursor movement.
    const bool printable = !text.isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                           text.front().unicode() >= 0x20 && text.front().unicode() != 0x7F;
    if (printable) {
      for (QChar c : text) Offer(c.unicode());
      return;
    }
    QLineEdit::keyPressEvent(e);
  }

  void focusOutEvent(QFocusEvent* e) override {
    // Leaving the editor ends the edit, and cancelOnFocusLoss_ decides whether the text is dropped
    // or stored. The finishing_ test covers a focus loss during the finish itself, for instance
    // when OnEditFinish opens a dialog.
    QLineEdit::focusOutEvent(e);
    // A popup of the editor itself (its context menu) is not a loss of focus.
    if (grid_->editing_ && !grid_->finishing_ && e->reason() != Qt::PopupFocusReason)
      grid_->FinishEdit(grid_->cancelOnFocusLoss_);
  }

 private:
  GridCtrl* grid_;
};

// ---------------------------------------------------------------------------

GridCtrl::GridCtrl(QWidget* parent) : QTableView(parent), model_(new GridModel(this)) {
  textType_ = std::make_unique<CellType>();
  dropListType_ = std::make_unique<DropListType>();
  checkBoxType_ = std::make_unique<CheckBoxType>();
  // The position in this list is the cell type id, so the order of the built-in types must not
  // change. The list holds plain pointers; the unique_ptr members own these three.
  types_ = {textType_.get(), dropListType_.get(), checkBoxType_.get()};
  // The top heading has one entry more than there are columns. Entry 0 is the corner cell, which
  // therefore exists even in a grid with no columns.
  topHeading_.resize(1);

  setModel(model_);
  setItemDelegate(new GridDelegate(this, this));
  // Qt's own selection stays off; the grid keeps blocks in blocks_ and PaintCell tints them.
  setSelectionMode(QAbstractItemView::NoSelection);
  // Qt must not open editors through the delegate, as StartEdit does this with the grid's own line
  // edit.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(true);
  setFocusPolicy(Qt::StrongFocus);
  setWordWrap(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);

  QHeaderView* th = horizontalHeader();
  // Zero minimum sizes let a column or row be set to 0 pixels; otherwise the style's minimum would
  // apply and the header would disagree with the stored size.
  th->setMinimumSectionSize(0);
  th->setDefaultSectionSize(defColWidth_);
  th->setSectionResizeMode(QHeaderView::Interactive);
  th->setSectionsClickable(true);
  th->setHighlightSections(false);
  th->setContextMenuPolicy(Qt::CustomContextMenu);
  // QTableView connects this signal to a resize to contents. Cutting it keeps a double click on a
  // divider from changing the width by Qt's measure.
  th->disconnect(SIGNAL(sectionHandleDoubleClicked(int)));
  QHeaderView* sh = verticalHeader();
  sh->setMinimumSectionSize(0);
  sh->setDefaultSectionSize(defRowHeight_);
  sh->setSectionResizeMode(QHeaderView::Fixed);
  sh->setSectionsClickable(true);
  sh->setHighlightSections(false);
  sh->setContextMenuPolicy(Qt::CustomContextMenu);
  sh->disconnect(SIGNAL(sectionHandleDoubleClicked(int)));

  // The last argument tells the two stages apart: 1 when the button goes down, 0 when the click
  // completes. The side heading and the corner report in the same way.
  connect(th, &QHeaderView::sectionPressed, this, [this](int c) { OnTopHeadingClicked(c, -1, 1); });
  connect(th, &QHeaderView::sectionClicked, this, [this](int c) { OnTopHeadingClicked(c, -1, 0); });
  connect(th, &QHeaderView::sectionDoubleClicked, this, [this](int c) {
    const QHeaderView* h = horizontalHeader();
    const QRect rect(h->sectionViewportPosition(c), 0, h->sectionSize(c), h->height());
    // The signal carries no mouse position, so it is taken from the cursor and converted to the
    // header's coordinates, the same system as the rectangle.
    const QPoint pt = h->mapFromGlobal(QCursor::pos());
    OnTopHeadingDClicked(c, -1, rect, pt);
  });
  // Takes a width dragged by the user into the store. It also fires for SetColWidth's own
  // resizeSection call, where it writes the same value again.
  connect(th, &QHeaderView::sectionResized, this, [this](int c, int, int size) {
    if (c >= 0 && c < static_cast<int>(colWidths_.size())) colWidths_[c] = size;
  });
  connect(th, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    ShowMenu(horizontalHeader()->logicalIndexAt(pos), -1, kSectionTopHeading, horizontalHeader()->mapToGlobal(pos));
  });
  connect(sh, &QHeaderView::sectionPressed, this, [this](int r) { OnSideHeadingClicked(-1, r, 1); });
  connect(sh, &QHeaderView::sectionClicked, this, [this](int r) { OnSideHeadingClicked(-1, r, 0); });
  connect(sh, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    ShowMenu(-1, verticalHeader()->logicalIndexAt(pos), kSectionSideHeading, verticalHeader()->mapToGlobal(pos));
  });
  // QTableView offers no accessor for its corner button, so it is looked up as a direct child. Its
  // clicked signal normally selects all cells, so that link is cut before the grid's own handlers
  // are connected, and the event filter takes over its painting.
  if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    corner->disconnect(SIGNAL(clicked()));
    corner->installEventFilter(this);
    connect(corner, &QAbstractButton::pressed, this, [this] { OnCornerClicked(1); });
    connect(corner, &QAbstractButton::clicked, this, [this] { OnCornerClicked(0); });
  }

  QPalette pal = palette();
  pal.setColor(QPalette::Base, vkui::ToQColor(0xFFFFFF));
  setPalette(pal);

  edit_ = new GridEdit(this);
  // Focus is watched for the whole application because it moves between the grid, its editor and
  // the drop list popup, and these together count as one.
  connect(qApp, &QApplication::focusChanged, this, &GridCtrl::FocusChanged);
  vkui::InstallPreTranslateFilter();
  ApplyHeadings();
}

GridCtrl::~GridCtrl() {
  // The children that call back into the grid go first, while it is whole.
  disconnect(qApp, &QApplication::focusChanged, this, &GridCtrl::FocusChanged);
  if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
    corner->removeEventFilter(this);
  // Cleared before the editor is deleted, so that a focus loss during deletion does not start
  // FinishEdit on a grid that is being taken apart.
  editing_ = false;
  delete edit_;
  edit_ = nullptr;
  DeleteFrozenView();
  delete dropList_;
  dropList_ = nullptr;
}

// The pointer is cleared before the view is deleted, so code that runs during the deletion and
// tests frozen_ finds no view. Calling this without a view does nothing.
void GridCtrl::DeleteFrozenView() {
  if (!frozen_) return;
  frozen_->viewport()->removeEventFilter(this);
  QTableView* view = frozen_;
  frozen_ = nullptr;
  delete view;
}

// Puts the grid in the place of a placeholder control, taking over its parent, geometry, layout
// slot, id, tab position and visibility. The placeholder stays in the dialog, hidden. OnSetup runs
// last, so an override finds the grid already placed and named.
int GridCtrl::AttachGrid(QWidget* dialog, int ctrlId) {
  QWidget* placeholder = vkui::FindControl(dialog, ctrlId);
  if (!placeholder || placeholder == this) return kError;
  QWidget* parent = placeholder->parentWidget();
  setParent(parent);
  setGeometry(placeholder->geometry());
  if (parent && parent->layout()) parent->layout()->replaceWidget(placeholder, this, Qt::FindChildrenRecursively);
  // Read before the placeholder is hidden below. The grid needs an explicit setVisible afterwards,
  // because setParent hides a widget.
  const bool visible = !placeholder->isHidden();
  // The placeholder gives up its id before the grid takes it, so that two widgets do not carry the
  // same one.
  placeholder->setProperty("ctrlId", QVariant());
  placeholder->hide();
  vkui::SetCtrlId(this, ctrlId);
  QWidget::setTabOrder(placeholder, this);
  setVisible(visible);
  // This calls a virtual method, which the constructor could not use to reach an override.
  UpdateDefBackColor();
  OnSetup();
  return kSuccess;
}

void GridCtrl::UpdateDefBackColor() {
  QPalette pal = viewport()->palette();
  // Colours the viewport only. UpdateFrozenView copies this palette when it creates the locked
  // view.
  pal.setColor(QPalette::Base, vkui::ToQColor(OnGetDefBackColor(kSectionGrid)));
  viewport()->setPalette(pal);
}

// Returns the id to store in cells. A type added twice keeps its first id, and null gives -1. With
// three built-in types, the first added one gets id 3. The grid does not take ownership, so the
// object must live as long as the grid may use it.
int GridCtrl::AddCellType(CellType* type) {
  if (!type) return -1;
  auto it = std::find(types_.begin(), types_.end(), type);
  if (it != types_.end()) return static_cast<int>(it - types_.begin());
  types_.push_back(type);
  return static_cast<int>(types_.size()) - 1;
}

CellType* GridCtrl::GetCellType(int id) const {
  // Null for an unknown id. PaintCell then falls back to the text type, while the key and mouse
  // handlers pass the cell type by.
  return id >= 0 && id < static_cast<int>(types_.size()) ? types_[id] : nullptr;
}

// --- rows and columns -------------------------------------------------------

int GridCtrl::SetRowCount(long rows, bool redraw) {
  if (rows < 0) return kError;
  const long old = RowCount();
  if (rows == old) {
    if (redraw) RedrawAll();
    return kSuccess;
  }
  // An edit in a row about to vanish is cancelled first, while its cell still exists for the
  // notification.
  if (editing_ && editRow_ >= rows) FinishEdit(true);
  if (rows > old) {
    // The range is inclusive: growing from 3 to 5 rows announces rows 3 to 4. The three row
    // vectors change between Begin and End, so that the view sees the new count only when the
    // model says so.
    model_->BeginInsertRows(static_cast<int>(old), static_cast<int>(rows - 1));
    // The store is kept by rows, and each new row must get cols_ cells at once, since CellPtr
    // relies on every row having that length.
    cells_.resize(rows, std::vector<GridCell>(cols_));
    sideHeading_.resize(rows);
    rowHeights_.resize(rows, defRowHeight_);
    model_->EndInsertRows();
  } else {
    model_->BeginRemoveRows(static_cast<int>(rows), static_cast<int>(old - 1));
    cells_.resize(rows);
    sideHeading_.resize(rows);
    rowHeights_.resize(rows);
    model_->EndRemoveRows();
  }
  for (long r = old; r < rows; ++r)
    if (rowHeights_[r] != defRowHeight_) verticalHeader()->resizeSection(static_cast<int>(r), rowHeights_[r]);
  // The current cell and the selection stay inside the grid.
  if (curRow_ >= rows) curRow_ = rows - 1;
  // Blocks below the new end are dropped and others are cut. With 5 rows left, a block over rows 3
  // to 8 becomes 3 to 4, and one over 6 to 8 goes.
  for (auto it = blocks_.begin(); it != blocks_.end();) {
    if (it->startRow >= rows) {
      it = blocks_.erase(it);
    } else {
      it->endRow = std::min(it->endRow, rows - 1);
      ++it;
    }
  }
  if (redraw) RedrawAll();
  return kSuccess;
}

int GridCtrl::SetColCount(int cols, bool redraw) {
  if (cols < 0) return kError;
  const int old = cols_;
  if (cols == old) return kSuccess;
  // Works like SetRowCount, but on the column side of the store: every row vector, the headings,
  // the column defaults and the widths change together.
  if (editing_ && editCol_ >= cols) FinishEdit(true);
  if (cols > old) {
    model_->BeginInsertColumns(old, cols - 1);
    // The model's columnCount reads cols_, so it must change between the Begin and End calls.
    cols_ = cols;
    for (auto& row : cells_) row.resize(cols);
    // One entry more than the columns, because entry 0 is the corner.
    topHeading_.resize(cols + 1);
    colDefaults_.resize(cols);
    colWidths_.resize(cols, defColWidth_);
    model_->EndInsertColumns();
  } else {
    model_->BeginRemoveColumns(cols, old - 1);
    cols_ = cols;
    for (auto& row : cells_) row.resize(cols);
    topHeading_.resize(cols + 1);
    colDefaults_.resize(cols);
    colWidths_.resize(cols);
    model_->EndRemoveColumns();
  }
  for (int c = old; c < cols; ++c) horizontalHeader()->resizeSection(c, colWidths_[c]);
  // With no columns left this gives -1, the value for no current cell.
  if (curCol_ >= cols) curCol_ = cols - 1;
  for (auto it = blocks_.begin(); it != blocks_.end();) {
    if (it->startCol >= cols) {
      it = blocks_.erase(it);
    } else {
      it->endCol = std::min(it->endCol, cols - 1);
      ++it;
    }
  }
  UpdateFrozenView();
  if (redraw) RedrawAll();
  return kSuccess;
}

int GridCtrl::DeleteRow(long row) {
  if (row < 0 || row >= RowCount()) return kError;
  // Any edit is cancelled, not only one in this row, since rows below move up and the stored edit
  // row would name another cell.
  if (editing_) FinishEdit(true);
  model_->BeginRemoveRows(static_cast<int>(row), static_cast<int>(row));
  // Cells, side heading and height are parallel vectors and must lose the same index, or the rows
  // after it would show another row's heading and height.
  cells_.erase(cells_.begin() + row);
  sideHeading_.erase(sideHeading_.begin() + row);
  rowHeights_.erase(rowHeights_.begin() + row);
  model_->EndRemoveRows();
  // The current row number stays, so the row that moves up becomes current. Only when the end is
  // passed does it step back, down to -1 in an empty grid.
  if (curRow_ >= RowCount()) curRow_ = RowCount() - 1;
  // Blocks hold row numbers, which no longer name the same rows after the removal.
  ClearSelections();
  return kSuccess;
}

// --- headings and sizes -----------------------------------------------------

void GridCtrl::ApplyHeadings() {
  // The effective size decides about visibility, so either no heading rows or a height of 0 hides
  // the header. The locked view has a header of its own and is brought in line at the end.
  const int th = TopHeadingHeight();
  horizontalHeader()->setVisible(th > 0);
  if (th > 0) horizontalHeader()->setFixedHeight(th);
  const int sw = SideHeadingWidth();
  verticalHeader()->setVisible(sw > 0);
  if (sw > 0) verticalHeader()->setFixedWidth(sw);
  setCornerButtonEnabled(th > 0 && sw > 0);
  UpdateFrozenView();
}

void GridCtrl::SetTopHeadingRows(int rows) {
  // At most one heading row exists, so any positive number counts as 1. thHeight_ is kept at 0
  // rows and applies again when the heading comes back.
  thRows_ = std::clamp(rows, 0, 1);
  ApplyHeadings();
}

void GridCtrl::SetSideHeadingCols(int cols) {
  shCols_ = std::clamp(cols, 0, 1);
  ApplyHeadings();
}

void GridCtrl::SetTopHeadingHeight(int px) {
  thHeight_ = std::max(0, px);
  ApplyHeadings();
}

int GridCtrl::TopHeadingHeight() const { return thRows_ > 0 ? thHeight_ : 0; }

void GridCtrl::SetSideHeadingWidth(int px) {
  shWidth_ = std::max(0, px);
  ApplyHeadings();
}

int GridCtrl::SideHeadingWidth() const { return shCols_ > 0 ? shWidth_ : 0; }

void GridCtrl::SetDefColWidth(int px) {
  defColWidth_ = std::max(0, px);
  horizontalHeader()->setDefaultSectionSize(defColWidth_);
  // A new default replaces each existing column's width as well, not just that of columns added
  // later.
  for (int c = 0; c < cols_; ++c) SetColWidth(c, defColWidth_);
}

int GridCtrl::SetColWidth(int col, int px) {
  // Column -1 is the side heading, so callers can size it through the same call.
  if (col == -1) {
    SetSideHeadingWidth(px);
    return kSuccess;
  }
  if (col < 0 || col >= cols_) return kError;
  // The store is written first, as UpdateFrozenView reads the widths from it. Negative sizes count
  // as 0.
  colWidths_[col] = std::max(0, px);
  horizontalHeader()->resizeSection(col, colWidths_[col]);
  UpdateFrozenView();
  return kSuccess;
}

int GridCtrl::ColWidth(int col) const {
  if (col == -1) return SideHeadingWidth();
  return col >= 0 && col < cols_ ? colWidths_[col] : 0;
}

void GridCtrl::SetDefRowHeight(int px) {
  defRowHeight_ = std::max(0, px);
  verticalHeader()->setDefaultSectionSize(defRowHeight_);
  for (long r = 0; r < RowCount(); ++r) SetRowHeight(r, defRowHeight_);
}

int GridCtrl::SetRowHeight(long row, int px) {
  // Row -1 is the top heading, in line with SetColWidth.
  if (row == -1) {
    SetTopHeadingHeight(px);
    return kSuccess;
  }
  if (row < 0 || row >= RowCount()) return kError;
  rowHeights_[row] = std::max(0, px);
  verticalHeader()->resizeSection(static_cast<int>(row), rowHeights_[row]);
  return kSuccess;
}

int GridCtrl::RowHeight(long row) const {
  if (row == -1) return TopHeadingHeight();
  return row >= 0 && row < RowCount() ? rowHeights_[row] : 0;
}

int GridCtrl::HScrollHeight() const {
  const QScrollBar* bar = horizontalScrollBar();
  return bar->isVisible() && bar->height() > 0 ? bar->height() : 0;
}

int GridCtrl::VScrollWidth() const {
  const QScrollBar* bar = verticalScrollBar();
  return bar->isVisible() && bar->width() > 0 ? bar->width() : 0;
}

// --- cells ------------------------------------------------------------------

bool GridCtrl::IsValidCell(int col, long row) const {
  // Admits -1 on either axis for headings, and -1 on both for the corner. Code that needs an
  // ordinary cell must test for negative values itself.
  return col >= -1 && col < cols_ && row >= -1 && row < RowCount();
}

// Shares one lookup between both versions. The cast does not lead to a change, because the other
// overload only looks up.
const GridCell* GridCtrl::CellPtr(int col, long row) const { return const_cast<GridCtrl*>(this)->CellPtr(col, row); }

GridCell* GridCtrl::CellPtr(int col, long row) {
  if (!IsValidCell(col, row)) return nullptr;
  // The row is tested first so that the corner (-1, -1) lands in topHeading_[0] and never reaches
  // sideHeading_ with index -1. Cell (2, -1) is topHeading_[3]. The returned pointer holds only
  // until rows or columns change, since the cells live in vectors.
  if (row == -1) return &topHeading_[col + 1];
  if (col == -1) return &sideHeading_[row];
  return &cells_[row][col];
}

// Copies the cell as stored, without defaults. Use this for a cell that is to be changed and
// written back, and GetCellIndirect for one that is to be shown.
int GridCtrl::GetCell(int col, long row, GridCell* cell) const {
  const GridCell* c = CellPtr(col, row);
  if (!c || !cell) return kError;
  *cell = *c;
  return kSuccess;
}

int GridCtrl::GetCellIndirect(int col, long row, GridCell* cell) const {
  if (GetCell(col, row, cell) != kSuccess) return kError;
  // A heading cell takes headingDefault_ alone. An ordinary cell takes its column's default first
  // and the grid's after it. The split is also needed because colDefaults_ has no entry for column
  // -1.
  if (row == -1 || col == -1) {
    cell->Inherit(headingDefault_);
  } else {
    cell->Inherit(colDefaults_[col]);
    cell->Inherit(gridDefault_);
  }
  return kSuccess;
}

int GridCtrl::SetCell(int col, long row, const GridCell* cell) {
  GridCell* target = CellPtr(col, row);
  if (!target || !cell) return kError;
  // OnSetCell works on a copy, so an override can change what gets stored without touching the
  // caller's cell. The copy also keeps the value apart from the store if cell points into it.
  GridCell copy = *cell;
  OnSetCell(col, row, &copy);
  target = CellPtr(col, row);  // the notification may have changed the grid
  if (!target) return kError;
  *target = std::move(copy);
  // The heading cases repaint one header section or the corner button; an ordinary cell repaints
  // its own rectangle.
  if (row == -1 && col >= 0) {
    RedrawHeadings(Qt::Horizontal, col, col);
  } else if (col == -1 && row >= 0) {
    RedrawHeadings(Qt::Vertical, static_cast<int>(row), static_cast<int>(row));
  } else if (row == -1 && col == -1) {
    if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) corner->update();
  } else {
    RedrawCell(col, row);
  }
  return kSuccess;
}

void GridCtrl::SetGridDefault(const GridCell& cell) {
  gridDefault_ = cell;
  RedrawAll();
}

int GridCtrl::SetColDefault(int col, const GridCell& cell) {
  // Headings have no column default, so -1 is refused here, unlike in SetCell.
  if (col < 0 || col >= cols_) return kError;
  colDefaults_[col] = cell;
  RedrawAll();
  return kSuccess;
}

int GridCtrl::GetColDefault(int col, GridCell* cell) const {
  if (col < 0 || col >= cols_ || !cell) return kError;
  *cell = colDefaults_[col];
  return kSuccess;
}

void GridCtrl::SetHeadingDefault(const GridCell& cell) {
  headingDefault_ = cell;
  if (cols_ > 0) RedrawHeadings(Qt::Horizontal, 0, cols_ - 1);
  if (RowCount() > 0) RedrawHeadings(Qt::Vertical, 0, static_cast<int>(RowCount() - 1));
}

namespace {
// Reads a cell, applies one change and stores it, so every Quick setter passes through OnSetCell
// and the repaint. It starts from GetCell and not GetCellIndirect; otherwise the defaults would be
// frozen into the cell, and a later change of a default would no longer show there.
template <class F>
int Quick(GridCtrl* grid, int col, long row, F change) {
  GridCell cell;
  if (grid->GetCell(col, row, &cell) != kSuccess) return kError;
  change(cell);
  return grid->SetCell(col, row, &cell);
}
}  // namespace

int GridCtrl::QuickSetText(int col, long row, const QString& text) {
  return Quick(this, col, row, [&](GridCell& c) { c.SetText(text); });
}

QString GridCtrl::QuickGetText(int col, long row) const {
  const GridCell* c = CellPtr(col, row);
  return c ? c->GetText() : QString();
}

int GridCtrl::QuickSetNumber(int col, long row, double value) {
  return Quick(this, col, row, [&](GridCell& c) { c.SetNumber(value); });
}

int GridCtrl::QuickSetParam(int col, long row, long value) {
  return Quick(this, col, row, [&](GridCell& c) { c.SetParam(value); });
}

int GridCtrl::QuickSetBackColor(int col, long row, COLORREF color) {
  return Quick(this, col, row, [&](GridCell& c) { c.SetBackColor(color); });
}

int GridCtrl::QuickSetTextColor(int col, long row, COLORREF color) {
  return Quick(this, col, row, [&](GridCell& c) { c.SetTextColor(color); });
}

int GridCtrl::QuickSetCellType(int col, long row, int type) {
  return Quick(this, col, row, [&](GridCell& c) { c.SetCellType(type); });
}

int GridCtrl::QuickSetCellTypeEx(int col, long row, long style) {
  return Quick(this, col, row, [&](GridCell& c) { c.SetCellTypeEx(style); });
}

int GridCtrl::QuickSetLabelText(int col, long row, const QString& label) {
  return Quick(this, col, row, [&](GridCell& c) { c.SetLabelText(label); });
}

int GridCtrl::QuickSetAlignment(int col, long row, short align) {
  return Quick(this, col, row, [&](GridCell& c) { c.SetAlignment(align); });
}

int GridCtrl::QuickSetFont(int col, long row, const QFont& font) {
  return Quick(this, col, row, [&](GridCell& c) { c.SetFont(font); });
}

int GridCtrl::QuickSetReadOnly(int col, long row, bool readOnly) {
  return Quick(this, col, row, [&](GridCell& c) { c.SetReadOnly(readOnly); });
}

int GridCtrl::JoinCells(int startCol, long startRow, int endCol, long endRow) {
  // IsValidCell lets headings through, so negative starts are refused separately; the ends cannot
  // be negative once they are not below the starts.
  if (!IsValidCell(startCol, startRow) || !IsValidCell(endCol, endRow) || startCol < 0 || startRow < 0 ||
      endCol < startCol || endRow < startRow)
    return kError;
  // Qt wants row, column and then counts, while the arguments are inclusive corners. Joining
  // columns 1 to 3 in row 2 becomes setSpan(2, 1, 1, 3).
  setSpan(static_cast<int>(startRow), startCol, static_cast<int>(endRow - startRow + 1), endCol - startCol + 1);
  return kSuccess;
}

// --- current cell and selection -------------------------------------------------

int GridCtrl::GotoCell(int col, long row) {
  if (!IsValidCell(col, row)) return kError;
  // Leaving the edited cell ends its edit before the current cell moves. FinishEdit works on
  // editCol_ and editRow_, so the text still goes to the cell it was typed in.
  if (editing_ && (col != editCol_ || row != editRow_)) FinishEdit(cancelOnFocusLoss_);
  if (col == curCol_ && row == curRow_) return kSuccess;
  const int oldCol = curCol_;
  const long oldRow = curRow_;
  // The new position is in place before the notifications run, so an override that asks for the
  // current cell gets the new one and takes the old one from the arguments. The cell change comes
  // first, then the row and the column change, each only when its number differs.
  curCol_ = col;
  curRow_ = row;
  if (col >= 0 && row >= 0) {
    // A locked column is always in view: only the rows scroll to it.
    const int keepX = horizontalScrollBar()->value();
    scrollTo(model_->index(static_cast<int>(row), col));
    if (col < lockedCols_) horizontalScrollBar()->setValue(keepX);
  }
  OnCellChange(oldCol, col, oldRow, row);
  if (oldRow != row) OnRowChange(oldRow, row);
  if (oldCol != col) OnColChange(oldCol, col);
  viewport()->update();
  return kSuccess;
}

long GridCtrl::TopRow() const {
  if (RowCount() == 0) return -1;
  const int r = rowAt(0);
  // No row at the top of the viewport counts as row 0; only an empty grid gives -1.
  return r < 0 ? 0 : r;
}

long GridCtrl::BottomRow() const {
  if (RowCount() == 0) return -1;
  const int r = rowAt(viewport()->height() - 1);
  // When the rows end above the bottom of the viewport there is no row at that point, and the last
  // row is the answer.
  return r < 0 ? RowCount() - 1 : r;
}

void GridCtrl::SetMultiSelect(bool on) {
  multiSelect_ = on;
  // Blocks already chosen go away with the mode. This does not limit SelectRange, which adds its
  // block in either mode.
  if (!on) blocks_.clear();
}

int GridCtrl::SelectRange(int startCol, long startRow, int endCol, long endRow) {
  if (cols_ == 0 || RowCount() == 0) return kError;
  // The corners may come in any order. The range is then clipped to the cells: in a grid of 5
  // columns, 3 to 9 becomes 3 to 4, and -1 becomes 0. A range wholly outside is an error, and no
  // block is added.
  Block b{std::min(startCol, endCol), std::min(startRow, endRow), std::max(startCol, endCol),
          std::max(startRow, endRow)};
  b.startCol = std::max(b.startCol, 0);
  b.startRow = std::max(b.startRow, 0L);
  b.endCol = std::min(b.endCol, cols_ - 1);
  b.endRow = std::min(b.endRow, RowCount() - 1);
  if (b.startCol > b.endCol || b.startRow > b.endRow) return kError;
  blocks_.push_back(b);
  viewport()->update();
  return kSuccess;
}

void GridCtrl::ClearSelections() {
  blocks_.clear();
  viewport()->update();
}

std::vector<Block> GridCtrl::SelectedBlocks() const {
  if (!blocks_.empty()) return blocks_;
  // Without blocks the current cell stands in as a block of one, so copying works without a
  // selection.
  if (curCol_ >= 0 && curRow_ >= 0) return {Block{curCol_, curRow_, curCol_, curRow_}};
  return {};
}

bool GridCtrl::IsSelected(int col, long row) const {
  for (const Block& b : blocks_)
    if (b.Contains(col, row)) return true;
  return false;
}

QString GridCtrl::SelectionText() const {
  const auto blocks = SelectedBlocks();
  if (blocks.empty()) return QString();
  // The text covers the smallest rectangle around all blocks, and cells in it outside every block
  // come out empty. Blocks with only cell (0, 0) holding a and cell (2, 1) holding b give two
  // lines: a followed by two tabs, and two tabs followed by b.
  Block box = blocks.front();
  for (const Block& b : blocks) {
    box.startCol = std::min(box.startCol, b.startCol);
    box.startRow = std::min(box.startRow, b.startRow);
    box.endCol = std::max(box.endCol, b.endCol);
    box.endRow = std::max(box.endRow, b.endRow);
  }
  // A single block fills the rectangle, so no test per cell is needed. It is also required: the
  // block made from the current cell is not in blocks_, and IsSelected would say no to it.
  const bool one = blocks.size() == 1;
  QStringList lines;
  for (long r = box.startRow; r <= box.endRow; ++r) {
    QStringList cells;
    for (int c = box.startCol; c <= box.endCol; ++c)
      cells << ((one || IsSelected(c, r)) ? QuickGetText(c, r) : QString());
    lines << cells.join(QLatin1Char('\t'));
  }
  return lines.join(QLatin1Char('\n'));
}

int GridCtrl::CopySelected() { return SetClipboardText(SelectionText()) ? kSuccess : kError; }

namespace gridctrl {
// One writer shared by all grids in the process, created on first use and empty until
// SetClipboardWriter fills it. A writer that is set replaces the system clipboard for writing
// only; ClipboardText still reads the system one.
GridCtrl::ClipboardWriter& Writer() {
  static GridCtrl::ClipboardWriter writer;
  return writer;
}
}  // namespace gridctrl

bool GridCtrl::SetClipboardText(const QString& text) {
  if (gridctrl::Writer()) return gridctrl::Writer()(text);
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(text);
  // The clipboard reports no failure; it shows in what it holds afterwards.
  return clipboard->text() == text;
}

void GridCtrl::SetClipboardWriter(ClipboardWriter writer) { gridctrl::Writer() = std::move(writer); }

QString GridCtrl::ClipboardText(bool* hasText) {
  const QString text = QGuiApplication::clipboard()->text();
  // Tests for a null string and not an empty one, so an empty text that is present still counts as
  // text.
  if (hasText) *hasText = !text.isNull();
  return text;
}

// --- drawing ------------------------------------------------------------------

void GridCtrl::RedrawAll() {
  // Headings and locked columns have viewports of their own, which an update of the main viewport
  // does not reach.
  viewport()->update();
  horizontalHeader()->viewport()->update();
  verticalHeader()->viewport()->update();
  if (frozen_) frozen_->viewport()->update();
}

void GridCtrl::RedrawHeadings(Qt::Orientation o, int first, int last) {
  // Only the sections are repainted. A model's headerDataChanged would have
  // every view on the model (the grid, both headings, the locked columns)
  // lay itself out again later, and Qt may run that layout while it paints
  // the window: the heading's repaint then covers the whole heading, also
  // where the grid lies outside its scroll area, and draws over whatever is
  // there. The headings' sizes are the grid's own, so no layout is needed.
  auto redraw = [&](QHeaderView* h) {
    if (!h || h->isHidden()) return;
    const int at = h->sectionViewportPosition(first);
    // A negative position belongs to a section that is hidden or starts before the visible part;
    // the whole heading is then repainted instead of a computed strip. The same goes for a range
    // of several sections.
    if (first != last || at < 0) {
      h->viewport()->update();
    } else if (o == Qt::Horizontal) {
      h->viewport()->update(QRect(at, 0, h->sectionSize(first), h->viewport()->height()));
    } else {
      h->viewport()->update(QRect(0, at, h->viewport()->width(), h->sectionSize(first)));
    }
  };
  if (o == Qt::Horizontal) {
    redraw(horizontalHeader());
    if (frozen_) redraw(frozen_->horizontalHeader());
  } else {
    redraw(verticalHeader());
  }
}

void GridCtrl::RedrawCell(int col, long row) {
  if (col >= 0 && row >= 0 && col < cols_ && row < RowCount())
    viewport()->update(visualRect(model_->index(static_cast<int>(row), col)));
  // The locked view is repainted whole, as the rectangle computed above belongs to the main view.
  if (frozen_ && col < lockedCols_) frozen_->viewport()->update();
}

void GridCtrl::RedrawRow(long row) {
  if (row < 0 || row >= RowCount()) return;
  viewport()->update(
      QRect(0, rowViewportPosition(static_cast<int>(row)), viewport()->width(), rowHeight(static_cast<int>(row))));
  if (frozen_) frozen_->viewport()->update();
}

void GridCtrl::EnableUpdate(bool on) {
  viewport()->setUpdatesEnabled(on);
  // Updates asked for while they were disabled are lost, so turning them on has to repaint
  // everything.
  if (on) RedrawAll();
}

QRect GridCtrl::CellRect(int col, long row) const {
  // Headings and cells outside the grid give an empty rectangle.
  if (col < 0 || row < 0 || col >= cols_ || row >= RowCount()) return QRect();
  const QModelIndex index = model_->index(static_cast<int>(row), col);
  // A locked column is where the locked view shows it (same coordinates).
  if (frozen_ && col < lockedCols_) return frozen_->visualRect(index);
  return visualRect(index);
}

bool GridCtrl::CellAt(const QPoint& pos, int* col, long* row) const {
  // Set by eventFilter while it forwards a click on the locked columns. The main view would report
  // the scrolled column that lies beneath them, so the cell found by the locked view is used.
  if (hitOverride_) {
    *col = hitCol_;
    *row = hitRow_;
    return true;
  }
  const QModelIndex index = indexAt(pos);
  if (!index.isValid()) return false;
  *col = index.column();
  *row = index.row();
  return true;
}

void GridCtrl::PaintCell(QPainter& p, const QRect& rect, int col, long row) const {
  GridCell cell;
  if (GetCellIndirect(col, row, &cell) != kSuccess) return;
  p.save();
  // The layers build up in order: background, selection tint, the type's content, focus rectangle.
  // The tint's alpha of 64 out of 255 lets the cell's own colour show through.
  p.fillRect(rect, vkui::ToQColor(cell.GetBackColor()));
  const bool current = col == curCol_ && row == curRow_;
  if (IsSelected(col, row) || (current && (cellMode_ & kCellModeHighlight))) p.fillRect(rect, QColor(0, 120, 215, 64));
  CellPaintState state;
  state.pressed = col == pressedButtonCol_ && row == pressedButtonRow_;
  state.current = current;
  CellType* type = GetCellType(cell.GetCellType());
  // An id that was never registered still gets drawn, as text.
  if (!type) type = types_[kCellTypeText];
  // Keeps the type from drawing into neighbouring cells; the restore at the end lifts the clip
  // again.
  p.setClipRect(rect);
  type->Paint(p, rect, cell, state, palette());
  if (current && hasFocus_ && (cellMode_ & kCellModeFocusRect)) DrawFocusRect(p, rect);
  p.restore();
}

void GridCtrl::DrawFocusRect(QPainter& p, const QRect& r) const {
  QPen pen(Qt::black, 1, Qt::DotLine);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // A one-pixel outline drawn by drawRect reaches one pixel past the rectangle's width and height,
  // so both are reduced by 1 to stay within the cell.
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

// --- editing --------------------------------------------------------------------

QLineEdit* GridCtrl::EditCtrl() const { return edit_; }

int GridCtrl::StartEdit(int32_t firstChar) {
  // Fails when an edit is already open, when no ordinary cell is current, when the cell is
  // read-only or when OnEditStart refuses. Up to that point nothing has changed. The read-only
  // test uses the cell with its defaults, so it can come from a column or the whole grid.
  if (editing_ || curCol_ < 0 || curRow_ < 0) return kError;
  GridCell cell;
  if (GetCellIndirect(curCol_, curRow_, &cell) != kSuccess || cell.GetReadOnly()) return kError;
  if (!OnEditStart(curCol_, curRow_, edit_)) return kError;
  editCol_ = curCol_;
  editRow_ = curRow_;
  // Must be set before PositionEditor, which does nothing otherwise, and before the editor gets
  // its first key.
  editing_ = true;
  edit_->setFont(cell.GetFont() ? *cell.GetFont() : font());
  const short align = cell.GetAlignment();
  // The centre flag is tested first and wins if both flags are set.
  edit_->setAlignment((align & kAlignCenter)  ? Qt::AlignHCenter | Qt::AlignVCenter
                      : (align & kAlignRight) ? Qt::AlignRight | Qt::AlignVCenter
                                              : Qt::AlignLeft | Qt::AlignVCenter);
  // With a first character the old text is replaced, and that character goes through the verify
  // step below like any typed one. With 0 the old text is shown and selected.
  edit_->setText(firstChar ? QString() : cell.GetText());
  PositionEditor();
  edit_->show();
  edit_->setFocus(Qt::OtherFocusReason);
  if (firstChar) {
    edit_->Offer(firstChar);
  } else {
    edit_->selectAll();
  }
  return kSuccess;
}

void GridCtrl::PositionEditor() {
  if (!editing_) return;
  // The editor lies above the viewport and the locked columns alike.
  edit_->setGeometry(CellRect(editCol_, editRow_).adjusted(1, 1, -1, -1).translated(viewport()->geometry().topLeft()));
  // The locked view is a sibling that may have been created later and would otherwise cover the
  // editor.
  edit_->raise();
}

void GridCtrl::FinishEdit(bool cancelled, int continueKey, Qt::KeyboardModifiers mods) {
  // finishing_ blocks a second entry, since the notification or the loss of focus below can lead
  // back here. It must be reset on each way out.
  if (!editing_ || finishing_) return;
  finishing_ = true;
  const int col = editCol_;
  const long row = editRow_;
  const QString text = edit_->text();
  if (!OnEditFinish(col, row, edit_, text, cancelled)) {
    // The grid keeps editing.
    finishing_ = false;
    edit_->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Cleared before the cell is stored, so that OnSetCell and the repaint already see a finished
  // edit.
  editing_ = false;
  if (!cancelled) {
    GridCell cell;
    // The notification may have removed the cell; the text is then dropped. GetCell and not
    // GetCellIndirect is used, so that defaults do not end up in the store.
    if (GetCell(col, row, &cell) == kSuccess) {
      // A number cell stays a number when the new text is one.
      bool isNumber = false;
      const double value = text.trimmed().toDouble(&isNumber);
      // Both conditions count. A number cell given 15 stays a number, and given abc it becomes
      // text, while a text cell given 15 keeps it as text.
      if (cell.IsNumber() && isNumber) {
        cell.SetNumber(value);
      } else {
        cell.SetText(text);
      }
      SetCell(col, row, &cell);
    }
  }
  // Asked before hiding, because hiding the editor takes its focus away. If the user has already
  // moved to another control, the grid does not pull the focus back.
  const bool hadFocus = edit_->hasFocus();
  edit_->hide();
  finishing_ = false;
  if (hadFocus) setFocus(Qt::OtherFocusReason);
  RedrawCell(col, row);
  if (continueKey) {
    int newCol = col;
    long newRow = row;
    const bool back = continueKey == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
    switch (continueKey) {
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
        // Clamped to the grid and without a wrap: with 4 columns, Tab in column 3 stays in column
        // 3, and Shift+Tab in column 0 stays there.
        newCol = std::clamp(col + (back ? -1 : 1), 0, cols_ - 1);
        break;
      case Qt::Key_Up:
        newRow = std::max(row - 1, 0L);
        break;
      case Qt::Key_Down:
        newRow = std::min(row + 1, RowCount() - 1);
        break;
      default:
        break;  // Enter stays on the cell
    }
    // An override can change the target or return false to end the editing here. StartEdit makes
    // its own checks, so on a read-only target the cell becomes current but no editor opens.
    if (OnEditContinue(col, row, &newCol, &newRow)) {
      GotoCell(newCol, newRow);
      StartEdit();
    }
  }
}

// --- sorting and finding ----------------------------------------------------------

int GridCtrl::SortBy(int col, int flags, long firstRow, long lastRow) {
  if (col < 0 || col >= cols_) return kError;
  firstRow = std::max(firstRow, 0L);
  lastRow = std::min(lastRow, RowCount() - 1);
  // The bounds are inclusive and already clipped to the grid; with fewer than two rows there is
  // nothing to order.
  if (lastRow <= firstRow) return kSuccess;
  if (editing_) FinishEdit(true);
  struct Key {
    int rank;  // 0 number, 1 text, 2 no text
    double number;
    QString text;
  };
  auto keyOf = [&](long r) {
    const GridCell& c = cells_[r][col];
    if (!c.HasText()) return Key{2, 0, QString()};
    // Comparisons with NaN are always false, which would break the ordering that std::stable_sort
    // requires. NaN is therefore sorted as positive infinity.
    if (c.IsNumber()) return Key{0, std::isnan(c.GetNumber()) ? HUGE_VAL : c.GetNumber(), QString()};
    return Key{1, 0, c.GetText()};
  };
  std::vector<std::pair<Key, long>> keys;
  for (long r = firstRow; r <= lastRow; ++r) keys.emplace_back(keyOf(r), r);
  auto less = [](const Key& a, const Key& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.rank == 0) return a.number < b.number;
    if (a.rank == 1) return QString::compare(a.text, b.text, Qt::CaseSensitive) < 0;
    return false;
  };
  const bool descending = flags & kSortDescending;
  std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
    // Descending swaps the arguments instead of reversing the result, so rows with equal keys keep
    // their order in both directions. The ranks turn round too: 3, a and an empty cell sort
    // ascending as 3, a, empty and descending as empty, a, 3.
    return descending ? less(b.first, a.first) : less(a.first, b.first);
  });
  std::vector<std::vector<GridCell>> rows;
  std::vector<int> heights;
  for (const auto& k : keys) {
    // All rows are moved out before any is written back, since writing in place would overwrite
    // rows not yet read. Heights travel with their rows, while side headings, selection and
    // current cell stay at their positions.
    rows.push_back(std::move(cells_[k.second]));
    heights.push_back(rowHeights_[k.second]);
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    cells_[firstRow + i] = std::move(rows[i]);
    rowHeights_[firstRow + i] = heights[i];
    verticalHeader()->resizeSection(static_cast<int>(firstRow + i), heights[i]);
  }
  RedrawAll();
  return kSuccess;
}

long GridCtrl::FindInColumn(int col, const QString& text, long startRow, int flags) const {
  if (col < 0 || col >= cols_) return -1;
  const Qt::CaseSensitivity cs = (flags & kFindNoCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
  // Compares the cells' own texts, whole by default or as a part with kFindPartial. The start row
  // is included, so a search for the next hit has to begin one past the last. Returns -1 when
  // nothing matches.
  for (long r = std::max(startRow, 0L); r < RowCount(); ++r) {
    const QString& t = cells_[r][col].GetText();
    if ((flags & kFindPartial) ? t.contains(text, cs) : t.compare(text, cs) == 0) return r;
  }
  return -1;
}

int GridCtrl::AddMenuItem(int id, const QString& text) {
  // Meant to be called from OnMenuStart: ShowMenu empties the list just before, so items added
  // earlier are gone.
  menu_.push_back({id, text});
  return kSuccess;
}

void GridCtrl::ShowMenu(int col, long row, int section, const QPoint& globalPos) {
  if (!menuEnabled_) return;
  menu_.clear();
  // The override fills the menu and may return false to suppress it. An empty menu is not shown
  // either.
  if (!OnMenuStart(col, row, section) || menu_.empty()) return;
  const int id = vkui::Modal().TrackPopupMenu(this, menu_, globalPos);
  // An id of 0 means that nothing was chosen, so a menu item needs a non-zero id to be reported.
  if (id != 0) OnMenuCommand(col, row, section, id);
}

// --- locked columns -----------------------------------------------------------------

int GridCtrl::LockColumns(int count) {
  // Passing 0 removes the lock.
  if (count < 0 || count > cols_) return kError;
  lockedCols_ = count;
  UpdateFrozenView();
  return kSuccess;
}

void GridCtrl::UpdateFrozenView() {
  // When there are fewer columns than locked ones the view goes, but lockedCols_ stays, so it
  // comes back once SetColCount adds enough columns.
  if (lockedCols_ <= 0 || lockedCols_ > cols_) {
    DeleteFrozenView();
    return;
  }
  if (!frozen_) {
    // A second view over the same model, laid over the left edge; it shows
    // only the locked columns and scrolls vertically with the grid.
    frozen_ = new QTableView(this);
    frozen_->setModel(model_);
    frozen_->setItemDelegate(itemDelegate());
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setSelectionMode(QAbstractItemView::NoSelection);
    frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozen_->verticalHeader()->hide();
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroll bar counts rows in one mode and pixels in the other. The values are passed straight
    // across below, so both views need the same mode.
    frozen_->setVerticalScrollMode(verticalScrollMode());
    frozen_->setFrameStyle(QFrame::NoFrame);
    frozen_->horizontalHeader()->setSectionsClickable(false);
    frozen_->horizontalHeader()->setMinimumSectionSize(0);
    frozen_->verticalHeader()->setMinimumSectionSize(0);
    frozen_->viewport()->setPalette(viewport()->palette());
    frozen_->viewport()->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(), &QScrollBar::setValue);
    frozen_->show();
  }
  int width = 0;
  for (int c = 0; c < cols_; ++c) {
    frozen_->setColumnHidden(c, c >= lockedCols_);
    if (c < lockedCols_) {
      frozen_->setColumnWidth(c, colWidths_[c]);
      // The overlay is exactly as wide as the locked columns: two of 50 and 80 pixels give 130.
      width += colWidths_[c];
    }
  }
  // Rows are resized only where the height differs, which spares the view needless work when this
  // runs after every resize.
  for (long r = 0; r < RowCount(); ++r)
    if (frozen_->rowHeight(static_cast<int>(r)) != rowHeights_[r])
      frozen_->setRowHeight(static_cast<int>(r), rowHeights_[r]);
  frozen_->horizontalHeader()->setVisible(TopHeadingHeight() > 0);
  if (TopHeadingHeight() > 0) frozen_->horizontalHeader()->setFixedHeight(TopHeadingHeight());
  // Starts inside the frame and right of the side heading, and covers the top heading as well. Its
  // viewport thereby lines up with the grid scrolled fully left, which CellRect relies on when it
  // returns this view's rectangles.
  frozen_->setGeometry(frameWidth() + SideHeadingWidth(), frameWidth(), width,
                       viewport()->height() + TopHeadingHeight());
  // The link above passes on later changes only, so a new view would start at the top. This comes
  // last because the bar's range depends on the rows and the size set before.
  frozen_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void GridCtrl::resizeEvent(QResizeEvent* e) {
  // The base class goes first: the overlay's height and the editor's place depend on the
  // viewport's new size.
  QTableView::resizeEvent(e);
  UpdateFrozenView();
  PositionEditor();
}

// --- keys and mouse -------------------------------------------------------------------

bool GridCtrl::MoveTo(int col, long row, Qt::KeyboardModifiers mods) {
  if (cols_ == 0 || RowCount() == 0) return false;
  col = std::clamp(col, 0, cols_ - 1);
  row = std::clamp(row, 0L, RowCount() - 1);
  if (multiSelect_) {
    // Shift stretches the last block from the anchor, which itself stays put. From anchor (2, 2),
    // moving to column 0, row 4 gives columns 0 to 2 and rows 2 to 4. Without Shift, or without an
    // anchor, the target becomes a new block and the new anchor.
    if ((mods & Qt::ShiftModifier) && !blocks_.empty() && anchorCol_ >= 0) {
      blocks_.back() = Block{std::min(anchorCol_, col), std::min(anchorRow_, row), std::max(anchorCol_, col),
                             std::max(anchorRow_, row)};
    } else {
      blocks_.clear();
      blocks_.push_back(Block{col, row, col, row});
      anchorCol_ = col;
      anchorRow_ = row;
    }
  }
  GotoCell(col, row);
  // GotoCell returns early when the cell stays the same, yet the blocks may have changed, so the
  // repaint is asked for here.
  viewport()->update();
  return true;
}

long GridCtrl::GrowForCursor(long rowsPast) {
  const long rows = RowCount();
  long found = 0;
  // Only a proposal for OnHitBottom, limited by the row maximum: with 100 rows, a step of 50 and a
  // maximum of 120 it is 20. No rows are added here. The override does that, and the result counts
  // what it really added.
  if (growStep_ > 0 && maxRows_ > rows) found = std::min(growStep_, maxRows_ - rows);
  OnHitBottom(rows, rowsPast, found);
  return RowCount() - rows;
}

void GridCtrl::keyPressEvent(QKeyEvent* e) {
  int vk = VirtualKeyOf(e->key());
  const Qt::KeyboardModifiers mods =
      e->key() == Qt::Key_Backtab ? (e->modifiers() | Qt::ShiftModifier) : e->modifiers();
  // The key is offered in turn to the notification, the cell's type, the navigation and the
  // character handler, until one takes it. The notification may change vk, which then steers the
  // navigation, while the cell type still gets the original Qt key.
  bool processed = OnKeyDown(&vk, mods, false);
  if (!processed && curCol_ >= 0 && curRow_ >= 0) {
    GridCell cell;
    if (GetCellIndirect(curCol_, curRow_, &cell) == kSuccess) {
      if (CellType* type = GetCellType(cell.GetCellType()))
        processed = type->OnKey(*this, cell.GetCellType(), curCol_, curRow_, e->key(), mods);
    }
  }
  if (!processed) {
    const int col = std::max(curCol_, 0);
    const long row = std::max(curRow_, 0L);
    // At least 1, so that paging still moves when a single row is visible. With rows 10 to 19 in
    // view the step is 9.
    const long page = std::max(1L, BottomRow() - TopRow());
    const bool ctrl = mods & Qt::ControlModifier;
    processed = true;
    switch (vk) {
      case VK_LEFT:
        MoveTo(col - 1, row, mods);
        break;
      case VK_RIGHT:
        MoveTo(col + 1, row, mods);
        break;
      case VK_UP:
        MoveTo(col, row - 1, mods);
        break;
      case VK_DOWN:
        // On the last row, Down asks for more rows and stays put when none were added.
        if (curRow_ >= RowCount() - 1 && GrowForCursor(1) <= 0) break;
        MoveTo(col, row + 1, mods);
        break;
      case VK_PRIOR:
        MoveTo(col, row - page, mods);
        break;
      case VK_NEXT:
        MoveTo(col, row + page, mods);
        break;
      case VK_HOME:
        MoveTo(0, ctrl ? 0 : row, mods);
        break;
      case VK_END:
        MoveTo(cols_ - 1, ctrl ? RowCount() - 1 : row, mods);
        break;
      case VK_TAB:
        // The modifiers are dropped, since Shift here means backwards and would otherwise stretch
        // the selection in MoveTo.
        MoveTo(col + ((mods & Qt::ShiftModifier) ? -1 : 1), row, Qt::NoModifier);
        break;
      default:
        processed = false;
        break;
    }
  }
  const QString text = e->text();
  if (!processed && !text.isEmpty() && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
    int32_t ch = text.front().unicode();
    if (ch >= 0x20 && ch != 0x7F) {
      // The base OnCharDown does nothing, so by this route typing opens the editor only if an
      // override calls StartEdit.
      OnCharDown(&ch, false);
      processed = true;
    }
  }
  // Tab is always accepted, so it is not passed to the parent, even if nothing used it. Other
  // unused keys are left to the parent widget.
  e->setAccepted(processed || vk == VK_TAB);
}

void GridCtrl::keyReleaseEvent(QKeyEvent* e) {
  if (e->isAutoRepeat()) return;
  int vk = VirtualKeyOf(e->key());
  OnKeyUp(&vk, e->modifiers(), false);
}

void GridCtrl::mousePressEvent(QMouseEvent* e) {
  int col = -1;
  long row = -1;
  if (!CellAt(e->position().toPoint(), &col, &row)) return;
  // Taken before GotoCell, which may scroll, so that rectangle and click point given to the
  // handlers belong to the same view position.
  const QRect rect = CellRect(col, row);
  const QPoint pt = e->position().toPoint();
  if (e->button() == Qt::RightButton) {
    OnRClicked(col, row, 1, rect, pt);
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  if (multiSelect_) {
    if ((e->modifiers() & Qt::ShiftModifier) && !blocks_.empty() && anchorCol_ >= 0) {
      blocks_.back() = Block{std::min(anchorCol_, col), std::min(anchorRow_, row), std::max(anchorCol_, col),
                             std::max(anchorRow_, row)};
    } else {
      // Ctrl keeps the existing blocks and adds a new one; a plain click starts over.
      if (!(e->modifiers() & Qt::ControlModifier)) blocks_.clear();
      blocks_.push_back(Block{col, row, col, row});
      anchorCol_ = col;
      anchorRow_ = row;
    }
  }
  GotoCell(col, row);
  dragging_ = true;
  // The pressed cell is remembered because its type also receives the moves and the release that
  // follow, wherever the pointer is by then.
  pressCol_ = col;
  pressRow_ = row;
  OnLClicked(col, row, 1, rect, pt);
  GridCell cell;
  // Read only after GotoCell and OnLClicked, as their handlers may have changed the cell or its
  // type.
  if (GetCellIndirect(col, row, &cell) == kSuccess)
    if (CellType* type = GetCellType(cell.GetCellType()))
      type->OnLButton(*this, cell.GetCellType(), col, row, rect, pt, true);
  viewport()->update();
}

void GridCtrl::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_ || !(e->buttons() & Qt::LeftButton)) return;
  GridCell cell;
  if (GetCellIndirect(pressCol_, pressRow_, &cell) == kSuccess) {
    // A type that returns true claims the drag for itself. Otherwise the drag stretches the last
    // block from the anchor to the cell under the pointer.
    if (CellType* type = GetCellType(cell.GetCellType());
        type && type->OnMouseMove(*this, cell.GetCellType(), pressCol_, pressRow_, CellRect(pressCol_, pressRow_),
                                  e->position().toPoint()))
      return;
  }
  int col = -1;
  long row = -1;
  if (multiSelect_ && !blocks_.empty() && CellAt(e->position().toPoint(), &col, &row)) {
    blocks_.back() = Block{std::min(anchorCol_, col), std::min(anchorRow_, row), std::max(anchorCol_, col),
                           std::max(anchorRow_, row)};
    viewport()->update();
  }
}

void GridCtrl::mouseReleaseEvent(QMouseEvent* e) {
  int col = -1;
  long row = -1;
  const bool inCell = CellAt(e->position().toPoint(), &col, &row);
  const QPoint pt = e->position().toPoint();
  if (e->button() == Qt::RightButton) {
    if (!inCell) return;
    // The release is reported before the menu opens, so OnRClicked has run when OnMenuStart builds
    // the items.
    OnRClicked(col, row, 0, CellRect(col, row), pt);
    ShowMenu(col, row, kSectionGrid, viewport()->mapToGlobal(pt));
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  dragging_ = false;
  // The notification names the cell under the pointer, whereas the type below gets the cell where
  // the press began. A button can thus tell a release outside itself from a click.
  if (inCell) OnLClicked(col, row, 0, CellRect(col, row), pt);
  if (pressCol_ >= 0 && pressRow_ >= 0) {
    GridCell cell;
    if (GetCellIndirect(pressCol_, pressRow_, &cell) == kSuccess)
      if (CellType* type = GetCellType(cell.GetCellType()))
        type->OnLButton(*this, cell.GetCellType(), pressCol_, pressRow_, CellRect(pressCol_, pressRow_), pt, false);
  }
  pressCol_ = -1;
  pressRow_ = -1;
}

void GridCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
  int col = -1;
  long row = -1;
  if (e->button() != Qt::LeftButton || !CellAt(e->position().toPoint(), &col, &row)) return;
  // Qt sends a double click in place of the second press, so the pressed cell is recorded here for
  // the release that follows.
  pressCol_ = col;
  pressRow_ = row;
  dragging_ = true;
  OnDClicked(col, row, CellRect(col, row), e->position().toPoint());
}

void GridCtrl::wheelEvent(QWheelEvent* e) {
  QScrollBar* bar = verticalScrollBar();
  // A negative delta scrolls down. If rows were added at the end, the event is used up by that;
  // otherwise it scrolls as usual.
  if (e->angleDelta().y() < 0 && bar->value() >= bar->maximum()) {
    // Scrolling past the end asks for more rows.
    if (GrowForCursor(1) > 0) {
      e->accept();
      return;
    }
  }
  QTableView::wheelEvent(e);
}

void GridCtrl::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  // The editor is not a child of the viewport and does not scroll along by itself.
  PositionEditor();
}

bool GridCtrl::eventFilter(QObject* watched, QEvent* e) {
  auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
  if (watched == corner && e->type() == QEvent::Paint) {
    // The corner shows the corner cell's text.
    QPainter p(corner);
    QStyleOptionHeader opt;
    opt.initFrom(corner);
    opt.rect = corner->rect();
    opt.text = QuickGetText(-1, -1);
    opt.textAlignment = Qt::AlignCenter;
    opt.position = QStyleOptionHeader::OnlyOneSection;
    opt.orientation = Qt::Horizontal;
    style()->drawControl(QStyle::CE_Header, &opt, &p, corner);
    // Returning true replaces the button's own painting, which would cover the text.
    return true;
  }
  if (frozen_ && watched == frozen_->viewport()) {
    // Clicks on the locked columns act as clicks on the grid.
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint pos = viewport()->mapFromGlobal(frozen_->viewport()->mapToGlobal(me->position().toPoint()));
        // The locked columns lie at the left of the unscrolled grid.
        const QModelIndex index = frozen_->indexAt(me->position().toPoint());
        // The handlers expect positions in the main viewport, so the event is rebuilt with the
        // converted point; the cell itself comes from the locked view by way of the hit members.
        QMouseEvent copy(me->type(), pos, me->globalPosition(), me->button(), me->buttons(), me->modifiers());
        hitOverride_ = index.isValid();
        hitCol_ = index.column();
        hitRow_ = index.row();
        // The locked view accepts no focus, so the grid has to take it here as it would on a
        // direct click.
        setFocus(Qt::MouseFocusReason);
        if (e->type() == QEvent::MouseButtonPress) mousePressEvent(&copy);
        if (e->type() == QEvent::MouseButtonRelease) mouseReleaseEvent(&copy);
        if (e->type() == QEvent::MouseButtonDblClick) mouseDoubleClickEvent(&copy);
        if (e->type() == QEvent::MouseMove) mouseMoveEvent(&copy);
        // Reset after each forwarded event, or later clicks on the main view would report this
        // cell again.
        hitOverride_ = false;
        return true;
      }
      default:
        break;
    }
  }
  if (dropList_ && watched == dropList_ && e->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(e);
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
      // The list has the focus while it is open, so Enter and Escape arrive here and not in
      // keyPressEvent.
      ChooseDropListItem(dropCol_, dropRow_, dropList_->currentRow());
      return true;
    }
    if (ke->key() == Qt::Key_Escape) {
      CloseDropList();
      return true;
    }
  }
  return QTableView::eventFilter(watched, e);
}

bool GridCtrl::OwnsWidget(const QWidget* w) const {
  // The drop list is a popup window, and isAncestorOf does not look beyond the grid's own window,
  // so the list is tested separately. Null is not owned, which makes a loss of focus to nowhere
  // count as leaving.
  return w && (w == this || isAncestorOf(w) || (dropList_ && (w == dropList_ || dropList_->isAncestorOf(w))));
}

void GridCtrl::FocusChanged(QWidget* old, QWidget* now) {
  const bool had = OwnsWidget(old);
  const bool has = OwnsWidget(now);
  // Only crossing the border is reported. Moving between the grid, its editor and its list changes
  // nothing, so the focus rectangle stays.
  if (had && !has) {
    hasFocus_ = false;
    viewport()->update();
    OnKillFocus(kSectionGrid);
  } else if (!had && has) {
    hasFocus_ = true;
    viewport()->update();
    OnSetFocus(kSectionGrid);
  }
}

// --- drop lists -----------------------------------------------------------------------

void GridCtrl::OpenDropList(int col, long row) {
  GridCell cell;
  if (GetCellIndirect(col, row, &cell) != kSuccess || cell.GetReadOnly()) return;
  // The owner can refuse before anything is built. It is asked ahead of CloseDropList, so a
  // refusal leaves an open list alone.
  if (!NotifyCellType(kCellTypeDropList, col, row, kDropListStart, 0)) return;
  CloseDropList();
  dropList_ = new QListWidget(this);
  dropList_->setWindowFlags(Qt::Popup);
  dropList_->setObjectName(QStringLiteral("vkgridDropList"));
  dropList_->addItems(LabelOptions(cell.GetLabelText()));
  dropList_->installEventFilter(this);
  dropCol_ = col;
  dropRow_ = row;
  const QRect r = CellRect(col, row);
  // Applies the style first, since the size hints below depend on the font and margins it sets.
  dropList_->ensurePolished();
  const int rowHeight = dropList_->sizeHintForRow(0);
  // Room for one entry more than there are, between 20 and 200 pixels. At 18 pixels a row, 5
  // entries give 108, while 20 entries would need 378 and get 200. An empty list has no row height
  // and ends at 20.
  const int height = std::min(200, std::max(20, rowHeight * (dropList_->count() + 1)));
  // As wide as its longest entry, and the scroll bar beside it when the
  // entries do not all fit: an entry cut short cannot be told from another.
  const int frame = 2 * dropList_->frameWidth();
  int width = dropList_->sizeHintForColumn(0) + frame;
  if (rowHeight * dropList_->count() > height - frame)
    width += dropList_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, dropList_);
  // A popup is placed in screen coordinates. It hangs from the cell's lower edge and is never
  // narrower than the cell.
  dropList_->setGeometry(QRect(viewport()->mapToGlobal(r.bottomLeft()), QSize(std::max(r.width(), width), height)));
  connect(dropList_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ChooseDropListItem(dropCol_, dropRow_, dropList_->row(item)); });
  dropList_->show();
  dropList_->setFocus(Qt::PopupFocusReason);
}

void GridCtrl::CloseDropList() {
  if (!dropList_) return;
  QListWidget* list = dropList_;
  // Cleared first, so that focus changes caused by hiding no longer find a list. Deletion is put
  // off because the call can come from the list's own click signal or key event.
  dropList_ = nullptr;
  list->hide();
  list->deleteLater();
}

void GridCtrl::ChooseDropListItem(int col, long row, int index) {
  // The list closes whatever becomes of the choice. The later checks drop a missing selection, a
  // cell that is gone and an index beyond the current options.
  CloseDropList();
  GridCell cell;
  if (index < 0 || GetCellIndirect(col, row, &cell) != kSuccess) return;
  const QStringList options = LabelOptions(cell.GetLabelText());
  if (index >= options.size()) return;
  if (!NotifyCellType(kCellTypeDropList, col, row, kDropListSelect, index)) return;
  QString text = options[index];
  // The owner gets a pointer to the text and may change it before it is stored, or refuse it. The
  // pointer is good only during the call.
  if (!NotifyCellType(kCellTypeDropList, col, row, kDropListFinal, reinterpret_cast<intptr_t>(&text))) return;
  // Read again without defaults, because the cell above has them mixed in and storing it would
  // make them the cell's own.
  GridCell own;
  if (GetCell(col, row, &own) != kSuccess) return;
  own.SetText(text);
  SetCell(col, row, &own);
  NotifyCellType(kCellTypeDropList, col, row, kDropListDone, reinterpret_cast<intptr_t>(&text));
  setFocus(Qt::OtherFocusReason);
}

bool GridCtrl::NotifyCellType(int typeId, int col, long row, int msg, intptr_t param) {
  return OnCellTypeNotify(typeId, col, row, msg, param);
}

void GridCtrl::SetPressedCell(int col, long row) {
  const int oldCol = pressedButtonCol_;
  const long oldRow = pressedButtonRow_;
  // Both cells are repainted after the change, as PaintCell reads these members to draw the
  // pressed look. An old or new position of -1 stands for no cell.
  pressedButtonCol_ = col;
  pressedButtonRow_ = row;
  RedrawCell(oldCol, oldRow);
  RedrawCell(col, row);
}

// --- default notifications ----------------------------------------------------------------

void GridCtrl::OnCellChange(int, int, long, long) {}
void GridCtrl::OnRowChange(long, long) {}
void GridCtrl::OnColChange(int, int) {}
void GridCtrl::OnSetFocus(int) {}
void GridCtrl::OnKillFocus(int) {}
void GridCtrl::OnLClicked(int, long, int, const QRect&, const QPoint&) {}
void GridCtrl::OnRClicked(int, long, int, const QRect&, const QPoint&) {}
void GridCtrl::OnDClicked(int, long, const QRect&, const QPoint&) {}
void GridCtrl::OnTopHeadingClicked(int, long, int) {}
void GridCtrl::OnTopHeadingDClicked(int, long, const QRect&, const QPoint&) {}
void GridCtrl::OnSideHeadingClicked(int, long, int) {}
void GridCtrl::OnCornerClicked(int) {}
// Hands back false as it came from keyPressEvent, so by default each key goes on to the cell type
// and the navigation.
bool GridCtrl::OnKeyDown(int*, Qt::KeyboardModifiers, bool processed) { return processed; }
void GridCtrl::OnKeyUp(int*, Qt::KeyboardModifiers, bool) {}
void GridCtrl::OnCharDown(int32_t*, bool) {}
bool GridCtrl::OnEditStart(int, long, QWidget*) { return true; }
bool GridCtrl::OnEditVerify(int, long, QWidget*, int32_t*) { return true; }
bool GridCtrl::OnEditFinish(int, long, QWidget*, const QString&, bool) { return true; }
// By default the editor moves on to the proposed cell.
bool GridCtrl::OnEditContinue(int, long, int*, long*) { return true; }
bool GridCtrl::OnCellTypeNotify(int, int, long, int, intptr_t) { return true; }
// Adds no rows, so the grid grows at its end only when an override calls SetRowCount.
void GridCtrl::OnHitBottom(long, long, long) {}
// Allows the menu but adds no items, and ShowMenu shows nothing for an empty one.
bool GridCtrl::OnMenuStart(int, long, int) { return true; }
void GridCtrl::OnMenuCommand(int, long, int, int) {}
void GridCtrl::OnSetCell(int, long, GridCell*) {}
COLORREF GridCtrl::OnGetDefBackColor(int) { return 0xFFFFFF; }

}  // namespace vkgrid
