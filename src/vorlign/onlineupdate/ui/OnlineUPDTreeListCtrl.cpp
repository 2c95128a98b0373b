/*
 * Shows the update queue as a tree and passes the user's selection, menu and key actions back to
 * it. The control registers itself as the queue's view, and BeginChange and EndChange must be
 * paired around a change of the rows: they reset the model, then restore expansion and selection
 * from the queue. The rows keep the expanded state because the view loses its own in a reset.
 * While state is being restored, applying_ stops the view's signals from being taken for user
 * actions.
 */
#include "vorlign/onlineupdate/ui/OnlineUPDTreeListCtrl.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "vkdialog/ModalSeam.h"
#include "vorlign/onlineupdate/OnlineUpdateQueue.h"
#include "vorlign/onlineupdate/ui/OnlineUPDTreeListModel.h"

namespace {

constexpr int kColumnWidths[COnlineUPDTreeListModel::kColumns] = {200, 200, 800};

}  // namespace

// Paints the row's background and image as the style does, and the column
// text cut by the control's own rule.
class COnlineUPDTreeListCtrl::Delegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // Without text the style draws only background and image; the cut text is painted over them
    // below.
    opt.text.clear();
    QStyle* style = opt.widget ? opt.widget->style() : nullptr;
    if (style) style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    QRect r = style ? style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget) : opt.rect;
    if (index.column() == 0) r.setLeft(r.left() + 2);
    // The text is cut by the full width but clipped 4 pixels short of it: with 200 available, text
    // wider than 192 is cut and nothing is drawn beyond 196.
    const int available = r.width();
    const QString shown = CutColumnText(text, available, opt.fontMetrics);
    const QRect target(r.left(), r.top(), available - 4, r.height());
    if (shown.isEmpty() || target.width() <= 0) return;
    // The painter is shared with the other cells, so the pen and clip set here must not outlast
    // this one.
    painter->save();
    const bool selected = opt.state & QStyle::State_Selected;
    painter->setPen(selected ? opt.palette.color(QPalette::HighlightedText)
                             : index.data(Qt::ForegroundRole).value<QColor>());
    painter->setClipRect(target);
    painter->drawText(target, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter->restore();
  }
};

COnlineUPDTreeListCtrl::COnlineUPDTreeListCtrl(COnlineUpdateQueue& queue, QWidget* parent)
    : QTreeView(parent), queue_(queue), model_(new COnlineUPDTreeListModel(queue, this)) {
  setProperty("ctrlId", IDC_TREE);
  setModel(model_);
  setItemDelegate(new Delegate(this));
  setIconSize(QSize(24, 24));
  setRootIsDecorated(true);
  setUniformRowHeights(true);
  // Double clicks are left to mouseDoubleClickEvent, which limits toggling to the first column.
  setExpandsOnDoubleClick(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  horizontalScrollBar()->setSingleStep(kLineStep);
  horizontalScrollBar()->setProperty("ctrlId", IDC_HSCROLL);
  header()->setProperty("ctrlId", IDC_HEADER);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  for (int c = 0; c < COnlineUPDTreeListModel::kColumns; ++c) {
    header()->setSectionResizeMode(c, QHeaderView::Interactive);
    header()->resizeSection(c, kColumnWidths[c]);
  }
  // A toggle outside ApplyQueueState is stored in the row, from where ApplyExpansion restores it
  // after the next reset.
  connect(this, &QTreeView::expanded, this, [this](const QModelIndex& i) {
    if (!applying_) model_->RowAt(i)->expanded = true;
  });
  connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
    if (!applying_) model_->RowAt(i)->expanded = false;
  });
  // Registration comes last, when the model and connections that the view's methods rely on are in
  // place.
  queue_.SetView(this);
}

// Leaves the queue without a pointer to a destroyed view. The queue is held by reference and used
// here, so it must outlive the control.
COnlineUPDTreeListCtrl::~COnlineUPDTreeListCtrl() { queue_.SetView(nullptr); }

