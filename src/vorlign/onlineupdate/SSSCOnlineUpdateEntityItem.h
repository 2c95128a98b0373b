#pragma once
// What the change items of the small-scale controllers (the pairs of P2
// entity class 9 and 13) add to an entity item: the payload layout follows
// the pair's entity class at every send, and a message is exactly header
// plus payload. Undo, redo, merging and the texts are the entity item's.
//
// Traits give, besides the entity item's, Payload(): each layout's payload
// length and each attribute's offset in it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "vorlign/onlineupdate/OnlineUpdateEntityItem.h"
#include "vorlign/onlineupdate/OnlineUpdateLevelValuesItem.h"

namespace onlineupdate {

// Payload layouts of the small-scale family.
enum SSSCLayout : int32_t {
  kLunetLayout = 0,       // entity class 9, and any class but 13
  kSaltor1500Layout = 1,  // entity class 13
};

inline constexpr int32_t kSaltor1500EntityClass = 13;
// Level values a small-scale item carries.
inline constexpr size_t kSSSCLevels = 8;

// Each layout's payload length and attribute offsets (kNotCarried: not in
// that layout).
template <size_t N>
struct SSSCPayload {
  std::array<size_t, 2> length;
  std::array<std::array<size_t, N>, 2> offsets;
};

template <class Final, class Traits, class Base = EntityItem<Final, Traits>>
class SSSCEntityItem : public Base {
 public:
  bool SendUpdate(CVkHASystemcontroller* controller) override;

 protected:
  size_t PayloadOffset(size_t attribute, int32_t layout) const override;
  // Whether an unchanged attribute takes the model's value before an
  // Updated item is sent in the layout.
  virtual bool Refreshed(size_t attribute, int32_t layout) const;
  // Whether a Deleted item's payload carries the attribute besides the id.
  virtual bool CarriedWhenDeleted(size_t attribute) const;
  // Whether an Added item also takes the model's values first.
  virtual bool RefreshesAdded() const { return false; }

 private:
  // Lays out the payload; with no model the item's own values go out.
  void LayOut(CSCCommonCfg* model, int32_t layout, P2Message& message);
};

// Small-scale items with one value per level (sources, destinations, salvo
// entries); Traits also give kFirstLevel, the attribute of level index 0.
template <class Final, class Traits>
class SSSCLevelItem : public SSSCEntityItem<Final, Traits, LevelValuesItem<Final, Traits>> {
 public:
  // One level's change with the level's name for the description; an index
  // at or past the eighth level changes nothing (false).
  bool SetLevelChange(size_t index, int32_t oldValue, int32_t newValue, const std::string& levelName) {
    if (index >= kSSSCLevels) return false;
    this->changed[Traits::kFirstLevel + index] = 1;
    this->oldValues.levels[index] = oldValue;
    this->newValues.levels[index] = newValue;
    this->levelNames[static_cast<uint16_t>(index)] = levelName;
    return true;
  }
};

}  // namespace onlineupdate
