#include "vorlign/onlineupdate/OnlineUpdateReentryItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;
using V = OnlineUpdateReentryValues;
using R = p2_com_reentry_data;

// The source and destination ids at 50 and 54 are not carried.
// The source and destination ids at 50 and 54 are not carried.
const EntityKind<V, R, 5>& OnlineUpdateReentryTraits::Kind() {
  static const EntityKind<V, R, 5> kind = {
      "COnlineUpdateReentryItem",
      "Reentry",
      "reentry",
      P2Msg::SetReentry,
      P2Msg::DelReentry,
      true,
      2,
      {{{"Name", 2}, {nullptr, 0}}},
      {2, 1, 0, 3, 4},
      {{
          TextAttr<V>("Engineering Name", &V::engName, offsetof(R, name), 32, kTakenByAll),
          TextAttr<V>("Nickname", &V::nickName, offsetof(R, nickName), 8, kTakenByAll),
          TextAttr<V>("Name", &V::name, offsetof(R, engName), 8, kTakenByAll),
          NumberAttr<V>("Source Number", &V::srcNumber, offsetof(R, srcNumber), 2, kTakenByAll),
          NumberAttr<V>("Destination Number", &V::destNumber, offsetof(R, destNumber), 2, kTakenByAll),
      }},
      [](CSCCommonCfg& m, uint16_t id, R* out) { return m.Config_GetReentryData_ByID(id, out) == 1; },
      [](CSCCommonCfg& m, R* record) { return m.Config_Set_ReentryData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_Reentry(id) == 1; },
  };
  return kind;
}

template class onlineupdate::EntityItem<COnlineUpdateReentryItem, OnlineUpdateReentryTraits>;
