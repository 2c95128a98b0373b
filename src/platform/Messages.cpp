/*
 * Routes numbered messages to targets through one process-wide table from handle to object.
 * Posting finds the target and queues the message under the table lock, so the target cannot be
 * unregistered between the two steps. The thread that pumps the queue looks the handle up again at
 * delivery. Sending calls the handler directly on the owner thread and otherwise blocks on a
 * promise that travels with the queued message.
 */
#include "platform/Messages.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <unordered_map>

namespace platform {

namespace {

struct TargetTable {
  std::mutex lock;
  std::unordered_map<HWND, MessageTarget*> targets;
  std::atomic<HWND> next{1};
};

TargetTable& Table() {
  static TargetTable* table = new TargetTable;  // outlives every static target
  return *table;
}

// The caller must hold the table lock, since this lookup does not take it.
MessageTarget* Find(HWND h) {
  auto& t = Table();
  auto it = t.targets.find(h);
  return it == t.targets.end() ? nullptr : it->second;
}

}  // namespace

QueuedMessage::QueuedMessage(HWND target, Message m, std::shared_ptr<std::promise<LRESULT>> reply)
    : target_(target), msg_(std::move(m)), reply_(std::move(reply)) {}

QueuedMessage::~QueuedMessage() {
  // Moving an item away or delivering it leaves reply_ null, so only an item whose reply is still
  // open answers 0 here and wakes its sender.
  if (reply_) reply_->set_value(0);
}

void QueuedMessage::Deliver() {
  MessageTarget* target = nullptr;
  {
    // The lock covers the lookup only. The mutex is not recursive, so a handler that posts, sends
    // or creates a target would deadlock if it were still held.
    std::lock_guard<std::mutex> g(Table().lock);
    target = Find(target_);
  }
  LRESULT result = 0;
  if (target) result = target->HandleMessage(msg_);
  msg_.payload.reset();
  if (reply_) {
    reply_->set_value(result);
    reply_.reset();
  }
}

MessageTarget::MessageTarget() {
  auto& t = Table();
  hwnd_ = t.next++;
  std::lock_guard<std::mutex> g(t.lock);
  t.targets[hwnd_] = this;
}

MessageTarget::~MessageTarget() { DetachHandle(); }

void MessageTarget::DetachHandle() {
  auto& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  t.targets.erase(hwnd_);
}

bool IsWindow(HWND target) {
  std::lock_guard<std::mutex> g(Table().lock);
  return Find(target) != nullptr;
}

bool PostMessage(HWND target, uint32_t msg, WPARAM wParam, LPARAM lParam, std::unique_ptr<Payload> payload) {
  if (target == 0) return false;
  std::lock_guard<std::mutex> g(Table().lock);
  MessageTarget* t = Find(target);
  if (!t) return false;
  t->Enqueue(QueuedMessage(target, Message{msg, wParam, lParam, std::move(payload)}));
  return true;
}

LRESULT SendMessage(HWND target, uint32_t msg, WPARAM wParam, LPARAM lParam, std::unique_ptr<Payload> payload) {
  if (target == 0) return 0;
  std::future<LRESULT> done;
  {
    std::unique_lock<std::mutex> g(Table().lock);
    MessageTarget* t = Find(target);
    if (!t) return 0;
    if (t->IsOwnerThread()) {
      // Unlocked before the direct call for the same reason as in Deliver: the handler may need
      // the table itself.
      g.unlock();
      Message m{msg, wParam, lParam, std::move(payload)};
      return t->HandleMessage(m);
    }
    auto reply = std::make_shared<std::promise<LRESULT>>();
    done = reply->get_future();
    t->Enqueue(QueuedMessage(target, Message{msg, wParam, lParam, std::move(payload)}, reply));
  }
  // Waits after the block above has released the table lock, because Deliver needs that lock
  // before it can fulfil the reply.
  return done.get();
}

uint32_t RegisterWindowMessage(const std::string& name) {
  static std::mutex lock;
  static std::map<std::string, uint32_t> numbers;
  std::lock_guard<std::mutex> g(lock);
  auto it = numbers.find(name);
  if (it != numbers.end()) return it->second;
  // Entries are never removed, so the map's size is the next unused offset: the first name gets
  // 0xC000, the second 0xC001.
  uint32_t n = 0xC000 + static_cast<uint32_t>(numbers.size());
  numbers.emplace(name, n);
  return n;
}

struct QueueTarget::Impl {
  mutable std::mutex lock;
  std::condition_variable cv;
  std::deque<QueuedMessage> queue;
  std::atomic<std::thread::id> owner{std::this_thread::get_id()};
};

QueueTarget::QueueTarget(Handler handler) : impl_(std::make_unique<Impl>()), handler_(std::move(handler)) {}

QueueTarget::~QueueTarget() {
  // Unregistering comes first, so PostMessage and SendMessage can add nothing after the swap. The
  // dropped items are destroyed once the queue lock is released, and each waiting sender then gets
  // 0.
  DetachHandle();
  std::deque<QueuedMessage> dropped;
  {
    std::lock_guard<std::mutex> g(impl_->lock);
    dropped.swap(impl_->queue);
  }
}

LRESULT QueueTarget::HandleMessage(Message& m) { return handler_ ? handler_(m) : 0; }

bool QueueTarget::IsOwnerThread() const { return impl_->owner.load() == std::this_thread::get_id(); }

void QueueTarget::Enqueue(QueuedMessage item) {
  {
    std::lock_guard<std::mutex> g(impl_->lock);
    impl_->queue.push_back(std::move(item));
  }
  impl_->cv.notify_one();
}

void QueueTarget::TakeOwnership() { impl_->owner = std::this_thread::get_id(); }

bool QueueTarget::PumpOne(int64_t timeoutMs) {
  std::unique_lock<std::mutex> lk(impl_->lock);
  if (impl_->queue.empty()) {
    if (timeoutMs <= 0) return false;
    if (!impl_->cv.wait_for(lk, std::chrono::milliseconds(timeoutMs), [&] { return !impl_->queue.empty(); }))
      return false;
  }
  QueuedMessage item = std::move(impl_->queue.front());
  impl_->queue.pop_front();
  // Unlocked before delivery so that the handler can queue further messages to this same target.
  lk.unlock();
  item.Deliver();
  return true;
}

size_t QueueTarget::PumpAll() {
  size_t n = 0;
  while (PumpOne(0)) ++n;
  return n;
}

size_t QueueTarget::Pending() const {
  std::lock_guard<std::mutex> g(impl_->lock);
  return impl_->queue.size();
}

}  // namespace platform
