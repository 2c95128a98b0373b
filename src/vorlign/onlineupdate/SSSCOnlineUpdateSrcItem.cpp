#include "vorlign/onlineupdate/SSSCOnlineUpdateSrcItem.h"

#include "vorlign/onlineupdate/OnlineUpdateSrcItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateEntityItemImpl.h"

using namespace onlineupdate;
using Traits = SSSCOnlineUpdateSrcTraits;

const EntityKind<OnlineUpdateSrcDesValues, p2_com_source_data, Traits::kAttributes>& Traits::Kind() {
  static const auto kind = SSSCSrcDesKind("CSSSCOnlineUpdateSrcItem", OnlineUpdateSrcTraits::Kind());
  return kind;
}

const SSSCPayload<Traits::kAttributes>& Traits::Payload() {
  static const auto payload = SSSCSrcDesPayload(86);
  return payload;
}

template class onlineupdate::EntityItem<CSSSCOnlineUpdateSrcItem, Traits>;
template class onlineupdate::SSSCEntityItem<CSSSCOnlineUpdateSrcItem, Traits,
                                            LevelValuesItem<CSSSCOnlineUpdateSrcItem, Traits>>;
