#pragma once
// A change of one source-destination block: a source that may not be routed
// to a destination. The editors report added blocks only; an Updated block
// has no texts and changes nothing in the model.
#include <cstdint>
#include <string>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItem.h"

struct OnlineUpdateBlockValues {
  int32_t srcId = 0;
  int32_t destId = 0;
};

struct OnlineUpdateBlockTraits {
  using Values = OnlineUpdateBlockValues;
  using Record = p2_blocking_data;
  static constexpr size_t kAttributes = 2;
  static const onlineupdate::EntityKind<Values, Record, kAttributes>& Kind();
};

class COnlineUpdateBlockItem : public onlineupdate::EntityItem<COnlineUpdateBlockItem, OnlineUpdateBlockTraits> {
 public:
  std::string srcName;   // shown only, set by the editor
  std::string destName;  // shown only, set by the editor

  using EntityItem::InitUpdateItem;
  // Updated, with the id alone.
  void InitUpdateItem(const uint16_t* id);

  std::string GetDescription() const override;
  std::string GetOperationText() const override;
  int CompareWith(const COnlineUpdateItem* item) const override;
  bool UndoUpdate(CVkHASystemcontroller* controller) override;
  bool RedoUpdate(CVkHASystemcontroller* controller) override;
  void MergeFrom(const COnlineUpdateItem* item) override;
};
