#include "vorlign/onlineupdate/SSSCOnlineUpdateCompItem.h"

#include <cstddef>

#include "vkshared/P2MessageType.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateEntityItemImpl.h"

using namespace onlineupdate;
using V = SSSCOnlineUpdateCompValues;
using R = p2_com_component_data;

namespace {

constexpr Attribute<V> Block(const char* label, size_t offset, int index) {
  return {label, AttrKind::Address, offset, 17, nullptr, nullptr, index, kTakenByAdd};
}

}  // namespace

const EntityKind<V, R, SSSC_COMP_COUNT>& SSSCOnlineUpdateCompTraits::Kind() {
  static const EntityKind<V, R, SSSC_COMP_COUNT> kind = {
      "CSSSCOnlineUpdateCompItem",
      "Component",
      "component",
      P2Msg::SetComponent,
      P2Msg::DelComponent,
      true,
      SSSC_COMP_NICKNAME,
      {{{"NickName", SSSC_COMP_NICKNAME}, {"Name", SSSC_COMP_NAME}}},
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
      {{
      TextAttr<V>("Nickname", &V::nickName, offsetof(R, nickName), 8, kTakenByAll),
      TextAttr<V>("Name", &V::name, offsetof(R, name), 32, kTakenByAll),
      Block("IP Address", offsetof(R, net) + offsetof(p2_network_info, address), 0),
      Block("Netmask", offsetof(R, net) + offsetof(p2_network_info, netmask), 1),
      Block("Gateway", offsetof(R, net) + offsetof(p2_network_info, gateway), 2),
      NamedIdAttr<V>("Level Name", &V::levelId, &V::levelName, offsetof(R, levelId), 2, kTakenByAll),
      NumberAttr<V>("Input Offset", &V::inputOffset, offsetof(R, inputOffset), 2, kTakenByAdd),
      NumberAttr<V>("Output Offset", &V::outputOffset, offsetof(R, outputOffset), 2, kTakenByAdd),
      NamedIdAttr<V>("Component Type", &V::compType, &V::compTypeName, offsetof(R, compType), 4, kTakenByAdd),
      NumberAttr<V>("Strobe", &V::strobe, offsetof(R, strobe), 2, kTakenByAdd),
      TextAttr<V>("Description", &V::description, offsetof(R, description), 256, kTakenByAdd),
      }},
      [](CSCCommonCfg& m, uint16_t id, R* out) { return m.Config_Get_Component_ByID(id, out) == 1; },
      [](CSCCommonCfg& m, R* record) { return m.Config_Set_ComponentData(record) == 0; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_Component(id) == 1; },
  };
  return kind;
}

const SSSCPayload<SSSC_COMP_COUNT>& SSSCOnlineUpdateCompTraits::Payload() {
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

bool CSSSCOnlineUpdateCompItem::Refreshed(size_t attribute, int32_t layout) const {
  return layout != kLunetLayout || (attribute != SSSC_COMP_NETMASK && attribute != SSSC_COMP_GATEWAY);
}
