/*
 * Describes a change of one tieline to the shared EntityItem code: three texts, then a level and a
 * number for the output and for the input side. Kind() maps each value to its record field and
 * supplies the message ids and model calls. The item class adds no methods of its own, so a
 * further attribute means a new value, a table entry, a place in the description order and a
 * larger count, which stands both in the traits and in the types used by Kind().
 */
#include "vorlign/onlineupdate/OnlineUpdateTielineItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;

const EntityKind<OnlineUpdateTielineValues, p2_tieline_data, 7>& OnlineUpdateTielineTraits::Kind() {
  // An attribute's place in the list is its index, which the 2 and the run from 0 to 6 refer to: 2
  // is the engineering name, 3 the output level. The level ids map to destLevel and srcLevel, 2
  // bytes each; the level names have no record offset.
  static const EntityKind<OnlineUpdateTielineValues, p2_tieline_data, 7> kind = {
      "COnlineUpdateTielineItem",
      "Tieline",
      "tieline",
      P2Msg::SetTieline,
      P2Msg::DelTieline,
      true,
      2,
      {{{"Name", 2}, {nullptr, 0}}},
      {0, 1, 2, 3, 4, 5, 6},
      {{
          TextAttr<OnlineUpdateTielineValues>("Name", &OnlineUpdateTielineValues::name, offsetof(p2_tieline_data, name),
                                              32, kTakenByAll),
          TextAttr<OnlineUpdateTielineValues>("Nickname", &OnlineUpdateTielineValues::nickName,
                                              offsetof(p2_tieline_data, nickName), 8, kTakenByAll),
          TextAttr<OnlineUpdateTielineValues>("Engineering Name", &OnlineUpdateTielineValues::engName,
                                              offsetof(p2_tieline_data, engName), 8, kTakenByAll),
          NamedIdAttr<OnlineUpdateTielineValues>("Output Level", &OnlineUpdateTielineValues::outputLevel,
                                                 &OnlineUpdateTielineValues::outputLevelName,
                                                 offsetof(p2_tieline_data, destLevel), 2, kTakenByAll),
          NumberAttr<OnlineUpdateTielineValues>("Output Number", &OnlineUpdateTielineValues::outputNumber,
                                                offsetof(p2_tieline_data, outputNumber), 2, kTakenByAll),
          NamedIdAttr<OnlineUpdateTielineValues>("Input Level", &OnlineUpdateTielineValues::inputLevel,
                                                 &OnlineUpdateTielineValues::inputLevelName,
                                                 offsetof(p2_tieline_data, srcLevel), 2, kTakenByAll),
          NumberAttr<OnlineUpdateTielineValues>("Input Number", &OnlineUpdateTielineValues::inputNumber,
                                                offsetof(p2_tieline_data, inputNumber), 2, kTakenByAll),
      }},
      [](CSCCommonCfg& m, uint16_t id, p2_tieline_data* out) { return m.Config_Get_TielineData_ByID(id, out) == 1; },
      [](CSCCommonCfg& m, p2_tieline_data* record) { return m.Config_Set_TielineData(record) == 0; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_Tieline(id) == 1; },
  };
  return kind;
}

template class onlineupdate::EntityItem<COnlineUpdateTielineItem, OnlineUpdateTielineTraits>;
