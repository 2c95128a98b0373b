#include "vorlign/onlineupdate/OnlineUpdateCompItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;
using V = OnlineUpdateCompValues;
using R = p2_com_component_data;

const EntityKind<V, R, COMP_ATTR_COUNT>& OnlineUpdateCompTraits::Kind() {
  static const EntityKind<V, R, COMP_ATTR_COUNT> kind = {
      "COnlineUpdateCompItem",
      "Component",
      "component",
      P2Msg::SetComponent,
      P2Msg::DelComponent,
      true,
      COMP_ATTR_NICKNAME,
      {{{"NickName", COMP_ATTR_NICKNAME}, {"Name", COMP_ATTR_NAME}}},
      {0, 1, 2, 3, 4, 5, 6, 7, 8},
      {{
          TextAttr<V>("Nickname", &V::nickName, offsetof(R, nickName), 8, kTakenByAll),
          TextAttr<V>("Name", &V::name, offsetof(R, name), 32, kTakenByAll),
          AddressAttr<V>("IP Address", offsetof(R, net), kTakenByAdd),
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

template class onlineupdate::EntityItem<COnlineUpdateCompItem, OnlineUpdateCompTraits>;

void COnlineUpdateCompItem::BuildPayload(CSCCommonCfg& model, int32_t, P2Message& message) {
  model.AssembleComponentMsg(operation_, this, &message);
}
