#include "vorlign/onlineupdate/OnlineUpdateReentryItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"

using namespace onlineupdate;
using V = OnlineUpdateReentryValues;
using R = p2_com_reentry_data;

// The source and destination ids at 50 and 54 are not carried.
const std::array<Attribute<V>, 5>& OnlineUpdateReentryTraits::Attributes() {
  static const std::array<Attribute<V>, 5> attrs = {
      TextAttr<V>("Engineering Name", &V::engName, offsetof(R, name), 32, kTakenByAll),
      TextAttr<V>("Nickname", &V::nickName, offsetof(R, nickName), 8, kTakenByAll),
      TextAttr<V>("Name", &V::name, offsetof(R, engName), 8, kTakenByAll),
      NumberAttr<V>("Source Number", &V::srcNumber, offsetof(R, srcNumber), 2, kTakenByAll),
      NumberAttr<V>("Destination Number", &V::destNumber, offsetof(R, destNumber), 2, kTakenByAll),
  };
  return attrs;
}

const uint32_t OnlineUpdateReentryTraits::kSetType = 48;  // "Set reentry"
const uint32_t OnlineUpdateReentryTraits::kDelType = 49;  // "Del reentry"

bool OnlineUpdateReentryTraits::Get(CSCCommonCfg& model, uint16_t id, Record* record) {
  return model.Config_GetReentryData_ByID(id, record) == 1;
}
bool OnlineUpdateReentryTraits::Store(CSCCommonCfg& model, Record* record) {
  return model.Config_Set_ReentryData(record) == 1;
}
bool OnlineUpdateReentryTraits::Delete(CSCCommonCfg& model, uint16_t id) {
  return model.Config_Delete_Reentry(id) == 1;
}

template class onlineupdate::EntityItem<COnlineUpdateReentryItem, OnlineUpdateReentryTraits>;
