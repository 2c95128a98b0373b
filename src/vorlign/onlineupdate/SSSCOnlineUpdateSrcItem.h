#pragma once
// A change of one source of a small-scale controller; identified by its name.
#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSrcDes.h"

struct SSSCOnlineUpdateSrcTraits : onlineupdate::SSSCSrcDesTraits<p2_com_source_data> {
  static constexpr const char* kLevelWord = "Input";
  static const onlineupdate::EntityKind<Values, Record, kAttributes>& Kind();
  static const onlineupdate::SSSCPayload<kAttributes>& Payload();
};

class CSSSCOnlineUpdateSrcItem
    : public onlineupdate::SSSCLevelItem<CSSSCOnlineUpdateSrcItem, SSSCOnlineUpdateSrcTraits> {};
