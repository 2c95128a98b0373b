#include "vorlign/onlineupdate/OnlineUpdateLevListItem.h"

#include "vkshared/P2MessageType.h"

using OuLevListItemRecord = p2_com_level_list_data;

const onlineupdate::RecordKind<OuLevListItemRecord>& OnlineUpdateLevListTraits::Kind() {
  static const onlineupdate::RecordKind<OuLevListItemRecord> kind = {
      "COnlineUpdateLevListItem",
      "Level List",
      "level list",
      P2Msg::SetLevelList,
      P2Msg::DelLevelList,
      [](CSCCommonCfg& m, uint16_t id, OuLevListItemRecord* out) {
        return m.Config_Get_LevelListData_ByID(id, out) == 1;
      },
      [](CSCCommonCfg& m, OuLevListItemRecord* record) { return m.Config_Set_LevelListData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_LevelList(id) == 1; },
  };
  return kind;
}
