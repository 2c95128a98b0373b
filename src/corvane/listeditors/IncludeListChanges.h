#pragma once
// One item moved into or out of an include list, as the include-list
// editors hand them to their flags hooks: index = item id - 1, the flag
// before and after the move, and the item's display name. The four kinds
// share the layout and stay distinct types.
#include <QString>
#include <vector>

namespace VkControl {

template <int Kind>
struct IncludeListMemberChange {
  int index = 0;
  int oldValue = 0;
  int newValue = 0;
  QString name;
};

using LEVELLIST_LEVEL_CHANGE = IncludeListMemberChange<0>;
using SRCLIST_SRC_CHANGE = IncludeListMemberChange<1>;
using DESLIST_DES_CHANGE = IncludeListMemberChange<2>;
using SVLIST_SVG_CHANGE = IncludeListMemberChange<3>;

using LevelListChanges = std::vector<LEVELLIST_LEVEL_CHANGE>;
using SrcListChanges = std::vector<SRCLIST_SRC_CHANGE>;
using DesListChanges = std::vector<DESLIST_DES_CHANGE>;
using SvListChanges = std::vector<SVLIST_SVG_CHANGE>;

// The same changes as records of another kind.
template <class To, class From>
std::vector<To> IncludeListChangesAs(const std::vector<From>& changes) {
  std::vector<To> out;
  out.reserve(changes.size());
  for (const From& c : changes) out.push_back(To{c.index, c.oldValue, c.newValue, c.name});
  return out;
}

}  // namespace VkControl
