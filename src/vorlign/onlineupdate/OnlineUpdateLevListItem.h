#pragma once
// A change of a level list: which of the 17 levels a panel may use; identified by its name.
#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateListItem.h"

struct OnlineUpdateLevListTraits {
  using Record = p2_com_level_list_data;
  static constexpr size_t kMembers = P2_MAX_LEVELS;
  static constexpr bool kHasUndo = false;
  static constexpr const char* kMemberWord = "level";
  static const onlineupdate::RecordKind<Record>& Kind();
};

class COnlineUpdateLevListItem : public onlineupdate::ListItem<COnlineUpdateLevListItem, OnlineUpdateLevListTraits> {};
