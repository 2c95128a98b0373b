#pragma once
// A change of one tieline; identified by its engineering name.
#include <string>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItem.h"

struct OnlineUpdateTielineValues {
  std::string name;             // 32 characters
  std::string nickName;         // 8 characters
  std::string engName;          // 8 characters
  int32_t outputLevel = 0;      // level id
  std::string outputLevelName;  // shown only
  int32_t outputNumber = 0;
  int32_t inputLevel = 0;      // level id
  std::string inputLevelName;  // shown only
  int32_t inputNumber = 0;
};

struct OnlineUpdateTielineTraits {
  using Values = OnlineUpdateTielineValues;
  using Record = p2_tieline_data;
  static constexpr size_t kAttributes = 7;
  static const onlineupdate::EntityKind<Values, Record, kAttributes>& Kind();
};

class COnlineUpdateTielineItem : public onlineupdate::EntityItem<COnlineUpdateTielineItem, OnlineUpdateTielineTraits> {
};
