/*
 * Shows devices as a tree widget and ties each item to a record, with a second index leading from
 * a device back to its items. Both maps are keyed by raw pointers, so an item's entries are
 * dropped before the item is freed. The widget's own selection mode is off: presses work out the
 * selected bits here, and SelectItem() moves the caret and tells the owner. While selecting_ is
 * set, the widget's caret signal is ignored, so code that moves the caret decides itself what the
 * owner hears. Deleting a device asks the registry first, then removes the item, then the groups
 * left empty.
 */
#include "vorlign/shell/VkDeviceTreeCtrl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidgetItemIterator>
#include <functional>

#include "platform/Result.h"
#include "platform/Text.h"
#include "vkdialog/WaitCursor.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace {
// Item data slot that holds the address of the item's record as an integer; it is filled only for
// attached records.
constexpr int kRecordRole = Qt::UserRole + 0x30;

}  // namespace

CVkDeviceTreeCtrl::CVkDeviceTreeCtrl(QWidget* parent) : CVkTreeCtrl(parent) {
  setObjectName("192");
  setProperty("ctrlId", 192);
  // Selection is the items' own state; clicks are handled below.
  setSelectionMode(QAbstractItemView::NoSelection);
  // DblClick() toggles the expansion itself, so the view must not do it as well.
  setExpandsOnDoubleClick(false);
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
    // SelectItem() and the bulk operations set this flag and do their own reporting; without the
    // check the owner would be told twice or at the wrong moment.
    if (selecting_) return;
    // The caret moved by keyboard: the selection follows it.
    if (before) before->setSelected(false);
    if (now) now->setSelected(true);
    if (owner_) owner_->OnTreeSelChanged(now);
  });
}

CVkDeviceTreeCtrl::~CVkDeviceTreeCtrl() {
  // The tree does not own its owner; from here on no caret change can reach it.
  owner_ = nullptr;
  DeleteDataMap();
}

// --- records -------------------------------------------------------------------------

CVkDeviceTreeData* CVkDeviceTreeCtrl::GetVkItemData(HTREEITEM item) const {
  if (!item) return nullptr;
  auto it = records_.find(item);
  // A record made by OpenItem() for an item without data is not attached and counts as no data
  // here.
  return it != records_.end() && it->second.attached ? it->second.data.get() : nullptr;
}

void CVkDeviceTreeCtrl::SetVkItemData(HTREEITEM item, const CVkDeviceTreeData& data) {
  VK_TRY
    if (!item) return;
    // Creates the record, or takes over the flag-only one left by OpenItem(), whose flag is then
    // overwritten.
    Record& record = records_[item];
    if (!record.data) {
      record.data = std::make_unique<CVkDeviceTreeData>();
      record.data->item = item;
    }
    record.data->opened = data.opened;
    record.data->key = data.key;
    // Must run while the record still names the old device, because the index entry is looked up
    // through it. Otherwise the old device would still lead to this item.
    if (record.attached) UnindexDevice(item);
    record.data->device = data.device;
    IndexDevice(item, data.device);
    record.data->text = data.text;
    record.attached = true;
    // The record's data lives on the heap and is reused by later calls, so this address stays
    // valid until the record is erased.
    item->setData(0, kRecordRole, QVariant::fromValue(reinterpret_cast<quintptr>(record.data.get())));
  VK_CATCH_VOID("CVkDeviceTreeCtrl::SetVkItemData()")
}

int CVkDeviceTreeCtrl::IsOpened(HTREEITEM item) const {
  VK_TRY
    const CVkDeviceTreeData* data = GetVkItemData(item);
    // A flag-only record also reads as 0, since GetVkItemData() hides it.
    return data ? data->opened : 0;
  VK_CATCH_RETURN("CVkDeviceTreeCtrl::IsOpened()", 0)
}

