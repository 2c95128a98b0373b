/*
 * A multi-column list with the Win32 list-view calls, built on QTreeWidget with each row a
 * top-level item. Column 0 of a row also holds its caller value and image index, and formats_
 * keeps one alignment per column in step with the tree's columns. Selection commands reach
 * SelectionModel::select, which hands them to ChangeSelection; that asks the nearest
 * ListNotifyReceiver among the parents, applies the change and then reports it. Setting quiet_
 * bypasses this for internal updates. A handler may delete the list during a notification, so code
 * that goes on afterwards checks a QPointer first.
 */
#include "vkdialog/ListCtrl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

#include "vkdialog/DialogBase.h"
#include "vkdialog/GridCtrl.h"

namespace vkui {

namespace {
constexpr int kItemDataRole = Qt::UserRole + 1;
// The index is stored beside the icon so that SetSmallImageList can look the icons up again.
constexpr int kItemImageRole = Qt::UserRole + 2;
}  // namespace

Qt::Alignment AlignmentOfFormat(int format) {
  // Only the justify bits count, so other flags combined with LVCFMT_RIGHT still give right
  // alignment. Anything else falls back to left.
  switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
      return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// Paints the cells. DrawSubItem gets the first chance and by returning true takes over the whole
// cell; otherwise the standard painting runs. Grid lines come last in both cases, so they lie on
// top.
class ListCtrl::Delegate : public QStyledItemDelegate {
 public:
  explicit Delegate(ListCtrl* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!list_->DrawSubItem(*painter, option, index.row(), index.column())) {
      QStyleOptionViewItem opt(option);
      // Without full-row selection only the first column shows the selection.
      if (index.column() > 0 && !(list_->exStyle_ & LVS_EX_FULLROWSELECT)) opt.state &= ~QStyle::State_Selected;
      QStyledItemDelegate::paint(painter, opt, index);
    }
    if (list_->exStyle_ & LVS_EX_GRIDLINES) {
      painter->save();
      painter->setPen(QColor(0xF0, 0xF0, 0xF0));
      // The lines run along the right and bottom edges inside the cell, so neighbouring cells do
      // not draw the same line twice.
      const QRect r = option.rect;
      painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
      painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
      painter->restore();
    }
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // Set after the base call so that the column's format overrides any alignment stored with the
    // item.
    option->displayAlignment = AlignmentOfFormat(list_->GetColumnFormat(index.column()));
  }

 private:
  ListCtrl* list_;
};

// Routes every selection command of the view, of the items and of code
// through the list, which tells its dialog around the change.
class ListCtrl::SelectionModel : public QItemSelectionModel {
 public:
  SelectionModel(QAbstractItemModel* model, ListCtrl* list) : QItemSelectionModel(model, list), list_(list) {}

  void select(const QModelIndex& index, SelectionFlags command) override {
    // An invalid index becomes an empty selection rather than being ignored, so a command that
    // includes Clear still clears.
    select(index.isValid() ? QItemSelection(index, index) : QItemSelection(), command);
  }
  void select(const QItemSelection& selection, SelectionFlags command) override {
    // Goes straight to the base class in three cases: Apply is running, the list is being
    // destroyed, or the list is updating itself quietly.
    if (inside_ || !list_ || list_->quiet_) {
      QItemSelectionModel::select(selection, command);
      return;
    }
    list_->ChangeSelection(selection, command);
  }
  // The list is going: its parts may no longer be told anything.
  void Detach() { list_ = nullptr; }
  // The change itself, without notifications.
  void Apply(const QItemSelection& selection, SelectionFlags command) {
    // A select() made by a selectionChanged handler during the change lands here too and is
    // applied without notifications.
    inside_ = true;
    QItemSelectionModel::select(selection, command);
    inside_ = false;
  }

 private:
  ListCtrl* list_;
  bool inside_ = false;
};

ListCtrl::ListCtrl(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setIndentation(0);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setColumnCount(0);
  header()->setSectionsClickable(true);
  header()->setStretchLastSection(false);
  setItemDelegate(new Delegate(this));
  // setSelectionModel does not delete the model it replaces, so the old one is fetched first and
  // deleted once the new one is in place.
  QItemSelectionModel* standard = selectionModel();
  auto* notifying = new SelectionModel(model(), this);
  selection_ = notifying;
  setSelectionModel(notifying);
  delete standard;
  // The tree widget keeps each item's selected flag in step with the model
  // it was made with only; the same for this one.
  connect(notifying, &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected, const QItemSelection& deselected) {
            // setSelected comes back through SelectionModel::select, and quiet_ keeps it from
            // starting another round of notifications. The old value is restored rather than
            // false, because SortItems relies on quiet_ staying set across several of these calls.
            const bool quiet = std::exchange(quiet_, true);
            // A selected row yields an index for each column; the test for column 0 handles it
            // once.
            for (const QModelIndex& i : deselected.indexes())
              if (QTreeWidgetItem* item = itemFromIndex(i); item && i.column() == 0) item->setSelected(false);
            for (const QModelIndex& i : selected.indexes())
              if (QTreeWidgetItem* item = itemFromIndex(i); item && i.column() == 0) item->setSelected(true);
            quiet_ = quiet;
          });
  connect(header(), &QHeaderView::sectionClicked, this, [this](int col) { OnColumnClick(col); });
}

