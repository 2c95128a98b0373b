#pragma once
// The change items of the key lists (data key lists and salvo key lists) of
// both controller families: per key of a panel a key type and two values, or
// the salvo group the key fires. A class holds N keys (the system
// controllers 2016, the small-scale controllers 192); the record and the
// message carry the first 192 keys of a salvo key list and of a data key
// list's message. A newer data-key update of the same list takes over the
// older one's changes of an attribute on which the two met.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateRecordItem.h"

namespace onlineupdate {

// "SRC" to "LEV" for the key types 1 to 8, "NULL" for any other.
inline std::string KeyTypeText(int32_t type) {
  static constexpr const char* kTypes[] = {"SRC", "DST", "CAT", "FEAT", "SSRC", "SDST", "SFEAT", "LEV"};
  if (type < 1 || type > 8) return "NULL";
  return kTypes[type - 1];
}

template <size_t N>
struct DKListValues {
  std::string name;  // 32 characters
  int32_t panelType = 0;
  std::string panelTypeName;  // shown only
  std::array<int32_t, N> keyType{};
  std::array<int32_t, N> value1{};
  std::array<int32_t, N> value2{};
};

template <class Final, size_t N>
class DKListItem : public RecordItem<Final, p2_com_data_key_list_data> {
  using Base = RecordItem<Final, p2_com_data_key_list_data>;

 public:
  using Record = p2_com_data_key_list_data;
  using Values = DKListValues<N>;
  static constexpr size_t kKeys = N;
  static constexpr size_t kSentKeys = N < P2_MAX_PANEL_KEYS ? N : P2_MAX_PANEL_KEYS;

  Values oldValues;
  Values newValues;
  int32_t nameChanged = 0;
  int32_t panelTypeChanged = 0;
  std::array<int32_t, N> keyTypeChanged{};
  std::array<int32_t, N> value1Changed{};
  std::array<int32_t, N> value2Changed{};

  // A changed key attribute; a key at or past N is ignored (false).
  bool SetKeyType(size_t key, int32_t oldType, int32_t newType) { return Set(0, key, oldType, newType); }
  bool SetValue1(size_t key, int32_t oldValue, int32_t newValue) { return Set(1, key, oldValue, newValue); }
  bool SetValue2(size_t key, int32_t oldValue, int32_t newValue) { return Set(2, key, oldValue, newValue); }

  // As CompareWith; where the two updates meet on a key, the new item takes
  // over this one's changes of the attributes they both changed there.
  int RelateNewItem(COnlineUpdateItem* item) const override {
    const int code = this->CompareWith(item);
    if (code != RelationSupersedes || this->operation_ != ONLINE_UPDATE_UPDATED ||
        item->GetOperation() != ONLINE_UPDATE_UPDATED)
      return code;
    auto& added = static_cast<DKListItem&>(static_cast<Final&>(*item));
    if ((nameChanged && added.nameChanged) || (panelTypeChanged && added.panelTypeChanged)) return code;
    for (size_t k = 0; k < N; ++k) {
      bool met = false;
      for (size_t a = 0; a < 3; ++a) met = met || (Changed(a)[k] && added.Changed(a)[k]);
      if (!met) continue;
      // The first key where they meet says which attributes change hands.
      for (size_t a = 0; a < 3; ++a) {
        if (!Changed(a)[k] || !added.Changed(a)[k]) continue;
        for (size_t j = 0; j < N; ++j)
          if (Changed(a)[j] && !added.Changed(a)[j]) added.Set(a, j, Keys(oldValues, a)[j], Keys(newValues, a)[j]);
      }
      break;
    }
    return code;
  }