// Sets the opened flag and returns the one before it; an item that had no record yet gives 0.
int CVkDeviceTreeCtrl::OpenItem(HTREEITEM item, int opened) {
  VK_TRY
    if (!item) return 0;
    auto it = records_.find(item);
    if (it == records_.end()) {
      // A record holding only the flag, not the item's own data.
      Record& record = records_[item];
      record.data = std::make_unique<CVkDeviceTreeData>();
      record.data->item = item;
      record.data->opened = opened;
      return 0;
    }
    CVkDeviceTreeData& data = *it->second.data;
    const int previous = data.opened;
    data.opened = opened;
    // The interface's view device, when there is one, is kept in step with the item's flag.
    if (data.device) {
      if (CVkDevicePtr view = UIInterfaces().For(data.device).Call(&CVkDeviceUIInterface::GetViewDevice))
        view->SetOpened(opened != 0);
    }
    return previous;
  VK_CATCH_RETURN("CVkDeviceTreeCtrl::OpenItem()", 0)
}

void CVkDeviceTreeCtrl::IndexDevice(HTREEITEM item, const CVkDevicePtr& device) {
  // A device may have several items, hence a multimap; group items get no entry.
  if (device) byDevice_.emplace(device.get(), item);
}

// Removes only this item's pair, as other items may share the device. Call it before the record is
// erased or given another device.
void CVkDeviceTreeCtrl::UnindexDevice(HTREEITEM item) {
  auto it = records_.find(item);
  if (it == records_.end() || !it->second.data->device) return;
  auto [from, to] = byDevice_.equal_range(it->second.data->device.get());
  for (auto i = from; i != to; ++i)
    if (i->second == item) {
      byDevice_.erase(i);
      return;
    }
}

// Drops what is stored about the item and everything below it, children first, without freeing any
// item. DeleteItem() does the freeing afterwards.
void CVkDeviceTreeCtrl::ForgetTree(HTREEITEM item) {
  for (int i = 0; i < item->childCount(); ++i) ForgetTree(item->child(i));
  UnindexDevice(item);
  records_.erase(item);
  ForgetItem(item);
  // The anchor would otherwise point to a freed item at the next Shift-click.
  if (anchor_ == item) anchor_ = nullptr;
}

void CVkDeviceTreeCtrl::DeleteItem(HTREEITEM item) {
  if (!item) return;
  ForgetTree(item);
  // Qt takes the item out of the tree and frees its children with it. If the caret was among them,
  // Qt moves it to another item, which DeleteKeepingCaret() has to undo.
  delete item;
}

HRESULT CVkDeviceTreeCtrl::RemoveItem(HTREEITEM item, int recursive) {
  VK_TRY
    if (!item) return E_FAIL;
    UnindexDevice(item);
    records_.erase(item);
    if (recursive) {
      for (HTREEITEM child = item->childCount() ? item->child(0) : nullptr; child;) {
        // The sibling is fetched first, because the child is freed by the call below.
        HTREEITEM next = GetNextSiblingItem(child);
        RemoveItem(child, recursive);
        child = next;
      }
    }
    // The item's record is already gone, which ForgetTree() tolerates; children not removed above
    // go here.
    DeleteItem(item);
    return S_OK;
  VK_CATCH_RETURN("CVkDeviceTreeCtrl::RemoveItem()", E_FAIL)
}

// The items must still exist, since their data slot is cleared through the map's keys; so this
// comes before the items are freed.
void CVkDeviceTreeCtrl::DeleteDataMap() {
  VK_TRY
    for (auto& entry : records_)
      if (entry.second.attached) entry.first->setData(0, kRecordRole, QVariant());
    records_.clear();
    byDevice_.clear();
  VK_CATCH_VOID("CVkDeviceTreeCtrl::DeleteDataMap()")
}

void CVkDeviceTreeCtrl::DeleteAllItems() {
  // The owner hears of no caret move while the items go (each would refill
  // the properties pane from a neighbour): whoever empties the tree puts the
  // caret back or tells the owner that it is gone.
  const bool wasSelecting = selecting_;
  selecting_ = true;
  DeleteDataMap();
  // Backwards, so that removing an item does not shift the indices still to come.
  for (int i = topLevelItemCount() - 1; i >= 0; --i) DeleteItem(topLevelItem(i));
  setCurrentIndex(QModelIndex());
  // Puts back the earlier value rather than false, so that a caller who had already silenced the
  // caret signal stays silent.
  selecting_ = wasSelecting;
  anchor_ = nullptr;
}

