#pragma once
// One changed key of a data-key list, as the data-key list editor hands a
// block of them to its multiple-data hook: the key type or one of the two
// values before and after, and the key's index (page x 72 + row).
#include <vector>

namespace VkControl {

template <int Item>
struct DKListKeyChange {
  int nOldValue = 0;
  int nNewValue = 0;
  int nKeyIndex = 0;
};

using DKLIST_KEYTYPE_CHANGE = DKListKeyChange<0>;
using DKLIST_KEYVAL1_CHANGE = DKListKeyChange<1>;
using DKLIST_KEYVAL2_CHANGE = DKListKeyChange<2>;

static_assert(sizeof(DKLIST_KEYTYPE_CHANGE) == 12);

using DKListKeyTypeChanges = std::vector<DKLIST_KEYTYPE_CHANGE>;
using DKListKeyVal1Changes = std::vector<DKLIST_KEYVAL1_CHANGE>;
using DKListKeyVal2Changes = std::vector<DKLIST_KEYVAL2_CHANGE>;

}  // namespace VkControl
