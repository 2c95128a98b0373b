/*
 * Builds the component's attribute table from the system controllers' one and places it in the two
 * message layouts. Kind widens each shared attribute to the larger value struct and adds netmask
 * and gateway, which it finds in the record's nested network block. Payload gives the offsets that
 * LayOut writes to, and Refreshed keeps the model refresh off the two attributes that the Lunet
 * layout lacks.
 */
#include "vorlign/onlineupdate/SSSCOnlineUpdateCompItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateCompItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateEntityItemImpl.h"

using namespace onlineupdate;

// The system controllers' component with the netmask and the gateway after
// the address.
const EntityKind<SSSCOnlineUpdateCompValues, p2_com_component_data, SSSC_COMP_COUNT>&
SSSCOnlineUpdateCompTraits::Kind() {
  static const auto kind = [] {
    const auto& base = OnlineUpdateCompTraits::Kind();
    EntityKind<SSSCOnlineUpdateCompValues, p2_com_component_data, SSSC_COMP_COUNT> k{"CSSSCOnlineUpdateCompItem",
                                                                                     base.objectType,
                                                                                     base.entityWord,
                                                                                     base.setType,
                                                                                     base.delType,
                                                                                     base.readsModelOnUpdate,
                                                                                     SSSC_COMP_NICKNAME,
                                                                                     base.listed,
                                                                                     {},
                                                                                     {},
                                                                                     base.get,
                                                                                     base.store,
                                                                                     base.remove};
    auto& a = k.attributes;
    // kStandAlone translates the indexes, since netmask (3) and gateway (4) push back what
    // follows: slot 5, SSSC_COMP_LEVEL, is filled from the base entry COMP_ATTR_LEVEL. Slots 3 and
    // 4 stay empty until the assignments below.
    for (size_t i = 0; i < SSSC_COMP_COUNT; ++i) {
      k.descriptionOrder[i] = i;
      if (kStandAlone[i] != kNotCarried) a[i] = Widened<SSSCOnlineUpdateCompValues>(base.attributes[kStandAlone[i]]);
    }
    const size_t net = offsetof(p2_com_component_data, net);
    a[SSSC_COMP_NETMASK] = MoreAddressAttr<SSSCOnlineUpdateCompValues>(
        "Netmask", net + offsetof(p2_network_info, netmask), 1, kTakenByAdd);
    a[SSSC_COMP_GATEWAY] = MoreAddressAttr<SSSCOnlineUpdateCompValues>(
        "Gateway", net + offsetof(p2_network_info, gateway), 2, kTakenByAdd);
    return k;
  }();
  return kind;
}

const SSSCPayload<SSSC_COMP_COUNT>& SSSCOnlineUpdateCompTraits::Payload() {
  // The row is the SSSCLayout value. In the Saltor 1500 row the address blocks start 17 bytes
  // apart (6, 23, 40) and the name moves from 23 to 63. That row has no level, so the input offset
  // stands 8 bytes past the nickname, at 95 + 8 = 103, where the Lunet row has the level (55 + 8 =
  // 63).
  static const SSSCPayload<kAttributes> payload = {
      {327, 365},
      {{
          // nick, name, address, netmask, gateway, level, in, out, type, strobe, description
          {55, 23, 6, kNotCarried, kNotCarried, 63, 65, 67, 2, 69, 71},
          {95, 63, 6, 23, 40, kNotCarried, 103, 105, 2, 107, 109},
      }},
  };
  return payload;
}

template class onlineupdate::EntityItem<CSSSCOnlineUpdateCompItem, SSSCOnlineUpdateCompTraits>;
template class onlineupdate::SSSCEntityItem<CSSSCOnlineUpdateCompItem, SSSCOnlineUpdateCompTraits>;

// A refresh overwrites newValues, so for Lunet these two keep the item's own values instead of
// model data that would not be sent.
bool CSSSCOnlineUpdateCompItem::Refreshed(size_t attribute, int32_t layout) const {
  return layout != kLunetLayout || (attribute != SSSC_COMP_NETMASK && attribute != SSSC_COMP_GATEWAY);
}
