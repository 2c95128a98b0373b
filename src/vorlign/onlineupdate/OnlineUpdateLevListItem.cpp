/*
 * Supplies what the list item template needs to handle level lists: texts, message types and the
 * model calls, whose int results become success flags.
 */
#include "vorlign/onlineupdate/OnlineUpdateLevListItem.h"

#include "vkshared/P2MessageType.h"

const onlineupdate::RecordKind<p2_com_level_list_data>& OnlineUpdateLevListTraits::Kind() {
  // Built on the first call, then shared by reference for the program's life.
  static const onlineupdate::RecordKind<p2_com_level_list_data> kind = {
      "COnlineUpdateLevListItem",
      "Level List",
      "level list",
      P2Msg::SetLevelList,
      P2Msg::DelLevelList,
      [](CSCCommonCfg& m, uint16_t id, p2_com_level_list_data* out) {
        return m.Config_Get_LevelListData_ByID(id, out) == 1;
      },
      [](CSCCommonCfg& m, p2_com_level_list_data* record) { return m.Config_Set_LevelListData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_LevelList(id) == 1; },
  };
  return kind;
}
