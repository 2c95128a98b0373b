#include "vorlign/onlineupdate/OnlineUpdateSKListItem.h"

#include "vkshared/P2MessageType.h"

using namespace onlineupdate;
using R = p2_salvo_key_list_data;
using Item = COnlineUpdateSKListItem;

const RecordKind<R>& COnlineUpdateSKListItem::Kind() {
  static const RecordKind<R> kind = {
      "COnlineUpdateSKListItem",
      "Salvo Key List",
      "salvo key list",
      P2Msg::SetSalvoKeyList,
      P2Msg::DelSalvoKeyList,
      [](CSCCommonCfg& m, uint16_t id, R* out) { return m.Config_GetSKListData_ByID(id, out) == 1; },
      [](CSCCommonCfg& m, R* record) { return m.Config_Set_SalvoKeyListData(record) == 1; },
      [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_SalvoKeyList(id) == 1; },
  };
  return kind;
}

void COnlineUpdateSKListItem::SetSalvoGroup(size_t key, int32_t oldGroup, int32_t newGroup) {
  if (key >= kKeys) return;
  oldValues.salvoGroup[key] = oldGroup;
  newValues.salvoGroup[key] = newGroup;
  salvoGroupChanged[key] = 1;
}

void COnlineUpdateSKListItem::ReadNew(const Record& r) {
  newValues.panelType = r.panelType;
  for (size_t k = 0; k < kRecordKeys; ++k) newValues.salvoGroup[k] = r.salvoGroupId[k];
}

void COnlineUpdateSKListItem::TakeUnchanged(const Record& r) {
  if (!nameChanged) newValues.name = corvane::cfgtext::Text(r.name);
  if (!panelTypeChanged) newValues.panelType = r.panelType;
  for (size_t k = 0; k < kRecordKeys; ++k)
    if (!salvoGroupChanged[k]) newValues.salvoGroup[k] = r.salvoGroupId[k];
}

void COnlineUpdateSKListItem::WritePayload(uint8_t* p) const {
  for (size_t k = 0; k < kRecordKeys; ++k) platform::PutBE16(p + 34 + 2 * k, static_cast<uint16_t>(newValues.salvoGroup[k]));
  platform::PutBE32(p + 418, static_cast<uint32_t>(newValues.panelType));
}

void COnlineUpdateSKListItem::WriteChanged(Record& r, const Values& v) const {
  if (panelTypeChanged) r.panelType = v.panelType;
  for (size_t k = 0; k < kRecordKeys; ++k)
    if (salvoGroupChanged[k]) r.salvoGroupId[k] = static_cast<uint16_t>(v.salvoGroup[k]);
}

void COnlineUpdateSKListItem::WriteAll(Record& r) const {
  r.panelType = newValues.panelType;
  for (size_t k = 0; k < kRecordKeys; ++k) r.salvoGroupId[k] = static_cast<uint16_t>(newValues.salvoGroup[k]);
}

bool COnlineUpdateSKListItem::ChangedInBoth(const Item& other) const {
  if ((nameChanged && other.nameChanged) || (panelTypeChanged && other.panelTypeChanged)) return true;
  for (size_t k = 0; k < kKeys; ++k)
    if (salvoGroupChanged[k] && other.salvoGroupChanged[k]) return true;
  return false;
}

void COnlineUpdateSKListItem::MergeValues(const Item& other) {
  Merge(oldValues.panelType, newValues.panelType, panelTypeChanged, other.oldValues.panelType,
        other.newValues.panelType, other.panelTypeChanged);
  for (size_t k = 0; k < kKeys; ++k)
    Merge(oldValues.salvoGroup[k], newValues.salvoGroup[k], salvoGroupChanged[k], other.oldValues.salvoGroup[k],
          other.newValues.salvoGroup[k], other.salvoGroupChanged[k]);
}

std::string COnlineUpdateSKListItem::DescribeNew() const {
  return ", Name: " + newValues.name + ", Panel Type: " + newValues.panelTypeName;
}

std::string COnlineUpdateSKListItem::DescribeChanges() const {
  std::string text;
  if (panelTypeChanged) text += "   Panel Name( " + oldValues.panelTypeName + " --> " + newValues.panelTypeName + " )";
  for (size_t k = 0; k < kKeys; ++k)
    if (salvoGroupChanged[k])
      text += "   Salvo ID of Key" + std::to_string(k + 1) + "( " + std::to_string(oldValues.salvoGroup[k]) + " --> " +
              std::to_string(newValues.salvoGroup[k]) + " )";
  return text;
}
