#pragma once
// A change of one level of a small-scale controller; identified by its
// nickname.
#include "vorlign/onlineupdate/OnlineUpdateLevItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateEntityItem.h"

struct SSSCOnlineUpdateLevTraits {
  using Values = OnlineUpdateLevValues;
  using Record = p2_com_level_data;
  static constexpr size_t kAttributes = OnlineUpdateLevTraits::kAttributes;
  static const onlineupdate::EntityKind<Values, Record, kAttributes>& Kind();
  static const onlineupdate::SSSCPayload<kAttributes>& Payload();
};

class CSSSCOnlineUpdateLevItem
    : public onlineupdate::SSSCEntityItem<CSSSCOnlineUpdateLevItem, SSSCOnlineUpdateLevTraits> {
 public:
  // Also relates to a new small-scale component item of this level.
  int CompareWith(const COnlineUpdateItem* item) const override;
};
