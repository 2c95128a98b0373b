#pragma once
// A change of one salvo entry: the destination of a salvo group and the
// source it takes on each level. Its texts name no entry; every message
// carries the group id.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItem.h"

struct OnlineUpdateSvEntryValues {
  std::array<int32_t, P2_MAX_LEVELS> levels{};  // source id on each level
  int32_t destId = 0;
  std::string destName;  // shown only
};

struct OnlineUpdateSvEntryTraits {
  using Values = OnlineUpdateSvEntryValues;
  using Record = p2_com_salvo_entry_data;
  static constexpr size_t kAttributes = P2_MAX_LEVELS + 1;
  static constexpr size_t kDestination = P2_MAX_LEVELS;  // after the 17 level flags
  static const onlineupdate::EntityKind<Values, Record, kAttributes>& Kind();
};

class COnlineUpdateSvEntryItem : public onlineupdate::EntityItem<COnlineUpdateSvEntryItem, OnlineUpdateSvEntryTraits> {
 public:
  int32_t salvoGroupId = 0;
  std::string salvoGroupName;  // shown only
  // Level index to level name, for the description only.
  std::map<uint16_t, std::string> levelNames;

  // Each also takes the salvo group id.
  void InitAddItem(const Record* record);
  void InitDeleteItem(const Record* record);
  void InitUpdateItem(const Record* record);
  // A changed source on a level (0 to 16; any other level is ignored: false).
  bool SetLevelSource(size_t level, int32_t oldSource, int32_t newSource, const std::string& levelName);

  std::string GetDescription() const override;
  std::string GetOperationText() const override;
  int CompareWith(const COnlineUpdateItem* item) const override;

 protected:
  void BuildPayload(CSCCommonCfg& model, int32_t version, P2Message& message) override;
  void FillRecord(Record& record) const override;
};
