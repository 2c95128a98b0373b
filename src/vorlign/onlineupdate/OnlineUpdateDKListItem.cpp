#include "vorlign/onlineupdate/OnlineUpdateDKListItem.h"

#include "vkshared/P2MessageType.h"

using namespace onlineupdate;
using R = p2_com_data_key_list_data;
using Item = COnlineUpdateDKListItem;

namespace {

using KeyArray = std::array<int32_t, Item::kKeys>;

// One key attribute: its values in a set and its changed flags.
struct KeyAttribute {
  KeyArray Item::Values::*values;
  KeyArray Item::*changed;
  const char* label;  // of the description piece
};

constexpr KeyAttribute kKeyAttributes[] = {
    {&Item::Values::keyType, &Item::keyTypeChanged, "Type"},
    {&Item::Values::value1, &Item::value1Changed, "Value1"},
    {&Item::Values::value2, &Item::value2Changed, "Value2"},
};

void Set(Item& item, const KeyAttribute& a, size_t key, int32_t oldValue, int32_t newValue) {
  if (key >= Item::kKeys) return;
  (item.oldValues.*a.values)[key] = oldValue;
  (item.newValues.*a.values)[key] = newValue;
  (item.*a.changed)[key] = 1;
}

}  // namespace

const RecordKind<R>& COnlineUpdateDKListItem::Kind() {
  static const RecordKind<R> kind = {
      "COnlineUpdateDKListItem",
      "Data Key List",
      "data key list",
      P2Msg::SetDataKeyList,
      P2Msg::DelDataKeyList,
      [](CSCCommonCfg& m, uint16_t id, R* out) { return m.Config_GetDKListData_ByID(id, out) == 1; },
      [](CSCCommonCfg& m, R* record) { return m.Config_Set_DataKeyListData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_DataKeyList(id) == 1; },
  };
  return kind;
}

std::string COnlineUpdateDKListItem::KeyTypeText(int32_t type) {
  static constexpr const char* kTypes[] = {"SRC", "DST", "CAT", "FEAT", "SSRC", "SDST", "SFEAT", "LEV"};
  if (type < 1 || type > 8) return "NULL";
  return kTypes[type - 1];
}

void COnlineUpdateDKListItem::SetKeyType(size_t key, int32_t oldType, int32_t newType) {
  Set(*this, kKeyAttributes[0], key, oldType, newType);
}
void COnlineUpdateDKListItem::SetValue1(size_t key, int32_t oldValue, int32_t newValue) {
  Set(*this, kKeyAttributes[1], key, oldValue, newValue);
}
void COnlineUpdateDKListItem::SetValue2(size_t key, int32_t oldValue, int32_t newValue) {
  Set(*this, kKeyAttributes[2], key, oldValue, newValue);
}

int COnlineUpdateDKListItem::RelateNewItem(COnlineUpdateItem* item) const {
  const int code = CompareWith(item);
  if (code != RelationSupersedes || operation_ != ONLINE_UPDATE_UPDATED || item->GetOperation() != ONLINE_UPDATE_UPDATED)
    return code;
  auto& added = static_cast<Item&>(*item);
  if ((nameChanged && added.nameChanged) || (panelTypeChanged && added.panelTypeChanged)) return code;
  for (size_t k = 0; k < kKeys; ++k) {
    bool met = false;
    for (const KeyAttribute& a : kKeyAttributes) met = met || ((this->*a.changed)[k] && (added.*a.changed)[k]);
    if (!met) continue;
    // The first key where they meet says which attributes change hands.
    for (const KeyAttribute& a : kKeyAttributes) {
      if (!(this->*a.changed)[k] || !(added.*a.changed)[k]) continue;
      for (size_t j = 0; j < kKeys; ++j)
        if ((this->*a.changed)[j] && !(added.*a.changed)[j])
          Set(added, a, j, (oldValues.*a.values)[j], (newValues.*a.values)[j]);
    }
    break;
  }
  return code;
}

void COnlineUpdateDKListItem::ReadNew(const Record& r) {
  newValues.panelType = r.panelType;
  for (size_t k = 0; k < kKeys; ++k) {
    newValues.keyType[k] = static_cast<int32_t>(r.keyType[k]);
    newValues.value1[k] = r.value1[k];
    newValues.value2[k] = r.value2[k];
  }
}

