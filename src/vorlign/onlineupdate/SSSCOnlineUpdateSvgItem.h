#pragma once
// A change of one salvo group of a small-scale controller; identified by
// its engineering name.
#include <string>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateEntityItem.h"

struct SSSCOnlineUpdateSvgValues {
  std::string name;      // 32 characters
  std::string nickName;  // 8 characters
  std::string engName;   // 8 characters
};

struct SSSCOnlineUpdateSvgTraits {
  using Values = SSSCOnlineUpdateSvgValues;
  using Record = p2_salvo_group_data;
  static constexpr size_t kAttributes = 3;
  static const onlineupdate::EntityKind<Values, Record, kAttributes>& Kind();
  static const onlineupdate::SSSCPayload<kAttributes>& Payload();
};

class CSSSCOnlineUpdateSvgItem
    : public onlineupdate::SSSCEntityItem<CSSSCOnlineUpdateSvgItem, SSSCOnlineUpdateSvgTraits> {
 public:
  // Also relates to a new entry item of this group.
  int CompareWith(const COnlineUpdateItem* item) const override;
};
