/*
 * Presents a redundant pair of controllers as one device: each call looks its members up afresh
 * among the children by position or role, and most operations are forwarded to the active one.
 * Announcements of the pair go into a queue that a worker thread empties in batches; ReconcilePair
 * decides which member comes first and UpdateMemberState connects, initialises and marks it
 * online. CheckActive later takes a silent standby offline and asks discovery for it for a limited
 * time. Queue, wake flag, thread handle and token are shared under the queue lock, which is
 * released before members are called or a worker is joined.
 */
#include "vorlign/devices/VkP2HADevice.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <iterator>
#include <mutex>

#include "platform/Ansi.h"
#include "platform/ByteOrder.h"
#include "platform/Clock.h"
#include "platform/Net.h"
#include "platform/Sync.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkIOCP.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/devices/DeviceUiCalls.h"

// The queue and the wake event outlive the pair while a worker still runs.
struct CVkP2HADevice::WorkerQueue {
  std::mutex lock;  // the queue lock
  std::condition_variable wake;
  // Set by QueuePairCheck and by both stops; cleared by the worker when it takes a batch or finds
  // the queue still empty after a wait.
  bool woken = false;  // the wake event (manual reset)
  std::deque<std::shared_ptr<CVkP2HADevice>> entries;
  std::thread worker;                  // the running worker's handle
  // Replaced with each new worker, so it belongs to the latest one started; an older worker still
  // running out holds its own.
  std::shared_ptr<WorkerToken> token;  // its stop flag
  bool busy = false;                   // a batch is taken and not yet done
  std::condition_variable idle;        // signalled when a batch is done
};

// One per worker: a worker that is told to stop keeps seeing it even when a
// new worker has started meanwhile.
struct CVkP2HADevice::WorkerToken {
  // Atomic because the stops write it under the queue lock while the batch loop and the members'
  // waits read it without that lock.
  std::atomic<bool> stop{false};
};

CVkP2HADevice::CVkP2HADevice() : queue_(std::make_shared<WorkerQueue>()) {}

CVkP2HADevice::~CVkP2HADevice() {
  // A pair let go while its worker waits: stop the worker first. The worker
  // never holds the pair outside a batch, so none reconciles now unless it is
  // this very thread.
  std::thread worker;
  {
    // Flag and wake are set under the lock the worker holds while testing them, so the
    // notification cannot fall between its test and its sleep and be lost.
    std::lock_guard<std::mutex> g(queue_->lock);
    if (queue_->token) queue_->token->stop = true;
    queue_->woken = true;
    queue_->wake.notify_all();
    worker = std::move(queue_->worker);
  }
  // Comes after the stop flag is set: a member wait woken earlier would find no reason to end, and
  // the join below would take that much longer.
  for (const auto& member : Members()) member->WakeWaits();
  RetireWorker(std::move(worker));
}

// --- worker ----------------------------------------------------------------------

void CVkP2HADevice::RetireWorker(std::thread worker) {
  // A handle that was never started or was moved from is not joinable, so callers may pass
  // whatever they took out of the queue.
  if (!worker.joinable()) return;
  // The worker may itself have let go of the pair, and an I/O thread must not
  // wait for work that may need I/O: the worker then ends on its own; it
  // touches only its queue and token, which it holds.
  if (worker.get_id() == std::this_thread::get_id() || VkCommunication::CVkIOCP::InsideCompletion()) {
    // Destroying a joinable std::thread terminates the program, so a handle that is not joined
    // must be detached before it goes out of scope.
    worker.detach();
    return;
  }
  worker.join();
}

