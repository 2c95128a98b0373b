#pragma once
// A change of one reentry; identified by its name.
#include <array>
#include <string>
#include <utility>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItem.h"

struct OnlineUpdateReentryValues {
  std::string engName;   // 32 characters
  std::string nickName;  // 8 characters
  std::string name;      // 8 characters
  int32_t srcNumber = 0;
  int32_t destNumber = 0;
};

struct OnlineUpdateReentryTraits {
  using Values = OnlineUpdateReentryValues;
  using Record = p2_com_reentry_data;
  static constexpr size_t kAttributes = 5;
  static const std::array<onlineupdate::Attribute<Values>, kAttributes>& Attributes();
  static constexpr std::array<size_t, kAttributes> kDescriptionOrder = {2, 1, 0, 3, 4};
  static constexpr std::array<std::pair<const char*, size_t>, 1> kListed = {{{"Name", 2}}};
  static constexpr size_t kIdentity = 2;
  static constexpr const char* kClassName = "COnlineUpdateReentryItem";
  static constexpr const char* kObjectType = "Reentry";
  static constexpr const char* kEntityWord = "reentry";
  static const uint32_t kSetType;
  static const uint32_t kDelType;
  static constexpr bool kReadsModelOnUpdate = true;
  static bool Get(CSCCommonCfg& model, uint16_t id, Record* record);
  static bool Store(CSCCommonCfg& model, Record* record);
  static bool Delete(CSCCommonCfg& model, uint16_t id);
};

class COnlineUpdateReentryItem
    : public onlineupdate::EntityItem<COnlineUpdateReentryItem, OnlineUpdateReentryTraits> {};
