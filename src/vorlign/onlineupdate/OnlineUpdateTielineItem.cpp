#include "vorlign/onlineupdate/OnlineUpdateTielineItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;
using OuTielineItemValues = OnlineUpdateTielineValues;
using OuTielineItemRecord = p2_tieline_data;

const EntityKind<OuTielineItemValues, OuTielineItemRecord, 7>& OnlineUpdateTielineTraits::Kind() {
  static const EntityKind<OuTielineItemValues, OuTielineItemRecord, 7> kind = {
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
          TextAttr<OuTielineItemValues>("Name", &OuTielineItemValues::name, offsetof(OuTielineItemRecord, name), 32,
                                        kTakenByAll),
          TextAttr<OuTielineItemValues>("Nickname", &OuTielineItemValues::nickName,
                                        offsetof(OuTielineItemRecord, nickName), 8, kTakenByAll),
          TextAttr<OuTielineItemValues>("Engineering Name", &OuTielineItemValues::engName,
                                        offsetof(OuTielineItemRecord, engName), 8, kTakenByAll),
          NamedIdAttr<OuTielineItemValues>("Output Level", &OuTielineItemValues::outputLevel,
                                           &OuTielineItemValues::outputLevelName,
                                           offsetof(OuTielineItemRecord, destLevel), 2, kTakenByAll),
          NumberAttr<OuTielineItemValues>("Output Number", &OuTielineItemValues::outputNumber,
                                          offsetof(OuTielineItemRecord, outputNumber), 2, kTakenByAll),
          NamedIdAttr<OuTielineItemValues>("Input Level", &OuTielineItemValues::inputLevel,
                                           &OuTielineItemValues::inputLevelName,
                                           offsetof(OuTielineItemRecord, srcLevel), 2, kTakenByAll),
          NumberAttr<OuTielineItemValues>("Input Number", &OuTielineItemValues::inputNumber,
                                          offsetof(OuTielineItemRecord, inputNumber), 2, kTakenByAll),
      }},
      [](CSCCommonCfg& m, uint16_t id, OuTielineItemRecord* out) {
        return m.Config_Get_TielineData_ByID(id, out) == 1;
      },
      [](CSCCommonCfg& m, OuTielineItemRecord* record) { return m.Config_Set_TielineData(record) == 0; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_Tieline(id) == 1; },
  };
  return kind;
}

template class onlineupdate::EntityItem<COnlineUpdateTielineItem, OnlineUpdateTielineTraits>;