  // --- what the record item asks of its class ---
  void ReadNew(const Record& r) {
    newValues.panelType = r.panelType;
    for (size_t k = 0; k < N; ++k) {
      newValues.keyType[k] = static_cast<int32_t>(r.keyType[k]);
      newValues.value1[k] = r.value1[k];
      newValues.value2[k] = r.value2[k];
    }
  }
  void TakeUnchanged(const Record& r) {
    if (!nameChanged) newValues.name = corvane::cfgtext::Text(r.name);
    if (!panelTypeChanged) newValues.panelType = r.panelType;
    for (size_t k = 0; k < N; ++k) {
      if (!keyTypeChanged[k]) newValues.keyType[k] = static_cast<int32_t>(r.keyType[k]);
      if (!value1Changed[k]) newValues.value1[k] = r.value1[k];
      if (!value2Changed[k]) newValues.value2[k] = r.value2[k];
    }
  }
  void WritePayload(uint8_t* p) const {
    platform::PutBE32(p + 34, static_cast<uint32_t>(newValues.panelType));
    for (size_t k = 0; k < kSentKeys; ++k) {
      platform::PutBE32(p + 38 + 4 * k, static_cast<uint32_t>(newValues.keyType[k]));
      platform::PutBE16(p + 806 + 2 * k, static_cast<uint16_t>(newValues.value1[k]));
      platform::PutBE16(p + 1190 + 2 * k, static_cast<uint16_t>(newValues.value2[k]));
    }
  }
  void WriteChanged(Record& r, const Values& v) const {
    if (panelTypeChanged) r.panelType = v.panelType;
    for (size_t k = 0; k < N; ++k) {
      if (keyTypeChanged[k]) r.keyType[k] = static_cast<uint32_t>(v.keyType[k]);
      if (value1Changed[k]) r.value1[k] = static_cast<uint16_t>(v.value1[k]);
      if (value2Changed[k]) r.value2[k] = static_cast<uint16_t>(v.value2[k]);
    }
  }
  void WriteAll(Record& r) const {
    r.panelType = newValues.panelType;
    for (size_t k = 0; k < N; ++k) {
      r.keyType[k] = static_cast<uint32_t>(newValues.keyType[k]);
      r.value1[k] = static_cast<uint16_t>(newValues.value1[k]);
      r.value2[k] = static_cast<uint16_t>(newValues.value2[k]);
    }
  }
  bool ChangedInBoth(const Final& other) const {
    const DKListItem& o = other;
    if ((nameChanged && o.nameChanged) || (panelTypeChanged && o.panelTypeChanged)) return true;
    for (size_t a = 0; a < 3; ++a)
      for (size_t k = 0; k < N; ++k)
        if (Changed(a)[k] && o.Changed(a)[k]) return true;
    return false;
  }
  void MergeValues(const Final& other) {
    const DKListItem& o = other;
    Base::Merge(oldValues.panelType, newValues.panelType, panelTypeChanged, o.oldValues.panelType,
                o.newValues.panelType, o.panelTypeChanged);
    for (size_t a = 0; a < 3; ++a)
      for (size_t k = 0; k < N; ++k)
        Base::Merge(Keys(oldValues, a)[k], Keys(newValues, a)[k], Changed(a)[k], o.Keys(o.oldValues, a)[k],
                    o.Keys(o.newValues, a)[k], o.Changed(a)[k]);
  }
  std::string DescribeNew() const { return ", Name: " + newValues.name + ", Panel Type: " + newValues.panelTypeName; }
  std::string DescribeChanges() const {
    static constexpr const char* kLabels[] = {"Type", "Value1", "Value2"};
    std::string text;
    if (panelTypeChanged)
      text += "   Panel Name( " + oldValues.panelTypeName + " --> " + newValues.panelTypeName + " )";
    // All key-type lines, then all first values, then all second values.
    for (size_t a = 0; a < 3; ++a) {
      for (size_t k = 0; k < N; ++k) {
        if (!Changed(a)[k]) continue;
        const int32_t before = Keys(oldValues, a)[k];
        const int32_t after = Keys(newValues, a)[k];
        text += std::string("   ") + kLabels[a] + " of Key" + std::to_string(k + 1) + "( " +
                (a == 0 ? KeyTypeText(before) : std::to_string(before)) + " --> " +
                (a == 0 ? KeyTypeText(after) : std::to_string(after)) + " )";
      }
    }
    return text;
  }

 private:
  // The per-key attributes by number: 0 key type, 1 first value, 2 second value.
  static std::array<int32_t, N>& Keys(Values& v, size_t a) { return a == 0 ? v.keyType : a == 1 ? v.value1 : v.value2; }
  static const std::array<int32_t, N>& Keys(const Values& v, size_t a) {
    return a == 0 ? v.keyType : a == 1 ? v.value1 : v.value2;
  }
  std::array<int32_t, N>& Changed(size_t a) { return a == 0 ? keyTypeChanged : a == 1 ? value1Changed : value2Changed; }
  const std::array<int32_t, N>& Changed(size_t a) const {
    return a == 0 ? keyTypeChanged : a == 1 ? value1Changed : value2Changed;
  }
  bool Set(size_t a, size_t key, int32_t oldValue, int32_t newValue) {
    if (key >= N) return false;
    Keys(oldValues, a)[key] = oldValue;
    Keys(newValues, a)[key] = newValue;
    Changed(a)[key] = 1;
    return true;
  }
};

template <size_t N>
struct SKListValues {
  std::string name;  // 32 characters
  int32_t panelType = 0;
  std::string panelTypeName;  // shown only
  std::array<int32_t, N> salvoGroup{};
};

template <class Final, size_t N>
class SKListItem : public RecordItem<Final, p2_salvo_key_list_data> {
  using Base = RecordItem<Final, p2_salvo_key_list_data>;

