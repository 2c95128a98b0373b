/*
 * Gives the shared key list item its texts, message types and model calls for data key lists.
 */
#include "vorlign/onlineupdate/OnlineUpdateDKListItem.h"

#include "vkshared/P2MessageType.h"

using namespace onlineupdate;

// Built on the first call and shared by later ones; a model call counts as done only when it
// returns 1.
const RecordKind<p2_com_data_key_list_data>& COnlineUpdateDKListItem::Kind() {
  static const RecordKind<p2_com_data_key_list_data> kind = {
      "COnlineUpdateDKListItem",
      "Data Key List",
      "data key list",
      P2Msg::SetDataKeyList,
      P2Msg::DelDataKeyList,
      [](CSCCommonCfg& m, uint16_t id, p2_com_data_key_list_data* out) {
        return m.Config_GetDKListData_ByID(id, out) == 1;
      },
      [](CSCCommonCfg& m, p2_com_data_key_list_data* record) { return m.Config_Set_DataKeyListData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_DataKeyList(id) == 1; },
  };
  return kind;
}
