#include "vorlign/onlineupdate/OnlineUpdateQueue.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "platform/DialogResults.h"
#include "platform/Result.h"
#include "vkshared/P2Records.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSystemController.h"
#include "vorlign/onlineupdate/OnlineUpdateItem.h"
#include "vorlign/onlineupdate/OnlineUpdateQueueView.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"

namespace {

IOnlineUpdateQueueView& DefaultView() {
  static IOnlineUpdateQueueView view;
  return view;
}

void Release(COnlineUpdateItem& item) {
  item.SetSuperseded(0);
  item.SetSupersedingItem(nullptr);
}

// Send Updates are told apart by this number across every queue; user-
// interface thread only.
uint64_t NextSendBatch() {
  static uint64_t last = 0;
  return ++last;
}

bool SameModel(const std::weak_ptr<CSCCommonCfg>& a, const std::shared_ptr<CSCCommonCfg>& b) {
  return b && !a.owner_before(b) && !b.owner_before(a);
}

// The slots of the sent items the controller refused. The answers to each
// message type go to the items that sent that type in sending order, one
// each; a type whose answers do not come one per item cannot be tied to
// one, so a Nak among them refuses every item of that type. A superseded
// item sent nothing and goes with the item that carries its change.
std::set<uint32_t> RefusedSlots(const std::vector<COnlineUpdateQueue::SentItem>& sent,
                                const CVkSystemController::CommitOutcome& outcome) {
  std::set<uint32_t> refused;
  std::map<uint32_t, std::vector<uint32_t>> slotsOfType;
  for (const auto& item : sent)
    if (item.type != 0) slotsOfType[item.type].push_back(item.slot);
  std::map<uint32_t, std::vector<bool>> answersOfType;
  for (const auto& answer : outcome.answers)
    if (slotsOfType.count(answer.type)) answersOfType[answer.type].push_back(answer.refused);
  for (const auto& [type, slots] : slotsOfType) {
    const std::vector<bool>& answers = answersOfType[type];
    const bool tied = answers.size() == slots.size();
    const bool anyNak = std::find(answers.begin(), answers.end(), true) != answers.end();
    for (size_t i = 0; i < slots.size(); ++i)
      if (outcome.commitRefused || (tied ? answers[i] : anyNak)) refused.insert(slots[i]);
  }
  for (const auto& item : sent) {
    uint32_t follows = item.follows;
    // A chain of superseded items ends at the one that sent its message.
    for (size_t hops = 0; follows != 0 && hops < sent.size(); ++hops) {
      const auto& next = sent[follows - 1];
      if (next.follows == 0) break;
      follows = next.follows;
    }
    if (follows != 0 && refused.count(follows)) refused.insert(item.slot);
  }
  return refused;
}

// Names the refused items that sent a message, one a line, as the list shows
// them; `discarded` when a discard that waited for the outcome drops them.
std::string RefusalText(const std::vector<COnlineUpdateQueue::SentItem>& sent, const std::set<uint32_t>& refused,
                        bool commitRefused, bool discarded) {
  std::string names;
  for (const auto& item : sent)
    if (item.type != 0 && refused.count(item.slot)) names += "\n" + item.operation + ": " + item.description;
  const std::string stay = discarded ? "have been discarded" : "stay in the list";
  if (!commitRefused) return "The system controller refused these updated items; they " + stay + ":" + names;
  if (names.empty()) return "The system controller refused the commit.";
  return "The system controller refused the commit; the updated items " + stay + ":" + names;
}

// How often a discard looks whether the awaited outcome has come.
constexpr std::chrono::milliseconds kOutcomePoll{20};

constexpr const char* kNotAnsweredYet =
    "The system controller has not answered Send Update yet, so whether it takes the updated items is not known: "
    "they stay in the list until its answer comes.";
constexpr const char* kConnectionLost =
    "The connection to the system controller went before it answered Send Update, so whether it took the updated "
    "items is not known.";
// What the program does next: the rows are sent again by Send Update (to the
// partner when it took over, which keeps the model); a controller that comes
// back itself gets a new, empty model.
constexpr const char* kStayAfterLoss =
    "The updated items stay in the list: Send Update sends them again, to the partner controller if it has taken "
    "over. If this controller comes back instead, the changes are kept in a file and its configuration must be read "
    "again.";
constexpr const char* kDiscardedAfterLoss =
    "The updated items have been discarded here; Get from controller shows whether the controller (or its "
    "partner, if that has taken over) holds them.";

}  // namespace

