/*
 * Describes a component change to the shared entity item through one table of attributes, texts
 * and model calls. The payload is the exception: it is handed to the model, which lays it out from
 * the item's own fields. Kind builds the table once, on its first call, and returns the same
 * object afterwards.
 */
#include "vorlign/onlineupdate/OnlineUpdateCompItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;

// Identity and the listed names index the rows through COMP_ATTR_ constants, so the row order must
// match those constants. Only nickname, name and level are taken by all initialisers; an item made
// for a delete or update does not take the address, offsets, type, strobe or description from the
// record. Storing succeeds when the model returns 0, while reading and deleting succeed on 1.
const EntityKind<OnlineUpdateCompValues, p2_com_component_data, COMP_ATTR_COUNT>& OnlineUpdateCompTraits::Kind() {
  static const EntityKind<OnlineUpdateCompValues, p2_com_component_data, COMP_ATTR_COUNT> kind = {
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
          TextAttr<OnlineUpdateCompValues>("Nickname", &OnlineUpdateCompValues::nickName,
                                           offsetof(p2_com_component_data, nickName), 8, kTakenByAll),
          TextAttr<OnlineUpdateCompValues>("Name", &OnlineUpdateCompValues::name, offsetof(p2_com_component_data, name),
                                           32, kTakenByAll),
          AddressAttr<OnlineUpdateCompValues>("IP Address", offsetof(p2_com_component_data, net), kTakenByAdd),
          NamedIdAttr<OnlineUpdateCompValues>("Level Name", &OnlineUpdateCompValues::levelId,
                                              &OnlineUpdateCompValues::levelName,
                                              offsetof(p2_com_component_data, levelId), 2, kTakenByAll),
          NumberAttr<OnlineUpdateCompValues>("Input Offset", &OnlineUpdateCompValues::inputOffset,
                                             offsetof(p2_com_component_data, inputOffset), 2, kTakenByAdd),
          NumberAttr<OnlineUpdateCompValues>("Output Offset", &OnlineUpdateCompValues::outputOffset,
                                             offsetof(p2_com_component_data, outputOffset), 2, kTakenByAdd),
          NamedIdAttr<OnlineUpdateCompValues>("Component Type", &OnlineUpdateCompValues::compType,
                                              &OnlineUpdateCompValues::compTypeName,
                                              offsetof(p2_com_component_data, compType), 4, kTakenByAdd),
          NumberAttr<OnlineUpdateCompValues>("Strobe", &OnlineUpdateCompValues::strobe,
                                             offsetof(p2_com_component_data, strobe), 2, kTakenByAdd),
          TextAttr<OnlineUpdateCompValues>("Description", &OnlineUpdateCompValues::description,
                                           offsetof(p2_com_component_data, description), 256, kTakenByAdd),
      }},
      [](CSCCommonCfg& m, uint16_t id, p2_com_component_data* out) {
        return m.Config_Get_Component_ByID(id, out) == 1;
      },
      [](CSCCommonCfg& m, p2_com_component_data* record) { return m.Config_Set_ComponentData(record) == 0; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_Component(id) == 1; },
  };
  return kind;
}

// The shared member bodies come from the Impl header, so this line emits them for files that see
// only the declarations.
template class onlineupdate::EntityItem<COnlineUpdateCompItem, OnlineUpdateCompTraits>;

// Replaces the shared layout entirely, so the configuration version and the table's offsets play
// no part here.
void COnlineUpdateCompItem::BuildPayload(CSCCommonCfg& model, int32_t, P2Message& message) {
  model.AssembleComponentMsg(operation_, this, &message);
}
