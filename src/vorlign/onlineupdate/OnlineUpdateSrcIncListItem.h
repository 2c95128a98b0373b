#pragma once
// A change of a source include list over 4800 sources; identified by its name.
#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateListItem.h"

struct OnlineUpdateSrcIncListTraits {
  using Record = p2_com_source_inc_list_data;
  static constexpr size_t kMembers = P2_MAX_SOURCES;
  static constexpr bool kHasUndo = false;
  static constexpr const char* kMemberWord = "source";
  static const onlineupdate::RecordKind<Record>& Kind();
};

class COnlineUpdateSrcIncListItem
    : public onlineupdate::ListItem<COnlineUpdateSrcIncListItem, OnlineUpdateSrcIncListTraits> {};