// Holds the window still while rows change; the outermost scope lets it go.
class COnlineUpdateQueue::ChangeScope {
 public:
  explicit ChangeScope(COnlineUpdateQueue& q) : view_(*q.view_) { view_.BeginChange(); }
  ~ChangeScope() { view_.EndChange(); }
  ChangeScope(const ChangeScope&) = delete;
  ChangeScope& operator=(const ChangeScope&) = delete;

 private:
  IOnlineUpdateQueueView& view_;
};

COnlineUpdateQueue::COnlineUpdateQueue(bool smallScale) : smallScale_(smallScale), view_(&DefaultView()) {}

COnlineUpdateQueue::~COnlineUpdateQueue() {
  selected_ = nullptr;
  undo_.clear();
  root_.children_.clear();
  redo_.clear();
}

void COnlineUpdateQueue::SetView(IOnlineUpdateQueueView* view) { view_ = view ? view : &DefaultView(); }

// --- rows ------------------------------------------------------------------------------------

COnlineUpdateQueue::Row* COnlineUpdateQueue::InsertUpdateItem(const COnlineUpdateItem* item, Row* parent, size_t index,
                                                              int relation, bool clearRedo) {
  if (!item) return nullptr;
  ChangeScope scope(*this);
  Row* added = InsertOwnedItem(item->Duplicate(), parent, index, relation, clearRedo);
  RepointSupersedingItem(item, added->item.get());
  return added;
}

COnlineUpdateQueue::Row* COnlineUpdateQueue::InsertOwnedItem(std::unique_ptr<COnlineUpdateItem> item, Row* parent,
                                                             size_t index, int relation, bool clearRedo) {
  ChangeScope scope(*this);
  if (IsEmpty()) {
    std::shared_ptr<CVkHASystemcontroller> controller = GetController();
    std::shared_ptr<CSCCommonCfg> model = controller ? controller->GetConfiguration() : nullptr;
    model_ = model;
    modelBound_ = model != nullptr;
  }
  Row* p = Parent(parent);
  auto row = std::make_unique<Row>();
  row->SetColumnText(0, item->GetObjectType());
  row->SetColumnText(1, item->GetOperationText());
  row->SetColumnText(2, item->GetDescription());
  row->item = std::move(item);
  row->parent_ = p;
  Row* added = row.get();
  auto at = index >= p->children_.size() ? p->children_.end() : p->children_.begin() + static_cast<long>(index);
  p->children_.insert(at, std::move(row));
  undo_.push_back(added->item.get());
  if (clearRedo) ClearRedoStack();
  if (relation == RelationSupersedes) added->colour = kSupersedingColour;
  selected_ = added;
  return added;
}

void COnlineUpdateQueue::RepointSupersedingItem(const COnlineUpdateItem* from, const COnlineUpdateItem* to) {
  ForEachRow([&](const Row& r) {
    if (r.item && r.item->GetSupersedingItem() == from) r.item->SetSupersedingItem(to);
  });
}

template <class Pred>
void COnlineUpdateQueue::ReleaseItems(const Row& under, Pred pred) {
  auto visit = [&](const Row& r) {
    if (r.item && pred(*r.item)) Release(*r.item);
  };
  Walk(under, visit);
}

void COnlineUpdateQueue::ForgetUndo(const COnlineUpdateItem* item) {
  undo_.erase(std::remove(undo_.begin(), undo_.end(), item), undo_.end());
}

void COnlineUpdateQueue::EraseRow(Row* row) {
  auto forget = [this](const Row& r) {
    if (selected_ == &r) selected_ = nullptr;
    if (r.item) ForgetUndo(r.item.get());
  };
  forget(*row);
  Walk(*row, forget);
  Row* p = row->parent_;
  auto& siblings = p->children_;
  siblings.erase(std::find_if(siblings.begin(), siblings.end(), [row](const auto& r) { return r.get() == row; }));
}

bool COnlineUpdateQueue::HasRow(const Row* row) const {
  bool found = false;
  ForEachRow([&](const Row& r) { found = found || &r == row; });
  return found;
}

COnlineUpdateQueue::Row* COnlineUpdateQueue::FindRowOf(const COnlineUpdateItem* item) {
  Row* found = nullptr;
  ForEachRow([&](const Row& r) {
    if (!found && r.item.get() == item) found = const_cast<Row*>(&r);
  });
  return found;
}

