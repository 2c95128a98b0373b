#include "vorlign/onlineupdate/OnlineUpdateTielineItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"

using namespace onlineupdate;
using V = OnlineUpdateTielineValues;
using R = p2_tieline_data;

const std::array<Attribute<V>, 7>& OnlineUpdateTielineTraits::Attributes() {
  static const std::array<Attribute<V>, 7> attrs = {
      TextAttr<V>("Name", &V::name, offsetof(R, name), 32, kTakenByAll),
      TextAttr<V>("Nickname", &V::nickName, offsetof(R, nickName), 8, kTakenByAll),
      TextAttr<V>("Engineering Name", &V::engName, offsetof(R, engName), 8, kTakenByAll),
      NamedIdAttr<V>("Output Level", &V::outputLevel, &V::outputLevelName, offsetof(R, destLevel), 2, kTakenByAll),
      NumberAttr<V>("Output Number", &V::outputNumber, offsetof(R, outputNumber), 2, kTakenByAll),
      NamedIdAttr<V>("Input Level", &V::inputLevel, &V::inputLevelName, offsetof(R, srcLevel), 2, kTakenByAll),
      NumberAttr<V>("Input Number", &V::inputNumber, offsetof(R, inputNumber), 2, kTakenByAll),
  };
  return attrs;
}

const uint32_t OnlineUpdateTielineTraits::kSetType = 52;  // "Set tieline"
const uint32_t OnlineUpdateTielineTraits::kDelType = 53;  // "Del tieline"

bool OnlineUpdateTielineTraits::Get(CSCCommonCfg& model, uint16_t id, Record* record) {
  return model.Config_Get_TielineData_ByID(id, record) == 1;
}
bool OnlineUpdateTielineTraits::Store(CSCCommonCfg& model, Record* record) {
  return model.Config_Set_TielineData(record) == 0;
}
bool OnlineUpdateTielineTraits::Delete(CSCCommonCfg& model, uint16_t id) {
  return model.Config_Delete_Tieline(id) == 1;
}

template class onlineupdate::EntityItem<COnlineUpdateTielineItem, OnlineUpdateTielineTraits>;
