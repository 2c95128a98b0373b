#pragma once
// A change of one destination of a small-scale controller; identified by its name.
#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSrcDes.h"

struct SSSCOnlineUpdateDesTraits : onlineupdate::SSSCSrcDesTraits<p2_com_destination_data> {
  static constexpr const char* kLevelWord = "Output";
  static const onlineupdate::EntityKind<Values, Record, kAttributes>& Kind();
  static const onlineupdate::SSSCPayload<kAttributes>& Payload();
};

class CSSSCOnlineUpdateDesItem
    : public onlineupdate::SSSCLevelItem<CSSSCOnlineUpdateDesItem, SSSCOnlineUpdateDesTraits> {};
