#include "vorlign/onlineupdate/OnlineUpdateTielineItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;
using V = OnlineUpdateTielineValues;
using R = p2_tieline_data;

const EntityKind<V, R, 7>& OnlineUpdateTielineTraits::Kind() {
  static const EntityKind<V, R, 7> kind = {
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
          TextAttr<V>("Name", &V::name, offsetof(R, name), 32, kTakenByAll),
          TextAttr<V>("Nickname", &V::nickName, offsetof(R, nickName), 8, kTakenByAll),
          TextAttr<V>("Engineering Name", &V::engName, offsetof(R, engName), 8, kTakenByAll),
          NamedIdAttr<V>("Output Level", &V::outputLevel, &V::outputLevelName, offsetof(R, destLevel), 2, kTakenByAll),
          NumberAttr<V>("Output Number", &V::outputNumber, offsetof(R, outputNumber), 2, kTakenByAll),
          NamedIdAttr<V>("Input Level", &V::inputLevel, &V::inputLevelName, offsetof(R, srcLevel), 2, kTakenByAll),
          NumberAttr<V>("Input Number", &V::inputNumber, offsetof(R, inputNumber), 2, kTakenByAll),
      }},
      [](CSCCommonCfg& m, uint16_t id, R* out) { return m.Config_Get_TielineData_ByID(id, out) == 1; },
      [](CSCCommonCfg& m, R* record) { return m.Config_Set_TielineData(record) == 0; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_Tieline(id) == 1; },
  };
  return kind;
}

template class onlineupdate::EntityItem<COnlineUpdateTielineItem, OnlineUpdateTielineTraits>;
