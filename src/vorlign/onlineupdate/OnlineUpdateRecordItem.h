#pragma once
// What the change items of lists and key lists share: one record of the
// model per item, found by id, sent whole, undone and redone by rewriting the
// stored record. The class gives the record's facts (RecordKind) and how its
// values meet the record and the payload:
//   Values oldValues, newValues (each with a `name`), int32_t nameChanged,
//   void TakeUnchanged(const Record&)          the model's values for what
//                                              the change did not touch
//   void WritePayload(uint8_t*)                the new values, big-endian
//   void WriteChanged(Record&, const Values&)  the changed values
//   void WriteAll(Record&)                     every new value
//   bool ChangedInBoth(const Final&)           one attribute changed by both
//   void MergeValues(const Final&)             the kept values take theirs
//   std::string DescribeChanges()              the pieces of an update
//   std::string DescribeNew()                  after "ID: %d" of Added and Deleted
// and may give kPayloadLength, the message's payload length (else the
// record's size).
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "platform/ByteOrder.h"
#include "vkshared/P2Records.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/onlineupdate/OnlineUpdateItem.h"

namespace onlineupdate {

template <class Record>
struct RecordKind {
  const char* className;
  const char* objectType;  // the "Object Type" column
  const char* entityWord;  // the operation text's entity
  uint32_t setType;
  uint32_t delType;
  bool (*get)(CSCCommonCfg& model, uint16_t id, Record* out);  // found
  bool (*store)(CSCCommonCfg& model, Record* record);          // stored
  bool (*remove)(CSCCommonCfg& model, uint16_t id);            // deleted
};

// The facts of another class of the same record under this class's name
// (the small-scale controllers' items share the system controllers').
template <class Record>
RecordKind<Record> Renamed(RecordKind<Record> kind, const char* className) {
  kind.className = className;
  return kind;
}

// A zeroed record; the model's records are plain bytes.
template <class Record>
std::unique_ptr<Record> ZeroRecord() {
  auto r = std::make_unique<Record>();
  std::memset(static_cast<void*>(r.get()), 0, sizeof(Record));
  return r;
}

template <class Final, class Record>
class RecordItem : public COnlineUpdateItem {
 public:
  int32_t id = 0;  // the record's 16-bit id

  // Added, Deleted or Updated with the id and every value the class holds
  // of the record; a null record changes nothing.
  void InitAddItem(const Record* record) { InitFrom(ONLINE_UPDATE_ADDED, record); }
  void InitDeleteItem(const Record* record) { InitFrom(ONLINE_UPDATE_DELETED, record); }
  void InitUpdateItem(const Record* record) { InitFrom(ONLINE_UPDATE_UPDATED, record); }

  std::unique_ptr<COnlineUpdateItem> CreateObject() const override { return std::make_unique<Final>(); }

  COnlineUpdateItem* CopyFrom(const COnlineUpdateItem* item) override {
    if (item != this && IsSameClass(item)) Self() = static_cast<const Final&>(*item);
    return this;
  }

  std::string GetObjectType() const override { return Final::Kind().objectType; }

  std::string GetOperationText() const override {
    static constexpr const char* kWords[] = {"Added ", "Deleted ", "Updated "};
    if (!Known()) return {};
    // An Updated item that renamed its list is shown by the old name.
    const bool renamed = operation_ == ONLINE_UPDATE_UPDATED && Self().nameChanged;
    return std::string(kWords[operation_]) + Final::Kind().entityWord + " \"" +
           (renamed ? Self().oldValues.name : Self().newValues.name) + "\"";
  }

  std::string GetDescription() const override {
    if (operation_ == ONLINE_UPDATE_ADDED || operation_ == ONLINE_UPDATE_DELETED)
      return "ID: " + std::to_string(id) + Self().DescribeNew() + ".";
    if (operation_ != ONLINE_UPDATE_UPDATED) return {};
    std::string text = "Updated the following attributes:";
    if (Self().nameChanged) text += "   Name( " + Self().oldValues.name + " --> " + Self().newValues.name + " )";
    return text + Self().DescribeChanges() + " .";
  }

  int CompareWith(const COnlineUpdateItem* item) const override {
    if (!IsSameClass(item)) return RelationNone;
    const auto& other = static_cast<const Final&>(*item);
    if (other.id != id) return RelationNone;
    return SameEntityRelation(other, Self().ChangedInBoth(other));
  }

