#pragma once
// A change of a small-scale controller's destination include list: which
// of the first 256 destinations a panel may use; identified by
// its name. The members behind them are never sent or changed. The same
// payload goes to both entity classes.
#include <cstdint>

#include "vorlign/onlineupdate/OnlineUpdateDesIncListItem.h"

struct SSSCOnlineUpdateDesIncListTraits : OnlineUpdateDesIncListTraits {
  static constexpr size_t kMembers = 256;
  static const onlineupdate::RecordKind<Record>& Kind();
};

class CSSSCOnlineUpdateDesIncListItem
    : public onlineupdate::ListItem<CSSSCOnlineUpdateDesIncListItem, SSSCOnlineUpdateDesIncListTraits> {
 public:
  // Id, name, the flags of destinations 1 to 256.
  static constexpr uint32_t kPayloadLength = 34 + 256;
};
