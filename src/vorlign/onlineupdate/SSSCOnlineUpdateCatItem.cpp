#include "vorlign/onlineupdate/SSSCOnlineUpdateCatItem.h"

#include "vorlign/onlineupdate/SSSCOnlineUpdateEntityItemImpl.h"

using namespace onlineupdate;

// The category's attribute, texts and model operations are those of the
// system controllers' category item, which reads no model before sending.
const EntityKind<OnlineUpdateCatValues, p2_category_data, SSSCOnlineUpdateCatTraits::kAttributes>&
SSSCOnlineUpdateCatTraits::Kind() {
  static const auto kind = [] {
    auto k = OnlineUpdateCatTraits::Kind();
    k.className = "CSSSCOnlineUpdateCatItem";
    return k;
  }();
  return kind;
}

// One layout: the id and the 8-byte name.
const SSSCPayload<SSSCOnlineUpdateCatTraits::kAttributes>& SSSCOnlineUpdateCatTraits::Payload() {
  static const SSSCPayload<kAttributes> payload = {{10, 10}, {{{2}, {2}}}};
  return payload;
}

template class onlineupdate::EntityItem<CSSSCOnlineUpdateCatItem, SSSCOnlineUpdateCatTraits>;
template class onlineupdate::SSSCEntityItem<CSSSCOnlineUpdateCatItem, SSSCOnlineUpdateCatTraits>;