bool COnlineUpdateQueue::RemoveUpdateItem(Row* row, bool deleteCopies, std::unique_ptr<COnlineUpdateItem>* detached) {
  if (!row || row == &root_ || !row->item) return true;
  ChangeScope scope(*this);
  if (row->item->IsSuperseded()) return RemoveSupersededItem(row);
  // Last child first. Removing a superseded child moves its children up into
  // this row; they are removed (and undone) too, not dropped with the row.
  while (!row->children_.empty())
    if (!RemoveUpdateItem(row->children_.back().get(), true, nullptr)) return false;
  std::shared_ptr<CVkHASystemcontroller> controller = GetController();
  if (!row->item->UndoUpdate(controller.get())) return false;
  const COnlineUpdateItem* removed = row->item.get();
  ReleaseItems(root_, [removed](const COnlineUpdateItem& i) { return i.GetSupersedingItem() == removed; });
  if (!deleteCopies && detached) *detached = std::move(row->item);
  EraseRow(row);
  RefreshChildFrame();
  return true;
}

bool COnlineUpdateQueue::RemoveSupersededItem(Row* row) {
  const COnlineUpdateItem* removed = row->item.get();
  ReleaseItems(root_, [removed](const COnlineUpdateItem& i) { return i.GetSupersedingItem() == removed; });
  ReleaseItems(*row, [](const COnlineUpdateItem& i) { return i.IsSuperseded() != 0; });
  for (const auto& child : row->children_)
    if (child->item) child->item->MergeFrom(removed);
  MoveChildrenUp(row, row->parent_ == &root_ ? nullptr : row->parent_);
  EraseRow(row);
  return true;
}

void COnlineUpdateQueue::MoveChildrenUp(Row* oldRow, Row* newParent) {
  size_t index = oldRow->GetIndex();
  for (const auto& child : oldRow->children_) {
    if (!child->item) continue;
    int code = RelationNone;
    if (newParent && newParent->item) {
      code = newParent->item->CompareWith(child->item.get());
      if (code == RelationSupersedes) {
        newParent->item->SetSuperseded(1);
        newParent->item->SetSupersedingItem(child->item.get());
      }
    }
    Row* moved = InsertUpdateItem(child->item.get(), newParent, index, code, false);
    MoveChildrenUp(child.get(), moved);
    index = moved->GetIndex() + 1;
  }
}

void COnlineUpdateQueue::ClearRows() {
  selected_ = nullptr;
  undo_.clear();
  root_.children_.clear();
}

bool COnlineUpdateQueue::DeleteAllUpdates() {
  ChangeScope scope(*this);
  ClearRows();
  ClearRedoStack();
  return true;
}

void COnlineUpdateQueue::DiscardAllUpdates() {
  ChangeScope scope(*this);
  while (!root_.children_.empty())
    if (!RemoveUpdateItem(root_.children_.front().get(), true)) return;
  ClearRedoStack();
}

void COnlineUpdateQueue::ClearRedoStack() {
  while (!redo_.empty()) redo_.pop_back();
}

bool COnlineUpdateQueue::SendUpdateItem(const Row* row) {
  if (!row) return true;
  if (!row->item) return false;
  std::shared_ptr<CVkHASystemcontroller> controller = GetController();
  if (!row->item->SendUpdate(controller.get())) return false;
  for (const auto& child : row->children_)
    if (!SendUpdateItem(child.get())) return false;
  return true;
}

bool COnlineUpdateQueue::SendQueuedItems() {
  for (const auto& top : root_.children_)
    if (!SendUpdateItem(top.get())) return false;
  return true;
}

void COnlineUpdateQueue::FinishSend() {
  DeleteAllUpdates();
  if (std::shared_ptr<CVkHASystemcontroller> controller = GetController())
    if (auto model = controller->GetConfiguration()) {
      model->SetModified(0);
      // What a later discard goes back to.
      controller->MarkControllerState();
    }
}

bool COnlineUpdateQueue::SendAllUpdates() {
  if (!SendQueuedItems()) return false;
  FinishSend();
  return true;
}

bool COnlineUpdateQueue::DropRowsOfReplacedModel() {
  VK_TRY
    if (IsEmpty() || !modelBound_) return false;
    std::shared_ptr<CVkHASystemcontroller> controller = GetController();
    const std::shared_ptr<CSCCommonCfg> model = controller ? controller->GetConfiguration() : nullptr;
    // Compared by owner: a new model at the old one's address is another model.
    if (!model_.owner_before(model) && !model.owner_before(model_)) return false;
    size_t count = 0;
    ForEachRow([&count](const Row& r) { count += r.item ? 1 : 0; });
    // The changes belong to the old model: undoing them would touch the new one.
    DeleteAllUpdates();
    view_->MessageBox(std::to_string(count) + (count == 1 ? " change was" : " changes were") +
                          " not sent: the system controller came back with a new configuration. The list of "
                          "changes has been cleared.",
                      "Vorlign", MB_OK | MB_ICONWARNING);
    return true;
  VK_CATCH_RETURN("CVkOnlineUpdateViewPane::DropRowsOfReplacedModel()", false)
}

