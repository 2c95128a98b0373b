/*
 * Supplies the facts with which the shared record code sends, undoes and redoes a salvo key list
 * change.
 */
#include "vorlign/onlineupdate/OnlineUpdateSKListItem.h"

#include "vkshared/P2MessageType.h"

using namespace onlineupdate;

const RecordKind<p2_salvo_key_list_data>& COnlineUpdateSKListItem::Kind() {
  static const RecordKind<p2_salvo_key_list_data> kind = {
      "COnlineUpdateSKListItem",
      "Salvo Key List",
      "salvo key list",
      P2Msg::SetSalvoKeyList,
      P2Msg::DelSalvoKeyList,
      [](CSCCommonCfg& m, uint16_t id, p2_salvo_key_list_data* out) {
        // Only a result of 1 counts as found; on false an undo or redo of an Updated item stops
        // before storing.
        return m.Config_GetSKListData_ByID(id, out) == 1;
      },
      [](CSCCommonCfg& m, p2_salvo_key_list_data* record) { return m.Config_Set_SalvoKeyListData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_SalvoKeyList(id) == 1; },
  };
  return kind;
}
