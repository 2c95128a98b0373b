#pragma once
// What the source and destination change items share: three names, a
// number and one value per level (a source's input, a destination's output
// on each level), a map from level index to the level name that the editor
// stored for the description, and the first configuration version's
// payload, which carries no number and only 16 levels.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "corvane/model/P2ConfigRecords.h"
#include "vorlign/onlineupdate/OnlineUpdateEntityItem.h"

struct OnlineUpdateSrcDesValues {
  std::string longName;   // 32 characters
  std::string panelName;  // 8 characters
  std::string name;       // 8 characters
  int32_t number = 0;
  std::array<int32_t, P2_MAX_LEVELS> levels{};
};

namespace onlineupdate {

inline constexpr size_t kSrcDesAttributes = 4 + P2_MAX_LEVELS;
inline constexpr size_t kSrcDesNumber = 3;

// Description order: name, panel name, long name, number, the levels.
template <size_t Attributes>
constexpr std::array<size_t, Attributes> SrcDesDescriptionOrder() {
  std::array<size_t, Attributes> order{2, 1, 0, 3};
  for (size_t i = 4; i < Attributes; ++i) order[i] = i;
  return order;
}

inline constexpr std::array<size_t, kSrcDesAttributes> kSrcDesDescriptionOrder =
    SrcDesDescriptionOrder<kSrcDesAttributes>();

// What the source and destination classes share of their traits.
template <class R>
struct SrcDesTraits {
  using Values = OnlineUpdateSrcDesValues;
  using Record = R;
  static constexpr size_t kAttributes = kSrcDesAttributes;
};

// The facts of a source or destination class over its first `Levels`
// levels. The number is taken by no initialiser and so is not in a rebuilt
// record.
template <class R, size_t Levels = P2_MAX_LEVELS>
EntityKind<OnlineUpdateSrcDesValues, R, 4 + Levels> SrcDesKind(const char* className, const char* objectType,
                                                               const char* entityWord, uint32_t setType,
                                                               uint32_t delType,
                                                               bool (*get)(CSCCommonCfg&, uint16_t, R*),
                                                               bool (*store)(CSCCommonCfg&, R*),
                                                               bool (*remove)(CSCCommonCfg&, uint16_t)) {
  using V = OnlineUpdateSrcDesValues;
  static_assert(Levels <= P2_MAX_LEVELS);
  EntityKind<V, R, 4 + Levels> kind{className,
                                    objectType,
                                    entityWord,
                                    setType,
                                    delType,
                                    true,
                                    2,
                                    {{{"Name", 2}, {nullptr, 0}}},
                                    SrcDesDescriptionOrder<4 + Levels>(),
                                    {},
                                    get,
                                    store,
                                    remove};
  auto& a = kind.attributes;
  a[0] = TextAttr<V>("Long Name", &V::longName, offsetof(R, name), 32, kTakenByAll);
  a[1] = TextAttr<V>("Panel Name", &V::panelName, offsetof(R, nickName), 8, kTakenByAll);
  a[2] = TextAttr<V>("Name", &V::name, offsetof(R, engName), 8, kTakenByAll);
  a[kSrcDesNumber] = NumberAttr<V>("Number", &V::number, offsetof(R, number), 2, 0);
  for (size_t l = 0; l < Levels; ++l) a[4 + l] = LevelAttr<V>(static_cast<int>(l), 52 + 2 * l, kTakenByAll);
  return kind;
}

template <class Final, class Traits>
class LevelValuesItem : public EntityItem<Final, Traits> {
 public:
  // Level index to level name, for the description only.
  std::map<uint16_t, std::string> levelNames;

 protected:
  std::string AttributeLabel(size_t attribute) const override {
    const auto& a = Traits::Kind().attributes[attribute];
    if (a.kind != AttrKind::LevelValue) return a.label;
    const auto it = levelNames.find(static_cast<uint16_t>(a.level));
    return std::string(Traits::kLevelWord) + " on Level \"" + (it == levelNames.end() ? "" : it->second) + "\"";
  }
  // No initialiser takes a source's or destination's number; an item the
  // editor gave one (a new record's) rebuilds the record with it, as the
  // controller receives it.
  void FillRecord(typename Traits::Record& record) const override {
    if constexpr (requires { record.number = static_cast<uint16_t>(this->newValues.number); })
      record.number = static_cast<uint16_t>(this->newValues.number);
  }
  // Version 1: names two bytes earlier, no number, levels 0 to 15 only.
  size_t PayloadOffset(size_t attribute, int32_t version) const override {
    const auto& a = Traits::Kind().attributes[attribute];
    if (version != SC_CONFIGURE_V1) return a.offset;
    if (attribute == kSrcDesNumber || a.level == static_cast<int>(P2_MAX_LEVELS) - 1) return kNotCarried;
    return a.offset - 2;
  }
};

}  // namespace onlineupdate
