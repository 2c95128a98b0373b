#include "vorlign/onlineupdate/SSSCOnlineUpdateSrcItem.h"

#include "vorlign/onlineupdate/OnlineUpdateSrcItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateEntityItemImpl.h"

using namespace onlineupdate;
using SSSCOuSrcItemTraits = SSSCOnlineUpdateSrcTraits;

const EntityKind<OnlineUpdateSrcDesValues, p2_com_source_data, SSSCOuSrcItemTraits::kAttributes>&
SSSCOuSrcItemTraits::Kind() {
  static const auto kind = SSSCSrcDesKind("CSSSCOnlineUpdateSrcItem", OnlineUpdateSrcTraits::Kind());
  return kind;
}

const SSSCPayload<SSSCOuSrcItemTraits::kAttributes>& SSSCOuSrcItemTraits::Payload() {
  static const auto payload = SSSCSrcDesPayload(86);
  return payload;
}

template class onlineupdate::EntityItem<CSSSCOnlineUpdateSrcItem, SSSCOuSrcItemTraits>;
template class onlineupdate::SSSCEntityItem<CSSSCOnlineUpdateSrcItem, SSSCOuSrcItemTraits,
                                            LevelValuesItem<CSSSCOnlineUpdateSrcItem, SSSCOuSrcItemTraits>>;