ListCtrl::~ListCtrl() {
  // The base class destructors still run after this body while the model, a child of the list, is
  // alive. Once detached, it no longer reaches into the list.
  if (selection_) selection_->Detach();
}

int ListCtrl::GetColumnFormat(int col) const {
  // A column without an entry reads as left aligned, so callers need not check the range.
  return col >= 0 && col < static_cast<int>(formats_.size()) ? formats_[col] : LVCFMT_LEFT;
}

int ListCtrl::InsertColumn(int col, const LVCOLUMN& column) {
  const int count = columnCount();
  if (col < 0) return -1;
  // A position past the end appends; a negative one has already been refused.
  col = std::min(col, count);
  // Texts move one column right by hand: the tree model's own column
  // insertion is not safe with rows of fewer values.
  std::vector<int> widths;
  for (int c = 0; c < count; ++c) widths.push_back(columnWidth(c));
  setColumnCount(count + 1);
  auto shift = [&](QTreeWidgetItem* item) {
    // Runs from the right so that each text is copied before it is overwritten. Inserting at 0
    // before columns A and B moves B to 2, then A to 1, and then blanks 0. Only texts move: a
    // row's value and image stay on column 0.
    for (int c = count; c > col; --c) item->setText(c, item->text(c - 1));
    item->setText(col, QString());
  };
  shift(headerItem());
  for (int r = 0; r < topLevelItemCount(); ++r) shift(topLevelItem(r));
  // Has to run before the new format is inserted below, since c - 1 is an index into the old
  // formats_ and widths.
  for (int c = count; c > col; --c) {
    headerItem()->setTextAlignment(c, AlignmentOfFormat(formats_[c - 1]));
    setColumnWidth(c, widths[c - 1]);
  }
  formats_.insert(formats_.begin() + col, column.fmt);
  QTreeWidgetItem* head = headerItem();
  head->setText(col, column.pszText);
  head->setTextAlignment(col, AlignmentOfFormat(column.fmt));
  // A negative cx leaves the width alone.
  if (column.cx >= 0) setColumnWidth(col, column.cx);
  return col;
}

int ListCtrl::InsertColumn(int col, const QString& heading, int format, int width, int subItem) {
  LVCOLUMN c;
  c.fmt = format;
  c.cx = width;
  c.pszText = heading;
  c.iSubItem = subItem;
  return InsertColumn(col, c);
}

bool ListCtrl::DeleteColumn(int col) {
  if (col < 0 || col >= columnCount()) return false;
  const int count = columnCount();
  std::vector<int> widths;
  for (int c = 0; c < count; ++c) widths.push_back(columnWidth(c));
  auto shift = [&](QTreeWidgetItem* item) {
    // Runs from the left, the mirror image of InsertColumn, and leaves the last column as a
    // leftover for setColumnCount to drop.
    for (int c = col; c + 1 < count; ++c) item->setText(c, item->text(c + 1));
  };
  shift(headerItem());
  for (int r = 0; r < topLevelItemCount(); ++r) shift(topLevelItem(r));
  formats_.erase(formats_.begin() + col);
  setColumnCount(count - 1);
  // formats_ has already lost its entry and is read at c, while widths is still the old snapshot
  // and is read at c + 1. Deleting column 0 from widths 50, 60, 70 leaves 60, 70.
  for (int c = col; c + 1 < count; ++c) {
    headerItem()->setTextAlignment(c, AlignmentOfFormat(formats_[c]));
    setColumnWidth(c, widths[c + 1]);
  }
  return true;
}

