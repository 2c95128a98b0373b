#pragma once
// A change of one component of a level; identified by its nickname. Its
// fields are the shared component layout, which the model reads to lay out
// the component message.
#include <string>
#include <type_traits>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItem.h"

struct OnlineUpdateCompTraits {
  using Values = OnlineUpdateCompValues;
  using Record = p2_com_component_data;
  static constexpr size_t kAttributes = COMP_ATTR_COUNT;
  static const onlineupdate::EntityKind<Values, Record, kAttributes>& Kind();
};

static_assert(std::is_same_v<OnlineUpdateItemData<OnlineUpdateCompValues, COMP_ATTR_COUNT>, OnlineUpdateCompItemData>);

class COnlineUpdateCompItem : public onlineupdate::EntityItem<COnlineUpdateCompItem, OnlineUpdateCompTraits> {
 protected:
  // The model lays out the payload from the item's fields.
  void BuildPayload(CSCCommonCfg& model, int32_t version, P2Message& message) override;
};
