#pragma once
// A block of one source on one destination of a small-scale controller.
// Blocks are added and deleted; an Updated block item has no texts, relates
// to nothing as a new item and undoes and redoes nothing.
#include <string>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateEntityItem.h"

struct SSSCOnlineUpdateBlockValues {
  int32_t srcId = 0;
  std::string srcName;  // shown only
  int32_t destId = 0;
  std::string destName;  // shown only
};

enum SSSCOnlineUpdateBlockAttribute : size_t { SSSC_BLOCK_SOURCE, SSSC_BLOCK_DESTINATION, SSSC_BLOCK_COUNT };

struct SSSCOnlineUpdateBlockTraits {
  using Values = SSSCOnlineUpdateBlockValues;
  using Record = p2_blocking_data;
  static constexpr size_t kAttributes = SSSC_BLOCK_COUNT;
  static const onlineupdate::EntityKind<Values, Record, kAttributes>& Kind();
  static const onlineupdate::SSSCPayload<kAttributes>& Payload();
};

class CSSSCOnlineUpdateBlockItem
    : public onlineupdate::SSSCEntityItem<CSSSCOnlineUpdateBlockItem, SSSCOnlineUpdateBlockTraits> {
 public:
  std::string GetDescription() const override;
  std::string GetOperationText() const override;
  int CompareWith(const COnlineUpdateItem* item) const override;
  bool UndoUpdate(CVkHASystemcontroller* controller) override;
  bool RedoUpdate(CVkHASystemcontroller* controller) override;
  // Blocks do not merge.
  void MergeFrom(const COnlineUpdateItem*) override {}
  // Operation Updated and the id only.
  void InitUpdateItem(const p2_blocking_data* record);

 protected:
  bool RefreshesAdded() const override { return true; }
};