// Static, with the pair held only weakly: a strong reference here would keep the pair alive for as
// long as its own worker runs, and the destructor that stops the worker would never be reached.
void CVkP2HADevice::RunWorker(std::shared_ptr<WorkerQueue> queue, std::shared_ptr<WorkerToken> token,
                              std::weak_ptr<CVkP2HADevice> weakPair) {
  // Waits of the members made on this thread end when the worker is stopped.
  CVkP2Controller::WaitStopScope stopScope(&token->stop);
  for (;;) {
    std::vector<std::shared_ptr<CVkP2HADevice>> batch;
    {
      std::unique_lock<std::mutex> lk(queue->lock);
      if (token->stop) break;
      if (queue->entries.empty()) {
        // Returns after kWorkerWaitMs at the latest; either way the loop starts over, so the stop
        // flag is tested again before an entry is taken.
        queue->wake.wait_for(lk, std::chrono::milliseconds(kWorkerWaitMs),
                             [&] { return token->stop.load() || queue->woken; });
        // A wake left over from a batch already taken must not spin.
        if (queue->entries.empty()) queue->woken = false;
        continue;
      }
      queue->woken = false;
      // The whole queue is taken at once so that the lock is free while members connect. Entries
      // queued meanwhile wait for the next pass.
      batch.assign(std::make_move_iterator(queue->entries.begin()), std::make_move_iterator(queue->entries.end()));
      queue->entries.clear();
      queue->busy = true;
    }
    // An empty queue says nothing while the batch is in hand: waiters see
    // the worker idle only after the batch is handled or put back.
    struct BatchDone {
      WorkerQueue& queue;
      // Runs at the end of a pass and also on the break below, when the put-back has already
      // released the lock; taking it here therefore cannot deadlock.
      ~BatchDone() {
        std::lock_guard<std::mutex> g(queue.lock);
        queue.busy = false;
        queue.idle.notify_all();
      }
    } batchDone{*queue};
    std::shared_ptr<CVkP2HADevice> pair = weakPair.lock();
    // The pair is gone, so nothing is left to reconcile: the batch is dropped and the worker ends.
    if (!pair) break;
    size_t done = 0;
    // The flag is tested before each entry. With A, B, C in the batch and a stop during A, done
    // ends at 1; B and C go back in front of a D queued meanwhile, giving B, C, D.
    for (; done < batch.size() && !token->stop; ++done) {
      pair->ReconcilePair(batch[done]);
      // Lets the announced pair go as soon as it is handled instead of keeping it until the whole
      // batch is through.
      batch[done].reset();
    }
    if (done < batch.size()) {
      // Told to stop: what was not handled stays queued, in order.
      std::lock_guard<std::mutex> g(queue->lock);
      queue->entries.insert(queue->entries.begin(), std::make_move_iterator(batch.begin() + done),
                            std::make_move_iterator(batch.end()));
    }
    batch.clear();
    // The last holder may be this thread: the pair then goes here, and its
    // destructor lets this worker run out.
    pair.reset();
  }
}

// Queues an announced pair, or null for a new pair, and starts a worker if none is running. It
// uses shared_from_this, so the pair must already be owned by a shared_ptr; a call from the
// constructor cannot work.
void CVkP2HADevice::QueuePairCheck(const std::shared_ptr<CVkP2HADevice>& announced) {
  VK_TRY
    std::weak_ptr<CVkP2HADevice> self = std::static_pointer_cast<CVkP2HADevice>(shared_from_this());
    std::thread retired;
    {
      std::lock_guard<std::mutex> g(queue_->lock);
      queue_->entries.push_back(announced);
      queue_->woken = true;
      queue_->wake.notify_all();
      // Tested under the lock, so that a stop cannot slip in between.
      const bool running = queue_->worker.joinable() && queue_->token && !queue_->token->stop;
      if (!running) {
        // Assigning over a joinable std::thread terminates the program, so the old handle is moved
        // out first. It is retired only after the lock is released, because the old worker needs
        // that lock to finish its batch.
        retired = std::move(queue_->worker);  // told to stop but not yet joined
        auto token = std::make_shared<WorkerToken>();
        // A fresh token rather than a cleared one: clearing the old flag would bring a worker that
        // is just stopping back to life beside the new one.
        queue_->token = token;
        auto queue = queue_;
        // Started under the lock, the new thread blocks on its first lock until this block ends,
        // then finds the entry already queued and needs no wake.
        queue_->worker =
            platform::StartThread("P2 pair worker", [queue, token, self] { RunWorker(queue, token, self); });
      }
    }
    RetireWorker(std::move(retired));
  VK_CATCH_VOID("CVkP2HADevice::QueuePairCheck()")
}

