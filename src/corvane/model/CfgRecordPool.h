#pragma once
// Storage of the router database's records: a load makes tens of thousands of
// small records and the next load frees them all, so records of one size come
// from blocks of many slots instead of one heap allocation each. Freed slots
// are kept for the next records of that size; the blocks are never given
// back. Sizes above kMaxPooledSize go to the ordinary heap.
//
// The record structs take their storage from here through CFG_POOLED_RECORD,
// which leaves their layout alone (they stay trivially copyable), so
// std::unique_ptr<T>, std::make_unique<T> and delete work as before.
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace corvane {

class CfgRecordPool {
 public:
  static constexpr size_t kMaxPooledSize = 32 * 1024;

  static void* Allocate(size_t size);
  static void Free(void* p, size_t size) noexcept;
  // n slots under one lock; frees n slots (null ones passed over) likewise.
  static void AllocateMany(size_t size, void** out, size_t n);
  static void FreeMany(size_t size, void* const* slots, size_t n) noexcept;

  // Slots of a size handed out and not freed; 0 above kMaxPooledSize.
  static size_t LiveCount(size_t size);
};

// Zeroed records for a load, taken from the pool a batch at a time; what is
// left over goes back when the source goes.
template <class T>
class CfgRecordSource {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  // expected: about how many records will be taken (bounds the batches).
  explicit CfgRecordSource(size_t expected) : wanted_(expected) {}
  ~CfgRecordSource() { CfgRecordPool::FreeMany(sizeof(T), slots_ + next_, count_ - next_); }
  CfgRecordSource(const CfgRecordSource&) = delete;
  CfgRecordSource& operator=(const CfgRecordSource&) = delete;

  std::unique_ptr<T> Take() {
    if (next_ == count_) {
      const size_t n = wanted_ < 1 ? 1 : wanted_ < kBatch ? wanted_ : kBatch;
      count_ = next_ = 0;
      CfgRecordPool::AllocateMany(sizeof(T), slots_, n);
      count_ = n;
      wanted_ = wanted_ > n ? wanted_ - n : 0;
    }
    return std::unique_ptr<T>(::new (slots_[next_++]) T());
  }

 private:
  static constexpr size_t kBatch = 64;
  void* slots_[kBatch];
  size_t next_ = 0;
  size_t count_ = 0;
  size_t wanted_;
};

// Empties an array of pooled records, handing the slots back in batches.
template <class T>
void CfgFreeRecords(std::vector<std::unique_ptr<T>>& records) noexcept {
  static_assert(std::is_trivially_destructible_v<T>);
  constexpr size_t kBatch = 64;
  void* batch[kBatch];
  size_t n = 0;
  for (auto& r : records) {
    if (!r) continue;
    batch[n++] = r.release();
    if (n == kBatch) {
      CfgRecordPool::FreeMany(sizeof(T), batch, n);
      n = 0;
    }
  }
  CfgRecordPool::FreeMany(sizeof(T), batch, n);
  records.clear();
}

}  // namespace corvane

// Inside a record struct: its storage comes from CfgRecordPool.
#define CFG_POOLED_RECORD                                                                        \
  static void* operator new(std::size_t size) { return corvane::CfgRecordPool::Allocate(size); } \
  static void operator delete(void* p, std::size_t size) noexcept { corvane::CfgRecordPool::Free(p, size); }
