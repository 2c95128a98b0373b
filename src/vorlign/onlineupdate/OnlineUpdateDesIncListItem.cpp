/*
 * Ties the shared list item to destination include lists by naming their texts, message types and
 * model calls.
 */
#include "vorlign/onlineupdate/OnlineUpdateDesIncListItem.h"

#include "vkshared/P2MessageType.h"

// The order of the entries must follow the fields of RecordKind, since they are set by position.
const onlineupdate::RecordKind<p2_com_dest_inc_list_data>& OnlineUpdateDesIncListTraits::Kind() {
  static const onlineupdate::RecordKind<p2_com_dest_inc_list_data> kind = {
      "COnlineUpdateDesIncListItem",
      "Destination Include List",
      "destination include list",
      P2Msg::SetDestIncList,
      P2Msg::DelDestIncList,
      [](CSCCommonCfg& m, uint16_t id, p2_com_dest_inc_list_data* out) {
        return m.Config_Get_DestIncListData_ByID(id, out) == 1;
      },
      [](CSCCommonCfg& m, p2_com_dest_inc_list_data* record) { return m.Config_Set_DestIncListData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_DestIncList(id) == 1; },
  };
  return kind;
}