// --- items ---------------------------------------------------------------------------

CVkDeviceTreeCtrl::HTREEITEM CVkDeviceTreeCtrl::InsertItem(const std::string& text, HTREEITEM parent, HTREEITEM after) {
  auto* item = new QTreeWidgetItem(QStringList(QString::fromStdString(text)));
  int index = 0;
  const int count = parent ? parent->childCount() : topLevelItemCount();
  if (after == TVI_LAST || !after) {
    index = count;
  } else if (after != TVI_FIRST) {
    const int at = parent ? parent->indexOfChild(after) : indexOfTopLevelItem(after);
    // With `after` at index 2 the item goes to index 3; if `after` is not a child of this parent,
    // the item goes to the end. TVI_FIRST leaves the index at 0.
    index = at < 0 ? count : at + 1;
  }
  if (parent) {
    parent->insertChild(index, item);
  } else {
    insertTopLevelItem(index, item);
  }
  return item;
}

void CVkDeviceTreeCtrl::ReorderChildren(HTREEITEM item, const std::vector<HTREEITEM>& order) {
  // Only the count is compared, so the caller must pass exactly the item's own children, each
  // once.
  if (!item || order.size() != static_cast<size_t>(item->childCount())) return;
  struct State {
    bool expanded;
    bool selected;
  };
  std::map<HTREEITEM, State> states;
  // Expanded and selected states of the whole subtrees, as moving drops them.
  std::function<void(HTREEITEM)> keep = [&](HTREEITEM i) {
    states[i] = {i->isExpanded(), i->isSelected()};
    for (int c = 0; c < i->childCount(); ++c) keep(i->child(c));
  };
  for (HTREEITEM child : order) keep(child);
  // Read before the children are taken out, as that moves the current item.
  HTREEITEM caret = currentItem();
  selecting_ = true;
  (void)item->takeChildren();
  for (HTREEITEM child : order) item->addChild(child);
  // Expansion can only be set on items that are in a view, so the states return after the children
  // do.
  for (const auto& [i, state] : states) {
    i->setExpanded(state.expanded);
    i->setSelected(state.selected);
  }
  // NoUpdate moves the caret without touching the selected bits just restored.
  if (caret && currentItem() != caret) setCurrentItem(caret, 0, QItemSelectionModel::NoUpdate);
  selecting_ = false;
}

CVkDeviceTreeCtrl::HTREEITEM CVkDeviceTreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
  if (!item) return nullptr;
  if (HTREEITEM parent = item->parent()) {
    const int i = parent->indexOfChild(item) + 1;
    return i < parent->childCount() ? parent->child(i) : nullptr;
  }
  const int i = indexOfTopLevelItem(item) + 1;
  // An item that is not at top level has index -1, so i is 0 and the result is null.
  return i > 0 && i < topLevelItemCount() ? topLevelItem(i) : nullptr;
}

// Walks the rows as they are displayed, whether scrolled into view or not: first child if
// expanded, else the next sibling, else that of the nearest ancestor having one. From the last
// child of A, with B after A, it climbs to A and returns B.
CVkDeviceTreeCtrl::HTREEITEM CVkDeviceTreeCtrl::GetNextVisibleItem(HTREEITEM item) const {
  if (!item) return nullptr;
  if (item->isExpanded() && item->childCount()) return item->child(0);
  for (HTREEITEM up = item; up; up = up->parent())
    if (HTREEITEM next = GetNextSiblingItem(up)) return next;
  return nullptr;
}

CVkDeviceTreeCtrl::HTREEITEM CVkDeviceTreeCtrl::GetPrevVisibleItem(HTREEITEM item) const {
  if (!item) return nullptr;
  HTREEITEM parent = item->parent();
  const int i = parent ? parent->indexOfChild(item) : indexOfTopLevelItem(item);
  // Above a first child stands its parent; above the first top-level item there is nothing, and
  // parent is null.
  if (i <= 0) return parent;
  HTREEITEM prev = parent ? parent->child(i - 1) : topLevelItem(i - 1);
  while (prev->isExpanded() && prev->childCount()) prev = prev->child(prev->childCount() - 1);
  return prev;
}

