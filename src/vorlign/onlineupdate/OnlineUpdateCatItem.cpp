/*
 * Describes a category change to the shared entity item, which does all the work from the one
 * table returned here; the class adds no behaviour of its own.
 */
#include "vorlign/onlineupdate/OnlineUpdateCatItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;

// The model functions are held as plain function pointers, so these lambdas must not capture
// anything. Each turns its model call's result into true for 1 and false for any other value.
const EntityKind<OnlineUpdateCatValues, p2_category_data, 1>& OnlineUpdateCatTraits::Kind() {
  static const EntityKind<OnlineUpdateCatValues, p2_category_data, 1> kind = {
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
          TextAttr<OnlineUpdateCatValues>("Name", &OnlineUpdateCatValues::name, offsetof(p2_category_data, name), 8,
                                          kTakenByAll),
      }},
      [](CSCCommonCfg& m, uint16_t id, p2_category_data* out) { return m.Config_Get_CategoryData_ByID(id, out) == 1; },
      [](CSCCommonCfg& m, p2_category_data* record) { return m.Config_Set_CategoryData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_Category_ByID(id) == 1; },
  };
  return kind;
}

template class onlineupdate::EntityItem<COnlineUpdateCatItem, OnlineUpdateCatTraits>;
