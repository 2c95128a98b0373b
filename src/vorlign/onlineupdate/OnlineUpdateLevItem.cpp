#include "vorlign/onlineupdate/OnlineUpdateLevItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateCompItem.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;
using V = OnlineUpdateLevValues;
using R = p2_com_level_data;

const EntityKind<V, R, 7>& OnlineUpdateLevTraits::Kind() {
  static const EntityKind<V, R, 7> kind = {
      "COnlineUpdateLevItem",
      "Level",
      "level",
      P2Msg::SetLevel,
      P2Msg::DelLevel,
      true,
      0,
      {{{"NickName", 0}, {"Name", 1}}},
      {0, 1, 2, 3, 4, 5, 6},
      {{
          TextAttr<V>("Nickname", &V::nickName, offsetof(R, nickName), 8, kTakenByAll),
          TextAttr<V>("Name", &V::name, offsetof(R, name), 32, kTakenByAll),
          NumberAttr<V>("Inputs Number", &V::numInputs, offsetof(R, numInputs), 2, kTakenByAdd),
          NumberAttr<V>("Outputs Number", &V::numOutputs, offsetof(R, numOutputs), 2, kTakenByAdd),
          NumberAttr<V>("Chop Mode", &V::chopMode, offsetof(R, chopMode), 1, kTakenByAdd, AttrKind::Flag),
          NumberAttr<V>("Port Level", &V::portLevel, offsetof(R, portLevel), 1, kTakenByAdd, AttrKind::Flag),
          TextAttr<V>("Description", &V::description, offsetof(R, description), 256, kTakenByAdd),
      }},
      [](CSCCommonCfg& m, uint16_t id, R* out) { return m.Config_Get_Level_ByID(id, out) == 1; },
      [](CSCCommonCfg& m, R* record) { return m.Config_Set_LevelData(record) == 0; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_Level(id) == 1; },
  };
  return kind;
}

template class onlineupdate::EntityItem<COnlineUpdateLevItem, OnlineUpdateLevTraits>;

int COnlineUpdateLevItem::CompareWith(const COnlineUpdateItem* item) const {
  const auto* component = dynamic_cast<const COnlineUpdateCompItem*>(item);
  if (component == nullptr || component->newValues.levelId != id) return EntityItem::CompareWith(item);
  return OwnerRelation();
}
