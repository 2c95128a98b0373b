/*
 * Implements a queued change to one database entity from the tables in Traits::Kind(), which say
 * where each attribute sits in the record and how it is read, shown and stored. The Init methods
 * fill newValues from a record; SendUpdate turns them into a message through BuildPayload, while
 * UndoUpdate and RedoUpdate both go through Revise to change the controller's model. The flags in
 * `changed` steer updates throughout: they pick what is described, what is written back and which
 * side a merge touches. The detail helpers do the per-kind access, so the methods above them loop
 * over attributes without knowing their types.
 */
#pragma once
// The definitions of onlineupdate::EntityItem; included only by the item
// classes' sources, which instantiate it for their traits.
#include <cstring>
#include <typeinfo>

#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "platform/Ansi.h"
#include "platform/ByteOrder.h"
#include "platform/Net.h"
#include "vkshared/P2Records.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItem.h"

namespace onlineupdate {

namespace detail {

// The `requires` test drops the level branch for value types without `levels`, so one helper
// serves them all. The level is used as an index unchecked, so the attribute table must keep it
// inside `levels`.
template <class V>
int32_t& NumberOf(V& v, const Attribute<V>& a) {
  if constexpr (requires { v.levels; }) {
    if (a.kind == AttrKind::LevelValue) return v.levels[static_cast<size_t>(a.level)];
  }
  return v.*a.number;
}

// The const is cast away only to share the lookup; the result is const again, so nothing can be
// written through it.
template <class V>
const int32_t& NumberOf(const V& v, const Attribute<V>& a) {
  return NumberOf(const_cast<V&>(v), a);
}

// The address block of an Address attribute: `address`, or with a `level`
// from 1 on the block of `moreAddresses` before it.
template <class V>
OnlineUpdateAddressBlock* AddressOf(V& v, const Attribute<V>& a) {
  if constexpr (requires { v.moreAddresses; }) {
    // Level 1 gives moreAddresses[0] and level 3 gives moreAddresses[2]; at() throws when the
    // table names a block that is not there.
    if (a.level > 0) return &v.moreAddresses.at(static_cast<size_t>(a.level - 1));
  }
  if constexpr (requires { v.address; }) return &v.address;
  // Value types with no address land here, which is why the callers test the pointer first.
  return nullptr;
}

template <class V>
const OnlineUpdateAddressBlock* AddressOf(const V& v, const Attribute<V>& a) {
  return AddressOf(const_cast<V&>(v), a);
}

// The value that carries the change (not the display name of an id).
template <class V>
void CopyValue(V& to, const V& from, const Attribute<V>& a) {
  switch (a.kind) {
    case AttrKind::Text:
      to.*a.text = from.*a.text;
      break;
    case AttrKind::Address:
      // Testing `to` is enough: both sides have the same type and attribute, so `from` has the
      // block as well.
      if (auto* block = AddressOf(to, a)) *block = *AddressOf(from, a);
      break;
    default:
      NumberOf(to, a) = NumberOf(from, a);
      break;
  }
}

// A number of a host-order record field, zero-extended (a 32-bit field as it is).
inline int32_t GetHost(const uint8_t* p, size_t size) {
  // Narrow fields never come out negative: a 16-bit field holding 0xFFFF gives 65535, not -1. The
  // memcpy reads avoid any demand on the field's alignment.
  if (size == 1) return p[0];
  if (size == 2) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Only the low bits survive in a narrow field: 300 written to one byte is stored as 44. A size
// other than 1 or 2 writes four bytes.
inline void PutHost(uint8_t* p, size_t size, int32_t value) {
  if (size == 1) {
    p[0] = static_cast<uint8_t>(value);
  } else if (size == 2) {
    const uint16_t v = static_cast<uint16_t>(value);
    std::memcpy(p, &v, 2);
  } else {
    std::memcpy(p, &value, 4);
  }
}

template <class V>
void ReadRecord(V& v, const Attribute<V>& a, const uint8_t* record) {
  const uint8_t* field = record + a.offset;
  switch (a.kind) {
    case AttrKind::Text:
      v.*a.text = platform::ansi::ReadField(field, a.size);
      break;
    case AttrKind::Address:
      // The length comes from the block, not from a.size, so the record field must be at least as
      // long as the block.
      if (auto* block = AddressOf(v, a)) std::memcpy(block->data(), field, block->size());
      break;
    default:
      // For a NamedId only the number is read; its display text in `v` stays as it was.
      NumberOf(v, a) = GetHost(field, a.size);
      break;
  }
}

// A text replaces its whole field: zero-filled, then the cut, converted text.
template <class V>
void WriteRecord(uint8_t* record, const Attribute<V>& a, const V& v) {
  uint8_t* field = record + a.offset;
  switch (a.kind) {
    case AttrKind::Text:
      corvane::cfgtext::PutField(field, a.size, v.*a.text);
      break;
    case AttrKind::Address:
      if (auto* block = AddressOf(v, a)) std::memcpy(field, block->data(), block->size());
      break;
    default:
      PutHost(field, a.size, NumberOf(v, a));
      break;
  }
}

// Numbers big-endian (a flag as its low byte); the item keeps a cut text.
template <class V>
void WritePayload(uint8_t* field, const Attribute<V>& a, V& v) {
  // `v` is not const because the text case may shorten the item's own string. As an example of the
  // byte order, 258 goes into a two-byte field as 01 02 and into a four-byte field as 00 00 01 02.
  switch (a.kind) {
    case AttrKind::Text:
      corvane::cfgtext::PutFieldCut(field, a.size, v.*a.text);
      break;
    case AttrKind::Address:
      if (auto* block = AddressOf(v, a)) std::memcpy(field, block->data(), block->size());
      break;
    default: {
      const int32_t n = NumberOf(v, a);
      if (a.size == 1)
        field[0] = static_cast<uint8_t>(n);
      else if (a.size == 2)
        platform::PutBE16(field, static_cast<uint16_t>(n));
      else
        platform::PutBE32(field, static_cast<uint32_t>(n));
      break;
    }
  }
}

}  // namespace detail

template <class Final, class Traits>
std::unique_ptr<COnlineUpdateItem> EntityItem<Final, Traits>::CreateObject() const {
  return std::make_unique<Final>();
}

// Assigning as Final copies the base state too, such as the operation and the superseded mark. A
// null item or one of another class leaves this item unchanged.
template <class Final, class Traits>
COnlineUpdateItem* EntityItem<Final, Traits>::CopyFrom(const COnlineUpdateItem* item) {
  // Only an item of this very class is assigned.
  if (item != this && IsSameClass(item)) static_cast<Final&>(*this) = static_cast<const Final&>(*item);
  return this;
}

template <class Final, class Traits>
std::string EntityItem<Final, Traits>::GetObjectType() const {
  return Traits::Kind().objectType;
}

template <class Final, class Traits>
std::string EntityItem<Final, Traits>::AttributeLabel(size_t attribute) const {
  return Traits::Kind().attributes[attribute].label;
}

// A NamedId is shown by its text, although records and messages carry its number. An address is
// shown from the second element of its block on.
template <class Final, class Traits>
std::string EntityItem<Final, Traits>::Shown(const Attr& a, const Values& v) const {
  switch (a.kind) {
    case AttrKind::Text:
    case AttrKind::NamedId:
      return v.*a.text;
    case AttrKind::Flag:
      return GetBoolText(detail::NumberOf(v, a));
    case AttrKind::Address:
      if (const auto* block = detail::AddressOf(v, a)) return platform::net::AddressTextAt(&(*block)[1]);
      return {};
    default:
      return std::to_string(detail::NumberOf(v, a));
  }
}

template <class Final, class Traits>
std::string EntityItem<Final, Traits>::ShowValue(size_t attribute, const Values& v) const {
  return Shown(Traits::Kind().attributes[attribute], v);
}

// Added and Deleted items both list newValues, because Init puts the record there for either
// operation. With id 7 and one listed label L whose value is V the text is "ID: 7, L: V."; entries
// with a null label are skipped. Updated items list only changed attributes, in descriptionOrder.
template <class Final, class Traits>
std::string EntityItem<Final, Traits>::GetDescription() const {
  const auto& attrs = Traits::Kind().attributes;
  if (operation_ == ONLINE_UPDATE_ADDED || operation_ == ONLINE_UPDATE_DELETED) {
    std::string text = "ID: " + std::to_string(this->id);
    for (const auto& [label, attribute] : Traits::Kind().listed)
      if (label) text += std::string(", ") + label + ": " + Shown(attrs[attribute], this->newValues);
    return text + ".";
  }
  if (operation_ != ONLINE_UPDATE_UPDATED) return {};
  std::string text = "Updated the following attributes:";
  for (size_t i : Traits::Kind().descriptionOrder) {
    if (!this->changed[i]) continue;
    text += "   " + AttributeLabel(i) + "( " + ShowValue(i, this->oldValues) + " --> " + ShowValue(i, this->newValues) +
            " )";
  }
  return text + " .";
}

template <class Final, class Traits>
std::string EntityItem<Final, Traits>::GetOperationText() const {
  // Indexed by operation_, so the words must keep the order of the operation constants; the range
  // test below guards the index.
  static constexpr const char* kWords[] = {"Added ", "Deleted ", "Updated "};
  if (operation_ < ONLINE_UPDATE_ADDED || operation_ > ONLINE_UPDATE_UPDATED) return {};
  // An Updated item that renamed its entity is shown by the old name.
  const bool renamed = operation_ == ONLINE_UPDATE_UPDATED && this->changed[Traits::Kind().identity];
  const Values& v = renamed ? this->oldValues : this->newValues;
  return std::string(kWords[operation_]) + Traits::Kind().entityWord + " \"" +
         Shown(Traits::Kind().attributes[Traits::Kind().identity], v) + "\"";
}

// Looks at the flags alone: two updates that set an attribute to the same value still count as
// meeting.
template <class Final, class Traits>
bool EntityItem<Final, Traits>::ChangedInBoth(const EntityItem& other) const {
  for (size_t i = 0; i < Traits::kAttributes; ++i)
    if (this->changed[i] && other.changed[i]) return true;
  return false;
}

template <class Final, class Traits>
int EntityItem<Final, Traits>::CompareWith(const COnlineUpdateItem* item) const {
  if (!IsSameClass(item)) return RelationNone;
  const auto& other = static_cast<const Final&>(*item);
  // Ids are compared only after the class check, since items of different classes may carry equal
  // ids.
  if (other.id != this->id) return RelationNone;
  return SameEntityRelation(other, ChangedInBoth(other));
}

// The message uses the record's offsets here, whatever the version. A result of kNotCarried makes
// BuildPayload leave the attribute out.
template <class Final, class Traits>
size_t EntityItem<Final, Traits>::PayloadOffset(size_t attribute, int32_t) const {
  return Traits::Kind().attributes[attribute].offset;
}

template <class Final, class Traits>
void EntityItem<Final, Traits>::BuildPayload(CSCCommonCfg& model, int32_t version, P2Message& message) {
  platform::PutBE16(message.Payload(), static_cast<uint16_t>(this->id));
  if (operation_ == ONLINE_UPDATE_DELETED) return;  // the id alone
  const auto& attrs = Traits::Kind().attributes;
  // An update message carries unchanged attributes too, so they are first refreshed from the
  // model; otherwise values read when the item was made could overwrite newer ones. If the model
  // has no such id, the item's own values are sent. The refresh stays in newValues after the call.
  if (operation_ == ONLINE_UPDATE_UPDATED && Traits::Kind().readsModelOnUpdate) {
    Record record{};
    if (Traits::Kind().get(model, static_cast<uint16_t>(this->id), &record)) {
      for (size_t i = 0; i < Traits::kAttributes; ++i)
        if (!this->changed[i]) detail::ReadRecord(this->newValues, attrs[i], reinterpret_cast<const uint8_t*>(&record));
    }
  }
  for (size_t i = 0; i < Traits::kAttributes; ++i) {
    const size_t offset = PayloadOffset(i, version);
    if (offset != kNotCarried) detail::WritePayload(message.Payload() + offset, attrs[i], this->newValues);
  }
}

// A superseded item reports success before the controller is even looked at, so it does not hold
// up a send. An unknown operation also counts as success, with nothing sent.
template <class Final, class Traits>
bool EntityItem<Final, Traits>::SendUpdate(CVkHASystemcontroller* controller) {
  VK_TRY
    if (superseded_) return true;  // the superseding item, a child, carries the newer state
    if (!controller) return false;
    if (operation_ < ONLINE_UPDATE_ADDED || operation_ > ONLINE_UPDATE_UPDATED) return true;
    const std::shared_ptr<CSCCommonCfg> model = controller->GetConfiguration();
    if (!model) return false;
    const bool deleted = operation_ == ONLINE_UPDATE_DELETED;
    // Added and Updated share the set type. A delete message has the full record size as well,
    // though BuildPayload fills in only its id.
    auto message = P2Message::Create(deleted ? Traits::Kind().delType : Traits::Kind().setType, sizeof(Record));
    if (!message) return false;
    BuildPayload(*model, controller->GetConfigureVersion(), *message);
    return Send(*controller, std::move(message));
  VK_CATCH_RETURN(std::string(Traits::Kind().className) + "::SendUpdate()", false)
}

// Stores the entity anew from newValues, both to redo an add and to undo a delete. The record
// starts zeroed, so attributes not marked kTakenByAdd stay zero unless FillRecord sets them; it
// runs last and can therefore also override what the loop wrote.
template <class Final, class Traits>
bool EntityItem<Final, Traits>::Rebuild(CSCCommonCfg& model) const {
  const auto& attrs = Traits::Kind().attributes;
  Record record{};
  record.id = static_cast<uint16_t>(this->id);
  for (size_t i = 0; i < Traits::kAttributes; ++i)
    if (attrs[i].taken & kTakenByAdd)
      detail::WriteRecord(reinterpret_cast<uint8_t*>(&record), attrs[i], this->newValues);
  FillRecord(record);
  return Traits::Kind().store(model, &record);
}

// Reads the current record, replaces only the changed attributes and stores it, so later changes
// to other attributes survive. For a change from 3 to 5, undo passes the values holding 3 and redo
// those holding 5. An id no longer in the model gives false.
template <class Final, class Traits>
bool EntityItem<Final, Traits>::Rewrite(CSCCommonCfg& model, const Values& values) const {
  const auto& attrs = Traits::Kind().attributes;
  Record record{};
  if (!Traits::Kind().get(model, static_cast<uint16_t>(this->id), &record)) return false;
  for (size_t i = 0; i < Traits::kAttributes; ++i)
    if (this->changed[i]) detail::WriteRecord(reinterpret_cast<uint8_t*>(&record), attrs[i], values);
  return Traits::Kind().store(model, &record);
}

template <class Final, class Traits>
bool EntityItem<Final, Traits>::Revise(CVkHASystemcontroller* controller, bool undo, const char* method) {
  VK_TRY
    if (!controller) return false;
    // Settled before the switch, so its default case can only mean Updated.
    const bool known = operation_ >= ONLINE_UPDATE_ADDED && operation_ <= ONLINE_UPDATE_UPDATED;
    if (!known) return true;
    // Held for the call: a model replaced meanwhile lives until it ends.
    const std::shared_ptr<CSCCommonCfg> model = controller->GetConfiguration();
    if (!model) return false;
    const uint16_t key = static_cast<uint16_t>(this->id);
    // Undoing an add equals redoing a delete, and the reverse, so two actions cover four cases.
    // Unlike in SendUpdate, the superseded mark plays no part here.
    switch (operation_) {
      case ONLINE_UPDATE_ADDED:
        return undo ? Traits::Kind().remove(*model, key) : Rebuild(*model);
      case ONLINE_UPDATE_DELETED:
        return undo ? Rebuild(*model) : Traits::Kind().remove(*model, key);
      default:
        return Rewrite(*model, undo ? this->oldValues : this->newValues);
    }
  VK_CATCH_RETURN(std::string(Traits::Kind().className) + method, false)
}

template <class Final, class Traits>
bool EntityItem<Final, Traits>::UndoUpdate(CVkHASystemcontroller* controller) {
  return Revise(controller, true, "::UndoUpdate()");
}

template <class Final, class Traits>
bool EntityItem<Final, Traits>::RedoUpdate(CVkHASystemcontroller* controller) {
  return Revise(controller, false, "::RedoUpdate()");
}

// `item` is the older update being dropped. If it changed an attribute from 1 to 2 and this one
// from 2 to 3, the old value here becomes 1, leaving one change from 1 to 3. An attribute that
// only the dropped item changed, say 4 to 5, goes back to 4 in newValues. The `changed` flags are
// not touched, so this item gains no change of its own.
template <class Final, class Traits>
void EntityItem<Final, Traits>::MergeFrom(const COnlineUpdateItem* item) {
  if (!IsSameClass(item)) return;
  const auto& other = static_cast<const Final&>(*item);
  if (operation_ != ONLINE_UPDATE_UPDATED || other.GetOperation() != ONLINE_UPDATE_UPDATED) return;
  const auto& attrs = Traits::Kind().attributes;
  for (size_t i = 0; i < Traits::kAttributes; ++i) {
    Values& kept = this->changed[i] ? this->oldValues : this->newValues;
    const Values& theirs = other.changed[i] ? other.oldValues : other.newValues;
    detail::CopyValue(kept, theirs, attrs[i]);
  }
}

// A null record leaves the item untouched, operation included. Attributes whose `taken` bits do
// not match the mask keep their present value.
template <class Final, class Traits>
void EntityItem<Final, Traits>::Init(int32_t operation, const Record* record, uint8_t taken) {
  if (!record) return;
  operation_ = operation;
  this->id = record->id;
  const auto& attrs = Traits::Kind().attributes;
  for (size_t i = 0; i < Traits::kAttributes; ++i)
    if (attrs[i].taken & taken) detail::ReadRecord(this->newValues, attrs[i], reinterpret_cast<const uint8_t*>(record));
}

template <class Final, class Traits>
void EntityItem<Final, Traits>::InitAddItem(const Record* record) {
  Init(ONLINE_UPDATE_ADDED, record, kTakenByAdd);
}

template <class Final, class Traits>
void EntityItem<Final, Traits>::InitDeleteItem(const Record* record) {
  Init(ONLINE_UPDATE_DELETED, record, kTakenByOthers);
}

// Fills newValues only; oldValues and the `changed` flags are left as they are, so the item does
// not yet describe any change.
template <class Final, class Traits>
void EntityItem<Final, Traits>::InitUpdateItem(const Record* record) {
  Init(ONLINE_UPDATE_UPDATED, record, kTakenByOthers);
}

}  // namespace onlineupdate
