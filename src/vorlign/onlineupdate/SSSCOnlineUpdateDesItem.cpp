/*
 * Binds the shared source and destination tables to the destination item, with the kind derived
 * from the system controllers' destination.
 */
#include "vorlign/onlineupdate/SSSCOnlineUpdateDesItem.h"

#include "vorlign/onlineupdate/OnlineUpdateDesItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateEntityItemImpl.h"

using namespace onlineupdate;
using Traits = SSSCOnlineUpdateDesTraits;

const EntityKind<OnlineUpdateSrcDesValues, p2_com_destination_data, Traits::kAttributes>& Traits::Kind() {
  static const auto kind = SSSCSrcDesKind("CSSSCOnlineUpdateDesItem", OnlineUpdateDesTraits::Kind());
  return kind;
}

const SSSCPayload<Traits::kAttributes>& Traits::Payload() {
  static const auto payload = SSSCSrcDesPayload(66);
  return payload;
}

template class onlineupdate::EntityItem<CSSSCOnlineUpdateDesItem, Traits>;
// The base is spelled out because SSSCLevelItem derives from this very specialization; the default
// argument would instantiate a different class.
template class onlineupdate::SSSCEntityItem<CSSSCOnlineUpdateDesItem, Traits,
                                            LevelValuesItem<CSSSCOnlineUpdateDesItem, Traits>>;
