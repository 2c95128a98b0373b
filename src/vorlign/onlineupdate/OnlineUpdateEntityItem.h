#pragma once
// What every entity change item (levels, components, categories, sources,
// destinations, reentries, tielines) does, driven by its class's traits:
// the attribute table, the texts, the message types and the model's read,
// store and delete operations with their own success conventions.
//
// Traits give: Values, Record, kAttributes, Attributes(), kDescriptionOrder,
// kListed (the names of the Added and Deleted description), kIdentity (the
// identifying attribute), kClassName, kObjectType, kEntityWord, kSetType,
// kDelType, kReadsModelOnUpdate, Get (true when found), Store (true when
// stored) and Delete (true when deleted).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "vkshared/OnlineUpdateItemLayouts.h"
#include "vorlign/onlineupdate/OnlineUpdateAttribute.h"
#include "vorlign/onlineupdate/OnlineUpdateItem.h"

class CSCCommonCfg;

namespace onlineupdate {

inline constexpr size_t kNotCarried = static_cast<size_t>(-1);

template <class Final, class Traits>
class EntityItem : public COnlineUpdateItem,
                   public OnlineUpdateItemData<typename Traits::Values, Traits::kAttributes> {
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

 private:
  void Init(int32_t operation, const Record* record, uint8_t taken);
  std::string Shown(const Attr& a, const Values& v) const;
};

}  // namespace onlineupdate
