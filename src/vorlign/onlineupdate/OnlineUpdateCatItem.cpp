#include "vorlign/onlineupdate/OnlineUpdateCatItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;
using OuCatItemValues = OnlineUpdateCatValues;
using OuCatItemRecord = p2_category_data;

const EntityKind<OuCatItemValues, OuCatItemRecord, 1>& OnlineUpdateCatTraits::Kind() {
  static const EntityKind<OuCatItemValues, OuCatItemRecord, 1> kind = {
      "COnlineUpdateCatItem",
      "Category",
      "category",
      P2Msg::SetCat,
      P2Msg::DelCat,
      false /* its only attribute was taken from the record when the item was made */,
      0,
      {{{"Name", 0}, {nullptr, 0}}},
      {0},
      {{
          TextAttr<OuCatItemValues>("Name", &OuCatItemValues::name, offsetof(OuCatItemRecord, name), 8, kTakenByAll),
      }},
      [](CSCCommonCfg& m, uint16_t id, OuCatItemRecord* out) { return m.Config_Get_CategoryData_ByID(id, out) == 1; },
      [](CSCCommonCfg& m, OuCatItemRecord* record) { return m.Config_Set_CategoryData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_Category_ByID(id) == 1; },
  };
  return kind;
}

template class onlineupdate::EntityItem<COnlineUpdateCatItem, OnlineUpdateCatTraits>;
