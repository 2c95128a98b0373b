/*
 * Describes a salvo entry to the shared entity item code and adapts that code's texts and
 * comparison to entries. The kind table holds the texts, message types, model calls and
 * attributes, and the payload table takes its offsets from it. The attribute enum ties the parts
 * together: the kind's attributes, the payload offsets and the changed flags are all indexed by
 * it, so its order must agree with each of them.
 */
#include "vorlign/onlineupdate/SSSCOnlineUpdateSvEntryItem.h"

#include <cstddef>

#include "vkshared/P2MessageType.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateEntityItemImpl.h"

using namespace onlineupdate;

namespace {

// Fills the array with 0, 1, 2 and so on, so the kind's order is the enum's own: destination,
// sources by level, group.
constexpr std::array<size_t, SSSC_ENTRY_COUNT> Order() {
  std::array<size_t, SSSC_ENTRY_COUNT> order{};
  for (size_t i = 0; i < SSSC_ENTRY_COUNT; ++i) order[i] = i;
  return order;
}

}  // namespace

const EntityKind<SSSCOnlineUpdateSvEntryValues, p2_com_salvo_entry_data, SSSC_ENTRY_COUNT>&
SSSCOnlineUpdateSvEntryTraits::Kind() {
  // The source attributes need a loop, so the kind is completed in a lambda that runs once, when
  // the static is initialised.
  static const auto kind = [] {
    EntityKind<SSSCOnlineUpdateSvEntryValues, p2_com_salvo_entry_data, SSSC_ENTRY_COUNT> k{
        "CSSSCOnlineUpdateSvEntryItem",
        "Salvo Entry",
        "salvo entry",
        P2Msg::SetSalvoEntry,
        P2Msg::DelSalvoEntry,
        true,
        SSSC_ENTRY_GROUP,
        {{{"Salvo Group", SSSC_ENTRY_GROUP}, {nullptr, 0}}},
        Order(),
        {},
        [](CSCCommonCfg& m, uint16_t id, p2_com_salvo_entry_data* out) {
          return m.Config_Get_SalvoEntryData_ByID(id, out) != 0;
        },
        [](CSCCommonCfg& m, p2_com_salvo_entry_data* record) { return m.Config_Set_SalvoEntryData(record) != 0; },
        [](CSCCommonCfg& m, uint16_t id) { return m.Config_Delete_SalvoEntry_ByID(id) != 0; },
    };
    auto& a = k.attributes;
    a[SSSC_ENTRY_DESTINATION] = NamedIdAttr<SSSCOnlineUpdateSvEntryValues>(
        "Destination", &SSSCOnlineUpdateSvEntryValues::destination, &SSSCOnlineUpdateSvEntryValues::destinationName,
        offsetof(p2_com_salvo_entry_data, destId), 2, kTakenByAll);
    // Level l uses flag 1 + l and the 2-byte field l of the record's source array: level 3 has
    // flag 4 and lies 6 bytes into the array.
    for (size_t l = 0; l < kSSSCLevels; ++l)
      a[SSSC_ENTRY_FIRST_SOURCE + l] = LevelAttr<SSSCOnlineUpdateSvEntryValues>(
          static_cast<int>(l), offsetof(p2_com_salvo_entry_data, source) + 2 * l, kTakenByAll);
    a[SSSC_ENTRY_GROUP] = NamedIdAttr<SSSCOnlineUpdateSvEntryValues>(
        "Salvo Group", &SSSCOnlineUpdateSvEntryValues::group, &SSSCOnlineUpdateSvEntryValues::groupName,
        offsetof(p2_com_salvo_entry_data, salvoGroupId), 2, kTakenByAll);
    return k;
  }();
  return kind;
}

// The record's first 22 bytes in both layouts; the Lunet payload is 40.
const SSSCPayload<SSSC_ENTRY_COUNT>& SSSCOnlineUpdateSvEntryTraits::Payload() {
  static const auto payload = [] {
    SSSCPayload<kAttributes> p{{40, 22}, {}};
    // Both layouts copy the offsets from the kind, so a field that moves in the record moves in
    // both payloads, and the lengths 40 and 22 must still cover it.
    for (auto& offsets : p.offsets)
      for (size_t i = 0; i < kAttributes; ++i) offsets[i] = Kind().attributes[i].offset;
    return p;
  }();
  return payload;
}

template class onlineupdate::EntityItem<CSSSCOnlineUpdateSvEntryItem, SSSCOnlineUpdateSvEntryTraits>;
template class onlineupdate::SSSCEntityItem<
    CSSSCOnlineUpdateSvEntryItem, SSSCOnlineUpdateSvEntryTraits,
    LevelValuesItem<CSSSCOnlineUpdateSvEntryItem, SSSCOnlineUpdateSvEntryTraits>>;

std::string CSSSCOnlineUpdateSvEntryItem::GetOperationText() const {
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

std::string CSSSCOnlineUpdateSvEntryItem::GetDescription() const {
  std::string text = SSSCLevelItem::GetDescription();
  static const std::string kHead = "Updated the following attributes:";
  // The head must match the base class's wording exactly, or the text is returned as it came. For
  // id 12 in group "A" the line becomes "Updated the following attributes of Salvo (ID: 12, Salvo
  // Group: A):" and the attribute list after it is kept.
  if (operation_ == ONLINE_UPDATE_UPDATED && text.compare(0, kHead.size(), kHead) == 0)
    text.replace(0, kHead.size(),
                 "Updated the following attributes of Salvo (ID: " + std::to_string(id) +
                     ", Salvo Group: " + newValues.groupName + "):");
  return text;
}

// Items relate only if class and id agree, and the class test must come before the cast. The flag
// handed on is true if at least one level's source changed in both items: levels 0 and 3 against 3
// and 5 share level 3, while 0 against 5 share none.
int CSSSCOnlineUpdateSvEntryItem::CompareWith(const COnlineUpdateItem* item) const {
  if (!IsSameClass(item)) return RelationNone;
  const auto& other = static_cast<const CSSSCOnlineUpdateSvEntryItem&>(*item);
  if (other.id != id) return RelationNone;
  // Only the sources count: two destination changes do not supersede.
  bool both = false;
  for (size_t l = 0; l < kSSSCLevels; ++l)
    both = both || (changed[SSSC_ENTRY_FIRST_SOURCE + l] && other.changed[SSSC_ENTRY_FIRST_SOURCE + l]);
  return SameEntityRelation(other, both);
}

// The group is the one attribute answered with false, whatever the layout; CarriedWhenDeleted
// singles out the same one with true.
bool CSSSCOnlineUpdateSvEntryItem::Refreshed(size_t attribute, int32_t) const { return attribute != SSSC_ENTRY_GROUP; }

bool CSSSCOnlineUpdateSvEntryItem::CarriedWhenDeleted(size_t attribute) const { return attribute == SSSC_ENTRY_GROUP; }
