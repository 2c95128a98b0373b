#pragma once
// A change of one level; identified by its nickname.
#include <string>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItem.h"

struct OnlineUpdateLevValues {
  std::string nickName;  // 8 characters
  std::string name;      // 32 characters
  int32_t numInputs = 0;
  int32_t numOutputs = 0;
  int32_t chopMode = 0;
  int32_t portLevel = 0;
  std::string description;  // 256 characters
};

struct OnlineUpdateLevTraits {
  using Values = OnlineUpdateLevValues;
  using Record = p2_com_level_data;
  static constexpr size_t kAttributes = 7;
  static const onlineupdate::EntityKind<Values, Record, kAttributes>& Kind();
};

class COnlineUpdateLevItem : public onlineupdate::EntityItem<COnlineUpdateLevItem, OnlineUpdateLevTraits> {
 public:
  // Also relates to a new component item of this level.
  int CompareWith(const COnlineUpdateItem* item) const override;
};