// Tells the worker to stop and, where the calling thread may wait, returns only after it has
// ended. Entries not yet handled stay queued for the next worker. A caller must not hold a lock
// that a running reconcile needs, or the join never returns.
void CVkP2HADevice::StopPairWorker() {
  VK_TRY
    std::thread worker;
    bool wait = false;
    {
      std::lock_guard<std::mutex> g(queue_->lock);
      if (!queue_->worker.joinable()) return;
      if (queue_->token) queue_->token->stop = true;
      queue_->woken = true;
      queue_->wake.notify_all();
      // A stop changes what WaitPairWorkerIdle waits for, since entries left over no longer count
      // once the worker is stopped, so its waiters must test again.
      queue_->idle.notify_all();
      if (queue_->worker.get_id() == std::this_thread::get_id()) {
        // Stopping from inside a batch: the worker ends after it.
        queue_->worker.detach();
      } else if (!VkCommunication::CVkIOCP::InsideCompletion()) {
        worker = std::move(queue_->worker);
        wait = true;
      }
      // On an I/O thread the handle stays: the next stop or start off the
      // I/O threads, or the destructor, collects it.
    }
    for (const auto& member : Members()) member->WakeWaits();
    // Joined outside the lock, which the worker still has to take to put entries back and to clear
    // busy.
    if (wait) worker.join();
  VK_CATCH_VOID("CVkP2HADevice::StopPairWorker()")
}

// False as soon as a stop is requested, even while the worker is still finishing its current
// entry.
bool CVkP2HADevice::IsPairWorkerRunning() const {
  std::lock_guard<std::mutex> g(queue_->lock);
  return queue_->worker.joinable() && queue_->token && !queue_->token->stop;
}

// Entries of a batch already in the worker's hands are not counted; WaitPairWorkerIdle covers
// those through busy.
size_t CVkP2HADevice::GetQueuedPairCheckCount() const {
  std::lock_guard<std::mutex> g(queue_->lock);
  return queue_->entries.size();
}

bool CVkP2HADevice::WaitPairWorkerIdle(std::chrono::milliseconds bound) const {
  WorkerQueue& q = *queue_;
  std::unique_lock<std::mutex> lk(q.lock);
  // The wait also ends when a stopped worker leaves entries behind, as nobody would take them. The
  // stricter test in the return then gives false: two entries left and no worker ends the wait at
  // once, but not with true.
  const auto settled = [&q] {
    const bool running = q.worker.joinable() && q.token && !q.token->stop;
    return !q.busy && (q.entries.empty() || !running);
  };
  q.idle.wait_for(lk, bound, settled);
  return !q.busy && q.entries.empty();
}

CVkDevice::TimePoint CVkP2HADevice::Now() const { return platform::clock::Now(); }

// --- members --------------------------------------------------------------------------

std::vector<CVkP2HADevice::ControllerPtr> CVkP2HADevice::Members() const {
  // Children that are not controllers are skipped. The returned pointers keep the members alive
  // even if one is removed from the pair while a caller works with the list.
  CVkDeviceList children;
  GetChildren(children);
  std::vector<ControllerPtr> members;
  for (const auto& child : children)
    if (auto controller = std::dynamic_pointer_cast<CVkP2Controller>(child)) members.push_back(controller);
  return members;
}

CVkP2HADevice::ControllerPtr CVkP2HADevice::GetPrimaryController() const {
  for (const auto& m : Members())
    if (m->IsPrimaryController()) return m;
  return nullptr;
}

// Whatever member is not primary counts as redundant; the first in child order is taken.
CVkP2HADevice::ControllerPtr CVkP2HADevice::GetRedundantController() const {
  for (const auto& m : Members())
    if (!m->IsPrimaryController()) return m;
  return nullptr;
}

// While the pair is online only an online member with the active role counts, so the result is
// null when that member has dropped out, and forwarded calls then give their empty result. While
// the pair is offline the role alone is enough, which lets callers still read the member's data.
CVkP2HADevice::ControllerPtr CVkP2HADevice::GetActiveController() const {
  const auto members = Members();
  for (const auto& m : members)
    if (m->IsActiveController() && m->IsActive()) return m;
  if (!IsActive())
    for (const auto& m : members)
      if (m->IsActiveController()) return m;
  return nullptr;
}

