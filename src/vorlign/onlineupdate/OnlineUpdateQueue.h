#pragma once
// The queue of an online-update pane: while a system-controller pair is in
// online update every edit waits here as a change item until the user sends
// it. Rows form a tree (a change that depends on or supersedes a queued one
// goes below it); every row owns its own copy of its item. The undo stack
// refers to row copies, newest at the back; the redo stack owns the copies
// Undo took out of the tree. Each copy is destroyed exactly once.
//
// The queue also does what the pane does with it (relating a new item to the
// queued ones, discarding, Send Update and the commit), so the whole road
// runs headless. User-interface thread only.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "vorlign/onlineupdate/OnlineUPDTreeListRow.h"
#include "vorlign/onlineupdate/OnlineUpdatePaneOperations.h"

class CSCCommonCfg;
class CVkHASystemcontroller;
class IOnlineUpdateQueueView;

class COnlineUpdateQueue : public IVkOnlineUpdatePaneOperations {
 public:
  using Row = COnlineUPDTreeListRow;
  static constexpr size_t kLast = static_cast<size_t>(-1);
  static constexpr uint32_t kSupersedingColour = 0x0000FF;  // COLORREF of RGB(255, 0, 0)
  static constexpr int ID_ONLINE_UPD_DELETE = 32822;
  static constexpr int ID_ONLINE_UPD_UNDO = 32823;
  static constexpr int ID_ONLINE_UPD_REDO = 32824;

  // The small-scale queue sends its commit even when empty and gives redone
  // items back to the small-scale pane.
  explicit COnlineUpdateQueue(bool smallScale = false);
  ~COnlineUpdateQueue() override;
  COnlineUpdateQueue(const COnlineUpdateQueue&) = delete;
  COnlineUpdateQueue& operator=(const COnlineUpdateQueue&) = delete;

  bool IsSmallScale() const { return smallScale_; }
  // The window that shows the queue (not owned); null: none.
  void SetView(IOnlineUpdateQueueView* view);

  // --- rows ---------------------------------------------------------------------------
  // The top-level rows are the children of this invisible row.
  const Row& Root() const { return root_; }
  bool IsEmpty() const { return root_.children_.empty(); }
  Row* GetSelectedRow() const { return selected_; }
  void SelectRow(Row* row) { selected_ = row; }
  // Depth first, parents before children.
  template <class F>
  void ForEachRow(F&& f) const {
    Walk(root_, f);
  }

  // --- the tree's operations -------------------------------------------------------------
  // Inserts a copy of the item below the parent (null: top level) at the
  // index among its rows (kLast: at the end) and pushes it on the undo stack.
  Row* InsertUpdateItem(const COnlineUpdateItem* item, Row* parent, size_t index, int relation, bool clearRedo);
  // Removes the row and its subtree, undoing each change in the pair's model.
  // Without deleteCopies the row's copy is handed to `detached`.
  bool RemoveUpdateItem(Row* row, bool deleteCopies, std::unique_ptr<COnlineUpdateItem>* detached = nullptr);
  // Drops every row and both stacks, undoing nothing.
  bool DeleteAllUpdates();
  // Removes (and so undoes) every row.
  void DiscardAllUpdates();
  // Sends every row's item, parents first, then drops everything and clears
  // the model's modified flag; false (everything kept) when one failed.
  bool SendAllUpdates();
  // When the bound pair's model is no longer the one the rows were made
  // against (the pair came back with a new one), the rows can never be sent:
  // the user is told how many there were and they are dropped without being
  // undone. True when it dropped them.
  bool DropRowsOfReplacedModel();
  bool SendUpdateItem(const Row* row);
  void StoreUpdateStacks(ItemStack& redo, ItemStack& undo) override;
  void RestoreRedoStack(const ItemStack& redo) override;
  void ClearRedoStack();

