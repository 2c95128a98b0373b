/*
 * Describes a level change to the shared entity item template and adds one relation of its own.
 * The static table in Kind() ties each value of OnlineUpdateLevValues to a label, an offset and a
 * size in p2_com_level_data, and supplies the model calls that read, store and delete a level.
 * CompareWith lets a level item recognise component items that point at it; other items get the
 * template's comparison.
 */
#include "vorlign/onlineupdate/OnlineUpdateLevItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateCompItem.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;

// Attributes are known by position: the name pairs and the description order hold indexes into the
// attribute table, so moving an entry means changing those too. For example, {"Name", 1} refers to
// the second entry.
const EntityKind<OnlineUpdateLevValues, p2_com_level_data, 7>& OnlineUpdateLevTraits::Kind() {
  static const EntityKind<OnlineUpdateLevValues, p2_com_level_data, 7> kind = {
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
          TextAttr<OnlineUpdateLevValues>("Nickname", &OnlineUpdateLevValues::nickName,
                                          offsetof(p2_com_level_data, nickName), 8, kTakenByAll),
          TextAttr<OnlineUpdateLevValues>("Name", &OnlineUpdateLevValues::name, offsetof(p2_com_level_data, name), 32,
                                          kTakenByAll),
          NumberAttr<OnlineUpdateLevValues>("Inputs Number", &OnlineUpdateLevValues::numInputs,
                                            offsetof(p2_com_level_data, numInputs), 2, kTakenByAdd),
          NumberAttr<OnlineUpdateLevValues>("Outputs Number", &OnlineUpdateLevValues::numOutputs,
                                            offsetof(p2_com_level_data, numOutputs), 2, kTakenByAdd),
          NumberAttr<OnlineUpdateLevValues>("Chop Mode", &OnlineUpdateLevValues::chopMode,
                                            offsetof(p2_com_level_data, chopMode), 1, kTakenByAdd, AttrKind::Flag),
          NumberAttr<OnlineUpdateLevValues>("Port Level", &OnlineUpdateLevValues::portLevel,
                                            offsetof(p2_com_level_data, portLevel), 1, kTakenByAdd, AttrKind::Flag),
          TextAttr<OnlineUpdateLevValues>("Description", &OnlineUpdateLevValues::description,
                                          offsetof(p2_com_level_data, description), 256, kTakenByAdd),
      }},
      [](CSCCommonCfg& m, uint16_t id, p2_com_level_data* out) { return m.Config_Get_Level_ByID(id, out) == 1; },
      [](CSCCommonCfg& m, p2_com_level_data* record) { return m.Config_Set_LevelData(record) == 0; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_Level(id) == 1; },
  };
  return kind;
}

template class onlineupdate::EntityItem<COnlineUpdateLevItem, OnlineUpdateLevTraits>;

// Matches on the component's new level: for level 3, a component item whose newValues.levelId is 3
// yields OwnerRelation(), one with 4 goes to the base.
int COnlineUpdateLevItem::CompareWith(const COnlineUpdateItem* item) const {
  const auto* component = dynamic_cast<const COnlineUpdateCompItem*>(item);
  // The cast also gives null for a null item, so this test must precede the levelId read.
  if (component == nullptr || component->newValues.levelId != id) return EntityItem::CompareWith(item);
  return OwnerRelation();
}