// Mirrors GetActiveController for the member without the active role. Under an online pair a
// standby that is offline is not found, which is why CheckActive searches for it itself.
CVkP2HADevice::ControllerPtr CVkP2HADevice::GetStandbyController() const {
  const auto members = Members();
  for (const auto& m : members)
    if (!m->IsActiveController() && m->IsActive()) return m;
  if (!IsActive())
    for (const auto& m : members)
      if (!m->IsActiveController()) return m;
  return nullptr;
}

CVkDevicePtr CVkP2HADevice::GetActiveMember() { return GetActiveController(); }
CVkDevicePtr CVkP2HADevice::GetStandbyMember() { return GetStandbyController(); }

// --- reconciling ----------------------------------------------------------------------

void CVkP2HADevice::BringOnline(const ControllerPtr& member, const ControllerPtr& announced) {
  // Does nothing unless the member is offline and its announced counterpart was discovered.
  // Passing false makes the main frame hear of a reconnection, not of a new device.
  if (member && !member->IsActive() && announced && announced->IsDiscovered()) UpdateMemberState(member, false);
}

int CVkP2HADevice::ReconcilePair(const std::shared_ptr<CVkP2HADevice>& announced) {
  VK_TRY
    const ControllerPtr P = GetPrimaryController();
    const ControllerPtr R = GetRedundantController();
    // Null or the pair itself means there is no second set of objects to compare with or take
    // apart: the members are brought up as new.
    if (!announced || announced.get() == this) {
      if (P && P->IsActiveController()) {
        // The member with the active role goes first, and the other follows only on a result of 1.
        // A member already online or absent also gives 1, so a repeated check still reaches the
        // other one.
        if (UpdateMemberState(P, true)) UpdateMemberState(R, true);
      } else {
        if (UpdateMemberState(R, true)) UpdateMemberState(P, true);
      }
      return 1;
    }

    const ControllerPtr nP = announced->GetPrimaryController();
    const ControllerPtr nR = announced->GetRedundantController();
    if (nP && nR) {
      // The order follows the roles in the announcement, not the ones this pair remembers, since
      // they may have changed while it was offline.
      if (nP->IsActiveController()) {
        BringOnline(P, nP);
        // BringOnline returns nothing, so its success is read from the member's state; the standby
        // is left alone when the active one did not come up.
        if (P && P->IsActive()) BringOnline(R, nR);
      } else if (R) {
        BringOnline(R, nR);
        if (R->IsActive()) BringOnline(P, nP);
      }
    } else if (nP) {
      // A primary announced alone comes online when it is announced as active or the pair is
      // already online; a lone standby does not bring up an offline pair.
      if (nP->IsActiveController() || IsActive()) BringOnline(P, nP);
    } else if ((R && R->IsActiveController()) || IsActive()) {
      BringOnline(R, nR);
    }

    // The announced objects go: the pair and whatever top object discovery
    // put it under (frame, audio matrix, chassis). The chain is taken apart,
    // so no parent keeps a child that is gone.
    CVkDevicePtr top = announced;
    while (CVkDevicePtr parent = top->GetParent()) top = parent;
    // Climbs from this pair to its root. If the announced pair hangs under the same frame, top is
    // that frame, and taking the chain apart would disconnect this pair as well.
    for (CVkDevicePtr mine = shared_from_this(); mine; mine = mine->GetParent())
      if (mine == top) return 1;  // never this pair's own tree
    // Disconnects while the chain is still whole; for the announced pair this also stops a worker
    // of its own.
    announced->Disconnect();
    if (top != announced) top->Disconnect();
    CVkDevicePtr child = announced;
    // Works upwards: for a pair in a chassis in a frame, the pair leaves the chassis, then the
    // chassis leaves the frame. The local pointers keep each object alive until its parent link is
    // cleared.
    while (CVkDevicePtr parent = child->GetParent()) {
      parent->RemoveChildDevice(child.get());
      child->SetParent(nullptr);
      child = parent;
    }
    return 1;
  VK_CATCH_RETURN("CVkP2HADevice::ReconcilePair()", 1)
}

bool CVkP2HADevice::ConnectMember(const ControllerPtr& member) {
  if (CVkP2Controller::IsWaitStopRequested()) return false;
  if (member->Connect() < 0) return false;
  // Initialisation may have been cut short by a stop, so a stop counts as failure whatever it
  // returned, and the connection is closed again.
  if (!member->InitializeController() || CVkP2Controller::IsWaitStopRequested()) {
    member->Disconnect();
    return false;
  }
  return true;
}

