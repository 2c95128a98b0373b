/*
 * Keeps fixed-size byte records in a mutex-guarded map ordered by id, and flags in a second map
 * without a lock. A walk starts with GetFirst and passes the last id to GetNext, which looks it up
 * afresh. No iterator survives between calls, so records can change between two steps.
 */
#include "vkshared/MapIdToPtr.h"

#include <cstring>

CMapIdToBlock::CMapIdToBlock(size_t recordSize) : size_(recordSize) {}

CMapIdToBlock::~CMapIdToBlock() { RemoveAll(); }

void CMapIdToBlock::RemoveAll() {
  // Declared outside the locked scope, so the blocks are freed once the mutex is released.
  std::map<uint16_t, std::unique_ptr<std::byte[]>> old;
  {
    std::lock_guard<std::mutex> guard(lock_);
    old.swap(records_);
  }
}

void CMapIdToBlock::SetData(uint16_t id, const void* record) {
  if (id == 0 || record == nullptr) return;
  // The copy is made before the lock is taken; the old block is freed after.
  auto copy = std::make_unique<std::byte[]>(size_);
  std::memcpy(copy.get(), record, size_);
  std::lock_guard<std::mutex> guard(lock_);
  // A new id starts with an empty pointer. The guard is destroyed before copy, so unlocking
  // precedes the freeing.
  records_[id].swap(copy);
}

int CMapIdToBlock::GetData(uint16_t id, void* out) const {
  if (id == 0 || out == nullptr) return -1;
  std::lock_guard<std::mutex> guard(lock_);
  auto it = records_.find(id);
  if (it == records_.end() || !it->second) return -1;
  std::memcpy(out, it->second.get(), size_);
  return 0;
}

int CMapIdToBlock::GetFirst(void* out) const {
  if (out == nullptr) return -1;
  std::lock_guard<std::mutex> guard(lock_);
  auto it = records_.begin();
  if (it == records_.end() || !it->second) return -1;
  std::memcpy(out, it->second.get(), size_);
  return 0;
}

// Returns 0 rather than the id found, so a caller that walks on must take the next id from the
// record itself.
int CMapIdToBlock::GetNext(uint16_t id, void* out) const {
  if (id == 0 || out == nullptr) return -1;
  std::lock_guard<std::mutex> guard(lock_);
  auto it = records_.find(id);
  if (it == records_.end()) return -1;
  ++it;
  if (it == records_.end() || !it->second) return -1;
  std::memcpy(out, it->second.get(), size_);
  return 0;
}

int CMapIdToBlock::GetCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  return static_cast<int>(records_.size());
}

CMapIdToBool::~CMapIdToBool() = default;

void CMapIdToBool::SetFlag(uint16_t id, bool flag) { flags_[id] = flag; }

bool CMapIdToBool::GetFlag(uint16_t id, bool& flag) const {
  auto it = flags_.find(id);
  if (it == flags_.end()) return false;
  flag = it->second;
  return true;
}

// Id 0 can be stored here, so only -1 means empty.
int CMapIdToBool::GetFirst(bool& flag) const {
  if (flags_.empty()) return -1;
  flag = flags_.begin()->second;
  return flags_.begin()->first;
}

int CMapIdToBool::GetNext(uint16_t id, bool& flag) const {
  auto it = flags_.find(id);
  if (it == flags_.end()) return -1;
  ++it;
  if (it == flags_.end()) return -1;
  flag = it->second;
  return it->first;
}
