#include "vorlign/communication/VkIOCP.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include "platform/Sync.h"
#include "vorlign/core/VkException.h"

namespace VkCommunication {

namespace {

using DeferredList = std::vector<std::shared_ptr<const void>>;

thread_local int t_completionDepth = 0;
thread_local DeferredList* t_deferred = nullptr;
// An emptied list kept for the thread's next completion: no allocation per
// completion.
struct SpareList {
  DeferredList* list = nullptr;
  ~SpareList() { delete list; }
};
thread_local SpareList t_spare;

}  // namespace

struct CVkIOCP::WorkGuard {
  explicit WorkGuard(asio::io_context& c) : guard(asio::make_work_guard(c)) {}
  asio::executor_work_guard<asio::io_context::executor_type> guard;
};

CVkIOCP* CVkIOCP::GetInstance() {
  // Never destroyed: a transport closed during static destruction, in
  // whatever order, still finds its pool. The program's shut-down stops it.
  static CVkIOCP* const instance = new CVkIOCP;
  return instance;
}

CVkIOCP::CVkIOCP() : context_(std::make_shared<asio::io_context>()) {}

CVkIOCP::~CVkIOCP() { Shutdown(); }

// Lock-free: completions ask while Shutdown holds the state lock and joins.
bool CVkIOCP::IsInitialised() const { return initialised_.load(); }

int CVkIOCP::GetWorkerCount() const { return workerCount_.load(); }

void CVkIOCP::SetThreadStarter(ThreadStarter starter) {
  std::lock_guard<std::mutex> g(stateLock_);
  starter_ = std::move(starter);
}

bool CVkIOCP::Init() {
  std::lock_guard<std::mutex> g(stateLock_);
  if (initialised_) return true;
  unsigned processors = std::thread::hardware_concurrency();
  if (processors == 0) processors = 1;
  const int count = static_cast<int>(2 * processors + 2);
  workerCount_ = count;
  context_->restart();
  workGuard_ = std::make_unique<WorkGuard>(*context_);
  try {
    for (int i = 0; i < count; ++i) {
      std::string name = "CVkIOCP worker " + std::to_string(i + 1);
      auto body = [this] { WorkerThread(); };
      workers_.push_back(starter_ ? starter_(name, body) : platform::StartThread(name, body));
    }
  } catch (...) {
    // A pool without all its workers is no pool: stop the ones started.
    workGuard_.reset();
    context_->stop();
    for (auto& t : workers_)
      if (t.joinable()) t.join();
    workers_.clear();
    return false;
  }
  initialised_ = true;
  return true;
}

void CVkIOCP::WorkerThread() {
  // A fault escaping a completion is reported and the worker goes on.
  while (!platform::RunGuarded("CVkIOCP::WorkerThread", [this] { context_->run(); })) {
  }
}

void CVkIOCP::Shutdown() {
  std::lock_guard<std::mutex> g(stateLock_);
  if (!initialised_) return;
  workGuard_.reset();
  context_->stop();
  for (auto& t : workers_) {
    if (!t.joinable()) continue;
    if (t.get_id() == std::this_thread::get_id()) {
      t.detach();
    } else {
      t.join();
    }
  }
  workers_.clear();
  initialised_ = false;
}

bool CVkIOCP::RegisterHandle(CVkCommunication* transport, IOCP_COMPLETION completion) {
  if (transport == nullptr || completion == nullptr) return false;
  std::lock_guard<std::mutex> g(lock_);
  registrations_.emplace(transport, completion);
  return true;
}

void CVkIOCP::UnregisterHandle(CVkCommunication* transport) {
  std::lock_guard<std::mutex> g(lock_);
  registrations_.erase(transport);
}

size_t CVkIOCP::RegisteredCount() const {
  std::lock_guard<std::mutex> g(lock_);
  return registrations_.size();
}

bool CVkIOCP::Dispatch(CVkCommunication* transport, uint32_t bytes, IO_REQUEST* request, int32_t error) {
  IOCP_COMPLETION completion = nullptr;
  {
    std::lock_guard<std::mutex> g(lock_);
    auto it = registrations_.find(transport);
    if (it != registrations_.end()) completion = it->second;
  }
  if (completion == nullptr) return false;
  completion(transport, bytes, request, error);
  return true;
}

IOCP_COMPLETION CVkIOCP::Registered(CVkCommunication* transport) const {
  std::lock_guard<std::mutex> g(lock_);
  auto it = registrations_.find(transport);
  return it != registrations_.end() ? it->second : nullptr;
}

CVkIOCP::CompletionScope::CompletionScope() { ++t_completionDepth; }

CVkIOCP::CompletionScope::~CompletionScope() {
  if (--t_completionDepth != 0 || t_deferred == nullptr) return;
  // Releasing may destroy a device and run more completions' clean-up; take
  // the list first so nothing is added to it while it is being emptied.
  std::unique_ptr<DeferredList> list(t_deferred);
  t_deferred = nullptr;
  try {
    list->clear();
  } catch (...) {
    ::ReportException(::VkSourceFileText(__FILE__), __LINE__, "CVkIOCP::CompletionScope()", nullptr);
  }
  if (t_spare.list == nullptr && list->empty()) t_spare.list = list.release();
}

bool CVkIOCP::InsideCompletion() { return t_completionDepth > 0; }

void CVkIOCP::ReleaseAfterCompletion(std::shared_ptr<const void> object) {
  if (!object) return;
  if (t_completionDepth == 0) return;  // released here, on return
  if (t_deferred == nullptr) {
    t_deferred = t_spare.list != nullptr ? t_spare.list : new DeferredList;
    t_spare.list = nullptr;
  }
  // Held already: this reference can go now.
  if (!t_deferred->empty() && !t_deferred->back().owner_before(object) && !object.owner_before(t_deferred->back()))
    return;
  t_deferred->push_back(std::move(object));
}

}  // namespace VkCommunication
