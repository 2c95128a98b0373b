#pragma once
// A change of a destination include list over 4800 destinations; identified by its name.
#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateListItem.h"

struct OnlineUpdateDesIncListTraits {
  using Record = p2_com_dest_inc_list_data;
  static constexpr size_t kMembers = P2_MAX_DESTINATIONS;
  static constexpr bool kHasUndo = false;
  static constexpr const char* kMemberWord = "destination";
  static const onlineupdate::RecordKind<Record>& Kind();
};

class COnlineUpdateDesIncListItem
    : public onlineupdate::ListItem<COnlineUpdateDesIncListItem, OnlineUpdateDesIncListTraits> {};