// Takes one discovered, offline member through connection, start-up and identity check, and marks
// it online only when all of them succeed. A null, undiscovered or already online member needs
// nothing and gives 1, which lets ReconcilePair go on to the other one.
int CVkP2HADevice::UpdateMemberState(const ControllerPtr& member, bool newDevice) {
  VK_TRY
    if (!member || !member->IsDiscovered() || member->IsActive()) return 1;
    CVkDevicePtr root = member;
    while (CVkDevicePtr parent = root->GetParent()) root = parent;

    if (CVkP2Controller::IsWaitStopRequested()) return 0;
    // Marked offline while the connection its start-up ran on stayed open
    // (an offline handled after the reconnection): connecting would keep that
    // connection, so the member comes back without a second start-up on it.
    if (!member->IsStartedConnectionOpen()) {
      if (member->Connect() < 0) return 0;
      // Read before the initialisation, so that the start-up is noted for the connection it began
      // on and not for one that replaced it meanwhile.
      const uint64_t connection = member->GetConnectionEpoch();
      // A stop that came while connecting or initialising: leave it offline.
      if (CVkP2Controller::IsWaitStopRequested()) {
        member->Disconnect();
        return 0;
      }
      if (!member->InitializeController() || CVkP2Controller::IsWaitStopRequested()) {
        member->Disconnect();
        return 0;
      }
      member->NoteStartUpDone(connection);
    }
    // The identity it reports against the one it announced.
    if (member->GetModelName() != member->GetSerialNumber()) {
      // The member stays offline and the 0 keeps ReconcilePair from going on to the other member
      // of a new pair. CheckActive sends no discovery for a standby carrying this mark.
      member->SetIPConflict(true);
      root->SetIPConflict(true);
      PostToMainFrame(vkmsg::UM_IP_CONFLICT_FOUND, root);
      return 0;
    }
    // Set before the pair's own flag: once the pair is online, GetActiveController accepts only an
    // online member and would return null in between.
    member->SetActive(true);
    // Only the member with the active role puts the pair and its root online; a standby changes
    // its own state and has the views refreshed. newDevice therefore matters for the active member
    // alone.
    if (member->IsActiveController()) {
      root->SetActive(true);
      SetActive(true);
      PostToMainFrame(newDevice ? vkmsg::UM_NEW_DEVICE_FOUND : vkmsg::UM_DEVICE_RECONNECT, root);
    } else {
      PostToMainFrame(vkmsg::UM_DEVICE_RECONNECT, member);
      PostP2Refresh(member->GetParent(), P2_REFRESH_MEMBER_STATE, 0, 0);
      PostP2Refresh(root, P2_REFRESH_MEMBER_STATE, 0, 0);
      PostToMainFrame(vkmsg::UM_P2_DISCOVER_STANDBY, member);
    }
    return 1;
  VK_CATCH_RETURN("CVkP2HADevice::UpdateMemberState()", 0)
}

// --- heartbeat --------------------------------------------------------------------------

int CVkP2HADevice::CheckActive() {
  // Checks the standby first, then the active member; only the active member's answer becomes the
  // result, so a lost standby does not make the pair look offline.
  VK_TRY
    ControllerPtr standby = GetStandbyController();
    if (!standby) {
      // A standby that went offline under an active pair is no longer found
      // by the lookup; it is the member without the active bit.
      for (const auto& m : Members())
        if (!m->IsActiveController()) {
          standby = m;
          break;
        }
    }
    if (standby && standby->IsActive()) {
      if (standby->CheckActive() == 0) {
        standby->SetActive(false);
        standby->Disconnect();
        // UpdateMemberState skips undiscovered members, so the standby comes back only after
        // discovery has found it again.
        standby->SetDiscovered(false);
        standby->SetDisconnected(true);
        standby->SetDisconnectTime(Now());
        PostToMainFrame(vkmsg::UM_P2_REQUEST_PING_FAILED, standby);
        PostP2Refresh(shared_from_this(), P2_REFRESH_ROLE_CHANGE, 0, 0);
      }
    } else if (standby && standby->IsDisconnected() && !standby->IsIPConflict()) {
      // One discovery request per heartbeat while the window lasts: at 600 seconds after the
      // disconnect it is still sent, at 601 no longer. Both times come from the wall clock, so
      // setting the clock moves the end of the window.
      if (Now() - standby->GetDisconnectTime() <= kRediscoveryWindow) DeviceUiCalls().SendDiscoveryPackge(standby);
    }
    ControllerPtr active = GetActiveController();
    return active ? active->CheckActive() : 0;
  VK_CATCH_RETURN("CVkP2HADevice::CheckActive()", 0)
}

