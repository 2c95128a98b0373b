/*
 * Binds the shared source and destination builders to the source record and instantiates the item
 * templates here. The kind and payload tables are each built on first call and returned by
 * reference afterwards.
 */
#include "vorlign/onlineupdate/SSSCOnlineUpdateSrcItem.h"

#include "vorlign/onlineupdate/OnlineUpdateSrcItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateEntityItemImpl.h"

using namespace onlineupdate;

const EntityKind<OnlineUpdateSrcDesValues, p2_com_source_data, SSSCOnlineUpdateSrcTraits::kAttributes>&
SSSCOnlineUpdateSrcTraits::Kind() {
  static const auto kind = SSSCSrcDesKind("CSSSCOnlineUpdateSrcItem", OnlineUpdateSrcTraits::Kind());
  return kind;
}

const SSSCPayload<SSSCOnlineUpdateSrcTraits::kAttributes>& SSSCOnlineUpdateSrcTraits::Payload() {
  // The last level value starts at 50 + 2 * 7 = 64 and ends at 66, so a length of 86 leaves the 20
  // bytes after it.
  static const auto payload = SSSCSrcDesPayload(86);
  return payload;
}

template class onlineupdate::EntityItem<CSSSCOnlineUpdateSrcItem, SSSCOnlineUpdateSrcTraits>;
template class onlineupdate::SSSCEntityItem<CSSSCOnlineUpdateSrcItem, SSSCOnlineUpdateSrcTraits,
                                            LevelValuesItem<CSSSCOnlineUpdateSrcItem, SSSCOnlineUpdateSrcTraits>>;
