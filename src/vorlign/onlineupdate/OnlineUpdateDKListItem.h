#pragma once
// A change of one data key list: per key of a panel a key type and two
// values. The message carries the first 192 keys; the item and the model
// keep all 2016. A newer update of the same list takes over the older one's
// changes of an attribute on which the two met.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateRecordItem.h"

struct OnlineUpdateDKListValues {
  std::string name;  // 32 characters
  int32_t panelType = 0;
  std::string panelTypeName;  // shown only
  std::array<int32_t, P2_MAX_DATA_KEYS> keyType{};
  std::array<int32_t, P2_MAX_DATA_KEYS> value1{};
  std::array<int32_t, P2_MAX_DATA_KEYS> value2{};
};

class COnlineUpdateDKListItem
    : public onlineupdate::RecordItem<COnlineUpdateDKListItem, p2_com_data_key_list_data> {
 public:
  using Record = p2_com_data_key_list_data;
  using Values = OnlineUpdateDKListValues;
  static constexpr size_t kKeys = P2_MAX_DATA_KEYS;
  static constexpr size_t kSentKeys = P2_MAX_PANEL_KEYS;

  Values oldValues;
  Values newValues;
  int32_t nameChanged = 0;
  int32_t panelTypeChanged = 0;
  std::array<int32_t, kKeys> keyTypeChanged{};
  std::array<int32_t, kKeys> value1Changed{};
  std::array<int32_t, kKeys> value2Changed{};

  static const onlineupdate::RecordKind<Record>& Kind();
  // "SRC" to "LEV" for the codes 1 to 8, "NULL" for any other.
  static std::string KeyTypeText(int32_t type);

  void InitAddItem(const Record* record) { InitFrom(ONLINE_UPDATE_ADDED, record); }
  void InitDeleteItem(const Record* record) { InitFrom(ONLINE_UPDATE_DELETED, record); }
  void InitUpdateItem(const Record* record) { InitFrom(ONLINE_UPDATE_UPDATED, record); }

  // A changed key attribute (key 0 to 2015; any other is ignored).
  void SetKeyType(size_t key, int32_t oldType, int32_t newType);
  void SetValue1(size_t key, int32_t oldValue, int32_t newValue);
  void SetValue2(size_t key, int32_t oldValue, int32_t newValue);

  // As CompareWith; where the two updates meet on a key, the new item takes
  // over this one's changes of the attributes they both changed there.
  int RelateNewItem(COnlineUpdateItem* item) const override;

  // --- what the record item asks of its class ---
  void ReadNew(const Record& r);
  void TakeUnchanged(const Record& r);
  void WritePayload(uint8_t* p) const;
  void WriteChanged(Record& r, const Values& v) const;
  void WriteAll(Record& r) const;
  bool ChangedInBoth(const COnlineUpdateDKListItem& other) const;
  void MergeValues(const COnlineUpdateDKListItem& other);
  std::string DescribeNew() const;
  std::string DescribeChanges() const;
};
