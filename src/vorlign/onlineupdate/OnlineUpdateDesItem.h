#pragma once
// A change of one destination; identified by its name.
#include <array>
#include <string>
#include <utility>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateLevelValuesItem.h"

struct OnlineUpdateDesTraits {
  using Values = OnlineUpdateSrcDesValues;
  using Record = p2_com_destination_data;
  static constexpr size_t kAttributes = onlineupdate::kSrcDesAttributes;
  static const std::array<onlineupdate::Attribute<Values>, kAttributes>& Attributes();
  static constexpr std::array<size_t, kAttributes> kDescriptionOrder = onlineupdate::kSrcDesDescriptionOrder;
  static constexpr std::array<std::pair<const char*, size_t>, 1> kListed = {{{"Name", 2}}};
  static constexpr size_t kIdentity = 2;
  static constexpr const char* kClassName = "COnlineUpdateDesItem";
  static constexpr const char* kObjectType = "Destination";
  static constexpr const char* kEntityWord = "destination";
  static constexpr const char* kLevelWord = "Output";
  static const uint32_t kSetType;
  static const uint32_t kDelType;
  static constexpr bool kReadsModelOnUpdate = true;
  static bool Get(CSCCommonCfg& model, uint16_t id, Record* record);
  static bool Store(CSCCommonCfg& model, Record* record);
  static bool Delete(CSCCommonCfg& model, uint16_t id);
};

class COnlineUpdateDesItem : public onlineupdate::LevelValuesItem<COnlineUpdateDesItem, OnlineUpdateDesTraits> {};