  bool SendUpdate(CVkHASystemcontroller* controller) override {
    VK_TRY
      if (superseded_) return true;  // the superseding item, a child, carries the newer state
      if (!controller) return false;
      if (!Known()) return true;
      const std::shared_ptr<CSCCommonCfg> model = controller->GetConfiguration();
      if (!model) return false;
      const bool deleted = operation_ == ONLINE_UPDATE_DELETED;
      auto message = P2Message::Create(deleted ? Final::Kind().delType : Final::Kind().setType, PayloadLength());
      if (!message) return false;
      platform::PutBE16(message->Payload(), static_cast<uint16_t>(id));
      if (!deleted) {
        if (operation_ == ONLINE_UPDATE_UPDATED) {
          auto current = ZeroRecord<Record>();
          if (Final::Kind().get(*model, static_cast<uint16_t>(id), current.get())) Self().TakeUnchanged(*current);
        }
        corvane::cfgtext::PutFieldCut(message->Payload() + 2, 32, Self().newValues.name);
        Self().WritePayload(message->Payload());
      }
      return Send(*controller, std::move(message));
    VK_CATCH_RETURN(std::string(Final::Kind().className) + "::SendUpdate()", false)
  }

  bool UndoUpdate(CVkHASystemcontroller* controller) override { return Revise(controller, true); }
  bool RedoUpdate(CVkHASystemcontroller* controller) override { return Revise(controller, false); }

  void MergeFrom(const COnlineUpdateItem* item) override {
    if (!IsSameClass(item)) return;
    const auto& other = static_cast<const Final&>(*item);
    if (operation_ != ONLINE_UPDATE_UPDATED || other.GetOperation() != ONLINE_UPDATE_UPDATED) return;
    Merge(Self().oldValues.name, Self().newValues.name, Self().nameChanged, other.oldValues.name, other.newValues.name,
          other.nameChanged);
    Self().MergeValues(other);
  }

 protected:
  // The kept value (old when this item changed it) takes the superseded
  // item's value (its old one when it changed it).
  template <class T>
  static void Merge(T& oldValue, T& newValue, int32_t changed, const T& theirOld, const T& theirNew,
                    int32_t theyChanged) {
    (changed ? oldValue : newValue) = theyChanged ? theirOld : theirNew;
  }

  // The class's kPayloadLength where it gives one (a message exactly as long
  // as its payload), else the whole record.
  static uint32_t PayloadLength() {
    if constexpr (requires { Final::kPayloadLength; })
      return static_cast<uint32_t>(Final::kPayloadLength);
    else
      return static_cast<uint32_t>(sizeof(Record));
  }

  bool Known() const { return operation_ >= ONLINE_UPDATE_ADDED && operation_ <= ONLINE_UPDATE_UPDATED; }

  // Every new value of an Added item, from the record.
  void InitFrom(int32_t operation, const Record* record) {
    if (!record) return;
    operation_ = operation;
    id = record->id;
    Self().newValues.name = corvane::cfgtext::Text(record->name);
    Self().ReadNew(*record);
  }

 private:
  const Final& Self() const { return static_cast<const Final&>(*this); }
  Final& Self() { return static_cast<Final&>(*this); }

  bool Revise(CVkHASystemcontroller* controller, bool undo) {
    VK_TRY
      if (!controller) return false;
      if (!Known()) return true;
      // Held for the call: a model replaced meanwhile lives until it ends.
      const std::shared_ptr<CSCCommonCfg> model = controller->GetConfiguration();
      if (!model) return false;
      const auto& kind = Final::Kind();
      const uint16_t key = static_cast<uint16_t>(id);
      const bool removes = (operation_ == ONLINE_UPDATE_ADDED) == undo;
      if (operation_ != ONLINE_UPDATE_UPDATED && removes) return kind.remove(*model, key);
      auto record = ZeroRecord<Record>();
      if (operation_ == ONLINE_UPDATE_UPDATED) {
        if (!kind.get(*model, key, record.get())) return false;
        const auto& values = undo ? Self().oldValues : Self().newValues;
        if (Self().nameChanged) corvane::cfgtext::PutField(record->name, sizeof record->name, values.name);
        Self().WriteChanged(*record, values);
      } else {
        record->id = key;
        corvane::cfgtext::PutField(record->name, sizeof record->name, Self().newValues.name);
        Self().WriteAll(*record);
      }
      return kind.store(*model, record.get());
    VK_CATCH_RETURN(std::string(Final::Kind().className) + (undo ? "::UndoUpdate()" : "::RedoUpdate()"), false)
  }
};

}  // namespace onlineupdate