  // Commands of the tree's menu (and the Delete key).
  void OnDeleteUpdate();
  void OnUndoUpdate();
  void OnRedoUpdate();
  bool OnCommand(int id);
  // Whether Delete, Undo and Redo can act (the menu greys them): Undo and
  // Redo need something to take, and none of them acts while a send's
  // outcome is awaited.
  bool CanDelete() const { return !awaiting_; }
  bool CanUndo() const { return !undo_.empty() && !awaiting_; }
  bool CanRedo() const { return !redo_.empty() && !awaiting_; }
  const std::deque<COnlineUpdateItem*>& UndoStack() const { return undo_; }
  const std::deque<std::unique_ptr<COnlineUpdateItem>>& RedoStack() const { return redo_; }

  // --- the pane's operations ------------------------------------------------------------
  void SetController(const CVkDevicePtr& controller) override;
  // The bound pair; null when none is bound or it is gone.
  std::shared_ptr<CVkHASystemcontroller> GetController() const;
  // Whether a pair is bound and its model is in online update.
  bool IsControllerOnline() const;
  // Queues a copy while the bound pair is online; an item an editor made in
  // another configuration than the pair's is dropped.
  void AddUpdateItem(const COnlineUpdateItem& item, int flag) override;
  // The row under which the new item goes (null: top level) and its code.
  // The queued items may hand changes over to the new item.
  Row* FindRelatedItem(Row* start, COnlineUpdateItem* item, int& code);
  void ClearAllUpdates() override;
  // Asks, then undoes and drops the whole queue; false when the user
  // declines. While a send's outcome is awaited, a Yes first waits for it
  // within the delivery time-out: what the controller took is not undone,
  // and one box says what became of the send. Stopping the wait keeps
  // online update on, with a box that says why. Past the time-out the rows
  // sent stay, awaiting the answer, and only the others are undone: online
  // update stays on, and a box says so. `settled` runs once everything is
  // undone, before the box that tells what became of the send.
  bool ConfirmDiscardUpdates(const std::function<void()>& settled = {}) override;
  // "Send Update": the queue, then the commit. The rows sent are dropped,
  // and the model marked unmodified, only once the controller has shown it
  // read the commit (CVkHASystemcontroller::SendCommitAwaitingDelivery);
  // rows it refused (a Nak of their message, or of the commit) stay with
  // their undo, the model stays modified, and one box names them;
  // until then the window goes on, and the outcome applies to the rows
  // wherever the user put them meanwhile (stored with the pair while another
  // view is shown, or back in the queue). When a message cannot be handed
  // over, or the connection goes before the answer, the rows, their undo and
  // the modified mark stay and the user is told once. A controller silent
  // past the delivery time-out has not failed: the user is told that its
  // answer is awaited, and a late answer settles the rows as one in time.
  void OnSendUpdate();
  // Whether a send's outcome is still to come. Meanwhile Send Update says
  // so and sends nothing; Delete, Undo and Redo do nothing; new changes are
  // queued.
  bool IsAwaitingDelivery() const { return awaiting_.load(); }
  // A close of the controller's view: waits for the answer to its send as a
  // discard does (the outcome's boxes show as usual); false when the user
  // stopped the wait, true at once when none is awaited or it is past the
  // delivery time-out.
  bool AwaitSendAnswer(const CVkDevicePtr& controller) override;
  // Whether the awaited outcome is past the delivery time-out.
  bool IsOutcomeLate() const { return awaiting_ && late_; }
  // One item of a Send Update: its place in the send order, the type of the
  // message it sent (0: none), for a superseded item the place of the item
  // that carries its change (0: none), and its texts in the list.
  struct SentItem {
    uint32_t slot = 0;
    uint32_t type = 0;
    uint32_t follows = 0;
    std::string operation;
    std::string description;
  };
  // The pane closes: drops the queue without undoing it.
  void OnClose();

