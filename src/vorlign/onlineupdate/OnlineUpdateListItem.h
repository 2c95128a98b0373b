#pragma once
// The change items of the member lists (level lists, salvo, source and
// destination include lists): a name and one flag per member, and for the
// salvo include list the UNDO value (0x8000 when the UNDO salvo is in the
// list, 0 when not). The four classes differ only in their facts
// (ListTraits): member count and word, the UNDO value and the record.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "vorlign/onlineupdate/OnlineUpdateRecordItem.h"

namespace onlineupdate {

inline constexpr int32_t kUndoSalvoInList = 0x8000;

template <size_t N>
struct ListValues {
  std::string name;                  // 32 characters
  int32_t undo = 0;                  // the salvo include list's UNDO value
  std::array<int32_t, N> members{};  // 1 when member i (id i + 1) is in the list
};

// Traits: Record, kMembers, kHasUndo, kMemberWord, Kind().
template <class Final, class Traits>
class ListItem : public RecordItem<Final, typename Traits::Record> {
  using Base = RecordItem<Final, typename Traits::Record>;

 public:
  using Record = typename Traits::Record;
  using Values = ListValues<Traits::kMembers>;
  static constexpr size_t kMembers = Traits::kMembers;

  Values oldValues;
  Values newValues;
  int32_t nameChanged = 0;
  int32_t undoChanged = 0;  // the salvo include list only
  std::array<int32_t, kMembers> memberChanged{};
  // Member index to the member's name, for the description only.
  std::map<uint16_t, std::string> memberNames;

  static const RecordKind<Record>& Kind() { return Traits::Kind(); }

  // A moved member; an index past the list is ignored (false).
  bool SetMember(size_t index, int32_t oldFlag, int32_t newFlag, const std::string& memberName) {
    if (index >= kMembers) return false;
    oldValues.members[index] = oldFlag;
    newValues.members[index] = newFlag;
    memberChanged[index] = 1;
    memberNames[static_cast<uint16_t>(index)] = memberName;
    return true;
  }

  // --- what the record item asks of its class ---
  void ReadNew(const Record& r) {
    if constexpr (Traits::kHasUndo) newValues.undo = r.value16;
    for (size_t i = 0; i < kMembers; ++i) newValues.members[i] = r.flags[i];
  }
  void TakeUnchanged(const Record& r) {
    if (!nameChanged) newValues.name = corvane::cfgtext::Text(r.name);
    if constexpr (Traits::kHasUndo)
      if (!undoChanged) newValues.undo = r.value16;
    for (size_t i = 0; i < kMembers; ++i)
      if (!memberChanged[i]) newValues.members[i] = r.flags[i];
  }
  void WritePayload(uint8_t* p) const {
    size_t at = 34;
    if constexpr (Traits::kHasUndo) {
      platform::PutBE16(p + at, static_cast<uint16_t>(newValues.undo));
      at += 2;
    }
    for (size_t i = 0; i < kMembers; ++i) p[at + i] = static_cast<uint8_t>(newValues.members[i]);
  }
  void WriteChanged(Record& r, const Values& v) const {
    // The model keeps the UNDO value in host order, as the editor stores it.
    if constexpr (Traits::kHasUndo)
      if (undoChanged) r.value16 = static_cast<uint16_t>(v.undo);
    for (size_t i = 0; i < kMembers; ++i)
      if (memberChanged[i]) r.flags[i] = static_cast<uint8_t>(v.members[i]);
  }
  void WriteAll(Record& r) const {
    if constexpr (Traits::kHasUndo) r.value16 = static_cast<uint16_t>(newValues.undo);
    for (size_t i = 0; i < kMembers; ++i) r.flags[i] = static_cast<uint8_t>(newValues.members[i]);
  }
  bool ChangedInBoth(const Final& other) const {
    if (nameChanged && other.nameChanged) return true;
    if (Traits::kHasUndo && undoChanged && other.undoChanged) return true;
    for (size_t i = 0; i < kMembers; ++i)
      if (memberChanged[i] && other.memberChanged[i]) return true;
    return false;
  }
  void MergeValues(const Final& other) {
    Base::Merge(oldValues.undo, newValues.undo, undoChanged, other.oldValues.undo, other.newValues.undo,
                other.undoChanged);
    for (size_t i = 0; i < kMembers; ++i)
      Base::Merge(oldValues.members[i], newValues.members[i], memberChanged[i], other.oldValues.members[i],
                  other.newValues.members[i], other.memberChanged[i]);
  }
  std::string DescribeNew() const { return ", Name: " + newValues.name; }
  std::string DescribeChanges() const {
    std::string text;
    if (Traits::kHasUndo && undoChanged)
      text += newValues.undo == kUndoSalvoInList ? "Put UNDO salvo into the list" : "Remove UNDO salvo from the list";
    // The names come in member order, as the members do.
    auto name = memberNames.begin();
    for (size_t i = 0; i < kMembers; ++i) {
      if (!memberChanged[i]) continue;
      while (name != memberNames.end() && name->first < i) ++name;
      const bool named = name != memberNames.end() && name->first == i;
      text.append(newValues.members[i] ? "   Add " : "   Remove ").append(Traits::kMemberWord).append(" \"");
      if (named) text.append(name->second);
      text.append(newValues.members[i] ? "\" into list" : "\" from list");
    }
    return text;
  }
};

}  // namespace onlineupdate
