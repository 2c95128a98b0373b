#pragma once
// The attributes of an entity change item as data: where each value lives in
// the item, in the model's record and in the payload, how the description
// shows it and which initialisers take it. One table per item class; the
// item operations walk it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace onlineupdate {

enum class AttrKind {
  Text,        // a name of `size` characters in a field of `size` bytes
  Number,      // shown in decimal
  Flag,        // shown "TRUE" or "FALSE"
  Address,     // the 17-byte address block, shown as its IPv4 address
  NamedId,     // an id that carries the change, shown by a display name
  LevelValue,  // one per-level value (index `level`), shown in decimal
};

// Which initialisers take an attribute from the record.
enum AttrTaken : uint8_t {
  kTakenByAdd = 1,     // InitAddItem; also what a rebuilt record carries
  kTakenByOthers = 2,  // InitDeleteItem and InitUpdateItem
  kTakenByAll = kTakenByAdd | kTakenByOthers,
};

template <class Values>
struct Attribute {
  const char* label = "";
  AttrKind kind = AttrKind::Number;
  size_t offset = 0;  // the field in the model's record (and in the payload, unless the class says otherwise)
  size_t size = 0;    // bytes of the field: a text's width, or 1, 2 or 4
  std::string Values::*text = nullptr;  // Text; NamedId: the name shown
  int32_t Values::*number = nullptr;    // Number, Flag, NamedId
  int level = -1;                       // LevelValue
  uint8_t taken = 0;
};

template <class V>
constexpr Attribute<V> TextAttr(const char* label, std::string V::*text, size_t offset, size_t width, uint8_t taken) {
  return {label, AttrKind::Text, offset, width, text, nullptr, -1, taken};
}

template <class V>
constexpr Attribute<V> NumberAttr(const char* label, int32_t V::*number, size_t offset, size_t size, uint8_t taken,
                                  AttrKind kind = AttrKind::Number) {
  return {label, kind, offset, size, nullptr, number, -1, taken};
}

template <class V>
constexpr Attribute<V> NamedIdAttr(const char* label, int32_t V::*id, std::string V::*shown, size_t offset, size_t size,
                                   uint8_t taken) {
  return {label, AttrKind::NamedId, offset, size, shown, id, -1, taken};
}

template <class V>
constexpr Attribute<V> AddressAttr(const char* label, size_t offset, uint8_t taken) {
  return {label, AttrKind::Address, offset, 17, nullptr, nullptr, -1, taken};
}

// A further 17-byte address block: block `index` (from 1) of the values'
// `moreAddresses`.
template <class V>
constexpr Attribute<V> MoreAddressAttr(const char* label, size_t offset, int index, uint8_t taken) {
  return {label, AttrKind::Address, offset, 17, nullptr, nullptr, index, taken};
}

template <class V>
constexpr Attribute<V> LevelAttr(int level, size_t offset, uint8_t taken) {
  return {"", AttrKind::LevelValue, offset, 2, nullptr, nullptr, level, taken};
}

// The attribute of a class whose values derive from the values given.
template <class Derived, class Base>
constexpr Attribute<Derived> Widened(const Attribute<Base>& a) {
  return {a.label, a.kind, a.offset, a.size, a.text, a.number, a.level, a.taken};
}

}  // namespace onlineupdate
