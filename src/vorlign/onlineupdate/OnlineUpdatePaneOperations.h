#pragma once
// What the main frame hands to an "Online Update" pane (dock 54 for system
// controllers, 55 for small-scale controllers): change items and the
// controller whose changes it collects. The panes implement it when they are
// built; until then the main frame has none and drops the items.
#include <deque>
#include <functional>
#include <memory>

#include "vorlign/devices/VkDevice.h"

class COnlineUpdateItem;

class IVkOnlineUpdatePaneOperations {
 public:
  virtual ~IVkOnlineUpdatePaneOperations() = default;
  // Keeps a copy of the item when the bound controller is online and the
  // item was not made in another configuration; the caller keeps its item.
  virtual void AddUpdateItem(const COnlineUpdateItem& item, int flag) = 0;
  virtual void SetController(const CVkDevicePtr& controller) = 0;

  // --- what a system-controller pair's UI asks of its pane -------------------------
  using ItemStack = std::deque<std::shared_ptr<COnlineUpdateItem>>;
  // Deletes every queued item without undoing it.
  virtual void ClearAllUpdates() {}
  // With items queued asks "Exit On-Line Update and Discard all changes ?"
  // and on Yes undoes them (what the controller took of a send whose outcome
  // was awaited is kept), then runs `settled` before any box of its own;
  // false when the user declines or stops that wait, or the rows sent still
  // await the answer.
  virtual bool ConfirmDiscardUpdates(const std::function<void()>& settled = {}) {
    if (settled) settled();
    return true;
  }
  // Waits for the answer to a Send Update to the controller (the wait's
  // Cancel stops it: false); true when none is awaited, it has come, or the
  // delivery time-out passed first.
  virtual bool AwaitSendAnswer(const CVkDevicePtr& /*controller*/) { return true; }
  // Moves copies of the redo and undo stacks into the deques and empties the tree.
  virtual void StoreUpdateStacks(ItemStack& /*redo*/, ItemStack& /*undo*/) {}
  // Rebuilds the redo stack from such a deque.
  virtual void RestoreRedoStack(const ItemStack& /*redo*/) {}
};
