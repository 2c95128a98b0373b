#include "vorlign/onlineupdate/OnlineUpdateReentryItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;
using OuReentryItemValues = OnlineUpdateReentryValues;
using OuReentryItemRecord = p2_com_reentry_data;

// The source and destination ids at 50 and 54 are not carried.
// The source and destination ids at 50 and 54 are not carried.
const EntityKind<OuReentryItemValues, OuReentryItemRecord, 5>& OnlineUpdateReentryTraits::Kind() {
  static const EntityKind<OuReentryItemValues, OuReentryItemRecord, 5> kind = {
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
          TextAttr<OuReentryItemValues>("Engineering Name", &OuReentryItemValues::engName,
                                        offsetof(OuReentryItemRecord, name), 32, kTakenByAll),
          TextAttr<OuReentryItemValues>("Nickname", &OuReentryItemValues::nickName,
                                        offsetof(OuReentryItemRecord, nickName), 8, kTakenByAll),
          TextAttr<OuReentryItemValues>("Name", &OuReentryItemValues::name, offsetof(OuReentryItemRecord, engName), 8,
                                        kTakenByAll),
          NumberAttr<OuReentryItemValues>("Source Number", &OuReentryItemValues::srcNumber,
                                          offsetof(OuReentryItemRecord, srcNumber), 2, kTakenByAll),
          NumberAttr<OuReentryItemValues>("Destination Number", &OuReentryItemValues::destNumber,
                                          offsetof(OuReentryItemRecord, destNumber), 2, kTakenByAll),
      }},
      [](CSCCommonCfg& m, uint16_t id, OuReentryItemRecord* out) { return m.Config_GetReentryData_ByID(id, out) == 1; },
      [](CSCCommonCfg& m, OuReentryItemRecord* record) { return m.Config_Set_ReentryData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_Reentry(id) == 1; },
  };
  return kind;
}

template class onlineupdate::EntityItem<COnlineUpdateReentryItem, OnlineUpdateReentryTraits>;
