#pragma once
// A change of one destination; identified by its name.
#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateLevelValuesItem.h"

struct OnlineUpdateDesTraits : onlineupdate::SrcDesTraits<p2_com_destination_data> {
  static constexpr const char* kLevelWord = "Output";
  static const onlineupdate::EntityKind<Values, Record, kAttributes>& Kind();
};

class COnlineUpdateDesItem : public onlineupdate::LevelValuesItem<COnlineUpdateDesItem, OnlineUpdateDesTraits> {};
