#include "vorlign/onlineupdate/OnlineUpdateCompItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"

using namespace onlineupdate;
using V = OnlineUpdateCompValues;
using R = p2_com_component_data;

const std::array<Attribute<V>, COMP_ATTR_COUNT>& OnlineUpdateCompTraits::Attributes() {
  static const std::array<Attribute<V>, COMP_ATTR_COUNT> attrs = {
      TextAttr<V>("Nickname", &V::nickName, offsetof(R, nickName), 8, kTakenByAll),
      TextAttr<V>("Name", &V::name, offsetof(R, name), 32, kTakenByAll),
      AddressAttr<V>("IP Address", offsetof(R, net), kTakenByAdd),
      NamedIdAttr<V>("Level Name", &V::levelId, &V::levelName, offsetof(R, levelId), 2, kTakenByAll),
      NumberAttr<V>("Input Offset", &V::inputOffset, offsetof(R, inputOffset), 2, kTakenByAdd),
      NumberAttr<V>("Output Offset", &V::outputOffset, offsetof(R, outputOffset), 2, kTakenByAdd),
      NamedIdAttr<V>("Component Type", &V::compType, &V::compTypeName, offsetof(R, compType), 4, kTakenByAdd),
      NumberAttr<V>("Strobe", &V::strobe, offsetof(R, strobe), 2, kTakenByAdd),
      TextAttr<V>("Description", &V::description, offsetof(R, description), 256, kTakenByAdd),
  };
  return attrs;
}

const uint32_t OnlineUpdateCompTraits::kSetType = 32;  // "Set component"
const uint32_t OnlineUpdateCompTraits::kDelType = 33;  // "Del component"

bool OnlineUpdateCompTraits::Get(CSCCommonCfg& model, uint16_t id, Record* record) {
  return model.Config_Get_Component_ByID(id, record) == 1;
}
bool OnlineUpdateCompTraits::Store(CSCCommonCfg& model, Record* record) {
  return model.Config_Set_ComponentData(record) == 0;
}
bool OnlineUpdateCompTraits::Delete(CSCCommonCfg& model, uint16_t id) {
  return model.Config_Delete_Component(id) == 1;
}

template class onlineupdate::EntityItem<COnlineUpdateCompItem, OnlineUpdateCompTraits>;

void COnlineUpdateCompItem::BuildPayload(CSCCommonCfg& model, int32_t, P2Message& message) {
  model.AssembleComponentMsg(operation_, this, &message);
}
