#pragma once
// A change of one category of a small-scale controller; its only attribute
// is its name.
#include "vorlign/onlineupdate/OnlineUpdateCatItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateEntityItem.h"

struct SSSCOnlineUpdateCatTraits {
  using Values = OnlineUpdateCatValues;
  using Record = p2_category_data;
  static constexpr size_t kAttributes = OnlineUpdateCatTraits::kAttributes;
  static const onlineupdate::EntityKind<Values, Record, kAttributes>& Kind();
  static const onlineupdate::SSSCPayload<kAttributes>& Payload();
};

class CSSSCOnlineUpdateCatItem
    : public onlineupdate::SSSCEntityItem<CSSSCOnlineUpdateCatItem, SSSCOnlineUpdateCatTraits> {};