int CVkP2HADevice::CheckActiveBySync() {
  VK_TRY
    ControllerPtr active = GetActiveController();
    return active ? active->CheckActiveBySync() : 0;
  VK_CATCH_RETURN("CVkP2HADevice::CheckActiveBySync()", 0)
}

// --- connection -------------------------------------------------------------------------

int CVkP2HADevice::Connect() {
  VK_TRY
    ControllerPtr primary = GetPrimaryController();
    ControllerPtr redundant = GetRedundantController();
    int primaryResult = primary ? primary->Connect() : 0;
    int redundantResult = redundant ? redundant->Connect() : 0;
    // Both members are connected, but only the result of the one with the active role is reported.
    // Without an active primary it is the redundant member's, or 0 when there is none.
    return (primary && primary->IsActiveController()) ? primaryResult : redundantResult;
  VK_CATCH_RETURN("CVkP2HADevice::Connect()", E_FAIL)
}

// The worker is stopped first; otherwise it could bring a member online again right after that
// member was disconnected.
int CVkP2HADevice::Disconnect() {
  VK_TRY
    StopPairWorker();
    if (ControllerPtr primary = GetPrimaryController()) primary->Disconnect();
    if (ControllerPtr redundant = GetRedundantController()) redundant->Disconnect();
    return 0;
  VK_CATCH_RETURN("CVkP2HADevice::Disconnect()", E_FAIL)
}

int CVkP2HADevice::IsConnectionValid() {
  VK_TRY
    ControllerPtr active = GetActiveController();
    return active ? active->IsConnectionValid() : 0;
  VK_CATCH_RETURN("CVkP2HADevice::IsConnectionValid()", 0)
}

// Converts the three texts to host-order numbers for the active member. The last two arguments are
// ignored, and 0 says nothing about whether a member took the values.
int CVkP2HADevice::ChangeIPAddress(const std::string& ip, const std::string& subnet, const std::string& gateway,
                                   const std::string&, int) {
  VK_TRY
    SetNetParams(platform::net::HostOrderAddress(ip), platform::net::HostOrderAddress(subnet),
                 platform::net::HostOrderAddress(gateway));
    return 0;
  VK_CATCH_RETURN("CVkP2HADevice::ChangeIPAddress()", 0)
}

int CVkP2HADevice::SendP2TCPMessage(std::unique_ptr<P2Message> message) {
  VK_TRY
    ControllerPtr active = GetActiveController();
    if (!active) return E_FAIL;  // freed unsent
    return active->SendP2TCPMessage(std::move(message));
  VK_CATCH_RETURN("CVkP2HADevice::SendP2TCPMessage()", E_FAIL)
}

// --- forwarded to the active member -------------------------------------------------------

int CVkP2HADevice::GetP2EntityType() const {
  // Like the other forwarded getters, gives a neutral value (0, false, null or an empty string)
  // when no active member is found, so callers cannot tell that from a member reporting the same.
  VK_TRY
    ControllerPtr active = GetActiveController();
    return active ? active->GetP2EntityType() : 0;
  VK_CATCH_RETURN("CVkP2HADevice::GetP2EntityType()", 0)
}

int CVkP2HADevice::GetP2EntitySubtype() const {
  VK_TRY
    ControllerPtr active = GetActiveController();
    return active ? active->GetP2EntitySubtype() : 0;
  VK_CATCH_RETURN("CVkP2HADevice::GetP2EntitySubtype()", 0)
}

