#pragma once
// A change of one component of a level; identified by its nickname. Its
// fields are the shared component layout, which the model reads to lay out
// the component message.
#include <array>
#include <string>
#include <utility>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItem.h"

struct OnlineUpdateCompTraits {
  using Values = OnlineUpdateCompValues;
  using Record = p2_com_component_data;
  static constexpr size_t kAttributes = COMP_ATTR_COUNT;
  static const std::array<onlineupdate::Attribute<Values>, kAttributes>& Attributes();
  static constexpr std::array<size_t, kAttributes> kDescriptionOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  static constexpr std::array<std::pair<const char*, size_t>, 2> kListed = {
      {{"NickName", COMP_ATTR_NICKNAME}, {"Name", COMP_ATTR_NAME}}};
  static constexpr size_t kIdentity = COMP_ATTR_NICKNAME;
  static constexpr const char* kClassName = "COnlineUpdateCompItem";
  static constexpr const char* kObjectType = "Component";
  static constexpr const char* kEntityWord = "component";
  static const uint32_t kSetType;
  static const uint32_t kDelType;
  static constexpr bool kReadsModelOnUpdate = true;
  static bool Get(CSCCommonCfg& model, uint16_t id, Record* record);
  static bool Store(CSCCommonCfg& model, Record* record);
  static bool Delete(CSCCommonCfg& model, uint16_t id);
};

static_assert(std::is_same_v<OnlineUpdateItemData<OnlineUpdateCompValues, COMP_ATTR_COUNT>, OnlineUpdateCompItemData>);

class COnlineUpdateCompItem : public onlineupdate::EntityItem<COnlineUpdateCompItem, OnlineUpdateCompTraits> {
 public:
 protected:
  // The model lays out the payload from the item's fields.
  void BuildPayload(CSCCommonCfg& model, int32_t version, P2Message& message) override;
};
