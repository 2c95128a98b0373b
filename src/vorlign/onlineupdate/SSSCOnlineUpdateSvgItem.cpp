/*
 * Describes a salvo group to the shared entity item code and relates a group item to the entry
 * items that belong to it. Indices 0, 1 and 2 mean name, nickname and engineering name in the
 * kind's attributes and in both rows of payload offsets, so these lists must be reordered
 * together. The kind's "Name" label points at index 2, the engineering name.
 */
#include "vorlign/onlineupdate/SSSCOnlineUpdateSvgItem.h"

#include <cstddef>

#include "vkshared/P2MessageType.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateEntityItemImpl.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSvEntryItem.h"

using namespace onlineupdate;

const EntityKind<SSSCOnlineUpdateSvgValues, p2_salvo_group_data, 3>& SSSCOnlineUpdateSvgTraits::Kind() {
  static const EntityKind<SSSCOnlineUpdateSvgValues, p2_salvo_group_data, 3> kind = {
      "CSSSCOnlineUpdateSvgItem",
      "Salvo Group",
      "salvo group",
      P2Msg::SetSalvoGroup,
      P2Msg::DelSalvoGroup,
      true,
      2,
      {{{"Name", 2}, {nullptr, 0}}},
      {0, 1, 2},
      {{
          TextAttr<SSSCOnlineUpdateSvgValues>("Name", &SSSCOnlineUpdateSvgValues::name,
                                              offsetof(p2_salvo_group_data, name), 32, kTakenByAll),
          TextAttr<SSSCOnlineUpdateSvgValues>("Nickname", &SSSCOnlineUpdateSvgValues::nickName,
                                              offsetof(p2_salvo_group_data, nickName), 8, kTakenByAll),
          TextAttr<SSSCOnlineUpdateSvgValues>("Engineering Name", &SSSCOnlineUpdateSvgValues::engName,
                                              offsetof(p2_salvo_group_data, engName), 8, kTakenByAll),
      }},
      [](CSCCommonCfg& m, uint16_t id, p2_salvo_group_data* out) {
        return m.Config_Get_SalvoGrpData_ByID(id, out) != 0;
      },
      [](CSCCommonCfg& m, p2_salvo_group_data* record) { return m.Config_Set_SalvoGrpData(record) != 0; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_SalvoGrp(id) != 0; },
  };
  return kind;
}

// One layout, the record's.
const SSSCPayload<3>& SSSCOnlineUpdateSvgTraits::Payload() {
  // The texts follow each other without gaps: 32 bytes from 2, 8 from 34 and 8 from 42, which ends
  // at 50, the length of both layouts.
  static const SSSCPayload<kAttributes> payload = {{50, 50}, {{{2, 34, 42}, {2, 34, 42}}}};
  return payload;
}

template class onlineupdate::EntityItem<CSSSCOnlineUpdateSvgItem, SSSCOnlineUpdateSvgTraits>;
template class onlineupdate::SSSCEntityItem<CSSSCOnlineUpdateSvgItem, SSSCOnlineUpdateSvgTraits>;

// With id 7, an entry item whose new group is 7 gets the owner relation. An entry of group 8, an
// item of another class and a null item go to the base comparison; the cast gives null for the
// last two, so the entry is read only when there is one.
int CSSSCOnlineUpdateSvgItem::CompareWith(const COnlineUpdateItem* item) const {
  const auto* entry = dynamic_cast<const CSSSCOnlineUpdateSvEntryItem*>(item);
  if (entry == nullptr || entry->newValues.group != id) return SSSCEntityItem::CompareWith(item);
  return OwnerRelation();
}
