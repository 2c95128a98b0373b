#pragma once
// What every entity change item (levels, components, categories, sources,
// destinations, reentries, tielines) does, driven by the one record of facts
// of its class (EntityKind): the attribute table, the texts, the message
// types and the model's read, store and delete operations, each with its own
// success convention folded into a truth value.
//
// Traits give Values, Record, kAttributes and Kind().
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "vkshared/OnlineUpdateItemLayouts.h"
#include "vorlign/onlineupdate/OnlineUpdateAttribute.h"
#include "vorlign/onlineupdate/OnlineUpdateItem.h"

class CSCCommonCfg;

namespace onlineupdate {

inline constexpr size_t kNotCarried = static_cast<size_t>(-1);

template <class Values, class Record, size_t N>
struct EntityKind {
  const char* className;
  const char* objectType;  // the "Object Type" column
  const char* entityWord;  // the operation text's entity
  uint32_t setType;        // P2 message of Added and Updated items
  uint32_t delType;        // P2 message of Deleted items
  bool readsModelOnUpdate;
  size_t identity;  // the identifying attribute
  // The names after the id in the Added and Deleted description; a null
  // label ends the list.
  std::array<std::pair<const char*, size_t>, 2> listed;
  std::array<size_t, N> descriptionOrder;
  std::array<Attribute<Values>, N> attributes;
  bool (*get)(CSCCommonCfg& model, uint16_t id, Record* out);  // found
  bool (*store)(CSCCommonCfg& model, Record* record);          // stored
  bool (*remove)(CSCCommonCfg& model, uint16_t id);            // deleted
};

template <class Final, class Traits>
class EntityItem : public COnlineUpdateItem, public OnlineUpdateItemData<typename Traits::Values, Traits::kAttributes> {
 public:
  using Values = typename Traits::Values;
  using Record = typename Traits::Record;
  using Attr = Attribute<Values>;

  std::unique_ptr<COnlineUpdateItem> CreateObject() const override;
  COnlineUpdateItem* CopyFrom(const COnlineUpdateItem* item) override;
  std::string GetObjectType() const override;
  std::string GetDescription() const override;
  std::string GetOperationText() const override;
  int CompareWith(const COnlineUpdateItem* item) const override;
  bool SendUpdate(CVkHASystemcontroller* controller) override;
  bool UndoUpdate(CVkHASystemcontroller* controller) override;
  bool RedoUpdate(CVkHASystemcontroller* controller) override;
  void MergeFrom(const COnlineUpdateItem* item) override;

  // Added, Deleted or Updated, with the id and the values the class takes
  // from the record; a null record changes nothing.
  void InitAddItem(const Record* record);
  void InitDeleteItem(const Record* record);
  void InitUpdateItem(const Record* record);

 protected:
  // The attribute's label in the description.
  virtual std::string AttributeLabel(size_t attribute) const;
  // The attribute's place in the payload for a configuration version, or
  // kNotCarried.
  virtual size_t PayloadOffset(size_t attribute, int32_t version) const;
  // Lays out the payload: the id, and for an Added or Updated item the
  // values; an Updated item first takes the model's values for what it did
  // not change.
  virtual void BuildPayload(CSCCommonCfg& model, int32_t version, P2Message& message);
  bool ChangedInBoth(const EntityItem& other) const;
  // How the description shows an attribute's value.
  virtual std::string ShowValue(size_t attribute, const Values& v) const;
  // Sets what a rebuilt record carries besides the id and the attributes.
  virtual void FillRecord(Record&) const {}
  std::string Shown(const Attr& a, const Values& v) const;

 private:
  void Init(int32_t operation, const Record* record, uint8_t taken);
  // Undo (revert) or redo (apply) in the pair's model.
  bool Revise(CVkHASystemcontroller* controller, bool undo, const char* method);
  // The record from the id and the new values an Added item was made with.
  bool Rebuild(CSCCommonCfg& model) const;
  // The stored record with the changed attributes set to the values.
  bool Rewrite(CSCCommonCfg& model, const Values& values) const;
};

}  // namespace onlineupdate