 public:
  using Record = p2_salvo_key_list_data;
  using Values = SKListValues<N>;
  static constexpr size_t kKeys = N;
  static constexpr size_t kRecordKeys = P2_MAX_PANEL_KEYS;
  // The keys that meet the record: the first 192 at most.
  static constexpr size_t kHeldKeys = N < kRecordKeys ? N : kRecordKeys;

  Values oldValues;
  Values newValues;
  int32_t nameChanged = 0;
  int32_t panelTypeChanged = 0;
  std::array<int32_t, N> salvoGroupChanged{};

  // A changed key; one at or past N is ignored (false).
  bool SetSalvoGroup(size_t key, int32_t oldGroup, int32_t newGroup) {
    if (key >= N) return false;
    oldValues.salvoGroup[key] = oldGroup;
    newValues.salvoGroup[key] = newGroup;
    salvoGroupChanged[key] = 1;
    return true;
  }

  // --- what the record item asks of its class ---
  void ReadNew(const Record& r) {
    newValues.panelType = r.panelType;
    for (size_t k = 0; k < kHeldKeys; ++k) newValues.salvoGroup[k] = r.salvoGroupId[k];
  }
  void TakeUnchanged(const Record& r) {
    if (!nameChanged) newValues.name = corvane::cfgtext::Text(r.name);
    if (!panelTypeChanged) newValues.panelType = r.panelType;
    for (size_t k = 0; k < kHeldKeys; ++k)
      if (!salvoGroupChanged[k]) newValues.salvoGroup[k] = r.salvoGroupId[k];
  }
  void WritePayload(uint8_t* p) const {
    for (size_t k = 0; k < kHeldKeys; ++k)
      platform::PutBE16(p + 34 + 2 * k, static_cast<uint16_t>(newValues.salvoGroup[k]));
    platform::PutBE32(p + 418, static_cast<uint32_t>(newValues.panelType));
  }
  void WriteChanged(Record& r, const Values& v) const {
    if (panelTypeChanged) r.panelType = v.panelType;
    for (size_t k = 0; k < kHeldKeys; ++k)
      if (salvoGroupChanged[k]) r.salvoGroupId[k] = static_cast<uint16_t>(v.salvoGroup[k]);
  }
  void WriteAll(Record& r) const {
    r.panelType = newValues.panelType;
    for (size_t k = 0; k < kHeldKeys; ++k) r.salvoGroupId[k] = static_cast<uint16_t>(newValues.salvoGroup[k]);
  }
  bool ChangedInBoth(const Final& other) const {
    const SKListItem& o = other;
    if ((nameChanged && o.nameChanged) || (panelTypeChanged && o.panelTypeChanged)) return true;
    for (size_t k = 0; k < N; ++k)
      if (salvoGroupChanged[k] && o.salvoGroupChanged[k]) return true;
    return false;
  }
  void MergeValues(const Final& other) {
    const SKListItem& o = other;
    Base::Merge(oldValues.panelType, newValues.panelType, panelTypeChanged, o.oldValues.panelType,
                o.newValues.panelType, o.panelTypeChanged);
    for (size_t k = 0; k < N; ++k)
      Base::Merge(oldValues.salvoGroup[k], newValues.salvoGroup[k], salvoGroupChanged[k], o.oldValues.salvoGroup[k],
                  o.newValues.salvoGroup[k], o.salvoGroupChanged[k]);
  }
  std::string DescribeNew() const { return ", Name: " + newValues.name + ", Panel Type: " + newValues.panelTypeName; }
  std::string DescribeChanges() const {
    std::string text;
    if (panelTypeChanged)
      text += "   Panel Name( " + oldValues.panelTypeName + " --> " + newValues.panelTypeName + " )";
    for (size_t k = 0; k < N; ++k)
      if (salvoGroupChanged[k])
        text += "   Salvo ID of Key" + std::to_string(k + 1) + "( " + std::to_string(oldValues.salvoGroup[k]) +
                " --> " + std::to_string(newValues.salvoGroup[k]) + " )";
    return text;
  }
};

}  // namespace onlineupdate
