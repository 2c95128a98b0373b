/*
 * Shows captions and values in a two-column tree and tells a receiver about changes. The delegate
 * edits values and toggles check boxes, but hands each change to Defer, which runs it later from
 * the event queue, when the view has finished with the event and the receiver may refill the grid.
 * Categories keep their own member lists, so ApplySort can move the items between a grouped and a
 * flat tree without losing where they belong. While silent_ is above zero, expanding and
 * collapsing is not reported. Every change of layout ends in UpdateButtons, which lets the items
 * place their buttons again.
 */
#include "vkdialog/PropertyGrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <algorithm>
#include <functional>

#include "vkdialog/ThreadHandover.h"

namespace vkprop {

class PropertyGrid::Delegate : public QStyledItemDelegate {
 public:
  explicit Delegate(PropertyGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    const PropertyGridItem* item = ItemOf(index);
    // Without an editor the cell cannot be edited; captions in column 0 never get one.
    if (index.column() != 1 || !item || !item->CanEdit()) return nullptr;
    return new QLineEdit(parent);
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
      if (const PropertyGridItem* item = ItemOf(index)) line->setText(item->GetValue());
  }

  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    const PropertyGridItem* item = ItemOf(index);
    // An editor closed with unchanged text causes no change and so no notification.
    if (!line || !item || line->text() == item->GetValue()) return;
    grid_->Defer(
        index,
        [](PropertyGridItem* i, const QString& text) {
          // Compared again when the action runs, since the value may have become this text in the
          // meantime.
          if (text != i->GetValue()) i->OnValueChanged(text);
        },
        line->text());
  }

  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    PropertyGridItem* item = ItemOf(index);
    // Only writable bool items in the value column are handled here; everything else goes to the
    // base class.
    if (index.column() != 1 || !item || item->type() != PropertyGridItem::kBool || item->GetReadOnly())
      return QStyledItemDelegate::editorEvent(event, model, option, index);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonPress)
      return false;
    const auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() != Qt::LeftButton) return false;
    QStyleOptionViewItem opt(option);
    // Fills in the check box features of the item, without which the style could not work out
    // where the indicator lies.
    initStyleOption(&opt, index);
    const QRect box = grid_->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, grid_);
    const QPoint pos = me->position().toPoint();
    // A single click toggles only on the box itself and on release; a double click toggles
    // anywhere in the value cell.
    const bool toggle = (type == QEvent::MouseButtonRelease && box.contains(pos)) ||
                        (type == QEvent::MouseButtonDblClick && option.rect.contains(pos));
    if (toggle) {
      grid_->Defer(
          index,
          [](PropertyGridItem* i, const QString&) {
            if (auto* b = dynamic_cast<PropertyGridItemBool*>(i)) b->Toggle();
          },
          QString());
      return true;
    }
    return false;
  }

 private:
  PropertyGridItem* ItemOf(const QModelIndex& index) const {
    return dynamic_cast<PropertyGridItem*>(grid_->itemFromIndex(index));
  }

  PropertyGrid* grid_;
};

PropertyGrid::PropertyGrid(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(2);
  setHeaderHidden(true);
  setIndentation(kIndentPerLevel);
  setRootIsDecorated(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::EditKeyPressed);
  header()->setStretchLastSection(true);
  setItemDelegate(new Delegate(this));
  // Serves both expanding and collapsing. The forced visibility is cleared at all depths below the
  // item before the buttons are placed, since their placing may depend on it.
  auto onExpand = [this](QTreeWidgetItem* item) {
    // Opening or closing decides again what is shown below.
    std::function<void(QTreeWidgetItem*)> unforce = [&](QTreeWidgetItem* node) {
      for (int i = 0; node && i < node->childCount(); ++i) {
        if (auto* child = dynamic_cast<PropertyGridItem*>(node->child(i))) child->visibleForced_ = false;
        unforce(node->child(i));
      }
    };
    unforce(item);
    UpdateButtons();
    // Changes made by the grid itself, while clearing or sorting, are not reported.
    if (silent_ || !item) return;
    Defer(
        indexFromItem(item),
        [](PropertyGridItem* i, const QString&) {
          if (PropertyGrid* g = i->GetGrid()) g->Notify(PGN_ITEMEXPAND_CHANGED, i);
        },
        QString());
  };
  connect(this, &QTreeWidget::itemExpanded, this, onExpand);
  connect(this, &QTreeWidget::itemCollapsed, this, onExpand);
}

