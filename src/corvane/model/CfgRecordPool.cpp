#include "corvane/model/CfgRecordPool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define CFG_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define CFG_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define CFG_POOL_POISON(p, n) ((void)(p), (void)(n))
#define CFG_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace corvane {
namespace {

constexpr size_t kGrain = 8;  // slot sizes are multiples of this
constexpr size_t kBlockBytes = 64 * 1024;
constexpr size_t kMinBlockSlots = 16;

// The slots of one size. Free slots are kept in a stack of addresses rather
// than linked through the slots, so taking and giving back many never reads
// the slots themselves. Taken under a spin lock: the work inside is a few
// copies (a new block now and then).
class SizePool {
 public:
  explicit SizePool(size_t slot) : slot_(slot), blockSlots_(std::max(kMinBlockSlots, kBlockBytes / slot)) {}

  void TakeMany(void** out, size_t n) {
    Guard g(busy_);
    size_t i = 0;
    // The newest free slots, in the order they were given back.
    const size_t reuse = std::min(n, free_.size());
    std::copy(free_.end() - static_cast<std::ptrdiff_t>(reuse), free_.end(), out);
    free_.resize(free_.size() - reuse);
    for (; i < reuse; ++i) CFG_POOL_UNPOISON(out[i], slot_);
    try {
      for (; i < n; ++i) out[i] = Carve();
    } catch (...) {
      while (i > 0) GiveLocked(out[--i]);
      throw;
    }
    live_ += n;
  }
  void GiveMany(void* const* slots, size_t n) noexcept {
    Guard g(busy_);
    for (size_t i = 0; i < n; ++i)
      if (slots[i]) {
        GiveLocked(slots[i]);
        --live_;
      }
  }
  size_t Live() {
    Guard g(busy_);
    return live_;
  }

 private:
  struct Guard {
    explicit Guard(std::atomic<bool>& b) : busy(b) {
      while (busy.exchange(true, std::memory_order_acquire))
        while (busy.load(std::memory_order_relaxed)) std::this_thread::yield();
    }
    ~Guard() { busy.store(false, std::memory_order_release); }
    std::atomic<bool>& busy;
  };

  // A slot never handed out before.
  void* Carve() {
    if (next_ == end_) {
      // Room for every slot in the stack first, so that giving back never
      // allocates. Blocks live as long as the process: their slots are reused.
      free_.reserve(carved_ + blockSlots_);
      auto* block = static_cast<uint8_t*>(::operator new(slot_* blockSlots_));
      CFG_POOL_POISON(block, slot_ * blockSlots_);
      next_ = block;
      end_ = block + slot_ * blockSlots_;
      carved_ += blockSlots_;
    }
    void* p = next_;
    next_ += slot_;
    CFG_POOL_UNPOISON(p, slot_);
    return p;
  }
  void GiveLocked(void* p) noexcept {
    CFG_POOL_POISON(p, slot_);
    free_.push_back(p);  // never grows past the reserved room
  }

  std::atomic<bool> busy_{false};
  const size_t slot_;
  const size_t blockSlots_;
  std::vector<void*> free_;
  size_t carved_ = 0;        // slots in all blocks
  uint8_t* next_ = nullptr;  // the unused rest of the newest block
  uint8_t* end_ = nullptr;
  size_t live_ = 0;
};

constexpr size_t kClasses = CfgRecordPool::kMaxPooledSize / kGrain + 1;

size_t ClassOf(size_t size) { return (std::max<size_t>(size, 1) + kGrain - 1) / kGrain; }

std::atomic<SizePool*> g_pools[kClasses];
std::mutex g_made;

SizePool& PoolOf(size_t size) {
  const size_t c = ClassOf(size);
  SizePool* pool = g_pools[c].load(std::memory_order_acquire);
  if (pool) return *pool;
  std::lock_guard<std::mutex> lock(g_made);
  pool = g_pools[c].load(std::memory_order_relaxed);
  if (!pool) {
    pool = new SizePool(c * kGrain);  // kept for the life of the process, as its slots are
    g_pools[c].store(pool, std::memory_order_release);
  }
  return *pool;
}

}  // namespace

void* CfgRecordPool::Allocate(size_t size) {
  if (size > kMaxPooledSize) return ::operator new(size);
  void* p;
  PoolOf(size).TakeMany(&p, 1);
  return p;
}

void CfgRecordPool::Free(void* p, size_t size) noexcept {
  if (!p) return;
  if (size > kMaxPooledSize)
    ::operator delete(p);
  else
    PoolOf(size).GiveMany(&p, 1);
}

void CfgRecordPool::AllocateMany(size_t size, void** out, size_t n) {
  if (size > kMaxPooledSize) {
    size_t i = 0;
    try {
      for (; i < n; ++i) out[i] = ::operator new(size);
    } catch (...) {
      while (i > 0) ::operator delete(out[--i]);
      throw;
    }
    return;
  }
  PoolOf(size).TakeMany(out, n);
}

void CfgRecordPool::FreeMany(size_t size, void* const* slots, size_t n) noexcept {
  if (size > kMaxPooledSize) {
    for (size_t i = 0; i < n; ++i) ::operator delete(slots[i]);
    return;
  }
  PoolOf(size).GiveMany(slots, n);
}

size_t CfgRecordPool::LiveCount(size_t size) { return size > kMaxPooledSize ? 0 : PoolOf(size).Live(); }

}  // namespace corvane
