#pragma once
// A change of one salvo group; identified by its engineering name.
#include <string>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItem.h"

struct OnlineUpdateSvgValues {
  std::string name;      // 32 characters
  std::string nickName;  // 8 characters
  std::string engName;   // 8 characters
};

struct OnlineUpdateSvgTraits {
  using Values = OnlineUpdateSvgValues;
  using Record = p2_salvo_group_data;
  static constexpr size_t kAttributes = 3;
  static const onlineupdate::EntityKind<Values, Record, kAttributes>& Kind();
};

class COnlineUpdateSvgItem : public onlineupdate::EntityItem<COnlineUpdateSvgItem, OnlineUpdateSvgTraits> {
 public:
  // Also relates to a new salvo entry item of this group.
  int CompareWith(const COnlineUpdateItem* item) const override;
};