void COnlineUpdateDKListItem::TakeUnchanged(const Record& r) {
  if (!nameChanged) newValues.name = corvane::cfgtext::Text(r.name);
  if (!panelTypeChanged) newValues.panelType = r.panelType;
  for (size_t k = 0; k < kKeys; ++k) {
    if (!keyTypeChanged[k]) newValues.keyType[k] = static_cast<int32_t>(r.keyType[k]);
    if (!value1Changed[k]) newValues.value1[k] = r.value1[k];
    if (!value2Changed[k]) newValues.value2[k] = r.value2[k];
  }
}

void COnlineUpdateDKListItem::WritePayload(uint8_t* p) const {
  platform::PutBE32(p + 34, static_cast<uint32_t>(newValues.panelType));
  for (size_t k = 0; k < kSentKeys; ++k) {
    platform::PutBE32(p + 38 + 4 * k, static_cast<uint32_t>(newValues.keyType[k]));
    platform::PutBE16(p + 806 + 2 * k, static_cast<uint16_t>(newValues.value1[k]));
    platform::PutBE16(p + 1190 + 2 * k, static_cast<uint16_t>(newValues.value2[k]));
  }
}

void COnlineUpdateDKListItem::WriteChanged(Record& r, const Values& v) const {
  if (panelTypeChanged) r.panelType = v.panelType;
  for (size_t k = 0; k < kKeys; ++k) {
    if (keyTypeChanged[k]) r.keyType[k] = static_cast<uint32_t>(v.keyType[k]);
    if (value1Changed[k]) r.value1[k] = static_cast<uint16_t>(v.value1[k]);
    if (value2Changed[k]) r.value2[k] = static_cast<uint16_t>(v.value2[k]);
  }
}

void COnlineUpdateDKListItem::WriteAll(Record& r) const {
  r.panelType = newValues.panelType;
  for (size_t k = 0; k < kKeys; ++k) {
    r.keyType[k] = static_cast<uint32_t>(newValues.keyType[k]);
    r.value1[k] = static_cast<uint16_t>(newValues.value1[k]);
    r.value2[k] = static_cast<uint16_t>(newValues.value2[k]);
  }
}

bool COnlineUpdateDKListItem::ChangedInBoth(const Item& other) const {
  if ((nameChanged && other.nameChanged) || (panelTypeChanged && other.panelTypeChanged)) return true;
  for (const KeyAttribute& a : kKeyAttributes)
    for (size_t k = 0; k < kKeys; ++k)
      if ((this->*a.changed)[k] && (other.*a.changed)[k]) return true;
  return false;
}

void COnlineUpdateDKListItem::MergeValues(const Item& other) {
  Merge(oldValues.panelType, newValues.panelType, panelTypeChanged, other.oldValues.panelType,
        other.newValues.panelType, other.panelTypeChanged);
  for (const KeyAttribute& a : kKeyAttributes)
    for (size_t k = 0; k < kKeys; ++k)
      Merge((oldValues.*a.values)[k], (newValues.*a.values)[k], (this->*a.changed)[k], (other.oldValues.*a.values)[k],
            (other.newValues.*a.values)[k], (other.*a.changed)[k]);
}

std::string COnlineUpdateDKListItem::DescribeNew() const {
  return ", Name: " + newValues.name + ", Panel Type: " + newValues.panelTypeName;
}

std::string COnlineUpdateDKListItem::DescribeChanges() const {
  std::string text;
  if (panelTypeChanged) text += "   Panel Name( " + oldValues.panelTypeName + " --> " + newValues.panelTypeName + " )";
  for (const KeyAttribute& a : kKeyAttributes) {
    const bool isType = &a == &kKeyAttributes[0];
    for (size_t k = 0; k < kKeys; ++k) {
      if (!(this->*a.changed)[k]) continue;
      const int32_t before = (oldValues.*a.values)[k];
      const int32_t after = (newValues.*a.values)[k];
      text += std::string("   ") + a.label + " of Key" + std::to_string(k + 1) + "( " +
              (isType ? KeyTypeText(before) : std::to_string(before)) + " --> " +
              (isType ? KeyTypeText(after) : std::to_string(after)) + " )";
    }
  }
  return text;
}
