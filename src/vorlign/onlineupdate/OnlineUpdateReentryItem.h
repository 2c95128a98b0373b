/*
 * Holds the five values of a reentry change and binds them, through a traits class, to the record
 * and to the shared entity item.
 */
#pragma once
// A change of one reentry; identified by its name.
#include <string>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItem.h"

struct OnlineUpdateReentryValues {
  std::string engName;   // 32 characters
  std::string nickName;  // 8 characters
  std::string name;      // 8 characters
  int32_t srcNumber = 0;
  int32_t destNumber = 0;
};

struct OnlineUpdateReentryTraits {
  using Values = OnlineUpdateReentryValues;
  using Record = p2_com_reentry_data;
  // Must equal the attribute count in the table that Kind() returns, whose type carries it.
  static constexpr size_t kAttributes = 5;
  static const onlineupdate::EntityKind<Values, Record, kAttributes>& Kind();
};

class COnlineUpdateReentryItem : public onlineupdate::EntityItem<COnlineUpdateReentryItem, OnlineUpdateReentryTraits> {
};