// With characters 10 pixels wide and a width of 68, the limit is 60: "Controller" shrinks to
// "Contro", loses one more and becomes "Contr...". Text that fits comes back unchanged, and a
// width too small for one character gives just "...".
QString COnlineUPDTreeListCtrl::CutColumnText(const QString& text, int width, const QFontMetrics& metrics) {
  QString t = text;
  bool cut = false;
  while (!t.isEmpty() && metrics.horizontalAdvance(t) > width - 8) {
    t.chop(1);
    cut = true;
  }
  if (!cut) return t;
  if (!t.isEmpty()) t.chop(1);
  return t + "...";
}

// Changes may nest, and only the outermost pair touches the model: a depth running 0, 1, 2, 1, 0
// causes one BeginReset and one EndReset.
void COnlineUPDTreeListCtrl::BeginChange() {
  if (changeDepth_++ == 0) model_->BeginReset();
}

void COnlineUPDTreeListCtrl::EndChange() {
  if (--changeDepth_ != 0) return;
  // The reset must be finished before ApplyQueueState, which makes new indexes from the changed
  // rows.
  model_->EndReset();
  ApplyQueueState();
}

// Walks down the tree and sets each row that has children to its stored state, also below
// collapsed rows, so that opening a parent later shows its subtree as it was.
void COnlineUPDTreeListCtrl::ApplyExpansion(const COnlineUPDTreeListRow& parent) {
  for (const auto& row : parent.Children()) {
    if (!row->HasChildren()) continue;
    setExpanded(model_->IndexOf(row.get()), row->expanded);
    ApplyExpansion(*row);
  }
}

void COnlineUPDTreeListCtrl::ApplyQueueState() {
  // Set before the first setExpanded call, since expanding and selecting both raise signals that
  // would otherwise write to the rows or the queue.
  applying_ = true;
  ApplyExpansion(queue_.Root());
  // A null or root selection gives an invalid index, and the selection is then cleared.
  const QModelIndex current = model_->IndexOf(queue_.GetSelectedRow());
  if (current.isValid())
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  else
    selectionModel()->clearSelection();
  applying_ = false;
  viewport()->update();
}

int COnlineUPDTreeListCtrl::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
  return vkui::MessageBox(this, QString::fromStdString(text), QString::fromStdString(caption), type);
}

void COnlineUPDTreeListCtrl::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  // Moves during a change or while state is restored are not reported, so the queue's selection
  // survives a reset. Having no current row is reported as null.
  if (!applying_ && changeDepth_ == 0) queue_.SelectRow(current.isValid() ? model_->RowAt(current) : nullptr);
}

void COnlineUPDTreeListCtrl::contextMenuEvent(QContextMenuEvent* e) {
  const QModelIndex hit = indexAt(e->pos());
  std::vector<vkui::MenuItem> items = {
      // Greyed, as Undo and Redo, while a send's outcome is awaited.
      {COnlineUpdateQueue::ID_ONLINE_UPD_DELETE, "Delete", queue_.CanDelete()},
      {},
      {COnlineUpdateQueue::ID_ONLINE_UPD_UNDO, "Undo", queue_.CanUndo()},
      {COnlineUpdateQueue::ID_ONLINE_UPD_REDO, "Redo", queue_.CanRedo()},
  };
  if (hit.isValid()) {
    // OnCommand gets only a command id, so the clicked row is made current first; currentChanged
    // then hands it to the queue.
    setCurrentIndex(hit.siblingAtColumn(0));
    setFocus();
  } else {
    // Item 0 is Delete, which needs a row under the pointer; Undo and Redo keep their state.
    items[0].enabled = false;
  }
  const int id = vkui::Modal().TrackPopupMenu(this, items, e->globalPos());
  // The returned id runs a command only if it belongs to an enabled item; 0 runs nothing.
  for (const auto& item : items)
    if (id != 0 && item.id == id && item.enabled) queue_.OnCommand(id);
}

void COnlineUPDTreeListCtrl::keyPressEvent(QKeyEvent* e) {
  QTreeView::keyPressEvent(e);
  if (e->key() == Qt::Key_Delete) queue_.OnDeleteUpdate();
}

// The base handler is not called, so this is the only place where a double click toggles a row.
void COnlineUPDTreeListCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
  const QModelIndex hit = indexAt(e->pos());
  setFocus();
  if (hit.isValid() && hit.column() == 0 && model_->hasChildren(hit.siblingAtColumn(0)))
    setExpanded(hit, !isExpanded(hit));
}