int ListCtrl::InsertItem(const LVITEM& item) {
  // Only whole rows are inserted here; texts for other columns go through SetItemText.
  if (item.iSubItem != 0 || item.iItem < 0) return -1;
  auto* row = new QTreeWidgetItem;
  if (item.mask & LVIF_TEXT) row->setText(0, item.pszText);
  // Without LVIF_PARAM the value is stored as 0, whatever lParam holds.
  row->setData(0, kItemDataRole, QVariant::fromValue<qlonglong>((item.mask & LVIF_PARAM) ? item.lParam : 0));
  // A position past the end appends: 99 in a list of five rows returns 5.
  const int index = std::min(item.iItem, topLevelItemCount());
  insertTopLevelItem(index, row);
  // Image and state come after the insertion because both setters look the row up by its index.
  // Selecting it can notify the dialog.
  if (item.mask & LVIF_IMAGE) SetItemImage(index, item.iImage);
  if (item.mask & LVIF_STATE) SetItemState(index, item.state, item.stateMask);
  return index;
}

int ListCtrl::InsertItem(int index, const QString& text) {
  LVITEM item;
  item.mask = LVIF_TEXT;
  item.iItem = index;
  item.pszText = text;
  return InsertItem(item);
}

int ListCtrl::InsertItem(int index, const QString& text, int image) {
  LVITEM item;
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = index;
  item.pszText = text;
  item.iImage = image;
  return InsertItem(item);
}

// The mask decides which of the arguments are used; the others are ignored.
int ListCtrl::InsertItem(unsigned mask, int index, const QString& text, unsigned state, unsigned stateMask, int image,
                         intptr_t param) {
  LVITEM item;
  item.mask = mask;
  item.iItem = index;
  item.pszText = text;
  item.state = state;
  item.stateMask = stateMask;
  item.iImage = image;
  item.lParam = param;
  return InsertItem(item);
}

void ListCtrl::SetSmallImageList(std::vector<QIcon> icons) {
  smallIcons_ = std::move(icons);
  setIconSize(QSize(16, 16));
  // Looks up each stored index in the new list. A row given image 2 while the list was empty shows
  // its icon once three icons are set.
  for (int r = 0; r < topLevelItemCount(); ++r) SetItemImage(r, GetItemImage(r));
}

int ListCtrl::GetItemImage(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  if (!item) return -1;
  const QVariant image = item->data(0, kItemImageRole);
  // A row without an image and a missing row both answer -1.
  return image.isValid() ? image.toInt() : -1;
}

bool ListCtrl::SetItemImage(int row, int image) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (!item) return false;
  // The index is kept even when no icon matches it yet; the row then shows a blank icon.
  item->setData(0, kItemImageRole, image);
  const bool known = image >= 0 && image < static_cast<int>(smallIcons_.size());
  item->setIcon(0, known ? smallIcons_[static_cast<size_t>(image)] : QIcon());
  return true;
}

bool ListCtrl::DeleteItem(int row) {
  if (row < 0 || row >= topLevelItemCount()) return false;
  // takeTopLevelItem hands over ownership, so the row must be deleted here.
  delete takeTopLevelItem(row);
  return true;
}

bool ListCtrl::DeleteAllItems() {
  // Removes the rows but keeps the columns and their headings, so formats_ stays valid.
  clear();
  return true;
}

bool ListCtrl::SetItemText(int row, int col, const QString& text) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (!item || col < 0 || col >= columnCount()) return false;
  item->setText(col, text);
  return true;
}

QString ListCtrl::GetItemText(int row, int col) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item && col >= 0 && col < columnCount() ? item->text(col) : QString();
}

bool ListCtrl::SetItemData(int row, intptr_t value) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (!item) return false;
  item->setData(0, kItemDataRole, QVariant::fromValue<qlonglong>(value));
  return true;
}

intptr_t ListCtrl::GetItemData(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  // A missing row reads as 0, the same as a stored 0.
  return item ? static_cast<intptr_t>(item->data(0, kItemDataRole).toLongLong()) : 0;
}

unsigned ListCtrl::GetItemState(int row, unsigned mask) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  if (!item) return 0;
  // Selected and focused are the only states reported; other bits in the mask come back as 0.
  unsigned state = 0;
  if (item->isSelected()) state |= LVIS_SELECTED;
  if (currentItem() == item) state |= LVIS_FOCUSED;
  return state & mask;
}