void COnlineUpdateQueue::StoreUpdateStacks(ItemStack& redo, ItemStack& undo) {
  ChangeScope scope(*this);
  redo.clear();
  undo.clear();
  while (!redo_.empty()) {
    redo.push_back(std::shared_ptr<COnlineUpdateItem>(std::move(redo_.back())));
    redo_.pop_back();
  }
  // Rows a Delete left on neither stack are older than every stacked one:
  // they go behind them, the first row of the tree at the back, so the pane
  // re-adds them first and in tree order.
  std::vector<const COnlineUpdateItem*> unstacked;
  ForEachRow([&](const Row& r) {
    if (r.item && std::find(undo_.begin(), undo_.end(), r.item.get()) == undo_.end()) unstacked.push_back(r.item.get());
  });
  while (!undo_.empty()) {
    undo.push_back(undo_.back()->Duplicate());
    undo_.pop_back();
  }
  for (auto it = unstacked.rbegin(); it != unstacked.rend(); ++it) undo.push_back((*it)->Duplicate());
  for (auto* list : {&redo, &undo})
    for (auto& item : *list)
      if (item) Release(*item);
  ClearRows();
}

void COnlineUpdateQueue::RestoreRedoStack(const ItemStack& redo) {
  ChangeScope scope(*this);
  ClearRedoStack();
  for (auto it = redo.rbegin(); it != redo.rend(); ++it)
    if (*it) redo_.push_back((*it)->Duplicate());
}

// --- commands ----------------------------------------------------------------------------------

