#pragma once
// A change of a salvo include list: which of the 256 salvo groups, and whether the UNDO salvo, a panel may fire;
// identified by its name.
#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateListItem.h"

struct OnlineUpdateSVIncListTraits {
  using Record = p2_salvo_inc_list_data;
  static constexpr size_t kMembers = P2_MAX_SALVO_GROUPS;
  static constexpr bool kHasUndo = true;
  static constexpr const char* kMemberWord = "salvo";
  static const onlineupdate::RecordKind<Record>& Kind();
};

class COnlineUpdateSVIncListItem
    : public onlineupdate::ListItem<COnlineUpdateSVIncListItem, OnlineUpdateSVIncListTraits> {};
