#pragma once
// A change of one source; identified by its name.
#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateLevelValuesItem.h"

struct OnlineUpdateSrcTraits : onlineupdate::SrcDesTraits<p2_com_source_data> {
  static constexpr const char* kLevelWord = "Input";
  static const onlineupdate::EntityKind<Values, Record, kAttributes>& Kind();
};

class COnlineUpdateSrcItem : public onlineupdate::LevelValuesItem<COnlineUpdateSrcItem, OnlineUpdateSrcTraits> {};
