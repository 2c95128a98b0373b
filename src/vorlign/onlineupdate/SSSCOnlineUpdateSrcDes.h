#pragma once
// What the small-scale source and destination items share: the names, the
// number and the first eight level values of the system controllers'
// items, and the two payload layouts, which differ only in the Lunet
// layout's length (a source's ends in 20 zero bytes).
#include <cstddef>

#include "vorlign/onlineupdate/OnlineUpdateLevelValuesItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateEntityItem.h"

namespace onlineupdate {

inline constexpr size_t kSSSCSrcDesAttributes = 4 + kSSSCLevels;

template <class R>
struct SSSCSrcDesTraits {
  using Values = OnlineUpdateSrcDesValues;
  using Record = R;
  static constexpr size_t kAttributes = kSSSCSrcDesAttributes;
  static constexpr size_t kFirstLevel = 4;
};

// The system controllers' facts of the entity over eight levels, under the
// small-scale class name.
template <class R, size_t N>
EntityKind<OnlineUpdateSrcDesValues, R, kSSSCSrcDesAttributes> SSSCSrcDesKind(
    const char* className, const EntityKind<OnlineUpdateSrcDesValues, R, N>& full) {
  return SrcDesKind<R, kSSSCLevels>(className, full.objectType, full.entityWord, full.setType, full.delType, full.get,
                                    full.store, full.remove);
}

// Long name, panel name, name, number, levels 0 to 7.
inline SSSCPayload<kSSSCSrcDesAttributes> SSSCSrcDesPayload(size_t lunetLength) {
  SSSCPayload<kSSSCSrcDesAttributes> p{{lunetLength, 68}, {}};
  p.offsets[kLunetLayout] = {2, 34, 42, kNotCarried};
  p.offsets[kSaltor1500Layout] = {4, 36, 44, 2};
  for (size_t l = 0; l < kSSSCLevels; ++l) {
    p.offsets[kLunetLayout][4 + l] = 50 + 2 * l;
    p.offsets[kSaltor1500Layout][4 + l] = 52 + 2 * l;
  }
  return p;
}

}  // namespace onlineupdate
