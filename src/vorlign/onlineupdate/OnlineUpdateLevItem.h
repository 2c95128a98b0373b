#pragma once
// A change of one level; identified by its nickname.
#include <array>
#include <string>
#include <utility>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItem.h"

struct OnlineUpdateLevValues {
  std::string nickName;     // 8 characters
  std::string name;         // 32 characters
  int32_t numInputs = 0;
  int32_t numOutputs = 0;
  int32_t chopMode = 0;
  int32_t portLevel = 0;
  std::string description;  // 256 characters
};

struct OnlineUpdateLevTraits {
  using Values = OnlineUpdateLevValues;
  using Record = p2_com_level_data;
  static constexpr size_t kAttributes = 7;
  static const std::array<onlineupdate::Attribute<Values>, kAttributes>& Attributes();
  static constexpr std::array<size_t, kAttributes> kDescriptionOrder = {0, 1, 2, 3, 4, 5, 6};
  static constexpr std::array<std::pair<const char*, size_t>, 2> kListed = {{{"NickName", 0}, {"Name", 1}}};
  static constexpr size_t kIdentity = 0;
  static constexpr const char* kClassName = "COnlineUpdateLevItem";
  static constexpr const char* kObjectType = "Level";
  static constexpr const char* kEntityWord = "level";
  static const uint32_t kSetType;
  static const uint32_t kDelType;
  static constexpr bool kReadsModelOnUpdate = true;
  static bool Get(CSCCommonCfg& model, uint16_t id, Record* record);
  static bool Store(CSCCommonCfg& model, Record* record);
  static bool Delete(CSCCommonCfg& model, uint16_t id);
};

class COnlineUpdateLevItem : public onlineupdate::EntityItem<COnlineUpdateLevItem, OnlineUpdateLevTraits> {
 public:
  // Also relates to a new component item of this level.
  int CompareWith(const COnlineUpdateItem* item) const override;
};