void COnlineUpdateQueue::OnDeleteUpdate() {
  VK_TRY
    Row* row = selected_;
    if (!row || !row->item || awaiting_) return;
    if (!row->item->IsSuperseded()) {
      if (view_->MessageBox("This update and all its child update items will be lost. Do you wish to proceed?",
                            "Prompt", MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
      if (!HasRow(row) || !row->item) return;  // gone while the box was up
    }
    bool removed;
    {
      ChangeScope scope(*this);
      removed = RemoveUpdateItem(row, true);
    }
    if (!removed) view_->MessageBox("Failed to delete this item.", "Vorlign", MB_OK | MB_ICONERROR);
    ChangeScope scope(*this);
    ClearRedoStack();
    undo_.clear();
  VK_CATCH_VOID("COnlineUPDTreeListCtrl::OnDeleteUpdate()")
}

void COnlineUpdateQueue::OnUndoUpdate() {
  VK_TRY
    if (!IsControllerOnline() || undo_.empty() || awaiting_) return;
    COnlineUpdateItem* newest = undo_.back();
    Row* row = FindRowOf(newest);
    if (!row) return;
    ChangeScope scope(*this);
    std::unique_ptr<COnlineUpdateItem> detached;
    if (!RemoveUpdateItem(row, false, &detached)) return;
    ForgetUndo(newest);
    if (detached) redo_.push_back(std::move(detached));
  VK_CATCH_VOID("COnlineUPDTreeListCtrl::OnUndoUpdate()")
}

void COnlineUpdateQueue::OnRedoUpdate() {
  VK_TRY
    if (!IsControllerOnline() || redo_.empty() || awaiting_) return;
    std::shared_ptr<CVkHASystemcontroller> controller = GetController();
    ChangeScope scope(*this);
    COnlineUpdateItem* undone = redo_.back().get();
    undone->RedoUpdate(controller.get());
    // The pane relates it anew: it may land elsewhere than before.
    MainFrameOperations().AddOnlineUpdateItem(*undone, 0, smallScale_);
    RefreshChildFrame();
    auto it = std::find_if(redo_.begin(), redo_.end(), [undone](const auto& p) { return p.get() == undone; });
    if (it != redo_.end()) redo_.erase(it);
  VK_CATCH_VOID("COnlineUPDTreeListCtrl::OnRedoUpdate()")
}

bool COnlineUpdateQueue::OnCommand(int id) {
  struct Command {
    int id;
    void (COnlineUpdateQueue::*handler)();
  };
  static constexpr Command kCommands[] = {
      {ID_ONLINE_UPD_DELETE, &COnlineUpdateQueue::OnDeleteUpdate},
      {ID_ONLINE_UPD_UNDO, &COnlineUpdateQueue::OnUndoUpdate},
      {ID_ONLINE_UPD_REDO, &COnlineUpdateQueue::OnRedoUpdate},
  };
  for (const Command& c : kCommands)
    if (c.id == id) {
      (this->*c.handler)();
      return true;
    }
  return false;
}

void COnlineUpdateQueue::RefreshChildFrame() {
  std::shared_ptr<CVkHASystemcontroller> controller = GetController();
  if (!controller || quiet_) return;
  IMainFrameOperations& frame = MainFrameOperations();
  if (platform::HWND child = frame.GetDeviceChildFrame(controller)) frame.RefreshMenuTree(child);
}

// --- the pane's operations --------------------------------------------------------------------

void COnlineUpdateQueue::SetController(const CVkDevicePtr& controller) {
  controller_ = std::dynamic_pointer_cast<CVkHASystemcontroller>(controller);
}

std::shared_ptr<CVkHASystemcontroller> COnlineUpdateQueue::GetController() const { return controller_.lock(); }

bool COnlineUpdateQueue::IsControllerOnline() const {
  std::shared_ptr<CVkHASystemcontroller> controller = GetController();
  if (!controller) return false;
  auto model = controller->GetConfiguration();
  return model && model->IsOnlineUpdating();
}

COnlineUpdateQueue::Row* COnlineUpdateQueue::FindRelatedItem(Row* start, COnlineUpdateItem* item, int& code) {
  if (!item) return nullptr;
  if (!start) {
    code = RelationNone;
    Row* taken = nullptr;
    for (const auto& top : root_.children_) {
      int own = RelationNone;
      Row* found = FindRelatedItem(top.get(), item, own);
      if (found && own >= code) {
        taken = found;
        code = own;
      }
    }
    if (code == RelationRelated) {
      code = RelationNone;
      return nullptr;
    }
    return taken;
  }
  if (!start->item) return nullptr;
  int own = start->item->RelateNewItem(item);
  code = own;
  if (own == RelationNone) return nullptr;
  if (own == RelationSupersedes) {
    start->item->SetSuperseded(1);
    start->item->SetSupersedingItem(item);
  }
  Row* best = start;
  int bestCode = own;
  for (const auto& child : start->children_) {
    int childCode = RelationNone;
    Row* found = FindRelatedItem(child.get(), item, childCode);
    if (found && childCode >= bestCode && !(childCode == RelationSupersedes && bestCode == RelationSupersedes)) {
      best = found;
      bestCode = childCode;
    }
  }
  if (bestCode == RelationRelated) {
    code = RelationNone;
    return nullptr;
  }
  code = bestCode;
  return best;
}

void COnlineUpdateQueue::AddUpdateItem(const COnlineUpdateItem& item, int flag) {
  VK_TRY
    DropRowsOfReplacedModel();
    if (!IsControllerOnline()) return;
    // An edit of another configuration (an offline one, another
    // controller's) must never reach this controller.
    if (item.HasMadeIn() && !item.IsMadeIn(GetController()->GetConfiguration())) return;
    // Relate the copy that is stored: a queued item may hand it changes,
    // and superseded items point at it.
    PlaceItem(item.Duplicate(), flag != 0);
  VK_CATCH_VOID("CVkOnlineUpdateViewPane::AddUpdateItem()")
}

void COnlineUpdateQueue::PlaceItem(std::unique_ptr<COnlineUpdateItem> added, bool clearRedo) {
  ChangeScope scope(*this);
  int code = RelationNone;
  Row* row = FindRelatedItem(nullptr, added.get(), code);
  if (!row) {
    InsertOwnedItem(std::move(added), nullptr, kLast, RelationNone, clearRedo);
    return;
  }
  InsertOwnedItem(std::move(added), row, kLast, code == RelationSupersedes ? RelationSupersedes : RelationNone,
                  clearRedo);
  row->expanded = true;
}

void COnlineUpdateQueue::ClearAllUpdates() { DeleteAllUpdates(); }

bool COnlineUpdateQueue::ConfirmDiscardUpdates(const std::function<void()>& settled) {
  VK_TRY
    if (outcomeWaiting_) return false;  // asked again while it waits
    if (IsEmpty()) {
      if (settled) settled();
      return true;
    }
    if (view_->YesNoPrompt("Exit On-Line Update and Discard all changes ?") != IDYES) return false;
    // The controller may still take what was sent: what it takes must not be undone.
    if (awaiting_ && !late_ && !AwaitOutcome(true)) {
      view_->MessageBox(
          "Online update stays on: the system controller has not answered Send Update yet. Switch "
          "Online Update off again once its answer has come.",
          "Vorlign", MB_OK | MB_ICONWARNING);
      return false;
    }
    if (awaiting_) {
      // Past the time-out the answer may still come: the rows sent wait for it.
      const bool discarded = DiscardUnsentRows();
      view_->MessageBox(std::string(kNotAnsweredYet) + " Online update stays on" +
                            (discarded ? "; the changes made since have been discarded." : "."),
                        "Vorlign", MB_OK | MB_ICONWARNING);
      return false;
    }
    std::pair<std::string, unsigned> notice;
    notice.swap(discardNotice_);
    DiscardAllUpdates();
    // A configuration that arrives while the box is open finds the model settled.
    if (settled) settled();
    if (!notice.first.empty()) view_->MessageBox(notice.first, "Vorlign", notice.second);
    return true;
  VK_CATCH_RETURN("CVkOnlineUpdateViewPane::ConfirmDiscardUpdates()", false)
}

bool COnlineUpdateQueue::AwaitSendAnswer(const CVkDevicePtr& controller) {
  VK_TRY
    if (!awaiting_ || late_ || !controller || awaitedPair_.lock().get() != controller.get()) return true;
    if (outcomeWaiting_) return false;
    return AwaitOutcome(false);
  VK_CATCH_RETURN("CVkOnlineUpdateViewPane::AwaitSendAnswer()", true)
}

bool COnlineUpdateQueue::AwaitOutcome(bool forDiscard) {
  struct Waiting {
    COnlineUpdateQueue& q;
    Waiting(COnlineUpdateQueue& queue, bool discard) : q(queue) {
      q.outcomeWaiting_ = true;
      q.discardWaiting_ = discard;
      q.discardNotice_ = {};
    }
    ~Waiting() { q.outcomeWaiting_ = q.discardWaiting_ = false; }
  } waiting(*this, forDiscard);
  std::unique_ptr<IProgress> wait = view_->BeginWait("Waiting for the system controller to answer Send Update...");
  // The outcome, or the notice that it is late, comes through the window
  // thread, which the wait lets run.
  auto pending = [this] { return awaiting_ && !late_; };
  while (pending()) {
    if (wait && wait->IsCancelled()) break;
    if (pending()) std::this_thread::sleep_for(kOutcomePoll);
  }
  return !pending();
}

bool COnlineUpdateQueue::DiscardUnsentRows() {
  ChangeScope scope(*this);
  bool discarded = false;
  auto sent = [this](const Row& r) {
    bool any = false;
    auto visit = [&](const Row& c) { any = any || (c.item && c.item->GetSendBatch() == awaitedBatch_); };
    visit(r);
    Walk(r, visit);
    return any;
  };
  // Newest first, so a change goes before the one it depends on.
  for (bool removed = true; removed;) {
    removed = false;
    std::vector<Row*> rows;
    ForEachRow([&rows](const Row& r) { rows.push_back(const_cast<Row*>(&r)); });
    for (auto it = rows.rbegin(); it != rows.rend() && !removed; ++it) {
      if (!(*it)->item || sent(**it)) continue;
      if (!RemoveUpdateItem(*it, true)) return discarded;
      discarded = removed = true;
    }
  }
  ClearRedoStack();
  return discarded;
}

void COnlineUpdateQueue::OnSendUpdate() {
  VK_TRY
    std::shared_ptr<CVkHASystemcontroller> controller = GetController();
    if (controller && awaiting_) {
      view_->MessageBox(
          "The system controller has not answered the last Send Update yet: nothing is sent until its answer has "
          "come.",
          "Vorlign", MB_OK | MB_ICONINFORMATION);
      return;
    }
    if (!controller || DropRowsOfReplacedModel() || !IsControllerOnline()) return;
    if (!smallScale_ && IsEmpty()) return;
    // The rows sent carry the send's number and their place in it: the user
    // may store them away (another view) or bring them back before the
    // outcome comes.
    const uint64_t batch = NextSendBatch();
    auto sent = std::make_shared<std::vector<SentItem>>();
    std::map<const COnlineUpdateItem*, uint32_t> slotOf;
    ForEachRow([&](const Row& r) {
      if (!r.item) return;
      const auto slot = static_cast<uint32_t>(sent->size() + 1);
      r.item->SetSendBatch(batch);
      r.item->SetSendSlot(slot);
      r.item->ClearSentType();
      slotOf[r.item.get()] = slot;
      sent->push_back(SentItem{slot, 0, 0, r.item->GetOperationText(), r.item->GetDescription()});
    });
    ForEachRow([&](const Row& r) {
      if (!r.item || !r.item->IsSuperseded()) return;
      auto it = slotOf.find(r.item->GetSupersedingItem());
      if (it != slotOf.end()) (*sent)[r.item->GetSendSlot() - 1].follows = it->second;
    });
    const bool rows = !sent->empty();
    std::weak_ptr<COnlineUpdateQueue*> alive = self_;
    std::weak_ptr<CVkHASystemcontroller> pair = controller;
    std::weak_ptr<CSCCommonCfg> model = controller->GetConfiguration();
    auto done = [alive, batch, rows, pair, model, sent](const CVkSystemController::CommitOutcome& outcome) {
      auto self = alive.lock();
      if (!self) return;
      if (outcome.late)
        (*self)->OnLate(pair);
      else
        (*self)->OnDelivery(outcome.delivered, outcome.commitRefused, RefusedSlots(*sent, outcome), rows ? batch : 0,
                            *sent, pair, model);
    };
    // Sent is what the controller read up to the commit; a message that could
    // not be handed over ends it here, with nothing awaited. The outcome may
    // come at once, from inside the call.
    awaiting_ = true;
    late_ = false;
    awaitedBatch_ = batch;
    awaitedPair_ = controller;
    bool handed = false;
    try {
      // The controller's answers to the items are kept from here on.
      controller->BeginUpdateBatch();
      if (SendQueuedItems()) {
        ForEachRow([&](const Row& r) {
          if (r.item && r.item->GetSendBatch() == batch)
            (*sent)[r.item->GetSendSlot() - 1].type = r.item->GetSentType();
        });
        handed = controller->SendCommitAwaitingDelivery(done) >= 0;
      }
      if (!handed) controller->CancelUpdateBatch();
    } catch (...) {
      awaiting_ = false;
      controller->CancelUpdateBatch();
      throw;
    }
    if (!handed) {
      awaiting_ = false;
      view_->MessageBox("Failed to send the updated items.", "Vorlign", MB_OK | MB_ICONERROR);
    }
  VK_CATCH_VOID("CVkOnlineUpdateViewPane::OnSendUpdate()")
}

void COnlineUpdateQueue::OnDelivery(bool delivered, bool commitRefused, const std::set<uint32_t>& refused,
                                    uint64_t batch, const std::vector<SentItem>& sent,
                                    const std::weak_ptr<CVkHASystemcontroller>& sentTo,
                                    const std::weak_ptr<CSCCommonCfg>& sentModel) {
  VK_TRY
    awaiting_ = false;
    late_ = false;
    const std::shared_ptr<CVkHASystemcontroller> pair = sentTo.lock();
    if (!delivered) {
      // The controller may have taken the send: the rows stay, and the
      // configuration it comes back with decides.
      if (pair && batch != 0) pair->SetSendOutcomeUnknown(true);
      const std::string lost = std::string(kConnectionLost) + " ";
      if (discardWaiting_)
        discardNotice_ = {lost + kDiscardedAfterLoss, MB_OK | MB_ICONWARNING};
      else
        view_->MessageBox(lost + kStayAfterLoss, "Vorlign", MB_OK | MB_ICONWARNING);
      return;
    }
    if (pair) pair->SetSendOutcomeUnknown(false);
    const std::shared_ptr<CSCCommonCfg> model = pair ? pair->GetConfiguration() : nullptr;
    // A new model is no longer the one the rows were made against; the rows
    // are dropped where that is found.
    if (!pair || !SameModel(sentModel, model)) return;
    const bool anyRefused = !refused.empty() || commitRefused;
    auto wasSent = [batch](const COnlineUpdateItem* item) {
      return batch != 0 && item && item->GetSendBatch() == batch;
    };
    // Taken by the controller: sent and not refused.
    auto taken = [&](const COnlineUpdateItem* item) { return wasSent(item) && !refused.count(item->GetSendSlot()); };
    // A refused item is queued as any other from now on.
    auto unmark = [](COnlineUpdateItem& item) {
      item.SetSendBatch(0);
      item.SetSendSlot(0);
    };
    // The rows sent are where the user left them: in this queue while it
    // shows the pair, or stored with the pair while another view is shown.
    const bool shown = GetController() == pair;
    bool found = false;
    bool anyTaken = false;
    std::vector<std::unique_ptr<COnlineUpdateItem>> kept;
    if (shown)
      ForEachRow([&](const Row& r) {
        if (!r.item) return;
        found = found || wasSent(r.item.get());
        if (taken(r.item.get())) {
          anyTaken = true;
          return;
        }
        if (wasSent(r.item.get())) unmark(*r.item);
        kept.push_back(r.item->Duplicate());
        Release(*kept.back());
      });
    auto& stored = pair->GetSavedUndoStack();
    for (auto& item : stored) {
      if (!item) continue;
      found = found || wasSent(item.get());
      anyTaken = anyTaken || taken(item.get());
    }
    stored.erase(std::remove_if(stored.begin(), stored.end(), [&](const auto& item) { return taken(item.get()); }),
                 stored.end());
    for (auto& item : stored)
      if (wasSent(item.get())) unmark(*item);
    // The rows went elsewhere meanwhile (cleared or discarded): they are no
    // longer this send's to drop. A commit alone (batch 0) had none.
    if (!found && batch != 0) return;
    // Undone changes wait for Redo while the controller refused something.
    if (!anyRefused) pair->GetSavedRedoStack().clear();
    if (anyTaken && (!kept.empty() || !stored.empty())) MarkTakenState(*pair, kept, stored);
    if (shown && anyTaken) {
      ChangeScope scope(*this);
      std::deque<std::unique_ptr<COnlineUpdateItem>> redo;
      if (anyRefused) redo.swap(redo_);
      DeleteAllUpdates();
      redo_.swap(redo);
      // What the controller refused, and changes queued while the outcome
      // was awaited, stay, related anew.
      for (auto& item : kept) PlaceItem(std::move(item), false);
    } else if (shown && !anyRefused) {
      ClearRedoStack();
    }
    if (discardWaiting_ && anyRefused) {
      discardNotice_ = {RefusalText(sent, refused, commitRefused, true) +
                            (anyTaken ? "\nThe updated items it took stay in its configuration." : ""),
                        MB_OK | MB_ICONERROR};
    } else if (discardWaiting_ && anyTaken) {
      discardNotice_ = {
          "The system controller took the updated items before online update ended; they stay in its "
          "configuration.",
          MB_OK | MB_ICONINFORMATION};
    } else if (anyRefused) {
      view_->MessageBox(RefusalText(sent, refused, commitRefused, false), "Vorlign", MB_OK | MB_ICONERROR);
    }
    if (!kept.empty() || !stored.empty() || anyRefused) return;
    model->SetModified(0);
    // What a later discard goes back to.
    pair->MarkControllerState();
  VK_CATCH_VOID("CVkOnlineUpdateViewPane::OnDelivery()")
}

void COnlineUpdateQueue::OnLate(const std::weak_ptr<CVkHASystemcontroller>& sentTo) {
  VK_TRY
    if (!awaiting_ || late_) return;
    late_ = true;
    if (const std::shared_ptr<CVkHASystemcontroller> pair = sentTo.lock()) pair->SetSendOutcomeUnknown(true);
    // Whoever waits for it goes on and says it itself.
    if (!outcomeWaiting_) view_->MessageBox(kNotAnsweredYet, "Vorlign", MB_OK | MB_ICONWARNING);
  VK_CATCH_VOID("CVkOnlineUpdateViewPane::OnLate()")
}

void COnlineUpdateQueue::MarkTakenState(CVkHASystemcontroller& pair,
                                        const std::vector<std::unique_ptr<COnlineUpdateItem>>& kept,
                                        const std::deque<std::shared_ptr<COnlineUpdateItem>>& stored) {
  VK_TRY
    const std::shared_ptr<CVkHASystemcontroller> copy = pair.CopyWithModel();
    if (!copy) return;
    COnlineUpdateQueue untaken(smallScale_);
    untaken.quiet_ = true;
    untaken.SetController(copy);
    // Queued as they were made, so the discard undoes and merges them as the
    // user's own would.
    for (auto it = stored.rbegin(); it != stored.rend(); ++it)
      if (*it) untaken.PlaceItem((*it)->Duplicate(), true);
    for (const auto& item : kept)
      if (item) untaken.PlaceItem(item->Duplicate(), true);
    untaken.DiscardAllUpdates();
    // A change that cannot be undone leaves the mark where it was.
    if (!untaken.IsEmpty()) return;
    if (const std::shared_ptr<CSCCommonCfg> state = copy->GetConfiguration()) pair.MarkControllerState(*state);
  VK_CATCH_VOID("CVkOnlineUpdateViewPane::MarkTakenState()")
}

void COnlineUpdateQueue::OnClose() { DeleteAllUpdates(); }