PropertyGrid::~PropertyGrid() {
  // Items are deleted here, while the object is still a complete PropertyGrid, and without
  // notifications.
  ++silent_;
  clear();
}

PropertyGridItemCategory* PropertyGrid::AddCategory(const QString& caption) {
  auto* category = new PropertyGridItemCategory(caption);
  addTopLevelItem(category);
  // The span can be set only once the item is in a tree, so this has to follow addTopLevelItem.
  category->setFirstColumnSpanned(true);
  category->ApplyLook();
  // In alphabetical order categories are hidden, and ApplySort hides the new one too.
  if (sort_ == kSortAlphabetical) ApplySort();
  return category;
}

void PropertyGrid::ResetContent() {
  ++silent_;
  clear();
  --silent_;
}

void PropertyGrid::BeginUpdate() {
  // Calls nest: only the outermost pair switches painting off and on, and an EndUpdate without its
  // BeginUpdate is ignored.
  if (updateDepth_++ == 0) setUpdatesEnabled(false);
}

void PropertyGrid::EndUpdate() {
  if (updateDepth_ > 0 && --updateDepth_ == 0) {
    setUpdatesEnabled(true);
    UpdateButtons();
  }
}

// Lists each parent before its children. Members are taken from the category's own list, not from
// the tree, so they are found even while they stand at the top level in alphabetical order.
std::vector<PropertyGridItem*> PropertyGrid::GetItems() const {
  std::vector<PropertyGridItem*> items;
  std::function<void(PropertyGridItem*)> add = [&](PropertyGridItem* item) {
    items.push_back(item);
    if (item->IsCategory()) {
      for (PropertyGridItem* m : static_cast<PropertyGridItemCategory*>(item)->Members()) add(m);
      return;
    }
    for (int i = 0; i < item->childCount(); ++i)
      if (auto* child = dynamic_cast<PropertyGridItem*>(item->child(i))) add(child);
  };
  for (int i = 0; i < topLevelItemCount(); ++i) {
    auto* item = dynamic_cast<PropertyGridItem*>(topLevelItem(i));
    if (!item) continue;
    // Items of a category come with their category, whatever the order shows.
    if (!item->IsCategory() && item->GetParentItem()) continue;
    add(item);
  }
  return items;
}

PropertyGridItem* PropertyGrid::FindItem(const QString& caption) const {
  // When captions repeat, the first in the order of GetItems wins.
  for (PropertyGridItem* item : GetItems())
    if (item->GetCaption() == caption) return item;
  return nullptr;
}

void PropertyGrid::SetPropertySort(int sort) {
  if (sort != kSortCategorized && sort != kSortAlphabetical) return;
  if (sort == sort_) return;
  sort_ = sort;
  ApplySort();
}

