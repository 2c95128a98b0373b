#include "vorlign/onlineupdate/OnlineUpdateSVIncListItem.h"

#include "vkshared/P2MessageType.h"

using OuSVIncListItemRecord = p2_salvo_inc_list_data;

const onlineupdate::RecordKind<OuSVIncListItemRecord>& OnlineUpdateSVIncListTraits::Kind() {
  static const onlineupdate::RecordKind<OuSVIncListItemRecord> kind = {
      "COnlineUpdateSVIncListItem",
      "Salvo List",
      "salvo include list",
      P2Msg::SetSalvoIncList,
      P2Msg::DelSalvoIncList,
      [](CSCCommonCfg& m, uint16_t id, OuSVIncListItemRecord* out) {
        return m.Config_Get_SvIncListData_ByID(id, out) == 1;
      },
      [](CSCCommonCfg& m, OuSVIncListItemRecord* record) { return m.Config_Set_SvIncListData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_SvIncList(id) == 1; },
  };
  return kind;
}
