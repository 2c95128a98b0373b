#pragma once
// A change of one salvo key list: per key of a panel the salvo group it
// fires. The item keeps 2016 keys; the record and the message hold 192.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateRecordItem.h"

struct OnlineUpdateSKListValues {
  std::string name;  // 32 characters
  int32_t panelType = 0;
  std::string panelTypeName;  // shown only
  std::array<int32_t, P2_MAX_DATA_KEYS> salvoGroup{};
};

class COnlineUpdateSKListItem : public onlineupdate::RecordItem<COnlineUpdateSKListItem, p2_salvo_key_list_data> {
 public:
  using Record = p2_salvo_key_list_data;
  using Values = OnlineUpdateSKListValues;
  static constexpr size_t kKeys = P2_MAX_DATA_KEYS;
  static constexpr size_t kRecordKeys = P2_MAX_PANEL_KEYS;

  Values oldValues;
  Values newValues;
  int32_t nameChanged = 0;
  int32_t panelTypeChanged = 0;
  std::array<int32_t, kKeys> salvoGroupChanged{};

  static const onlineupdate::RecordKind<Record>& Kind();

  void InitAddItem(const Record* record) { InitFrom(ONLINE_UPDATE_ADDED, record); }
  void InitDeleteItem(const Record* record) { InitFrom(ONLINE_UPDATE_DELETED, record); }
  void InitUpdateItem(const Record* record) { InitFrom(ONLINE_UPDATE_UPDATED, record); }

  // A changed key (0 to 2015; any other is ignored).
  void SetSalvoGroup(size_t key, int32_t oldGroup, int32_t newGroup);

  // --- what the record item asks of its class ---
  void ReadNew(const Record& r);
  void TakeUnchanged(const Record& r);
  void WritePayload(uint8_t* p) const;
  void WriteChanged(Record& r, const Values& v) const;
  void WriteAll(Record& r) const;
  bool ChangedInBoth(const COnlineUpdateSKListItem& other) const;
  void MergeValues(const COnlineUpdateSKListItem& other);
  std::string DescribeNew() const;
  std::string DescribeChanges() const;
};
