#include "vorlign/onlineupdate/OnlineUpdateLevItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateCompItem.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;
using OuLevItemValues = OnlineUpdateLevValues;
using OuLevItemRecord = p2_com_level_data;

const EntityKind<OuLevItemValues, OuLevItemRecord, 7>& OnlineUpdateLevTraits::Kind() {
  static const EntityKind<OuLevItemValues, OuLevItemRecord, 7> kind = {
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
          TextAttr<OuLevItemValues>("Nickname", &OuLevItemValues::nickName, offsetof(OuLevItemRecord, nickName), 8,
                                    kTakenByAll),
          TextAttr<OuLevItemValues>("Name", &OuLevItemValues::name, offsetof(OuLevItemRecord, name), 32, kTakenByAll),
          NumberAttr<OuLevItemValues>("Inputs Number", &OuLevItemValues::numInputs,
                                      offsetof(OuLevItemRecord, numInputs), 2, kTakenByAdd),
          NumberAttr<OuLevItemValues>("Outputs Number", &OuLevItemValues::numOutputs,
                                      offsetof(OuLevItemRecord, numOutputs), 2, kTakenByAdd),
          NumberAttr<OuLevItemValues>("Chop Mode", &OuLevItemValues::chopMode, offsetof(OuLevItemRecord, chopMode), 1,
                                      kTakenByAdd, AttrKind::Flag),
          NumberAttr<OuLevItemValues>("Port Level", &OuLevItemValues::portLevel, offsetof(OuLevItemRecord, portLevel),
                                      1, kTakenByAdd, AttrKind::Flag),
          TextAttr<OuLevItemValues>("Description", &OuLevItemValues::description,
                                    offsetof(OuLevItemRecord, description), 256, kTakenByAdd),
      }},
      [](CSCCommonCfg& m, uint16_t id, OuLevItemRecord* out) { return m.Config_Get_Level_ByID(id, out) == 1; },
      [](CSCCommonCfg& m, OuLevItemRecord* record) { return m.Config_Set_LevelData(record) == 0; },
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
