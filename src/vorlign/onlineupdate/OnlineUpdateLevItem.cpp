#include "vorlign/onlineupdate/OnlineUpdateLevItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateCompItem.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"

using namespace onlineupdate;
using V = OnlineUpdateLevValues;
using R = p2_com_level_data;

const std::array<Attribute<V>, 7>& OnlineUpdateLevTraits::Attributes() {
  static const std::array<Attribute<V>, 7> attrs = {
      TextAttr<V>("Nickname", &V::nickName, offsetof(R, nickName), 8, kTakenByAll),
      TextAttr<V>("Name", &V::name, offsetof(R, name), 32, kTakenByAll),
      NumberAttr<V>("Inputs Number", &V::numInputs, offsetof(R, numInputs), 2, kTakenByAdd),
      NumberAttr<V>("Outputs Number", &V::numOutputs, offsetof(R, numOutputs), 2, kTakenByAdd),
      NumberAttr<V>("Chop Mode", &V::chopMode, offsetof(R, chopMode), 1, kTakenByAdd, AttrKind::Flag),
      NumberAttr<V>("Port Level", &V::portLevel, offsetof(R, portLevel), 1, kTakenByAdd, AttrKind::Flag),
      TextAttr<V>("Description", &V::description, offsetof(R, description), 256, kTakenByAdd),
  };
  return attrs;
}

const uint32_t OnlineUpdateLevTraits::kSetType = 28;  // "Set level"
const uint32_t OnlineUpdateLevTraits::kDelType = 29;  // "Del level"

bool OnlineUpdateLevTraits::Get(CSCCommonCfg& model, uint16_t id, Record* record) {
  return model.Config_Get_Level_ByID(id, record) == 1;
}
bool OnlineUpdateLevTraits::Store(CSCCommonCfg& model, Record* record) {
  return model.Config_Set_LevelData(record) == 0;
}
bool OnlineUpdateLevTraits::Delete(CSCCommonCfg& model, uint16_t id) { return model.Config_Delete_Level(id) == 1; }

template class onlineupdate::EntityItem<COnlineUpdateLevItem, OnlineUpdateLevTraits>;

int COnlineUpdateLevItem::CompareWith(const COnlineUpdateItem* item) const {
  const auto* component = dynamic_cast<const COnlineUpdateCompItem*>(item);
  if (component == nullptr || component->newValues.levelId != id) return EntityItem::CompareWith(item);
  if (superseded_) return RelationRelated;
  switch (operation_) {
    case ONLINE_UPDATE_ADDED:
      return RelationDependent;
    case ONLINE_UPDATE_DELETED:
    case ONLINE_UPDATE_UPDATED:
      return RelationRelated;
    default:
      return RelationNone;
  }
}
