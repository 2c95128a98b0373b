#include "vorlign/onlineupdate/OnlineUpdateSKListItem.h"

#include "vkshared/P2MessageType.h"

using namespace onlineupdate;
using OuSKListItemRecord = p2_salvo_key_list_data;

const RecordKind<OuSKListItemRecord>& COnlineUpdateSKListItem::Kind() {
  static const RecordKind<OuSKListItemRecord> kind = {
      "COnlineUpdateSKListItem",
      "Salvo Key List",
      "salvo key list",
      P2Msg::SetSalvoKeyList,
      P2Msg::DelSalvoKeyList,
      [](CSCCommonCfg& m, uint16_t id, OuSKListItemRecord* out) { return m.Config_GetSKListData_ByID(id, out) == 1; },
      [](CSCCommonCfg& m, OuSKListItemRecord* record) { return m.Config_Set_SalvoKeyListData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_SalvoKeyList(id) == 1; },
  };
  return kind;
}
