#pragma once
// Id-keyed record maps that a device fills on its receive thread while the
// user interface and Corvane's dialogs read them. Records go in and out as
// copies made under the map's own lock; no pointer into the map leaves it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>

// The untyped body of CMapIdToPtr<T>: fixed-size byte blocks keyed by a
// 16-bit id. One implementation serves every record type.
class CMapIdToBlock {
 public:
  explicit CMapIdToBlock(size_t recordSize);
  virtual ~CMapIdToBlock();
  CMapIdToBlock(const CMapIdToBlock&) = delete;
  CMapIdToBlock& operator=(const CMapIdToBlock&) = delete;

  void RemoveAll();
  // Stores a copy under the id, replacing an older one; nothing for id 0 or a
  // null record.
  void SetData(uint16_t id, const void* record);
  // 0 and a copy of the record, or -1 (id 0, absent id, null buffer).
  int GetData(uint16_t id, void* out) const;
  // The record with the smallest id; -1 when empty.
  int GetFirst(void* out) const;
  // The record whose id follows the given one; -1 when the id is 0, absent or
  // the last.
  int GetNext(uint16_t id, void* out) const;
  int GetCount() const;

 private:
  const size_t size_;
  mutable std::mutex lock_;
  std::map<uint16_t, std::unique_ptr<std::byte[]>> records_;
};

template <class T>
class CMapIdToPtr : private CMapIdToBlock {
  static_assert(std::is_trivially_copyable_v<T>, "records are copied as bytes");

 public:
  CMapIdToPtr() : CMapIdToBlock(sizeof(T)) {}
  ~CMapIdToPtr() override = default;

  using CMapIdToBlock::GetCount;
  using CMapIdToBlock::RemoveAll;
  void SetData(uint16_t id, const T* record) { CMapIdToBlock::SetData(id, record); }
  int GetData(uint16_t id, T* out) const { return CMapIdToBlock::GetData(id, out); }
  int GetFirst(T* out) const { return CMapIdToBlock::GetFirst(out); }
  int GetNext(uint16_t id, T* out) const { return CMapIdToBlock::GetNext(id, out); }
};

// Per-id flags of one owner thread; not locked.
class CMapIdToBool {
 public:
  CMapIdToBool() = default;
  virtual ~CMapIdToBool();

  void SetFlag(uint16_t id, bool flag);
  // True and the flag when the id is present; the out value is untouched otherwise.
  bool GetFlag(uint16_t id, bool& flag) const;
  // The smallest id and its flag; -1 when empty.
  int GetFirst(bool& flag) const;
  // The id after the given one and its flag; -1 when the id is absent or the last.
  int GetNext(uint16_t id, bool& flag) const;

 private:
  std::map<uint16_t, bool> flags_;
};
