/*
 * Supplies the texts, message types and model calls by which the shared list item handles a salvo
 * include list.
 */
#include "vorlign/onlineupdate/OnlineUpdateSVIncListItem.h"

#include "vkshared/P2MessageType.h"

const onlineupdate::RecordKind<p2_salvo_inc_list_data>& OnlineUpdateSVIncListTraits::Kind() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const onlineupdate::RecordKind<p2_salvo_inc_list_data> kind = {
      "COnlineUpdateSVIncListItem",
      "Salvo List",
      "salvo include list",
      P2Msg::SetSalvoIncList,
      P2Msg::DelSalvoIncList,
      [](CSCCommonCfg& m, uint16_t id, p2_salvo_inc_list_data* out) {
        return m.Config_Get_SvIncListData_ByID(id, out) == 1;
      },
      [](CSCCommonCfg& m, p2_salvo_inc_list_data* record) { return m.Config_Set_SvIncListData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_SvIncList(id) == 1; },
  };
  return kind;
}