CVkDeviceTreeCtrl::HTREEITEM CVkDeviceTreeCtrl::ItemFromHandle(uint64_t handle) const {
  if (handle == 0) return nullptr;
  // The pointer is only compared, never followed, so a handle of a deleted item does no harm here.
  auto* wanted = reinterpret_cast<HTREEITEM>(static_cast<uintptr_t>(handle));
  if (records_.count(wanted)) return wanted;
  // Items without a record are not in the map and need the walk.
  for (QTreeWidgetItemIterator it(const_cast<CVkDeviceTreeCtrl*>(this)); *it; ++it)
    if (*it == wanted) return wanted;
  return nullptr;
}

std::string CVkDeviceTreeCtrl::GetItemText(HTREEITEM item) {
  return item ? item->text(0).toStdString() : std::string();
}

void CVkDeviceTreeCtrl::SetItemText(HTREEITEM item, const std::string& text) {
  if (item) item->setText(0, QString::fromStdString(text));
}

// --- selection -----------------------------------------------------------------------

void CVkDeviceTreeCtrl::SetSelected(HTREEITEM item, bool selected) {
  if (item) item->setSelected(selected);
}

// Goes by displayed rows, so selected items inside a collapsed branch are passed over; the next
// and previous searches do the same.
CVkDeviceTreeCtrl::HTREEITEM CVkDeviceTreeCtrl::GetFirstSelectedItem() const {
  for (HTREEITEM item = GetRootItem(); item; item = GetNextVisibleItem(item))
    if (item->isSelected()) return item;
  return nullptr;
}

CVkDeviceTreeCtrl::HTREEITEM CVkDeviceTreeCtrl::GetNextSelectedItem(HTREEITEM item) const {
  for (item = GetNextVisibleItem(item); item; item = GetNextVisibleItem(item))
    if (item->isSelected()) return item;
  return nullptr;
}

CVkDeviceTreeCtrl::HTREEITEM CVkDeviceTreeCtrl::GetPrevSelectedItem(HTREEITEM item) const {
  for (item = GetPrevVisibleItem(item); item; item = GetPrevVisibleItem(item))
    if (item->isSelected()) return item;
  return nullptr;
}

void CVkDeviceTreeCtrl::ClearSelection() {
  VK_TRY
    for (HTREEITEM item = GetRootItem(); item; item = GetNextVisibleItem(item)) item->setSelected(false);
  VK_CATCH_VOID("CVkDeviceTreeCtrl::ClearSelection()")
}

// Selects the rows between the two ends, given in either order, and makes `to` the caret. Returns
// 0 when neither end is a displayed row.
int CVkDeviceTreeCtrl::SelectItems(HTREEITEM from, HTREEITEM to) {
  VK_TRY
    HTREEITEM item = GetRootItem();
    // Stops at whichever end comes first from the top.
    while (item && item != from && item != to) {
      item = GetNextVisibleItem(item);
      if (item) item->setSelected(false);
    }
    if (!item) return 0;
    // Before the loop, because it changes the selected bits of the old and new caret, which the
    // loop then sets for good.
    SelectItem(to);
    // The other end closes the range. With rows A B C D, from = D and to = B, the walk stops at B
    // and bottom is D, so B to D are selected.
    const HTREEITEM bottom = (from == to) ? item : (item == from ? to : from);
    bool inRange = true;
    for (; item; item = GetNextVisibleItem(item)) {
      item->setSelected(inRange);
      // Switched off after the bottom row is set, so that row belongs to the range and those below
      // it are deselected.
      if (item == bottom) inRange = false;
    }
    return 1;
  VK_CATCH_RETURN("CVkDeviceTreeCtrl::SelectItems()", 0)
}

