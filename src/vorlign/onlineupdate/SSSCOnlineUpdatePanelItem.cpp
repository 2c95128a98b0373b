/*
 * Gives the panel item its attribute table, payload offsets and texts. Kind starts from the system
 * controllers' panel table, keeps the attributes named in kStandAlone and adds netmask and gateway
 * from the record's network block. On sending, an Added or Updated panel first takes its unchanged
 * values from the model, then Payload places them for the controller's layout. ShowValue and
 * GetDescription borrow texts from COnlineUpdatePanelItem and leave the rest to the base item.
 */
#include "vorlign/onlineupdate/SSSCOnlineUpdatePanelItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdatePanelItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateEntityItemImpl.h"

using namespace onlineupdate;

// The system controllers' panel attributes without the include and feature
// lists, the address taken from the plain field, netmask and gateway added.
const EntityKind<SSSCOnlineUpdatePanelValues, p2_com_panel_data, SSSC_PANEL_COUNT>&
SSSCOnlineUpdatePanelTraits::Kind() {
  static const auto kind = [] {
    const auto& base = OnlineUpdatePanelTraits::Kind();
    // readsModelOnUpdate is a fixed true here, not the base's value, so an Updated panel is filled
    // from the model whatever the system controllers' item does. The listed names stay null;
    // GetDescription takes the Added and Deleted texts from ListedText.
    EntityKind<SSSCOnlineUpdatePanelValues, p2_com_panel_data, SSSC_PANEL_COUNT> k{"CSSSCOnlineUpdatePanelItem",
                                                                                   base.objectType,
                                                                                   base.entityWord,
                                                                                   base.setType,
                                                                                   base.delType,
                                                                                   true,
                                                                                   SSSC_PANEL_NAME,
                                                                                   {{{nullptr, 0}, {nullptr, 0}}},
                                                                                   {},
                                                                                   {},
                                                                                   base.get,
                                                                                   base.store,
                                                                                   base.remove};
    for (size_t i = 0; i < SSSC_PANEL_COUNT; ++i) {
      k.descriptionOrder[i] = i;
      if (kStandAlone[i] != kNotCarried)
        k.attributes[i] = Widened<SSSCOnlineUpdatePanelValues>(base.attributes[kStandAlone[i]]);
    }
    // Must follow the loop, which copies the base's offset into this slot and would overwrite an
    // earlier assignment.
    k.attributes[SSSC_PANEL_ADDRESS].offset = offsetof(p2_com_panel_data, address);
    // Attribute offsets count from the start of the whole record, so the network block's own
    // offset is added to that of the field inside it.
    const size_t net = offsetof(p2_com_panel_data, net);
    k.attributes[SSSC_PANEL_NETMASK] = MoreAddressAttr<SSSCOnlineUpdatePanelValues>(
        "Netmask", net + offsetof(p2_network_info, netmask), 1, kTakenByAll);
    k.attributes[SSSC_PANEL_GATEWAY] = MoreAddressAttr<SSSCOnlineUpdatePanelValues>(
        "Gateway", net + offsetof(p2_network_info, gateway), 2, kTakenByAll);
    return k;
  }();
  return kind;
}

const SSSCPayload<SSSC_PANEL_COUNT>& SSSCOnlineUpdatePanelTraits::Payload() {
  // Entries follow the attribute enum, not the byte order: the status method sits at 53, behind
  // the levels at 45 and 47 and the destinations at 49 and 51. The Saltor 1500 message is 46 bytes
  // longer (391 - 345), and each field from Lunet offset 43 on moves by that much, such as the
  // default destination from 43 to 89. A new attribute needs its entry at the same index in both
  // rows.
  static const SSSCPayload<kAttributes> payload = {
      {345, 391},
      {{
          // name, type, address, netmask, gateway, requester, lock, status level, status method,
          // data key list, salvo key list, default destination, description, display types,
          // justifications, destinations, levels, custom messages
          {2, 10, 14, kNotCarried, kNotCarried, 31, 33, 35, 53, 37, 39, 43, 89, 57, 61, 65, 69, 49, 51, 45, 47, 73, 81},
          {2, 10, 14, 31, 48, 71, 73, 75, 99, 79, 81, 89, 135, 103, 107, 111, 115, 95, 97, 91, 93, 119, 127},
      }},
  };
  return payload;
}

template class onlineupdate::EntityItem<CSSSCOnlineUpdatePanelItem, SSSCOnlineUpdatePanelTraits>;
template class onlineupdate::SSSCEntityItem<CSSSCOnlineUpdatePanelItem, SSSCOnlineUpdatePanelTraits>;

// Netmask and gateway have no counterpart to look up, and an empty result from TableValue also
// ends in the base's text.
std::string CSSSCOnlineUpdatePanelItem::ShowValue(size_t attribute, const Values& v) const {
  if (SSSCOnlineUpdatePanelTraits::kStandAlone[attribute] != kNotCarried)
    if (auto shown = COnlineUpdatePanelItem::TableValue(SSSCOnlineUpdatePanelTraits::kStandAlone[attribute], v))
      return *shown;
  return SSSCEntityItem::ShowValue(attribute, v);
}

std::string CSSSCOnlineUpdatePanelItem::GetDescription() const {
  if (operation_ != ONLINE_UPDATE_ADDED && operation_ != ONLINE_UPDATE_DELETED) return SSSCEntityItem::GetDescription();
  return COnlineUpdatePanelItem::ListedText(static_cast<int32_t>(id), newValues);
}

bool CSSSCOnlineUpdatePanelItem::Refreshed(size_t attribute, int32_t layout) const {
  // Added panels are refreshed too, so this also preserves a new panel's own netmask and gateway
  // when it goes out in the Lunet layout.
  return layout != kLunetLayout || (attribute != SSSC_PANEL_NETMASK && attribute != SSSC_PANEL_GATEWAY);
}