 private:
  template <class F>
  static void Walk(const Row& row, F& f) {
    for (const auto& child : row.children_) {
      f(*child);
      Walk(*child, f);
    }
  }
  Row* Parent(Row* row) { return row ? row : &root_; }
  // Inserts the queue's own copy as InsertUpdateItem does.
  Row* InsertOwnedItem(std::unique_ptr<COnlineUpdateItem> item, Row* parent, size_t index, int relation,
                       bool clearRedo);
  // Takes the row out of the tree; copies still held are destroyed and
  // leave the undo stack.
  void EraseRow(Row* row);
  void ForgetUndo(const COnlineUpdateItem* item);
  bool RemoveSupersededItem(Row* row);
  void MoveChildrenUp(Row* oldRow, Row* newParent);
  void RepointSupersedingItem(const COnlineUpdateItem* from, const COnlineUpdateItem* to);
  // Clears the superseded mark of every item the test picks.
  template <class Pred>
  void ReleaseItems(const Row& under, Pred pred);
  Row* FindRowOf(const COnlineUpdateItem* item);
  bool HasRow(const Row* row) const;
  void RefreshChildFrame();
  void ClearRows();
  bool SendQueuedItems();
  void FinishSend();
  // The outcome of the send numbered `batch` (0: a commit without rows) to
  // the pair and its model of then, applied to its rows wherever they are
  // now: the slots in `refused` stay queued, the others sent are dropped.
  void OnDelivery(bool delivered, bool commitRefused, const std::set<uint32_t>& refused, uint64_t batch,
                  const std::vector<SentItem>& sent, const std::weak_ptr<CVkHASystemcontroller>& sentTo,
                  const std::weak_ptr<CSCCommonCfg>& sentModel);
  // Relates the item to the queued ones and inserts it where that puts it.
  void PlaceItem(std::unique_ptr<COnlineUpdateItem> item, bool clearRedo);
  // The controller took some of a send and not the rest: what it holds now
  // is the model without the changes it did not take (`kept`, in the queue's
  // order, and `stored`, newest first). Worked out on a copy of the model and
  // marked as the controller's, so a discard of the rest finds the model back
  // at the controller's state.
  void MarkTakenState(CVkHASystemcontroller& pair, const std::vector<std::unique_ptr<COnlineUpdateItem>>& kept,
                      const std::deque<std::shared_ptr<COnlineUpdateItem>>& stored);
  // The time-out passed without the answer to the send to `sentTo`.
  void OnLate(const std::weak_ptr<CVkHASystemcontroller>& sentTo);
  // Runs the view's wait until the awaited outcome has come or is late;
  // false when the user stopped it first. For a discard the outcome leaves
  // its notice for the discard to show.
  bool AwaitOutcome(bool forDiscard);
  // Removes (and so undoes) every row that the awaited send did not carry;
  // true when there was one.
  bool DiscardUnsentRows();

  class ChangeScope;

  bool smallScale_;
  Row root_;
  Row* selected_ = nullptr;
  std::deque<COnlineUpdateItem*> undo_;
  std::deque<std::unique_ptr<COnlineUpdateItem>> redo_;
  std::weak_ptr<CVkHASystemcontroller> controller_;
  // The model the rows were made against; bound while the queue holds rows
  // made with a model.
  std::weak_ptr<CSCCommonCfg> model_;
  bool modelBound_ = false;
  IOnlineUpdateQueueView* view_;
  // A send's outcome is awaited; the send's number, and whether the
  // delivery time-out passed without the answer.
  std::atomic<bool> awaiting_{false};
  uint64_t awaitedBatch_ = 0;
  bool late_ = false;
  // A wait for that outcome runs; a discard's: the outcome leaves what to
  // tell in `discardNotice_` (text, box type) instead of showing it.
  bool outcomeWaiting_ = false;
  bool discardWaiting_ = false;
  std::weak_ptr<CVkHASystemcontroller> awaitedPair_;
  std::pair<std::string, unsigned> discardNotice_;
  // A queue that only works out a state on a copy of the model: no window
  // hears of it.
  bool quiet_ = false;
  // Lets a late outcome find out whether the queue still exists.
  std::shared_ptr<COnlineUpdateQueue*> self_ = std::make_shared<COnlineUpdateQueue*>(this);
};
