#include "vorlign/onlineupdate/OnlineUpdateSVIncListItem.h"

#include "vkshared/P2MessageType.h"

using R = p2_salvo_inc_list_data;

const onlineupdate::RecordKind<R>& OnlineUpdateSVIncListTraits::Kind() {
  static const onlineupdate::RecordKind<R> kind = {
      "COnlineUpdateSVIncListItem",
      "Salvo List",
      "salvo include list",
      P2Msg::SetSalvoIncList,
      P2Msg::DelSalvoIncList,
      [](CSCCommonCfg& m, uint16_t id, R* out) { return m.Config_Get_SvIncListData_ByID(id, out) == 1; },
      [](CSCCommonCfg& m, R* record) { return m.Config_Set_SvIncListData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_SvIncList(id) == 1; },
  };
  return kind;
}