void PropertyGrid::ApplySort() {
  ++silent_;
  std::vector<PropertyGridItemCategory*> categories;
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (auto* c = dynamic_cast<PropertyGridItemCategory*>(topLevelItem(i))) categories.push_back(c);
  std::vector<PropertyGridItem*> members;
  for (PropertyGridItemCategory* c : categories) {
    // A hidden category means the tree is already flat; its remembered state must not be
    // overwritten then.
    if (!c->isHidden()) c->expandedWhenCategorized_ = c->isExpanded();
    for (PropertyGridItem* m : c->members_) {
      // An item has to leave its present place before it can be added elsewhere. Neither
      // removeChild nor takeTopLevelItem deletes it.
      if (QTreeWidgetItem* p = m->parent()) {
        p->removeChild(m);
      } else if (const int at = indexOfTopLevelItem(m); at >= 0) {
        takeTopLevelItem(at);
      }
      members.push_back(m);
    }
  }
  if (sort_ == kSortAlphabetical) {
    // The stable sort keeps items with equal captions in category order; case is ignored, so
    // "alpha" comes before "Beta".
    std::stable_sort(members.begin(), members.end(), [](const PropertyGridItem* a, const PropertyGridItem* b) {
      return QString::compare(a->GetCaption(), b->GetCaption(), Qt::CaseInsensitive) < 0;
    });
    for (PropertyGridItem* m : members) addTopLevelItem(m);
    for (PropertyGridItemCategory* c : categories) c->setHidden(true);
  } else {
    for (PropertyGridItemCategory* c : categories) {
      c->setHidden(false);
      for (PropertyGridItem* m : c->members_) c->addChild(m);
      // Expanded again only after the members are back, with the state saved before they were
      // taken out.
      c->setExpanded(c->expandedWhenCategorized_);
    }
  }
  --silent_;
  UpdateButtons();
}

void PropertyGrid::OnItemAdded(PropertyGridItem*) {
  // A new item joins its category first; in alphabetical order it must still be moved to its
  // sorted place at the top level.
  if (sort_ == kSortAlphabetical) ApplySort();
  UpdateButtons();
}

PropertyGridNotifyReceiver* PropertyGrid::Receiver() const {
  // A receiver set explicitly goes before the nearest parent that implements the interface.
  if (receiver_) return receiver_;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* r = dynamic_cast<PropertyGridNotifyReceiver*>(w)) return r;
  return nullptr;
}

platform::LRESULT PropertyGrid::Notify(int code, PropertyGridItem* item) {
  PropertyGridNotifyReceiver* receiver = Receiver();
  return receiver ? receiver->OnPropertyGridNotify(code, item) : 0;
}

void PropertyGrid::Defer(const QModelIndex& index, void (*action)(PropertyGridItem*, const QString&),
                         const QString& arg) {
  // The index is moved to column 0, which stands for the whole item. Being persistent, it follows
  // the row when others are inserted or removed and turns invalid when its own row goes.
  const QPersistentModelIndex target(index.sibling(index.row(), 0));
  vkui::InvokeQueued(this, [this, target, action, arg] {
    // The item may have gone meanwhile (the receiver refilled the grid).
    if (!target.isValid()) return;
    if (auto* item = dynamic_cast<PropertyGridItem*>(itemFromIndex(target))) action(item, arg);
  });
}

QRect PropertyGrid::GetItemRect(const PropertyGridItem* item) const {
  // An item that is not laid out, for example under a collapsed parent, gives an empty rectangle.
  // Otherwise the result spans both columns and follows horizontal scrolling.
  const QRect r = visualItemRect(item);
  if (r.isEmpty()) return QRect();
  return QRect(header()->sectionViewportPosition(0), r.top(), header()->length(), r.height());
}

QRect PropertyGrid::GetValueRect(const PropertyGridItem* item) const { return visualRect(indexFromItem(item, 1)); }

void PropertyGrid::UpdateButtons() {
  // Placing a button asks for rows, which may lay the rows out again.
  if (updatingButtons_) return;
  updatingButtons_ = true;
  for (PropertyGridItem* item : GetItems()) item->OnLayoutChanged();
  updatingButtons_ = false;
}

void PropertyGrid::updateGeometries() {
  // In these three overrides the base class goes first, so that the buttons are placed by the new
  // row positions.
  QTreeWidget::updateGeometries();
  UpdateButtons();
}

void PropertyGrid::scrollContentsBy(int dx, int dy) {
  QTreeWidget::scrollContentsBy(dx, dy);
  UpdateButtons();
}

void PropertyGrid::resizeEvent(QResizeEvent* e) {
  QTreeWidget::resizeEvent(e);
  // The caption column takes half and the stretched last section the rest: a viewport 301 wide is
  // split into 150 and 151.
  setColumnWidth(0, viewport()->width() / 2);
  UpdateButtons();
}

}  // namespace vkprop
