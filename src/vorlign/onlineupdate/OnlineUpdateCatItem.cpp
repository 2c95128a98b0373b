#include "vorlign/onlineupdate/OnlineUpdateCatItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"

using namespace onlineupdate;
using V = OnlineUpdateCatValues;
using R = p2_category_data;

const std::array<Attribute<V>, 1>& OnlineUpdateCatTraits::Attributes() {
  static const std::array<Attribute<V>, 1> attrs = {
      TextAttr<V>("Name", &V::name, offsetof(R, name), 8, kTakenByAll),
  };
  return attrs;
}

const uint32_t OnlineUpdateCatTraits::kSetType = 36;  // "Set cat"
const uint32_t OnlineUpdateCatTraits::kDelType = 37;  // "Del cat"

bool OnlineUpdateCatTraits::Get(CSCCommonCfg& model, uint16_t id, Record* record) {
  return model.Config_Get_CategoryData_ByID(id, record) == 1;
}
bool OnlineUpdateCatTraits::Store(CSCCommonCfg& model, Record* record) {
  return model.Config_Set_CategoryData(record) == 1;
}
bool OnlineUpdateCatTraits::Delete(CSCCommonCfg& model, uint16_t id) {
  return model.Config_Delete_Category_ByID(id) == 1;
}

template class onlineupdate::EntityItem<COnlineUpdateCatItem, OnlineUpdateCatTraits>;
