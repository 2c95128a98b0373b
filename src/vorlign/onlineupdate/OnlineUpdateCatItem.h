#pragma once
// A change of one category; its only attribute is its name.
#include <array>
#include <string>
#include <utility>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItem.h"

struct OnlineUpdateCatValues {
  std::string name;  // 8 characters
};

struct OnlineUpdateCatTraits {
  using Values = OnlineUpdateCatValues;
  using Record = p2_category_data;
  static constexpr size_t kAttributes = 1;
  static const std::array<onlineupdate::Attribute<Values>, kAttributes>& Attributes();
  static constexpr std::array<size_t, kAttributes> kDescriptionOrder = {0};
  static constexpr std::array<std::pair<const char*, size_t>, 1> kListed = {{{"Name", 0}}};
  static constexpr size_t kIdentity = 0;
  static constexpr const char* kClassName = "COnlineUpdateCatItem";
  static constexpr const char* kObjectType = "Category";
  static constexpr const char* kEntityWord = "category";
  static const uint32_t kSetType;
  static const uint32_t kDelType;
  // Its name was taken from the record when the item was made.
  static constexpr bool kReadsModelOnUpdate = false;
  static bool Get(CSCCommonCfg& model, uint16_t id, Record* record);
  static bool Store(CSCCommonCfg& model, Record* record);
  static bool Delete(CSCCommonCfg& model, uint16_t id);
};

class COnlineUpdateCatItem : public onlineupdate::EntityItem<COnlineUpdateCatItem, OnlineUpdateCatTraits> {};