std::string CVkP2HADevice::GetBDXType() const {
  VK_TRY
    ControllerPtr active = GetActiveController();
    return active ? active->GetBDXType() : std::string();
  VK_CATCH_RETURN("CVkP2HADevice::GetBDXType()", std::string())
}

std::shared_ptr<VkBDXData::CVkBDXPane> CVkP2HADevice::GetBDXPane() {
  VK_TRY
    ControllerPtr active = GetActiveController();
    return active ? active->GetBDXPane() : nullptr;
  VK_CATCH_RETURN("CVkP2HADevice::GetBDXPane()", nullptr)
}

// The active member's alias wins; the pair's own copy serves only when there is no active member
// or its alias is empty.
std::string CVkP2HADevice::GetAlias() const {
  VK_TRY
    ControllerPtr active = GetActiveController();
    std::string alias = active ? active->GetAlias() : std::string();
    return alias.empty() ? CVkP2Device::GetAlias() : alias;
  VK_CATCH_RETURN("CVkP2HADevice::GetAlias()", std::string())
}

// Updates the stored alias of the pair and both members without calling SendSetAlias. An empty
// alias is ignored and so cannot clear the old one.
void CVkP2HADevice::SetAlias(const std::string& alias) {
  VK_TRY
    if (alias.empty()) return;
    CVkP2Device::SetAlias(alias);
    if (ControllerPtr active = GetActiveController()) active->SetAlias(alias);
    if (ControllerPtr standby = GetStandbyController()) standby->SetAlias(alias);
  VK_CATCH_VOID("CVkP2HADevice::SetAlias()")
}

void CVkP2HADevice::SetAlias(const std::string& alias, SendAliasNotice) {
  VK_TRY
    if (alias.empty()) return;
    ControllerPtr active = GetActiveController();
    // The lookup may return an offline member while the pair is offline, hence the extra test
    // before sending. Nothing is stored locally by this form.
    if (active && active->IsActive()) active->SendSetAlias(alias);
    ControllerPtr standby = GetStandbyController();
    if (standby && standby->IsActive()) standby->SendSetAlias(alias);
  VK_CATCH_VOID("CVkP2HADevice::SetAlias()")
}

// Goes through all children, not just controllers, and leaves out empty addresses, so positions in
// the list do not identify members.
void CVkP2HADevice::GetIPArray(std::vector<std::string>& addresses) const {
  VK_TRY
    addresses.clear();
    CVkDeviceList children;
    GetChildren(children);
    for (const auto& child : children) {
      if (!child) continue;
      std::string ip = child->GetIPAddress();
      if (!ip.empty()) addresses.push_back(ip);
    }
  VK_CATCH_VOID("CVkP2HADevice::GetIPArray()")
}

std::string CVkP2HADevice::GetIPAddress() const {
  VK_TRY
    ControllerPtr active = GetActiveController();
    return active ? active->GetIPAddress() : std::string();
  VK_CATCH_RETURN("CVkP2HADevice::GetIPAddress()", std::string())
}

std::string CVkP2HADevice::GetSubNet() const {
  VK_TRY
    ControllerPtr active = GetActiveController();
    return active ? active->GetSubNet() : std::string();
  VK_CATCH_RETURN("CVkP2HADevice::GetSubNet()", std::string())
}

std::string CVkP2HADevice::GetGateway() const {
  VK_TRY
    ControllerPtr active = GetActiveController();
    return active ? active->GetGateway() : std::string();
  VK_CATCH_RETURN("CVkP2HADevice::GetGateway()", std::string())
}

std::string CVkP2HADevice::GetMACAddress() const {
  VK_TRY
    ControllerPtr active = GetActiveController();
    return active ? active->GetMACAddress() : std::string();
  VK_CATCH_RETURN("CVkP2HADevice::GetMACAddress()", std::string())
}

// Derived from the parent so that it survives a switch-over: a parent with GUID X gives X_HA.
// Without a parent the base address stands in.
std::string CVkP2HADevice::GetGUID() const {
  VK_TRY
    if (CVkDevicePtr parent = GetParent()) return parent->GetGUID() + "_" + "HA";
    return GetBaseIP();
  VK_CATCH_RETURN("CVkP2HADevice::GetGUID()", std::string())
}