void CVkDeviceTreeCtrl::SelectItem(HTREEITEM item) {
  HTREEITEM before = currentItem();
  // Silences the signal handler, so that the owner is told once, at the end, and only if the caret
  // really changed.
  selecting_ = true;
  if (before) before->setSelected(false);
  if (item) {
    setCurrentItem(item);
    item->setSelected(true);
  } else {
    setCurrentIndex(QModelIndex());
  }
  selecting_ = false;
  if (before != item && owner_) owner_->OnTreeSelChanged(item);
}

// --- clicks ----------------------------------------------------------------------------

bool CVkDeviceTreeCtrl::OnExpandButton(const QPoint& pos, HTREEITEM item) const {
  if (!item || item->childCount() == 0) return false;
  const QRect r = visualItemRect(item);
  // The button stands before the item: at its right when mirrored.
  if (isRightToLeft()) return pos.x() > r.right() && pos.x() <= r.right() + indentation();
  // With the item's left edge at 40 and an indentation of 20, x from 20 to 39 hits the button.
  return pos.x() < r.left() && pos.x() >= r.left() - indentation();
}

void CVkDeviceTreeCtrl::DefaultClick(const QPoint& pos, HTREEITEM item) {
  if (!item) return;
  if (OnExpandButton(pos, item)) {
    item->setExpanded(!item->isExpanded());
    // A click on the button moves the caret too.
    SelectItem(item);
    return;
  }
  SelectItem(item);
}

void CVkDeviceTreeCtrl::mousePressEvent(QMouseEvent* e) {
  VK_TRY
    // The right button's click is the context menu's (NM_RCLICK).
    if (e->button() == Qt::RightButton) return;
    if (e->button() != Qt::LeftButton) {
      CVkTreeCtrl::mousePressEvent(e);
      return;
    }
    const QPoint pos = e->position().toPoint();
    HTREEITEM item = itemAt(pos);
    // A click on an expand button lies left of the item's rectangle.
    if (!item) {
      // Compares heights only, so a press beside a row still finds it.
      for (HTREEITEM row = GetRootItem(); row; row = GetNextVisibleItem(row)) {
        const QRect r = visualItemRect(row);
        if (pos.y() >= r.top() && pos.y() <= r.bottom()) {
          item = row;
          break;
        }
      }
    }
    const Qt::KeyboardModifiers keys = e->modifiers();
    if (keys & Qt::ControlModifier) {
      if (!item) return;
      // Both states are read before DefaultClick(), which selects the clicked item and deselects
      // the old caret.
      const bool wasSelected = IsSelected(item);
      HTREEITEM caret = currentItem();
      const bool caretSelected = IsSelected(caret);
      // SelectItem() reports only a changed caret; clearing it first makes the owner hear of a
      // click on the current item too.
      if (item == caret) SelectItem(nullptr);
      DefaultClick(pos, item);
      // With A as selected caret, a Ctrl-click on B leaves B selected; the next line gives A its
      // bit back, so both are selected.
      item->setSelected(!wasSelected);
      if (caret && caret != item) caret->setSelected(caretSelected);
      // The topmost selected row becomes the start of a later Shift-click range.
      anchor_ = GetFirstSelectedItem();
    } else if (keys & Qt::ShiftModifier) {
      // The anchor is kept over repeated Shift-clicks, so each one spans a new range from the same
      // item.
      if (!anchor_) anchor_ = currentItem();
      if (item && item == currentItem()) SelectItem(nullptr);
      DefaultClick(pos, item);
      if (anchor_ && item) SelectItems(anchor_, item);
    } else {
      ClearSelection();
      if (item) item->setSelected(true);
      anchor_ = nullptr;
      // Batch configuration ends before DefaultClick() reports the new caret to the owner.
      if (owner_ && owner_->IsBatchConfig()) owner_->ClearBatchConfig();
      DefaultClick(pos, item);
    }
  VK_CATCH_VOID("CVkDeviceTreeCtrl::OnLButtonDown()")
}

void CVkDeviceTreeCtrl::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  // Going past the item view's handler also skips its repaint, so it is requested here.
  viewport()->update();
}

void CVkDeviceTreeCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && owner_) owner_->OnTreeDblClk();
}

// --- devices ---------------------------------------------------------------------------

int CVkDeviceTreeCtrl::GetSortOrder() const { return CVkWorkSpace::GetInstance()->GetTreeSortOrder(); }

// The device's interface decides, from the key in the item's record; an item without data matches
// no device.
bool CVkDeviceTreeCtrl::IsDeviceBelongToItem(const CVkDevicePtr& device, HTREEITEM item) const {
  VK_TRY
    const CVkDeviceTreeData* data = GetVkItemData(item);
    if (!device || !data) return false;
    return UIInterfaces().For(device)->IsDeviceBelongToItem(static_cast<uint32_t>(data->key));
  VK_CATCH_RETURN("CVkDeviceTreeCtrl::IsDeviceBelongToItem()", false)
}

CVkDeviceTreeCtrl::HTREEITEM CVkDeviceTreeCtrl::FindItem(const CVkDevicePtr& device, HTREEITEM start,
                                                         int byGUID) const {
  VK_TRY
    if (!device || !start || topLevelItemCount() == 0) return nullptr;
    if (start == TVI_ROOT) {
      // One item of the device: its group decides, as the walk would.
      if (byDevice_.count(device.get()) == 1) {
        HTREEITEM item = byDevice_.find(device.get())->second;
        HTREEITEM top = item;
        while (top->parent()) top = top->parent();
        return IsDeviceBelongToItem(device, top) ? item : nullptr;
      }
      if (byDevice_.count(device.get()) == 0) return nullptr;
      // With several items, the first top-level item that accepts the device and holds it wins.
      for (int i = 0; i < topLevelItemCount(); ++i) {
        HTREEITEM top = topLevelItem(i);
        if (!IsDeviceBelongToItem(device, top)) continue;
        if (HTREEITEM hit = FindItem(device, top, 0)) return hit;
      }
      return nullptr;
    }
    if (const CVkDeviceTreeData* data = GetVkItemData(start); data && data->device) {
      if (data->device == device) return start;
      if (byGUID && platform::EqualsNoCase(data->device->GetGUID(), device->GetGUID())) return start;
    }
    for (int i = 0; i < start->childCount(); ++i)
      if (HTREEITEM hit = FindItem(device, start->child(i), 0)) return hit;
    return nullptr;
  VK_CATCH_RETURN("CVkDeviceTreeCtrl::FindItem()", nullptr)
}

// A device without an item changes nothing, as SetItemText() ignores null.
void CVkDeviceTreeCtrl::SetDeviceText(const CVkDevicePtr& device, const std::string& text) {
  VK_TRY
    SetItemText(FindItem(device, TVI_ROOT, 0), text);
  VK_CATCH_VOID("CVkDeviceTreeCtrl::SetDeviceText()")
}

// Returns 0 on every path; success shows in the item's opened flag.
int CVkDeviceTreeCtrl::DblClick(HTREEITEM item, int flag) {
  VK_TRY
    if (!item) return 0;
    vkui::WaitCursor wait;
    // Groups and inactive devices are expanded or collapsed too, though nothing is opened for
    // them.
    item->setExpanded(!item->isExpanded());
    const CVkDeviceTreeData* data = GetVkItemData(item);
    if (!owner_ || !data || !data->device || !data->device->IsActive()) return 0;
    CVkDevicePtr device = data->device;
    // On the first opening the default pane must load, or the device is not opened; the local file
    // is applied after it.
    if (!device->GetBDXPane()) {
      if (!device->LoadDefaultBDXPane()) return 0;
      device->LoadLocalBDXFile();
    }
    UIInterfaces().For(device).Call(&CVkDeviceUIInterface::OnOpenDevice);
    // The flag is set only once the owner reports that the view is there.
    if (owner_->LoadDevice(device, flag)) OpenItem(item, 1);
    return 0;
  VK_CATCH_RETURN("CVkDeviceTreeCtrl::DblClick()", 0)
}

