#include "vorlign/onlineupdate/OnlineUpdateCompItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;
using OuCompItemValues = OnlineUpdateCompValues;
using OuCompItemRecord = p2_com_component_data;

const EntityKind<OuCompItemValues, OuCompItemRecord, COMP_ATTR_COUNT>& OnlineUpdateCompTraits::Kind() {
  static const EntityKind<OuCompItemValues, OuCompItemRecord, COMP_ATTR_COUNT> kind = {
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
          TextAttr<OuCompItemValues>("Nickname", &OuCompItemValues::nickName, offsetof(OuCompItemRecord, nickName), 8,
                                     kTakenByAll),
          TextAttr<OuCompItemValues>("Name", &OuCompItemValues::name, offsetof(OuCompItemRecord, name), 32,
                                     kTakenByAll),
          AddressAttr<OuCompItemValues>("IP Address", offsetof(OuCompItemRecord, net), kTakenByAdd),
          NamedIdAttr<OuCompItemValues>("Level Name", &OuCompItemValues::levelId, &OuCompItemValues::levelName,
                                        offsetof(OuCompItemRecord, levelId), 2, kTakenByAll),
          NumberAttr<OuCompItemValues>("Input Offset", &OuCompItemValues::inputOffset,
                                       offsetof(OuCompItemRecord, inputOffset), 2, kTakenByAdd),
          NumberAttr<OuCompItemValues>("Output Offset", &OuCompItemValues::outputOffset,
                                       offsetof(OuCompItemRecord, outputOffset), 2, kTakenByAdd),
          NamedIdAttr<OuCompItemValues>("Component Type", &OuCompItemValues::compType, &OuCompItemValues::compTypeName,
                                        offsetof(OuCompItemRecord, compType), 4, kTakenByAdd),
          NumberAttr<OuCompItemValues>("Strobe", &OuCompItemValues::strobe, offsetof(OuCompItemRecord, strobe), 2,
                                       kTakenByAdd),
          TextAttr<OuCompItemValues>("Description", &OuCompItemValues::description,
                                     offsetof(OuCompItemRecord, description), 256, kTakenByAdd),
      }},
      [](CSCCommonCfg& m, uint16_t id, OuCompItemRecord* out) { return m.Config_Get_Component_ByID(id, out) == 1; },
      [](CSCCommonCfg& m, OuCompItemRecord* record) { return m.Config_Set_ComponentData(record) == 0; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_Component(id) == 1; },
  };
  return kind;
}

template class onlineupdate::EntityItem<COnlineUpdateCompItem, OnlineUpdateCompTraits>;

void COnlineUpdateCompItem::BuildPayload(CSCCommonCfg& model, int32_t, P2Message& message) {
  model.AssembleComponentMsg(operation_, this, &message);
}
