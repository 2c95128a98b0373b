/*
 * Carries the change of one salvo entry, whose attributes are one source per level plus a
 * destination. Kind() gives the shared EntityItem code the offsets, message ids and model calls,
 * while the overrides handle the salvo group id, which is not in the attribute table. That id
 * comes in through the Init methods and goes out through BuildPayload and FillRecord.
 * SetLevelSource marks the levels that GetDescription lists and CompareWith tests.
 */
#include "vorlign/onlineupdate/OnlineUpdateSvEntryItem.h"

#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateEntityItemImpl.h"
#include "vkshared/P2MessageType.h"

using namespace onlineupdate;
using T = OnlineUpdateSvEntryTraits;

const EntityKind<OnlineUpdateSvEntryValues, p2_com_salvo_entry_data, T::kAttributes>&
OnlineUpdateSvEntryTraits::Kind() {
  // A lambda fills the static because the level attributes come from a loop; it runs once, on the
  // first call.
  static const auto kind = [] {
    EntityKind<OnlineUpdateSvEntryValues, p2_com_salvo_entry_data, T::kAttributes> k{
        "COnlineUpdateSvEntryItem",
        "Salvo Entry",
        "salvo entry",
        P2Msg::SetSalvoEntry,
        P2Msg::DelSalvoEntry,
        true,
        T::kDestination,
        {{{nullptr, 0}, {nullptr, 0}}},
        {},
        {},
        [](CSCCommonCfg& m, uint16_t id, p2_com_salvo_entry_data* out) {
          return m.Config_Get_SalvoEntryData_ByID(id, out) == 1;
        },
        [](CSCCommonCfg& m, p2_com_salvo_entry_data* record) { return m.Config_Set_SalvoEntryData(record) == 1; },
        [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_SalvoEntry_ByID(id) == 1; }};
    for (size_t l = 0; l < P2_MAX_LEVELS; ++l) {
      // Source ids lie 2 bytes apart in the record: level 3 is at source + 6.
      k.attributes[l] = LevelAttr<OnlineUpdateSvEntryValues>(
          static_cast<int>(l), offsetof(p2_com_salvo_entry_data, source) + 2 * l, kTakenByAll);
      // Position 0 is kept for the destination, so level l moves to l + 1 and level 16 takes the
      // last place, 17.
      k.descriptionOrder[l + 1] = l;
    }
    k.attributes[T::kDestination] = NamedIdAttr<OnlineUpdateSvEntryValues>(
        "Destination", &OnlineUpdateSvEntryValues::destId, &OnlineUpdateSvEntryValues::destName,
        offsetof(p2_com_salvo_entry_data, destId), 2, kTakenByAll);
    k.descriptionOrder[0] = T::kDestination;
    return k;
  }();
  return kind;
}

template class onlineupdate::EntityItem<COnlineUpdateSvEntryItem, OnlineUpdateSvEntryTraits>;

void COnlineUpdateSvEntryItem::InitAddItem(const Record* record) {
  EntityItem::InitAddItem(record);
  // A null record keeps the earlier group id. The group's name is not read here, so the texts need
  // salvoGroupName set separately.
  if (record) salvoGroupId = record->salvoGroupId;
}

void COnlineUpdateSvEntryItem::InitDeleteItem(const Record* record) {
  EntityItem::InitDeleteItem(record);
  if (record) salvoGroupId = record->salvoGroupId;
}

void COnlineUpdateSvEntryItem::InitUpdateItem(const Record* record) {
  EntityItem::InitUpdateItem(record);
  if (record) salvoGroupId = record->salvoGroupId;
}

bool COnlineUpdateSvEntryItem::SetLevelSource(size_t level, int32_t oldSource, int32_t newSource,
                                              const std::string& levelName) {
  // The range check also protects the destination, whose changed flag sits at index 17, right
  // after the last level's.
  if (level >= P2_MAX_LEVELS) return false;
  oldValues.levels[level] = oldSource;
  newValues.levels[level] = newSource;
  changed[level] = 1;
  levelNames[static_cast<uint16_t>(level)] = levelName;
  return true;
}

std::string COnlineUpdateSvEntryItem::GetOperationText() const {
  switch (operation_) {
    case ONLINE_UPDATE_ADDED:
      return "Added salvo entry";
    case ONLINE_UPDATE_DELETED:
      return "Deleted salvo entry";
    case ONLINE_UPDATE_UPDATED:
      return "Updated salvo entry";
    default:
      return {};
  }
}

std::string COnlineUpdateSvEntryItem::GetDescription() const {
  if (operation_ == ONLINE_UPDATE_ADDED || operation_ == ONLINE_UPDATE_DELETED)
    return "ID: " + std::to_string(id) + ", Salvo Group: " + salvoGroupName + ".";
  if (operation_ != ONLINE_UPDATE_UPDATED) return {};
  std::string text = "Updated the following attributes of Salvo (ID: " + std::to_string(id) +
                     ", Salvo Group: " + salvoGroupName + "):";
  if (changed[T::kDestination]) text += "   Destination( " + oldValues.destName + " --> " + newValues.destName + " )";
  for (size_t l = 0; l < P2_MAX_LEVELS; ++l) {
    if (!changed[l]) continue;
    const auto it = levelNames.find(static_cast<uint16_t>(l));
    // Level 2 named "Audio" going from 5 to 9 gives Source on Level "Audio"( 5 --> 9 ); a level
    // missing from levelNames shows empty quotes.
    text += "   Source on Level \"" + (it == levelNames.end() ? std::string() : it->second) + "\"( " +
            std::to_string(oldValues.levels[l]) + " --> " + std::to_string(newValues.levels[l]) + " )";
  }
  return text + " .";
}

int COnlineUpdateSvEntryItem::CompareWith(const COnlineUpdateItem* item) const {
  if (!IsSameClass(item)) return RelationNone;
  const auto& other = static_cast<const COnlineUpdateSvEntryItem&>(*item);
  if (other.id != id) return RelationNone;
  // Two updates that both changed only the destination stand side by side.
  bool both = false;
  for (size_t l = 0; l < P2_MAX_LEVELS; ++l) both = both || (changed[l] && other.changed[l]);
  return SameEntityRelation(other, both);
}

// The group id is written after the base call, so this value is what the field ends up with. It
// goes out big-endian, at the same offset as in the record.
void COnlineUpdateSvEntryItem::BuildPayload(CSCCommonCfg& model, int32_t version, P2Message& message) {
  EntityItem::BuildPayload(model, version, message);
  platform::PutBE16(message.Payload() + offsetof(p2_com_salvo_entry_data, salvoGroupId),
                    static_cast<uint16_t>(salvoGroupId));
}

// Here the id keeps the host's byte order, unlike in the payload, and is cut to 16 bits.
void COnlineUpdateSvEntryItem::FillRecord(Record& record) const {
  record.salvoGroupId = static_cast<uint16_t>(salvoGroupId);
}
