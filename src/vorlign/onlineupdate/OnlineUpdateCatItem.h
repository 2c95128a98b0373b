#pragma once
// A change of one category; its only attribute is its name.
#include <string>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItem.h"

struct OnlineUpdateCatValues {
  std::string name;  // 8 characters
};

struct OnlineUpdateCatTraits {
  using Values = OnlineUpdateCatValues;
  using Record = p2_category_data;
  static constexpr size_t kAttributes = 1;
  static const onlineupdate::EntityKind<Values, Record, kAttributes>& Kind();
};

class COnlineUpdateCatItem : public onlineupdate::EntityItem<COnlineUpdateCatItem, OnlineUpdateCatTraits> {};