// The mask names the bits to change and state gives their new values. Focus can only be given
// here, not taken away. True does not prove the selection changed, since a handler may refuse it;
// false means there is no such row or the list was deleted by a handler.
bool ListCtrl::SetItemState(int row, unsigned state, unsigned mask) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (!item) return false;
  QPointer<ListCtrl> alive(this);
  // NoUpdate moves the focus without touching the selection.
  if (mask & LVIS_FOCUSED && state & LVIS_FOCUSED) setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
  if (mask & LVIS_SELECTED) {
    const QModelIndex index = indexFromItem(item, 0);
    if (!(state & LVIS_SELECTED)) {
      selectionModel()->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    } else if (style_ & LVS_SINGLESEL) {
      // A single-selection list gives the selection to this row alone.
      selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
      selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
  return alive != nullptr;
}

bool ListCtrl::RowSelected(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  // Asks the model itself; the item's own flag only follows it through the selectionChanged
  // connection.
  return item && selectionModel()->isSelected(indexFromItem(item, 0));
}

// Describes a change in one row's selected bit. lParam carries the row's stored value, so a
// handler can identify the row even after its number has shifted.
NMLISTVIEW ListCtrl::ItemNotify(int code, int row, bool wasSelected, bool selected) const {
  NMLISTVIEW n;
  n.idFrom = CtrlId(this);
  n.code = code;
  n.iItem = row;
  n.uOldState = wasSelected ? LVIS_SELECTED : 0;
  n.uNewState = selected ? LVIS_SELECTED : 0;
  n.uChanged = LVIF_STATE;
  n.lParam = GetItemData(row);
  n.list = const_cast<ListCtrl*>(this);
  return n;
}

platform::LRESULT ListCtrl::Notify(NMLISTVIEW& notify) {
  // The search starts at the parent and stops at the nearest receiver. With none found the answer
  // is 0, which ChangeSelection takes as consent.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* receiver = dynamic_cast<ListNotifyReceiver*>(w)) return receiver->OnListNotify(notify);
  return 0;
}

// Works in three steps: predict which rows would change and ask about each, apply the command,
// then report what really changed. A nonzero answer to any LVN_ITEMCHANGING drops the whole
// command before anything is applied.
void ListCtrl::ChangeSelection(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) {
  auto* model = static_cast<SelectionModel*>(selectionModel());
  QPointer<ListCtrl> alive(this);
  // The rows the command would select, at row granularity.
  const int count = topLevelItemCount();
  std::vector<QTreeWidgetItem*> rows;
  std::vector<char> before, after;
  for (int r = 0; r < count; ++r) {
    rows.push_back(topLevelItem(r));
    before.push_back(RowSelected(r));
  }
  // Clear starts from no selection. ClearAndSelect on row 3 while row 1 is selected therefore asks
  // about both: row 1 losing it and row 3 gaining it.
  after = (command & QItemSelectionModel::Clear) ? std::vector<char>(count, 0) : before;
  for (const QItemSelectionRange& range : selection) {
    if (!range.isValid() || range.parent().isValid()) continue;
    for (int r = std::max(range.top(), 0); r <= range.bottom() && r < count; ++r) {
      if (command & QItemSelectionModel::Toggle)
        after[r] = !after[r];
      else if (command & QItemSelectionModel::Deselect)
        after[r] = 0;
      else if (command & QItemSelectionModel::Select)
        after[r] = 1;
    }
  }
  for (int r = 0; r < count; ++r) {
    if (before[r] == after[r]) continue;
    // A handler may have moved or removed rows meanwhile.
    const int row = indexOfTopLevelItem(rows[r]);
    if (row < 0) continue;
    NMLISTVIEW n = ItemNotify(LVN_ITEMCHANGING, row, before[r], after[r]);
    // After a deletion nothing of the list may be touched, so this returns at once.
    if (Notify(n) != 0 || !alive) return;
  }
  // Handlers may have changed rows and selection: compare what is now.
  std::vector<char> was;
  for (int r = 0; r < topLevelItemCount(); ++r) was.push_back(RowSelected(r));
  // Selection ranges hold persistent indexes, so they follow rows that handlers have moved.
  model->Apply(selection, command);
  std::vector<int> lost, gained;
  for (int r = 0; r < topLevelItemCount() && r < static_cast<int>(was.size()); ++r) {
    if (was[r] && !RowSelected(r)) lost.push_back(r);
    if (!was[r] && RowSelected(r)) gained.push_back(r);
  }
  std::vector<QTreeWidgetItem*> told;
  // Losses are reported before gains, and the position in told says which is which. With row 1
  // lost and row 3 gained, entry 0 is the loss and entry 1 the gain.
  for (int r : lost) told.push_back(topLevelItem(r));
  for (int r : gained) told.push_back(topLevelItem(r));
  for (size_t i = 0; i < told.size(); ++i) {
    // Row numbers are looked up again because an earlier handler may have moved rows.
    const int row = indexOfTopLevelItem(told[i]);
    if (row < 0) continue;
    const bool gain = i >= lost.size();
    NMLISTVIEW n = ItemNotify(LVN_ITEMCHANGED, row, !gain, gain);
    Notify(n);
    if (!alive) return;
  }
}

void ListCtrl::keyPressEvent(QKeyEvent* e) {
  NMLISTVIEW n;
  n.idFrom = CtrlId(this);
  n.code = LVN_KEYDOWN;
  n.wVKey = vkgrid::VirtualKeyOf(e->key());
  n.list = this;
  QPointer<ListCtrl> alive(this);
  // The dialog hears of the key before the list acts on it. Its answer is ignored, but the default
  // handling is skipped if the handler deleted the list.
  Notify(n);
  if (alive) QTreeWidget::keyPressEvent(e);
}

QModelIndex ListCtrl::IndexOf(int row, int col) const {
  QTreeWidgetItem* item = topLevelItem(row);
  return item ? indexFromItem(item, col) : QModelIndex();
}

bool ListCtrl::GetSubItemRect(int row, int col, int, QRect& rect) const {
  const QModelIndex index = IndexOf(row, col);
  if (!index.isValid() || col < 0 || col >= columnCount()) return false;
  rect = visualRect(index);
  if (col == 0) {
    // The system control answers the whole row for sub-item 0.
    const int width = header()->length() - header()->offset();
    // The two offsets cancel out, leaving the full header length as the width. Scrolled 30 pixels
    // over columns totalling 200, the rectangle starts at -30 and is 200 wide.
    rect = QRect(-header()->offset(), rect.top(), std::max(width + header()->offset(), 0), rect.height());
  }
  return true;
}

int ListCtrl::SubItemHitTest(LVHITTESTINFO* info) const {
  if (!info) return -1;
  // The result is set to a miss first, so info is valid on every return below. A hit anywhere in a
  // cell counts as the label.
  info->flags = LVHT_NOWHERE;
  info->iItem = -1;
  info->iSubItem = -1;
  const QModelIndex index = indexAt(info->pt);
  if (!index.isValid()) return -1;
  info->iItem = index.row();
  info->iSubItem = index.column();
  info->flags = LVHT_ONITEMLABEL;
  return info->iItem;
}

void ListCtrl::ModifyStyle(unsigned remove, unsigned add) {
  // Removal comes first, so a bit named in both arguments ends up set.
  style_ = (style_ & ~remove) | add;
  setSelectionMode((style_ & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                            : QAbstractItemView::ExtendedSelection);
  viewport()->update();
}

void ListCtrl::SetExtendedStyle(unsigned exStyle) {
  // Replaces the whole set of flags rather than merging. The delegate reads them while painting,
  // hence the repaint.
  exStyle_ = exStyle;
  viewport()->update();
}

// Orders the rows by their stored values, not by row number or text; a negative result from
// compare puts the first one earlier. Rows that compare equal keep their order.
bool ListCtrl::SortItems(CompareFunc compare, intptr_t sortData) {
  if (!compare) return false;
  const int count = topLevelItemCount();
  QTreeWidgetItem* current = currentItem();
  std::vector<std::pair<QTreeWidgetItem*, bool>> rows;
  rows.reserve(count);
  for (int i = 0; i < count; ++i) {
    QTreeWidgetItem* item = topLevelItem(i);
    // Taking a row out of the tree loses its selection, so it is noted here and put back
    // afterwards.
    rows.emplace_back(item, item->isSelected());
  }
  auto dataOf = [](const QTreeWidgetItem* item) {
    return static_cast<intptr_t>(item->data(0, kItemDataRole).toLongLong());
  };
  std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
    return compare(dataOf(a.first), dataOf(b.first), sortData) < 0;
  });
  // Rows are taken out and added again, which would otherwise look like real selection changes.
  // Blocking signals silences the tree's own, and quiet_ silences the notifications to the dialog.
  const bool blocked = blockSignals(true);
  quiet_ = true;
  while (topLevelItemCount() > 0) takeTopLevelItem(0);
  for (const auto& row : rows) addTopLevelItem(row.first);
  for (const auto& row : rows) row.first->setSelected(row.second);
  // The focus returns to the same item, not the same row number, and NoUpdate leaves the restored
  // selection as it is.
  if (current) setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
  quiet_ = false;
  blockSignals(blocked);
  return true;
}

// Returning false leaves the cell to the standard painting in Delegate::paint.
bool ListCtrl::DrawSubItem(QPainter&, const QStyleOptionViewItem&, int, int) { return false; }

// Header clicks arrive here through the connection made in the constructor; this body leaves the
// order of the rows alone.
void ListCtrl::OnColumnClick(int) {}

}  // namespace vkui
