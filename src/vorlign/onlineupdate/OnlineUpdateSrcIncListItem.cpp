/*
 * Supplies the texts, message types and model calls by which the shared list item handles a source
 * include list.
 */
#include "vorlign/onlineupdate/OnlineUpdateSrcIncListItem.h"

#include "vkshared/P2MessageType.h"

const onlineupdate::RecordKind<p2_com_source_inc_list_data>& OnlineUpdateSrcIncListTraits::Kind() {
  // Entries go by position: swapping the set and delete types would still compile, yet send the
  // wrong message.
  static const onlineupdate::RecordKind<p2_com_source_inc_list_data> kind = {
      "COnlineUpdateSrcIncListItem",
      "Source Include List",
      "source include list",
      P2Msg::SetSrcIncList,
      P2Msg::DelSrcIncList,
      [](CSCCommonCfg& m, uint16_t id, p2_com_source_inc_list_data* out) {
        return m.Config_Get_SrcIncListData_ByID(id, out) == 1;
      },
      [](CSCCommonCfg& m, p2_com_source_inc_list_data* record) { return m.Config_Set_SrcIncListData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_SrcIncList(id) == 1; },
  };
  return kind;
}