int32_t CVkP2HADevice::GetSubInfoEntityType() const {
  VK_TRY
    ControllerPtr active = GetActiveController();
    return active ? active->GetSubInfoEntityType() : 0;
  VK_CATCH_RETURN("CVkP2HADevice::GetSubInfoEntityType()", 0)
}

bool CVkP2HADevice::GetVersionInfo(std::string& text, int versionId) const {
  VK_TRY
    ControllerPtr active = GetActiveController();
    return active ? active->GetVersionInfo(text, versionId) : false;
  VK_CATCH_RETURN("CVkP2HADevice::GetVersionInfo()", false)
}

// Ordered by position, not by role, so the text stays the same after a switch-over. A pair with
// only a primary A1 gives "A1 - NULL".
std::string CVkP2HADevice::GetSerialNumber() const {
  VK_TRY
    ControllerPtr primary = GetPrimaryController();
    ControllerPtr redundant = GetRedundantController();
    return (primary ? primary->GetSerialNumber() : std::string("NULL")) + " - " +
           (redundant ? redundant->GetSerialNumber() : std::string("NULL"));
  VK_CATCH_RETURN("CVkP2HADevice::GetSerialNumber()", std::string())
}

std::string CVkP2HADevice::GetActiveIPAddress() const {
  VK_TRY
    ControllerPtr active = GetActiveController();
    return active ? active->GetIPAddress() : std::string();
  VK_CATCH_RETURN("CVkP2HADevice::GetActiveIPAddress()", std::string())
}

std::string CVkP2HADevice::GetStandbyIPAddress() const {
  VK_TRY
    ControllerPtr standby = GetStandbyController();
    return standby ? standby->GetIPAddress() : std::string();
  VK_CATCH_RETURN("CVkP2HADevice::GetStandbyIPAddress()", std::string())
}

// The primary's base address is preferred whatever its role; the redundant member is asked only
// when the primary is absent or has none.
std::string CVkP2HADevice::GetBaseIP() const {
  VK_TRY
    if (ControllerPtr primary = GetPrimaryController()) {
      std::string base = primary->GetBaseIP();
      if (!base.empty()) return base;
    }
    ControllerPtr redundant = GetRedundantController();
    return redundant ? redundant->GetBaseIP() : std::string();
  VK_CATCH_RETURN("CVkP2HADevice::GetBaseIP()", std::string())
}

CVkP2HADevice::ControllerPtr CVkP2HADevice::GetEntityRecord(P2EntityRecord& record) const {
  VK_TRY
    ControllerPtr active = GetActiveController();
    if (active) active->GetEntityRecord(record);
    return active;
  VK_CATCH_RETURN("CVkP2HADevice::GetEntityRecord()", nullptr)
}

void CVkP2HADevice::SetNetParams(uint32_t ip, uint32_t mask, uint32_t gateway) {
  VK_TRY
    if (ControllerPtr active = GetActiveController()) active->SetNetParams(ip, mask, gateway);
  VK_CATCH_VOID("CVkP2HADevice::SetNetParams()")
}

// Builds a redundancy record and gives it to the standby. Nothing is sent unless both positions
// are filled and both roles are found.
void CVkP2HADevice::RequestSwitchOver() {
  VK_TRY
    ControllerPtr active = GetActiveController();
    ControllerPtr standby = GetStandbyController();
    if (!GetPrimaryController() || !GetRedundantController() || !active || !standby) return;
    // Zeroed at the start, because the address kind at offset 8 and the bytes after the address
    // are not written below.
    P2CtlRedundancyRecord record{};
    // Big-endian: bytes 0 to 3 hold the redundancy kind, which is 0 unless a derived class
    // overrides it, and bytes 4 to 7 the status.
    platform::PutBE32(record.data(), static_cast<uint32_t>(GetRedundancyKind()));
    platform::PutBE32(record.data() + 4, P2_STATUS_ACTIVE);
    // Offset 8: address kind 0; 9: the IPv4 address as it travels.
    const uint32_t address = platform::net::NetworkOrderAddress(platform::ansi::FromUtf8(active->GetIPAddress()));
    std::memcpy(record.data() + 9, &address, sizeof(address));
    standby->SetCtlRedundancy(record);
  VK_CATCH_VOID("CVkP2HADevice::RequestSwitchOver()")
}