bool CVkDeviceTreeCtrl::IsShownUnder(HTREEITEM parent, const CVkDevicePtr& device) const {
  const CVkDeviceTreeData* above = parent ? GetVkItemData(parent) : nullptr;
  // False under a group or at top level, since no other device stands above.
  return above && above->device && device && above->device != device->GetParent();
}

// Climbs from an emptied group: if G2 was the only child of G1, both go; if G1 has another child,
// it stays.
void CVkDeviceTreeCtrl::PruneEmptyGroups(HTREEITEM group) {
  while (group && group->childCount() == 0) {
    const CVkDeviceTreeData* data = GetVkItemData(group);
    if (!data || data->device) return;
    // Read before the group is freed.
    HTREEITEM above = group->parent();
    DeleteItem(group);
    group = above;
  }
}

bool CVkDeviceTreeCtrl::DeleteOneDeviceItem(HTREEITEM item) {
  const CVkDeviceTreeData* data = GetVkItemData(item);
  if (!data || !data->device) return false;
  // The device and alias are copied, because the record is freed with the item and the log line
  // comes last.
  const CVkDevicePtr device = data->device;
  const std::string alias = device->GetAlias();
  // When the registry refuses, the tree is left as it was.
  if (!CVkDBHarnwell::GetInstance()->DeleteDevice(device)) return false;
  HTREEITEM parent = item->parent();
  DeleteItem(item);
  PruneEmptyGroups(parent);
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "The device [%s] has been deleted from the tree.", alias.c_str());
  return true;
}

void CVkDeviceTreeCtrl::DeleteShownUnderFirst(const std::vector<CVkDevicePtr>& devices) {
  for (const CVkDevicePtr& device : devices) {
    // Looked up afresh for each device, since an earlier deletion may have taken its item along.
    HTREEITEM item = FindItem(device, TVI_ROOT, 0);
    if (item && IsShownUnder(item->parent(), device)) DeleteOneDeviceItem(item);
  }
}

void CVkDeviceTreeCtrl::DeleteDeviceItems(HTREEITEM item) {
  VK_TRY
    const CVkDeviceTreeData* data = GetVkItemData(item);
    if (!item) return;
    if (!data || !data->device) {
      // An empty group is simply removed without asking the registry; a group with children stays.
      if (item->childCount() == 0) DeleteItem(item);
      return;
    }
    DeleteKeepingCaret([&] {
      // This item's device and the selected ones after it, up to the first
      // item that holds none.
      std::vector<CVkDevicePtr> chosen;
      for (HTREEITEM s = item; s; s = GetNextSelectedItem(s)) {
        const CVkDeviceTreeData* d = GetVkItemData(s);
        if (!d || !d->device) break;
        // Devices are collected rather than items, because the deletions below free items that may
        // be in the list.
        chosen.push_back(d->device);
      }
      DeleteShownUnderFirst(chosen);
      // Selected items under a deleted one went with it.
      for (const CVkDevicePtr& device : chosen)
        if (HTREEITEM left = FindItem(device, TVI_ROOT, 0)) DeleteOneDeviceItem(left);
    });
  VK_CATCH_VOID("CVkDeviceTreeCtrl::DeleteDeviceItems()")
}

void CVkDeviceTreeCtrl::DeleteKeepingCaret(const std::function<void()>& deletes) {
  // Deleting only frees items, so a caret that differs afterwards was deleted.
  HTREEITEM caret = currentItem();
  {
    // Clears the flag when the block is left, even by an exception, so the tree cannot stay silent
    // for good.
    struct Held {
      bool& flag;
      ~Held() { flag = false; }
    } held{selecting_};
    selecting_ = true;
    deletes();
    if (currentItem() == caret) return;
    // Qt has made another item current in place of the deleted caret; it must not end up selected.
    if (HTREEITEM moved = currentItem()) moved->setSelected(false);
    setCurrentIndex(QModelIndex());
  }
  // Outside the block, so the caret signal works again while the owner responds.
  if (owner_) owner_->ShowNoProperties();
}
