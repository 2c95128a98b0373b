#include "vorlign/onlineupdate/OnlineUpdateSvgItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vorlign/onlineupdate/OnlineUpdateSvEntryItem.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;
using V = OnlineUpdateSvgValues;
using R = p2_salvo_group_data;

const EntityKind<V, R, 3>& OnlineUpdateSvgTraits::Kind() {
  static const EntityKind<V, R, 3> kind = {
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
          TextAttr<V>("Name", &V::name, offsetof(R, name), 32, kTakenByAll),
          TextAttr<V>("Nickname", &V::nickName, offsetof(R, nickName), 8, kTakenByAll),
          TextAttr<V>("Engineering Name", &V::engName, offsetof(R, engName), 8, kTakenByAll),
      }},
      [](CSCCommonCfg& m, uint16_t id, R* out) { return m.Config_Get_SalvoGrpData_ByID(id, out) == 1; },
      [](CSCCommonCfg& m, R* record) { return m.Config_Set_SalvoGrpData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_SalvoGrp(id) == 1; },
  };
  return kind;
}

template class onlineupdate::EntityItem<COnlineUpdateSvgItem, OnlineUpdateSvgTraits>;

int COnlineUpdateSvgItem::CompareWith(const COnlineUpdateItem* item) const {
  const auto* entry = dynamic_cast<const COnlineUpdateSvEntryItem*>(item);
  if (entry == nullptr || entry->salvoGroupId != id) return EntityItem::CompareWith(item);
  return OwnerRelation();
}
