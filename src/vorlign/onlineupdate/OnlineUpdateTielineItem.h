#pragma once
// A change of one tieline; identified by its engineering name.
#include <array>
#include <string>
#include <utility>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItem.h"

struct OnlineUpdateTielineValues {
  std::string name;            // 32 characters
  std::string nickName;        // 8 characters
  std::string engName;         // 8 characters
  int32_t outputLevel = 0;     // level id
  std::string outputLevelName; // shown only
  int32_t outputNumber = 0;
  int32_t inputLevel = 0;      // level id
  std::string inputLevelName;  // shown only
  int32_t inputNumber = 0;
};

struct OnlineUpdateTielineTraits {
  using Values = OnlineUpdateTielineValues;
  using Record = p2_tieline_data;
  static constexpr size_t kAttributes = 7;
  static const std::array<onlineupdate::Attribute<Values>, kAttributes>& Attributes();
  static constexpr std::array<size_t, kAttributes> kDescriptionOrder = {0, 1, 2, 3, 4, 5, 6};
  static constexpr std::array<std::pair<const char*, size_t>, 1> kListed = {{{"Name", 2}}};
  static constexpr size_t kIdentity = 2;
  static constexpr const char* kClassName = "COnlineUpdateTielineItem";
  static constexpr const char* kObjectType = "Tieline";
  static constexpr const char* kEntityWord = "tieline";
  static const uint32_t kSetType;
  static const uint32_t kDelType;
  static constexpr bool kReadsModelOnUpdate = true;
  static bool Get(CSCCommonCfg& model, uint16_t id, Record* record);
  static bool Store(CSCCommonCfg& model, Record* record);
  static bool Delete(CSCCommonCfg& model, uint16_t id);
};

class COnlineUpdateTielineItem
    : public onlineupdate::EntityItem<COnlineUpdateTielineItem, OnlineUpdateTielineTraits> {};
