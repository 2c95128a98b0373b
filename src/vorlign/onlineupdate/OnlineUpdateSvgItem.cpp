/*
 * Describes a change of one salvo group to the shared EntityItem code through a table of three
 * text attributes and the model calls that get, set and delete the group. CompareWith widens the
 * shared comparison, so that a group item also relates to an item for an entry of that group.
 */
#include "vorlign/onlineupdate/OnlineUpdateSvgItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vorlign/onlineupdate/OnlineUpdateSvEntryItem.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;

const EntityKind<OnlineUpdateSvgValues, p2_salvo_group_data, 3>& OnlineUpdateSvgTraits::Kind() {
  static const EntityKind<OnlineUpdateSvgValues, p2_salvo_group_data, 3> kind = {
      "COnlineUpdateSvgItem",
      "Salvo Group",
      "salvo group",
      P2Msg::SetSalvoGroup,
      P2Msg::DelSalvoGroup,
      true,
      2,
      {{{"Name", 2}, {nullptr, 0}}},
      {0, 1, 2},
      {{
          TextAttr<OnlineUpdateSvgValues>("Name", &OnlineUpdateSvgValues::name, offsetof(p2_salvo_group_data, name), 32,
                                          kTakenByAll),
          TextAttr<OnlineUpdateSvgValues>("Nickname", &OnlineUpdateSvgValues::nickName,
                                          offsetof(p2_salvo_group_data, nickName), 8, kTakenByAll),
          TextAttr<OnlineUpdateSvgValues>("Engineering Name", &OnlineUpdateSvgValues::engName,
                                          offsetof(p2_salvo_group_data, engName), 8, kTakenByAll),
      }},
      [](CSCCommonCfg& m, uint16_t id, p2_salvo_group_data* out) {
        return m.Config_Get_SalvoGrpData_ByID(id, out) == 1;
      },
      [](CSCCommonCfg& m, p2_salvo_group_data* record) { return m.Config_Set_SalvoGrpData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_SalvoGrp(id) == 1; },
  };
  return kind;
}

template class onlineupdate::EntityItem<COnlineUpdateSvgItem, OnlineUpdateSvgTraits>;

int COnlineUpdateSvgItem::CompareWith(const COnlineUpdateItem* item) const {
  // The cast gives null for a null pointer or an unrelated class; those go to the base comparison,
  // as does an entry of another group. Group 7 against an entry with salvoGroupId 7 reaches
  // OwnerRelation().
  const auto* entry = dynamic_cast<const COnlineUpdateSvEntryItem*>(item);
  if (entry == nullptr || entry->salvoGroupId != id) return EntityItem::CompareWith(item);
  return OwnerRelation();
}
