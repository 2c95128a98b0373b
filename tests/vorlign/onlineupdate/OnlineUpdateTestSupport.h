#pragma once
// Helpers of the change-item tests: a pair with a model of a configuration
// version whose member records what it sends, and payload fixtures written
// as byte pieces at the offsets of the message tables.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "../devices/SystemControllerTestSupport.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkshared/OnlineUpdateItemLayouts.h"

namespace outest {

using Bytes = std::vector<uint8_t>;

// The operations under short names, for tables of cases.
inline constexpr int32_t kNone = ONLINE_UPDATE_NONE;
inline constexpr int32_t kAdd = ONLINE_UPDATE_ADDED;
inline constexpr int32_t kDel = ONLINE_UPDATE_DELETED;
inline constexpr int32_t kUpd = ONLINE_UPDATE_UPDATED;

// One letter each, for the tables of how two items relate.
namespace ops {
inline constexpr int32_t A = kAdd, D = kDel, U = kUpd, N = kNone;
}  // namespace ops

// Bytes at an offset of a payload.
struct Piece {
  size_t offset;
  Bytes bytes;
};

inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A payload of `size` zero bytes with the pieces written over it.
inline Bytes Payload(size_t size, std::initializer_list<Piece> pieces) {
  Bytes p(size, 0);
  for (const Piece& piece : pieces) std::memcpy(p.data() + piece.offset, piece.bytes.data(), piece.bytes.size());
  return p;
}

// A pair whose active member records what it is handed, with a model of the
// configuration version.
struct ModelPair {
  sctest::UnitPair unit;
  explicit ModelPair(int version) { unit.pair->CreateConfiguration(version); }
  CVkHASystemcontroller* Pair() { return unit.pair.get(); }
  CSCCommonCfg& Model() { return *unit.pair->GetConfiguration(); }
  std::vector<std::pair<uint32_t, Bytes>> Sent() {
    std::lock_guard<std::mutex> g(unit.primary.protocol->m);
    return unit.primary.protocol->sent;
  }
};

// The bytes of a record as the model holds it.
template <class R>
Bytes BytesOf(const R& r) {
  const auto* p = reinterpret_cast<const uint8_t*>(&r);
  return Bytes(p, p + sizeof r);
}

// A zeroed record of the model's kind with the id.
template <class R>
R Record(uint16_t id) {
  R r;
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  r.id = id;
  return r;
}

// A change item of the class with the operation and id, for the full and
// the small-scale item tests alike.
template <class Item>
std::unique_ptr<Item> Made(int32_t op, int32_t id) {
  auto i = std::make_unique<Item>();
  i->SetOperation(op);
  i->id = id;
  return i;
}

// An item added (op kAdd) or deleted (any other op) with the record.
template <class Item, class R>
std::unique_ptr<Item> MadeFromRecord(int32_t op, const R& record) {
  auto i = std::make_unique<Item>();
  if (op == kAdd)
    i->InitAddItem(&record);
  else
    i->InitDeleteItem(&record);
  return i;
}

template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(N, text.size()));
}

}  // namespace outest
